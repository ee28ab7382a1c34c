/*
 * Reads reply containers so that a missing key, a null or a value of the wrong kind comes back as
 * an empty result. The overloads taking a base::Value first pass it through dictionaryOrEmpty,
 * then use the dictionary versions, so both kinds follow the same rules.
 */
#include "app/network/NullSafe.h"

namespace {

const base::Dictionary& emptyDictionary() {
    // Never deleted, so references handed out stay valid until the program ends.
    static const base::Dictionary* empty = new base::Dictionary();
    return *empty;
}

}  // namespace

const base::Dictionary& dictionaryOrEmpty(const base::Value& value) {
    const base::Dictionary* dictionary = value.asDictionary();
    // The reference may point into `value`, so it must not be kept longer than that value lives.
    return dictionary ? *dictionary : emptyDictionary();
}

std::string stringObjectForKey(const base::Dictionary& dictionary, std::string_view key) {
    const base::Value* value = dictionary.find(key);
    if (value == nullptr || value->isNull()) return {};
    return value->description();
}

std::string numberObjectForKey(const base::Dictionary& dictionary, std::string_view key) {
    return stringObjectForKey(dictionary, key);
}

base::Array arrayObjectForKey(const base::Dictionary& dictionary, std::string_view key) {
    base::Array result;
    const base::Array* items = dictionary.findArray(key);
    if (items == nullptr) return result;
    for (const base::Value& item : *items) {
        // Dropping nulls shifts later elements: [a, null, b] becomes [a, b], and b moves from
        // index 2 to 1.
        if (!item.isNull()) result.push_back(item);
    }
    return result;
}

base::Dictionary dictionaryObjectForKey(const base::Dictionary& dictionary, std::string_view key) {
    const base::Dictionary* nested = dictionary.findDictionary(key);
    return nested ? *nested : base::Dictionary();
}

std::string stringObjectForKey(const base::Value& reply, std::string_view key) {
    return stringObjectForKey(dictionaryOrEmpty(reply), key);
}

std::string numberObjectForKey(const base::Value& reply, std::string_view key) {
    return numberObjectForKey(dictionaryOrEmpty(reply), key);
}

base::Array arrayObjectForKey(const base::Value& reply, std::string_view key) {
    return arrayObjectForKey(dictionaryOrEmpty(reply), key);
}

base::Dictionary dictionaryObjectForKey(const base::Value& reply, std::string_view key) {
    return dictionaryObjectForKey(dictionaryOrEmpty(reply), key);
}

const base::Value* pObjectAtIndex(const base::Array& array, std::size_t index) {
    // The bounds test has to come first, as the null test reads the element. The pointer returned
    // points into the caller's array.
    if (index >= array.size() || array[index].isNull()) return nullptr;
    return &array[index];
}

void setPObject(base::Dictionary& dictionary, const base::Value* object, std::string key) {
    dictionary.set(std::move(key), object ? *object : base::Value(""));
}
