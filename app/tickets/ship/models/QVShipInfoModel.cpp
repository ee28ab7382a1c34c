/*
 * Reads sailings from reply dictionaries through one key table. listFrom makes a record for each
 * element, and an element that is no dictionary still yields one with an empty PLAN_ID, so the
 * list keeps the array's length and positions.
 */
#include "app/tickets/ship/models/QVShipInfoModel.h"

#include "app/tickets/ship/models/ShipRecordFields.h"

namespace {

const ship_records::Field<QVShipInfoModel> kSailingFields[] = {
    {"SHIP_NAME", &QVShipInfoModel::SHIP_NAME},     {"DEPARTURE_TIME", &QVShipInfoModel::DEPARTURE_TIME},
    {"SEAROUTE_ALISE", &QVShipInfoModel::SEAROUTE_ALISE}, {"BERTH_NAME", &QVShipInfoModel::BERTH_NAME},
    {"PLAN_ID", &QVShipInfoModel::PLAN_ID},
};

}  // namespace

std::shared_ptr<QVShipInfoModel> QVShipInfoModel::initWithDic(const base::Dictionary& dic) {
    auto record = std::make_shared<QVShipInfoModel>();
    ship_records::readFields(*record, dic, kSailingFields);
    return record;
}


std::vector<std::shared_ptr<QVShipInfoModel>> QVShipInfoModel::listFrom(const base::Value* array) {
    return ship_records::listFrom<QVShipInfoModel>(array);
}
