/*
 * Checks how the main loop treats sources that watch a file descriptor: calls once a pipe is
 * readable, removal in the middle of a turn, and release after removal. Bytes written to a pipe
 * make its source ready, and the callback reads them back so that the descriptor is no longer
 * ready. Callbacks capture locals by reference, so each test removes its sources before it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>

#include "platform/runloop/Dispatch.h"
#include "platform/runloop/RunLoop.h"
#include "platform/testing/MainLoop.h"

namespace {

using rt::RunLoop;

// A pipe closed with the test.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(fds.data()), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // A copy would close the same two descriptors a second time.
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int in() const { return fds[0]; }
    void write(char c) const { EXPECT_EQ(::write(fds[1], &c, 1), 1); }
    // The read end is at index 0 and the write end at index 1, as pipe() fills them.
    std::array<int, 2> fds{};
};

class FdSourceTest : public ::testing::Test {
protected:
    testkit::MainLoop loop;
};

TEST_F(FdSourceTest, AReadySourceRemovedByAnEarlierCallbackOfTheTurnIsNotCalled) {
    Pipe first;
    Pipe second;
    std::string calls;
    // Declared ahead of the first callback, which captures it by reference and sees the source
    // assigned further down.
    std::shared_ptr<rt::FdSource> secondSource;
    auto firstSource = rt::FdSource::create(first.in(), rt::FdEvents::Readable, [&](int fd, rt::FdEvents) {
        char c;
        if (::read(fd, &c, 1) == 1) calls += c;
        RunLoop::main().removeSource(secondSource);
    });
    secondSource = rt::FdSource::create(second.in(), rt::FdEvents::Readable, [&](int fd, rt::FdEvents) {
        char c;
        if (::read(fd, &c, 1) == 1) calls += c;
    });
    RunLoop::main().addSource(firstSource, rt::kDefaultMode);
    RunLoop::main().addSource(secondSource, rt::kDefaultMode);
    first.write('a');
    // Both bytes are written before the loop turns, so both sources can be ready in the same turn
    // when the first callback removes the second.
    second.write('b');

    EXPECT_TRUE(loop.runUntil([&] { return !calls.empty(); }));
    // Further turns give a wrongly kept second source the chance to add its "b".
    loop.runUntilIdle();

    EXPECT_EQ(calls, "a");
    RunLoop::main().removeSource(firstSource);
}

TEST_F(FdSourceTest, EachReadySourceIsCalledOncePerReadinessAcrossTurns) {
    Pipe pipe;
    std::string received;
    auto source = rt::FdSource::create(pipe.in(), rt::FdEvents::Readable, [&](int fd, rt::FdEvents ready) {
        char c;
        if (any(ready & rt::FdEvents::Readable) && ::read(fd, &c, 1) == 1) received += c;
    });
    RunLoop::main().addSource(source, rt::kDefaultMode);

    for (char c : std::string("xyz")) {
        pipe.write(c);
        // The next byte is written only after this one has arrived, so each byte is a new
        // readiness and not part of a batch.
        EXPECT_TRUE(loop.runUntil([&] { return !received.empty() && received.back() == c; })) << c;
    }
    EXPECT_EQ(received, "xyz");
    RunLoop::main().removeSource(source);
}

TEST_F(FdSourceTest, ARemovedSourceIsLetGoThoughTheLastWaitWatchedIt) {
    Pipe pipe;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    auto source = rt::FdSource::create(pipe.in(), rt::FdEvents::Readable, [token](int, rt::FdEvents) {});
    // From here the callback's copy is the only owner, so the token expires exactly when the
    // source and its callback are destroyed.
    token.reset();
    RunLoop::main().addSource(source, rt::kDefaultMode);
    // The loop waits with the source watched until a post from another
    // thread wakes it; the source itself never becomes ready.
    bool woken = false;
    rt::DispatchQueue::global()->async([&] { rt::postToMainLoop([&] { woken = true; }); });
    ASSERT_TRUE(loop.runUntil([&] { return woken; }));

    RunLoop::main().removeSource(source);
    // Drops the test's own reference; if the loop still held the source from its last wait, the
    // token would live on.
    source.reset();

    EXPECT_TRUE(watched.expired());
}

}  // namespace
