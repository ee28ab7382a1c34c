/*
 * Turns a tree of values into a binary property list and back, with the same recursion in both
 * directions. One State per call holds a sticky failure flag and the current depth. The coder
 * handed to a class is a thin handle on that State, so encodeWithCoder and decoders re-enter the
 * recursion through the coder's object methods. Nulls, dictionaries and objects are stored as
 * dictionaries tagged with a class name, while arrays and plain values stand as they are. A class
 * must be registered before its objects are archived or read, and one failure at any level
 * discards the whole result.
 */
#include "platform/foundation/KeyedArchiver.h"

#include <exception>
#include <map>
#include <mutex>
#include <vector>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"

namespace fnd {
namespace {

constexpr std::string_view kArchiverKey = "$archiver";
constexpr std::string_view kArchiverName = "QVKeyedArchiver";
constexpr std::string_view kVersionKey = "$version";
constexpr std::int64_t kVersion = 1;
constexpr std::string_view kTopKey = "$top";
constexpr std::string_view kClassKey = "$class";
constexpr std::string_view kFieldsKey = "$fields";
// decodeKind handles this name and the next before it consults the registry, so a class registered
// under either would never reach its decoder.
constexpr std::string_view kNullClass = "$null";
constexpr std::string_view kDictionaryClass = "$dictionary";
constexpr std::string_view kKeysKey = "keys";
constexpr std::string_view kValuesKey = "values";
// Deeper trees are refused: this is what stops a cycle of objects.
constexpr int kMaxDepth = 256;

// The mutex guards the map. The transparent comparator lets a string_view be looked up without
// building a string.
struct Registry {
    std::mutex mutex;
    std::map<std::string, ArchivableClasses::Decoder, std::less<>> decoders;
};

// Built on first use, so classes may register from static initializers whatever order those run
// in.
Registry& registry() {
    static Registry instance;
    return instance;
}

std::optional<ArchivableClasses::Decoder> decoderFor(std::string_view className) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.decoders.find(className);
    if (it == reg.decoders.end()) return std::nullopt;
    // Returns a copy, so the decoder runs after the lock is released. The mutex is not recursive,
    // and a decoder that used the registry under it would deadlock.
    return it->second;
}

base::Value tagged(std::string_view className) {
    base::Dictionary dictionary;
    dictionary.set(std::string(kClassKey), std::string(className));
    return base::Value(std::move(dictionary));
}

}  // namespace

// ---- registry ----

void ArchivableClasses::registerClass(std::string className, Decoder decoder) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    // Registering a name again replaces its decoder.
    reg.decoders[std::move(className)] = std::move(decoder);
}

bool ArchivableClasses::isRegistered(std::string_view className) { return decoderFor(className).has_value(); }

// ---- archiving ----

struct KeyedArchiver::State {
    // Once set it stays set: later encode calls return at once, and the partial tree is thrown
    // away at the end.
    bool failed = false;
    int depth = 0;
    base::Dictionary* fields = nullptr;  // the fields of the object being encoded

    base::Value encode(const base::Value& value) {
        // The root enters with depth 0 and a value at depth 256 is still accepted; one at 257
        // fails the archive. An object that reaches itself again ends here instead of overflowing
        // the stack.
        if (failed || depth > kMaxDepth) {
            failed = true;
            return {};
        }
        ++depth;
        base::Value result = encodeKind(value);
        --depth;
        return result;
    }

    base::Value encodeKind(const base::Value& value) {
        switch (value.kind()) {
            // A property list has no null, so null is written as a tagged dictionary with nothing
            // else in it.
            case base::Value::Kind::Null: return tagged(kNullClass);
            case base::Value::Kind::Array: {
                base::Array array;
                for (const auto& element : *value.asArray()) array.push_back(encode(element));
                return base::Value(std::move(array));
            }
            case base::Value::Kind::Dictionary: {
                // Keys and values go into parallel arrays: {a: 1, b: 2} becomes keys [a, b] and
                // values [1, 2]. A user's own key such as "$class" is then plain data and cannot
                // be mistaken for a tag.
                base::Array keys;
                base::Array values;
                for (const auto& entry : *value.asDictionary()) {
                    keys.emplace_back(entry.key);
                    values.push_back(encode(entry.value));
                }
                base::Value result = tagged(kDictionaryClass);
                result.set(std::string(kKeysKey), std::move(keys));
                result.set(std::string(kValuesKey), std::move(values));
                return result;
            }
            case base::Value::Kind::Object: return encodeObject(value.asObject());
            default: return value;
        }
    }

