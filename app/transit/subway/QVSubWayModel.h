#pragma once

// One subway line of the metro list reply, with its stations in reply order.
// Texts read null-safely: a missing key or a null gives "", a number its
// text form.

#include <string>
#include <vector>

#include "platform/base/Value.h"

struct QVSubWayStationModel {
    std::string name;
    std::string orders;  // the station's sequence number on the line

    static QVSubWayStationModel initWithDic(const base::Dictionary& dic);
};

struct QVSubWayModel {
    std::string linename;
    std::string startsite;
    std::string endsite;
    std::string starttime;
    std::string endtime;
    std::vector<QVSubWayStationModel> lists;  // empty when "lists" is missing or not a list

    static QVSubWayModel initWithDic(const base::Dictionary& dic);
    // The lines of a reply: its "data" → "dataList", in order; none when the
    // reply lacks them.
    static std::vector<QVSubWayModel> linesOfReply(const base::Value& reply);
};
