#pragma once

#include <memory>
#include <mutex>

#include "platform/base/Date.h"

namespace rt {

class VirtualClock;

// Where "now" comes from. Every timer and every "current date" of the
// application reads one of these.
//
// Which loop uses which clock:
//   - the main run loop reads the installed clock (rt::clock()): the real one
//     in the application, a VirtualClock in tests;
//   - run loops of other threads (the network thread, queue threads) always
//     read real time, so their own time-outs work while a test holds the
//     virtual clock still;
//   - rt::now() is the installed clock: application code asks it for "the
//     current date", so tests control dates as well as timers.
class Clock {
public:
    virtual ~Clock() = default;
    virtual base::Date now() const = 0;
    // The virtual clock behind this one, or nothing for real time.
    virtual VirtualClock* asVirtual() { return nullptr; }
};

// Wall-clock time.
class RealClock final : public Clock {
public:
    base::Date now() const override;
};

// Time that moves only when told. Thread-safe: workers may read it while the
// test thread moves it.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(base::Date start);

    base::Date now() const override;
    VirtualClock* asVirtual() override { return this; }

    void setNow(base::Date date);
    // Moves time forward by `seconds` (never backward; negative is ignored).
    void advance(base::TimeInterval seconds);
    // Moves time to `date` when that is later than now.
    void advanceTo(base::Date date);

private:
    mutable std::mutex mutex_;
    base::Date now_;
};

// The process's real clock.
Clock& realClock();

// The installed clock (the real one until something else is installed).
Clock& clock();

// Installs `clock` as the process clock; nothing installs the real clock again.
// Installed clocks are kept for the rest of the process, so a reference taken by
// another thread never dangles.
void installClock(std::shared_ptr<Clock> clock);
void installRealClock();

// The current date, from the installed clock.
base::Date now();

}  // namespace rt
