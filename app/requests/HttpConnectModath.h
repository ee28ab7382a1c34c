#pragma once

// Blocking POSTs to the older back ends, one member per back end or body
// flavour. Each blocks its calling worker thread until the reply is in and
// returns a result only on status 200 (nothing otherwise, never a reason).
// Callers run them on detached threads and hand results to the main thread.
// No state: any number may run at once.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class HttpConnectModath {
public:
    // The text shown when the city-data server's reverse geocoding lacks a
    // place.
    static constexpr std::string_view kLocateFailedText = "抱歉！定位失败。";
    // What the taxi-order member returns once the server took the order.
    static constexpr std::string_view kCarSuccessText = "sucess";
    // The documents file whose "tag" 1 sends taxi calls to the service's IP
    // address instead of its host name.
    static constexpr std::string_view kHostListFile = "HOSTList.plist";

    // The sibling broadcaster's API host, "/g/" + path; form text with JSON
    // Content-Type and Accept.
    std::optional<std::string> sendHttpPostRequestWithURLB(std::string_view path, std::string_view postString);
    // The maker's web-service host, "/service/posttvtuan.asmx" + path; form.
    std::optional<std::string> sendHttPostRequestWithU(std::string_view path, std::string_view postString);
    // The address given, form text; the reply text whole. The network
    // activity indicator shows during the call.
    std::optional<std::string> sendHttpPostRequestWithURL(std::string_view address, std::string_view postString);
    std::optional<std::string> sendHttpPostRequestWithURLSubWay(std::string_view address, std::string_view postString);
    std::optional<std::string> sendHttpPostRequestWithURLToupiao(std::string_view address, std::string_view postString);
    // The taxi order: kCarSuccessText on status 200 whatever the reply says,
    // nothing otherwise.
    std::optional<std::string> sendHttpPostRequestWithURLCar(std::string_view address, std::string_view postString);
    // The taxi-calling service's "/Communicate.asmx/" + method; the raw reply.
    std::optional<base::Data> getResultData(std::string_view method, std::string_view postString);
    // The city-data map service "/api/map/map/<method>", scrambled JSON; the
    // decoded reply's "item" → "lonlat" (nothing when absent).
    std::optional<base::Value> sendHttPostRequestWithTest(std::string_view method, const base::Dictionary& body);
    // The city-data bike service "/api/bike/" + path.
    std::optional<std::string> sendHttpPostRequestWithURLBike(std::string_view path, std::string_view postString);
    std::optional<std::string> sendHttPostRequestWithUBike(std::string_view path, const base::Dictionary& body);
    // Fire and forget: the city-data statistics log, gzip JSON.
    void sendHttPostRequestWithStatistics(const base::Dictionary& body);
    // gzip JSON to the address; the reply gunzipped.
    std::optional<std::string> sendPostImage(std::string_view address, const base::Dictionary& body);
    // The city-data reverse geocoding "/api/map/map/" + method: the decoded
    // reply's "item" place as "dist" + "town" + "poi", kLocateFailedText when
    // one of them is not a text; nothing when the reply did not arrive or
    // does not inflate.
    std::optional<std::string> sendHttPostRequestWithTuBa(std::string_view method, const base::Dictionary& body);
    // The same call: {"usered": dist+town+poi, "display": dist+poi, "dist"};
    // nothing when a place text is missing.
    std::optional<base::Dictionary> sendHttPostRequestDicWithTuBa(std::string_view method,
                                                                 const base::Dictionary& body);
    // JSON to the address with JSON Content-Type and Accept.
    std::optional<std::string> sendHttpPostRequestWithViolation(std::string_view address, const base::Dictionary& body);
    // Scrambled JSON (city-data key) to the address; the reply as it comes.
    std::optional<std::string> sendPostRequestWithViolationEncryption(std::string_view address,
                                                                      const base::Dictionary& body);

private:
    // The scrambled city-data call to "/api/map/map/<method>": nothing when
    // no reply came or it does not inflate to text; else the reply
    // unscrambled, decoded and parsed (null when any of that fails).
    std::optional<base::Value> cityDataReply(std::string_view method, const base::Dictionary& body);
};
