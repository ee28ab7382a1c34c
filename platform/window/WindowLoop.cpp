/*
 * Drives the application on the real clock: each turn takes SDL events, runs ready work, draws and
 * sleeps until something is due. A close request leaves the loop for the shutdown, whose steps run
 * in a fixed order.
 */
#include "platform/window/WindowLoop.h"

#include <algorithm>

#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Settle.h"
#include "platform/ui/app/Application.h"
#include "platform/window/ScreenWindow.h"

namespace window {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A date of the main clock as a point of the steady clock, for waiting.
SteadyClock::time_point steadyPointFor(base::Date date) {
    // An overdue date counts as zero seconds, so the loop wakes at once.
    const double seconds = std::max(0.0, date - rt::now());
    return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

// The earliest candidate wins: a timer 3 ms off beats the 8 ms poll.
SteadyClock::time_point nextWake(const ScreenWindow& window, rt::RunLoopMode mode) {
    SteadyClock::time_point wake = SteadyClock::now() + kEventPollInterval;
    if (auto timer = rt::RunLoop::main().nextTimerDate(mode)) wake = std::min(wake, steadyPointFor(*timer));
    if (auto frame = window.nextFrameDate()) wake = std::min(wake, steadyPointFor(*frame));
    return wake;
}

}  // namespace

void runWindow(ScreenWindow& window) {
    rt::RunLoop& loop = rt::RunLoop::main();
    for (;;) {
        window.pumpEvents();
        if (window.closeRequested()) break;
        // Asked after the events, since a drag they start or end changes the mode.
        const rt::RunLoopMode mode = ui::Application::shared().runLoopMode();
        loop.runPendingWork(mode);
        window.drawIfNeeded();
        loop.waitForWork(mode, nextWake(window, mode));
    }
    window.cancelInput();
    endApplication();
}

void endApplication(std::chrono::steady_clock::duration grace) {
    ui::Application::shared().terminate();
    fnd::UserDefaults::standardUserDefaults()->synchronize();
    // The grace starts here, after the settings are written.
    rt::settleMainLoop(SteadyClock::now() + grace);
}

}  // namespace window
