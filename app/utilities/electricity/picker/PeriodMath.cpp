/*
 * Converts between slider values, calendar slots and display texts for three period types: days,
 * months and quarters. Everything is computed relative to a Today, which is read from the clock
 * once and then passed along, so results for the same Today agree with each other. Months and
 * quarters use integer arithmetic that wraps into last year, while days go through real dates. The
 * slot functions, the initial period and the slider labels encode the same scale and have to be
 * changed together.
 */
#include "app/utilities/electricity/picker/PeriodMath.h"

#include "app/util/VekTaAddition.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/runloop/Clock.h"

namespace period {

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr int kDaysShown = 31;

// Formats one field of the date and parses it back, so "M" in May gives "5" and then 5.
int numberOfDate(base::Date date, std::string_view format) {
    return static_cast<int>(base::text::intValue(VekTaAddition::stringFromDate(date, format)));
}

base::Date daysBefore(const Today& today, int days) {
    return today.moment - days * kSecondsPerDay;
}

}  // namespace

Today today() {
    // One clock reading serves all three fields; separate readings around midnight could pair an
    // old month with a new day.
    const base::Date now = rt::now();
    return Today{numberOfDate(now, "yy"), numberOfDate(now, "M"), now};
}

Slot monthSlot(int value, const Today& today) {
    // Value 13 must land on the current month, hence the offset of 13. In May, value 9 gives b =
    // 14 and month 1 of this year, while value 8 gives b = 13, and 13 - 13 = 0 falls back to b - 1
    // = 12 of last year.
    const int b = value + today.month;
    if (b - 13 < 1) return {today.yy - 1, b - 1};
    return {today.yy, b - 13};
}

Slot quarterSlot(int value, const Today& today) {
    // In May q0 is 1: value 4 gives b = 5 and quarter 1 of this year, value 3 gives b = 4 and
    // quarter 4 of last year. From January to March q0 is 0, so all four values stay in last year.
    const int b = value + today.q0();
    if (b - 4 < 1) return {today.yy - 1, b};
    return {today.yy, b - 4};
}

Slot daySlot(int value, const Today& today) {
    // On 31 May, value 0 goes back 31 days to 30 April, and value 31 is today itself.
    const base::Date day = daysBefore(today, kDaysShown - value);
    return {numberOfDate(day, "M"), numberOfDate(day, "d")};
}

std::optional<Slot> slotOf(int timeType, int value, const Today& today) {
    switch (timeType) {
        case kDays: return daySlot(value, today);
        case kMonths: return monthSlot(value, today);
        case kQuarters: return quarterSlot(value, today);
        default: return std::nullopt;
    }
}

int firstValue(int timeType) { return timeType == kMonths || timeType == kQuarters ? 1 : 0; }

int lastValue(int timeType) {
    switch (timeType) {
        case kDays: return kDaysShown;
        // Thirteen and not twelve, because the same month of both years is included.
        case kMonths: return 13;
        case kQuarters: return 4;
        default: return 0;
    }
}

Period initialPeriod(int timeType, const Today& today) {
    switch (timeType) {
        case kMonths: return {{today.yy - 1, today.month}, {today.yy, today.month}};
        case kQuarters: {
            const int q0 = today.q0();
            // With no completed quarter this year, the range ends at last year's fourth, which is
            // what quarterSlot gives for value 4.
            const Slot end = q0 == 0 ? Slot{today.yy - 1, 4} : Slot{today.yy, q0};
            return {{today.yy - 1, q0 + 1}, end};
        }
        case kDays: return {daySlot(0, today), daySlot(kDaysShown, today)};
        // Both slots stay zero, which the picker's tickers take as nothing to show.
        default: return {};
    }
}

std::optional<std::string> valueText(int timeType, int value, const Today& today) {
    switch (timeType) {
        case kMonths: {
            const Slot slot = monthSlot(value, today);
            return base::format("%02d年%d月", slot.first, slot.second);
        }
        case kQuarters: {
            const Slot slot = quarterSlot(value, today);
            return base::format("%02d年%d季", slot.first, slot.second);
        }
        case kDays: return VekTaAddition::stringFromDate(daysBefore(today, kDaysShown - value), "M月d日");
        default: return std::nullopt;
    }
}

std::vector<SliderLabel> sliderLabels(int timeType, const Today& today) {
    std::vector<SliderLabel> labels;
    if (timeType == kMonths) {
        bool currentYear = false;
        for (int r = 0; r < 5; ++r) {
            // Steps of three months match values 1, 4, 7, 10 and 13. The largest sum is 12 + 12 =
            // 24, so subtracting 12 once is enough. May gives 05, 08, 11, then 02 and 05 marked as
            // the current year.
            int month = today.month + 3 * r;
            if (month > 12) {
                month -= 12;
                currentYear = true;
            }
            labels.push_back({base::format("%02d", month), currentYear});
        }
    } else if (timeType == kQuarters) {
        int year = today.yy - 1;
        // Starts one quarter before the first label because the loop increments first. With q0 = 1
        // in year 24 the labels run 23年2季, 23年3季, 23年4季, 24年1季, and only the last is in the
        // current year.
        int quarter = today.q0();
        bool currentYear = false;
        for (int r = 0; r < 4; ++r) {
            if (++quarter > 4) {
                quarter = 1;
                ++year;
                currentYear = true;
            }
            labels.push_back({base::format("%02d年%d季", year, quarter), currentYear});
        }
    }
    return labels;
}

std::optional<UnitNames> unitNames(int timeType) {
    switch (timeType) {
        case kDays: return UnitNames{"月", "日"};
        case kMonths: return UnitNames{"年", "月"};
        case kQuarters: return UnitNames{"年", "季"};
        default: return std::nullopt;
    }
}

}  // namespace period
