/*
 * Turns a reply's ticket outlets into records of plain text and joins their opening times for
 * display. readTrainStations walks the "result" array and builds each record through initWithDic,
 * which fills it from the field table.
 */
#include "app/tickets/train/QVTrainStationModel.h"

#include "app/network/NullSafe.h"
#include "app/tickets/flight/QVPlaneInfoModel.h"
#include "app/tickets/train/QVTrainOnSaleStationViewController.h"
#include "app/tickets/flight/TextFields.h"
#include "platform/base/Format.h"

namespace {

// Pairs a reply key with the member that receives its text; a member without a row here stays
// empty.
const tickets::TextFields<QVTrainStationModel> kOutletFields{
    {"province", &QVTrainStationModel::province},
    {"city", &QVTrainStationModel::city},
    {"county", &QVTrainStationModel::county},
    {"agency_name", &QVTrainStationModel::agency_name},
    {"address", &QVTrainStationModel::address},
    {"phone_no", &QVTrainStationModel::phone_no},
    {"start_time_am", &QVTrainStationModel::start_time_am},
    {"stop_time_am", &QVTrainStationModel::stop_time_am},
    {"start_time_pm", &QVTrainStationModel::start_time_pm},
    {"stop_time_pm", &QVTrainStationModel::stop_time_pm},
};

}  // namespace

std::shared_ptr<QVTrainStationModel> QVTrainStationModel::initWithDic(const base::Dictionary& dic) {
    auto made = std::make_shared<QVTrainStationModel>();
    tickets::readTextFields(*made, dic, kOutletFields);
    return made;
}

// Joins the morning pair and the afternoon pair as "a-b,c-d". The hyphens and the comma are fixed,
// so they remain even where a time comes out empty.
std::string QVTrainStationModel::openingHours() const {
    using Screen = QVTrainOnSaleStationViewController;
    return base::format("%@-%@,%@-%@", Screen::fegeTime(start_time_am), Screen::fegeTime(stop_time_am),
                        Screen::fegeTime(start_time_pm), Screen::fegeTime(stop_time_pm));
}

// Adds one outlet per array element, in reply order, so positions match the reply.
std::vector<std::shared_ptr<QVTrainStationModel>> readTrainStations(const base::Value& reply) {
    std::vector<std::shared_ptr<QVTrainStationModel>> outlets;
    for (const auto& element : arrayObjectForKey(reply, "result")) {
        outlets.push_back(QVTrainStationModel::initWithDic(dictionaryOrEmpty(element)));
    }
    return outlets;
}
