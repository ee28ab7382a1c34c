/*
 * Four posts that differ in their headers and in how the dictionary becomes a body. Each entry
 * point builds its body with SynchronousPost and passes it to post(), which sends it and returns
 * the answer's text to the caller directly. No state is kept between calls apart from the constant
 * header tables.
 */
#include "app/storage/requests/DiscloseConnectModth.h"

#include "app/network/ServerSettings.h"
#include "app/storage/requests/SynchronousPost.h"

namespace {

std::optional<std::string> post(std::string_view address, const net::HTTPHeaderFields& headers,
                                std::optional<base::Data> body) {
    // A dictionary that could not be turned into a body ends the call here: nothing is sent, and
    // the caller gets the empty optional.
    if (!body) return std::nullopt;
    return SynchronousPost::sendForText(SynchronousPost::request(address, headers, std::move(body)));
}

}  // namespace

std::optional<std::string> DiscloseConnectModth::sendDiscloseHttpPostRequestWithURL(std::string_view address,
                                                                                    const base::Dictionary& body) {
    // Built on the first call and shared by later ones, so it must stay constant.
    static const net::HTTPHeaderFields headers = {{"Content-Type", "application/json"},
                                                  {"Accept", "application/json"}};
    return post(address, headers, SynchronousPost::jsonBody(body));
}

std::optional<std::string> DiscloseConnectModth::sendDiscloseInforPostRequestWithURL(std::string_view address,
                                                                                     const base::Dictionary& body) {
    static const net::HTTPHeaderFields headers = {{"Content-Type", "text/plain"}, {"Accept", "application/json"}};
    return post(address, headers, SynchronousPost::jsonBody(body));
}

std::optional<std::string> DiscloseConnectModth::discloseStatisticsPostRequestWithURL(std::string_view address,
                                                                                      const base::Dictionary& body) {
    static const net::HTTPHeaderFields headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                                                  {"User_Agent", "iphone"}};
    return post(address, headers, SynchronousPost::jsonBody(body));
}

std::optional<std::string> DiscloseConnectModth::gameCentrePostRequestWithURL(std::string_view address,
                                                                              const base::Dictionary& body) {
    static const net::HTTPHeaderFields headers = {{"Content-Type", "text/html"}, {"Accept", "application/json"}};
    // The one post whose body is scrambled. The key is read from the server settings on each call,
    // so a changed setting applies from the next post on.
    return post(address, headers,
                SynchronousPost::scrambledJsonBody(body, ServerSettings::value(ServerSettings::kWeatherScrambleKey)));
}
