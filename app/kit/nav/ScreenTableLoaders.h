#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/kit/nav/ScreenTable.h"

// The screen table's loaders: an opener that keeps one screen of another
// library and shows item after item in it makes the screen once through
// the table, then hands each item's values to the loader of the screen's
// class, as it would call the screen's loading operation on the screen it
// keeps. A library registers a loader beside the maker of a class whose
// screens take further items; ScreenTable::resetForTesting forgets them.
//
// Main thread only, like every screen.
class ScreenTableLoaders {
public:
    // Loads the values into a screen that the class's maker made; false
    // when the screen is not of the class.
    using Loader = std::function<bool(ui::ViewController& screen, const ScreenTable::Properties& properties)>;

    // Adds or replaces the loader of a class.
    static void registerLoader(std::string className, Loader loader);

    // Loads the properties into a kept screen of that class. False, and the
    // screen left as it was, when the class has no loader or the screen is
    // not of its class (the placeholder of a class without a maker).
    static bool loadScreen(ui::ViewController& screen, std::string_view className,
                           const ScreenTable::Properties& properties);
};
