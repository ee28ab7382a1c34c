#include "platform/net/internal/Loader.h"

#include <algorithm>

#include "platform/net/NetworkActivity.h"
#include "platform/net/URLError.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopSource.h"
#include "platform/runloop/Thread.h"
#include "platform/runloop/Timer.h"

namespace net::internal {

namespace {
// A repeating timer with this interval fires once and then only when re-armed.
constexpr double kNeverAgain = 1e9;
// How often the network thread looks for loads idle beyond their time-out.
constexpr double kIdleCheckInterval = 0.05;
// The most idle connections kept for the busiest moment seen so far.
constexpr std::size_t kMostPooledConnections = 256;

rt::FdEvents eventsFor(int what) {
    rt::FdEvents events = rt::FdEvents::None;
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) events = events | rt::FdEvents::Readable;
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) events = events | rt::FdEvents::Writable;
    return events;
}

int curlEventsFor(rt::FdEvents ready) {
    int events = 0;
    if (rt::any(ready & rt::FdEvents::Readable)) events |= CURL_CSELECT_IN;
    if (rt::any(ready & rt::FdEvents::Writable)) events |= CURL_CSELECT_OUT;
    if (rt::any(ready & rt::FdEvents::Error)) events |= CURL_CSELECT_ERR;
    return events;
}
}  // namespace

// --- DeliveryBatch ----------------------------------------------------------------

namespace {
struct PendingBatch {
    std::shared_ptr<rt::RunLoop> loop;
    rt::ModeSet modes;
    std::uint64_t modeKey;
    std::vector<std::function<void()>> tasks;
};
thread_local bool batching = false;
thread_local std::vector<PendingBatch>* pending = nullptr;
}  // namespace

void DeliveryBatch::post(const std::shared_ptr<rt::RunLoop>& loop, rt::ModeSet modes, std::uint64_t modeKey,
                         std::function<void()> task) {
    if (!batching) return loop->post(std::move(task), modes);
    for (auto& batch : *pending) {
        if (batch.loop == loop && batch.modeKey == modeKey) {
            batch.tasks.push_back(std::move(task));
            return;
        }
    }
    pending->push_back(PendingBatch{loop, modes, modeKey, {}});
    pending->back().tasks.push_back(std::move(task));
}

void DeliveryBatch::begin() {
    if (pending == nullptr) pending = new std::vector<PendingBatch>();  // the network thread's, for its lifetime
    batching = true;
}

void DeliveryBatch::flush() {
    batching = false;
    // Each call stays a task of its own on the target loop, so a nested run
    // started by one call goes on with the next ones in order.
    for (auto& batch : *pending) batch.loop->postAll(std::move(batch.tasks), batch.modes);
    pending->clear();
}

// --- Transfer ------------------------------------------------------------------

Transfer::Transfer(std::shared_ptr<URLConnection> connection) : connection_(std::move(connection)) {}

bool Transfer::prepare() {
    easy_.reset();  // its handle goes back to the pool first
    easy_ = std::make_unique<EasyTransfer>(request(), *this, &Loader::shared().handles());
    if (const auto& error = easy_->setupError()) {
        fail(*error);
        return false;
    }
    return true;
}

void Transfer::onResponse(std::shared_ptr<const URLResponse> response) {
    lastResponse_ = response;
    if (!isCancelled()) connection_->deliverResponse(std::move(response));
}

void Transfer::onData(const char* bytes, std::size_t size) {
    if (!isCancelled()) connection_->deliverData(base::Data(bytes, bytes + size));
}

void Transfer::onBodySent(std::int64_t bytesWritten, std::int64_t totalWritten, std::int64_t totalExpected) {
    if (!isCancelled()) connection_->deliverBodySent(bytesWritten, totalWritten, totalExpected);
}

void Transfer::onSecureConnection(const URL& url) {
    // One server-trust challenge per load, for the first secure host.
    if (trustReported_ || isCancelled()) return;
    trustReported_ = true;
    connection_->deliverServerTrustChallenge(url);
}

void Transfer::complete(CURLcode code) {
    if (isCancelled()) return release();
    if (code == CURLE_OK && easy_->redirect()) return askAboutRedirect(*easy_->redirect());
    if (code == CURLE_OK) {
        easy_->completeResponse();
        connection_->deliverFinish();
    } else {
        connection_->deliverFailure(easy_->errorFor(code));
    }
    release();
}

void Transfer::askAboutRedirect(URLRequest next) {
    if (++redirects_ > kMaximumRedirects) return fail(urlError(kURLErrorHTTPTooManyRedirects, next.url()));
    easy_.reset();  // its handle goes back to the pool while the delegate decides
    Loader::shared().holdForRedirect(shared_from_this());
    connection_->deliverRedirect(std::move(next), lastResponse_, weak_from_this());
}

void Transfer::resumeRedirect(std::optional<URLRequest> next) {
    if (isCancelled()) return release();
    if (!next) {
        // Not followed: the redirect's reply, delivered already, is the answer.
        connection_->deliverFinish();
        return release();
    }
    redirected_ = std::move(*next);
    if (prepare()) Loader::shared().reattach(shared_from_this());
}

