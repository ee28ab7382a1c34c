/*
 * Fills a vehicle record from a reply dictionary by walking a table of key and member pairs. To
 * read another text, add the member to the struct and a row here.
 */
#include "app/tickets/ship/models/QVShipCarInfoModel.h"

#include "app/tickets/ship/models/ShipRecordFields.h"

namespace {

using Vehicle = QVShipCarInfoModel;

const ship_records::Field<Vehicle> kVehicleFields[] = {
    {"STATIST_NAME", &Vehicle::STATIST_NAME},
    {"CAR_NUMBER", &Vehicle::CAR_NUMBER},
    {"CAR_ID", &Vehicle::CAR_ID},
    {"cardProvinceId", &Vehicle::cardProvinceId},
};

}  // namespace

std::shared_ptr<QVShipCarInfoModel> QVShipCarInfoModel::initWithDic(const base::Dictionary& dic) {
    auto record = std::make_shared<QVShipCarInfoModel>();
    ship_records::readFields(*record, dic, kVehicleFields);
    return record;
}
