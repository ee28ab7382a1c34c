/*
 * Runs an asynchronous URL connection as a blocking call. A send method builds the request, and
 * creatRequestConnection() starts it and turns the thread's run loop, inside which the
 * connection's callbacks collect the bytes, set `ended_` and report to the delegate.
 * changeCancle() may come from another thread, so the two flags are atomic and the mutex guards
 * the fields that threads share. `ended_` is never reset, so an object serves one send.
 */
#include "app/requests/PublicHttpNetworkRequest.h"

#include "app/network/QueryString.h"
#include "app/network/ReplyText.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopSource.h"

namespace {

// Compared for equality, so other success codes such as 204 take the error path as well.
constexpr int kQueuedRequestStatusOK = 200;

}  // namespace

void PublicHttpNetworkRequest::sendHttpGetRequestWithURL(std::string_view address,
                                                         const base::Dictionary& parameters) {
    std::string text = QueryString::escapeAddressOnce(address);
    for (const auto& [key, value] : parameters) {
        // A value "a&b" under the key "q" is added as "&q=a%26b", so its ampersand does not start
        // a new parameter.
        text += "&" + QueryString::encodeComponent(key) + "=" + QueryString::encodeComponent(value.stringValue());
    }
    net::URLRequest request(net::URL::withString(text), net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData,
                            kTimeoutInterval);
    request.setValue(std::string("text/xml; charset=utf-8"), "Content-Type");
    request.setHTTPMethod("GET");
    creatRequestConnection(request);
}

void PublicHttpNetworkRequest::sendHttpPostRequestWithURL(std::string_view address,
                                                          const base::Dictionary& parameters) {
    base::json::Error jsonError;
    const auto body = base::json::write(base::Value(parameters), {}, &jsonError);
    if (!body) {
        // Parameters that JSON cannot hold (bytes, dates) are a caller's
        // mistake: report it instead of sending something else.
        if (auto target = delegate()) {
            // Reported from within the send call itself, before any connection exists.
            target->httpObj(shared_from_this(), std::optional<fnd::Error>(fnd::Error(
                                                    "NSCocoaErrorDomain", base::json::Error::kCode)));
        }
        return;
    }
    net::URLRequest request(net::URL::withString(address), net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData,
                            kTimeoutInterval);
    request.setValue(std::string("application/json"), "Content-Type");
    request.setValue(std::string("application/json"), "Accept");
    request.setValue(base::format("%d", static_cast<int>(body->size())), "Content-Length");
    request.setHTTPMethod("POST");
    request.setHTTPBody(*body);
    creatRequestConnection(request);
}

void PublicHttpNetworkRequest::creatRequestConnection(const net::URLRequest& request) {
    rt::RunLoop& loop = rt::RunLoop::current();
    // Not started yet: it must first be scheduled on this loop and stored where changeCancle() can
    // find it.
    auto connection = net::URLConnection::create(request, shared_from_this(), net::StartImmediately::No);
    connection->scheduleInRunLoop(loop, rt::kDefaultMode);
    {
        std::lock_guard lock(mutex_);
        // Checked under the lock that also stores the connection. A cancel therefore either set
        // the flag before this check or finds the stored connection to stop; it cannot fall
        // between the two.
        if (cancle_.load()) return;
        requestConnection_ = connection;
        loop_ = loop.shared_from_this();
    }
    // The port keeps the loop waiting for the connection's events, which the
    // network thread posts to it.
    auto keepAlive = rt::Port::create();
    loop.addPort(keepAlive, rt::kDefaultMode);
    connection->start();
    while (!ended_.load() && !cancle_.load()) loop.runMode(rt::kDefaultMode, base::Date::distantFuture());
    // `ended_` still unset means that a cancel ended the wait, so deliveries may still be queued
    // on this loop.
    if (!ended_.load()) runUntilLastDelivery(*connection, loop);
    // Removed only after the drain above, which also needs the port to keep the loop waiting.
    loop.removePort(keepAlive, rt::kDefaultMode);
    std::lock_guard lock(mutex_);
    // From here on a late changeCancle() finds no connection to cancel.
    requestConnection_.reset();
}

