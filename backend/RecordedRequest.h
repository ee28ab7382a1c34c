#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Forms.h"
#include "backend/Reply.h"

namespace backend {

// One request as the server received it, byte for byte where it matters.
struct RecordedRequest {
    std::string method;
    std::string target;   // path and query exactly as sent ("/list?&page=1&cateid=3")
    std::string version;  // "HTTP/1.1"
    HeaderList headers;   // in the order received, names spelt as sent, values trimmed
    std::string body;     // raw bytes (de-chunked when sent chunked)
    bool chunked = false; // the body came with "Transfer-Encoding: chunked"
    // The host role the Host header maps to ("host.new"), or the Host value
    // itself when no role has that host.
    std::string role;

    // The target up to "?".
    std::string_view path() const;
    // The raw text after the first "?"; nothing when the target has no "?".
    std::optional<std::string_view> query() const;
    // The first header of that name, compared without case.
    std::optional<std::string> header(std::string_view name) const;
    // Every header of that name, in order (to see a header sent twice).
    std::vector<std::string> headerValues(std::string_view name) const;
    std::vector<std::string> headerNames() const;

    FormPairs queryPairs(FormDecoding decoding = FormDecoding::Percent) const;
    FormPairs formPairs(FormDecoding decoding = FormDecoding::Percent) const;
    // The parts of a multipart/form-data body; nothing when it is not one.
    std::optional<std::vector<MultipartPart>> multipartParts() const;
    // The body inflated (gzip or zlib); nothing when it is not compressed.
    std::optional<std::string> inflatedBody() const;
};

}  // namespace backend
