#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

class Server;
struct RecordedRequest;

// The fixture OAuth provider that plays the social networks' authorisation
// servers on the role "host.oauthProvider". Its endpoints check OAuth 1.0
// HMAC-SHA1 signatures (RFC 5849) with secrets of its own, so a client that
// signs wrongly is refused; they need code, so they are routes given in
// code rather than reply files:
//
//   GET /oauth/request_token    consumer-signed, with oauth_callback (an
//                               address registered for the consumer) →
//                               "oauth_token=…&oauth_token_secret=…&oauth_callback_confirmed=true"
//   GET /oauth/authorize        ?oauth_token=… → the consent page (below);
//                               approved there, 302 to the callback with
//                               oauth_token and a seven-digit oauth_verifier
//   GET /oauth/authorize_pin    ?oauth_token=… → the consent page; approved
//                               there, a page showing that verifier
//   GET /oauth/access_token     signed with the request token and the verifier →
//                               "oauth_token=…&oauth_token_secret=…&user_id=…"
//   ANY /oauth/resource         signed with an access token → 200 and the
//                               request's own parameters as a query string
//   GET /oauth2/authorize       ?client_id&redirect_uri&response_type=token[&state] →
//                               the consent page; approved there, 302 to
//                               redirect_uri#access_token=…&expires_in=…&uid=…[&state=…]
//
// The consent page (200, UTF-8 HTML) is what a person approves, as on a
// real social network: title and heading "授权登录", a line naming the
// application that asks (its consumer key or client id) and what approving
// does, and a link "授权" to the same address with a consent token and
// approve=1 added. Only that link approves: the token is single-use, issued
// with that page and bound to its authorisation, so an address with
// approve=1 alone (or another page's token) shows the consent page again
// and grants nothing. An unknown token or client, and a callback or
// redirect_uri that is not one of the client's registered addresses (or
// under one ending in "/"), or holds a blank, control character (CR, LF) or
// "#", is refused (400) before any page is shown; nothing is redirected to it.
//
// A signature that does not match answers 401 "oauth_problem=…". The reply
// files beside them (backend/data/host.oauthProvider) answer the broken
// cases: a token reply without tokens and a server error.
//
// The consumers and the account the provider grants are configuration:
// oauth-provider.json in the data folder.
struct OAuthProviderSettings {
    std::map<std::string, std::string> consumerSecrets{};  // consumer key → secret
    std::string userId{};
    // Consumer key → the addresses its grants may be sent to: an address
    // itself, or (ending in "/") every address under it.
    std::map<std::string, std::vector<std::string>> registeredRedirects{};
};

class OAuthProvider {
public:
    static constexpr const char* kRole = "host.oauthProvider";

    // Reads the settings file; nothing (and `error` set) when it is missing
    // or malformed.
    static std::optional<OAuthProviderSettings> loadSettings(const std::filesystem::path& file,
                                                             std::string* error = nullptr);
    static std::filesystem::path defaultSettingsFile();

    // Adds the provider's routes to `server` (before or after start()).
    static void install(Server& server, OAuthProviderSettings settings);
    // The same with the settings of a file; false (and `error` set) when it
    // cannot be read.
    static bool install(Server& server, const std::filesystem::path& settingsFile = defaultSettingsFile(),
                        std::string* error = nullptr);
};

// The provider's side of RFC 5849, also for tests that check a request.
namespace oauth1 {

// Percent-encoding of RFC 5849 3.6: everything but ASCII letters, digits and
// "-._~", as upper-case %XX.
std::string percentEncode(std::string_view text);
// Base64 of HMAC-SHA1 of the base string under encode(consumer secret) "&"
// encode(token secret).
std::string signature(std::string_view method, std::string_view baseUri,
                      std::vector<std::pair<std::string, std::string>> parameters, std::string_view consumerSecret,
                      std::string_view tokenSecret);

// What a signed request carried: the OAuth and other parameters from the
// query, a form or multipart body and an "Authorization: OAuth" header,
// the signature apart.
struct SignedRequest {
    std::vector<std::pair<std::string, std::string>> parameters;  // oauth_signature left out
    std::string signature;
    std::optional<std::string> value(std::string_view key) const;
};
SignedRequest readSignedRequest(const RecordedRequest& request);
// Whether the request's signature matches for the secrets: the base URI is
// tried as http and as https of its Host header and path.
bool verify(const RecordedRequest& request, const SignedRequest& signedRequest, std::string_view consumerSecret,
            std::string_view tokenSecret);

}  // namespace oauth1
}  // namespace backend
