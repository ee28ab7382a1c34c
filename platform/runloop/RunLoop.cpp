#include "platform/runloop/RunLoop.h"

#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <utility>

#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"

namespace rt {

namespace {

short pollEventsFor(FdEvents wanted) {
    short events = 0;
    if (any(wanted & FdEvents::Readable)) events |= POLLIN;
    if (any(wanted & FdEvents::Writable)) events |= POLLOUT;
    return events;
}

FdEvents readinessFrom(short revents) {
    FdEvents ready = FdEvents::None;
    if (revents & (POLLIN | POLLPRI)) ready = ready | FdEvents::Readable;
    if (revents & POLLOUT) ready = ready | FdEvents::Writable;
    if (revents & (POLLERR | POLLHUP | POLLNVAL)) ready = ready | FdEvents::Error;
    return ready;
}

// Checks for a new post before a wait that would block (a few microseconds).
constexpr int kSpinsBeforeWait = 2000;

// Looking for a post before sleeping only pays when the poster can run
// meanwhile: where this thread may use a single core, the poster waits for
// the look to end, so the loop sleeps at once.
int spinsBeforeWaitHere() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return kSpinsBeforeWait;
    return CPU_COUNT(&allowed) > 1 ? kSpinsBeforeWait : 0;
}

// Posted-task buffers larger than this are freed once they run dry instead
// of being kept for the next posts.
constexpr std::size_t kKeptTaskCapacity = 4096;

// Waits longer than this are split; a loop that wakes early just looks again.
constexpr double kLongestWaitSeconds = 3600.0;

timespec toTimespec(std::chrono::nanoseconds ns) {
    if (ns.count() < 0) ns = std::chrono::nanoseconds(0);
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ns.count() / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns.count() % 1'000'000'000);
    return ts;
}

// The loop running a turn on this thread, if any. Changes to that loop's
// timers and sources made from its own turn need no wake-up: the loop is
// not waiting, and it reads them again before it next waits.
thread_local const RunLoop* loopInTurn = nullptr;

class TurnScope {
public:
    explicit TurnScope(const RunLoop* loop) : previous_(std::exchange(loopInTurn, loop)) {}
    ~TurnScope() { loopInTurn = previous_; }
    TurnScope(const TurnScope&) = delete;
    TurnScope& operator=(const TurnScope&) = delete;

private:
    const RunLoop* previous_;
};

// Pops the current mode when a run ends, however it ends.
class ModeScope {
public:
    ModeScope(std::vector<RunLoopMode>& stack, RunLoopMode mode) : stack_(stack) { stack_.push_back(mode); }
    ~ModeScope() { stack_.pop_back(); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    std::vector<RunLoopMode>& stack_;
};

}  // namespace

namespace {
// A task posted to the run loop of a thread other than the main one.
constexpr std::string_view kPostedTaskWork = "task posted to a worker thread's loop";
}  // namespace

RunLoop::RunLoop(bool isMain)
    : isMain_(isMain), wakeupFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

RunLoop::~RunLoop() {
    std::move(tasks_.begin(), tasks_.end(), std::back_inserter(taken_));
    for (auto& task : pendingTaken()) {
        task.fn = nullptr;
        if (task.countsAsBackgroundWork) BackgroundWork::end(kPostedTaskWork);
    }
    if (wakeupFd_ >= 0) ::close(wakeupFd_);
}

std::shared_ptr<RunLoop> RunLoop::make(bool isMain) { return std::shared_ptr<RunLoop>(new RunLoop(isMain)); }

RunLoop& RunLoop::current() { return Thread::current()->runLoop(); }

RunLoop& RunLoop::main() {
    // The main thread and its loop live for the whole process; keeping the
    // reference spares every post a reference-count round trip.
    static RunLoop* loop = &Thread::main()->runLoop();
    return *loop;
}

Clock& RunLoop::clock() const { return isMain_ ? rt::clock() : realClock(); }

std::optional<RunLoopMode> RunLoop::currentMode() const {
    if (modeStack_.empty()) return std::nullopt;
    return modeStack_.back();
}

// --- running -------------------------------------------------------------

void RunLoop::run() {
    for (;;) {
        const RoundEnd end = runRound(kDefaultMode, base::Date::distantFuture());
        if (end == RoundEnd::NothingScheduled || end == RoundEnd::Stopped) return;
    }
}

bool RunLoop::runMode(RunLoopMode mode, base::Date beforeDate) {
    return runRound(mode, beforeDate) != RoundEnd::NothingScheduled;
}

void RunLoop::runUntilDate(base::Date limitDate) {
    for (;;) {
        const RoundEnd end = runRound(kDefaultMode, limitDate);
        if (end != RoundEnd::HandledInput) return;
        if (now() >= limitDate) return;
    }
}

void RunLoop::stop() {
    stopRequests_.store(1);
    wakeUp();
}

bool RunLoop::takeStopRequest() { return stopRequests_.exchange(0) != 0; }

RunLoop::RoundEnd RunLoop::runRound(RunLoopMode mode, base::Date limit) {
    if (!hasScheduledWork(mode)) return RoundEnd::NothingScheduled;
    ModeScope scope(modeStack_, mode);
    for (;;) {
        if (takeStopRequest()) return RoundEnd::Stopped;
        if (runTurn(mode).handledInput) return RoundEnd::HandledInput;
        if (takeStopRequest()) return RoundEnd::Stopped;
        if (now() >= limit) return RoundEnd::LimitReached;
        if (!hasScheduledWork(mode)) return RoundEnd::RanOutOfWork;
        waitUntil(mode, limit);
    }
}

bool RunLoop::runPendingWork(RunLoopMode mode) {
    ModeScope scope(modeStack_, mode);
    const TurnResult turn = runTurn(mode);
    return turn.handledInput || turn.firedTimer;
}

RunLoop::TurnResult RunLoop::runTurn(RunLoopMode mode) {
    TurnScope turn(this);
    TurnResult result;
    result.handledInput = runPostedTasks(mode);
    // A task may have read from a descriptor the last wait found ready.
    if (result.handledInput) waitedReadiness_.fresh = false;
    result.handledInput = runReadySources(mode) || result.handledInput;
    result.firedTimer = fireDueTimers(mode);
    return result;
}

void RunLoop::takePostedTasks() {
    if (!hasPosts_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(mutex_);
    hasPosts_.store(false, std::memory_order_relaxed);
    if (pendingTaken().empty()) {
        // Hand the run-dry buffer back to the posters, unless a burst made it
        // large: that memory goes, and the next posts start small again.
        taken_.clear();
        takenHead_ = 0;
        if (taken_.capacity() > kKeptTaskCapacity) taken_ = {};
        taken_.swap(tasks_);
    } else {
        std::move(tasks_.begin(), tasks_.end(), std::back_inserter(taken_));
        tasks_.clear();
    }
}

bool RunLoop::runPostedTasks(RunLoopMode mode) {
    // One lock per turn: everything posted so far moves to taken_, which only
    // this thread touches. A nested run started by one of these tasks takes
    // from the front of taken_ too, so older tasks still run before newer
    // ones: FIFO holds across nesting.
    takePostedTasks();
    std::size_t budget = pendingTaken().size();
    bool ran = false;
    for (; budget > 0; --budget) {
        // Looked up afresh each time: a nested run may have taken tasks and
        // moved the buffer.
        const auto first = taken_.begin() + static_cast<std::ptrdiff_t>(takenHead_);
        auto it = std::find_if(first, taken_.end(), [mode](const PostedTask& t) { return t.modes.isActiveIn(mode); });
        if (it == taken_.end()) break;
        // Tasks waiting for another mode shift up over the taken one, so the
        // cost is their number, not the length of the queue.
        PostedTask task = std::move(*it);
        std::move_backward(first, it, std::next(it));
        ++takenHead_;
        task.fn();
        task.fn = nullptr;  // release what the task held before it stops counting
        if (task.countsAsBackgroundWork) BackgroundWork::end(kPostedTaskWork);
        ran = true;
    }
    return ran;
}

std::uint64_t RunLoop::collectActiveSources(RunLoopMode mode, std::vector<std::shared_ptr<FdSource>>& into) const {
    into.clear();
    if (sourceCount_.load() == 0) return sourcesVersion_.load();
    std::lock_guard lock(mutex_);
    for (const auto& entry : sources_) {
        if (entry.modes.isActiveIn(mode)) into.push_back(entry.source);
    }
    return sourcesVersion_.load();
}

std::size_t RunLoop::sourceIndexLocked(const std::shared_ptr<FdSource>& source) const {
    const auto it =
        std::find_if(sources_.begin(), sources_.end(), [&](const SourceEntry& e) { return e.source == source; });
    return static_cast<std::size_t>(it - sources_.begin());
}

bool RunLoop::isStillAdded(const std::shared_ptr<FdSource>& source) const {
    std::lock_guard lock(mutex_);
    return sourceIndexLocked(source) < sources_.size();
}

RunLoop::SourceScan RunLoop::takeSourceScan() {
    if (spareScans_.empty()) return {};
    SourceScan scan = std::move(spareScans_.back());
    spareScans_.pop_back();
    return scan;
}

void RunLoop::giveBackSourceScan(SourceScan scan) {
    scan.sources.clear();  // lets go of the sources; the buffers stay for the next turn
    scan.fds.clear();
    spareScans_.push_back(std::move(scan));
}

bool RunLoop::scanReadySources(RunLoopMode mode, SourceScan& scan) {
    // The wait that just ended polled these very sources, and nothing has
    // run since: its answer stands, and a second poll would only repeat it.
    if (std::exchange(waitedReadiness_.fresh, false) && waitedReadiness_.mode == mode &&
        waitedReadiness_.version == sourcesVersion_.load()) {
        scan.sources.swap(waitedReadiness_.sources);
        scan.version = waitedReadiness_.version;
        scan.fds.assign(pollFds_.begin() + 1, pollFds_.end());
        return true;
    }
    scan.version = collectActiveSources(mode, scan.sources);
    if (scan.sources.empty()) return false;
    for (const auto& s : scan.sources) scan.fds.push_back(pollfd{s->fd_, pollEventsFor(s->wanted()), 0});
    return ::poll(scan.fds.data(), scan.fds.size(), 0) > 0;
}

bool RunLoop::runReadySources(RunLoopMode mode) {
    // The scan is this call's own: a callback may run the loop again, nested.
    SourceScan scan = takeSourceScan();
    bool ran = false;
    if (scanReadySources(mode, scan)) {
        for (std::size_t i = 0; i < scan.fds.size(); ++i) {
            if (scan.fds[i].revents == 0) continue;
            const auto& source = scan.sources[i];
            // An earlier callback of this turn may have removed it.
            if (sourcesVersion_.load() != scan.version && !isStillAdded(source)) continue;
            // A descriptor closed while still added would report itself for ever.
            if (scan.fds[i].revents & POLLNVAL) removeSource(source);
            if (source->callback_) source->callback_(source->fd_, readinessFrom(scan.fds[i].revents));
            ran = true;
        }
    }
    giveBackSourceScan(std::move(scan));
    return ran;
}

bool RunLoop::fireDueTimers(RunLoopMode mode) {
    if (timerCount_.load() == 0) return false;
    const base::Date turnNow = now();
    struct Due {
        base::Date date;
        std::uint64_t sequence;
        std::shared_ptr<Timer> timer;
    };
    std::vector<Due> due;
    std::vector<TimerEntry> invalid;
    {
        std::lock_guard lock(mutex_);
        auto firstInvalid = std::stable_partition(timers_.begin(), timers_.end(),
                                                  [](const TimerEntry& e) { return e.timer->isValid(); });
        std::move(firstInvalid, timers_.end(), std::back_inserter(invalid));
        timers_.erase(firstInvalid, timers_.end());
        timerCount_.store(timers_.size());
        for (const auto& entry : timers_) {
            if (!entry.modes.isActiveIn(mode) || !entry.timer->isDueCandidate(turnNow)) continue;
            if (auto date = entry.timer->pendingFireDate()) due.push_back(Due{*date, entry.sequence, entry.timer});
        }
    }
    invalid.clear();
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.date != b.date ? a.date < b.date : a.sequence < b.sequence;
    });
    bool fired = false;
    for (const auto& d : due) fired = d.timer->fireIfDue(turnNow) || fired;
    return fired;
}

