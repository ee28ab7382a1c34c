/*
 * Converts whole strings between UTF-8 and UTF-16 through ICU, giving an empty string for empty
 * input or an ICU failure.
 */
#include "platform/foundation/internal/Icu.h"

#include <unicode/ustring.h>

namespace fnd::icu {

std::u16string toUtf16(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    // One UTF-8 byte never yields more than one UTF-16 unit, so this always fits, terminator
    // included.
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    // Three bytes per unit suffice: a surrogate pair takes four bytes for its two units.
    std::string out(utf16.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace fnd::icu
