#pragma once

#include <optional>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/FileManager.h"

namespace fnd {

enum class PropertyListFormat { XML, Binary };

// Property lists in their XML and binary forms, into and out of base::Value:
// strings, numbers (bool, integer, real kept apart), dates, data, arrays and
// dictionaries (key order kept both ways). Null and object references have
// no property-list form: a value holding one cannot be written. Dates must
// lie within about 68 years of 2001 (the range of the property-list library).
// Arrays and dictionaries nested deeper than base::kMaxNestingDepth (512) are
// refused both ways; bytes are checked for it before the library reads them.
class PropertyListSerialization {
public:
    static std::optional<base::Data> dataWithPropertyList(const base::Value& value, PropertyListFormat format,
                                                          Error* error = nullptr);
    // Either form, told apart by its first bytes; nothing for bytes that are
    // no property list. `format`, when given, receives the form read.
    static std::optional<base::Value> propertyListWithData(std::string_view bytes, PropertyListFormat* format = nullptr,
                                                           Error* error = nullptr);
    static std::optional<base::Value> propertyListWithData(const base::Data& bytes, PropertyListFormat* format = nullptr,
                                                           Error* error = nullptr) {
        return propertyListWithData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), format,
                                    error);
    }
    // Whether the value can be written as a property list.
    static bool propertyListIsValid(const base::Value& value);
};

// writeToFile:atomically: of a dictionary or array: the XML form; false (and
// no file touched) when the value cannot be written.
bool writePropertyListToFile(const base::Value& value, std::string_view path, Atomically atomically,
                             PropertyListFormat format = PropertyListFormat::XML, Error* error = nullptr);
// Reads a property-list file of either form.
std::optional<base::Value> propertyListWithContentsOfFile(std::string_view path, Error* error = nullptr);
// dictionaryWithContentsOfFile: / arrayWithContentsOfFile: — nothing when the
// file is missing, damaged or of another root kind.
std::optional<base::Dictionary> dictionaryWithContentsOfFile(std::string_view path);
std::optional<base::Array> arrayWithContentsOfFile(std::string_view path);

}  // namespace fnd
