#pragma once

// Reverse geocoding on the outside city-data server: the place text of a
// point. Blocking: worker threads only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/requests/HttpConnectModath.h"
#include "platform/base/Value.h"

// The arguments of one reverse-geocoding call and the body they make:
// {"latlon": "<lng>,<lat>", "lat", "lon", "zoom", "detail", "cn", "road",
// "customer"}, sent to the method "getInverseGeocoding".
struct TubaQuery {
    static constexpr std::string_view kMethod = "getInverseGeocoding";
    static base::Dictionary body(std::string_view lat, std::string_view lng, std::string_view zoom,
                                 std::string_view detail, std::string_view cn, std::string_view road,
                                 std::string_view customer);
};

class TVGPPostDatas {
public:
    TVGPPostDatas();

    // "dist" + "town" + "poi" of the point, or HttpConnectModath's
    // failure text when the reply lacks one; nothing when no reply came.
    std::optional<std::string> getTubaLat(std::string_view lat, std::string_view lng, std::string_view zoom,
                                          std::string_view detail, std::string_view cn, std::string_view road,
                                          std::string_view customer);

    const std::shared_ptr<HttpConnectModath>& httpConnectModath() const { return httpConnectModath_; }

private:
    std::shared_ptr<HttpConnectModath> httpConnectModath_;
};
