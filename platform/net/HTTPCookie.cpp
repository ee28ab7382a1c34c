/*
 * Turns Set-Cookie text or caller-given properties into cookies, and decides which URLs a cookie
 * goes to. A header value is split at its semicolons: the first piece gives the name and value,
 * and the rest pass one by one through readAttribute into an Attributes struct, which
 * parseSetCookie then weighs against the URL's host, path and scheme. Hosts and domains are
 * lower-cased before they are compared, so the matching helpers work on plain bytes. Input that
 * cannot be taken gives nothing rather than an error. The current time is passed in by the caller,
 * never read here.
 */
#include "platform/net/HTTPCookie.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

#include "platform/base/Text.h"

namespace net {

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, so bytes above 0x7f go through unsigned char
    // first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool hasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        // Where char is signed, bytes above 0x7f would be negative and count as control characters
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// An IPv4 literal or a bracket-less IPv6 one: never matched as a domain suffix.
bool isIPAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos) return true;
    // Digits and dots are enough; four parts are not required. The empty check is needed because
    // all_of is true for an empty range.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

bool domainMatches(std::string_view host, std::string_view domain) {
    if (host == domain) return true;
    return !isIPAddress(host) && host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    // The request path is longer than the cookie path by now, so the index is in range. "/docs"
    // covers "/docs/a" but not "/docsets", whose next character is "s".
    return cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/';
}

std::string requestPathOf(const URL& url) { return url.rawPath().empty() ? std::string("/") : url.rawPath(); }

// The folder of the request path: the path a cookie without (or with a
// relative) Path attribute gets.
std::string defaultPath(const URL& url) {
    // "/a/b" and "/a/" both give "/a"; "/a" gives "/", since its only slash is the first
    // character.
    const std::string path = requestPathOf(url);
    if (!path.starts_with('/')) return "/";
    const auto slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool isDelimiter(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The colon (0x3a) falls between two of these ranges, which keeps "07:28:00" together as one
    // token.
    return u == 0x09 || (u >= 0x20 && u <= 0x2f) || (u >= 0x3b && u <= 0x40) || (u >= 0x5b && u <= 0x60) ||
           (u >= 0x7b && u <= 0x7e);
}

// The leading digits of a token (1 to `maxDigits` of them), when there are
// at least `minDigits`.
std::optional<int> leadingNumber(std::string_view token, std::size_t minDigits, std::size_t maxDigits) {
    std::size_t count = 0;
    while (count < token.size() && std::isdigit(static_cast<unsigned char>(token[count]))) ++count;
    // Counting every digit before checking the limit makes "2015" fail as a two-digit day instead
    // of reading as 20. Text after the digits is allowed, so "21st" gives 21.
    if (count < minDigits || count > maxDigits) return std::nullopt;
    int value = 0;
    std::from_chars(token.data(), token.data() + count, value);
    return value;
}

// What the attributes of one Set-Cookie value said, before any check against the URL. Expires and
// Max-Age have separate fields so that their order in the header does not matter when one is
// chosen.
struct Attributes {
    std::optional<base::Date> expires;
    std::optional<base::Date> maxAgeExpiry;
    std::optional<std::string> domain;
    std::optional<std::string> path;
    bool secure = false;
    bool httpOnly = false;
};

void readAttribute(std::string_view name, std::string_view value, base::Date now, Attributes& out) {
    if (base::text::equalsIgnoringCase(name, "expires")) {
        // An unreadable date leaves the result of an earlier Expires in place.
        if (auto date = parseCookieDate(value)) out.expires = date;
    } else if (base::text::equalsIgnoringCase(name, "max-age")) {
        if (value.empty() || !(value.front() == '-' || std::isdigit(static_cast<unsigned char>(value.front())))) return;
        long long seconds = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // "60s" parses as 60 but stops before the end, so the attribute is ignored.
        if (end != value.data() + value.size() && error == std::errc()) return;
        // A number too large for long long still counts: a negative one becomes -1 and so expired,
        // a positive one 2^40 seconds, which is over 34,000 years.
        if (error == std::errc::result_out_of_range) seconds = value.front() == '-' ? -1 : 1LL << 40;
        // Zero or less: already expired, which removes a stored cookie.
        out.maxAgeExpiry = seconds <= 0 ? base::Date::distantPast() : now + static_cast<double>(seconds);
    } else if (base::text::equalsIgnoringCase(name, "domain")) {
        // ".example.test" and "example.test" mean the same here. An empty value is ignored and
        // leaves an earlier Domain standing.
        if (value.starts_with('.')) value.remove_prefix(1);
        if (!value.empty()) out.domain = lower(value);
    } else if (base::text::equalsIgnoringCase(name, "path")) {
        // Kept even when empty or relative, so the last Path wins; parseSetCookie falls back to
        // the default path if it does not start with a slash.
        out.path = std::string(value);
    } else if (base::text::equalsIgnoringCase(name, "secure")) {
        out.secure = true;
    } else if (base::text::equalsIgnoringCase(name, "httponly")) {
        out.httpOnly = true;
    }
}

}  // namespace

