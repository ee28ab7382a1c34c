/*
 * Copies a reply dictionary into a record of plain strings, driven by a table that pairs each key
 * with a member.
 */
#include "app/tickets/train/QVTrainSearchModel.h"

#include <utility>

#include "app/network/NullSafe.h"

namespace {

using Field = std::string QVTrainSearchModel::*;

// A new field needs a row here to be filled. The keys must match the reply letter for letter,
// "start_staion" included.
constexpr std::pair<const char*, Field> kFields[] = {
    {"trainOpp", &QVTrainSearchModel::trainOpp},         {"train_typename", &QVTrainSearchModel::train_typename},
    {"start_staion", &QVTrainSearchModel::start_staion}, {"end_station", &QVTrainSearchModel::end_station},
    {"leave_time", &QVTrainSearchModel::leave_time},     {"arrived_time", &QVTrainSearchModel::arrived_time},
    {"mileage", &QVTrainSearchModel::mileage},
};

}  // namespace

std::shared_ptr<QVTrainSearchModel> QVTrainSearchModel::initWithDic(const base::Dictionary& dic) {
    auto made = std::make_shared<QVTrainSearchModel>();
    for (const auto& [key, member] : kFields) (*made).*member = stringObjectForKey(dic, key);
    return made;
}
