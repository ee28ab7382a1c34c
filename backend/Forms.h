#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/Multipart.h"  // multipart bodies, read beside forms
#include "backend/Reply.h"

namespace backend {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

enum class FormDecoding {
    Percent,  // "%XX" → byte and "+" → space, as application/x-www-form-urlencoded means
    Raw,      // bytes as sent (senders that escape nothing)
};

// Splits "k1=v1&k2=v2" into pairs in the order sent. A piece without "=" is a
// key with an empty value; empty pieces ("a=1&&b=2") are skipped. Nothing is
// escaped on purpose by some senders, so an "&" or "=" inside a value splits
// it here as it would on the real server.
FormPairs parseForm(std::string_view text, FormDecoding decoding);

// "%XX" → byte, "+" → space; a "%" not followed by two hex digits stays.
std::string percentDecode(std::string_view text);
// Every byte but the unreserved ones (letters, digits, "-", "_", ".", "~")
// as "%XX" with upper-case digits (RFC 3986).
std::string percentEncode(std::string_view text);
// The value of the first pair of that name; "" without one.
std::string formValue(const FormPairs& pairs, std::string_view name);

}  // namespace backend
