#pragma once

#include <memory>

namespace ui {
class ViewController;
}

namespace kit {

// How the new navigation controller's bar is hidden.
enum class HiddenBar {
    // The navigation controller hides its bar.
    ByController,
    // The bar view itself is hidden; the controller still counts its bar as
    // shown (what some feature screens expect of their stack).
    ByBarView,
};

// Presents `screen` over `presenter` as the root of a new navigation
// controller whose bar is hidden, animated: how a feature's screen opens
// over the screen that asked for it. Returns the navigation controller;
// nothing without either.
std::shared_ptr<ui::ViewController> presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                                                        const std::shared_ptr<ui::ViewController>& presenter,
                                                        HiddenBar hiddenBar = HiddenBar::ByController);

}  // namespace kit
