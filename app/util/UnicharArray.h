#pragma once

// UnicharArray: the extension set of the platform's text type that makes a
// text from a buffer of UTF-16 code units.

#include <cstddef>
#include <string>
#include <string_view>

class UnicharArray {
public:
    // A text from UTF-16 units: up to the first zero unit or maxLength + 1
    // units, whichever comes first (so the caller's buffer holds
    // maxLength + 1 units or a zero within them); never more than the
    // buffer holds.
    static std::string stringWithUnichars(std::u16string_view units, std::size_t maxLength);
};
