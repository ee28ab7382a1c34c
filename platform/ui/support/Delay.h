#pragma once

#include <functional>
#include <memory>

namespace rt {
class Timer;
}

namespace ui {

// Runs `fn` on the main loop after `seconds` of the main clock (virtual in
// tests), in the common modes: transitions, scroll animations and keyboard
// animations finish also while a drag keeps the loop in tracking mode. The
// timer is returned so that the caller can invalidate it.
std::shared_ptr<rt::Timer> runAfter(double seconds, std::function<void()> fn);

}  // namespace ui
