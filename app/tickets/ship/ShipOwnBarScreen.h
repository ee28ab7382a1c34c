#pragma once

// The base of the ship screens that draw their own title bar (the house
// bar of BaseOfDravinViewController): pushed on a ship stack, they hide
// the stack's navigation bar while they are shown and give it back as it
// was when they go, so the two bars never stand one under the other.
// Main thread.

#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"

class ShipOwnBarScreen : public BaseOfDravinViewController {
public:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    ShipOwnBarScreen() = default;

    // The white title bar of the sample screens: the title in the module's
    // blue and the blue back arrow in place of the house's white one, which
    // could not be seen on it.
    void showWhiteBar(const std::string& title);

private:
    bool barWasHidden_ = false;
};
