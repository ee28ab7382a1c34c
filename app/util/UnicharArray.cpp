/*
 * Cuts a UTF-16 buffer at its first zero unit or at the length bound and converts what remains to
 * UTF-8.
 */
#include "app/util/UnicharArray.h"

#include "platform/base/Text.h"

std::string UnicharArray::stringWithUnichars(std::u16string_view units, std::size_t maxLength) {
    // Comparing before adding one keeps the largest possible maxLength from wrapping round to 0.
    const std::size_t length = maxLength < units.size() ? maxLength + 1 : units.size();
    const std::u16string_view window = units.substr(0, length);
    const std::size_t zero = window.find(u'\0');
    return base::text::toUtf8(window.substr(0, zero == std::u16string_view::npos ? window.size() : zero));
}