// Splits the text at delimiters and gives each token to the first field still unset that accepts
// it, in the order time, day, month, year. "Wed, 21-Oct-15 07:28:00 GMT" thus reads 21 as the day
// and 15 as the year, while "Wed" and "GMT" fit nothing and are passed over. No zone is read; the
// time is taken as UTC.
std::optional<base::Date> parseCookieDate(std::string_view text) {
    std::optional<int> hour, minute, second, day, month, year;
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isDelimiter(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !isDelimiter(text[end])) ++end;
        const std::string_view token = text.substr(at, end - at);
        at = end;
        if (token.empty()) continue;
        if (!hour) {
            int h = 0, m = 0, s = 0;
            char tail = 0;
            // sscanf needs a terminated string, which a view does not promise, hence the copy.
            // Three conversions suffice, so text after the seconds is tolerated.
            if (std::sscanf(std::string(token).c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) >= 3) {
                hour = h, minute = m, second = s;
                continue;
            }
        }
        if (!day) {
            if (auto d = leadingNumber(token, 1, 2)) {
                day = d;
                continue;
            }
        }
        if (!month && token.size() >= 3) {
            // Three letters decide, in any case, so "October" and "OCT" both match "oct".
            const std::string prefix = lower(token.substr(0, 3));
            const auto found = std::find(std::begin(kMonths), std::end(kMonths), prefix);
            if (found != std::end(kMonths)) {
                month = static_cast<int>(found - std::begin(kMonths)) + 1;
                continue;
            }
        }
        if (!year) {
            if (auto y = leadingNumber(token, 2, 4)) year = y;
        }
    }
    if (!hour || !day || !month || !year) return std::nullopt;
    int y = *year;
    // Two-digit years split at 70: 94 becomes 1994 and 15 becomes 2015.
    if (y >= 70 && y <= 99) y += 1900;
    if (y >= 0 && y <= 69) y += 2000;
    // Lower bounds for the time are not needed: "-" is a delimiter, so no token holds a negative
    // number.
    if (*day < 1 || *day > 31 || y < 1601 || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so October 2015 is 115 and 9.
    parts.tm_year = y - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    // timegm also normalizes the struct in place, which the next check relies on: 31 April comes
    // back as 1 May, with tm_mday 1.
    const std::time_t seconds = timegm(&parts);
    // A day past the month's end (31 April) rolls over in timegm: refuse it.
    if (parts.tm_mday != *day) return std::nullopt;
    return base::Date::fromTimeIntervalSince1970(static_cast<double>(seconds));
}

std::optional<HTTPCookie> HTTPCookie::cookieWithProperties(Properties properties) {
    // A view into properties.domain, which must therefore not be moved from while it is in use
    // below.
    std::string_view domain = properties.domain;
    const bool hostOnly = !domain.starts_with('.');
    if (!hostOnly) domain.remove_prefix(1);
    if (properties.name.empty() || domain.empty()) return std::nullopt;
    // These would change the meaning of the header line: it is split at ";" and the name ends at
    // the first "=". A value may contain "=".
    if (properties.name.find_first_of("=;") != std::string::npos || properties.value.find(';') != std::string::npos)
        return std::nullopt;
    for (std::string_view part : {std::string_view(properties.name), std::string_view(properties.value), domain,
                                  std::string_view(properties.path)}) {
        if (hasControlCharacter(part)) return std::nullopt;
    }
    HTTPCookie cookie;
    cookie.name_ = std::move(properties.name);
    cookie.value_ = std::move(properties.value);
    cookie.domain_ = lower(domain);
    cookie.hostOnly_ = hostOnly;
    // Anything that does not start with a slash, the empty path included, becomes "/" instead of
    // being refused.
    cookie.path_ = properties.path.starts_with('/') ? std::move(properties.path) : std::string("/");
    cookie.expiresDate_ = properties.expiresDate;
    cookie.secure_ = properties.secure;
    cookie.httpOnly_ = properties.httpOnly;
    return cookie;
}