// --- waiting ---------------------------------------------------------------

void RunLoop::waitUntil(RunLoopMode mode, base::Date limit) {
    base::Date wakeAt = limit;
    if (timerCount_.load() > 0) {
        if (auto next = nextTimerDate(mode)) wakeAt = std::min(wakeAt, *next);
    }
    Clock& c = clock();
    const base::Date current = c.now();

    if (VirtualClock* virtualClock = c.asVirtual()) {
        // Virtual time: take what has really arrived; when nothing has and no
        // background work may still post, jump straight to the next date.
        if (blockForEvents(mode, std::chrono::nanoseconds(0))) return;
        const bool mayReceiveWork = BackgroundWork::outstanding() > 0;
        if (mayReceiveWork || wakeAt >= base::Date::distantFuture()) {
            blockForEvents(mode, std::nullopt);
            return;
        }
        virtualClock->advanceTo(wakeAt);
        return;
    }

    if (wakeAt <= current) return;
    const double seconds = std::min(wakeAt - current, kLongestWaitSeconds);
    blockForEvents(mode, std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9)));
}

void RunLoop::waitForWork(RunLoopMode mode, std::chrono::steady_clock::time_point deadline) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    blockForEvents(mode, std::chrono::duration_cast<std::chrono::nanoseconds>(left), true);
}

