#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/runloop/RunLoopMode.h"

namespace rt {

class RunLoop;

enum class WaitUntilDone { No, Yes };

// A thread with its own run loop. Threads made here are detached: nothing joins
// them. Every thread, also one not made here, has a Thread object
// (Thread::current()).
//
// A long-lived worker with a loop, such as the network thread:
//   auto t = Thread::create([] {
//       RunLoop::current().addPort(Port::create(), kDefaultMode);
//       RunLoop::current().run();
//   });
//   t->setName("QVNetworking");
//   t->start();
class Thread : public std::enable_shared_from_this<Thread> {
public:
    // A thread that will run `body` once started.
    static std::shared_ptr<Thread> create(std::function<void()> body);
    // Starts a thread running `body` at once. It counts as background work
    // (see BackgroundWork) until `body` returns.
    static void detach(std::function<void()> body);

    static std::shared_ptr<Thread> current();
    static std::shared_ptr<Thread> main();
    static bool isMainThread();
    // Makes the calling thread the main thread: its loop becomes
    // RunLoop::main(). The application's main() calls it first thing; the test
    // kit calls it for the test thread.
    static void makeCurrentThreadMain();

    void start();
    // Also names the system thread (first 15 bytes) when called on that thread
    // or before start().
    void setName(std::string name);
    std::string name() const;
    bool isMain() const { return isMain_; }
    bool isStarted() const { return started_.load(); }
    bool isFinished() const { return finished_.load(); }

    // The thread's loop. It exists from creation, so work can be posted to a
    // thread before it runs its loop.
    RunLoop& runLoop() const { return *runLoop_; }

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

private:
    Thread(std::function<void()> body, bool isMain);
    static std::shared_ptr<Thread> adoptCurrent();
    void applySystemName() const;

    std::function<void()> body_;
    const bool isMain_;
    std::shared_ptr<RunLoop> runLoop_;
    mutable std::mutex mutex_;
    std::string name_;
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
};

bool isMainThread();

// Runs `call` on the main thread's loop in the common modes, after the calls
// posted before it (FIFO). With WaitUntilDone::Yes the caller waits until it
// ran; from the main thread itself, Yes runs it inline at once.
void performOnMainThread(std::function<void()> call, WaitUntilDone wait = WaitUntilDone::No);
// The same for any thread's loop; the call runs when that loop runs in one of
// `modes`. Yes from the target thread itself runs inline.
void performOnThread(Thread& thread, std::function<void()> call, WaitUntilDone wait = WaitUntilDone::No,
                     ModeSet modes = kCommonModes);

}  // namespace rt
