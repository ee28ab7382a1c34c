/*
 * Splits a multipart body into parts and reads the parameters of header values. multipartBoundary
 * takes the boundary out of a content type, parseMultipart walks the body from delimiter to
 * delimiter with it, and makePart turns the bytes between two delimiters into a part whose name
 * and file name come from headerParameter. The functions share no state, and parsed parts own
 * copies of their bytes, while findPart points into the caller's vector.
 */
#include "backend/Multipart.h"

#include "backend/Text.h"

namespace backend {

namespace {

// The ";"-separated pieces of a header value, a ";" inside quotes kept.
std::vector<std::string_view> parameterPieces(std::string_view header) {
    std::vector<std::string_view> pieces;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
        // An escaped character is stepped over whole, so the inner quote in "a\";b" does not end
        // the quoted text and the ";" after it does not split.
        if (quoted && header[i] == '\\') {
            ++i;
        } else if (header[i] == '"') {
            quoted = !quoted;
        } else if (header[i] == ';' && !quoted) {
            pieces.push_back(header.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece has no ";" after it, and an empty header yields one empty piece.
    pieces.push_back(header.substr(start));
    return pieces;
}

std::string unquote(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash right before the closing quote has nothing to escape and is kept: "a\"b"
        // gives a"b, while "a\" gives a\.
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        out += value[i];
    }
    return out;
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

std::optional<std::string> MultipartPart::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (text::equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

std::optional<std::string> headerParameter(std::string_view header, std::string_view key) {
    for (const auto piece : parameterPieces(header)) {
        const auto trimmed = text::trim(piece);
        const auto equals = trimmed.find('=');
        // The first piece of a header, such as form-data, holds no "=" and is passed over here.
        if (equals == std::string_view::npos || !text::equalsIgnoringCase(text::trim(trimmed.substr(0, equals)), key)) {
            continue;
        }
        return unquote(text::trim(trimmed.substr(equals + 1)));
    }
    return std::nullopt;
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
    if (boundary.empty()) {
        return std::nullopt;
    }
    const std::string delimiter = "--" + std::string(boundary);
    const std::string nextDelimiter = "\r\n" + delimiter;
    // The first delimiter opens the body or a line of its own (after a
    // preamble, which may be empty: a body that starts with CRLF).
    const bool opensBody = body.starts_with(delimiter);
    std::size_t at = opensBody ? 0 : body.find(nextDelimiter);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // From here on, at stands just behind a delimiter whenever the loop starts a round. With the
    // boundary X and the body --X, CRLF, CRLF, hi, CRLF, --X--, it begins at 3, the data runs from
    // 7 up to 9, and at becomes 14, where "--" ends the walk.
    at += opensBody ? delimiter.size() : nextDelimiter.size();
    std::vector<MultipartPart> parts;
    for (;;) {
        if (body.substr(at, 2) == "--") {
            return parts;  // closing delimiter
        }
        if (body.substr(at, 2) != "\r\n") {
            return std::nullopt;
        }
        at += 2;
        // A part without headers starts straight with the blank line.
        const bool noHeaders = body.substr(at, 2) == "\r\n";
        const auto headersEnd = noHeaders ? at : body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos) {
            return std::nullopt;
        }
        const auto headerBlock = noHeaders ? std::string_view{} : body.substr(at, headersEnd - at);
        const auto dataStart = noHeaders ? at + 2 : headersEnd + 4;
        // The CRLF in front of a delimiter belongs to the delimiter and not to the data; a part
        // with no data has it right at dataStart.
        const auto dataEnd = body.find(nextDelimiter, dataStart);
        if (dataEnd == std::string_view::npos) {
            return std::nullopt;
        }
        parts.push_back(makePart(headerBlock, body.substr(dataStart, dataEnd - dataStart)));
        at = dataEnd + nextDelimiter.size();
    }
}

// The pointer is into the vector passed in, so it holds only while that vector lives and is not
// changed.
const MultipartPart* findPart(const std::vector<MultipartPart>& parts, std::string_view name) {
    for (const auto& part : parts) {
        if (part.name == name) return &part;
    }
    return nullptr;
}

}  // namespace backend
