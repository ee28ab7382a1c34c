#pragma once

#include <memory>

#include "app/network/ModelFields.h"

// The base of reply models filled from every key of a reply dictionary, in
// the dictionary's order: a missing or null value becomes the empty text, a
// number becomes its text form ("5", "2.5"), and a key the model does not
// list is ignored. Models list their keys with ModelClass (ModelFields.h).
class DicElement : public ReflectiveModel {
public:
    // A new model of class T made with initWithDic; nothing when `dic` is
    // present but not a dictionary. Absent (nullptr) makes an empty model.
    template <class T>
    static std::shared_ptr<T> elementWithDic(const base::Value* dic) {
        auto made = T::create();
        if (!made->initWithDic(dic)) return nullptr;
        return made;
    }

    // False (the model is to be dropped) when `dic` is present but not a
    // dictionary; nullptr is the same as init with no dictionary.
    bool initWithDic(const base::Value* dic);
    // init: initWithDic with no dictionary (the model stays empty).
    bool init() { return initWithDic(nullptr); }
    void fillFromReply(const base::Dictionary& reply) override;

    // The key-value setter with this base's conversion: a number becomes
    // its text form, null becomes nothing, anything else passes; a key the
    // model does not list goes to setValueForUndefinedKey.
    void setValue(const base::Value& value, std::string_view key);
    // A reply key that names nothing in the model: ignored.
    void setValueForUndefinedKey(const base::Value&, std::string_view) {}
};
