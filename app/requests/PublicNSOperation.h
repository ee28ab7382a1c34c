#pragma once

// One queued call of the queued sender: its request-type tag, the full
// address, a copy of the parameters taken when it was queued, and the
// request while it runs. Its work is handed the operation itself. Cancelling
// it stops a running request (which then reports nothing) or skips one that
// has not started.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/requests/PublicHttpNetworkRequest.h"
#include "platform/base/Value.h"
#include "platform/runloop/Operation.h"

class PublicNSOperation : public rt::InvocationOperation {
public:
    using Work = std::function<void(PublicNSOperation&)>;

    // initWithTarget:selector:object: the work stands for the target and
    // selector; the object it is handed is the operation itself.
    static std::shared_ptr<PublicNSOperation> initWithTarget(Work work);

    void cancel() override;

    std::string currentType() const;
    void setCurrentType(std::string type);
    std::string requestUrl() const;
    void setRequestUrl(std::string url);
    base::Dictionary requestDic() const;
    void setRequestDic(base::Dictionary parameters);

    std::shared_ptr<PublicHttpNetworkRequest> currentRequest() const;
    // Stores the request about to run; false (and the request is not to be
    // sent) when the operation was cancelled already.
    bool setCurrentRequest(std::shared_ptr<PublicHttpNetworkRequest> request);

protected:
    explicit PublicNSOperation(Invocation invocation) : rt::InvocationOperation(std::move(invocation)) {}

private:
    mutable std::mutex mutex_;
    bool cancelRequested_ = false;
    std::string currentType_;
    std::shared_ptr<PublicHttpNetworkRequest> currentRequest_;
    std::string requestUrl_;
    base::Dictionary requestDic_;
};
