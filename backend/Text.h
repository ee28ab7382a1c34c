#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small ASCII text helpers shared by the backend's parsers.
namespace backend::text {

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// The text with ASCII letters in lower case.
std::string lowercase(std::string_view text);
std::string_view trim(std::string_view text);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
// Case-insensitive search; npos when absent.
std::size_t findIgnoringCase(std::string_view text, std::string_view needle);
// A Host value without its ":port" ("h.test:8080" → "h.test", "[::1]:80" →
// "[::1]"); the value itself when it names no port.
std::string_view withoutPort(std::string_view host);
// The text with & < > " ' written as character references, so it can
// stand in a page's text or a quoted attribute.
std::string escapeHtml(std::string_view text);
// The characters of UTF-8 text (its bytes that start one), as a screen
// counts what was typed.
std::size_t characterCount(std::string_view text);

}  // namespace backend::text
