#include "app/network/BaseOfDravinModel.h"

bool BaseOfDravinModel::initWithDic(const base::Value* dic) {
    if (dic == nullptr) return true;
    const base::Dictionary* reply = dic->asDictionary();
    if (reply == nullptr) return false;
    fillFromReply(*reply);
    return true;
}

void BaseOfDravinModel::fillFromReply(const base::Dictionary& reply) {
    for (const auto& [key, value] : reply) setValue(value, key);
}

void BaseOfDravinModel::setValue(const base::Value& value, std::string_view key) {
    for (const ModelField& field : fields().own()) {
        if (field.name != key) continue;
        field.access->set(*this, value.isNumber() ? base::Value(value.description()) : value);
        return;
    }
}
