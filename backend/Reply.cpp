/*
 * Builds the common kinds of reply and maps file extensions to content types. The public factories
 * all pass through one helper, so they differ only in the content type they set.
 */
#include "backend/Reply.h"

#include <array>

namespace backend {

namespace {

// Fields not set here keep the defaults of `Reply`: uncompressed, no delay and no fault.
Reply withType(std::string body, int status, const char* contentType) {
    Reply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = std::move(body);
    return reply;
}

}  // namespace

Reply Reply::json(std::string body, int status) {
    return withType(std::move(body), status, "application/json; charset=utf-8");
}

Reply Reply::html(std::string body, int status) {
    return withType(std::move(body), status, "text/html; charset=utf-8");
}

Reply Reply::xml(std::string body, int status) {
    return withType(std::move(body), status, "text/xml; charset=utf-8");
}

Reply Reply::text(std::string body, int status) {
    return withType(std::move(body), status, "text/plain; charset=utf-8");
}

Reply Reply::malformedJson() {
    // Ends inside the first list entry, with its braces and brackets still open. Status and
    // content type are those of a good reply, so the client meets the error only when it parses
    // the body.
    return json(R"({"errorCode":0,"errorMsg":"","data":{"list":[{"id":1,)");
}

std::string contentTypeForExtension(std::string_view extension) {
    struct Entry {
        std::string_view extension;
        std::string_view type;
    };
    // The size must match the rows: a spare entry would have an empty extension and match an empty
    // one.
    static constexpr std::array<Entry, 14> kTypes{{
        {"json", "application/json; charset=utf-8"},
        {"xml", "text/xml; charset=utf-8"},
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"txt", "text/plain; charset=utf-8"},
        {"js", "application/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"m3u8", "application/vnd.apple.mpegurl"},
        {"mp3", "audio/mpeg"},
        {"mp4", "video/mp4"},
    }};
    for (const auto& entry : kTypes) {
        // Exact comparison, lower case and without the dot: "PNG" or ".png" falls through to the
        // default.
        if (entry.extension == extension) {
            return std::string(entry.type);
        }
    }
    return "application/octet-stream";
}

}  // namespace backend
