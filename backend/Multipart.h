#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Reply.h"

// multipart/form-data bodies as uploads send them: tests read the parts a
// client sent (name, file name, content type, exact bytes).
namespace backend {

struct MultipartPart {
    HeaderList headers;                   // the part's own header lines, in order
    std::string name;                     // from Content-Disposition
    std::optional<std::string> filename;  // from Content-Disposition, when given
    std::string contentType;              // empty when the part has none
    std::string data;                     // raw bytes between the headers and the next boundary

    // The value of one of the part's headers, name compared without case.
    std::optional<std::string> header(std::string_view name) const;
};

// The boundary parameter of a "multipart/form-data; boundary=…" content type
// (quoted or not); nothing for another type or an empty boundary.
std::optional<std::string> multipartBoundary(std::string_view contentType);

// The parts of a multipart body; nothing when the body does not follow the
// boundary layout (missing first boundary, part without a blank line, or no
// closing "--boundary--"). Bytes before the first boundary and after the
// closing one are ignored, as the format says.
std::optional<std::vector<MultipartPart>> parseMultipart(std::string_view body, std::string_view boundary);

// The first part of that field name, if any.
const MultipartPart* findPart(const std::vector<MultipartPart>& parts, std::string_view name);

// The value of `key` among ";"-separated header parameters such as
// `form-data; name="file"; filename="a;b.jpg"`: quotes removed, "\" escapes
// undone, a ";" inside quotes kept.
std::optional<std::string> headerParameter(std::string_view header, std::string_view key);

}  // namespace backend
