/*
 * Reads the parts of a received request on demand from its stored target, headers and body.
 * Nothing is cached or changed: each call splits or parses the raw text again, and forms,
 * multipart bodies and compression are left to the codec and form helpers.
 */
#include "backend/RecordedRequest.h"

#include "backend/Codec.h"
#include "backend/Text.h"

namespace backend {

// The view points into `target` and is valid only while that string is unchanged. Without a "?"
// the whole target is the path.
std::string_view RecordedRequest::path() const {
    const std::string_view whole = target;
    return whole.substr(0, whole.find('?'));
}

std::optional<std::string_view> RecordedRequest::query() const {
    const std::string_view whole = target;
    const auto mark = whole.find('?');
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    // A "?" at the very end gives an empty text, not nothing, so "/list?" and "/list" can be told
    // apart. Later question marks stay in: "/a?b?c" gives "b?c".
    return whole.substr(mark + 1);
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (text::equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> RecordedRequest::headerValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (text::equalsIgnoringCase(key, name)) {
            values.push_back(value);
        }
    }
    return values;
}

// A header sent twice appears twice.
std::vector<std::string> RecordedRequest::headerNames() const {
    std::vector<std::string> names;
    names.reserve(headers.size());
    for (const auto& header : headers) {
        names.push_back(header.first);
    }
    return names;
}

FormPairs RecordedRequest::queryPairs(FormDecoding decoding) const {
    // A target without a query is parsed as an empty text.
    return parseForm(query().value_or(""), decoding);
}

FormPairs RecordedRequest::formPairs(FormDecoding decoding) const { return parseForm(body, decoding); }

std::optional<std::vector<MultipartPart>> RecordedRequest::multipartParts() const {
    // A request without Content-Type is looked up as an empty value, and the body is parsed only
    // once a boundary is found.
    const auto boundary = multipartBoundary(header("Content-Type").value_or(""));
    if (!boundary) {
        return std::nullopt;
    }
    return parseMultipart(body, *boundary);
}

std::optional<std::string> RecordedRequest::inflatedBody() const { return inflate(body); }

}  // namespace backend
