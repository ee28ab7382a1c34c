#include "backend/Forms.h"

#include "backend/Text.h"

namespace backend {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decodeWith(std::string_view text, FormDecoding decoding) {
    return decoding == FormDecoding::Percent ? percentDecode(text) : std::string(text);
}

// The value of `key` among "; "-separated parameters such as
// `form-data; name="file"; filename="a.jpg"`, quotes removed.
std::optional<std::string> headerParameter(std::string_view header, std::string_view key) {
    while (!header.empty()) {
        const auto semicolon = header.find(';');
        auto piece = text::trim(header.substr(0, semicolon));
        header = semicolon == std::string_view::npos ? std::string_view{} : header.substr(semicolon + 1);
        const auto equals = piece.find('=');
        if (equals == std::string_view::npos || !text::equalsIgnoringCase(text::trim(piece.substr(0, equals)), key)) {
            continue;
        }
        auto value = text::trim(piece.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    return std::nullopt;
}

HeaderList parsePartHeaders(std::string_view block) {
    HeaderList headers;
    while (!block.empty()) {
        const auto end = block.find("\r\n");
        const auto line = block.substr(0, end);
        block = end == std::string_view::npos ? std::string_view{} : block.substr(end + 2);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            headers.emplace_back(std::string(line.substr(0, colon)), std::string(text::trim(line.substr(colon + 1))));
        }
    }
    return headers;
}

MultipartPart makePart(std::string_view headerBlock, std::string_view data) {
    MultipartPart part;
    part.headers = parsePartHeaders(headerBlock);
    part.data = std::string(data);
    for (const auto& [name, value] : part.headers) {
        if (text::equalsIgnoringCase(name, "Content-Disposition")) {
            part.name = headerParameter(value, "name").value_or("");
            part.filename = headerParameter(value, "filename");
        } else if (text::equalsIgnoringCase(name, "Content-Type")) {
            part.contentType = value;
        }
    }
    return part;
}

}  // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

FormPairs parseForm(std::string_view text, FormDecoding decoding) {
    FormPairs pairs;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const auto piece = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (piece.empty()) {
            continue;
        }
        const auto equals = piece.find('=');
        if (equals == std::string_view::npos) {
            pairs.emplace_back(decodeWith(piece, decoding), std::string());
        } else {
            pairs.emplace_back(decodeWith(piece.substr(0, equals), decoding), decodeWith(piece.substr(equals + 1), decoding));
        }
    }
    return pairs;
}

std::optional<std::string> multipartBoundary(std::string_view contentType) {
    if (!text::startsWithIgnoringCase(text::trim(contentType), "multipart/")) {
        return std::nullopt;
    }
    auto boundary = headerParameter(contentType, "boundary");
    if (!boundary || boundary->empty()) {
        return std::nullopt;
    }
    return boundary;
}

std::optional<std::vector<MultipartPart>> parseMultipart(std::string_view body, std::string_view boundary) {
    const std::string delimiter = "--" + std::string(boundary);
    const std::string nextDelimiter = "\r\n" + delimiter;
    std::size_t at = body.find(delimiter);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    at += delimiter.size();
    std::vector<MultipartPart> parts;
    for (;;) {
        if (body.substr(at, 2) == "--") {
            return parts;  // closing delimiter
        }
        if (body.substr(at, 2) != "\r\n") {
            return std::nullopt;
        }
        at += 2;
        const auto headersEnd = body.find("\r\n\r\n", at);
        // A part without headers starts straight with the blank line.
        const bool noHeaders = body.substr(at, 2) == "\r\n";
        if (headersEnd == std::string_view::npos && !noHeaders) {
            return std::nullopt;
        }
        const auto headerBlock = noHeaders ? std::string_view{} : body.substr(at, headersEnd - at);
        const auto dataStart = noHeaders ? at + 2 : headersEnd + 4;
        const auto dataEnd = body.find(nextDelimiter, dataStart);
        if (dataEnd == std::string_view::npos) {
            return std::nullopt;
        }
        parts.push_back(makePart(headerBlock, body.substr(dataStart, dataEnd - dataStart)));
        at = dataEnd + nextDelimiter.size();
    }
}

}  // namespace backend
