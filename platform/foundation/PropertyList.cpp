#include "platform/foundation/PropertyList.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include <plist/plist.h>

#include "platform/foundation/internal/FileIo.h"

namespace fnd {
namespace {

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using NodePtr = std::unique_ptr<void, NodeDeleter>;

// Nesting deeper than this is refused both ways: a guard against runaway
// recursion on hostile input.
constexpr int kMaxPropertyListDepth = 512;

plist_t toNode(const base::Value& value, int depth);

plist_t dateNode(base::Date date) {
    double seconds = date.timeIntervalSinceReferenceDate();
    double whole = std::floor(seconds);
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
        return nullptr;
    }
    auto micro = static_cast<int32_t>(std::lround((seconds - whole) * 1e6));
    auto sec = static_cast<int32_t>(whole);
    if (micro >= 1000000) {
        micro -= 1000000;
        sec += 1;
    }
    return plist_new_date(sec, micro);
}

plist_t arrayNode(const base::Array& array, int depth) {
    NodePtr node(plist_new_array());
    for (const base::Value& element : array) {
        plist_t child = toNode(element, depth + 1);
        if (child == nullptr) {
            return nullptr;
        }
        plist_array_append_item(node.get(), child);
    }
    return static_cast<plist_t>(node.release());
}

plist_t dictionaryNode(const base::Dictionary& dictionary, int depth) {
    NodePtr node(plist_new_dict());
    for (const auto& entry : dictionary) {
        plist_t child = toNode(entry.value, depth + 1);
        if (child == nullptr) {
            return nullptr;
        }
        plist_dict_set_item(node.get(), entry.key.c_str(), child);
    }
    return static_cast<plist_t>(node.release());
}

// The node for a value; nullptr when the value has no property-list form.
plist_t toNode(const base::Value& value, int depth) {
    if (depth > kMaxPropertyListDepth) {
        return nullptr;
    }
    switch (value.kind()) {
        case base::Value::Kind::Bool: return plist_new_bool(*value.asBool() ? 1 : 0);
        case base::Value::Kind::Int: return plist_new_uint(static_cast<uint64_t>(*value.asInt()));
        case base::Value::Kind::Double: return plist_new_real(*value.asDouble());
        case base::Value::Kind::String: return plist_new_string(value.asString()->c_str());
        case base::Value::Kind::Data: {
            const base::Data& data = *value.asData();
            return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
        }
        case base::Value::Kind::Date: return dateNode(*value.asDate());
        case base::Value::Kind::Array: return arrayNode(*value.asArray(), depth);
        case base::Value::Kind::Dictionary: return dictionaryNode(*value.asDictionary(), depth);
        case base::Value::Kind::Null:
        case base::Value::Kind::Object: return nullptr;
    }
    return nullptr;
}

std::optional<base::Value> fromNode(plist_t node, int depth) {
    if (node == nullptr || depth > kMaxPropertyListDepth) {
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return base::Value(flag != 0);
        }
        case PLIST_UINT: {
            uint64_t number = 0;
            plist_get_uint_val(node, &number);
            // Negative integers are stored as their 64-bit two's complement.
            return base::Value(static_cast<int64_t>(number));
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return base::Value(number);
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return base::Value(std::string(text != nullptr ? text : "", text != nullptr ? length : 0));
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return base::Value(base::Data(bytes, bytes + (bytes != nullptr ? length : 0)));
        }
        case PLIST_DATE: {
            int32_t sec = 0;
            int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return base::Value(base::Date(static_cast<double>(sec) + static_cast<double>(usec) / 1e6));
        }
        case PLIST_ARRAY: {
            base::Array array;
            uint32_t size = plist_array_get_size(node);
            array.reserve(size);
            for (uint32_t i = 0; i < size; ++i) {
                auto element = fromNode(plist_array_get_item(node, i), depth + 1);
                if (!element) return std::nullopt;
                array.push_back(std::move(*element));
            }
            return base::Value(std::move(array));
        }
        case PLIST_DICT: {
            base::Dictionary dictionary;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            std::optional<base::Value> failed;
            bool ok = true;
            while (it != nullptr) {
                char* key = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, it, &key, &child);
                if (child == nullptr) {
                    std::free(key);
                    break;
                }
                auto element = fromNode(child, depth + 1);
                if (!element || key == nullptr) {
                    std::free(key);
                    ok = false;
                    break;
                }
                dictionary.set(std::string(key), std::move(*element));
                std::free(key);
            }
            std::free(it);
            if (!ok) return std::nullopt;
            return base::Value(std::move(dictionary));
        }
        case PLIST_UID: {
            uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            return base::Value(static_cast<int64_t>(uid));
        }
        default: return std::nullopt;
    }
}

