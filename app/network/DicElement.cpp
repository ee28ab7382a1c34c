#include "app/network/DicElement.h"

namespace {

// A number (or bool) as its description text; null as nothing; the rest as is.
base::Value boxedToText(const base::Value& value) {
    if (value.isNumber()) return base::Value(value.description());
    return value;
}

}  // namespace

bool DicElement::initWithDic(const base::Value* dic) {
    if (dic == nullptr) return true;
    const base::Dictionary* reply = dic->asDictionary();
    if (reply == nullptr) return false;
    fillFromReply(*reply);
    return true;
}

void DicElement::fillFromReply(const base::Dictionary& reply) {
    for (const auto& [key, value] : reply) {
        // A null value arrives as the empty text, as the reply rule says.
        setValue(value.isNull() ? base::Value("") : value, key);
    }
}

void DicElement::setValue(const base::Value& value, std::string_view key) {
    const ModelField* field = fields().find(key);
    if (field == nullptr) {
        setValueForUndefinedKey(value, key);
        return;
    }
    field->access->set(*this, boxedToText(value));
}
