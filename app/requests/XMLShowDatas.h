#pragma once

// Reverse geocoding on the outside city-data server, as a place text or as
// the dictionary of its parts. Blocking: worker threads only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/requests/HttpConnectModath.h"
#include "app/requests/TVGPPostDatas.h"
#include "platform/base/Value.h"

class XMLShowDatas {
public:
    XMLShowDatas();

    // As TVGPPostDatas::getTubaLat.
    std::optional<std::string> getTubaLat(std::string_view lat, std::string_view lng, std::string_view zoom,
                                          std::string_view detail, std::string_view cn, std::string_view road,
                                          std::string_view customer);
    // {"usered", "display", "dist"} of the point; nothing when the reply did
    // not come or lacks a place text.
    std::optional<base::Dictionary> getTubaLatDic(std::string_view lat, std::string_view lng, std::string_view zoom,
                                                  std::string_view detail, std::string_view cn,
                                                  std::string_view road, std::string_view customer);

    const std::shared_ptr<HttpConnectModath>& httpConnectModath() const { return httpConnectModath_; }

private:
    std::shared_ptr<HttpConnectModath> httpConnectModath_;
};