// libplist aborts (an assertion) when it hands out a dictionary key holding
// a NUL character, which a damaged binary property list can carry. Before
// libplist reads binary bytes, this walks the object table and refuses any
// such key, and any table that points outside the bytes.
class BinaryKeyCheck {
public:
    explicit BinaryKeyCheck(std::string_view bytes) : bytes_(bytes) {}

    bool keysAreSafe() {
        if (bytes_.size() < 8 + 32) return false;
        std::size_t trailer = bytes_.size() - 32;
        offsetSize_ = byteAt(trailer + 6);
        refSize_ = byteAt(trailer + 7);
        std::uint64_t count = readUnsigned(trailer + 8, 8);
        std::uint64_t tableOffset = readUnsigned(trailer + 24, 8);
        if (!ok_ || offsetSize_ == 0 || offsetSize_ > 8 || refSize_ == 0 || refSize_ > 8 || count > bytes_.size() ||
            tableOffset > bytes_.size() || count * offsetSize_ > bytes_.size() - tableOffset) {
            return false;
        }
        tableOffset_ = static_cast<std::size_t>(tableOffset);
        count_ = static_cast<std::size_t>(count);
        for (std::size_t i = 0; i < count_ && ok_; ++i) {
            std::size_t offset = objectOffset(i);
            if (ok_ && (byteAt(offset) >> 4) == 0xD) checkDictionary(offset);
        }
        return ok_;
    }

private:
    std::uint8_t byteAt(std::size_t at) {
        if (at >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at]);
    }

    std::uint64_t readUnsigned(std::size_t at, std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width && ok_; ++i) value = (value << 8) | byteAt(at + i);
        return value;
    }

    std::size_t objectOffset(std::uint64_t index) {
        if (index >= count_) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::size_t>(readUnsigned(tableOffset_ + static_cast<std::size_t>(index) * offsetSize_, offsetSize_));
    }

    // The element count of an object at `offset`; `start` receives where its
    // contents begin.
    std::size_t countAt(std::size_t offset, std::size_t& start) {
        std::size_t count = byteAt(offset) & 0x0F;
        start = offset + 1;
        if (count == 0x0F) {
            std::uint8_t marker = byteAt(start);
            if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3) {
                ok_ = false;
                return 0;
            }
            std::size_t width = std::size_t{1} << (marker & 0x0F);
            count = static_cast<std::size_t>(readUnsigned(start + 1, width));
            start += 1 + width;
        }
        if (count > bytes_.size()) ok_ = false;
        return count;
    }

    void checkDictionary(std::size_t offset) {
        std::size_t start = 0;
        std::size_t entries = countAt(offset, start);
        for (std::size_t i = 0; i < entries && ok_; ++i) {
            checkKey(objectOffset(readUnsigned(start + i * refSize_, refSize_)));
        }
    }

    void checkKey(std::size_t offset) {
        std::uint8_t type = byteAt(offset) >> 4;
        std::size_t start = 0;
        std::size_t length = countAt(offset, start);
        std::size_t unit = type == 0x6 ? 2 : 1;
        if (!ok_ || (type != 0x5 && type != 0x6) || length * unit > bytes_.size() - std::min(start, bytes_.size())) {
            ok_ = false;
            return;
        }
        for (std::size_t i = 0; i < length && ok_; ++i) {
            if (readUnsigned(start + i * unit, unit) == 0) ok_ = false;
        }
    }

    std::string_view bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::size_t tableOffset_ = 0;
    std::size_t count_ = 0;
    bool ok_ = true;
};

