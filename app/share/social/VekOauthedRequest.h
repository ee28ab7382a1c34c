#pragma once

// Signed OAuth 1.0 requests. Query mode carries the signed pairs in the
// query (GET) or the body (POST, multipart with files); header mode, for
// networks that take an Atom entry as the body, carries them in the
// "Authorization" header and sends the caller's text as it is. No state.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/share/social/VekEasyURLRequest.h"
#include "app/share/social/VekOauthData.h"
#include "platform/base/Value.h"
#include "platform/net/URLConnection.h"

class VekOauthedRequest {
public:
    using Connection = std::shared_ptr<net::URLConnection>;
    using Delegate = std::shared_ptr<net::URLConnectionDelegate>;

    // The normalized URL, and the signed query string written to
    // `queryString`; nothing for an empty URL or method.
    static std::optional<std::string> getOAuthUrl(std::string_view url, std::string_view httpMethod,
                                                  const VekOauthData& oauthKey, std::string& queryString,
                                                  const base::Dictionary& parameters);

    // Blocks until the reply; its body as text (nothing on failure). Every
    // method other than "GET" is sent as a POST.
    static std::optional<std::string> syncRequestWithUrl(std::string_view url, std::string_view httpMethod,
                                                         const VekOauthData& oauthKey,
                                                         const base::Dictionary& parameters,
                                                         const VekFileDictionary& files);
    // The started connection; nullptr for an empty URL, or a method other
    // than "GET" and "POST".
    static Connection asyncRequestWithUrl(std::string_view url, std::string_view httpMethod,
                                          const VekOauthData& oauthKey, const base::Dictionary& parameters,
                                          const VekFileDictionary& files, Delegate delegate);
    // Header mode. The caller's query string is signed only when it holds
    // name=value pairs (an XML document, which starts with "<", never does);
    // a GET sends it as the query, a POST as the body.
    static Connection asyncRequest2WithUrl(std::string_view url, std::string_view httpMethod,
                                           const VekOauthData& oauthKey,
                                           const std::optional<std::string>& queryString,
                                           const VekFileDictionary& files, Delegate delegate);

    // The signed query string as an authorisation header's pairs:
    // a=1&b=2 → a="1", b="2".
    static std::string authorizationString(std::string_view signedQueryString);
};
