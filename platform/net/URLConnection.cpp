/*
 * Runs asynchronous loads that report to a delegate, and offers a blocking send. start() answers
 * from a stub or hands a transfer to the shared loader. The deliver functions turn what comes back
 * into calls that post() queues on the scheduled run loop, where run() makes, holds back or drops
 * them. state_ ends in Finished or Cancelled, and run() reads it again for each call. mutex_
 * guards the delegate, the schedule, the transfer and the background-work token; the challenge
 * fields have no lock and belong to the scheduled loop.
 */
#include "platform/net/URLConnection.h"

#include <utility>
#include <variant>

#include "platform/net/NetworkActivity.h"
#include "platform/net/URLError.h"
#include "platform/net/URLStubs.h"
#include "platform/net/internal/Easy.h"
#include "platform/net/internal/Loader.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"

namespace net {

std::shared_ptr<URLConnection> URLConnection::create(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate,
                                                     StartImmediately startImmediately) {
    std::shared_ptr<URLConnection> connection(new URLConnection(std::move(request), std::move(delegate)));
    // Starting has to wait until a shared_ptr owns the object, because start() uses
    // shared_from_this().
    if (startImmediately == StartImmediately::Yes) connection->start();
    return connection;
}

URLConnection::URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)) {}

URLConnection::~URLConnection() = default;

void URLConnection::scheduleInRunLoop(rt::RunLoop& loop, rt::RunLoopMode mode) {
    std::lock_guard lock(mutex_);
    const auto current = loop_.lock();
    // Modes belong to one loop, so another loop, or one that replaces a loop already gone, starts
    // again from an empty set.
    if (current.get() != &loop) {
        loop_ = loop.shared_from_this();
        modes_ = rt::ModeSet();
        modeKey_ = 0;
    }
    modes_.add(mode);
    // The mask keeps the shift below 64, the width of the key; mode id 3 sets the bit of value 8.
    modeKey_ |= std::uint64_t{1} << (mode.id() & 63);
}

void URLConnection::start() {
    {
        std::lock_guard lock(mutex_);
        if (loop_.expired()) {
            loop_ = rt::RunLoop::current().shared_from_this();
            modes_ = rt::ModeSet(rt::kDefaultMode);
            modeKey_ = std::uint64_t{1} << rt::kDefaultMode.id();
        }
    }
    State expected = State::Created;
    // Only the step from Created to Loading goes on, so a second start or a start after cancel()
    // ends here and sends nothing.
    if (!state_.compare_exchange_strong(expected, State::Loading)) return;
    {
        std::lock_guard lock(mutex_);
        const auto* url = request_.url() ? &*request_.url() : nullptr;
        inFlight_.emplace("connection " + request_.httpMethod() + " " + (url ? url->absoluteString() : "(no address)"));
    }
    // The stub's calls are posted to the loop like those of a real load, so the delegate sees them
    // in the same way.
    if (URLStubs::lookup(request_.url())) return deliverStub();
    auto transfer = std::make_shared<internal::Transfer>(shared_from_this());
    {
        // Recorded before the loader gets the transfer, so that a cancel made from the first
        // delivery already finds it. The connection holds it weakly, while the transfer is given a
        // strong reference to the connection.
        std::lock_guard lock(mutex_);
        transfer_ = transfer;
    }
    internal::Loader::shared().add(std::move(transfer));
}

template <class Deliver>
void URLConnection::post(Deliver call, Delivery kind) {
    // The schedule is copied under the lock and used after it, so mutex_ is not held while the
    // task is posted.
    std::shared_ptr<rt::RunLoop> loop;
    rt::ModeSet modes;
    std::uint64_t modeKey;
    {
        std::lock_guard lock(mutex_);
        loop = loop_.lock();
        modes = modes_;
        modeKey = modeKey_;
    }
    if (!loop) {  // the scheduled thread has gone: nobody to tell
        // A final call would have ended the background work in run(). As it will not run, the work
        // is ended here, or a settling main loop would go on waiting for it.
        if (kind != Delivery::Progress && kind != Delivery::Challenge) endInFlight();
        return;
    }
    // One task per call: a nested run started by one call (a modal panel)
    // goes on with the next ones in order, as the loop keeps tasks FIFO.
    internal::DeliveryBatch::post(loop, modes, modeKey,
                                  [self = shared_from_this(), call = std::move(call), kind] { self->run(kind, call); });
}

