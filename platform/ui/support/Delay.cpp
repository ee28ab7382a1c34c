/*
 * Hands a callback to a one-shot timer, adds that to the main run loop and returns it to the
 * caller.
 */
#include "platform/ui/support/Delay.h"

#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"

namespace ui {

std::shared_ptr<rt::Timer> runAfter(double seconds, std::function<void()> fn) {
    auto timer = rt::Timer::timer(seconds, rt::Repeats::No, [fn = std::move(fn)](rt::Timer&) { fn(); });
    rt::RunLoop::main().addTimer(timer, rt::kCommonModes);
    return timer;
}

}  // namespace ui
