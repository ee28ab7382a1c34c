/*
 * Keeps a timer's schedule and runs its action. The fire date starts out relative; attach() binds
 * the timer to one loop and makes the date absolute, after which fireIfDue() can run it. One mutex
 * guards the schedule, and actions, releases and calls to the loop happen outside it, so an action
 * can freely call back into its timer. Invalidation is final.
 */
#include "platform/runloop/Timer.h"

#include <cmath>

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"

namespace rt {

namespace {

base::TimeInterval clampedInterval(base::TimeInterval interval) {
    return interval > 0 ? interval : Timer::kMinimumInterval;  // NaN too
}

}  // namespace

Timer::Timer(base::TimeInterval interval, Repeats repeats, Action action)
    : interval_(interval), repeats_(repeats), action_(std::make_shared<const Action>(std::move(action))) {}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::timer(base::TimeInterval interval, Repeats repeats, Action block) {
    return std::shared_ptr<Timer>(new Timer(clampedInterval(interval), repeats, std::move(block)));
}

std::shared_ptr<Timer> Timer::scheduledTimer(base::TimeInterval interval, Repeats repeats, Action block) {
    auto t = timer(interval, repeats, std::move(block));
    t->scheduleOnCurrentLoop();
    return t;
}

std::shared_ptr<Timer> Timer::oneShot(base::TimeInterval delay, std::function<void()> call) {
    // Zero is fine here: a one-shot never reaches the division by interval_ in
    // nextFireDateAfter(). NaN becomes 0 as well.
    const base::TimeInterval notNegative = delay > 0 ? delay : 0;
    return std::shared_ptr<Timer>(
        new Timer(notNegative, Repeats::No, [call = std::move(call)](Timer&) { call(); }));
}

std::shared_ptr<Timer> Timer::makePerform(std::shared_ptr<void> target, std::string selector, Argument object,
                                          base::TimeInterval delay, std::function<void()> call) {
    auto t = oneShot(delay, std::move(call));
    // The tag reads the raw pointer first, because the next statement moves target away.
    t->performTag_ = PerformTag{target.get(), std::move(selector), std::move(object)};
    t->target_ = std::move(target);
    RunLoop::current().addTimer(t, kDefaultMode);
    return t;
}

void Timer::scheduleOnCurrentLoop() { RunLoop::current().addTimer(shared_from_this(), kDefaultMode); }

bool Timer::attach(const std::shared_ptr<RunLoop>& loop, base::Date loopNow) {
    std::lock_guard lock(mutex_);
    if (!valid_) return false;
    auto current = loop_.lock();
    // Adding the timer to the same loop again succeeds and keeps its date. If the earlier loop is
    // gone, the weak pointer is empty and a new loop may claim the timer.
    if (current && current != loop) return false;  // a timer belongs to one loop
    loop_ = loop;
    if (fireDateIsRelative_) {
        fireDate_ = loopNow + interval_;
        fireDateIsRelative_ = false;
    }
    return true;
}

// The caller holds mutex_. With a fire date of 10 and an interval of 2, now = 10.5 gives 12; now =
// 15 gives floor(5 / 2) + 1 = 3 beats, so 16.
base::Date Timer::nextFireDateAfter(base::Date now) const {
    base::Date next = fireDate_ + interval_;
    if (next > now) return next;
    // Beats missed while the loop was busy are skipped, keeping the phase.
    const double missed = std::floor((now - fireDate_) / interval_) + 1;
    next = fireDate_ + missed * interval_;
    // Rounding can leave the computed beat at or before now, and the timer would then be due again
    // at once.
    return next > now ? next : now + interval_;
}

bool Timer::fireIfDue(base::Date now) {
    std::shared_ptr<const Action> action;
    std::shared_ptr<void> keepTarget;
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (!valid_ || firing_ || fireDateIsRelative_ || fireDate_ > now) return false;
        firing_ = true;
        // These copies keep the action and target alive while the action runs, even if it calls
        // invalidate(), which empties the members.
        action = action_;
        keepTarget = target_;
        // A repeating timer is rescheduled before its action runs, so a nested
        // run inside the action does not see it as due again.
        if (repeats_ == Repeats::Yes) fireDate_ = nextFireDateAfter(now);
        // setFireDate() raises this number and the rescheduling above does not. A one-shot that
        // starts at 0 and finds 1 afterwards was given a new date by its action, so it stays
        // valid.
        generation = fireDateGeneration_;
    }
    auto self = shared_from_this();  // the action may drop the last other owner
    if (action && *action) (*action)(*this);
    bool oneShotDone;
    {
        std::lock_guard lock(mutex_);
        firing_ = false;
        // A one-shot timer whose action set a new fire date stays scheduled.
        oneShotDone = repeats_ == Repeats::No && generation == fireDateGeneration_;
    }
    if (oneShotDone) invalidate();
    return true;
}

// Needs only a valid timer: the due date is neither checked nor moved, and the timer need not be
// on a loop.
void Timer::fire() {
    std::shared_ptr<const Action> action;
    std::shared_ptr<void> keepTarget;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        action = action_;
        keepTarget = target_;
    }
    auto self = shared_from_this();
    if (action && *action) (*action)(*this);
    if (repeats_ == Repeats::No) invalidate();
}

void Timer::invalidate() {
    // Declared outside the locked block so that their destructors run after the unlock. A
    // destructor that called back into this timer would otherwise deadlock on mutex_.
    std::shared_ptr<const Action> action;
    std::shared_ptr<void> target;
    std::shared_ptr<RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        valid_ = false;
        action = std::move(action_);
        target = std::move(target_);
        loop = loop_.lock();
    }
    // The target and block are released here, outside the lock.
    if (loop) loop->scheduleChanged();
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

base::Date Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    // Until the timer is added to a loop the answer moves with the clock, as if it were added now.
    return fireDateIsRelative_ ? rt::now() + interval_ : fireDate_;
}

void Timer::setFireDate(base::Date date) {
    std::shared_ptr<RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        fireDate_ = date;
        fireDateIsRelative_ = false;
        ++fireDateGeneration_;
        loop = loop_.lock();
    }
    if (loop) loop->scheduleChanged();
}

// Makes the same tests as fireIfDue(), which repeats them under its own lock because the state can
// change between the two calls.
bool Timer::isDueCandidate(base::Date now) const {
    std::lock_guard lock(mutex_);
    return valid_ && !firing_ && !fireDateIsRelative_ && fireDate_ <= now;
}

std::optional<base::Date> Timer::pendingFireDate() const {
    std::lock_guard lock(mutex_);
    // A timer whose action is running reports no date, even though a repeating one has already
    // been moved to its next beat.
    if (!valid_ || firing_ || fireDateIsRelative_) return std::nullopt;
    return fireDate_;
}

}  // namespace rt
