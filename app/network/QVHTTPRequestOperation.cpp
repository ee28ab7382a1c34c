/*
 * Runs one HTTP request as an operation driven by a small state table. Starting moves it from
 * ready to executing and passes the connection set-up to a shared network thread, where delegate
 * events collect the response, the bytes or an error. Finishing sets off the completion block,
 * which checks the reply on the main queue and then queues the success or failure callback there.
 * A cancel finishes a ready operation at once, but for a running one it queues a step on the
 * network thread. One recursive lock guards the fields, so these methods may call each other while
 * holding it.
 */
#include "app/network/QVHTTPRequestOperation.h"

#include <mutex>

#include "app/network/ReplyText.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/net/URLError.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopSource.h"
#include "platform/runloop/Thread.h"

namespace {

// Every callback and reply check of every operation is queued in this one
// group; a completion block is released once the group is empty.
const std::shared_ptr<rt::DispatchGroup>& callbackGroup() {
    // The pointer is allocated once and not freed, so callbacks still running at process exit do
    // not meet a destroyed group.
    static auto* group = new std::shared_ptr<rt::DispatchGroup>(rt::DispatchGroup::create());
    return *group;
}

const std::shared_ptr<rt::DispatchQueue>& cleanupQueue() {
    static auto* queue = new std::shared_ptr<rt::DispatchQueue>(
        rt::DispatchQueue::createConcurrent(std::string(QVHTTPRequestOperation::kCleanupQueueLabel)));
    return *queue;
}

// "Success" texts of the reply envelope.
bool isSuccessMessage(const base::Value* message) {
    // A message that is missing or is not a string does not count as success, even beside an error
    // code of 0.
    const std::string* text = message ? message->asString() : nullptr;
    return text != nullptr && (text->empty() || *text == "获取成功");
}

}  // namespace

QVHTTPRequestOperation::QVHTTPRequestOperation(net::URLRequest request) : request_(std::move(request)) {
    // Named after its request, so a wait that never ends can say which one.
    setName("HTTP " + request_.httpMethod() + " " + (request_.url() ? request_.url()->absoluteString() : "(no address)"));
    // Leaving the initial state takes the short path in setState, which neither notifies observers
    // nor calls self(); no shared_ptr owns the object yet.
    setState(kStateReady);
}

QVHTTPRequestOperation::~QVHTTPRequestOperation() = default;

QVHTTPRequestOperation::Pointer QVHTTPRequestOperation::initWithRequest(net::URLRequest request) {
    // The operation must be owned by a shared_ptr from the start, since self() and the weak
    // references in the completion block depend on it.
    return Pointer(new QVHTTPRequestOperation(std::move(request)));
}

QVHTTPRequestOperation::Pointer QVHTTPRequestOperation::self() {
    return std::static_pointer_cast<QVHTTPRequestOperation>(shared_from_this());
}

// ---- state ------------------------------------------------------------

bool QVHTTPRequestOperation::stateChangeAllowed(std::int64_t from, std::int64_t to, bool cancelled) {
    switch (from) {
        case kStateInitial:
            return true;
        case kStateReady:
            // Ready may jump straight to finished only when cancelled, which is why cancel() marks
            // the operation before it calls finish().
            return to == kStateExecuting || to == kStatePaused || (to == kStateFinished && cancelled);
        case kStateExecuting:
            return to == kStateFinished || to == kStatePaused;
        case kStatePaused:
            // A paused operation goes back to ready, not to executing, so it has to be started
            // again.
            return to == kStateReady;
        default:  // finished, or anything unknown
            // Finished is final. A second finish() is ignored here, so completion is announced
            // once even when two paths both end the operation.
            return false;
    }
}

std::string_view QVHTTPRequestOperation::keyForState(std::int64_t state) {
    switch (state) {
        case kStateReady: return "isReady";
        case kStateExecuting: return "isExecuting";
        case kStateFinished: return "isFinished";
        case kStatePaused: return "isPaused";
        default: return "state";
    }
}

