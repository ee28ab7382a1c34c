#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/net/URL.h"

namespace net {

// Header lines in order, names spelt as given ("User_Agent" stays so).
using HTTPHeaderFields = std::vector<std::pair<std::string, std::string>>;

// NSURLRequestCachePolicy. No reply is cached (see URLCache), so every policy
// loads from the server; the value travels for callers that read it back.
enum class URLRequestCachePolicy {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
};

// A URL request (NSURLRequest and NSMutableURLRequest in one value type).
// Headers go out verbatim and in the order they were first set; nothing is
// added by the loader except Host (unless set here) and, for a body, a
// Content-Length (unless set here). A request may have no URL: loading it
// fails with the unsupported-URL error.
class URLRequest {
public:
    static constexpr double kDefaultTimeoutInterval = 60.0;

    URLRequest() = default;
    explicit URLRequest(std::optional<URL> url,
                        URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval)
        : url_(std::move(url)), cachePolicy_(cachePolicy), timeoutInterval_(timeoutInterval) {}
    // requestWithURL:cachePolicy:timeoutInterval:
    static URLRequest requestWithURL(std::optional<URL> url,
                                     URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy,
                                     double timeoutInterval = kDefaultTimeoutInterval) {
        return URLRequest(std::move(url), cachePolicy, timeoutInterval);
    }

    const std::optional<URL>& url() const { return url_; }
    void setURL(std::optional<URL> url) { url_ = std::move(url); }

    // "GET" unless set.
    const std::string& httpMethod() const { return method_; }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }

    const HTTPHeaderFields& allHTTPHeaderFields() const { return headers_; }
    // The value of the first header of that name, compared without case.
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
    // setValue:forHTTPHeaderField: replaces the value of a header of that name
    // (compared without case) in place, keeping its first spelling and
    // position; a new name goes last. Nothing (nullopt) removes the header.
    void setValue(std::optional<std::string> value, std::string_view field);
    // addValue:forHTTPHeaderField: appends ", value" to an existing header.
    void addValue(std::string_view value, std::string_view field);

    const std::optional<base::Data>& httpBody() const { return body_; }
    void setHTTPBody(std::optional<base::Data> body) { body_ = std::move(body); }
    void setHTTPBody(std::string_view bytes) { body_ = base::toData(bytes); }

    // Seconds without progress after which the load fails with the time-out
    // error; zero or less means the default (60 s).
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }

    URLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(URLRequestCachePolicy policy) { cachePolicy_ = policy; }

    // HTTPShouldHandleCookies (default true): the load sends the shared jar's
    // cookies for the URL and stores the reply's Set-Cookie lines. A Cookie
    // header set here goes out instead of the jar's.
    bool httpShouldHandleCookies() const { return handleCookies_; }
    void setHTTPShouldHandleCookies(bool handle) { handleCookies_ = handle; }

    // The most bytes of reply body this load accepts; nothing (the default)
    // takes NetworkSettings::maximumReplySize() when the load starts.
    const std::optional<std::uint64_t>& maximumReplySize() const { return maximumReplySize_; }
    void setMaximumReplySize(std::optional<std::uint64_t> bytes) { maximumReplySize_ = bytes; }

private:
    std::optional<URL> url_;
    std::string method_ = "GET";
    HTTPHeaderFields headers_;
    std::optional<base::Data> body_;
    URLRequestCachePolicy cachePolicy_ = URLRequestCachePolicy::UseProtocolCachePolicy;
    double timeoutInterval_ = kDefaultTimeoutInterval;
    bool handleCookies_ = true;
    std::optional<std::uint64_t> maximumReplySize_;
};

// NSMutableURLRequest: the same value type.
using MutableURLRequest = URLRequest;

// Header names compare without case (HTTP rule).
bool headerNameEquals(std::string_view a, std::string_view b);
// The value of the first header of that name, if any.
std::optional<std::string> headerValue(const HTTPHeaderFields& headers, std::string_view field);

}  // namespace net
