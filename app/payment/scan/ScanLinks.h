#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the scanner may do with scanned text that names an address. A code
// can carry any text, so only web pages (http and https) open in a web
// view and a dialled number holds nothing that dials a service code.
namespace ScanLinks {

// The scheme of a text in lower case ("HTTPS://a" → "https"); empty when
// the text has none. A host name with a port ("a.test:8080/x") has no scheme.
std::string schemeOf(std::string_view text);

// The address of a web-address row: "http://" in front of a text without
// a scheme, an http or https text as it stands; nothing for any other
// scheme.
std::optional<std::string> webAddress(std::string_view text);

// The text opened as a page: refused when it ends in ".apk" (any case) or
// is not an http or https address.
bool isRefusedPage(std::string_view text);

// "tel:" and the number's digits, "+" and "-" (a "*" or "#" would dial a
// service code).
std::string telephoneAddress(std::string_view number);

}  // namespace ScanLinks
