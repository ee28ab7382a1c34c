/*
 * Turns one train of a reply into a model of texts and lists the seat classes that have tickets.
 * Both jobs walk a table of member pointers: kFields says which key fills which member,
 * kSeatClasses which member is listed under which text. A new seat class therefore needs a row in
 * both tables, or it is not filled or not listed.
 */
#include "app/tickets/train/QVSearchTrainModel.h"

#include <utility>

#include "app/network/NullSafe.h"
#include "platform/base/Format.h"

namespace {

using Field = std::string QVSearchTrainModel::*;

// The seat classes in the order the row lists them, with their texts.
constexpr std::pair<Field, const char*> kSeatClasses[] = {
    {&QVSearchTrainModel::gr_num, "高级软卧(%@)"}, {&QVSearchTrainModel::qt_num, "其他(%@)"},
    {&QVSearchTrainModel::rw_num, "软卧(%@)"},     {&QVSearchTrainModel::rz_num, "软座(%@)"},
    {&QVSearchTrainModel::tz_num, "特等座(%@)"},   {&QVSearchTrainModel::wz_num, "无座(%@)"},
    {&QVSearchTrainModel::yw_num, "硬卧(%@)"},     {&QVSearchTrainModel::yz_num, "硬座(%@)"},
    {&QVSearchTrainModel::ze_num, "二等座(%@)"},   {&QVSearchTrainModel::zy_num, "一等座(%@)"},
    {&QVSearchTrainModel::swz_num, "商务座:(%@)"},
};

// A member without a row here stays "", which hasTickets takes as no tickets.
constexpr std::pair<const char*, Field> kFields[] = {
    {"train_no", &QVSearchTrainModel::train_no},
    {"start_station_name", &QVSearchTrainModel::start_station_name},
    {"end_station_name", &QVSearchTrainModel::end_station_name},
    {"from_station_name", &QVSearchTrainModel::from_station_name},
    {"to_station_name", &QVSearchTrainModel::to_station_name},
    {"start_time", &QVSearchTrainModel::start_time},
    {"arrive_time", &QVSearchTrainModel::arrive_time},
    {"train_class_name", &QVSearchTrainModel::train_class_name},
    {"day_difference", &QVSearchTrainModel::day_difference},
    {"lishi", &QVSearchTrainModel::lishi},
    {"gr_num", &QVSearchTrainModel::gr_num},
    {"qt_num", &QVSearchTrainModel::qt_num},
    {"rw_num", &QVSearchTrainModel::rw_num},
    {"rz_num", &QVSearchTrainModel::rz_num},
    {"tz_num", &QVSearchTrainModel::tz_num},
    {"wz_num", &QVSearchTrainModel::wz_num},
    {"yw_num", &QVSearchTrainModel::yw_num},
    {"yz_num", &QVSearchTrainModel::yz_num},
    {"ze_num", &QVSearchTrainModel::ze_num},
    {"zy_num", &QVSearchTrainModel::zy_num},
    {"swz_num", &QVSearchTrainModel::swz_num},
};

// Compares texts and reads no number, so "有" counts as well as "12".
bool hasTickets(const std::string& value) { return value != "--" && !value.empty() && value != "无"; }

}  // namespace

std::shared_ptr<QVSearchTrainModel> QVSearchTrainModel::initWithDic(const base::Dictionary& dic) {
    auto made = std::make_shared<QVSearchTrainModel>();
    for (const auto& [key, member] : kFields) (*made).*member = stringObjectForKey(dic, key);
    return made;
}

// The table's order decides, not the number of tickets. With rw_num "3", yw_num "12", yz_num "5",
// the rest "--" and a limit of 2, the result is "软卧(3)", "硬卧(12)".
std::vector<std::string> QVSearchTrainModel::listedSeatClasses(std::size_t limit) const {
    std::vector<std::string> listed;
    for (const auto& [member, text] : kSeatClasses) {
        // Tested before adding, so a limit of 0 gives an empty list.
        if (listed.size() >= limit) break;
        if (hasTickets(this->*member)) listed.push_back(base::format(text, this->*member));
    }
    return listed;
}