void Transfer::fail(fnd::Error error) {
    if (!isCancelled()) connection_->deliverFailure(std::move(error));
    release();
}

// --- Loader --------------------------------------------------------------------

Loader& Loader::shared() {
    static Loader* loader = new Loader();  // lives for the process, as its thread does
    return *loader;
}

Loader::Loader() : handles_(kMostPooledConnections) {
    ensureCurlInitialised();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Loader::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Loader::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);

    thread_ = rt::Thread::create([] {
        rt::RunLoop::current().addPort(rt::Port::create(), rt::kDefaultMode);
        rt::RunLoop::current().run();
    });
    thread_->setName("NetLoader");
    curlTimer_ = rt::Timer::timer(kNeverAgain, rt::Repeats::Yes, [this](rt::Timer&) { timerFired(); });
    curlTimer_->setFireDate(base::Date::distantFuture());
    idleCheck_ = rt::Timer::timer(kIdleCheckInterval, rt::Repeats::Yes, [this](rt::Timer&) { checkIdleTimeouts(); });
    idleCheck_->setFireDate(base::Date::distantFuture());
    thread_->runLoop().addTimer(curlTimer_, rt::kDefaultMode);
    thread_->runLoop().addTimer(idleCheck_, rt::kDefaultMode);
    thread_->start();
}

void Loader::add(std::shared_ptr<Transfer> transfer) {
    thread_->runLoop().post([this, transfer = std::move(transfer)] { attach(transfer); }, rt::kDefaultMode);
}

void Loader::cancel(std::weak_ptr<Transfer> transfer) {
    thread_->runLoop().post(
        [this, transfer = std::move(transfer)] {
            if (auto strong = transfer.lock()) {
                strong->release();
                takeAwaitingRedirect(strong);
                detach(strong->handle());
                applyCurlTimer();
            }
        },
        rt::kDefaultMode);
}

void Loader::afterPostedWork(std::function<void()> task) { thread_->runLoop().post(std::move(task), rt::kDefaultMode); }

void Loader::resumeRedirect(std::weak_ptr<Transfer> transfer, std::optional<URLRequest> next) {
    thread_->runLoop().post(
        [this, transfer = std::move(transfer), next = std::move(next)]() mutable {
            const auto strong = transfer.lock();
            if (!strong || !takeAwaitingRedirect(strong)) return;
            noteDrivingThread();
            DeliveryBatch::begin();
            strong->resumeRedirect(std::move(next));
            applyCurlTimer();
            DeliveryBatch::flush();
        },
        rt::kDefaultMode);
}

std::shared_ptr<Transfer> Loader::takeAwaitingRedirect(const std::shared_ptr<Transfer>& transfer) {
    const auto it = std::find(awaitingRedirect_.begin(), awaitingRedirect_.end(), transfer);
    if (it == awaitingRedirect_.end()) return nullptr;
    std::shared_ptr<Transfer> taken = std::move(*it);
    awaitingRedirect_.erase(it);
    return taken;
}

void Loader::attach(const std::shared_ptr<Transfer>& transfer) {
    noteDrivingThread();
    DeliveryBatch::begin();
    attachBatched(transfer);
    applyCurlTimer();
    DeliveryBatch::flush();
}

void Loader::attachBatched(const std::shared_ptr<Transfer>& transfer) {
    if (transfer->isCancelled()) return transfer->release();
    if (!transfer->isPrepared() && !transfer->prepare()) return;
    CURL* easy = transfer->handle();
    transfer->easy().noteActivity();
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return transfer->fail(urlError(kURLErrorUnknown, std::nullopt));
    if (transfers_.empty()) idleCheck_->setFireDate(thread_->runLoop().now() + kIdleCheckInterval);
    transfers_.emplace(easy, transfer);
    transfer->noteStarted(++loadsStarted_);
    sizeConnectionPool();
    NetworkActivity::loadStarted();
    std::lock_guard lock(statsMutex_);
    ++stats_.transfersStarted;
    stats_.peakTransfersInFlight = std::max(stats_.peakTransfersInFlight, transfers_.size());
}

void Loader::detach(CURL* easy) {
    const auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    // The Transfer (and its easy handle) outlives the removal: erase last.
    const std::shared_ptr<Transfer> keep = it->second;
    curl_multi_remove_handle(multi_, easy);
    transfers_.erase(it);
    sizeConnectionPool();
    if (transfers_.empty()) idleCheck_->setFireDate(base::Date::distantFuture());
    NetworkActivity::loadEnded();
    std::lock_guard lock(statsMutex_);
    ++stats_.transfersEnded;
}

