#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/net/URLAuthenticationChallenge.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/RunLoopMode.h"

namespace rt {
class RunLoop;
class Thread;
}  // namespace rt

namespace net {

class URLConnection;
namespace internal {
class Transfer;
}

// The delegate of a connection (NSURLConnectionDelegate and
// NSURLConnectionDataDelegate). Every call arrives on the run loop the
// connection is scheduled on, in one of its modes, in this order:
//   didReceiveResponse (one or more: a redirect's reply comes first, then
//     willSendRequest is asked about the next request and, when it is sent,
//     the next reply follows — drop what the earlier one brought),
//     didReceiveData (chunks), then exactly one of didFinishLoading or
//     didFailWithError; nothing after.
// didSendBodyData reports upload progress while a body goes out (bytes of
// this call, bytes so far, the body's size), before the response.
// For an https load, once the secure connection is up and verified and
// before anything else, canAuthenticateAgainstProtectionSpace is asked about
// the server-trust space; on true, didReceiveAuthenticationChallenge follows
// and the other calls wait until the challenge is answered through its
// sender. Verification itself is never the delegate's: an untrusted server
// fails with -1202 and no challenge.
// After cancel() nothing more is called at all.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    // connection:didReceiveResponse:
    virtual void didReceiveResponse(URLConnection& connection, const std::shared_ptr<const URLResponse>& response) {}
    // connection:willSendRequest:redirectResponse: — asked before a redirect
    // is followed, after the redirect's reply was delivered: the request to
    // send (this one or a changed one), or nothing to not follow it (the load
    // then finishes with the redirect's reply as its answer). Nothing of the
    // next request goes out before the answer; a connection cancelled here
    // sends nothing more. The default follows.
    virtual std::optional<URLRequest> willSendRequest(URLConnection& connection, const URLRequest& request,
                                                      const std::shared_ptr<const URLResponse>& redirectResponse) {
        return request;
    }
    // connection:didReceiveData:
    virtual void didReceiveData(URLConnection& connection, const base::Data& data) {}
    // connection:didSendBodyData:totalBytesWritten:totalBytesExpectedToWrite:
    virtual void didSendBodyData(URLConnection& connection, std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                                 std::int64_t totalBytesExpectedToWrite) {}
    // connectionDidFinishLoading:
    virtual void didFinishLoading(URLConnection& connection) {}
    // connection:didFailWithError:
    virtual void didFailWithError(URLConnection& connection, const fnd::Error& error) {}
    // connection:canAuthenticateAgainstProtectionSpace:
    virtual bool canAuthenticateAgainstProtectionSpace(URLConnection& connection, const URLProtectionSpace& space) {
        return false;
    }
    // connection:didReceiveAuthenticationChallenge:. Answer through
    // challenge.sender() now or later, on this run loop.
    virtual void didReceiveAuthenticationChallenge(URLConnection& connection,
                                                   const URLAuthenticationChallenge& challenge) {}
};

enum class StartImmediately { No, Yes };

// The result of a blocking send: the body (nothing on failure), the last
// response (when one came) and the error (on failure).
struct SynchronousReply {
    std::optional<base::Data> data;
    std::shared_ptr<const URLResponse> response;
    std::optional<fnd::Error> error;
};

// An asynchronous load of one request (NSURLConnection).
//
// Every connection of the process runs on one network thread, which drives
// libcurl's multi interface from its run loop; delegate calls are posted to
// the run loop the connection is scheduled on. The connection retains its
// delegate until it finishes, fails or is cancelled, and the network thread
// retains the connection while it loads, so a caller may drop its reference.
//
// Redirects are followed once the delegate's willSendRequest agrees, never
// before (at most kMaximumRedirects, then -1007). Time-outs
// count seconds without progress (rounded up to whole seconds, at least 1;
// scaled by NetworkSettings::timeoutScale()). Content-Encoding gzip or deflate
// is decoded when the reply says so; a compressed body without that header
// reaches the delegate as sent.
class URLConnection : public std::enable_shared_from_this<URLConnection>, public URLAuthenticationChallengeSender {
public:
    static constexpr long kMaximumRedirects = 16;
    // Cookies: see HTTPCookieStorage (every load sends and stores them).

