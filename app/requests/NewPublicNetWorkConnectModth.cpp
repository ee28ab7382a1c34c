/*
 * Sends one blocking POST per call through SynchronousPost and gives back the reply text, or
 * nothing when the post yields none. The methods differ in the body they build and in what happens
 * to the text afterwards: the weather call unscrambles it, the traffic call turns empty text into
 * nothing, and the rest pass it on as it came. No call depends on an earlier one.
 */
#include "app/requests/NewPublicNetWorkConnectModth.h"

#include "app/network/CommonRequestParameters.h"
#include "app/network/ServerSettings.h"
#include "app/requests/SynchronousPost.h"
#include "platform/net/NetworkActivity.h"
#include "platform/ui/app/Screen.h"

std::optional<std::string> NewPublicNetWorkConnectModth::sendNewPublicPostRequestWithURL(std::string_view address) {
    return SynchronousPost::sendForText(
        SynchronousPost::request(address, SynchronousPost::jsonHeaders(), std::nullopt));
}

std::optional<std::string> NewPublicNetWorkConnectModth::sendNewPublicPostRequestWithURL(
    std::string_view address, const base::Dictionary& body) {
    return SynchronousPost::postForText(address, SynchronousPost::jsonHeaders(),
                                        SynchronousPost::jsonBody(body));
}

std::optional<std::string> NewPublicNetWorkConnectModth::sendNewWeatherPostRequestWithURL(
    std::string_view address, const base::Dictionary& body) {
    const auto text = SynchronousPost::postForText(address, SynchronousPost::jsonHeaders(),
                                                   SynchronousPost::jsonBody(body));
    // A failed post ends here, before the text is dereferenced or the key looked up.
    if (!text) return std::nullopt;
    return SynchronousPost::unscrambledText(*text, ServerSettings::value(ServerSettings::kWeatherScrambleKey));
}

std::optional<std::string> NewPublicNetWorkConnectModth::sendShuiWuHttpPostRequestWithURL(
    std::string_view address, std::string_view postString) {
    // Built on the first call and then reused; the type has to match the form body sent below.
    static const net::HTTPHeaderFields headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    net::NetworkActivity::setIndicatorVisible(net::Visible::Yes);
    // Held in a variable rather than returned at once, so that the indicator goes off after a
    // failed post too.
    auto text =
        SynchronousPost::sendForText(SynchronousPost::request(address, headers, SynchronousPost::formBody(postString)));
    net::NetworkActivity::setIndicatorVisible(net::Visible::No);
    return text;
}

std::optional<std::string> NewPublicNetWorkConnectModth::sendTrafficPublicPostRequestWithURL(
    std::string_view address, const base::Dictionary& body) {
    const ui::Device& device = ui::Device::currentDevice();
    base::Dictionary withDevice = body;
    withDevice.set("all_api_phone", device.model());
    withDevice.set("all_api_os", device.systemVersion());
    withDevice.set("all_api_version", CommonRequestParameters::systemVersionAsFloat());
    withDevice.set("all_api_uid", CommonRequestParameters::userIdOrEmpty());
    auto text = SynchronousPost::postForText(address, SynchronousPost::jsonHeaders(),
                                             SynchronousPost::jsonBody(withDevice));
    // An empty reply counts as none, so a caller that gets a value has at least one byte.
    if (!text || text->empty()) return std::nullopt;
    return text;
}