void Loader::sizeConnectionPool() {
    // libcurl keeps four idle connections per transfer in the multi handle,
    // so the pool shrinks as a burst drains and the next burst connects
    // again. Keeping as many as the busiest moment needed (bounded) lets it
    // reuse them; never fewer than libcurl's own figure.
    pooledForPeak_ = std::max(pooledForPeak_, std::min(transfers_.size(), kMostPooledConnections));
    const long size = static_cast<long>(std::max(transfers_.size() * 4, pooledForPeak_));
    if (size == appliedPoolSize_) return;
    appliedPoolSize_ = size;
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, size);
}

int Loader::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    auto& loader = *static_cast<Loader*>(self);
    rt::RunLoop& loop = loader.thread_->runLoop();
    const auto it = loader.sources_.find(socket);
    if (what == CURL_POLL_REMOVE) {
        if (it != loader.sources_.end()) {
            loop.removeSource(it->second);
            loader.sources_.erase(it);
        }
        return 0;
    }
    if (it != loader.sources_.end()) {
        it->second->setWanted(eventsFor(what));
        return 0;
    }
    auto source = rt::FdSource::create(socket, eventsFor(what),
                                       [&loader](int fd, rt::FdEvents ready) { loader.socketReady(fd, ready); });
    loader.sources_.emplace(socket, source);
    loop.addSource(source, rt::kDefaultMode);
    return 0;
}

int Loader::onTimer(CURLM*, long timeoutMs, void* self) {
    // Applied once the current event is handled (applyCurlTimer): libcurl
    // moves its time-out many times per event, and each change of a timer
    // wakes the loop.
    auto& loader = *static_cast<Loader*>(self);
    loader.curlDeadline_ = timeoutMs < 0 ? base::Date::distantFuture()
                                         : loader.thread_->runLoop().now() + static_cast<double>(timeoutMs) / 1000.0;
    return 0;
}

void Loader::applyCurlTimer() {
    if (curlDeadline_ == appliedDeadline_) return;
    appliedDeadline_ = curlDeadline_;
    curlTimer_->setFireDate(curlDeadline_);
}

void Loader::socketReady(int fd, rt::FdEvents ready) { drive(fd, curlEventsFor(ready)); }

void Loader::timerFired() {
    // The timer has moved itself far ahead: the next deadline must be set again.
    appliedDeadline_ = base::Date::distantPast();
    drive(CURL_SOCKET_TIMEOUT, 0);
}

void Loader::drive(curl_socket_t socket, int events) {
    noteDrivingThread();
    DeliveryBatch::begin();
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
    collectFinished();
    applyCurlTimer();
    DeliveryBatch::flush();
}

void Loader::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto it = transfers_.find(easy);
        if (it == transfers_.end()) continue;
        const std::shared_ptr<Transfer> transfer = it->second;
        detach(easy);
        transfer->complete(result);
    }
}

void Loader::checkIdleTimeouts() {
    if (!transfers_.empty() && monotonicClockIsBelowZero()) driveEveryTransfer();
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Transfer>> expired;
    for (const auto& [handle, transfer] : transfers_) {
        EasyTransfer& easy = transfer->easy();
        // Bytes that moved since the last look count as moving now: a load
        // times out at most one check interval late, never early.
        if (easy.takeActivity()) {
            easy.noteActivity(now);
            continue;
        }
        const auto idle = std::chrono::duration<double>(now - easy.lastActivity()).count();
        if (idle >= easy.idleTimeout()) expired.push_back(transfer);
    }
    // Loads found idle in one look fail in the order they started, not in
    // the table's hash order.
    std::ranges::sort(expired, {}, &Transfer::startOrder);
    DeliveryBatch::begin();
    for (const auto& transfer : expired) {
        detach(transfer->handle());
        transfer->complete(CURLE_OPERATION_TIMEDOUT);
    }
    DeliveryBatch::flush();
}

// libcurl finds its earliest deadline by looking for the one nearest to the
// monotonic clock's zero, which is the latest instead when that clock reads
// below zero (a clock set before 1970 by a time-faking tool): no deadline is
// then due before the latest, and a transfer just added (due at once) waits
// for another's time-out, a minute away.
bool Loader::monotonicClockIsBelowZero() {
    return std::chrono::steady_clock::now().time_since_epoch().count() < 0;
}

// Every transfer's next step, whatever libcurl's deadlines say: with the
// clock below zero, at every idle check, so each moves at most one check
// interval late.
void Loader::driveEveryTransfer() {
    noteDrivingThread();
    DeliveryBatch::begin();
    int running = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    curl_multi_socket_all(multi_, &running);
#pragma GCC diagnostic pop
    collectFinished();
    applyCurlTimer();
    DeliveryBatch::flush();
}

void Loader::noteDrivingThread() {
    const auto self = std::this_thread::get_id();
    if (self == drivingThread_) return;
    drivingThread_ = self;
    // Counts changes of driver: any second thread driving curl shows as 2.
    std::lock_guard lock(statsMutex_);
    ++stats_.drivingThreads;
}

URLConnection::LoaderStatistics Loader::statistics() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

void Loader::resetPeak() {
    std::lock_guard lock(statsMutex_);
    stats_.peakTransfersInFlight = 0;
}

}  // namespace net::internal