std::optional<HTTPCookie> HTTPCookie::parseSetCookie(std::string_view headerValue, const URL& url, base::Date now) {
    // The whole line is checked at once, attributes included, so one control character anywhere,
    // even a tab, refuses the cookie.
    if (!url.host() || url.host()->empty() || hasControlCharacter(headerValue)) return std::nullopt;
    const auto semicolon = headerValue.find(';');
    const std::string_view pair = headerValue.substr(0, semicolon);
    // The first "=" splits the pair: "a=b=c" is name "a" with value "b=c". An empty value is
    // accepted, an empty name is not.
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = trimBlanks(pair.substr(0, equals));
    const std::string_view value = trimBlanks(pair.substr(equals + 1));
    if (name.empty()) return std::nullopt;

    Attributes attributes;
    std::string_view rest = semicolon == std::string_view::npos ? std::string_view{} : headerValue.substr(semicolon + 1);
    while (!rest.empty()) {
        const auto next = rest.find(';');
        const std::string_view item = rest.substr(0, next);
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        const auto eq = item.find('=');
        // With no "=", substr(0, npos) takes the whole item as the name, which is how bare flags
        // such as "Secure" arrive.
        readAttribute(trimBlanks(item.substr(0, eq)), eq == std::string_view::npos ? std::string_view{} : trimBlanks(item.substr(eq + 1)),
                      now, attributes);
    }

    const std::string host = lower(*url.host());
    HTTPCookie cookie;
    cookie.name_ = std::string(name);
    cookie.value_ = std::string(value);
    cookie.domain_ = host;
    if (attributes.domain && *attributes.domain != host) {
        // A Domain must cover the host; a single label ("test") would cover
        // a whole top-level domain and is refused.
        if (!domainMatches(host, *attributes.domain) || attributes.domain->find('.') == std::string::npos)
            return std::nullopt;
        cookie.domain_ = *attributes.domain;
        cookie.hostOnly_ = false;
    }
    cookie.path_ = attributes.path && attributes.path->starts_with('/') ? *attributes.path : defaultPath(url);
    cookie.expiresDate_ = attributes.maxAgeExpiry ? attributes.maxAgeExpiry : attributes.expires;
    // A plain-HTTP reply cannot plant a cookie that only secure requests carry.
    if (attributes.secure && !url.hasScheme("https")) return std::nullopt;
    cookie.secure_ = attributes.secure;
    cookie.httpOnly_ = attributes.httpOnly;
    return cookie;
}

std::vector<HTTPCookie> HTTPCookie::cookiesWithResponseHeaderFields(const HTTPHeaderFields& headers, const URL& url,
                                                                    base::Date now) {
    std::vector<HTTPCookie> cookies;
    for (const auto& [name, value] : headers) {
        if (!headerNameEquals(name, "Set-Cookie")) continue;
        if (auto cookie = parseSetCookie(value, url, now)) cookies.push_back(std::move(*cookie));
    }
    return cookies;
}

HTTPHeaderFields HTTPCookie::requestHeaderFieldsWithCookies(const std::vector<HTTPCookie>& cookies) {
    if (cookies.empty()) return {};
    std::string line;
    for (const auto& cookie : cookies) {
        if (!line.empty()) line += "; ";
        line += cookie.name_ + "=" + cookie.value_;
    }
    return {{"Cookie", line}};
}

// Puts back the dot that cookieWithProperties strips, so the result can be passed in again as
// Properties::domain and gives the same kind of cookie.
std::string HTTPCookie::domain() const { return hostOnly_ ? domain_ : "." + domain_; }

bool HTTPCookie::matchesURL(const URL& url) const {
    if (!url.host()) return false;
    const std::string host = lower(*url.host());
    // A host-only cookie needs the exact host; a domain cookie also accepts hosts below its
    // domain.
    if (hostOnly_ ? host != domain_ : !domainMatches(host, domain_)) return false;
    if (secure_ && !url.hasScheme("https")) return false;
    return pathMatches(requestPathOf(url), path_);
}

bool HTTPCookie::operator==(const HTTPCookie& other) const {
    return sameIdentity(other) && value_ == other.value_ && expiresDate_ == other.expiresDate_ &&
           secure_ == other.secure_ && httpOnly_ == other.httpOnly_;
}

bool HTTPCookie::sameIdentity(const HTTPCookie& other) const {
    // The host-only flag counts as part of the domain, so "example.test" and ".example.test" are
    // two cookies that can be stored side by side.
    return name_ == other.name_ && domain_ == other.domain_ && hostOnly_ == other.hostOnly_ && path_ == other.path_;
}

}  // namespace net
