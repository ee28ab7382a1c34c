#pragma once

#include <memory>

namespace ui {
class ViewController;
}

namespace kit {

// Presents `screen` over `presenter` as the root of a new navigation
// controller whose bar is hidden, animated: how a feature's screen opens
// over the screen that asked for it. Nothing without either.
void presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                         const std::shared_ptr<ui::ViewController>& presenter);

}  // namespace kit
