#pragma once

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

// Presents the sign-in screen over `presenter`, animated, as the root of a
// navigation controller with a hidden bar; it dismisses itself when done
// and, after a successful sign-in, runs `afterSignIn` (when given).
void presentSignIn(const std::shared_ptr<ui::ViewController>& presenter, std::function<void()> afterSignIn = {});
