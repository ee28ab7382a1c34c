#include "app/network/NullSafe.h"

namespace {

const base::Dictionary& emptyDictionary() {
    static const base::Dictionary* empty = new base::Dictionary();
    return *empty;
}

const base::Dictionary& asDictionaryOrEmpty(const base::Value& reply) {
    const base::Dictionary* dictionary = reply.asDictionary();
    return dictionary ? *dictionary : emptyDictionary();
}

}  // namespace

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
        if (!item.isNull()) result.push_back(item);
    }
    return result;
}

base::Dictionary dictionaryObjectForKey(const base::Dictionary& dictionary, std::string_view key) {
    const base::Dictionary* nested = dictionary.findDictionary(key);
    return nested ? *nested : base::Dictionary();
}

std::string stringObjectForKey(const base::Value& reply, std::string_view key) {
    return stringObjectForKey(asDictionaryOrEmpty(reply), key);
}

std::string numberObjectForKey(const base::Value& reply, std::string_view key) {
    return numberObjectForKey(asDictionaryOrEmpty(reply), key);
}

base::Array arrayObjectForKey(const base::Value& reply, std::string_view key) {
    return arrayObjectForKey(asDictionaryOrEmpty(reply), key);
}

base::Dictionary dictionaryObjectForKey(const base::Value& reply, std::string_view key) {
    return dictionaryObjectForKey(asDictionaryOrEmpty(reply), key);
}

const base::Value* pObjectAtIndex(const base::Array& array, std::size_t index) {
    if (index >= array.size() || array[index].isNull()) return nullptr;
    return &array[index];
}

void setPObject(base::Dictionary& dictionary, const base::Value* object, std::string key) {
    dictionary.set(std::move(key), object ? *object : base::Value(""));
}
