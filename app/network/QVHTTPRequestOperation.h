#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/runloop/Lock.h"
#include "platform/runloop/Operation.h"
#include "platform/runloop/RunLoopMode.h"

namespace rt {
class Thread;
}

// One request of the block request engine from start to callback: a
// concurrent operation whose URL connection runs on the one network thread
// "QVNetworking" shared by every request of the process. When the transfer
// ends the reply is parsed as JSON and checked against the servers' reply
// envelope ("errorCode", "errorMsg"), and the success or the failure callback
// runs on the main queue, exactly once.
//
// The request manager makes and queues operations; callers keep the one it
// returns only to cancel it. A cancel before the queue starts the operation
// skips the connection and still delivers the -999 failure once.
// The JSON object the application's servers answer with: "errorCode" (0 on
// success), "errorMsg" or "errorMessage", and the payload under other keys
// (most often "data").
using ReplyStatusEnvelope = base::Dictionary;

class QVHTTPRequestOperation : public rt::Operation, public net::URLConnectionDelegate {
public:
    using Pointer = std::shared_ptr<QVHTTPRequestOperation>;
    // The reply object: a dictionary, an array, another JSON value, or
    // nothing (an empty or non-JSON body).
    using ResponseObject = std::optional<base::Value>;
    using Success = std::function<void(const Pointer& operation, const ResponseObject& responseObject)>;
    // `operation` is null for a request that was never made (see the engine).
    using Failure = std::function<void(const Pointer& operation, const fnd::Error& error)>;

    enum State : std::int64_t { kStateInitial = 0, kStateReady = 1, kStateExecuting = 2, kStateFinished = 3, kStatePaused = -1 };

    static constexpr std::int64_t kReplyErrorCode = 689;
    static constexpr std::string_view kLockName = "com.qvbv.networking.operation.lock";
    static constexpr std::string_view kNetworkThreadName = "QVNetworking";
    static constexpr std::string_view kCleanupQueueLabel = "com.qvbv.networking.operation.queue";

    // initWithRequest: a new operation, ready (state 1).
    static Pointer initWithRequest(net::URLRequest request);
    ~QVHTTPRequestOperation() override;

    // Installs the reply check with the two callbacks (either may be empty)
    // as the completion block.
    void setCompletionBlockWithSuccess(Success success, Failure failure);
    // The block runs on the main queue as a member of the shared callback
    // group; once the group is empty the block is released.
    void setCompletionBlock(std::function<void()> block) override;

    // The reply body parsed as JSON, afresh at each call: as UTF-8 bytes,
    // and when that gives nothing, in the charset its Content-Type names.
    ResponseObject responseObject() const;

    void start() override;
    void cancel() override;
    bool isReady() const override;
    bool isExecuting() const override { return state() == kStateExecuting; }
    bool isFinished() const override { return state() == kStateFinished; }
    bool isConcurrent() const override { return true; }

    // The guarded state change (changes the state table does not allow are
    // ignored), announced to observers.
    void setState(std::int64_t newState);
    void finish() { setState(kStateFinished); }

    // The network thread, made once per process on first use.
    static std::shared_ptr<rt::Thread> networkRequestThread();
    // Network thread only.
    void operationDidStart();
    void cancelConnection();

    // URL-connection delegate, on the network thread.
    void didReceiveResponse(net::URLConnection& connection,
                            const std::shared_ptr<const net::URLResponse>& response) override;
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override;
    void didFinishLoading(net::URLConnection& connection) override;
    void didFailWithError(net::URLConnection& connection, const fnd::Error& error) override;

    std::int64_t apiID() const { return apiID_.load(); }
    void setApiID(std::int64_t value) { apiID_.store(value); }
    std::int64_t state() const { return state_.load(); }
    // The setters below replace the field under the lock and do nothing
    // more; the operation itself sets only the reply fields.
    net::URLRequest request() const;
    void setRequest(net::URLRequest request);
    std::shared_ptr<const net::URLResponse> response() const;
    void setResponse(std::shared_ptr<const net::URLResponse> response);
    std::optional<fnd::Error> error() const;
    void setError(std::optional<fnd::Error> error);
    base::Data responseData() const;
    void setResponseData(base::Data data);
    std::shared_ptr<net::URLConnection> connection() const;
    void setConnection(std::shared_ptr<net::URLConnection> connection);
    rt::ModeSet runLoopModes() const;
    void setRunLoopModes(rt::ModeSet modes);
    // The lock guards the fields while the operation runs, so it is never
    // replaced.
    rt::RecursiveLock& lock() const { return lock_; }

    QVHTTPRequestOperation(const QVHTTPRequestOperation&) = delete;
    QVHTTPRequestOperation& operator=(const QVHTTPRequestOperation&) = delete;

protected:
    explicit QVHTTPRequestOperation(net::URLRequest request);

private:
    static bool stateChangeAllowed(std::int64_t from, std::int64_t to, bool cancelled);
    static std::string_view keyForState(std::int64_t state);
    static void networkRequestThreadEntryPoint();
    Pointer self();
    void performOnNetworkThread(void (QVHTTPRequestOperation::*step)());
    void checkReply(const Success& success, const Failure& failure);
    fnd::Error cancellationError() const;

    std::atomic<std::int64_t> apiID_{0};
    std::atomic<std::int64_t> state_{kStateInitial};
    mutable rt::RecursiveLock lock_{std::string(kLockName)};
    std::shared_ptr<net::URLConnection> connection_;
    net::URLRequest request_;
    std::shared_ptr<const net::URLResponse> response_;
    std::optional<fnd::Error> error_;
    base::Data responseData_;
    rt::ModeSet runLoopModes_{rt::kCommonModes};
    // Holds the operation from its finish until its completion block has run
    // and been released, so the callbacks can reach it after the queue let
    // it go; never set when there is no completion block (no cycle remains).
    Pointer selfUntilCompleted_;
};
