#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace fnd {

enum class DateFormatterStyle { None, Short, Medium, Long, Full };

// Formats dates as text and parses text back, with the platform's pattern
// letters (yyyy yy MM MMM dd d HH h mm ss a EEEE, quoted literals) or with
// date and time styles. Texts follow the locale (zh_CN: "星期一", "上午");
// the time zone is the system zone unless set. Parsing is strict: the whole
// text must match the pattern, else the result is nothing. Fields the
// pattern lacks default to 2000-01-01 00:00:00 in the formatter's zone.
// Safe to share between threads.
class DateFormatter {
public:
    DateFormatter();
    explicit DateFormatter(std::string_view dateFormat);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    // Setting a format replaces the styles' pattern; setting a style
    // replaces the format by the locale's pattern for the styles.
    void setDateFormat(std::string_view format);
    std::string dateFormat() const;
    void setDateStyle(DateFormatterStyle style);
    void setTimeStyle(DateFormatterStyle style);
    void setLocale(Locale locale);
    Locale locale() const;
    void setTimeZone(TimeZone zone);
    TimeZone timeZone() const;

    std::string stringFromDate(base::Date date) const;
    std::optional<base::Date> dateFromString(std::string_view text) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace fnd
