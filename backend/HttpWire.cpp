#include "backend/HttpWire.h"

#include <array>
#include <charconv>
#include <optional>

#include "backend/Text.h"

namespace backend::wire {

namespace {

constexpr std::string_view kCrlf = "\r\n";

ParseOutcome bad(std::string problem) { return {Parse::Bad, 0, std::move(problem)}; }

bool parseRequestLine(std::string_view line, RecordedRequest& request) {
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) {
        return false;
    }
    request.method = std::string(line.substr(0, firstSpace));
    request.target = std::string(line.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    request.version = std::string(line.substr(lastSpace + 1));
    return !request.method.empty() && !request.target.empty() && request.version.starts_with("HTTP/");
}

bool parseHeaderLines(std::string_view block, HeaderList& headers) {
    while (!block.empty()) {
        const auto end = block.find(kCrlf);
        const auto line = block.substr(0, end);
        block = end == std::string_view::npos ? std::string_view{} : block.substr(end + kCrlf.size());
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            return false;
        }
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(text::trim(line.substr(colon + 1))));
    }
    return true;
}

std::optional<std::size_t> parseSize(std::string_view digits, int base) {
    digits = text::trim(digits);
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// Decodes a chunked body starting at `at`; on success `consumed` is the
// offset just past the last chunk and its trailers.
ParseOutcome parseChunked(std::string_view buffer, std::size_t at, std::string& body) {
    body.clear();
    for (;;) {
        const auto lineEnd = buffer.find(kCrlf, at);
        if (lineEnd == std::string_view::npos) {
            return {};
        }
        auto sizeText = buffer.substr(at, lineEnd - at);
        sizeText = sizeText.substr(0, sizeText.find(';'));  // chunk extensions are ignored
        const auto size = parseSize(sizeText, 16);
        if (!size || *size > kMaxBodyBytes - body.size()) {
            return bad("bad chunk size");
        }
        at = lineEnd + kCrlf.size();
        if (*size == 0) {
            // Trailer lines, then the blank line that ends the message.
            for (;;) {
                const auto trailerEnd = buffer.find(kCrlf, at);
                if (trailerEnd == std::string_view::npos) {
                    return {};
                }
                const bool blank = trailerEnd == at;
                at = trailerEnd + kCrlf.size();
                if (blank) {
                    return {Parse::Complete, at, {}};
                }
            }
        }
        if (buffer.size() < at + *size + kCrlf.size()) {
            return {};
        }
        if (buffer.substr(at + *size, kCrlf.size()) != kCrlf) {
            return bad("chunk not followed by CRLF");
        }
        body.append(buffer.substr(at, *size));
        at += *size + kCrlf.size();
    }
}

std::optional<std::size_t> announcedLength(const RecordedRequest& request, bool& conflicting) {
    std::optional<std::size_t> length;
    for (const auto& value : request.headerValues("Content-Length")) {
        const auto parsed = parseSize(value, 10);
        if (!parsed || (length && *length != *parsed)) {
            conflicting = true;
            return std::nullopt;
        }
        length = parsed;
    }
    return length;
}

bool hasHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& header : headers) {
        if (text::equalsIgnoringCase(header.first, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ParseOutcome parseRequest(std::string_view buffer, RecordedRequest& request) {
    // Blank lines before a request are allowed (a client's stray CRLF).
    std::size_t start = 0;
    while (buffer.substr(start, 2) == kCrlf) {
        start += 2;
    }
    const auto headEnd = buffer.find("\r\n\r\n", start);
    if (headEnd == std::string_view::npos) {
        return buffer.size() - start > kMaxHeadBytes ? bad("request head too large") : ParseOutcome{};
    }
    const auto head = buffer.substr(start, headEnd - start);
    const auto lineEnd = head.find(kCrlf);
    request = RecordedRequest{};
    if (!parseRequestLine(head.substr(0, lineEnd), request)) {
        return bad("bad request line");
    }
    if (lineEnd != std::string_view::npos && !parseHeaderLines(head.substr(lineEnd + kCrlf.size()), request.headers)) {
        return bad("bad header line");
    }
    const auto bodyStart = headEnd + 4;
    const auto transferEncoding = request.header("Transfer-Encoding");
    if (transferEncoding && text::findIgnoringCase(*transferEncoding, "chunked") != std::string_view::npos) {
        request.chunked = true;
        return parseChunked(buffer, bodyStart, request.body);
    }
    bool conflicting = false;
    const auto length = announcedLength(request, conflicting).value_or(0);
    if (conflicting) {
        return bad("bad or conflicting Content-Length");
    }
    if (length > kMaxBodyBytes) {
        return bad("body too large");
    }
    if (buffer.size() - bodyStart < length) {
        return {};
    }
    request.body = std::string(buffer.substr(bodyStart, length));
    return {Parse::Complete, bodyStart + length, {}};
}

bool keepsAlive(const RecordedRequest& request) {
    const auto connection = request.header("Connection").value_or("");
    if (request.version == "HTTP/1.0") {
        return text::findIgnoringCase(connection, "keep-alive") != std::string_view::npos;
    }
    return text::findIgnoringCase(connection, "close") == std::string_view::npos;
}

std::string renderHead(const Reply& reply, std::size_t bodySize, ConnectionAfter after) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(reasonPhrase(reply.status)) + "\r\n";
    const auto line = [&head](std::string_view name, std::string_view value) {
        head.append(name).append(": ").append(value).append(kCrlf);
    };
    if (!reply.contentType.empty() && !hasHeader(reply.headers, "Content-Type")) {
        line("Content-Type", reply.contentType);
    }
    for (const auto& [name, value] : reply.headers) {
        line(name, value);
    }
    if (!hasHeader(reply.headers, "Content-Encoding")) {
        if (reply.encoding == Encoding::Gzip) {
            line("Content-Encoding", "gzip");
        } else if (reply.encoding == Encoding::Deflate) {
            line("Content-Encoding", "deflate");
        }
    }
    if (reply.transfer == Transfer::Chunked) {
        line("Transfer-Encoding", "chunked");
    } else if (!hasHeader(reply.headers, "Content-Length")) {
        line("Content-Length", std::to_string(bodySize));
    }
    if (after == ConnectionAfter::Close) {
        line("Connection", "close");
    }
    head.append(kCrlf);
    return head;
}

std::string renderChunk(std::string_view data) {
    char size[20];
    const auto end = std::to_chars(size, size + sizeof size, data.size(), 16).ptr;
    std::string chunk(size, end);
    chunk.append(kCrlf).append(data).append(kCrlf);
    return chunk;
}

std::string_view reasonPhrase(int status) {
    struct Entry {
        int status;
        std::string_view reason;
    };
    static constexpr std::array<Entry, 22> kReasons{{
        {200, "OK"},
        {201, "Created"},
        {204, "No Content"},
        {206, "Partial Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {408, "Request Timeout"},
        {413, "Payload Too Large"},
        {431, "Request Header Fields Too Large"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    }};
    for (const auto& entry : kReasons) {
        if (entry.status == status) {
            return entry.reason;
        }
    }
    return "Unknown";
}

}  // namespace backend::wire