void QVHTTPRequestOperation::setState(std::int64_t newState) {
    std::lock_guard guard(lock_);
    const std::int64_t oldState = state_.load();
    if (!stateChangeAllowed(oldState, newState, isCancelled())) return;
    if (oldState == kStateInitial) {
        state_.store(newState);  // during creation nobody observes yet
        return;
    }
    // The self reference is taken before the new state is stored, because whoever sees the
    // operation finished may drop the last other reference to it.
    if (newState == kStateFinished && completionBlock()) selfUntilCompleted_ = self();
    const std::string_view newKey = keyForState(newState);
    const std::string_view oldKey = keyForState(oldState);
    // One change alters two observed keys, so both are announced around the store: going from 1 to
    // 2 reports isExecuting and isReady. Observers are notified while the lock is held.
    willChangeValueForKey(newKey);
    willChangeValueForKey(oldKey);
    state_.store(newState);
    didChangeValueForKey(oldKey);
    didChangeValueForKey(newKey);
}

bool QVHTTPRequestOperation::isReady() const { return state() == kStateReady && rt::Operation::isReady(); }

// ---- network thread -----------------------------------------------------

void QVHTTPRequestOperation::networkRequestThreadEntryPoint() {
    rt::Thread::current()->setName(std::string(kNetworkThreadName));
    // A port keeps the loop running with nothing else scheduled.
    rt::RunLoop::current().addPort(rt::Port::create(), rt::kDefaultMode);
    rt::RunLoop::current().run();
}

std::shared_ptr<rt::Thread> QVHTTPRequestOperation::networkRequestThread() {
    static std::once_flag once;
    static std::shared_ptr<rt::Thread>* thread = nullptr;
    // Threads racing for the first use wait here until the pointer is stored, so they all get the
    // same running thread.
    std::call_once(once, [] {
        auto made = rt::Thread::create(&QVHTTPRequestOperation::networkRequestThreadEntryPoint);
        made->setName(std::string(kNetworkThreadName));
        made->start();
        thread = new std::shared_ptr<rt::Thread>(std::move(made));
    });
    return *thread;
}

void QVHTTPRequestOperation::performOnNetworkThread(void (QVHTTPRequestOperation::*step)()) {
    // The captured pointer keeps the operation alive until the step runs. The call must not wait:
    // start() and cancel() hold the lock here, and the step needs that lock on the other thread.
    rt::performOnThread(
        *networkRequestThread(), [op = self(), step] { ((*op).*step)(); }, rt::WaitUntilDone::No, runLoopModes());
}

// ---- start and cancel ------------------------------------------------------

void QVHTTPRequestOperation::start() {
    std::lock_guard guard(lock_);
    // Check and state change share one lock, so a cancel cannot slip in between. An operation
    // cancelled while ready is already finished and stops here.
    if (!isReady()) return;
    setState(kStateExecuting);
    performOnNetworkThread(&QVHTTPRequestOperation::operationDidStart);
}

void QVHTTPRequestOperation::operationDidStart() {
    std::lock_guard guard(lock_);
    // Only a cancel before the start finishes an operation that is not
    // running; a cancel after it is answered by cancelConnection, queued
    // behind this step on the same thread, which cancels the connection.
    if (isFinished()) return;
    // The connection is created idle so that it can be scheduled in each run loop mode before it
    // starts; its events then arrive on this thread's loop.
    connection_ = net::URLConnection::create(request(), self(), net::StartImmediately::No);
    rt::RunLoop& loop = rt::RunLoop::current();
    runLoopModes().forEach([&](rt::RunLoopMode mode) { connection_->scheduleInRunLoop(loop, mode); });
    connection_->start();
}

void QVHTTPRequestOperation::cancel() {
    std::lock_guard guard(lock_);
    // A repeated cancel returns here, so at most one cancel step is queued.
    if (isFinished() || isCancelled()) return;
    rt::Operation::cancel();
    if (isExecuting()) {
        performOnNetworkThread(&QVHTTPRequestOperation::cancelConnection);
    } else if (state() == kStateReady) {
        // Not started yet: no connection is made; the failure still comes once.
        error_ = cancellationError();
        // The error is stored before finishing because the completion block reads it to choose the
        // failure callback.
        finish();
    }
}

