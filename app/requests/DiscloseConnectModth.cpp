/*
 * Sends one dictionary per call as a blocking POST and gives back the reply text, or nothing. The
 * methods differ only in their headers and in how the body is encoded; SynchronousPost does the
 * encoding and the sending. Nothing is kept between calls except constant header tables.
 */
#include "app/requests/DiscloseConnectModth.h"

#include "app/network/ServerSettings.h"
#include "app/requests/SynchronousPost.h"

std::optional<std::string> DiscloseConnectModth::sendDiscloseHttpPostRequestWithURL(std::string_view address,
                                                                                    const base::Dictionary& body) {
    return SynchronousPost::postForText(address, SynchronousPost::jsonHeaders(), SynchronousPost::jsonBody(body));
}

std::optional<std::string> DiscloseConnectModth::sendDiscloseInforPostRequestWithURL(std::string_view address,
                                                                                     const base::Dictionary& body) {
    // Built on the first call and only read afterwards. C++ makes this first initialisation
    // thread-safe, so worker threads can share the table.
    static const net::HTTPHeaderFields headers = {{"Content-Type", "text/plain"}, {"Accept", "application/json"}};
    return SynchronousPost::postForText(address, headers, SynchronousPost::jsonBody(body));
}

std::optional<std::string> DiscloseConnectModth::DiscloseStatisticsPostRequestWithURL(std::string_view address,
                                                                                      const base::Dictionary& body) {
    static const net::HTTPHeaderFields headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                                                  {"User_Agent", "iphone"}};
    return SynchronousPost::postForText(address, headers, SynchronousPost::jsonBody(body));
}

std::optional<std::string> DiscloseConnectModth::GameCentrePostRequestWithURL(std::string_view address,
                                                                              const base::Dictionary& body) {
    static const net::HTTPHeaderFields headers = {{"Content-Type", "text/html"}, {"Accept", "application/json"}};
    // The key is looked up for each call and used for the body only; the reply text goes back to
    // the caller without being unscrambled here.
    return SynchronousPost::postForText(address, headers,
                SynchronousPost::scrambledJsonBody(body, ServerSettings::value(ServerSettings::kWeatherScrambleKey)));
}
