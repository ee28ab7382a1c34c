#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct pollfd;

#include "platform/base/Date.h"
#include "platform/runloop/Argument.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoopMode.h"
#include "platform/runloop/RunLoopSource.h"

namespace rt {

class Timer;

// One event loop per thread: posted tasks, timers (delayed performs and
// delayed main-queue blocks are timers too), file-descriptor sources and
// keep-alive ports, each registered for a set of modes.
//
// Ordering contract (pinned by tests):
//   - posted tasks run in the order they were posted (FIFO), also across
//     nested runs;
//   - timers fire by (fire date, sequence number), the sequence being the order
//     in which they were added to the loop; so timers, delayed performs and
//     delayed blocks due at the same time run in the order they were made;
//   - one turn of the loop runs the tasks already posted when the turn began,
//     then ready file-descriptor sources, then the timers already due when the
//     turn began. Work added during a turn waits for the next turn.
//
// Threads: post(), wakeUp(), stop(), addTimer(), addPort(), addSource(),
// remove…() and cancelPerforms() are safe from any thread; running the loop
// belongs to the loop's own thread.
//
// Clock: the main loop reads rt::clock() (virtual in tests), every other loop
// reads real time. When the main loop runs on a virtual clock and has nothing
// to do before a timer or its limit date, it moves the virtual clock straight
// to that date instead of waiting (only while no background work is
// outstanding; otherwise it waits for that work to post back). So a nested
// runUntilDate() in a test lets timers fire without any real waiting.
class RunLoop : public std::enable_shared_from_this<RunLoop> {
public:
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The loop of the calling thread, made on first use.
    static RunLoop& current();
    // The main thread's loop. It exists before the main thread runs it: posts
    // wait in it until then.
    static RunLoop& main();

    bool isMain() const { return isMain_; }
    // How often a wait of this loop looks for a post before it sleeps (0
    // where its thread may use one core only); settled at its first wait.
    int spinsBeforeWait() const { return spinsBeforeWait_; }
    Clock& clock() const;
    base::Date now() const { return clock().now(); }

    // --- running ---------------------------------------------------------
    // Runs in the default mode until stop() or until nothing is scheduled in
    // it any more (never, for a loop with a port or for the main loop).
    void run();
    // Runs one round in `mode`: returns false at once when nothing is
    // scheduled in that mode. Otherwise fires timers as they come due and
    // returns true after one posted task or input source was handled, at
    // `beforeDate`, on stop(), or when the mode runs out of work.
    bool runMode(RunLoopMode mode, base::Date beforeDate);
    // Runs in the default mode until `limitDate` (or stop(), or no work left).
    // May be nested inside a task or timer; timers keep firing meanwhile.
    void runUntilDate(base::Date limitDate);
    // Ends the innermost run()/runMode()/runUntilDate() of this loop. Any
    // thread. A stop asked for while the loop is not running ends its next run.
    void stop();
    // The mode of the innermost run, if the loop is running.
    std::optional<RunLoopMode> currentMode() const;
    int nestingDepth() const { return static_cast<int>(modeStack_.size()); }

    // --- scheduling ------------------------------------------------------
    // Runs `task` on this loop's thread on a later turn, in any of `modes`.
    void post(std::function<void()> task, ModeSet modes = kCommonModes);
    // Posts several tasks at once (one lock, at most one wake-up); each is a
    // task of its own, so a nested run started by one runs the next ones.
    void postAll(std::vector<std::function<void()>> tasks, ModeSet modes = kCommonModes);
    void addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode);
    void addPort(const std::shared_ptr<Port>& port, RunLoopMode mode);
    void removePort(const std::shared_ptr<Port>& port, RunLoopMode mode);
    void addSource(const std::shared_ptr<FdSource>& source, RunLoopMode mode);
    void removeSource(const std::shared_ptr<FdSource>& source);
    // Wakes the loop if it is waiting. Any thread.
    void wakeUp();
    // Something this loop's runners look at changed elsewhere: wakes the loop
    // if it waits in waitForWork(), else the next waitForWork() returns at
    // once. Unlike wakeUp() it makes no system call while the loop is busy,
    // and none while it runs in run()/runMode(), whose waits end only for
    // the loop's own work. Any thread.
    void noteOutsideChange();

    // Invalidates the delayed performs of this loop aimed at `target`
    // (and, when given, with that selector and an equal argument).
    void cancelPerforms(const void* target, const std::string_view* selector, const Argument* object);

    // --- driver hooks for the test kit (platform/testing) --------------------
    // Call these on the loop's own thread.
    // One turn in `mode` without waiting; true when anything ran.
    bool runPendingWork(RunLoopMode mode);
    // Fire date of the earliest timer active in `mode`.
    std::optional<base::Date> nextTimerDate(RunLoopMode mode) const;
    // Whether a posted task is waiting that `mode` would run.
    bool hasPendingTasks(RunLoopMode mode) const;
    // How many posted tasks are waiting that `mode` would run.
    std::size_t pendingTaskCount(RunLoopMode mode) const;
    // Whether anything (task, timer, source, port) is scheduled in `mode`.
    bool hasScheduledWork(RunLoopMode mode) const;
    // Blocks for real time until a post, a wake-up, a ready source in `mode`
    // or a change noted from outside, or until `deadline`. Never moves any
    // clock.
    void waitForWork(RunLoopMode mode, std::chrono::steady_clock::time_point deadline);
    // Drops every task, timer, source and port (timers are invalidated, which
    // releases their targets). The test kit calls it between tests.
    void reset();

private:
    friend class Thread;
    friend class Timer;
    struct PostedTask {
        std::function<void()> fn;
        ModeSet modes;
        bool countsAsBackgroundWork;
    };
    struct TimerEntry {
        std::shared_ptr<Timer> timer;
        ModeSet modes;
        std::uint64_t sequence;
    };
    struct SourceEntry {
        std::shared_ptr<FdSource> source;
        ModeSet modes;
    };
    struct PortEntry {
        std::shared_ptr<Port> port;
        ModeSet modes;
    };
    struct TurnResult {
        bool handledInput = false;
        bool firedTimer = false;
    };
    enum class RoundEnd { NothingScheduled, HandledInput, LimitReached, Stopped, RanOutOfWork };

