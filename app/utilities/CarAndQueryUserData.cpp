/*
 * Turns each public call into one fixed path plus the fields that request needs, and hands both to
 * post, which does the work. post builds the signed body, joins the address, waits for the
 * connection's answer and parses it. The calls look at nothing inside the reply, so one that
 * reports a failure in its JSON is passed on like any other and the caller has to check it.
 */
#include "app/utilities/CarAndQueryUserData.h"

#include <string>

#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/base/Json.h"

// The views in fields point into the caller's arguments, and the list itself lives only until the
// call ends. That is enough because the body takes its own copies of the texts before the request
// is sent.
std::optional<base::Value> CarAndQueryUserData::post(std::string_view path, std::string_view uid, Fields fields) {
    base::Dictionary body;
    body.set("uid", std::string(uid));
    for (const auto& [key, value] : fields) body.set(std::string(key), std::string(value));
    body.set("sign", Utility::settingSign(base::Value(std::string(uid))));
    // One leading slash is dropped because the join already adds one: "/urecord/x" and "urecord/x"
    // give the same address.
    const std::string address = ServerSettings::value(ServerSettings::kUserRecordHost) + "/" +
                                std::string(path.starts_with('/') ? path.substr(1) : path);
    const auto text = connection_->sendNewPublicPostRequestWithURL(address, body);
    // No answer and an answer that can't be parsed look the same to the caller.
    if (!text) return std::nullopt;
    return base::json::parse(*text);
}

std::optional<base::Value> CarAndQueryUserData::getWeatherCity(std::string_view uid) {
    return post("urecord/weather/selectcity", uid, {});
}

std::optional<base::Value> CarAndQueryUserData::bindWeatherCity(std::string_view uid, std::string_view cityCode,
                                                                std::string_view cityName) {
    return post("urecord/weather/createcity", uid, {{"city_code", cityCode}, {"city_name", cityName}});
}

std::optional<base::Value> CarAndQueryUserData::DelectWeatherCity(std::string_view uid, std::string_view cityCode) {
    return post("urecord/weather/deletecity", uid, {{"city_code", cityCode}});
}

std::optional<base::Value> CarAndQueryUserData::getViolationCarNumber(std::string_view uid) {
    return post("urecord/violation/selectcar", uid, {});
}

std::optional<base::Value> CarAndQueryUserData::CollectViolationCarNumber(
    std::string_view uid, std::string_view chePaiHao, std::string_view cheJiaHao, std::string_view pinPai,
    std::string_view xingHao, std::string_view imgURL) {
    return post("urecord/violation/createcar", uid,
                {{"chepaihao", chePaiHao}, {"chejiahao", cheJiaHao}, {"pinpai", pinPai}, {"xinghao", xingHao},
                 {"icon", imgURL}});
}

std::optional<base::Value> CarAndQueryUserData::delectViolationCarNumber(std::string_view uid,
                                                                         std::string_view chePaiHao) {
    // chePaiHao alone names the record to delete; the other values given at creation are not sent.
    return post("urecord/violation/deletecar", uid, {{"chepaihao", chePaiHao}});
}

std::optional<base::Value> CarAndQueryUserData::getViolationDrivingLicence(std::string_view uid) {
    return post("urecord/violation/getrecord", uid, {});
}

std::optional<base::Value> CarAndQueryUserData::CollectViolationDrivingLicence(
    std::string_view uid, std::string_view licence, std::string_view fileNumber, std::string_view realName,
    std::string_view zjcx, std::string_view effectiveDate) {
    return post("urecord/violation/createlicence", uid,
                {{"licence", licence}, {"file_number", fileNumber}, {"realname", realName}, {"zjcx", zjcx},
                 {"effective_date", effectiveDate}});
}

std::optional<base::Value> CarAndQueryUserData::delectViolationDrivingLicence(std::string_view uid,
                                                                              std::string_view licence) {
    return post("urecord/violation/deletelicence", uid, {{"licence", licence}});
}
