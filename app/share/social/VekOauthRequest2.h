#pragma once

// Unsigned asynchronous requests, for the OAuth 2.0 clients, whose requests
// carry the access token as an ordinary parameter.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/share/social/VekEasyURLRequest.h"
#include "platform/net/URLConnection.h"

class VekOauthRequest2 {
public:
    // GET url "?" queryString; POST with the query string as the form body,
    // or multipart with the files. nullptr for an empty URL or method, or
    // one other than "GET" and "POST".
    static std::shared_ptr<net::URLConnection> asyncRequestWithUrl(
        std::string_view url, std::string_view httpMethod, const VekFileDictionary& afile,
        const std::optional<std::string>& queryString, std::shared_ptr<net::URLConnectionDelegate> delegate);
};
