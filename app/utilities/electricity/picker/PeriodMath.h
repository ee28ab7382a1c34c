#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"

// The arithmetic of the period picker: which (year slot, month slot) pair a
// slider value stands for, the initial period, the labels under the slider
// and the texts of a chosen period, for a given "today". Pure functions of
// their arguments; the picker reads today from the clock.
namespace period {

// The picker's period types (its integer timeType).
inline constexpr int kDays = 0;
inline constexpr int kMonths = 1;
inline constexpr int kQuarters = 2;

// A ticker pair: months and quarters give (two-digit year, month or
// quarter); days give (month, day of month).
struct Slot {
    int first = 0;
    int second = 0;
    bool operator==(const Slot&) const = default;
};

// What the picker needs of today: the year's last two digits, the month
// (1 to 12) and the moment itself (for the day type).
struct Today {
    int yy = 0;
    int month = 1;
    base::Date moment;
    // The completed quarters of this year before the current one: 0 for
    // January to March, 3 for October to December.
    int q0() const { return (month - 1) / 3; }
};

// Today read from the clock (rt::now()) in the device's time zone.
Today today();

// Slider value 1 is this month of last year, 13 this month.
Slot monthSlot(int value, const Today& today);
// Slider value 1 is last year's quarter of the current quarter's number,
// 4 the last completed quarter.
Slot quarterSlot(int value, const Today& today);
// (month, day) of the date 31 − value days before now.
Slot daySlot(int value, const Today& today);
// The pair of a value for a type; nothing for an unknown type.
std::optional<Slot> slotOf(int timeType, int value, const Today& today);

// The slider values of the period the tickers show first: months 1 to 13,
// quarters 1 to 4, days 0 (31 days ago) to 31 (today); 0 for others.
int firstValue(int timeType);
int lastValue(int timeType);

// The period the tickers show first: start and end.
struct Period {
    Slot start;
    Slot end;
    bool operator==(const Period&) const = default;
};
Period initialPeriod(int timeType, const Today& today);

// The text of a value as the host reads it: "%02d年%d月", "%02d年%d季" or
// "M月d日"; nothing for an unknown type.
std::optional<std::string> valueText(int timeType, int value, const Today& today);

// A label under the slider: its text, and whether it lies in the current
// year (drawn blue).
struct SliderLabel {
    std::string text;
    bool currentYear = false;
    bool operator==(const SliderLabel&) const = default;
};
// Five month numbers for values 1, 4, 7, 10 and 13, or four quarter names.
std::vector<SliderLabel> sliderLabels(int timeType, const Today& today);

// The unit texts after the year slot and the month slot; nothing for an
// unknown type.
struct UnitNames {
    std::string year;
    std::string month;
};
std::optional<UnitNames> unitNames(int timeType);

}  // namespace period
