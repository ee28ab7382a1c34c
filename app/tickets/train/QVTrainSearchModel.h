#pragma once

// A shorter train record: the number, the train type, both stations, the
// times and the distance, each the reply's text form of the key of the same
// name ("" when missing or null). The results list reads QVSearchTrainModel
// instead.

#include <memory>
#include <string>

#include "platform/base/Value.h"

class QVTrainSearchModel {
public:
    std::string trainOpp;
    std::string train_typename;
    std::string start_staion, end_station;
    std::string leave_time, arrived_time;
    std::string mileage;

    static std::shared_ptr<QVTrainSearchModel> initWithDic(const base::Dictionary& dic);
};
