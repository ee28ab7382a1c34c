#pragma once

// Private helpers shared by the ICU-backed classes of this layer. Only .cpp
// files include this header, so ICU stays out of the public headers.

#include <string>
#include <string_view>

#include <unicode/utypes.h>

namespace fnd::icu {

// UTF-8 to UTF-16; invalid UTF-8 sequences become U+FFFD.
std::u16string toUtf16(std::string_view utf8);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view utf16);

// Milliseconds since 1970, ICU's UDate, from seconds since 1970 and back.
inline double toUDate(double secondsSince1970) { return secondsSince1970 * 1000.0; }
inline double fromUDate(double udate) { return udate / 1000.0; }

}  // namespace fnd::icu
