#pragma once

// One bus line of a transit search reply ("/systemapi_v38/transit/line" or
// "/site"), with its stops in reply order. Texts read null-safely: a
// missing key or a null gives "", a number its text form.

#include <string>
#include <vector>

#include "platform/base/Value.h"

struct QVBusLineDetailModel {
    std::string linename;  // the stop's name
    std::string orders;    // its sequence number on the line

    static QVBusLineDetailModel initWithDic(const base::Dictionary& dic);
};

struct QVBusLineModel {
    std::string price;
    std::string linenumber;
    std::string starttime;
    std::string endtime;
    std::string direction;
    std::vector<QVBusLineDetailModel> lists;  // empty when "lists" is missing or not a list

    static QVBusLineModel initWithDic(const base::Dictionary& dic);
    // The lines of a reply's "data" list, in order; none when it holds no list.
    static std::vector<QVBusLineModel> linesOfReply(const base::Value& reply);
};