bool RunLoop::spinForPost() const {
    // A loop fed by a busy poster would otherwise sleep and be woken for
    // nearly every post; a few microseconds of looking first avoids that.
    if (spinsBeforeWait_ < 0) spinsBeforeWait_ = spinsBeforeWaitHere();
    for (int i = 0; i < spinsBeforeWait_; ++i) {
        if (hasPosts_.load(std::memory_order_acquire)) return true;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    return false;
}

bool RunLoop::blockForEvents(RunLoopMode mode, std::optional<std::chrono::nanoseconds> timeout, bool watchOutside) {
    waitedReadiness_.fresh = false;
    const bool willBlock = !timeout || timeout->count() > 0;
    if (willBlock && spinForPost() && hasPendingTasks(mode)) return true;
    const bool arrived = pollSources(mode, timeout, watchOutside);
    // Unless the wait ended with a ready source, the sources are let go at
    // once: a source removed later must not live on in here.
    if (!waitedReadiness_.fresh) waitedReadiness_.sources.clear();
    return arrived;
}

bool RunLoop::pollSources(RunLoopMode mode, std::optional<std::chrono::nanoseconds> timeout, bool watchOutside) {
    auto& sources = waitedReadiness_.sources;
    const std::uint64_t version = collectActiveSources(mode, sources);
    pollFds_.clear();
    pollFds_.push_back(pollfd{wakeupFd_, POLLIN, 0});
    for (const auto& s : sources) pollFds_.push_back(pollfd{s->fd_, pollEventsFor(s->wanted()), 0});
    {
        // Posters wake the loop only while it waits (see post()); the flag is
        // set under the same lock that guards the queue, so no post is missed.
        std::lock_guard lock(mutex_);
        if (hasPendingTasksLocked(mode) || (watchOutside && std::exchange(changedOutside_, false))) return true;
        waiting_ = true;
        waitingForOutside_ = watchOutside;
    }
    timespec ts{};
    if (timeout) ts = toTimespec(*timeout);
    const int n = ::ppoll(pollFds_.data(), pollFds_.size(), timeout ? &ts : nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        waiting_ = false;
        waitingForOutside_ = false;
    }
    if (n <= 0) return false;
    if (pollFds_[0].revents & POLLIN) drainWakeup();
    if (std::any_of(pollFds_.begin() + 1, pollFds_.end(), [](const pollfd& p) { return p.revents != 0; })) {
        waitedReadiness_.version = version;
        waitedReadiness_.mode = mode;
        waitedReadiness_.fresh = true;
    }
    return true;
}

void RunLoop::wakeUp() {
    const std::uint64_t one = 1;
    const ssize_t written = ::write(wakeupFd_, &one, sizeof one);
    (void)written;  // a full counter already means "wake up"
}

void RunLoop::noteOutsideChange() {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        changedOutside_ = true;
        // A run()/runMode() wait is not woken: nothing it does looks at such
        // a change, and a network thread notes one for every load it starts.
        wake = waitingForOutside_ && std::exchange(waiting_, false);
    }
    if (wake) wakeUp();
}