Error corruptError(std::string_view reason) {
    return Error::withDescription(Error::kCocoaErrorDomain, Error::kPropertyListReadCorruptError, std::string(reason));
}

}  // namespace

std::optional<base::Data> PropertyListSerialization::dataWithPropertyList(const base::Value& value,
                                                                         PropertyListFormat format, Error* error) {
    NodePtr node(toNode(value, 0));
    if (!node) {
        report(error, Error::withDescription(Error::kCocoaErrorDomain, Error::kPropertyListWriteInvalidError,
                                             "Property list invalid for format (a value has no property-list form)"));
        return std::nullopt;
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == PropertyListFormat::XML) {
        plist_to_xml(static_cast<plist_t>(node.get()), &bytes, &length);
    } else {
        plist_to_bin(static_cast<plist_t>(node.get()), &bytes, &length);
    }
    if (bytes == nullptr) {
        report(error, Error::withDescription(Error::kCocoaErrorDomain, Error::kPropertyListWriteInvalidError,
                                             "Property list could not be written"));
        return std::nullopt;
    }
    base::Data data(bytes, bytes + length);
    if (format == PropertyListFormat::XML) {
        plist_to_xml_free(bytes);
    } else {
        plist_to_bin_free(bytes);
    }
    return data;
}

std::optional<base::Value> PropertyListSerialization::propertyListWithData(std::string_view bytes,
                                                                          PropertyListFormat* format, Error* error) {
    if (bytes.size() < 8 || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        report(error, corruptError("The data is not a property list"));
        return std::nullopt;
    }
    auto length = static_cast<uint32_t>(bytes.size());
    bool binary = plist_is_binary(bytes.data(), length) != 0;
    plist_t raw = nullptr;
    if (binary) {
        if (!BinaryKeyCheck(bytes).keysAreSafe()) {
            report(error, corruptError("The data could not be read as a property list: it is damaged"));
            return std::nullopt;
        }
        plist_from_bin(bytes.data(), length, &raw);
    } else {
        plist_from_xml(bytes.data(), length, &raw);
    }
    NodePtr node(raw);
    auto value = node ? fromNode(raw, 0) : std::nullopt;
    if (!value) {
        report(error, corruptError("The data could not be read as a property list: it is damaged"));
        return std::nullopt;
    }
    if (format != nullptr) {
        *format = binary ? PropertyListFormat::Binary : PropertyListFormat::XML;
    }
    return value;
}

bool PropertyListSerialization::propertyListIsValid(const base::Value& value) {
    NodePtr node(toNode(value, 0));
    return node != nullptr;
}

bool writePropertyListToFile(const base::Value& value, std::string_view path, Atomically atomically,
                             PropertyListFormat format, Error* error) {
    auto data = PropertyListSerialization::dataWithPropertyList(value, format, error);
    return data && writeDataToFile(*data, path, atomically, error);
}

std::optional<base::Value> propertyListWithContentsOfFile(std::string_view path, Error* error) {
    auto data = dataWithContentsOfFile(path, error);
    if (!data) {
        return std::nullopt;
    }
    return PropertyListSerialization::propertyListWithData(*data, nullptr, error);
}

std::optional<base::Dictionary> dictionaryWithContentsOfFile(std::string_view path) {
    auto value = propertyListWithContentsOfFile(path);
    if (!value || !value->isDictionary()) {
        return std::nullopt;
    }
    return std::move(*value->asDictionary());
}

std::optional<base::Array> arrayWithContentsOfFile(std::string_view path) {
    auto value = propertyListWithContentsOfFile(path);
    if (!value || !value->isArray()) {
        return std::nullopt;
    }
    return std::move(*value->asArray());
}

}  // namespace fnd
