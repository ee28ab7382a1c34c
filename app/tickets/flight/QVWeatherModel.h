#pragma once

// One day of a "/flight/wf" reply ("result" is an array of days): the
// weather, wind direction and force by day and by night and the two
// temperatures, each the reply's text form of its key ("" when missing or
// null).

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

class QVWeatherModel {
public:
    std::string city, date, daystatus, nightstatus, daydirection, nightdirection, daypower, nightpower, heighttemp,
        lowtemp;

    static std::shared_ptr<QVWeatherModel> initWithDic(const base::Dictionary& dic);
};

// The days of the reply's "result" array, in reply order; none for an
// empty, null or missing "result" or one that is no array.
std::vector<std::shared_ptr<QVWeatherModel>> readWeatherDays(const base::Value& reply);