fnd::Error QVHTTPRequestOperation::cancellationError() const { return net::cancelledError(request().url()); }

void QVHTTPRequestOperation::cancelConnection() {
    std::lock_guard guard(lock_);
    // The transfer may have ended between the cancel and this step; its own result then stands.
    if (!isFinished()) {
        fnd::Error error = cancellationError();
        if (connection_) {
            // The local copy keeps the connection alive while didFailWithError clears the member
            // and still holds a reference to the object.
            auto connection = connection_;
            connection->cancel();
            didFailWithError(*connection, error);
        } else {
            error_ = std::move(error);
        }
    }
    // This ends the operation in the branch without a connection; after didFailWithError it
    // changes nothing.
    finish();
}

// ---- transfer events ---------------------------------------------------------

void QVHTTPRequestOperation::didReceiveResponse(net::URLConnection&,
                                                const std::shared_ptr<const net::URLResponse>& response) {
    std::lock_guard guard(lock_);
    response_ = response;
    responseData_.clear();  // a body that came before a later response is dropped
}

void QVHTTPRequestOperation::didReceiveData(net::URLConnection&, const base::Data& data) {
    std::lock_guard guard(lock_);
    // A body may come in pieces, which are appended in order of arrival: 3 bytes and then 5 leave
    // 8.
    responseData_.insert(responseData_.end(), data.begin(), data.end());
}

void QVHTTPRequestOperation::didFinishLoading(net::URLConnection&) { finish(); }

void QVHTTPRequestOperation::didFailWithError(net::URLConnection&, const fnd::Error& error) {
    std::lock_guard guard(lock_);
    error_ = error;
    connection_.reset();
    finish();
}

// ---- reply -------------------------------------------------------------------

QVHTTPRequestOperation::ResponseObject QVHTTPRequestOperation::responseObject() const {
    // The body is copied under the lock and parsed outside it, so a large reply does not hold up
    // other threads.
    const base::Data body = responseData();
    // The bytes as UTF-8 JSON (the reader checks the encoding itself).
    if (auto parsed = base::json::parse(body)) return parsed;
    // A body that is no UTF-8 JSON is read once more in the charset its
    // Content-Type names: a GBK or Latin-1 envelope must be checked as what
    // it says, not passed on as a success with nothing.
    return replyJSON(response().get(), body);
}

void QVHTTPRequestOperation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard guard(lock_);
    if (!block) {
        rt::Operation::setCompletionBlock(nullptr);
        return;
    }
    // The base class stores this wrapper inside the operation, so a strong reference here would
    // form a cycle.
    std::weak_ptr<rt::Operation> weak = weak_from_this();
    rt::Operation::setCompletionBlock([weak, block = std::move(block)] {
        auto op = std::static_pointer_cast<QVHTTPRequestOperation>(weak.lock());
        if (!op) return;
        // The block joins the group before the notification is registered; the other way round, an
        // empty group could release the block before it ran.
        callbackGroup()->async(rt::DispatchQueue::main(), block);
        // The group is shared, so cleanup also waits for callbacks of other operations. The
        // captured pointer keeps the lock valid while the guard below holds it.
        callbackGroup()->notify(cleanupQueue(), [op] {
            op->setCompletionBlock(nullptr);
            std::lock_guard guard(op->lock_);
            op->selfUntilCompleted_.reset();
        });
    });
}

void QVHTTPRequestOperation::setCompletionBlockWithSuccess(Success success, Failure failure) {
    // The check holds the operation only weakly: the operation holds the check.
    std::weak_ptr<rt::Operation> weak = weak_from_this();
    setCompletionBlock(
        base::guard(weak, [success = std::move(success), failure = std::move(failure)](rt::Operation& op) {
            static_cast<QVHTTPRequestOperation&>(op).checkReply(success, failure);
        }));
}

