/*
 * Builds an order from three places in the reply: its top level, the nested "BILLSTATE" dictionary
 * and the "PASSENGERLISTS" array. Two tables drive the first two, and the passengers are built by
 * their own model. collector() goes the other way and makes a person record from the order's
 * booking fields.
 */
#include "app/tickets/ship/models/QVShipOrderModel.h"

#include "app/tickets/ship/models/ShipRecordFields.h"

namespace {

using Order = QVShipOrderModel;

const ship_records::Field<Order> kOrderFields[] = {
    {"BILL_ID", &Order::BILL_ID},       {"BOOK_TIME", &Order::BOOK_TIME},   {"BOOKING_NAME", &Order::BOOKING_NAME},
    {"BOOKING_PHONE", &Order::BOOKING_PHONE}, {"BOOKING_ID", &Order::BOOKING_ID}, {"BOOK_STATE", &Order::BOOK_STATE},
    {"COUNT", &Order::COUNT},           {"TOTAL", &Order::TOTAL},           {"payType", &Order::payType},
    {"PLAN_ID", &Order::PLAN_ID},       {"MARK_CODE", &Order::MARK_CODE},
};

// ship_records::Field points at plain strings, while these members are optional strings, so they
// need a row type of their own.
struct BillStateField {
    std::string_view key;
    std::optional<std::string> Order::*member;
};

const BillStateField kBillStateFields[] = {
    {"SEAROUTE_ALISE", &Order::SEAROUTE_ALISE}, {"BERTH_NAME", &Order::BERTH_NAME},
    {"SHIP_NAME", &Order::SHIP_NAME},           {"DEPARTURE_TIME", &Order::DEPARTURE_TIME},
    {"BUNK_GRADE_NAME", &Order::BUNK_GRADE_NAME}, {"BUNK_CODE", &Order::BUNK_CODE},
    {"BUNK_IFWINDOW", &Order::BUNK_IFWINDOW},   {"BUNK_POS", &Order::BUNK_POS},
    {"FACT_PRICE", &Order::FACT_PRICE},         {"PASSENGER_NAME", &Order::PASSENGER_NAME},
    {"PERSON_CARD_ID", &Order::PERSON_CARD_ID}, {"BUNK_GRADE_ID", &Order::BUNK_GRADE_ID},
    {"TICKET_BARCODE", &Order::TICKET_BARCODE}, {"TICKET_ID", &Order::TICKET_ID},
    {"PAY_BOOK_STATE", &Order::PAY_BOOK_STATE},
};

}  // namespace

std::shared_ptr<QVShipOrderModel> QVShipOrderModel::initWithDic(const base::Dictionary& order) {
    auto record = std::make_shared<QVShipOrderModel>();
    ship_records::readFields(*record, order, kOrderFields);
    if (const base::Dictionary* billState = order.findDictionary("BILLSTATE")) {
        // Once the dictionary exists, each of these members is set, to "" where its key is
        // missing. An unset member therefore means that there was no BILLSTATE, not that one key
        // was absent.
        for (const auto& field : kBillStateFields) {
            (*record).*field.member = stringObjectForKey(*billState, field.key);
        }
    }
    // This may be null or no array; listFrom turns both into an empty passenger list.
    const base::Value* passengers = order.find("PASSENGERLISTS");
    record->passagerListArry = ship_records::listFrom<QVShipPassagerModel>(passengers);
    return record;
}

std::vector<std::shared_ptr<QVShipOrderModel>> QVShipOrderModel::listFrom(const base::Value* array) {
    return ship_records::listFrom<QVShipOrderModel>(array);
}

// Copies three texts into a new record, so later changes to it don't reach the order. BOOKINGID
// stays empty and `flag` stays "0".
std::shared_ptr<QVGetTicketPeopleModel> QVShipOrderModel::collector() const {
    auto record = std::make_shared<QVGetTicketPeopleModel>();
    record->BOOKING_NAME = BOOKING_NAME;
    record->BOOKING_ID = BOOKING_ID;
    record->BOOKING_PHONE = BOOKING_PHONE;
    return record;
}