    base::Value encodeObject(const std::shared_ptr<base::Object>& object) {
        auto* coding = dynamic_cast<const Coding*>(object.get());
        std::string className = object->className();
        // Registration is checked when writing, so an archive is not produced for a class that has
        // no decoder at that moment.
        if (coding == nullptr || !ArchivableClasses::isRegistered(className)) {
            failed = true;
            return {};
        }
        base::Dictionary objectFields;
        // The class may encode nested objects, which come back into this method. Each level points
        // fields at its own dictionary and restores the outer one, so a parent's later keys land
        // in the parent.
        base::Dictionary* outer = fields;
        fields = &objectFields;
        KeyedArchiver coder(*this);
        coding->encodeWithCoder(coder);
        fields = outer;
        base::Value result = tagged(className);
        result.set(std::string(kFieldsKey), std::move(objectFields));
        return result;
    }

    void encodeField(std::string_view key, base::Value encoded) {
        if (fields != nullptr) fields->set(std::string(key), std::move(encoded));
    }
};

std::optional<base::Data> KeyedArchiver::archivedDataWithRootObject(const base::Value& root) {
    State state;
    base::Value top = state.encode(root);
    // The failure flag must be tested before top is used, because a failed encode leaves empty
    // values in the tree.
    if (state.failed) {
        return std::nullopt;
    }
    base::Dictionary archive;
    archive.set(std::string(kArchiverKey), std::string(kArchiverName));
    archive.set(std::string(kVersionKey), kVersion);
    archive.set(std::string(kTopKey), std::move(top));
    // This can still give nothing: the property-list writer has its own nesting limit, and tags
    // and field dictionaries add levels to the tree.
    return PropertyListSerialization::dataWithPropertyList(base::Value(std::move(archive)), PropertyListFormat::Binary);
}

bool KeyedArchiver::archiveRootObject(const base::Value& root, std::string_view path) {
    auto data = archivedDataWithRootObject(root);
    return data && writeDataToFile(*data, path, Atomically::Yes);
}

// The value is encoded in full before encodeField reads fields, so by then nested objects have
// restored this object's dictionary.
void KeyedArchiver::encodeObject(const base::Value& value, std::string_view key) { state_.encodeField(key, state_.encode(value)); }
void KeyedArchiver::encodeBool(bool value, std::string_view key) { state_.encodeField(key, base::Value(value)); }
void KeyedArchiver::encodeInt(std::int32_t value, std::string_view key) { state_.encodeField(key, base::Value(value)); }
void KeyedArchiver::encodeInteger(std::int64_t value, std::string_view key) { state_.encodeField(key, base::Value(value)); }
void KeyedArchiver::encodeDouble(double value, std::string_view key) { state_.encodeField(key, base::Value(value)); }
void KeyedArchiver::encodeFloat(float value, std::string_view key) { state_.encodeField(key, base::Value(value)); }

// ---- unarchiving ----

struct KeyedUnarchiver::State {
    bool failed = false;
    int depth = 0;

    base::Value decode(const base::Value& stored) {
        // The same limit as in writing, since stored bytes may nest deeper than this archiver
        // would write.
        if (failed || depth > kMaxDepth) {
            failed = true;
            return {};
        }
        ++depth;
        base::Value result = decodeKind(stored);
        --depth;
        return result;
    }

    base::Value decodeKind(const base::Value& stored) {
        // Arrays carry no tag, so they are recognised by kind before a class name is looked for.
        if (const base::Array* array = stored.asArray()) {
            base::Array result;
            result.reserve(array->size());
            for (const auto& element : *array) result.push_back(decode(element));
            return base::Value(std::move(result));
        }
        const base::Dictionary* dictionary = stored.asDictionary();
        if (dictionary == nullptr) {
            return stored;  // a plain value stands for itself
        }
        const std::string* className = dictionary->findString(kClassKey);
        if (className == nullptr) {
            failed = true;  // untagged dictionaries are never written
            return {};
        }
        // A stored null is a valid result, so it returns an empty value without setting failed.
        if (*className == kNullClass) return {};
        if (*className == kDictionaryClass) return decodeDictionary(*dictionary);
        return decodeObject(*className, *dictionary);
    }

