#pragma once

// The network thread: one rt::Thread whose run loop drives every
// connection's easy handle through one libcurl multi handle. curl's sockets
// are FdSources of that loop and its time-out a timer of that loop; other
// threads hand work over with posts, which wake the loop. Internal.

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/base/Date.h"
#include "platform/net/URLConnection.h"
#include "platform/net/internal/Easy.h"

namespace rt {
class FdSource;
class RunLoop;
class Timer;
enum class FdEvents : unsigned;
}  // namespace rt

namespace net::internal {

// One connection's load on the network thread. It retains its connection
// for as long as it lives (it reads the connection's request in place);
// once the load has ended or been cancelled nothing more reaches the
// connection.
// Its easy handles are made, driven and freed on the network thread only:
// libcurl allocates as it drives a handle, and memory that one thread
// allocates and another frees costs both of them allocator locks.
// A redirect is followed by the same Transfer with a fresh easy handle, once
// the connection's delegate has agreed to it; meanwhile the Transfer waits
// in the Loader without a handle, and nothing of the next request is sent.
class Transfer final : public TransferSink, public std::enable_shared_from_this<Transfer> {
public:
    explicit Transfer(std::shared_ptr<URLConnection> connection);

    // Network thread: makes the easy handle for the request; false (and the
    // load has failed) when the request cannot be loaded.
    bool prepare();
    bool isPrepared() const { return easy_ != nullptr; }
    EasyTransfer& easy() { return *easy_; }
    CURL* handle() const { return easy_ ? easy_->handle() : nullptr; }
    bool isCancelled() const { return released_ || connection_->isCancelled(); }
    // Where the load stands among the loads started so far (1 for the
    // first); set once when the loader first starts it, kept across
    // redirects.
    std::uint64_t startOrder() const { return startOrder_; }
    void noteStarted(std::uint64_t order) {
        if (startOrder_ == 0) startOrder_ = order;
    }
    void onResponse(std::shared_ptr<const URLResponse> response) override;
    void onData(const char* bytes, std::size_t size) override;
    void onBodySent(std::int64_t bytesWritten, std::int64_t totalWritten, std::int64_t totalExpected) override;
    void onSecureConnection(const URL& url) override;
    // The end of the load: one terminal call, then nothing more; or, for a
    // redirect, the question to the delegate.
    void complete(CURLcode code);
    // Network thread: the delegate's answer about the redirect asked last:
    // the request to send next, or nothing (the load ends with the
    // redirect's reply).
    void resumeRedirect(std::optional<URLRequest> next);
    void fail(fnd::Error error);
    void release() { released_ = true; }

private:
    // On the network thread, after the easy handle has left the multi handle.
    void askAboutRedirect(URLRequest next);

    // The request to send next: the connection's own, or the one a redirect
    // asked for.
    const URLRequest& request() const { return redirected_ ? *redirected_ : connection_->originalRequest(); }

    const std::shared_ptr<URLConnection> connection_;
    std::optional<URLRequest> redirected_;
    bool released_ = false;
    std::unique_ptr<EasyTransfer> easy_;  // reads request(): declared after it, so it goes first
    int redirects_ = 0;
    // The last reply delivered (a redirect's, when one is asked about).
    std::shared_ptr<const URLResponse> lastResponse_;
    bool trustReported_ = false;
    std::uint64_t startOrder_ = 0;
};

// Delegate calls made while the network thread handles one event go to each
// target loop in one post (one lock, at most one wake-up), each call still a
// task of its own there.
class DeliveryBatch {
public:
    // On the network thread while batching: queued; elsewhere: posted at once.
    // `modeKey` tells mode sets apart (one bit per mode id).
    static void post(const std::shared_ptr<rt::RunLoop>& loop, rt::ModeSet modes, std::uint64_t modeKey,
                     std::function<void()> task);
    // Starts batching on this thread; flush() posts what was queued.
    static void begin();
    static void flush();
};

class Loader {
public:
    static Loader& shared();

    // Any thread: the transfer starts on the network thread's next turn.
    void add(std::shared_ptr<Transfer> transfer);
    // Any thread: the transfer is dropped on the network thread's next turn.
    void cancel(std::weak_ptr<Transfer> transfer);
    // Any thread: `task` runs on the network thread after everything posted
    // to it so far, and after the deliveries those turns batched.
    void afterPostedWork(std::function<void()> task);
    // Network thread: a transfer whose easy handle was replaced (a redirect)
    // joins the multi handle again.
    void reattach(const std::shared_ptr<Transfer>& transfer) { attachBatched(transfer); }
    // Network thread: keeps a transfer that waits for its delegate's answer
    // about a redirect.
    void holdForRedirect(const std::shared_ptr<Transfer>& transfer) { awaitingRedirect_.push_back(transfer); }
    // Any thread: the delegate's answer, handed to the waiting transfer on
    // the network thread's next turn (nothing when it has been cancelled).
    void resumeRedirect(std::weak_ptr<Transfer> transfer, std::optional<URLRequest> next);

    std::shared_ptr<rt::Thread> thread() const { return thread_; }
    EasyHandlePool& handles() { return handles_; }
    URLConnection::LoaderStatistics statistics() const;
    void resetPeak();

private:
    Loader();
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* self, void* socketData);
    static int onTimer(CURLM* multi, long timeoutMs, void* self);

    // --- network thread only ---
    void attach(const std::shared_ptr<Transfer>& transfer);
    void attachBatched(const std::shared_ptr<Transfer>& transfer);
    void detach(CURL* easy);
    void socketReady(int fd, rt::FdEvents ready);
    void timerFired();
    void drive(curl_socket_t socket, int events);
    void collectFinished();
    static bool monotonicClockIsBelowZero();
    void driveEveryTransfer();
    void checkIdleTimeouts();
    void noteDrivingThread();
    void applyCurlTimer();
    void sizeConnectionPool();

    CURLM* multi_ = nullptr;
    EasyHandlePool handles_;
    std::shared_ptr<rt::Thread> thread_;
    std::shared_ptr<rt::Timer> curlTimer_;
    std::shared_ptr<rt::Timer> idleCheck_;
    base::Date curlDeadline_ = base::Date::distantFuture();
    base::Date appliedDeadline_ = base::Date::distantFuture();
    // Keyed by easy handle, in no useful order: whatever reports on several
    // transfers goes by their start order.
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> transfers_;
    std::uint64_t loadsStarted_ = 0;
    std::unordered_map<curl_socket_t, std::shared_ptr<rt::FdSource>> sources_;
    // Transfers waiting for their delegate's answer about a redirect.
    std::vector<std::shared_ptr<Transfer>> awaitingRedirect_;
    // Takes `transfer` out of awaitingRedirect_; null when it is not there.
    std::shared_ptr<Transfer> takeAwaitingRedirect(const std::shared_ptr<Transfer>& transfer);
    std::thread::id drivingThread_;
    std::size_t pooledForPeak_ = 0;
    long appliedPoolSize_ = -1;

    mutable std::mutex statsMutex_;
    URLConnection::LoaderStatistics stats_;
};

}  // namespace net::internal
