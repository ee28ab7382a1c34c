#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HTTPCookie.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

namespace net {

// NSHTTPCookieAcceptPolicy (the main-document rule is not kept apart).
enum class HTTPCookieAcceptPolicy { Always, Never };

// The process's cookie jar (NSHTTPCookieStorage). Every connection and
// blocking send adds the matching cookies to its request (unless the request
// sets its own Cookie header or does not handle cookies) and stores the
// Set-Cookie lines of every reply, redirects included; the web view loads
// through connections, so it shares this jar. Cookies live in memory only.
// Expiry is judged by rt::now(), so tests move it with the virtual clock.
// Safe from any thread.
class HTTPCookieStorage {
public:
    static HTTPCookieStorage& sharedHTTPCookieStorage();

    // Every cookie not yet expired, in the order first stored.
    std::vector<HTTPCookie> cookies() const;
    // The cookies a request to `url` carries, in Cookie-header order: longer
    // paths first, then the ones stored earlier.
    std::vector<HTTPCookie> cookiesForURL(const URL& url) const;
    // Stores a cookie, replacing one of the same name, domain and path (which
    // keeps its place); an expired cookie only removes that one.
    void setCookie(const HTTPCookie& cookie);
    // setCookies:forURL:mainDocumentURL: stores those that `url` may set: a
    // cookie whose domain does not cover the URL's host is left out.
    void setCookies(const std::vector<HTTPCookie>& cookies, const URL& url);
    // Removes the cookie of that name, domain and path.
    void deleteCookie(const HTTPCookie& cookie);
    // Empties the jar (a logout; the fixture between tests).
    void removeAllCookies();

    HTTPCookieAcceptPolicy cookieAcceptPolicy() const;
    void setCookieAcceptPolicy(HTTPCookieAcceptPolicy policy);

    // For the loaders: the Cookie header value for `url`, nothing without cookies.
    std::optional<std::string> cookieHeaderForURL(const URL& url) const;
    // For the loaders: takes the Set-Cookie lines of a reply from `url`.
    void storeCookiesFromResponse(const HTTPHeaderFields& headers, const URL& url);

private:
    HTTPCookieStorage() = default;
    void setCookieLocked(const HTTPCookie& cookie);
    void dropExpiredLocked() const;

    mutable std::mutex mutex_;
    mutable std::vector<HTTPCookie> cookies_;
    std::uint64_t nextCreationIndex_ = 1;
    HTTPCookieAcceptPolicy policy_ = HTTPCookieAcceptPolicy::Always;
};

}  // namespace net