void QVHTTPRequestOperation::checkReply(const Success& success, const Failure& failure) {
    Pointer op = self();
    auto deliverFailure = [&](fnd::Error error) {
        if (!failure) return;
        // This is queued while the check itself still belongs to the group, so the group cannot
        // become empty before the callback has joined it.
        callbackGroup()->async(rt::DispatchQueue::main(), [op, failure, error = std::move(error)] { failure(op, error); });
    };
    auto deliverSuccess = [&](ResponseObject reply) {
        if (!success) return;
        callbackGroup()->async(rt::DispatchQueue::main(), [op, success, reply = std::move(reply)] { success(op, reply); });
    };

    // A transport error takes precedence: any body received before it is not examined.
    if (auto transportError = error()) {
        deliverFailure(std::move(*transportError));
        return;
    }
    ResponseObject reply = responseObject();
    const ReplyStatusEnvelope* envelope = reply ? reply->asDictionary() : nullptr;
    // A reply without an envelope, such as [1,2] or an empty body, counts as success and is passed
    // on as it is.
    if (envelope == nullptr || !envelope->contains("errorCode")) {
        deliverSuccess(std::move(reply));
        return;
    }
    const std::int64_t code = envelope->get("errorCode").integerValue();
    const base::Value* message = envelope->find("errorMsg");
    // Both conditions must hold: {"errorCode":0,"errorMsg":"busy"} ends in the failure callback.
    if (code == 0 && isSuccessMessage(message)) {
        // The envelope and message pointers refer into the reply, so neither may be used after
        // this move.
        deliverSuccess(std::move(reply));
        return;
    }
    base::Dictionary userInfo;
    // The server's text travels on (a number as its digits); a null, list or
    // object message carries nothing, since the callers show it as text.
    if (message != nullptr && (message->isString() || message->isNumber())) userInfo.set("errorMsg", message->stringValue());
    // The error code is 689 whatever number the server sent, so an errorCode of 5 is not visible
    // to the callback; only the message text is carried.
    deliverFailure(fnd::Error(ServerSettings::value(ServerSettings::kNewHost), kReplyErrorCode, std::move(userInfo)));
}

// ---- accessors -----------------------------------------------------------------

net::URLRequest QVHTTPRequestOperation::request() const {
    std::lock_guard guard(lock_);
    return request_;
}

void QVHTTPRequestOperation::setRequest(net::URLRequest request) {
    std::lock_guard guard(lock_);
    // A connection that already exists keeps the request it was created with.
    request_ = std::move(request);
}

void QVHTTPRequestOperation::setResponse(std::shared_ptr<const net::URLResponse> response) {
    std::lock_guard guard(lock_);
    response_ = std::move(response);
}

void QVHTTPRequestOperation::setError(std::optional<fnd::Error> error) {
    std::lock_guard guard(lock_);
    error_ = std::move(error);
}

void QVHTTPRequestOperation::setResponseData(base::Data data) {
    std::lock_guard guard(lock_);
    responseData_ = std::move(data);
}

void QVHTTPRequestOperation::setConnection(std::shared_ptr<net::URLConnection> connection) {
    std::lock_guard guard(lock_);
    connection_ = std::move(connection);
}

rt::ModeSet QVHTTPRequestOperation::runLoopModes() const {
    std::lock_guard guard(lock_);
    return runLoopModes_;
}

void QVHTTPRequestOperation::setRunLoopModes(rt::ModeSet modes) {
    std::lock_guard guard(lock_);
    // Modes are read when a step is queued and when the connection is scheduled, so a later change
    // does not move a running connection.
    runLoopModes_ = modes;
}

std::shared_ptr<const net::URLResponse> QVHTTPRequestOperation::response() const {
    std::lock_guard guard(lock_);
    return response_;
}

std::optional<fnd::Error> QVHTTPRequestOperation::error() const {
    std::lock_guard guard(lock_);
    return error_;
}

base::Data QVHTTPRequestOperation::responseData() const {
    std::lock_guard guard(lock_);
    // Each call copies the whole body, so the caller's data stays unchanged while more bytes
    // arrive.
    return responseData_;
}

std::shared_ptr<net::URLConnection> QVHTTPRequestOperation::connection() const {
    std::lock_guard guard(lock_);
    return connection_;
}
