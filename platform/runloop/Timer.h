#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/runloop/Argument.h"

namespace rt {

class RunLoop;

enum class Repeats { No, Yes };

// A timer on a run loop. It retains its target (and its block) until it is
// invalidated, as the platform does: a repeating timer keeps its target alive
// until someone invalidates it.
//
// A non-positive interval is raised to 0.0001 s. A one-shot timer is
// invalidated after it fires, unless its action set a new fire date. A
// repeating timer's next fire date is its previous one plus the interval
// (skipping beats that were missed); setFireDate() moves the next firing, and
// base::Date::distantFuture() suspends the timer until the date is set again.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    static constexpr base::TimeInterval kMinimumInterval = 0.0001;

    // --- block form ------------------------------------------------------
    // Scheduled on the current thread's loop in the default mode.
    static std::shared_ptr<Timer> scheduledTimer(base::TimeInterval interval, Repeats repeats, Action block);
    // Not scheduled: add it with RunLoop::addTimer(timer, mode). Its first fire
    // date is counted from when it is added (unless set before).
    static std::shared_ptr<Timer> timer(base::TimeInterval interval, Repeats repeats, Action block);

    // --- target form: `action(target, timer)`; the target is retained -------
    template <class T, class Fn>
    static std::shared_ptr<Timer> scheduledTimer(base::TimeInterval interval, std::shared_ptr<T> target, Fn action,
                                                 Argument userInfo = {}, Repeats repeats = Repeats::No) {
        auto t = timer(interval, std::move(target), std::move(action), std::move(userInfo), repeats);
        t->scheduleOnCurrentLoop();
        return t;
    }
    template <class T, class Fn>
    static std::shared_ptr<Timer> timer(base::TimeInterval interval, std::shared_ptr<T> target, Fn action,
                                        Argument userInfo = {}, Repeats repeats = Repeats::No) {
        T* raw = target.get();
        auto t = timer(interval, repeats, [raw, action = std::move(action)](Timer& self) { action(*raw, self); });
        t->target_ = std::move(target);
        t->userInfo_ = std::move(userInfo);
        return t;
    }

    ~Timer();

    // Runs the action now. A one-shot timer is then invalidated; a repeating
    // timer keeps its schedule.
    void fire();
    // Stops the timer for good and releases its target and block. Safe to call
    // from its own action.
    void invalidate();
    bool isValid() const;

    base::Date fireDate() const;
    void setFireDate(base::Date date);
    base::TimeInterval timeInterval() const { return interval_; }
    bool repeats() const { return repeats_ == Repeats::Yes; }
    const Argument& userInfo() const { return userInfo_; }

    // The delayed perform this timer carries out, if it is one (see Perform.h).
    struct PerformTag {
        const void* target;
        std::string selector;
        Argument object;
    };
    const std::optional<PerformTag>& performTag() const { return performTag_; }

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

protected:
    Timer(base::TimeInterval interval, Repeats repeats, Action action);

public:
    // A one-shot timer due `delay` seconds after it is added to a loop; unlike
    // the factories above a zero delay stays zero (due on the loop's next turn).
    // Delayed main-queue blocks use it.
    static std::shared_ptr<Timer> oneShot(base::TimeInterval delay, std::function<void()> call);
    // Used by performAfterDelay(): a one-shot default-mode timer on the current
    // loop that carries out a delayed perform.
    static std::shared_ptr<Timer> makePerform(std::shared_ptr<void> target, std::string selector, Argument object,
                                              base::TimeInterval delay, std::function<void()> call);

private:
    friend class RunLoop;

    void scheduleOnCurrentLoop();
    // Loop side: claims the timer for `loop`; false when it is invalid or
    // already belongs to another loop.
    bool attach(const std::shared_ptr<RunLoop>& loop, base::Date loopNow);
    // Loop side: fires when still valid and due at `now`. True when it fired.
    bool fireIfDue(base::Date now);
    bool isDueCandidate(base::Date now) const;
    std::optional<base::Date> pendingFireDate() const;
    base::Date nextFireDateAfter(base::Date now) const;

    const base::TimeInterval interval_;
    const Repeats repeats_;
    mutable std::mutex mutex_;
    std::shared_ptr<const Action> action_;
    std::shared_ptr<void> target_;
    Argument userInfo_;
    std::optional<PerformTag> performTag_;
    base::Date fireDate_;
    bool fireDateIsRelative_ = true;  // counted from when it is added to a loop
    bool valid_ = true;
    bool firing_ = false;
    std::uint64_t fireDateGeneration_ = 0;
    std::weak_ptr<RunLoop> loop_;
};

}  // namespace rt