void RunLoop::scheduleChanged() {
    if (loopInTurn == this) return;
    wakeUp();
}

void RunLoop::drainWakeup() {
    std::uint64_t value;
    const ssize_t got = ::read(wakeupFd_, &value, sizeof value);
    (void)got;  // nothing to read is fine
}

// --- scheduling ------------------------------------------------------------

void RunLoop::post(std::function<void()> task, ModeSet modes) { enqueue(std::span(&task, 1), modes); }

void RunLoop::postAll(std::vector<std::function<void()>> tasks, ModeSet modes) { enqueue(tasks, modes); }

void RunLoop::enqueue(std::span<std::function<void()>> tasks, ModeSet modes) {
    if (tasks.empty()) return;
    const bool counts = !isMain_;
    if (counts) {
        for (std::size_t i = 0; i < tasks.size(); ++i) BackgroundWork::begin(kPostedTaskWork);
    }
    bool wake;
    {
        std::lock_guard lock(mutex_);
        for (auto& task : tasks) tasks_.push_back(PostedTask{std::move(task), modes, counts});
        hasPosts_.store(true, std::memory_order_release);
        // One wake-up per wait: the first poster clears the flag, so the
        // posts that follow before the loop is up again cost no system call.
        wake = std::exchange(waiting_, false);
    }
    if (wake) wakeUp();
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode) {
    if (!timer || !timer->attach(shared_from_this(), now())) return;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(timers_.begin(), timers_.end(), [&](const TimerEntry& e) { return e.timer == timer; });
        if (it != timers_.end()) {
            it->modes.add(mode);
        } else {
            timers_.push_back(TimerEntry{timer, ModeSet(mode), nextSequence_++});
            timerCount_.store(timers_.size());
        }
    }
    scheduleChanged();
}

