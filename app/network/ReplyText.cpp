#include "app/network/ReplyText.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/foundation/StringEncoding.h"

namespace {

// The charset to convert from; nothing when the bytes stand as UTF-8.
std::optional<fnd::StringEncoding> conversionFor(const net::URLResponse* response) {
    const auto encoding = response ? response->textEncoding() : std::nullopt;
    if (!encoding || *encoding == fnd::StringEncoding::UTF8 || *encoding == fnd::StringEncoding::ASCII) {
        return std::nullopt;
    }
    return encoding;
}

}  // namespace

std::optional<std::string> replyText(const net::URLResponse* response, const base::Data& body) {
    if (const auto encoding = conversionFor(response)) return fnd::stringWithData(body, *encoding);
    return base::text::decodeUtf8(base::bytesOf(body));
}

std::optional<base::Value> replyJSON(const net::URLResponse* response, const base::Data& body) {
    if (body.empty()) return std::nullopt;
    // UTF-8 bytes go to the reader as they are (it checks them itself).
    if (!conversionFor(response)) return base::json::parse(body);
    const auto text = replyText(response, body);
    if (!text) return std::nullopt;
    return base::json::parse(*text);
}
