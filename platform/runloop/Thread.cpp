/*
 * Ties a system thread to a Thread object through a thread-local pointer and recognises the main
 * thread by a stored id. A Thread gets its loop at construction, so work can be queued before
 * start() launches a detached system thread that keeps the object alive, names itself and runs the
 * body. A thread started elsewhere gets its object on its first call to current().
 * performOnThread() posts to the target's loop and, when asked to wait, blocks until the call has
 * run.
 */
#include "platform/runloop/Thread.h"

#include <pthread.h>

#include <condition_variable>
#include <thread>

#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/RunLoop.h"

namespace rt {

namespace {

thread_local std::shared_ptr<Thread> currentThread;

// A default id matches no running thread, so isMainThread() is false everywhere until
// makeCurrentThreadMain() stores one. The object is never deleted, so detached threads can still
// read it during exit.
std::atomic<std::thread::id>& mainThreadId() {
    static auto* id = new std::atomic<std::thread::id>();
    return *id;
}

}  // namespace

Thread::Thread(std::function<void()> body, bool isMain)
    : body_(std::move(body)), isMain_(isMain), runLoop_(RunLoop::make(isMain)) {}

std::shared_ptr<Thread> Thread::create(std::function<void()> body) {
    return std::shared_ptr<Thread>(new Thread(std::move(body), false));
}

namespace {
constexpr std::string_view kDetachedThreadWork = "detached thread";
}  // namespace

void Thread::detach(std::function<void()> body) {
    BackgroundWork::begin(kDetachedThreadWork);
    auto thread = create([body = std::move(body)]() mutable {
        {
            // The Thread keeps this closure in body_, so the body is moved to a local whose scope
            // ends before end() is called.
            auto run = std::move(body);
            run();
        }  // what the body held is released before the work stops counting
        BackgroundWork::end(kDetachedThreadWork);
    });
    thread->start();
}

std::shared_ptr<Thread> Thread::main() {
    static auto* mainThread = [] {
        auto* t = new std::shared_ptr<Thread>(new Thread({}, true));
        (*t)->name_ = "main";
        return t;
    }();
    return *mainThread;
}

std::shared_ptr<Thread> Thread::adoptCurrent() {
    auto t = std::shared_ptr<Thread>(new Thread({}, false));
    // The system thread already runs, so a later start() must not launch a second one.
    t->started_.store(true);
    return t;
}

std::shared_ptr<Thread> Thread::current() {
    if (!currentThread) currentThread = isMainThread() ? main() : adoptCurrent();
    return currentThread;
}

bool Thread::isMainThread() { return mainThreadId().load() == std::this_thread::get_id(); }

void Thread::makeCurrentThreadMain() {
    mainThreadId().store(std::this_thread::get_id());
    currentThread = main();
    currentThread->started_.store(true);
}

void Thread::start() {
    // The exchange lets just one of several racing callers go on.
    if (started_.exchange(true)) return;
    std::thread([self = shared_from_this()] {
        currentThread = self;
        self->applySystemName();
        if (self->body_) self->body_();
        self->finished_.store(true);
    }).detach();
}

void Thread::setName(std::string name) {
    {
        std::lock_guard lock(mutex_);
        name_ = std::move(name);
    }
    // The lock is released by now because applySystemName() takes it again through name().
    if (currentThread.get() == this) applySystemName();
}

std::string Thread::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void Thread::applySystemName() const {
    // The system keeps at most 15 bytes of a thread's name.
    const std::string shortName = name().substr(0, 15);
    if (!shortName.empty()) pthread_setname_np(pthread_self(), shortName.c_str());
}

bool isMainThread() { return Thread::isMainThread(); }

void performOnMainThread(std::function<void()> call, WaitUntilDone wait) {
    performOnThread(*Thread::main(), std::move(call), wait, kCommonModes);
}

void performOnThread(Thread& thread, std::function<void()> call, WaitUntilDone wait, ModeSet modes) {
    if (wait == WaitUntilDone::No) {
        thread.runLoop().post(std::move(call), modes);
        return;
    }
    // Waiting here for our own loop would deadlock, since it cannot turn while this call blocks.
    if (Thread::current().get() == &thread) {
        call();
        return;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable ran;
        bool done = false;
    };
    // Shared ownership, because the waiter can see done and return before the other thread reaches
    // notify_all().
    auto done = std::make_shared<Done>();
    thread.runLoop().post(
        [call = std::move(call), done] {
            call();
            {
                std::lock_guard lock(done->mutex);
                done->done = true;
            }
            done->ran.notify_all();
        },
        modes);
    std::unique_lock lock(done->mutex);
    done->ran.wait(lock, [&] { return done->done; });
}

}  // namespace rt
