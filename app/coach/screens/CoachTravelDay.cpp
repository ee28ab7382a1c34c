#include "app/coach/screens/CoachTravelDay.h"

#include <cmath>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/runloop/Clock.h"

namespace coach {

base::Date today() { return dayOf(rt::now()); }

base::Date dayOf(base::Date date) { return fnd::Calendar::currentCalendar().startOfDayForDate(date); }

int daysFromToday(base::Date date) {
    // A day is 23 to 25 hours where the zone shifts its clocks; rounding
    // counts it as one.
    return static_cast<int>(std::lround((dayOf(date) - today()) / 86400.0));
}

base::Date addDays(base::Date day, int count) {
    fnd::DateComponents step;
    step.day = count;
    return dayOf(fnd::Calendar::currentCalendar().dateByAddingComponents(step, day).value_or(day + count * 86400.0));
}

std::string monthDayText(base::Date day) { return fnd::DateFormatter("M月d日").stringFromDate(day); }

}  // namespace coach
