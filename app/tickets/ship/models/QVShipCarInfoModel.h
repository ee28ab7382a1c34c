#pragma once

// One of the user's vehicles: each field is the text of the reply key of
// the same name ("" when missing or null). Nothing in this system fills
// one from the ship service yet; the vehicle row shows CAR_NUMBER.

#include <memory>
#include <string>

#include "platform/base/Value.h"

struct QVShipCarInfoModel {
    std::string STATIST_NAME;
    std::string CAR_NUMBER;
    std::string CAR_ID;
    std::string cardProvinceId;

    static std::shared_ptr<QVShipCarInfoModel> initWithDic(const base::Dictionary& dic);
};
