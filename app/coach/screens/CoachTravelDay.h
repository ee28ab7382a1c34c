#pragma once

// The travel day of a coach search: a calendar day of the device's zone,
// held as the start of that day. The dashboard starts on today, the
// calendar accepts today and the 29 days after it, and the schedules step
// between the same days; the requests send the day as the device's zone
// writes it. Main thread.

#include <string>

#include "platform/base/Date.h"

namespace coach {

// Days a search may reach: today and the 29 following days.
inline constexpr int kBookableDays = 30;

// The start of today.
base::Date today();
// The start of the day holding the date.
base::Date dayOf(base::Date date);
// Whole calendar days from today to the date's day (negative: before today).
int daysFromToday(base::Date date);
// The start of the day `count` days after the date's day.
base::Date addDays(base::Date day, int count);
// "M月d日".
std::string monthDayText(base::Date day);

}  // namespace coach