template <class Deliver>
void URLConnection::run(Delivery kind, const Deliver& call) {
    // Checked when the task runs, not when it was posted: this is what drops calls that were
    // already queued when the connection was cancelled or finished.
    if (state_.load() != State::Loading) return;
    if (challengeCancelled_ && kind != Delivery::ChallengeCancelled) return;
    if (challengePending_) {
        // Kept in order of arrival for resumeAfterChallenge(). A final call is held back as well,
        // so the state stays Loading until the answer.
        heldBack_.emplace_back(kind, Call(call));
        return;
    }
    std::shared_ptr<URLConnectionDelegate> delegate;
    if (kind == Delivery::Terminal || kind == Delivery::ChallengeCancelled) {
        State expected = State::Loading;
        // A cancel() from another thread may change the state after the check above. Whoever
        // changes it first wins, so a cancelled load makes no final call.
        if (!state_.compare_exchange_strong(expected, State::Finished)) return;
        std::lock_guard lock(mutex_);
        delegate = std::move(delegate_);  // the delegate is let go once done
    } else {
        // The local reference keeps the delegate alive through the call, even if that call cancels
        // the connection and so clears delegate_.
        delegate = this->delegate();
    }
    const bool last = kind == Delivery::Terminal || kind == Delivery::ChallengeCancelled;
    if (delegate) {
        if (kind == Delivery::Challenge) challengePending_ = true;  // set first: the answer may come at once
        call(*this, *delegate);
    }
    // After the call: what the delegate started in it is already counted.
    if (last) endInFlight();
}

void URLConnection::endInFlight() {
    // Declared before the lock, so it is destroyed after the lock is released and the token does
    // not end under mutex_. A second call finds no token and changes nothing.
    std::optional<rt::BackgroundWork::Token> ended;
    std::lock_guard lock(mutex_);
    ended = std::move(inFlight_);
    inFlight_.reset();
}

void URLConnection::deliverStub() {
    const auto outcome = URLStubs::lookup(request_.url());
    // This is a second lookup after the one in start(); if the stub is gone by now, the load fails
    // instead of staying open.
    if (!outcome) return deliverFailure(urlError(kURLErrorUnknown, request_.url()));
    if (const auto* error = std::get_if<fnd::Error>(&*outcome)) return deliverFailure(*error);
    // Any status code counts as a reply: a stubbed 404 finishes normally, and a stubbed 302 is
    // delivered as the answer without asking about a redirect.
    const auto& reply = std::get<StubbedReply>(*outcome);
    deliverResponse(std::make_shared<HTTPURLResponse>(*request_.url(), reply.statusCode, reply.headers));
    if (!reply.body.empty()) deliverData(base::toData(reply.body));
    deliverFinish();
}

void URLConnection::cancel() {
    // From Created this bars a later start(). A finished load gets its state back below, so
    // isCancelled() does not go on reporting a cancel for it.
    const State previous = state_.exchange(State::Cancelled);
    if (previous == State::Finished) {
        state_.store(State::Finished);
        return;
    }
    std::shared_ptr<URLConnectionDelegate> released;
    std::weak_ptr<internal::Transfer> transfer;
    {
        std::lock_guard lock(mutex_);
        released = std::move(delegate_);
        transfer = std::move(transfer_);
    }
    if (previous == State::Loading) internal::Loader::shared().cancel(std::move(transfer));
    endInFlight();
    // `released` goes here, outside the lock: the delegate may hold the last
    // reference to this connection.
}

void URLConnection::cancelThen(std::function<void()> afterLastDelivery) {
    // Once the state reads Cancelled the network thread delivers nothing
    // more, and whatever it batched before is flushed at the end of the turn
    // it was batched in: a task posted to it now comes after every delivery.
    cancel();
    std::shared_ptr<rt::RunLoop> loop;
    rt::ModeSet modes;
    {
        std::lock_guard lock(mutex_);
        loop = loop_.lock();
        modes = modes_;
    }
    // With no loop left to post to, afterLastDelivery is dropped without being called.
    if (!loop) return;
    internal::Loader::shared().afterPostedWork(
        [loop = std::move(loop), modes = std::move(modes), done = std::move(afterLastDelivery)]() mutable {
            // Posted in the connection's own modes, so it can run wherever the delegate calls
            // before it could. The first hop through the network thread puts it behind them.
            loop->post(std::move(done), modes);
        });
}

