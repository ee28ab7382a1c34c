/*
 * Turns a weather reply into day records. readWeatherDays walks the reply's array and hands each
 * element to initWithDic, which fills a new record through one table of keys and members.
 */
#include "app/tickets/flight/QVWeatherModel.h"

#include "app/network/NullSafe.h"
#include "app/tickets/flight/TextFields.h"

namespace {

// A member left out of this table stays empty whatever the reply holds.
const tickets::TextFields<QVWeatherModel> kWeatherDayFields{
    {"city", &QVWeatherModel::city},
    {"date", &QVWeatherModel::date},
    {"daystatus", &QVWeatherModel::daystatus},
    {"nightstatus", &QVWeatherModel::nightstatus},
    {"daydirection", &QVWeatherModel::daydirection},
    {"nightdirection", &QVWeatherModel::nightdirection},
    {"daypower", &QVWeatherModel::daypower},
    {"nightpower", &QVWeatherModel::nightpower},
    {"heighttemp", &QVWeatherModel::heighttemp},
    {"lowtemp", &QVWeatherModel::lowtemp},
};

}  // namespace

std::shared_ptr<QVWeatherModel> QVWeatherModel::initWithDic(const base::Dictionary& dic) {
    auto made = std::make_shared<QVWeatherModel>();
    tickets::readTextFields(*made, dic, kWeatherDayFields);
    return made;
}

std::vector<std::shared_ptr<QVWeatherModel>> readWeatherDays(const base::Value& reply) {
    std::vector<std::shared_ptr<QVWeatherModel>> days;
    for (const auto& element : arrayObjectForKey(reply, "result")) {
        // Each element adds one record, so the list is as long as the array.
        days.push_back(QVWeatherModel::initWithDic(dictionaryOrEmpty(element)));
    }
    return days;
}
