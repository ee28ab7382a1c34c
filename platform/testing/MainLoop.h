#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/base/Date.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoopMode.h"

namespace testkit {

// Runs the main loop on the test thread with a virtual clock. Keep one as a
// member of the test fixture:
//
//   class BannerTest : public ::testing::Test {
//   protected:
//       testkit::MainLoop loop;
//   };
//
// Construction installs a fresh virtual clock at kStartDate, makes the test
// thread the main thread and empties the main loop. Destruction waits (up to
// a safety deadline) for background work to finish, drops whatever is left in
// the main loop (timers are invalidated, releasing their targets) and puts the
// real clock back. Nothing here sleeps: waiting blocks on the main loop's
// wake-up, which every post to the main loop and the end of background work
// trigger.
class MainLoop {
public:
    // 2024-03-01 09:00:00 in UTC+8.
    static constexpr base::Date kStartDate = base::Date::fromTimeIntervalSince1970(1709254800.0);
    // Real seconds a driver call may wait before it gives up. Only a guard
    // against work that never ends (which the failure then names): the work
    // waited for ends by its completion, however slowly a loaded machine
    // runs it (sanitizer builds decoding pictures beside a busy build can
    // take tens of seconds), so the guard is far above what it needs. Under
    // ThreadSanitizer (`make tsan`) every guard given here is ten times
    // longer.
    static constexpr double kDefaultTimeout = 60.0;
    // How often runUntil() looks at its predicate while the main loop has
    // nothing to do.
    static constexpr std::chrono::milliseconds kPredicateRecheck{10};

    MainLoop();
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    rt::VirtualClock& clock() { return *clock_; }
    base::Date now() const { return clock_->now(); }
    void setNow(base::Date date) { clock_->setNow(date); }

    // Runs main-loop work (posted tasks and timers already due; the virtual
    // clock stands still) and waits for posts from other threads until
    // `predicate` holds. False when `timeoutSeconds` of real time passed first.
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds = kDefaultTimeout);
    // Moves the virtual clock forward by `seconds`, stopping at each timer due
    // on the way, in order, and running the main loop there in `mode`; timers
    // scheduled meanwhile fire too when they fall inside the window.
    void advance(base::TimeInterval seconds, rt::RunLoopMode mode = rt::kDefaultMode);
    // Runs main-loop work until none is ready; the clock stands still.
    void runUntilIdle(rt::RunLoopMode mode = rt::kDefaultMode);
    // Waits until background work (queues, operations, detached threads,
    // network loads until their last delegate call) has finished and the
    // main loop has nothing ready. False on timeout.
    bool settle(double timeoutSeconds = kDefaultTimeout);
    // The same, but for `held` units of background work that the test keeps
    // from ending (a load whose reply its server holds back counts one).
    bool settleLeaving(std::size_t held, double timeoutSeconds = kDefaultTimeout);

private:
    std::shared_ptr<rt::VirtualClock> clock_;
};

}  // namespace testkit