void RunLoop::addPort(const std::shared_ptr<Port>& port, RunLoopMode mode) {
    if (!port) return;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(ports_.begin(), ports_.end(), [&](const PortEntry& e) { return e.port == port; });
        if (it != ports_.end()) {
            it->modes.add(mode);
        } else {
            ports_.push_back(PortEntry{port, ModeSet(mode)});
        }
    }
    scheduleChanged();
}

void RunLoop::removePort(const std::shared_ptr<Port>& port, RunLoopMode mode) {
    {
        std::lock_guard lock(mutex_);
        // Modes are kept as a set; removing from one mode removes the port.
        std::erase_if(ports_, [&](const PortEntry& e) { return e.port == port; });
    }
    (void)mode;
    scheduleChanged();
}

void RunLoop::addSource(const std::shared_ptr<FdSource>& source, RunLoopMode mode) {
    if (!source) return;
    {
        std::lock_guard lock(mutex_);
        const std::size_t index = sourceIndexLocked(source);
        if (index < sources_.size()) {
            sources_[index].modes.add(mode);
        } else {
            sources_.push_back(SourceEntry{source, ModeSet(mode)});
            sourceCount_.store(sources_.size());
        }
        sourcesVersion_.fetch_add(1);
    }
    scheduleChanged();
}

