/*
 * Builds cabin class and vehicle fare records from reply dictionaries, each through its own key
 * table. Both initWithDic functions return a new record even for an empty dictionary, with its
 * texts empty; listFrom builds on the cabin one.
 */
#include "app/tickets/ship/models/QVShipCustomerModel.h"

#include "app/tickets/ship/models/ShipRecordFields.h"

namespace {

using Grade = QVShipCustomerModel;
using Car = QVShipCarModel;

// Prices and the tickets left stay text, so a caller must convert them before doing sums or
// comparing amounts.
const ship_records::Field<Grade> kGradeFields[] = {
    {"BUNK_GRADE_NAME", &Grade::BUNK_GRADE_NAME}, {"PRICE", &Grade::PRICE},
    {"BUNK_GRADE_ID", &Grade::BUNK_GRADE_ID},     {"ORI_PRICE", &Grade::ORI_PRICE},
    {"TICKET_LEFT", &Grade::TICKET_LEFT},         {"HALF_PRICE", &Grade::HALF_PRICE},
    {"CHILD_PRICE", &Grade::CHILD_PRICE},
};

// PRICE and ORI_PRICE also occur in the cabin table, but these rows point at the vehicle fare's
// own members.
const ship_records::Field<Car> kCarFields[] = {
    {"STATIST_NAME", &Car::STATIST_NAME}, {"PRICE", &Car::PRICE},
    {"CAR_LENGTH_TO", &Car::CAR_LENGTH_TO}, {"CAR_GRADE_ID", &Car::CAR_GRADE_ID},
    {"PLAN_CAR_PRICE_ID", &Car::PLAN_CAR_PRICE_ID}, {"ORI_PRICE", &Car::ORI_PRICE},
};

}  // namespace

std::shared_ptr<QVShipCustomerModel> QVShipCustomerModel::initWithDic(const base::Dictionary& dic) {
    auto record = std::make_shared<QVShipCustomerModel>();
    ship_records::readFields(*record, dic, kGradeFields);
    return record;
}


std::vector<std::shared_ptr<QVShipCustomerModel>> QVShipCustomerModel::listFrom(const base::Value* array) {
    return ship_records::listFrom<QVShipCustomerModel>(array);
}

std::shared_ptr<QVShipCarModel> QVShipCarModel::initWithDic(const base::Dictionary& dic) {
    auto record = std::make_shared<QVShipCarModel>();
    ship_records::readFields(*record, dic, kCarFields);
    return record;
}

