#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

namespace net {

// A reply's metadata (NSURLResponse). Replies over HTTP are HTTPURLResponse;
// others (file URLs) have no status code: see statusCodeOf().
class URLResponse {
public:
    URLResponse(URL url, std::string mimeType, std::int64_t expectedContentLength,
                std::optional<std::string> textEncodingName);
    virtual ~URLResponse() = default;

    const URL& url() const { return url_; }
    // The media type in lower case ("text/html"), without parameters.
    const std::string& mimeType() const { return mimeType_; }
    // -1 when unknown (NSURLResponseUnknownLength).
    std::int64_t expectedContentLength() const { return expectedContentLength_; }
    // The charset parameter as the server wrote it ("utf-8", "GB2312").
    const std::optional<std::string>& textEncodingName() const { return textEncodingName_; }
    // The encoding that charset names, when it names one the platform knows.
    std::optional<fnd::StringEncoding> textEncoding() const;

private:
    URL url_;
    std::string mimeType_;
    std::int64_t expectedContentLength_;
    std::optional<std::string> textEncodingName_;
};

// The media type and charset of a Content-Type value ("Text/HTML;
// charset=\"GBK\"" → "text/html", "GBK").
struct ContentType {
    std::string mimeType;
    std::optional<std::string> charset;
};
ContentType parseContentType(std::string_view value);

// An HTTP reply (NSHTTPURLResponse): status code and headers as received.
class HTTPURLResponse : public URLResponse {
public:
    // MIME type, charset and expected length are read from the headers.
    HTTPURLResponse(URL url, int statusCode, HTTPHeaderFields headers);

    int statusCode() const { return statusCode_; }
    // Header lines in the order received, names as the server spelt them.
    const HTTPHeaderFields& headers() const { return headers_; }
    // allHeaderFields: one entry per name (first spelling), repeated headers
    // joined with ", ".
    base::Dictionary allHeaderFields() const;
    // The value of a header, name compared without case.
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;

    // +localizedStringForStatusCode: the platform's lower-case phrase ("no
    // error" for 200, "not found" for 404); a code it does not know gets the
    // phrase of its class ("success", "client error", …).
    static std::string localizedStringForStatusCode(int statusCode);

private:
    // `headers` is a reference so the caller's reads of it (type, length)
    // are done before it is moved from.
    HTTPURLResponse(URL url, int statusCode, ContentType type, std::int64_t length, HTTPHeaderFields&& headers);

    int statusCode_;
    HTTPHeaderFields headers_;
};

// The status code of a response; 0 for none or a reply that is not HTTP.
int statusCodeOf(const URLResponse* response);

}  // namespace net
