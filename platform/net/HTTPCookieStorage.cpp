/*
 * Keeps the process's cookies in one vector and picks, orders and ages them for requests. A single
 * mutex guards the vector, the creation counter and the policy; the helpers ending in Locked
 * expect the caller to hold it. Replies come in through storeCookiesFromResponse and end in
 * setCookieLocked, where replacement and removal are decided; requests go out through
 * cookieHeaderForURL, which builds on cookiesForURL. There is no timer: expired cookies are
 * dropped when the jar is read.
 */
#include "platform/net/HTTPCookieStorage.h"

#include <algorithm>

#include "platform/runloop/Clock.h"

namespace net {

HTTPCookieStorage& HTTPCookieStorage::sharedHTTPCookieStorage() {
    static HTTPCookieStorage* shared = new HTTPCookieStorage();  // never destroyed: loads may run during exit
    return *shared;
}

// Const because the readers call it; the vector is mutable for this reason. The cookies that
// remain keep their order.
void HTTPCookieStorage::dropExpiredLocked() const {
    const base::Date now = rt::now();
    std::erase_if(cookies_, [&](const HTTPCookie& cookie) { return cookie.isExpired(now); });
}

std::vector<HTTPCookie> HTTPCookieStorage::cookies() const {
    std::lock_guard lock(mutex_);
    dropExpiredLocked();  // expired cookies leave as soon as anyone looks
    return cookies_;
}

std::vector<HTTPCookie> HTTPCookieStorage::cookiesForURL(const URL& url) const {
    std::vector<HTTPCookie> found;
    {
        // Held only while matching cookies are copied out; the sort below works on the copies.
        std::lock_guard lock(mutex_);
        dropExpiredLocked();  // expired cookies leave as soon as anyone looks
        for (const auto& cookie : cookies_) {
            if (cookie.matchesURL(url)) found.push_back(cookie);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const HTTPCookie& a, const HTTPCookie& b) {
        // A cookie for "/docs" goes before one for "/", whichever was stored first.
        if (a.path().size() != b.path().size()) return a.path().size() > b.path().size();
        return a.creationIndex_ < b.creationIndex_;
    });
    return found;
}

void HTTPCookieStorage::setCookieLocked(const HTTPCookie& cookie) {
    const auto same = std::find_if(cookies_.begin(), cookies_.end(),
                                   [&](const HTTPCookie& stored) { return stored.sameIdentity(cookie); });
    // An expired cookie acts as a deletion: "Max-Age=0" parses to a date in the distant past and
    // ends here.
    if (cookie.isExpired(rt::now())) {
        if (same != cookies_.end()) cookies_.erase(same);
        return;
    }
    if (same != cookies_.end()) {
        // The assignment overwrites every field, so the old index is saved and put back to keep
        // the cookie's place in the Cookie header.
        const std::uint64_t created = same->creationIndex_;
        *same = cookie;
        same->creationIndex_ = created;
        return;
    }
    cookies_.push_back(cookie);
    // An index carried in from another copy is discarded; a new cookie gets the next number.
    cookies_.back().creationIndex_ = nextCreationIndex_++;
}

void HTTPCookieStorage::setCookie(const HTTPCookie& cookie) {
    std::lock_guard lock(mutex_);
    if (policy_ == HTTPCookieAcceptPolicy::Never) return;
    setCookieLocked(cookie);
}

void HTTPCookieStorage::setCookies(const std::vector<HTTPCookie>& cookies, const URL& url) {
    std::lock_guard lock(mutex_);
    if (policy_ == HTTPCookieAcceptPolicy::Never || !url.host()) return;
    for (const auto& cookie : cookies) {
        // The URL's host must lie in the cookie's domain (path and scheme aside).
        HTTPCookie probe = cookie;
        // With path "/" and no secure flag, the probe is refused only for its domain. The cookie
        // itself is stored unchanged.
        probe.path_ = "/";
        probe.secure_ = false;
        if (probe.matchesURL(url)) setCookieLocked(cookie);
    }
}

void HTTPCookieStorage::deleteCookie(const HTTPCookie& cookie) {
    std::lock_guard lock(mutex_);
    // Value, expiry and flags other than host-only are not compared, so an outdated copy still
    // removes the stored cookie.
    std::erase_if(cookies_, [&](const HTTPCookie& stored) { return stored.sameIdentity(cookie); });
}

void HTTPCookieStorage::removeAllCookies() {
    std::lock_guard lock(mutex_);
    cookies_.clear();
}

HTTPCookieAcceptPolicy HTTPCookieStorage::cookieAcceptPolicy() const {
    std::lock_guard lock(mutex_);
    return policy_;
}

void HTTPCookieStorage::setCookieAcceptPolicy(HTTPCookieAcceptPolicy policy) {
    std::lock_guard lock(mutex_);
    // Never only stops new cookies; those already stored stay and are still returned for requests.
    policy_ = policy;
}

std::optional<std::string> HTTPCookieStorage::cookieHeaderForURL(const URL& url) const {
    // Takes no lock here: cookiesForURL locks the mutex itself, and std::mutex cannot be locked
    // twice by one thread.
    const auto fields = HTTPCookie::requestHeaderFieldsWithCookies(cookiesForURL(url));
    if (fields.empty()) return std::nullopt;
    return fields.front().second;
}

void HTTPCookieStorage::storeCookiesFromResponse(const HTTPHeaderFields& headers, const URL& url) {
    const auto received = HTTPCookie::cookiesWithResponseHeaderFields(headers, url, rt::now());
    if (received.empty()) return;
    std::lock_guard lock(mutex_);
    if (policy_ == HTTPCookieAcceptPolicy::Never) return;
    // Stored in header order, so of two lines with the same identity the later one wins.
    for (const auto& cookie : received) setCookieLocked(cookie);
}

}  // namespace net
