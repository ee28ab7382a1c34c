#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

// One accepted socket while a pool thread serves it.
class PooledConnection {
public:
    PooledConnection(int fd, bool secure) : fd_(fd), secure_(secure) {}

    int fd() const { return fd_; }
    bool secure() const { return secure_; }

    // The serving thread says when the connection waits for a request with
    // nothing of it received (a new connection, or one kept alive after an
    // answer): such a connection may be closed to make room for a new one,
    // unless bytes of a request already wait on its socket.
    void setAwaitingNextRequest(bool awaiting);

private:
    friend class ConnectionPool;
    // Shuts the socket down (its serving thread then sees it closed);
    // `onlyIfAwaiting` leaves a connection that is busy alone.
    bool shutDown(bool onlyIfAwaiting);
    void close();

    std::mutex mutex_;  // guards fd_ between the serving thread's close and another thread's shutdown
    int fd_;
    const bool secure_;
    bool awaiting_ = false;
    bool shutDown_ = false;
    std::chrono::steady_clock::time_point awaitingSince_{};
};

// At most `maxThreads` threads, each serving one connection at a time from
// accept to close. Threads start as connections need them and are kept for
// the next one. The acceptor hands over a connection only while hasRoom(), so
// a connection never waits in a queue behind a busy one: the rest wait in the
// kernel's listen backlog, and the acceptor may close a connection that only
// waits for a request (new, or kept alive after an answer) to make room.
class ConnectionPool {
public:
    using Serve = std::function<void(PooledConnection&)>;

    ConnectionPool(std::size_t maxThreads, Serve serve);
    ~ConnectionPool();  // stop()
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // Readable (an eventfd) each time a thread has finished a connection:
    // the acceptor polls it to learn that there is room again.
    int finishedFd() const { return finishedFd_; }
    // Clears finishedFd()'s readiness.
    void drainFinished();
    // Whether a connection handed over now is served at once.
    bool hasRoom() const;
    // Takes over an accepted socket. False when no thread could be started
    // and none runs: the socket is left to the caller.
    bool add(int fd, bool secure);
    // Shuts down the connection that has waited longest for a request with
    // nothing of it received; false when no connection waits.
    bool closeAnAwaitingConnection();
    // Shuts every socket down, joins every thread and closes what was queued.
    void stop();
    std::size_t threadCount() const;

private:
    void run();

    const std::size_t maxThreads_;
    const Serve serve_;
    int finishedFd_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::vector<std::thread> threads_;
    std::size_t idleThreads_ = 0;
    // Threads made and not yet waiting for work: each takes a queued
    // connection, so they count as room like idle ones (else a burst whose
    // threads start slowly would look like a full pool).
    std::size_t startingThreads_ = 0;
    bool cannotGrow_ = false;  // the last thread start failed; tried again once a thread is free
    bool stopping_ = false;
    std::deque<std::unique_ptr<PooledConnection>> queued_;
    std::list<PooledConnection*> serving_;
};

}  // namespace backend
