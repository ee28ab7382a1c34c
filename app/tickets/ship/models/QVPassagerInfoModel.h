#pragma once

// The people of a ship order. QVPassagerInfoModel is a frequent passenger
// and QVGetTicketPeopleModel a frequent ticket collector of the signed-in
// user's lists on the ship service; their `flag` is "1" while marked on the
// chooser and "0" when built. QVShipPassagerModel is a passenger of an
// order's passenger list; QVPassagerModel is a plain name and number pair
// whose initWithDic leaves both empty. Every other field is the text of the
// reply key of the same name.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

struct QVPassagerInfoModel {
    std::string PASSENGER_NAME;
    std::string PERSON_CARD_ID;
    std::string PASSENGER_MOBILE;
    std::string PASSENGERID;
    std::string flag = "0";

    static std::shared_ptr<QVPassagerInfoModel> initWithDic(const base::Dictionary& dic);
    static std::vector<std::shared_ptr<QVPassagerInfoModel>> listFrom(const base::Value* array);
};

struct QVGetTicketPeopleModel {
    std::string BOOKING_NAME;
    std::string BOOKING_PHONE;
    // The identity-card number; BOOKINGID is the entry's identifier.
    std::string BOOKING_ID;
    std::string BOOKINGID;
    std::string flag = "0";

    static std::shared_ptr<QVGetTicketPeopleModel> initWithDic(const base::Dictionary& dic);
    static std::vector<std::shared_ptr<QVGetTicketPeopleModel>> listFrom(const base::Value* array);
};

struct QVShipPassagerModel {
    std::string PASSENGER_NAME;
    std::string PERSON_CARD_ID;

    static std::shared_ptr<QVShipPassagerModel> initWithDic(const base::Dictionary& dic);
};

struct QVPassagerModel {
    std::string nameStr;
    std::string idNumStr;

    static std::shared_ptr<QVPassagerModel> initWithDic(const base::Dictionary&) {
        return std::make_shared<QVPassagerModel>();
    }
};
