#pragma once

// The text pieces of the coach operator's SOAP messages.

#include <optional>
#include <string>
#include <string_view>

namespace soap_text {

// The text a missing value is written as, in envelopes and in the texts a
// verification code is made of.
inline constexpr std::string_view kNullText = "(null)";

// The text as XML character data: & < > " ' as entity references, so a
// value can change neither the element structure nor an attribute.
std::string escaped(std::string_view text);
// <name>escaped text</name>
std::string element(std::string_view name, std::string_view text);
// The value, or "(null)" when it is missing.
std::string textOrNull(const std::optional<std::string>& value);

}  // namespace soap_text
