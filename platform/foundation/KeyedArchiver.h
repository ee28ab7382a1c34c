#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace fnd {

class KeyedArchiver;
class KeyedUnarchiver;

// An archivable class (NSCoding). A class derives from base::Object and from
// Coding, writes its fields by key in encodeWithCoder, and is registered
// under its className() with a function that builds an instance from a
// KeyedUnarchiver (its initWithCoder). Key names are a stored format: keep
// them when a class changes.
//
//   class Favourite : public base::Object, public fnd::Coding {
//       std::string className() const override { return "Favourite"; }
//       void encodeWithCoder(fnd::KeyedArchiver& coder) const override {
//           coder.encodeObject(title_, "title");
//       }
//       static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder) { ... }
//   };
//   fnd::ArchivableClasses::registerClass("Favourite", &Favourite::initWithCoder);
class Coding {
public:
    virtual ~Coding() = default;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

// The registry of archivable classes by class name. A decoder may return
// nullptr: the object then unarchives as null (a class that archives nothing).
class ArchivableClasses {
public:
    using Decoder = std::function<std::shared_ptr<base::Object>(const KeyedUnarchiver&)>;
    static void registerClass(std::string className, Decoder decoder);
    static bool isRegistered(std::string_view className);
};

// Turns a value tree (strings, numbers, data, dates, arrays, dictionaries,
// null and registered archivable objects) into bytes: our own format over a
// binary property list, each object tagged with its "$class" name. Shared
// references are archived once per reference (no identity is kept); a cycle
// fails the archive.
class KeyedArchiver {
public:
    // Nothing when the tree holds an object that is not archivable or whose
    // class is not registered.
    static std::optional<base::Data> archivedDataWithRootObject(const base::Value& root);
    // Writes the archive to the file atomically; false on any failure.
    static bool archiveRootObject(const base::Value& root, std::string_view path);

    void encodeObject(const base::Value& value, std::string_view key);
    void encodeBool(bool value, std::string_view key);
    void encodeInt(std::int32_t value, std::string_view key);
    void encodeInteger(std::int64_t value, std::string_view key);
    void encodeDouble(double value, std::string_view key);
    void encodeFloat(float value, std::string_view key);

    struct State;
    explicit KeyedArchiver(State& state) : state_(state) {}

private:
    State& state_;
};

// Reads what KeyedArchiver wrote. Damaged or foreign bytes, an unknown class
// name, or a decoder that throws all give nothing, never a crash.
class KeyedUnarchiver {
public:
    static std::optional<base::Value> unarchiveObjectWithData(const base::Data& data);
    static std::optional<base::Value> unarchiveObjectWithFile(std::string_view path);

    bool containsValueForKey(std::string_view key) const;
    // The decoded value; null when the key is absent.
    base::Value decodeObjectForKey(std::string_view key) const;
    // Numbers as the platform reads them; 0 / false when absent or not a number.
    bool decodeBoolForKey(std::string_view key) const;
    std::int32_t decodeIntForKey(std::string_view key) const;
    std::int64_t decodeIntegerForKey(std::string_view key) const;
    double decodeDoubleForKey(std::string_view key) const;
    float decodeFloatForKey(std::string_view key) const;

    struct State;
    KeyedUnarchiver(State& state, const base::Dictionary& fields) : state_(state), fields_(fields) {}

private:
    State& state_;
    const base::Dictionary& fields_;
};

}  // namespace fnd
