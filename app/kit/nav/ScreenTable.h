#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

namespace base {
class Object;
}
namespace ui {
class ViewController;
}

// The one table of screen makers by class name. A library that opens a
// screen of a higher or sibling library never includes it: it asks this
// table for the class by name and hands over the opener's values as a
// property dictionary, which the maker applies to the new screen the way
// the opener would set its properties before showing it. The executable
// fills the table at start-up with the screens of every library it links.
//
// A class without a maker gives a NotBuiltYetViewController naming it, so
// a tap always shows something and the gap is plain to see.
//
// Main thread only, like every screen.
class ScreenTable {
public:
    using Properties = base::Dictionary;
    using Maker = std::function<std::shared_ptr<ui::ViewController>(const Properties& properties)>;

    // Adds or replaces the maker of a class.
    static void registerMaker(std::string className, Maker maker);
    static bool hasMaker(std::string_view className);
    // The registered class names, in the order they were first added.
    static std::vector<std::string> classNames();

    // The screen of that class made with the properties; the placeholder
    // naming the class when it has no maker, or when its maker made nothing.
    static std::shared_ptr<ui::ViewController> makeScreen(std::string_view className,
                                                          const Properties& properties = {});

    // A maker may hand the model its screen shows along with the screen,
    // for openers that keep both (the rich-media page keeps its last
    // gallery's model); the opener cannot name the model's class.
    static void handModelAlong(ui::ViewController& screen, std::shared_ptr<base::Object> model);
    static std::shared_ptr<base::Object> modelHandedAlong(ui::ViewController& screen);

    // Forgets every maker.
    static void resetForTesting();
};