void PublicHttpNetworkRequest::runUntilLastDelivery(net::URLConnection& connection, rt::RunLoop& loop) {
    // This thread goes back to its pool after the request and runs its loop
    // only for the next one: what the network thread posted here before the
    // cancel took hold must run (and be dropped, as cancelled) now.
    auto delivered = std::make_shared<bool>(false);
    // The callback holds its own share of the flag, so the flag outlives whichever side finishes
    // first.
    connection.cancelThen([delivered] { *delivered = true; });
    while (!*delivered) loop.runMode(rt::kDefaultMode, base::Date::distantFuture());
}

std::shared_ptr<net::URLConnection> PublicHttpNetworkRequest::requestConnection() const {
    std::lock_guard lock(mutex_);
    return requestConnection_;
}

base::Data PublicHttpNetworkRequest::returnData() const {
    std::lock_guard lock(mutex_);
    return returnData_;
}

void PublicHttpNetworkRequest::changeCancle(bool cancel) {
    std::shared_ptr<net::URLConnection> connection;
    std::shared_ptr<rt::RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        cancle_.store(cancel);
        // Clearing the flag stops nothing and restarts nothing.
        if (!cancel) return;
        connection = requestConnection_;
        loop = loop_.lock();
    }
    // Called after the lock is released, because the connection's callbacks take the same mutex.
    if (connection) connection->cancel();
    // Wakes the waiting runMode(), which has no time limit of its own. The flag was set earlier,
    // so the woken loop sees it and leaves.
    if (loop) loop->stop();
}

std::string PublicHttpNetworkRequest::requestType() const {
    std::lock_guard lock(mutex_);
    return requestType_;
}

void PublicHttpNetworkRequest::setRequestType(std::string type) {
    std::lock_guard lock(mutex_);
    requestType_ = std::move(type);
}

std::shared_ptr<HttpNetworkRequestDelegate> PublicHttpNetworkRequest::delegate() const {
    std::lock_guard lock(mutex_);
    // Empty once the delegate is gone; the callers test for that and drop the report.
    return delegate_.lock();
}

void PublicHttpNetworkRequest::setDelegate(std::weak_ptr<HttpNetworkRequestDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

// Runs inside a callback on the loop, so the waiting send sees the flag when that callback
// returns.
void PublicHttpNetworkRequest::finish() { ended_.store(true); }

void PublicHttpNetworkRequest::didReceiveResponse(net::URLConnection& connection,
                                                  const std::shared_ptr<const net::URLResponse>& response) {
    if (net::statusCodeOf(response.get()) == kQueuedRequestStatusOK) {
        std::lock_guard lock(mutex_);
        // Bytes received before this response do not belong to its body.
        returnData_.clear();
        response_ = response;
        return;
    }
    finish();
    // Any status but 200 ends the request at once, without waiting for the rest of the body.
    connection.cancel();
    if (cancle_.load()) return;
    // The empty optional is typed to select the error overload; a bare nullopt would fit both
    // overloads of httpObj().
    if (auto target = delegate()) target->httpObj(shared_from_this(), std::optional<fnd::Error>());
}

void PublicHttpNetworkRequest::didReceiveData(net::URLConnection& connection, const base::Data& data) {
    std::lock_guard lock(mutex_);
    // The body arrives in pieces, which are joined in order of arrival.
    returnData_.insert(returnData_.end(), data.begin(), data.end());
}

void PublicHttpNetworkRequest::didFinishLoading(net::URLConnection& connection) {
    finish();
    // Tested after finish(), so a cancelled request still lets the send return.
    if (cancle_.load()) return;
    // Called without the lock, since a delegate that asks for returnData() or requestType() would
    // otherwise deadlock. The fields read here are written only by callbacks on this same thread.
    if (auto target = delegate()) target->httpObj(shared_from_this(), replyJSON(response_.get(), returnData_));
}

void PublicHttpNetworkRequest::didFailWithError(net::URLConnection& connection, const fnd::Error& error) {
    finish();
    if (cancle_.load()) return;
    if (auto target = delegate()) target->httpObj(shared_from_this(), std::optional<fnd::Error>(error));
}
