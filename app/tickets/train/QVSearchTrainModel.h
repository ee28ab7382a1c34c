#pragma once

// One train of a "/train/yp" reply: every field is the reply's text form of
// the key of the same name ("" when missing or null).

#include <array>
#include <memory>
#include <string>

#include "platform/base/Value.h"

class QVSearchTrainModel {
public:
    std::string train_no;
    std::string start_station_name, end_station_name;
    std::string from_station_name, to_station_name;
    std::string start_time, arrive_time;
    std::string train_class_name;
    std::string day_difference;
    std::string lishi;
    // Tickets left per seat class.
    std::string gr_num, qt_num, rw_num, rz_num, tz_num, wz_num, yw_num, yz_num, ze_num, zy_num, swz_num;

    static std::shared_ptr<QVSearchTrainModel> initWithDic(const base::Dictionary& dic);

    // The seat classes with tickets in the fixed order of the row, each as
    // its text ("硬座(12)"); a class counts unless its value is "--", "" or
    // "无". At most `limit`.
    std::vector<std::string> listedSeatClasses(std::size_t limit) const;
};