void RunLoop::removeSource(const std::shared_ptr<FdSource>& source) {
    std::shared_ptr<FdSource> removed;  // let go outside the lock
    {
        std::lock_guard lock(mutex_);
        // A source is added once (addSource merges modes), so one entry at most.
        const std::size_t index = sourceIndexLocked(source);
        if (index == sources_.size()) return;
        removed = std::move(sources_[index].source);
        sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(index));
        sourceCount_.store(sources_.size());
        sourcesVersion_.fetch_add(1);
    }
    scheduleChanged();
}

void RunLoop::cancelPerforms(const void* target, const std::string_view* selector, const Argument* object) {
    std::vector<std::shared_ptr<Timer>> matches;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : timers_) {
            const auto& tag = entry.timer->performTag();
            if (!tag || tag->target != target) continue;
            if (selector && tag->selector != *selector) continue;
            if (object && !(tag->object == *object)) continue;
            matches.push_back(entry.timer);
        }
    }
    // Outside the lock: releasing a target may run its destructor.
    for (const auto& timer : matches) timer->invalidate();
}

// --- queries -----------------------------------------------------------------

bool RunLoop::hasPendingTasksLocked(RunLoopMode mode) const {
    const auto active = [mode](const PostedTask& t) { return t.modes.isActiveIn(mode); };
    const auto pending = pendingTaken();
    return std::any_of(pending.begin(), pending.end(), active) || std::any_of(tasks_.begin(), tasks_.end(), active);
}

std::size_t RunLoop::pendingTaskCount(RunLoopMode mode) const {
    const auto active = [mode](const PostedTask& t) { return t.modes.isActiveIn(mode); };
    std::lock_guard lock(mutex_);
    const auto pending = pendingTaken();
    return static_cast<std::size_t>(std::count_if(pending.begin(), pending.end(), active) +
                                    std::count_if(tasks_.begin(), tasks_.end(), active));
}

bool RunLoop::hasPendingTasks(RunLoopMode mode) const {
    std::lock_guard lock(mutex_);
    return hasPendingTasksLocked(mode);
}

std::optional<base::Date> RunLoop::nextTimerDate(RunLoopMode mode) const {
    std::optional<base::Date> earliest;
    std::lock_guard lock(mutex_);
    for (const auto& entry : timers_) {
        if (!entry.modes.isActiveIn(mode)) continue;
        if (auto date = entry.timer->pendingFireDate()) {
            if (!earliest || *date < *earliest) earliest = date;
        }
    }
    return earliest;
}

bool RunLoop::hasScheduledWork(RunLoopMode mode) const {
    // The main loop always has the main queue's port in the common modes.
    if (isMain_ && mode.isCommon()) return true;
    std::lock_guard lock(mutex_);
    if (hasPendingTasksLocked(mode)) return true;
    for (const auto& e : timers_) {
        if (e.modes.isActiveIn(mode) && e.timer->isValid()) return true;
    }
    for (const auto& e : ports_) {
        if (e.modes.isActiveIn(mode)) return true;
    }
    for (const auto& e : sources_) {
        if (e.modes.isActiveIn(mode)) return true;
    }
    return false;
}

void RunLoop::reset() {
    std::vector<PostedTask> tasks(std::make_move_iterator(pendingTaken().begin()),
                                  std::make_move_iterator(pendingTaken().end()));
    taken_.clear();
    takenHead_ = 0;
    std::vector<TimerEntry> timers;
    std::vector<SourceEntry> sources;
    std::vector<PortEntry> ports;
    {
        std::lock_guard lock(mutex_);
        std::move(tasks_.begin(), tasks_.end(), std::back_inserter(tasks));
        tasks_.clear();
        timers.swap(timers_);
        sources.swap(sources_);
        ports.swap(ports_);
        timerCount_.store(0);
        sourceCount_.store(0);
        sourcesVersion_.fetch_add(1);
    }
    waitedReadiness_ = {};
    stopRequests_.store(0);
    for (auto& entry : timers) entry.timer->invalidate();
    for (auto& task : tasks) {
        task.fn = nullptr;
        if (task.countsAsBackgroundWork) BackgroundWork::end(kPostedTaskWork);
    }
    drainWakeup();
}

}  // namespace rt
