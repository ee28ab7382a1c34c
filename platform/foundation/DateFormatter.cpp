/*
 * Formats dates to text and parses text to dates with ICU, from a pattern that is set directly or
 * derived from a date and time style for the locale. Setters change the shared State and drop its
 * two cached ICU formats; the next format or parse call opens the one it needs. Parsing uses a
 * copy of the pattern loosened for digit counts but is strict otherwise, and fills a separate
 * calendar preset with default fields. Setters, getters and conversions hold the State's mutex
 * throughout, since ICU formats are changed by use.
 */
#include "platform/foundation/DateFormatter.h"

#include <mutex>

#include <unicode/udat.h>

#include "platform/foundation/internal/Icu.h"
#include "platform/foundation/internal/IcuCalendar.h"

namespace fnd {
namespace {

UDateFormatStyle toIcu(DateFormatterStyle style) {
    switch (style) {
        case DateFormatterStyle::None: return UDAT_NONE;
        case DateFormatterStyle::Short: return UDAT_SHORT;
        case DateFormatterStyle::Medium: return UDAT_MEDIUM;
        case DateFormatterStyle::Long: return UDAT_LONG;
        case DateFormatterStyle::Full: return UDAT_FULL;
    }
    return UDAT_NONE;
}

struct FormatDeleter {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using FormatPtr = std::unique_ptr<UDateFormat, FormatDeleter>;

// Strict parsing: no leniency in values, no skipped or partial literals.
void makeStrict(UDateFormat* format) {
    UErrorCode status = U_ZERO_ERROR;
    udat_setLenient(format, false);
    udat_setBooleanAttribute(format, UDAT_PARSE_ALLOW_WHITESPACE, false, &status);
    udat_setBooleanAttribute(format, UDAT_PARSE_ALLOW_NUMERIC, false, &status);
    udat_setBooleanAttribute(format, UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, &status);
    udat_setBooleanAttribute(format, UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, &status);
}

bool isPatternLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The pattern that parsing reads with: a two-letter number field (MM, dd,
// HH, hh, kk, KK, mm, ss) standing between literals becomes its one-letter
// form, which reads one or two digits. The library refuses one digit for
// some two-letter fields ("mm" on "8:5", "dd" on "2024-3-1") where the
// platform reads it; fields that abut another field keep their width, which
// is what tells them apart. Formatting keeps the pattern as it is.
std::u16string parsingPattern(const std::u16string& pattern) {
    // The letter y is absent because "yy" and "y" differ in meaning for ICU: two letters read a
    // two-digit year into a century.
    static constexpr std::u16string_view kNumberFields = u"MLdHhkKms";
    std::u16string out;
    out.reserve(pattern.size());
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        // Quoted text is copied untouched. A doubled quote flips the flag twice and so leaves it
        // as it was.
        if (c == u'\'') quoted = !quoted;
        const bool pair = !quoted && kNumberFields.find(c) != std::u16string_view::npos && i + 1 < pattern.size() &&
                          pattern[i + 1] == c;
        if (pair) {
            // "yyyy-MM-dd" becomes "yyyy-M-d", while "yyyyMMdd" and "HHmm" keep their widths.
            // "MMM" survives too: its first pair has a letter after it and its second a letter
            // before.
            const bool letterBefore = i > 0 && isPatternLetter(pattern[i - 1]);
            const bool letterAfter = i + 2 < pattern.size() && isPatternLetter(pattern[i + 2]);
            if (!letterBefore && !letterAfter) {
                out.push_back(c);
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

FormatPtr openStrictFormat(const std::u16string& pattern, const std::string& localeId, const std::u16string& zoneId) {
    UErrorCode status = U_ZERO_ERROR;
    FormatPtr format(udat_open(UDAT_PATTERN, UDAT_PATTERN, localeId.c_str(), zoneId.data(),
                               static_cast<int32_t>(zoneId.size()), pattern.data(),
                               static_cast<int32_t>(pattern.size()), &status));
    // A failed open leaves the cache pointer null, so the next call tries again.
    if (U_FAILURE(status)) return nullptr;
    makeStrict(format.get());
    return format;
}

}  // namespace

// Methods ending in Locked expect the caller to hold the mutex already; it is not recursive, so
// they must not take it themselves.
struct DateFormatter::State {
    mutable std::mutex mutex;
    std::u16string pattern;
    DateFormatterStyle dateStyle = DateFormatterStyle::None;
    DateFormatterStyle timeStyle = DateFormatterStyle::None;
    Locale locale = Locale::currentLocale();
    TimeZone zone = TimeZone::systemTimeZone();
    // Built on first use, dropped on any change.
    mutable FormatPtr format;
    // Kept apart from format because its pattern is rewritten, which would drop leading zeros from
    // output.
    mutable FormatPtr parseFormat;

    UDateFormat* formatLocked() const {
        if (!format) format = openStrictFormat(pattern, locale.icuIdentifier(), icu::toUtf16(zone.name()));
        return format.get();
    }

    UDateFormat* parseFormatLocked() const {
        if (!parseFormat) {
            parseFormat = openStrictFormat(parsingPattern(pattern), locale.icuIdentifier(), icu::toUtf16(zone.name()));
        }
        return parseFormat.get();
    }

    void dropFormatsLocked() {
        format.reset();
        parseFormat.reset();
    }

    // The locale's pattern for the current styles.
    void applyStylesLocked() {
        dropFormatsLocked();
        // With both styles None the pattern is emptied, even one set through setDateFormat.
        if (dateStyle == DateFormatterStyle::None && timeStyle == DateFormatterStyle::None) {
            pattern.clear();
            return;
        }
        std::string localeId = locale.icuIdentifier();
        UErrorCode status = U_ZERO_ERROR;
        // ICU takes the time style before the date style. The default zone will do, as this format
        // serves just to read out its pattern.
        FormatPtr styled(udat_open(toIcu(timeStyle), toIcu(dateStyle), localeId.c_str(), nullptr, 0, nullptr, 0, &status));
        if (U_FAILURE(status)) {
            pattern.clear();
            return;
        }
        std::u16string text(128, u'\0');
        int32_t length = udat_toPattern(styled.get(), false, text.data(), static_cast<int32_t>(text.size()), &status);
        // A pattern longer than 128 units counts as a failure and leaves the pattern empty.
        text.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
        pattern = std::move(text);
    }
};

DateFormatter::DateFormatter() : state_(std::make_unique<State>()) {}

DateFormatter::DateFormatter(std::string_view dateFormat) : DateFormatter() { setDateFormat(dateFormat); }

DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string_view format) {
    std::lock_guard lock(state_->mutex);
    state_->pattern = icu::toUtf16(format);
    state_->dropFormatsLocked();
}

std::string DateFormatter::dateFormat() const {
    std::lock_guard lock(state_->mutex);
    return icu::toUtf8(state_->pattern);
}

void DateFormatter::setDateStyle(DateFormatterStyle style) {
    std::lock_guard lock(state_->mutex);
    state_->dateStyle = style;
    state_->applyStylesLocked();
}

void DateFormatter::setTimeStyle(DateFormatterStyle style) {
    std::lock_guard lock(state_->mutex);
    state_->timeStyle = style;
    state_->applyStylesLocked();
}

void DateFormatter::setLocale(Locale locale) {
    std::lock_guard lock(state_->mutex);
    state_->locale = std::move(locale);
    // A pattern taken from styles depends on the locale and is derived anew; with both styles None
    // an explicit pattern stays.
    if (state_->dateStyle != DateFormatterStyle::None || state_->timeStyle != DateFormatterStyle::None) {
        state_->applyStylesLocked();
    }
    // Needed for an explicit pattern as well, since an open format carries the old locale's month
    // and day names.
    state_->dropFormatsLocked();
}

Locale DateFormatter::locale() const {
    std::lock_guard lock(state_->mutex);
    return state_->locale;
}

void DateFormatter::setTimeZone(TimeZone zone) {
    std::lock_guard lock(state_->mutex);
    state_->zone = std::move(zone);
    state_->dropFormatsLocked();
}

TimeZone DateFormatter::timeZone() const {
    std::lock_guard lock(state_->mutex);
    return state_->zone;
}

std::string DateFormatter::stringFromDate(base::Date date) const {
    std::lock_guard lock(state_->mutex);
    UDateFormat* format = state_->formatLocked();
    if (format == nullptr) {
        return {};
    }
    std::u16string text(64, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    UDate when = icu::toUDate(date.timeIntervalSince1970());
    int32_t length = udat_format(format, when, text.data(), static_cast<int32_t>(text.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // On overflow ICU returns the full length needed, so a text of 100 units gets a second try
        // with 101, one for the terminator.
        text.assign(static_cast<size_t>(length) + 1, u'\0');
        status = U_ZERO_ERROR;
        length = udat_format(format, when, text.data(), static_cast<int32_t>(text.size()), nullptr, &status);
    }
    if (U_FAILURE(status)) {
        return {};
    }
    text.resize(static_cast<size_t>(length));
    return icu::toUtf8(text);
}

std::optional<base::Date> DateFormatter::dateFromString(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    UDateFormat* format = state_->parseFormatLocked();
    if (format == nullptr || text.empty()) {
        return std::nullopt;
    }
    icu::CalendarHandle calendar(state_->zone.name(), state_->locale.icuIdentifier(), 0);
    if (!calendar.ok()) {
        return std::nullopt;
    }
    // Defaults for the fields the pattern does not carry.
    calendar.clear();
    // With "HH:mm", "08:05" gives 1 January 2000, 08:05 in the formatter's zone.
    calendar.set(UCAL_YEAR, 2000);
    calendar.set(UCAL_MONTH, 0);
    calendar.set(UCAL_DATE, 1);
    // makeStrict does not reach this calendar, which is separate from the one inside the format.
    // Strict here makes 30 February fail when the date is read below instead of rolling into
    // March.
    ucal_setAttribute(calendar.get(), UCAL_LENIENT, 0);

    std::u16string input = icu::toUtf16(text);
    int32_t position = 0;
    UErrorCode status = U_ZERO_ERROR;
    udat_parseCalendar(format, calendar.get(), input.data(), static_cast<int32_t>(input.size()), &position, &status);
    // The whole text must be used: with "yyyy-MM-dd", "2024-03-01x" stops at 10 of 11 units and
    // gives nothing. Lengths are compared in UTF-16 units, the ones ICU counts in.
    if (U_FAILURE(status) || position != static_cast<int32_t>(input.size())) {
        return std::nullopt;
    }
    base::Date date = calendar.date();
    return calendar.ok() ? std::optional(date) : std::nullopt;
}

}  // namespace fnd
