#pragma once

// The fares of a sailing's detail: QVShipCustomerModel is one cabin class
// of "GRADELIST", QVShipCarModel one vehicle fare of "CARLIST" (a fare,
// not one of the user's vehicles). Every field is the text of the reply key
// of the same name.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

struct QVShipCustomerModel {
    std::string BUNK_GRADE_NAME;
    // The fare of one ticket, and the fare before any reduction.
    std::string PRICE;
    std::string BUNK_GRADE_ID;
    std::string ORI_PRICE;
    // The tickets left, as sent.
    std::string TICKET_LEFT;
    std::string HALF_PRICE;
    std::string CHILD_PRICE;

    static std::shared_ptr<QVShipCustomerModel> initWithDic(const base::Dictionary& dic);
    static std::vector<std::shared_ptr<QVShipCustomerModel>> listFrom(const base::Value* array);
};

struct QVShipCarModel {
    std::string STATIST_NAME;
    std::string PRICE;
    std::string CAR_LENGTH_TO;
    std::string CAR_GRADE_ID;
    std::string PLAN_CAR_PRICE_ID;
    std::string ORI_PRICE;

    static std::shared_ptr<QVShipCarModel> initWithDic(const base::Dictionary& dic);
};
