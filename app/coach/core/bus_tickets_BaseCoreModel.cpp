/*
 * Decodes two kinds of JSON reply into a success flag, a message and the raw object. Both go
 * through the same parsing step but read success differently: the operator reports 0 for it, the
 * order centre 1. Records are picked out of the kept object only when asked for.
 */
#include "app/coach/core/bus_tickets_BaseCoreModel.h"

#include "app/coach/core/RecordFields.h"
#include "platform/base/Json.h"

namespace {

// The JSON object of a text; `isJson` tells whether the text was JSON at all.
std::optional<base::Dictionary> jsonObject(const std::string& text, bool& isJson) {
    const auto value = base::json::parse(text);
    // Reported apart from the result, so that a JSON array or number can be told from text that is
    // not JSON.
    isJson = value.has_value();
    if (!value || !value->isDictionary()) return std::nullopt;
    return *value->asDictionary();
}

}  // namespace

bus_tickets_BaseCoreModel bus_tickets_BaseCoreModel::initWithRawData(const std::optional<std::string>& payload) {
    bus_tickets_BaseCoreModel model;
    if (!payload) {
        model.success = true;
        return model;
    }
    bool isJson = false;
    model.rawDict = jsonObject(*payload, isJson);
    // Stops before the lookup below, where a missing "success" would count as a success. JSON that
    // is not an object passes on and succeeds without records.
    if (!isJson) return model;
    const base::Value* success = model.rawDict ? model.rawDict->find("success") : nullptr;
    model.success = !success || success->intValue() == 0;
    if (model.rawDict) model.message = record_fields::text(*model.rawDict, "other");
    return model;
}

std::vector<base::Dictionary> bus_tickets_BaseCoreModel::records() const {
    std::vector<base::Dictionary> list;
    const base::Value* msg = rawDict ? rawDict->find("msg") : nullptr;
    const base::Array* items = msg ? msg->asArray() : nullptr;
    if (!items) return list;
    for (const base::Value& item : *items) {
        // Entries that are not objects are skipped, so the list can be shorter than "msg".
        if (const base::Dictionary* record = item.asDictionary()) list.push_back(*record);
    }
    return list;
}

bus_tickets_order_center_generic_model bus_tickets_order_center_generic_model::initWithRawData(
    const std::optional<std::string>& reply) {
    bus_tickets_order_center_generic_model model;
    if (!reply) return model;
    bool isJson = false;
    model.rawDict = jsonObject(*reply, isJson);
    if (!model.rawDict) return model;
    const base::Value* status = model.rawDict->find("status");
    model.success = status && status->intValue() == 1;
    model.message = record_fields::text(*model.rawDict, "msg");
    return model;
}
