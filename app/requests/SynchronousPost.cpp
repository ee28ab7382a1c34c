/*
 * Builds blocking POSTs, sends them and converts their bodies and replies. A caller makes a body,
 * gives the optional result to post() or postForText(), and passes the reply to a decoding if it
 * needs one. An empty optional carries failure through these steps: no body means nothing is sent,
 * and a failed exchange yields no reply.
 */
#include "app/requests/SynchronousPost.h"

#include "app/network/QueryString.h"
#include "app/network/ReplyText.h"
#include "app/util/Utility.h"
#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLResponse.h"

namespace {

constexpr int kSynchronousPostStatusOK = 200;

}  // namespace

net::URLRequest SynchronousPost::request(std::string_view address, const net::HTTPHeaderFields& headers,
                                         std::optional<base::Data> body) {
    net::URLRequest request(net::URL::withString(address));
    request.setHTTPMethod("POST");
    for (const auto& [name, value] : headers) request.setValue(value, name);
    if (body) {
        // The size has to be read before the body is moved into the request. A present but empty
        // body still gets "Content-Length" 0; a missing one gets no such header.
        request.setValue(base::format("%d", static_cast<int>(body->size())), "Content-Length");
        request.setHTTPBody(std::move(body));
    }
    return request;
}

namespace {

// The exchange, with the reply only on status 200.
std::optional<net::SynchronousReply> exchange(const net::URLRequest& request) {
    auto reply = net::URLConnection::sendSynchronousRequest(request);
    // The response is tested before its status is read, since a failed exchange may have none.
    // Other success codes, such as 204, count as no reply too.
    if (reply.error || !reply.response || net::statusCodeOf(reply.response.get()) != kSynchronousPostStatusOK) return std::nullopt;
    return reply;
}

}  // namespace

std::optional<base::Data> SynchronousPost::send(const net::URLRequest& request) {
    auto reply = exchange(request);
    if (!reply) return std::nullopt;
    // Status 200 without data gives empty bytes, not nothing, so callers can tell an empty reply
    // from a failed exchange.
    return reply->data ? std::move(*reply->data) : base::Data();
}

std::optional<std::string> SynchronousPost::sendForText(const net::URLRequest& request) {
    const auto reply = exchange(request);
    if (!reply) return std::nullopt;
    return replyText(reply->response.get(), reply->data.value_or(base::Data()));
}

std::optional<base::Data> SynchronousPost::post(std::string_view address, const net::HTTPHeaderFields& headers,
                                                std::optional<base::Data> body) {
    // request() accepts a missing body, so without this test a dictionary that could not be
    // written would go out as a POST without one.
    if (!body) return std::nullopt;
    return send(request(address, headers, std::move(body)));
}

std::optional<std::string> SynchronousPost::postForText(std::string_view address,
                                                        const net::HTTPHeaderFields& headers,
                                                        std::optional<base::Data> body) {
    if (!body) return std::nullopt;
    return sendForText(request(address, headers, std::move(body)));
}

const net::HTTPHeaderFields& SynchronousPost::jsonHeaders() {
    // Built once, on first use; C++ makes that initialisation thread-safe, so worker threads can
    // share the reference.
    static const net::HTTPHeaderFields headers = {{"Content-Type", "application/json"},
                                                  {"Accept", "application/json"}};
    return headers;
}

base::Data SynchronousPost::formBody(std::string_view text) { return base::toData(text); }

std::optional<base::Data> SynchronousPost::jsonBody(const base::Dictionary& dictionary) {
    const auto json = base::json::write(base::Value(dictionary));
    if (!json) return std::nullopt;
    return base::toData(*json);
}

std::optional<base::Data> SynchronousPost::gzipJsonBody(const base::Dictionary& dictionary) {
    const auto json = jsonBody(dictionary);
    if (!json) return std::nullopt;
    return Utility::gzipData(base::bytesOf(*json));
}

// The order is part of the format: JSON, Base64, scramble, then gzip. A reader undoes it
// backwards, as gunzippedText() followed by unscrambledText() with the same key.
std::optional<base::Data> SynchronousPost::scrambledJsonBody(const base::Dictionary& dictionary,
                                                             std::string_view key) {
    const auto json = jsonBody(dictionary);
    if (!json) return std::nullopt;
    return Utility::gzipData(Utility::obfuscate(Utility::encodeBase64String(base::toString(*json)), key));
}

std::optional<std::string> SynchronousPost::gunzippedText(const base::Data& reply) {
    const auto inflated = Utility::uncompressZippedData(base::bytesOf(reply));
    if (!inflated) return std::nullopt;
    return Utility::toUTF8String(base::bytesOf(*inflated));
}

// Scrambling a second time with the same key restores the Base64 text, so it must run before the
// decoding.
std::optional<std::string> SynchronousPost::unscrambledText(std::string_view text, std::string_view key) {
    return Utility::decodeBase64String(Utility::obfuscate(text, key));
}

std::string SynchronousPost::formFields(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    std::string text;
    for (const auto& [key, value] : fields) {
        // The separator goes in only once there is text, so none leads or trails. The pairs city,
        // "a&b" and n, "1" become "city=a%26b&n=1"; an empty list gives "".
        if (!text.empty()) text += "&";
        text += QueryString::encodeComponent(key) + "=" + QueryString::encodeComponent(value);
    }
    return text;
}

std::optional<base::Value> SynchronousPost::parsedJson(const std::optional<std::string>& text) {
    // Lets the result of postForText() or a decoding be passed straight in without a test of its
    // own.
    if (!text) return std::nullopt;
    return base::json::parse(*text);
}