    base::Value decodeDictionary(const base::Dictionary& stored) {
        const base::Array* keys = stored.findArray(kKeysKey);
        const base::Array* values = stored.findArray(kValuesKey);
        // The arrays are paired by index, so a missing one or a difference in length fails the
        // archive.
        if (keys == nullptr || values == nullptr || keys->size() != values->size()) {
            failed = true;
            return {};
        }
        base::Dictionary result;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const std::string* key = (*keys)[i].asString();
            if (key == nullptr) {
                failed = true;
                return {};
            }
            // If a value fails to decode, the loop still runs on, but each later decode returns at
            // once and the result is discarded.
            result.set(*key, decode((*values)[i]));
        }
        return base::Value(std::move(result));
    }

    base::Value decodeObject(const std::string& className, const base::Dictionary& stored) {
        auto decoder = decoderFor(className);
        const base::Dictionary* fields = stored.findDictionary(kFieldsKey);
        if (!decoder || fields == nullptr) {
            failed = true;
            return {};
        }
        // The coder only refers to this state and to the stored fields, so a decoder must not keep
        // it beyond the call.
        KeyedUnarchiver coder(*this, *fields);
        std::shared_ptr<base::Object> object = (*decoder)(coder);
        // A decoder that returns nullptr yields null and is not counted as a failure.
        return object ? base::Value(std::move(object)) : base::Value();
    }
};

std::optional<base::Value> KeyedUnarchiver::unarchiveObjectWithData(const base::Data& data) {
    auto archive = PropertyListSerialization::propertyListWithData(data);
    if (!archive || !archive->isDictionary()) {
        return std::nullopt;
    }
    const std::string* archiver = archive->findString(kArchiverKey);
    const base::Value* top = archive->find(kTopKey);
    // The archiver name, the version and the top entry must all be right before anything is
    // decoded; another version is refused, not converted.
    if (archiver == nullptr || *archiver != kArchiverName || archive->findInt(kVersionKey) != kVersion || top == nullptr) {
        return std::nullopt;
    }
    State state;
    try {
        base::Value root = state.decode(*top);
        // A decoder may have ignored the null it got for a broken nested object. The shared flag
        // still makes the whole archive give nothing.
        if (state.failed) return std::nullopt;
        return root;
    } catch (const std::exception&) {
        // A class's decoder that raises on bad fields: the archive reads as
        // nothing, as a caught unarchiving exception does.
        return std::nullopt;
    }
}

std::optional<base::Value> KeyedUnarchiver::unarchiveObjectWithFile(std::string_view path) {
    auto data = dataWithContentsOfFile(path);
    return data ? unarchiveObjectWithData(*data) : std::nullopt;
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const { return fields_.contains(key); }

// An absent key and a stored null both come back as null; containsValueForKey tells them apart. A
// stored value that cannot be decoded also marks the whole archive as failed.
base::Value KeyedUnarchiver::decodeObjectForKey(std::string_view key) const {
    const base::Value* stored = fields_.find(key);
    return stored ? state_.decode(*stored) : base::Value();
}

// Unlike a broken object, a value of the wrong kind here gives false and does not fail the
// archive. The other number readers below behave alike with zero.
bool KeyedUnarchiver::decodeBoolForKey(std::string_view key) const {
    const base::Value* stored = fields_.find(key);
    return stored && stored->isNumber() && stored->boolValue();
}

std::int32_t KeyedUnarchiver::decodeIntForKey(std::string_view key) const {
    const base::Value* stored = fields_.find(key);
    return stored && stored->isNumber() ? stored->intValue() : 0;
}

std::int64_t KeyedUnarchiver::decodeIntegerForKey(std::string_view key) const {
    const base::Value* stored = fields_.find(key);
    return stored && stored->isNumber() ? stored->integerValue() : 0;
}

double KeyedUnarchiver::decodeDoubleForKey(std::string_view key) const {
    const base::Value* stored = fields_.find(key);
    return stored && stored->isNumber() ? stored->doubleValue() : 0.0;
}

float KeyedUnarchiver::decodeFloatForKey(std::string_view key) const {
    const base::Value* stored = fields_.find(key);
    return stored && stored->isNumber() ? stored->floatValue() : 0.0f;
}

}  // namespace fnd
