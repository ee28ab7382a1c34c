/*
 * Asks for the place of a point in two forms, one text or a dictionary of parts. Both calls send
 * TubaQuery's method and body, so a change to that query reaches this class and TVGPPostDatas
 * alike; they differ in the HttpConnectModath function that handles the reply.
 */
#include "app/requests/XMLShowDatas.h"

XMLShowDatas::XMLShowDatas() : httpConnectModath_(std::make_shared<HttpConnectModath>()) {}

std::optional<std::string> XMLShowDatas::getTubaLat(std::string_view lat, std::string_view lng,
                                                    std::string_view zoom, std::string_view detail,
                                                    std::string_view cn, std::string_view road,
                                                    std::string_view customer) {
    return httpConnectModath_->sendHttPostRequestWithTuBa(TubaQuery::kMethod,
                                                          TubaQuery::body(lat, lng, zoom, detail, cn, road, customer));
}

std::optional<base::Dictionary> XMLShowDatas::getTubaLatDic(std::string_view lat, std::string_view lng,
                                                            std::string_view zoom, std::string_view detail,
                                                            std::string_view cn, std::string_view road,
                                                            std::string_view customer) {
    // Blocks like the text form and makes its own exchange, so asking for both forms of one point
    // sends two requests.
    return httpConnectModath_->sendHttPostRequestDicWithTuBa(
        TubaQuery::kMethod, TubaQuery::body(lat, lng, zoom, detail, cn, road, customer));
}
