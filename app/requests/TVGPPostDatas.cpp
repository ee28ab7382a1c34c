/*
 * Packs a point and its options into one dictionary and sends it through HttpConnectModath,
 * returning that object's text unchanged. TubaQuery::body() is static and needs no instance, so
 * XMLShowDatas sends the same fields.
 */
#include "app/requests/TVGPPostDatas.h"

#include "platform/base/Format.h"

base::Dictionary TubaQuery::body(std::string_view lat, std::string_view lng, std::string_view zoom,
                                 std::string_view detail, std::string_view cn, std::string_view road,
                                 std::string_view customer) {
    base::Dictionary body;
    // Longitude comes first here, the reverse of the argument order: lat "38.9" and lng "121.6"
    // give "121.6,38.9".
    body.set("latlon", base::format("%@,%@", lng, lat));
    // The values stay strings and are not checked, so an empty argument is sent as an empty field.
    body.set("lat", std::string(lat));
    body.set("lon", std::string(lng));
    body.set("zoom", std::string(zoom));
    body.set("detail", std::string(detail));
    body.set("cn", std::string(cn));
    body.set("road", std::string(road));
    body.set("customer", std::string(customer));
    return body;
}

TVGPPostDatas::TVGPPostDatas() : httpConnectModath_(std::make_shared<HttpConnectModath>()) {}

std::optional<std::string> TVGPPostDatas::getTubaLat(std::string_view lat, std::string_view lng,
                                                     std::string_view zoom, std::string_view detail,
                                                     std::string_view cn, std::string_view road,
                                                     std::string_view customer) {
    return httpConnectModath_->sendHttPostRequestWithTuBa(TubaQuery::kMethod,
                                                          TubaQuery::body(lat, lng, zoom, detail, cn, road, customer));
}
