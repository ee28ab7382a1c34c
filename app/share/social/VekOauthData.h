#pragma once

// The credentials of one OAuth 1.0 signing call: the application's
// consumer key and secret, and what the account or the step adds. The
// token, its secret, the verifier and the callback are left out of the
// signature when absent (an absent token secret signs as empty).

#include <optional>
#include <string>

struct VekOauthData {
    std::string consumerKey;
    std::string consumerSecret;
    std::optional<std::string> tokenKey{};
    std::optional<std::string> tokenSecret{};
    // The verifier: a code taken from the callback address or the page.
    std::optional<std::string> verify{};
    std::optional<std::string> callbackUrl{};
};
