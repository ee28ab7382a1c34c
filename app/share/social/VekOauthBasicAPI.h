#pragma once

// The two token exchanges of OAuth 1.0, each a blocking signed request that
// returns the reply body (a query string such as
// "oauth_token=…&oauth_token_secret=…"), or nothing when none came.

#include <optional>
#include <string>
#include <string_view>

class VekOauthBasicAPI {
public:
    // Signed with the consumer key and secret, the callback as
    // "oauth_callback" and, when given, the parameter "scope".
    static std::optional<std::string> getRequestTokenWithConsumerKey(std::string_view consumerKey,
                                                                     std::string_view consumerSecret,
                                                                     std::string_view url,
                                                                     const std::optional<std::string>& callBackUrl,
                                                                     std::string_view method,
                                                                     const std::optional<std::string>& scope);
    // Signed with the consumer key and secret, the request token and its
    // secret, and the verifier as "oauth_verifier".
    static std::optional<std::string> getAccessTokenWithConsumerKey(
        std::string_view consumerKey, std::string_view consumerSecret,
        const std::optional<std::string>& requestTokenKey, const std::optional<std::string>& requestTokenSecret,
        const std::optional<std::string>& verify, std::string_view url, std::string_view method);
};