    explicit RunLoop(bool isMain);
    static std::shared_ptr<RunLoop> make(bool isMain);

    RoundEnd runRound(RunLoopMode mode, base::Date limit);
    TurnResult runTurn(RunLoopMode mode);
    bool runPostedTasks(RunLoopMode mode);
    bool runReadySources(RunLoopMode mode);
    bool fireDueTimers(RunLoopMode mode);
    void waitUntil(RunLoopMode mode, base::Date limit);
    // True when something arrived (a post, a wake-up, a ready source).
    // `watchOutside`: a change noted from outside ends the wait too.
    bool blockForEvents(RunLoopMode mode, std::optional<std::chrono::nanoseconds> timeout, bool watchOutside = false);
    bool pollSources(RunLoopMode mode, std::optional<std::chrono::nanoseconds> timeout, bool watchOutside);
    bool spinForPost() const;
    // The sources active in `mode`, and the version of the source list they
    // were read from.
    std::uint64_t collectActiveSources(RunLoopMode mode, std::vector<std::shared_ptr<FdSource>>& into) const;
    bool isStillAdded(const std::shared_ptr<FdSource>& source) const;
    // Where the source stands in sources_, or sources_.size(); mutex_ held.
    std::size_t sourceIndexLocked(const std::shared_ptr<FdSource>& source) const;
    // One look at the sources: which were active, their version, and what
    // poll said of each. Kept between turns so a steady loop allocates nothing.
    struct SourceScan {
        std::vector<std::shared_ptr<FdSource>> sources;
        std::vector<struct pollfd> fds;
        std::uint64_t version = 0;
    };
    SourceScan takeSourceScan();
    void giveBackSourceScan(SourceScan scan);
    // Fills `scan` with the sources of `mode` and their readiness; false when
    // none is ready.
    bool scanReadySources(RunLoopMode mode, SourceScan& scan);
    bool hasPendingTasksLocked(RunLoopMode mode) const;
    void takePostedTasks();
    // The taken tasks that have not run yet.
    std::span<PostedTask> pendingTaken() { return std::span(taken_).subspan(takenHead_); }
    std::span<const PostedTask> pendingTaken() const { return std::span(taken_).subspan(takenHead_); }
    void drainWakeup();
    // After a timer, source or port changed: wakes the loop unless the change
    // came from the loop's own turn.
    void scheduleChanged();
    bool takeStopRequest();
    // Moves the tasks into the queue under one lock; wakes a waiting loop once.
    void enqueue(std::span<std::function<void()>> tasks, ModeSet modes);

    const bool isMain_;
    const int wakeupFd_;
    // How often a wait looks for a post before it sleeps; none where the
    // waiting thread may use one core only. Settled at the loop's first wait
    // (on its own thread), not when it is made: a process may confine itself
    // to one core after its main loop exists.
    mutable int spinsBeforeWait_ = -1;
    mutable std::mutex mutex_;
    std::vector<PostedTask> tasks_;
    // Tasks a turn has taken out of tasks_; those from takenHead_ on have not
    // run yet. Only the loop's thread touches them. A nested run takes from
    // here first, so FIFO holds. The two vectors trade buffers when taken_
    // has run dry, so a steady stream of posts allocates nothing and the
    // poster never frees what the loop allocated.
    std::vector<PostedTask> taken_;
    std::size_t takenHead_ = 0;
    std::atomic<std::size_t> timerCount_{0};
    // Set by post(), cleared when a turn takes the tasks: lets the loop look
    // for new posts without the lock while it spins briefly before a wait.
    std::atomic<bool> hasPosts_{false};
    std::vector<struct pollfd> pollFds_;  // reused by waits; loop thread only
    // What the last wait found, while nothing has run since it ended (fresh):
    // the sources it polled, in the order of pollFds_[1...]. Loop thread only.
    struct WaitedReadiness {
        std::vector<std::shared_ptr<FdSource>> sources;
        std::uint64_t version = 0;
        RunLoopMode mode = kDefaultMode;
        bool fresh = false;
    } waitedReadiness_;
    std::vector<SourceScan> spareScans_;  // loop thread only
    // Bumped under mutex_ whenever a source is added or removed.
    std::atomic<std::uint64_t> sourcesVersion_{0};
    std::atomic<std::size_t> sourceCount_{0};
    std::vector<TimerEntry> timers_;
    std::vector<SourceEntry> sources_;
    std::vector<PortEntry> ports_;
    std::uint64_t nextSequence_ = 0;
    bool waiting_ = false;
    bool waitingForOutside_ = false;  // the wait under way watches outside changes
    bool changedOutside_ = false;     // guarded by mutex_, like waiting_
    std::atomic<int> stopRequests_{0};
    std::vector<RunLoopMode> modeStack_;  // touched by the loop's thread only
};

// Posts from the calling thread would otherwise need RunLoop::main(); these
// read better at call sites.
inline void postToMainLoop(std::function<void()> task) { RunLoop::main().post(std::move(task)); }

}  // namespace rt
