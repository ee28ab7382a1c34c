/*
 * Ties a queued call to the request it runs, so that cancelling the operation reaches the network.
 * The work is expected to pass its request to setCurrentRequest() before sending; cancel() then
 * stops that request. One mutex covers the flag, the request and the call's data.
 */
#include "app/requests/PublicNSOperation.h"

std::shared_ptr<PublicNSOperation> PublicNSOperation::initWithTarget(Work work) {
    // The cast holds because the wrapped work is only ever given to a PublicNSOperation made here.
    return std::shared_ptr<PublicNSOperation>(new PublicNSOperation([work = std::move(work)](rt::InvocationOperation& op) {
        work(static_cast<PublicNSOperation&>(op));
    }));
}

void PublicNSOperation::cancel() {
    std::shared_ptr<PublicHttpNetworkRequest> running;
    {
        std::lock_guard lock(mutex_);
        // Set together with reading the request, so a request offered later is refused even before
        // the base class is cancelled below.
        cancelRequested_ = true;
        running = currentRequest_;
    }
    if (running) running->changeCancle(true);
    rt::InvocationOperation::cancel();
}

std::string PublicNSOperation::currentType() const {
    std::lock_guard lock(mutex_);
    return currentType_;
}

void PublicNSOperation::setCurrentType(std::string type) {
    std::lock_guard lock(mutex_);
    currentType_ = std::move(type);
}

std::string PublicNSOperation::requestUrl() const {
    std::lock_guard lock(mutex_);
    return requestUrl_;
}

void PublicNSOperation::setRequestUrl(std::string url) {
    std::lock_guard lock(mutex_);
    requestUrl_ = std::move(url);
}

base::Dictionary PublicNSOperation::requestDic() const {
    std::lock_guard lock(mutex_);
    return requestDic_;
}

void PublicNSOperation::setRequestDic(base::Dictionary parameters) {
    std::lock_guard lock(mutex_);
    requestDic_ = std::move(parameters);
}

std::shared_ptr<PublicHttpNetworkRequest> PublicNSOperation::currentRequest() const {
    std::lock_guard lock(mutex_);
    return currentRequest_;
}

bool PublicNSOperation::setCurrentRequest(std::shared_ptr<PublicHttpNetworkRequest> request) {
    std::lock_guard lock(mutex_);
    // On refusal the earlier request stays stored and the new one is dropped.
    if (cancelRequested_ || isCancelled()) return false;
    currentRequest_ = std::move(request);
    return true;
}