std::shared_ptr<URLConnectionDelegate> URLConnection::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

void URLConnection::deliverResponse(std::shared_ptr<const URLResponse> response) {
    post([response = std::move(response)](URLConnection& c, URLConnectionDelegate& d) { d.didReceiveResponse(c, response); },
         Delivery::Progress);
}

void URLConnection::deliverData(base::Data data) {
    // The task owns the bytes, so they stay valid however long a challenge holds the call back.
    post([data = std::move(data)](URLConnection& c, URLConnectionDelegate& d) { d.didReceiveData(c, data); },
         Delivery::Progress);
}

void URLConnection::deliverBodySent(std::int64_t written, std::int64_t totalWritten, std::int64_t totalExpected) {
    post([=](URLConnection& c, URLConnectionDelegate& d) { d.didSendBodyData(c, written, totalWritten, totalExpected); },
         Delivery::Progress);
}

void URLConnection::deliverFinish() {
    post([](URLConnection& c, URLConnectionDelegate& d) { d.didFinishLoading(c); }, Delivery::Terminal);
}

void URLConnection::deliverFailure(fnd::Error error) {
    post([error = std::move(error)](URLConnection& c, URLConnectionDelegate& d) { d.didFailWithError(c, error); },
         Delivery::Terminal);
}

void URLConnection::deliverRedirect(URLRequest next, std::shared_ptr<const URLResponse> response,
                                    std::weak_ptr<internal::Transfer> transfer) {
    // Progress: a cancelled connection drops the question, and its transfer
    // (waiting on the network thread) is let go by the cancel.
    post(
        [next = std::move(next), response = std::move(response), transfer = std::move(transfer)](
            URLConnection& c, URLConnectionDelegate& d) {
            // The delegate answers on the scheduled loop, and the loader takes the answer back to
            // the transfer. An empty answer is passed on too: it means that the redirect is not
            // followed.
            internal::Loader::shared().resumeRedirect(transfer, d.willSendRequest(c, next, response));
        },
        Delivery::Progress);
}

// --- server trust ----------------------------------------------------------------

void URLConnection::deliverServerTrustChallenge(const URL& url) {
    const int port = url.port().value_or(443);
    const std::string host = url.host().value_or("");
    URLProtectionSpace space(host, port, "https", std::string(kURLAuthenticationMethodServerTrust), ServerTrust{host, port});
    post(
        [space = std::move(space)](URLConnection& c, URLConnectionDelegate& d) {
            // run() has already marked the challenge as pending, so a delegate that declines must
            // still release the calls held back since then.
            if (!d.canAuthenticateAgainstProtectionSpace(c, space)) return c.resumeAfterChallenge();
            // Weak, so a delegate that keeps the challenge does not keep the connection alive;
            // sender() then gives nothing once the connection has gone.
            const std::weak_ptr<URLAuthenticationChallengeSender> sender =
                std::static_pointer_cast<URLAuthenticationChallengeSender>(c.shared_from_this());
            d.didReceiveAuthenticationChallenge(c, URLAuthenticationChallenge(space, 0, sender));
        },
        Delivery::Challenge);
}

void URLConnection::resumeAfterChallenge() {
    // A second answer to the same challenge ends here.
    if (!challengePending_) return;
    challengePending_ = false;
    // Taken out of the member first, because run() may add to heldBack_ during the loop. If a held
    // call is itself a challenge, it sets challengePending_ again and the calls after it are held
    // back anew, in order. If one of them cancels the connection, run() drops the rest.
    auto held = std::move(heldBack_);
    heldBack_.clear();
    for (const auto& [kind, call] : held) run(kind, call);
}

void URLConnection::useCredential(const URLCredential&, const URLAuthenticationChallenge&) {
    // The server's certificate was verified before the challenge was made;
    // a credential only lets the load go on.
    resumeAfterChallenge();
}

