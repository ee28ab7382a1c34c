#include "backend/ConnectionPool.h"

#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace backend {

namespace {

// Whether bytes the serving thread has not read yet wait on the socket: a
// request has begun, though the thread has not seen it.
bool hasUnreadBytes(int fd) {
    int pending = 0;
    return ::ioctl(fd, FIONREAD, &pending) == 0 && pending > 0;
}

}  // namespace

void PooledConnection::setAwaitingNextRequest(bool awaiting) {
    std::lock_guard lock(mutex_);
    awaiting_ = awaiting;
    if (awaiting) {
        awaitingSince_ = std::chrono::steady_clock::now();
    }
}

bool PooledConnection::shutDown(bool onlyIfAwaiting) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0 || shutDown_ || (onlyIfAwaiting && (!awaiting_ || hasUnreadBytes(fd_)))) {
        return false;
    }
    ::shutdown(fd_, SHUT_RDWR);  // also wakes a send() to a client that does not read
    shutDown_ = true;
    return true;
}

void PooledConnection::close() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

ConnectionPool::ConnectionPool(std::size_t maxThreads, Serve serve)
    : maxThreads_(std::max<std::size_t>(maxThreads, 1)), serve_(std::move(serve)) {
    finishedFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

ConnectionPool::~ConnectionPool() {
    stop();
    if (finishedFd_ >= 0) {
        ::close(finishedFd_);
    }
}

void ConnectionPool::drainFinished() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto got = ::read(finishedFd_, &count, sizeof count);
}

bool ConnectionPool::hasRoom() const {
    std::lock_guard lock(mutex_);
    return idleThreads_ + startingThreads_ > queued_.size() || (threads_.size() < maxThreads_ && !cannotGrow_);
}

bool ConnectionPool::add(int fd, bool secure) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return false;
    }
    if (idleThreads_ + startingThreads_ <= queued_.size() && threads_.size() < maxThreads_) {
        try {
            threads_.emplace_back([this] { run(); });
            ++startingThreads_;  // the thread waits for the lock held here before it counts itself
        } catch (const std::system_error&) {
            // Out of threads: the ones there are serve it when one is free.
            cannotGrow_ = true;
            if (threads_.empty()) {
                return false;
            }
        }
    }
    queued_.push_back(std::make_unique<PooledConnection>(fd, secure));
    work_.notify_one();
    return true;
}

void ConnectionPool::run() {
    std::unique_lock lock(mutex_);
    --startingThreads_;
    for (;;) {
        ++idleThreads_;
        work_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        --idleThreads_;
        if (stopping_) {
            return;
        }
        auto connection = std::move(queued_.front());
        queued_.pop_front();
        const auto place = serving_.insert(serving_.end(), connection.get());
        lock.unlock();

        try {
            serve_(*connection);
        } catch (const std::exception&) {
            // Out of memory for one request, say: that connection closes and the server goes on.
        }
        connection->close();

        lock.lock();
        serving_.erase(place);
        cannotGrow_ = false;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(finishedFd_, &one, sizeof one);
    }
}

bool ConnectionPool::closeAnAwaitingConnection() {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::chrono::steady_clock::time_point, PooledConnection*>> awaiting;
    for (auto* connection : serving_) {
        std::lock_guard connectionLock(connection->mutex_);
        if (connection->awaiting_ && !connection->shutDown_) {
            awaiting.emplace_back(connection->awaitingSince_, connection);
        }
    }
    std::stable_sort(awaiting.begin(), awaiting.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // One may have received a request since: it is left alone.
    return std::any_of(awaiting.begin(), awaiting.end(),
                       [](const auto& entry) { return entry.second->shutDown(/*onlyIfAwaiting=*/true); });
}

void ConnectionPool::stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto* connection : serving_) {
            connection->shutDown(/*onlyIfAwaiting=*/false);
        }
        threads.swap(threads_);
    }
    work_.notify_all();
    for (auto& thread : threads) {
        thread.join();
    }
    std::lock_guard lock(mutex_);
    for (auto& connection : queued_) {
        connection->close();
    }
    queued_.clear();
    idleThreads_ = 0;
}

std::size_t ConnectionPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

}  // namespace backend
