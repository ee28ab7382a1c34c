/*
 * Carries a call from the screen's main thread to the shared queue and its answer back again.
 * Queuing snapshots the address, type and parameters into an operation; when the queue runs it,
 * startRequest() makes the request and the GET or POST sender passes it that snapshot. The answer
 * enters through an httpObj() overload, hops to the main thread and ends in deliverReply() or
 * deliverError(). Both of these empty paramDic_, the same dictionary the next call is being filled
 * in, so add the parameters and queue the call in one main-thread turn.
 */
#include "app/requests/SendPublicNetworkRequest.h"

#include "app/requests/PublicHttpNetworkQueue.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"

namespace {

fnd::Error senderError(std::string message) {
    return fnd::Error(std::move(message), SendPublicNetworkRequest::kErrorCode);
}

// The envelope's verdict: nothing for success, else the error to report.
std::optional<fnd::Error> envelopeError(const base::Value& reply) {
    // A reply that is no dictionary leaves both pointers null and falls through to the load-failed
    // error. So does {"errorCode":0} on its own: a code without a message key is not taken as
    // success.
    const base::Dictionary* envelope = reply.asDictionary();
    const base::Value* code = envelope != nullptr ? envelope->find("errorCode") : nullptr;
    const base::Value* message = nullptr;
    if (code != nullptr) {
        message = envelope->find("errorMsg");
        // The second key counts only when the first is absent. With "errorMsg" present but empty,
        // a filled "errorMessage" is ignored and code 0 still means success.
        if (message == nullptr) message = envelope->find("errorMessage");
    }
    // Without the envelope there is nothing to say the call worked.
    if (message == nullptr) return senderError(std::string(SendPublicNetworkRequest::kLoadFailedMessage));
    const std::string text = message->description();
    // Both conditions must hold. Code 0 with the message "busy" is an error saying "busy", and
    // code 5 with an empty message is an error with an empty text.
    if (code->description() == "0" && text.empty()) return std::nullopt;
    return senderError(text);
}

}  // namespace

// The constructor is protected, so a sender starts life in a shared_ptr. enqueue() and httpObj()
// depend on that: without an owner weak_from_this() is empty, and calls and answers would be
// dropped.
std::shared_ptr<SendPublicNetworkRequest> SendPublicNetworkRequest::initWithTarget(
    const void* target, std::weak_ptr<PublicRequestDelegate> delegate) {
    return std::shared_ptr<SendPublicNetworkRequest>(new SendPublicNetworkRequest(target, std::move(delegate)));
}

SendPublicNetworkRequest::SendPublicNetworkRequest(const void* target, std::weak_ptr<PublicRequestDelegate> delegate)
    : delegate_(std::move(delegate)), currentClass_(target) {}

// Weak references to this object have already expired here, so a block that starts late gets no
// request from startRequest() and a late answer finds no sender.
SendPublicNetworkRequest::~SendPublicNetworkRequest() {
    cancelUnfinishedOperations();
    delegate_.reset();
}

void SendPublicNetworkRequest::add_PostData(std::optional<base::Value> value, std::string_view key) {
    // A skipped value returns before set(), so it does not remove one stored earlier under the
    // same key.
    if (!value || value->isNull()) return;
    if (const std::string* text = value->asString(); text != nullptr && text->empty()) return;
    paramDic_.set(std::string(key), std::move(*value));
}

// Unlike the parameters, the address outlives a call and serves the following ones until set
// again. Calls already queued keep the address they were queued with.
void SendPublicNetworkRequest::setHttpIP(std::string_view ip, std::string_view methods) {
    requestIp_ = std::string(ip);
    requestMethods_ = std::string(methods);
}

void SendPublicNetworkRequest::doGetAsyncConnnect_RequestWithType(std::string_view type) {
    enqueue(Method::Get, type);
}

void SendPublicNetworkRequest::doPostAsyncConnnect_RequestWithType(std::string_view type) {
    enqueue(Method::Post, type);
}

void SendPublicNetworkRequest::enqueue(Method method, std::string_view type) {
    // operationArray_ owns the operation and the operation owns this block; a strong pointer here
    // would close a cycle and keep the sender alive after its screen let go.
    std::weak_ptr<SendPublicNetworkRequest> weakSelf = weak_from_this();
    auto operation = PublicNSOperation::initWithTarget([weakSelf, method](PublicNSOperation& op) {
        if (method == Method::Get) {
            getSynchronousLoadPostRequest(weakSelf, op);
        } else {
            postSynchronousLoadPostRequest(weakSelf, op);
        }
    });
    // The operation is filled completely before it is handed to the queue, because its block may
    // start on the queue's thread at once and reads these fields there.
    operation->setCurrentType(std::string(type));
    // The two parts are joined as they stand: "base/" and "list" give "base/list", while "base"
    // and "list" give "baselist".
    operation->setRequestUrl(requestMethods_.empty() ? base::format("%@", requestIp_)
                                                     : base::format("%@%@", requestIp_, requestMethods_));
    operation->setRequestDic(paramDic_);
    PublicHttpNetworkQueue::networkQueueInstance().add_RequestOperation(operation);
    // Kept so that the call can still be cancelled from here or from the destructor.
    operationArray_.push_back(operation);
    paramDic_.clear();
}

