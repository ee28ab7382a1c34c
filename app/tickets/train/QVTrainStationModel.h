#pragma once

// One railway ticket outlet of a "/train/dsd" reply: where it is, how to
// call it and its morning and afternoon opening times (four digits each,
// "0830"). Every field is the reply's text form of its key, "" when missing
// or null.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"

class QVTrainStationModel {
public:
    std::string province, city, county, agency_name, address, phone_no, start_time_am, stop_time_am, start_time_pm,
        stop_time_pm;

    static std::shared_ptr<QVTrainStationModel> initWithDic(const base::Dictionary& dic);
    // "08:30-11:30,13:30-17:00" from the four times.
    std::string openingHours() const;
};

// The outlets of the reply's "result" array, in reply order.
std::vector<std::shared_ptr<QVTrainStationModel>> readTrainStations(const base::Value& reply);
