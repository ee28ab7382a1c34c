#pragma once

#include <memory>

#include "app/network/ModelFields.h"

// The base of reply models filled only through the keys their own class
// lists: a key listed by a parent model class is never filled from the reply.
// Values convert as in DicElement (a number to its text, null to nothing).
class BaseOfDravinModel : public ReflectiveModel {
public:
    // A new model of class T made with initWithDic; nothing when `dic` is
    // present but not a dictionary.
    template <class T>
    static std::shared_ptr<T> belvoElementWithDic(const base::Value* dic) {
        auto made = T::create();
        if (!made->initWithDic(dic)) return nullptr;
        return made;
    }

    bool initWithDic(const base::Value* dic);
    // init: initWithDic with no dictionary (the model stays empty).
    bool init() { return initWithDic(nullptr); }
    void fillFromReply(const base::Dictionary& reply) override;
    // The key-value setter with the conversion above: sets any key the model
    // lists, an inherited one included; a key it does not list is ignored.
    void setValue(const base::Value& value, std::string_view key);
};
