#pragma once

// One sailing of the ship service's sailing list. Every field is the text
// of the reply key of the same name; PLAN_ID is the key of every later
// request about the sailing.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

struct QVShipInfoModel {
    std::string SHIP_NAME;
    std::string DEPARTURE_TIME;
    // The port of embarkation and the port of destination.
    std::string SEAROUTE_ALISE;
    std::string BERTH_NAME;
    std::string PLAN_ID;

    static std::shared_ptr<QVShipInfoModel> initWithDic(const base::Dictionary& dic);
    // One record per element of the array, in order (none when it is not one).
    static std::vector<std::shared_ptr<QVShipInfoModel>> listFrom(const base::Value* array);
};
