/*
 * Gathers the credentials of each OAuth 1.0 step into a VekOauthData and returns what
 * VekOauthedRequest::syncRequestWithUrl answers, unchanged. The caller parses the first reply and
 * passes its token and secret, with the verifier, to the second step.
 */
#include "app/share/social/VekOauthBasicAPI.h"

#include "app/share/social/VekOauthedRequest.h"

std::optional<std::string> VekOauthBasicAPI::getRequestTokenWithConsumerKey(
    std::string_view consumerKey, std::string_view consumerSecret, std::string_view url,
    const std::optional<std::string>& callBackUrl, std::string_view method, const std::optional<std::string>& scope) {
    VekOauthData credentials{.consumerKey = std::string(consumerKey), .consumerSecret = std::string(consumerSecret)};
    credentials.callbackUrl = callBackUrl;
    base::Dictionary parameters;
    // The scope is an ordinary request parameter, not a credential; when absent, the key is left
    // out instead of being sent empty.
    if (scope) parameters.set("scope", base::Value(*scope));
    return VekOauthedRequest::syncRequestWithUrl(url, method, credentials, parameters, {});
}

std::optional<std::string> VekOauthBasicAPI::getAccessTokenWithConsumerKey(
    std::string_view consumerKey, std::string_view consumerSecret, const std::optional<std::string>& requestTokenKey,
    const std::optional<std::string>& requestTokenSecret, const std::optional<std::string>& verify,
    std::string_view url, std::string_view method) {
    // callbackUrl stays unset, so this step signs without a callback.
    const VekOauthData credentials{.consumerKey = std::string(consumerKey),
                                   .consumerSecret = std::string(consumerSecret),
                                   .tokenKey = requestTokenKey,
                                   .tokenSecret = requestTokenSecret,
                                   .verify = verify};
    return VekOauthedRequest::syncRequestWithUrl(url, method, credentials, {}, {});
}
