#pragma once

// One ship ticket order, as the order submission ("data") and the user's
// order list (each element of "data") send it. The top fields are read
// from the order itself; the sailing's and the cabin's fields from its
// "BILLSTATE" dictionary, and they stay unset when the order has none (a
// "BILLSTATE" that is not a dictionary counts as none); the passengers come
// from "PASSENGERLISTS" in reply order (none when it is missing or not an
// array). Every text is the reply value's text form, "" when missing or
// null, so a number arrives as its decimal text.
//
// What the ship order screens read: COUNT is the order's number of
// passengers and TOTAL its amount.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tickets/ship/models/QVPassagerInfoModel.h"
#include "platform/base/Value.h"

struct QVShipOrderModel {
    // Top fields.
    std::string BILL_ID;
    std::string BOOK_TIME;
    std::string BOOKING_NAME;
    std::string BOOKING_PHONE;
    // The collector's identity-card number.
    std::string BOOKING_ID;
    std::string BOOK_STATE;
    std::string COUNT;
    std::string TOTAL;
    std::string payType;
    std::string PLAN_ID;
    std::string MARK_CODE;

    // "BILLSTATE" fields.
    std::optional<std::string> SEAROUTE_ALISE;
    std::optional<std::string> BERTH_NAME;
    std::optional<std::string> SHIP_NAME;
    std::optional<std::string> DEPARTURE_TIME;
    std::optional<std::string> BUNK_GRADE_NAME;
    std::optional<std::string> BUNK_CODE;
    std::optional<std::string> BUNK_IFWINDOW;
    std::optional<std::string> BUNK_POS;
    std::optional<std::string> FACT_PRICE;
    std::optional<std::string> PASSENGER_NAME;
    std::optional<std::string> PERSON_CARD_ID;
    std::optional<std::string> BUNK_GRADE_ID;
    std::optional<std::string> TICKET_BARCODE;
    std::optional<std::string> TICKET_ID;
    std::optional<std::string> PAY_BOOK_STATE;

    std::vector<std::shared_ptr<QVShipPassagerModel>> passagerListArry;

    static std::shared_ptr<QVShipOrderModel> initWithDic(const base::Dictionary& order);
    // The order's ticket collector as a collector record.
    std::shared_ptr<QVGetTicketPeopleModel> collector() const;
    // One record per element of the array, in order (none when it is not one).
    static std::vector<std::shared_ptr<QVShipOrderModel>> listFrom(const base::Value* array);
};
