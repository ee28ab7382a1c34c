/*
 * Derives new values from dates, bytes and colours and keeps no state of its own. The day
 * functions split a moment into year, month and day with the current calendar, then rebuild a date
 * from those parts or compare them. The hex text also serves the verification code, and the
 * pictures are drawn on a canvas.
 */
#include "app/coach/core/bus_tickets_Additions.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/canvas/Canvas.h"

namespace {

constexpr auto kDay = fnd::CalendarUnit::Year | fnd::CalendarUnit::Month | fnd::CalendarUnit::Day;

}  // namespace

// ---- dates ----

base::Date bus_tickets_Date::toLocalDate(base::Date date) {
    // The offset is in seconds: at eight hours ahead of GMT, 28800 are added.
    return date + fnd::TimeZone::systemTimeZone().secondsFromGMT(date);
}

base::Date bus_tickets_Date::toGlobalDate(base::Date date) {
    return date - fnd::TimeZone::systemTimeZone().secondsFromGMT(date);
}

base::Date bus_tickets_Date::firstOfCurrentMonth() {
    const fnd::Calendar calendar = fnd::Calendar::currentCalendar();
    fnd::DateComponents month = calendar.components(kDay, rt::now());
    // Only year, month and day were taken, so the time falls away: 17 March 15:30 becomes 1 March
    // 00:00. If no date can be built, the start of today is returned.
    month.day = 1;
    return calendar.dateFromComponents(month).value_or(calendar.startOfDayForDate(rt::now()));
}

base::Date bus_tickets_Date::dateOnly() {
    const fnd::Calendar calendar = fnd::Calendar::currentCalendar();
    return calendar.dateFromComponents(calendar.components(kDay, rt::now()))
        .value_or(calendar.startOfDayForDate(rt::now()));
}

int bus_tickets_Date::compareDatePart(base::Date date, base::Date other) {
    const fnd::Calendar calendar = fnd::Calendar::currentCalendar();
    const fnd::DateComponents mine = calendar.components(kDay, date);
    const fnd::DateComponents theirs = calendar.components(kDay, other);
    const auto compare = [](const std::optional<int>& a, const std::optional<int>& b) {
        return a.value_or(0) > b.value_or(0) ? 1 : a.value_or(0) < b.value_or(0) ? -1 : 0;
    };
    // The larger unit decides first: 1 January 2024 is later than 31 December 2023 although its
    // month and day are smaller.
    if (int order = compare(mine.year, theirs.year)) return order;
    if (int order = compare(mine.month, theirs.month)) return order;
    return compare(mine.day, theirs.day);
}

// ---- bytes ----

std::string bus_tickets_Data::hexRepresentationWithSpaces_AS(std::string_view bytes, Spaces spaces) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
        const std::size_t count = i + 1;
        // Sixteen is also a multiple of four, so the line break is tested inside that case. Five
        // bytes 00 to 04 give "00010203 04"; four give a trailing space.
        if (spaces == Spaces::Yes && count % 4 == 0) hex += count % 16 == 0 ? '\n' : ' ';
    }
    return hex;
}

// ---- images ----

ui::ImagePtr bus_tickets_Image::imageWithColor(const ui::Color& color) { return imageWithColor(color, ui::Size(1, 1)); }

ui::ImagePtr bus_tickets_Image::imageWithColor(const ui::Color& color, ui::Size size) {
    auto canvas = ui::Canvas::create(size, 1.0);
    canvas->setFillColor(color);
    canvas->fillRect(ui::Rect(0, 0, size.width, size.height));
    return canvas->makeImage();
}
