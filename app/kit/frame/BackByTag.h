#pragma once

namespace ui {
class ViewController;
}

namespace kit {

// How the left button of a bar-building base screen leaves it, chosen by the
// button's tag: 0 pops the screen from its navigation controller, 1
// dismisses the modally presented screen, any other tag does nothing (the
// subclass handles the press itself). All animated.
enum class BackTag : long { Pop = 0, Dismiss = 1 };
void leaveByBackTag(ui::ViewController& screen, long tag);

}  // namespace kit
