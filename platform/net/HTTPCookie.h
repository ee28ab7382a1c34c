#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

namespace net {

// One cookie (NSHTTPCookie): a name and value with the domain, path, expiry
// and flags that decide which requests carry it. A plain value.
//
// The domain is written as the platform shows it: a host-only cookie (set
// without a Domain attribute) has the host ("www.example.test"); a domain
// cookie has it with a leading dot (".example.test") and also matches every
// host below it.
class HTTPCookie {
public:
    struct Properties {
        std::string name;
        std::string value;
        // A leading "." makes a domain cookie; without one the cookie is host-only.
        std::string domain;
        std::string path = "/";
        // Nothing: a session cookie (never written anywhere, gone with the process).
        std::optional<base::Date> expiresDate{};
        bool secure = false;
        bool httpOnly = false;
    };

    // cookieWithProperties: nothing when the name or the domain is empty, or
    // a name, value, domain or path holds a character that cannot travel in a
    // header (control characters, ";" in a name or value, "=" in a name).
    static std::optional<HTTPCookie> cookieWithProperties(Properties properties);

    // One Set-Cookie value received from `url`, read by the rules browsers
    // use: a Domain attribute must cover the URL's host (else the cookie is
    // refused), no Domain makes a host-only cookie, a missing or relative Path
    // takes the request path's folder, Max-Age beats Expires, and a Secure
    // cookie is taken only from an https URL. `now` dates Max-Age.
    static std::optional<HTTPCookie> parseSetCookie(std::string_view headerValue, const URL& url, base::Date now);
    // cookiesWithResponseHeaderFields:forURL: every Set-Cookie line of a reply,
    // in order; lines that cannot be taken are skipped.
    static std::vector<HTTPCookie> cookiesWithResponseHeaderFields(const HTTPHeaderFields& headers, const URL& url,
                                                                   base::Date now);
    // requestHeaderFieldsWithCookies: {"Cookie", "a=1; b=2"}; empty for no cookies.
    static HTTPHeaderFields requestHeaderFieldsWithCookies(const std::vector<HTTPCookie>& cookies);

    const std::string& name() const { return name_; }
    const std::string& value() const { return value_; }
    // ".example.test" for a domain cookie, "www.example.test" for a host-only one.
    std::string domain() const;
    const std::string& path() const { return path_; }
    const std::optional<base::Date>& expiresDate() const { return expiresDate_; }
    bool isSessionOnly() const { return !expiresDate_.has_value(); }
    bool isSecure() const { return secure_; }
    bool isHTTPOnly() const { return httpOnly_; }
    bool isHostOnly() const { return hostOnly_; }

    bool isExpired(base::Date now) const { return expiresDate_ && *expiresDate_ <= now; }
    // Whether a request to `url` carries this cookie: the host matches the
    // domain, the path lies under the cookie's path, and a secure cookie goes
    // only over https. Expiry is the caller's to check.
    bool matchesURL(const URL& url) const;
    // The same cookie for storage purposes: name, domain and path.
    bool sameIdentity(const HTTPCookie& other) const;

    // Every field alike (when the jar stored them does not count).
    bool operator==(const HTTPCookie& other) const;

private:
    friend class HTTPCookieStorage;
    HTTPCookie() = default;

    std::string name_;
    std::string value_;
    std::string domain_;  // lower case, no leading dot
    bool hostOnly_ = true;
    std::string path_ = "/";
    std::optional<base::Date> expiresDate_;
    bool secure_ = false;
    bool httpOnly_ = false;
    // When the jar first stored this cookie (kept across replacements): the
    // Cookie header lists older cookies first among those of one path length.
    std::uint64_t creationIndex_ = 0;
};

// A cookie date ("Wed, 21 Oct 2015 07:28:00 GMT" and the other forms servers
// send), read tolerantly as browsers do; nothing when it names no valid date.
std::optional<base::Date> parseCookieDate(std::string_view text);

}  // namespace net
