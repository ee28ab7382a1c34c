#pragma once

#include "platform/ui/geometry/Color.h"

// The text colours of the outage notices and the payment-outlet screens.
// Each is white; only titleTextColor is used (the error labels' text).
class GlobalStyle {
public:
    static ui::Color titleTextColor() { return ui::Color::whiteColor(); }
    static ui::Color highlightTextColor() { return ui::Color::whiteColor(); }
    static ui::Color bottomGrayColor() { return ui::Color::whiteColor(); }
    static ui::Color buttonTextColor() { return ui::Color::whiteColor(); }
};
