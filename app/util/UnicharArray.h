#pragma once

// UnicharArray: the extension set of the platform's text type that makes a
// text from a buffer of UTF-16 code units.

#include <cstddef>
#include <string>
#include <string_view>

class UnicharArray {
public:
    // A text from UTF-16 units: up to the first zero unit, and never more
    // than maxLength units (nor more than the buffer holds), so a buffer
    // without a terminating zero is never read past maxLength.
    static std::string stringWithUnichars(std::u16string_view units, std::size_t maxLength);
};