void URLConnection::continueWithoutCredentialForAuthenticationChallenge(const URLAuthenticationChallenge&) {
    resumeAfterChallenge();
}

void URLConnection::cancelAuthenticationChallenge(const URLAuthenticationChallenge&) {
    if (!challengePending_) return;
    // Cleared so that run() does not hold back the failure posted below; challengeCancelled_ then
    // drops every other kind of call still queued.
    challengePending_ = false;
    challengeCancelled_ = true;
    heldBack_.clear();
    std::weak_ptr<internal::Transfer> transfer;
    {
        std::lock_guard lock(mutex_);
        transfer = std::move(transfer_);
    }
    // Only the transfer is stopped. Calling cancel() here would release the delegate and leave
    // Loading, and the failure could no longer be delivered.
    internal::Loader::shared().cancel(std::move(transfer));
    // Posted rather than called, so didFailWithError does not run inside the delegate's own call
    // to the sender.
    post([error = urlError(kURLErrorUserCancelledAuthentication, request_.url())](
             URLConnection& c, URLConnectionDelegate& d) { d.didFailWithError(c, error); },
         Delivery::ChallengeCancelled);
}

// --- blocking send -------------------------------------------------------------

namespace {
// Collects a blocking send's reply; each response drops the body before it.
class Collector final : public internal::TransferSink {
public:
    void onResponse(std::shared_ptr<const URLResponse> response) override {
        this->response = std::move(response);
        body.clear();
    }
    void onData(const char* bytes, std::size_t size) override { body.insert(body.end(), bytes, bytes + size); }

    std::shared_ptr<const URLResponse> response;
    base::Data body;
};

SynchronousReply stubbedReply(const URLRequest& request, const URLStubs::Outcome& outcome) {
    if (const auto* error = std::get_if<fnd::Error>(&outcome)) return SynchronousReply{std::nullopt, nullptr, *error};
    const auto& reply = std::get<StubbedReply>(outcome);
    // An empty stub body still gives data that is present but empty; missing data marks a failure.
    return SynchronousReply{base::toData(reply.body),
                            std::make_shared<HTTPURLResponse>(*request.url(), reply.statusCode, reply.headers),
                            std::nullopt};
}
}  // namespace

SynchronousReply URLConnection::sendSynchronousRequest(const URLRequest& request) {
    if (const auto outcome = URLStubs::lookup(request.url())) return stubbedReply(request, *outcome);
    Collector collector;
    URLRequest current = request;
    for (int redirects = 0;; ++redirects) {
        // Each hop gets a new transfer but shares the collector, whose response is therefore the
        // latest one received. Redirects are followed here without asking any delegate.
        internal::EasyTransfer easy(current, collector);
        // Returns before loadStarted(), so a request that could not be set up is not counted as
        // network activity.
        if (const auto& error = easy.setupError()) return SynchronousReply{std::nullopt, collector.response, *error};
        easy.useLibcurlIdleTimeout();
        NetworkActivity::loadStarted();
        const CURLcode result = curl_easy_perform(easy.handle());
        NetworkActivity::loadEnded();
        // The response may be set although the load failed, for instance when the connection broke
        // in the middle of the body. The partial body is not returned.
        if (result != CURLE_OK) return SynchronousReply{std::nullopt, collector.response, easy.errorFor(result)};
        if (!easy.redirect()) {
            easy.completeResponse();
            return SynchronousReply{std::move(collector.body), collector.response, std::nullopt};
        }
        // The count starts at 0 and is checked after the reply: a limit of 2 would let three
        // requests go out and fail on the third one's redirect. The error names the address that
        // was not loaded.
        if (redirects == internal::kMaximumRedirects) {
            return SynchronousReply{std::nullopt, collector.response,
                                    urlError(kURLErrorHTTPTooManyRedirects, easy.redirect()->url())};
        }
        current = *easy.redirect();
    }
}

// --- the network thread ----------------------------------------------------------

std::shared_ptr<rt::Thread> URLConnection::networkThread() { return internal::Loader::shared().thread(); }

URLConnection::LoaderStatistics URLConnection::loaderStatistics() { return internal::Loader::shared().statistics(); }

void URLConnection::resetPeakTransfersInFlight() { internal::Loader::shared().resetPeak(); }

}  // namespace net