// Gives the request to send, or null when the sender has gone, the operation was cancelled or it
// refused the request. The type is copied onto the request because that is what the delegate
// receives.
std::shared_ptr<PublicHttpNetworkRequest> SendPublicNetworkRequest::startRequest(
    const std::weak_ptr<SendPublicNetworkRequest>& sender, PublicNSOperation& operation) {
    if (sender.expired()) return nullptr;
    auto request = PublicHttpNetworkRequest::create();
    request->setDelegate(sender);
    request->setRequestType(operation.currentType());
    if (operation.isCancelled() || !operation.setCurrentRequest(request)) {
        // A skipped call is handled like an answered one: the sender's
        // parameters are emptied, on the main thread that owns them.
        rt::DispatchQueue::main()->async(
            base::guard(sender, [](SendPublicNetworkRequest& self) { self.paramDic_.clear(); }));
        return nullptr;
    }
    return request;
}

// Static, with address and parameters read from the operation, so nothing on the queue's thread
// touches members that belong to the main thread.
void SendPublicNetworkRequest::getSynchronousLoadPostRequest(const std::weak_ptr<SendPublicNetworkRequest>& sender,
                                                             PublicNSOperation& operation) {
    if (auto request = startRequest(sender, operation)) {
        request->sendHttpGetRequestWithURL(operation.requestUrl(), operation.requestDic());
    }
}

void SendPublicNetworkRequest::postSynchronousLoadPostRequest(const std::weak_ptr<SendPublicNetworkRequest>& sender,
                                                              PublicNSOperation& operation) {
    if (auto request = startRequest(sender, operation)) {
        request->sendHttpPostRequestWithURL(operation.requestUrl(), operation.requestDic());
    }
}

void SendPublicNetworkRequest::canceAllOperation_NetworkRequest() {
    paramDic_.clear();
    cancelUnfinishedOperations();
}

void SendPublicNetworkRequest::cancelUnfinishedOperations() {
    // Latest first: the waiting calls are cancelled before the running one
    // ends, so none of them starts in between.
    for (auto it = operationArray_.rbegin(); it != operationArray_.rend(); ++it) {
        if (!(*it)->isFinished()) (*it)->cancel();
    }
}

// Stops no operation: queued calls still go out, and their answers end where delegate() returns
// null.
void SendPublicNetworkRequest::setDelegateMainDisclose() { delegate_.reset(); }

void SendPublicNetworkRequest::httpObj(const std::shared_ptr<PublicHttpNetworkRequest>& request,
                                       std::optional<base::Value> info) {
    // The block holds the request by shared_ptr, so it outlives the queue's work until the
    // delegate has seen it.
    rt::DispatchQueue::main()->async(
        base::guard(weak_from_this(), [request, info = std::move(info)](SendPublicNetworkRequest& self) {
            self.deliverReply(*request, info);
        }));
}

void SendPublicNetworkRequest::httpObj(const std::shared_ptr<PublicHttpNetworkRequest>& request,
                                       std::optional<fnd::Error> error) {
    rt::DispatchQueue::main()->async(
        base::guard(weak_from_this(), [request, error = std::move(error)](SendPublicNetworkRequest& self) {
            self.deliverError(*request, error);
        }));
}

void SendPublicNetworkRequest::deliverReply(PublicHttpNetworkRequest& request,
                                            const std::optional<base::Value>& info) {
    // Comes before the early returns, so even a cancelled call or one without a delegate empties
    // the parameters.
    paramDic_.clear();
    // A call cancelled while its reply was on the way stays silent.
    if (request.cancle()) return;
    // Locked once and held, so the delegate cannot be destroyed while it handles the answer.
    auto target = delegate();
    if (!target) return;
    // A reply that is not a JSON object cannot carry the envelope.
    if (!info || !info->isDictionary()) {
        target->withOpt(request, std::optional<fnd::Error>(senderError(std::string(kLoadFailedMessage))));
        return;
    }
    if (auto error = envelopeError(*info)) {
        target->withOpt(request, std::optional<fnd::Error>(std::move(error)));
        return;
    }
    target->withOpt(request, *info);
}

// An empty error is passed on as it is; it tells the delegate of a status other than 200 and must
// not be replaced by the load-failed error.
void SendPublicNetworkRequest::deliverError(PublicHttpNetworkRequest& request,
                                            const std::optional<fnd::Error>& error) {
    paramDic_.clear();
    if (request.cancle()) return;
    if (auto target = delegate()) target->withOpt(request, error);
}
