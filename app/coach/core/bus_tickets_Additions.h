#pragma once

// The coach module's extensions of dates, bytes and images (the platform's
// "bus_tickets" categories): operations on a value take it as first
// argument.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/image/Image.h"

// NSDate(bus_tickets). "Now" is rt::now(); days follow the device's calendar
// and time zone.
class bus_tickets_Date {
public:
    // The date moved forward by the device time zone's offset from GMT at
    // that moment (the shifted form the coach screens compare and show);
    // toGlobalDate moves it back.
    static base::Date toLocalDate(base::Date date);
    static base::Date toGlobalDate(base::Date date);
    // The start of the first day of the current month.
    static base::Date firstOfCurrentMonth();
    // The start of the current day.
    static base::Date dateOnly();
    // 1 when the date's day is later than the other's, -1 when earlier, 0 on
    // the same day; the time of day does not count.
    static int compareDatePart(base::Date date, base::Date other);
};

// NSData(bus_tickets).
class bus_tickets_Data {
public:
    enum class Spaces { No, Yes };
    // Each byte as two upper-case hex digits; with spaces, a space after
    // every fourth byte, except a line break after every sixteenth.
    static std::string hexRepresentationWithSpaces_AS(std::string_view bytes, Spaces spaces);
};

// UIImage(bus_tickets).
class bus_tickets_Image {
public:
    // 1 × 1 point of the colour.
    static ui::ImagePtr imageWithColor(const ui::Color& color);
    // The size (scale 1) filled with the colour.
    static ui::ImagePtr imageWithColor(const ui::Color& color, ui::Size size);
};
