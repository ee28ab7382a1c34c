/*
 * Turns reply dictionaries into three kinds of person record. Each kind has a table that pairs a
 * reply key with a string member; initWithDic makes a record and has readFields fill it from that
 * table, and listFrom calls initWithDic for each array element. A member without a table row keeps
 * its initial value.
 */
#include "app/tickets/ship/models/QVPassagerInfoModel.h"

#include "app/tickets/ship/models/ShipRecordFields.h"

namespace {

using Passenger = QVPassagerInfoModel;
using Collector = QVGetTicketPeopleModel;
using OrderPassenger = QVShipPassagerModel;

// `flag` has no row on purpose of the data flow: it stays "0" after reading, even if a reply holds
// a key of that name.
const ship_records::Field<Passenger> kPassengerFields[] = {
    {"PASSENGER_NAME", &Passenger::PASSENGER_NAME},
    {"PERSON_CARD_ID", &Passenger::PERSON_CARD_ID},
    {"PASSENGER_MOBILE", &Passenger::PASSENGER_MOBILE},
    {"PASSENGERID", &Passenger::PASSENGERID},
};

// BOOKING_ID and BOOKINGID differ by one underscore and have the same member type, so swapping
// them would still compile.
const ship_records::Field<Collector> kCollectorFields[] = {
    {"BOOKING_NAME", &Collector::BOOKING_NAME},
    {"BOOKING_PHONE", &Collector::BOOKING_PHONE},
    {"BOOKING_ID", &Collector::BOOKING_ID},
    {"BOOKINGID", &Collector::BOOKINGID},
};

const ship_records::Field<OrderPassenger> kOrderPassengerFields[] = {
    {"PASSENGER_NAME", &OrderPassenger::PASSENGER_NAME},
    {"PERSON_CARD_ID", &OrderPassenger::PERSON_CARD_ID},
};

}  // namespace

std::shared_ptr<QVPassagerInfoModel> QVPassagerInfoModel::initWithDic(const base::Dictionary& dic) {
    auto record = std::make_shared<QVPassagerInfoModel>();
    ship_records::readFields(*record, dic, kPassengerFields);
    return record;
}

// A null array is allowed and gives an empty list.
std::vector<std::shared_ptr<QVPassagerInfoModel>> QVPassagerInfoModel::listFrom(const base::Value* array) {
    return ship_records::listFrom<QVPassagerInfoModel>(array);
}

std::shared_ptr<QVGetTicketPeopleModel> QVGetTicketPeopleModel::initWithDic(const base::Dictionary& dic) {
    auto record = std::make_shared<QVGetTicketPeopleModel>();
    ship_records::readFields(*record, dic, kCollectorFields);
    return record;
}

std::vector<std::shared_ptr<QVGetTicketPeopleModel>> QVGetTicketPeopleModel::listFrom(const base::Value* array) {
    return ship_records::listFrom<QVGetTicketPeopleModel>(array);
}

std::shared_ptr<QVShipPassagerModel> QVShipPassagerModel::initWithDic(const base::Dictionary& dic) {
    auto record = std::make_shared<QVShipPassagerModel>();
    ship_records::readFields(*record, dic, kOrderPassengerFields);
    return record;
}
