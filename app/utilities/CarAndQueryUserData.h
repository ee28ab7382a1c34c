#pragma once

// The user-record server's requests: the weather cities a signed-in user
// keeps, and the vehicles and driving licences of the violation query. Each
// is a blocking JSON POST of {"uid", the fields, "sign"} (sign: the request
// sign of the user id) and returns the parsed reply, or nothing when no
// reply came or it is not JSON. Worker threads only; one object per request.
// The user id and sign are never logged.

#include <memory>
#include <optional>
#include <string_view>

#include "app/requests/NewPublicNetWorkConnectModth.h"
#include "platform/base/Value.h"

class CarAndQueryUserData {
public:
    CarAndQueryUserData() : connection_(std::make_shared<NewPublicNetWorkConnectModth>()) {}

    // ---- weather cities ----
    std::optional<base::Value> getWeatherCity(std::string_view uid);
    std::optional<base::Value> bindWeatherCity(std::string_view uid, std::string_view cityCode,
                                               std::string_view cityName);
    std::optional<base::Value> DelectWeatherCity(std::string_view uid, std::string_view cityCode);

    // ---- the violation query's vehicles and licences ----
    std::optional<base::Value> getViolationCarNumber(std::string_view uid);
    std::optional<base::Value> CollectViolationCarNumber(std::string_view uid, std::string_view chePaiHao,
                                                         std::string_view cheJiaHao, std::string_view pinPai,
                                                         std::string_view xingHao, std::string_view imgURL);
    std::optional<base::Value> delectViolationCarNumber(std::string_view uid, std::string_view chePaiHao);
    std::optional<base::Value> getViolationDrivingLicence(std::string_view uid);
    std::optional<base::Value> CollectViolationDrivingLicence(std::string_view uid, std::string_view licence,
                                                              std::string_view fileNumber, std::string_view realName,
                                                              std::string_view zjcx,
                                                              std::string_view effectiveDate);
    std::optional<base::Value> delectViolationDrivingLicence(std::string_view uid, std::string_view licence);

private:
    using Fields = std::initializer_list<std::pair<std::string_view, std::string_view>>;
    // "uid", the fields in order, then "sign", to the path on the server.
    std::optional<base::Value> post(std::string_view path, std::string_view uid, Fields fields);

    std::shared_ptr<NewPublicNetWorkConnectModth> connection_;
};