    // initWithRequest:delegate:startImmediately:. With Yes the connection is
    // scheduled on the current thread's loop in the default mode and started.
    static std::shared_ptr<URLConnection> create(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate,
                                                 StartImmediately startImmediately = StartImmediately::Yes);
    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    // scheduleInRunLoop:forMode: before start(). Modes add up on one loop;
    // scheduling on another loop replaces the first.
    void scheduleInRunLoop(rt::RunLoop& loop, rt::RunLoopMode mode);
    // Starts loading. Without a schedule, the current thread's loop in the
    // default mode. A second start, or a start after cancel, does nothing.
    void start();
    // Stops the load: no delegate call follows, even one already posted, and
    // the delegate is released. Any thread; best from the scheduled one.
    void cancel();
    // cancel(), then `afterLastDelivery` is posted to the scheduled loop
    // behind every delegate call the network thread (or a stub) had posted
    // for this connection. A thread that runs its loop only while this
    // connection loads runs it until then, so no task is left on a loop that
    // nobody runs. Any thread.
    void cancelThen(std::function<void()> afterLastDelivery);

    // URLAuthenticationChallengeSender, on the scheduled run loop.
    void useCredential(const URLCredential& credential, const URLAuthenticationChallenge& challenge) override;
    void continueWithoutCredentialForAuthenticationChallenge(const URLAuthenticationChallenge& challenge) override;
    void cancelAuthenticationChallenge(const URLAuthenticationChallenge& challenge) override;

    const URLRequest& originalRequest() const { return request_; }
    bool isCancelled() const { return state_.load() == State::Cancelled; }

    // sendSynchronousRequest:returningResponse:error: blocks the calling
    // thread (a worker) with a private handle of its own. The body is that of
    // the last response (a redirect's body is dropped).
    static SynchronousReply sendSynchronousRequest(const URLRequest& request);

    // The network thread that drives every connection ("NetLoader").
    static std::shared_ptr<rt::Thread> networkThread();

    // Figures of the network thread, for tests and benchmarks.
    struct LoaderStatistics {
        std::uint64_t transfersStarted = 0;
        std::uint64_t transfersEnded = 0;
        std::size_t peakTransfersInFlight = 0;
        // Distinct threads that have driven libcurl's multi handle (1 is right).
        std::size_t drivingThreads = 0;
    };
    static LoaderStatistics loaderStatistics();
    static void resetPeakTransfersInFlight();

private:
    friend class internal::Transfer;
    enum class State { Created, Loading, Finished, Cancelled };
    // What a posted delegate call is: progress (response, data, body sent),
    // the end, the server-trust challenge, or the failure of a cancelled
    // challenge (the only call that passes once a challenge is cancelled).
    enum class Delivery { Progress, Terminal, Challenge, ChallengeCancelled };
    using Call = std::function<void(URLConnection&, URLConnectionDelegate&)>;

    URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);

    // Delivery from the network thread (or from start() for stubs): each posts
    // one delegate call to the scheduled loop.
    void deliverResponse(std::shared_ptr<const URLResponse> response);
    void deliverData(base::Data data);
    void deliverBodySent(std::int64_t written, std::int64_t totalWritten, std::int64_t totalExpected);
    void deliverFinish();
    void deliverFailure(fnd::Error error);
    void deliverServerTrustChallenge(const URL& url);
    // Asks the delegate about a redirect; its answer goes back to `transfer`
    // on the network thread.
    void deliverRedirect(URLRequest next, std::shared_ptr<const URLResponse> response,
                         std::weak_ptr<internal::Transfer> transfer);
    // `call` is any callable taking (URLConnection&, URLConnectionDelegate&):
    // it travels in the posted task itself, one allocation per delivery.
    template <class Deliver>
    void post(Deliver call, Delivery kind);
    // On the scheduled loop: runs a posted call, or holds it back while a
    // challenge waits for its answer.
    template <class Deliver>
    void run(Delivery kind, const Deliver& call);
    void resumeAfterChallenge();
    // The load stops counting as background work (any thread, once).
    void endInFlight();
    std::shared_ptr<URLConnectionDelegate> delegate() const;
    void deliverStub();

    const URLRequest request_;
    std::atomic<State> state_{State::Created};
    mutable std::mutex mutex_;
    std::shared_ptr<URLConnectionDelegate> delegate_;
    std::weak_ptr<rt::RunLoop> loop_;
    rt::ModeSet modes_;
    std::uint64_t modeKey_ = 0;  // one bit per mode id, to compare mode sets
    std::weak_ptr<internal::Transfer> transfer_;
    // Counts the load as background work from start() until its last
    // delegate call has run (or it is cancelled), so a settling main loop
    // waits for a reply in flight.
    std::optional<rt::BackgroundWork::Token> inFlight_;
    // Scheduled loop only: the challenge state and the calls held back.
    bool challengePending_ = false;
    bool challengeCancelled_ = false;
    std::vector<std::pair<Delivery, Call>> heldBack_;
};

}  // namespace net
