/*
 * Keeps one process-wide current locale behind a mutex and hands out copies of it, so a Locale
 * already obtained does not change when another is set.
 */
#include "platform/foundation/Locale.h"

#include <mutex>

#include <unicode/uloc.h>

namespace fnd {
namespace {

struct CurrentLocale {
    std::mutex mutex;
    std::string identifier{Locale::kDefaultIdentifier};
};

CurrentLocale& current() {
    static CurrentLocale locale;
    return locale;
}

}  // namespace

Locale Locale::currentLocale() {
    auto& locale = current();
    std::lock_guard lock(locale.mutex);
    return Locale(locale.identifier);
}

void Locale::setCurrentLocale(const Locale& newLocale) {
    auto& locale = current();
    std::lock_guard lock(locale.mutex);
    locale.identifier = newLocale.localeIdentifier();
}

std::string Locale::icuIdentifier() const {
    // Without a hyphen the identifier is taken to be in ICU's form already and skips the
    // conversion.
    if (identifier_.find('-') == std::string::npos) {
        return identifier_;
    }
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(identifier_.c_str(), buffer, sizeof buffer, nullptr, &status);
    // A tag that ICU cannot convert is returned as given.
    return U_FAILURE(status) ? identifier_ : std::string(buffer);
}

}  // namespace fnd
