/*
 * Fills a model from a reply dictionary: initWithDic checks the shape, fillFromReply lets through
 * only keys in the class's own list, and setValue converts and stores each one.
 */
#include "app/network/BaseOfDravinModel.h"

bool BaseOfDravinModel::initWithDic(const base::Value* dic) {
    if (dic == nullptr) return true;
    const base::Dictionary* reply = dic->asDictionary();
    if (reply == nullptr) return false;
    fillFromReply(*reply);
    return true;
}

void BaseOfDravinModel::fillFromReply(const base::Dictionary& reply) {
    // Only the keys the model's own class declares are taken from a reply.
    const std::vector<ModelField>& own = fields().own();
    for (const auto& [key, value] : reply) {
        for (const ModelField& field : own) {
            if (field.name != key) continue;
            setValue(value, key);
            break;
        }
    }
}

void BaseOfDravinModel::setValue(const base::Value& value, std::string_view key) {
    const ModelField* field = fields().find(key);
    if (field == nullptr) return;
    // A numeric 345 reaches the field as the text "345"; other values are handed over as they
    // came.
    field->access->set(*this, value.isNumber() ? base::Value(value.description()) : value);
}
