#pragma once

// The queued sender of the tip-off and phone-directory screens. A screen
// keeps one sender, fills its parameters, sets the base address and method
// path, and queues a GET or a JSON POST tagged with a request-type string.
// Every sender of the application shares one serial queue, so requests run
// one at a time for the whole application, each on the queue's thread.
//
// Replies are tested for the reply envelope and reported on the main thread
// to the delegate, with the finished request whose requestType() tells which
// call answered:
//   - "errorCode" whose text is "0" with an empty "errorMsg" (or, without
//     that key, an empty "errorMessage"): withOpt(request, reply);
//   - any other code or message: an error whose domain is the message, 999;
//   - a reply that does not parse, is not an object or lacks the envelope
//     keys: the error "数据加载失败！", 999;
//   - a status other than 200: an error of nothing; a network failure: the
//     connection's error.
// Nothing is reported for a cancelled call, after the delegate was cleared,
// or once the sender has gone.
//
// Main thread: parameters, queuing, cancelling and every delegate call.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/requests/PublicHttpNetworkRequest.h"
#include "app/requests/PublicNSOperation.h"
#include "platform/base/Value.h"
#include "platform/foundation/Error.h"

// Implemented by screens; both calls are optional.
class PublicRequestDelegate {
public:
    virtual ~PublicRequestDelegate() = default;
    // withOpt:completedWithInfo: the reply whose envelope says success.
    virtual void withOpt(PublicHttpNetworkRequest& request, const base::Value& info) {}
    // withOpt:completedWithError: the error, or nothing for a status other
    // than 200.
    virtual void withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) {}
};

class SendPublicNetworkRequest : public HttpNetworkRequestDelegate,
                                 public std::enable_shared_from_this<SendPublicNetworkRequest> {
public:
    static constexpr std::int64_t kErrorCode = 999;
    static constexpr std::string_view kLoadFailedMessage = "数据加载失败！";

    // initWithTarget:wsDelegate:. The target is kept only as an identity.
    static std::shared_ptr<SendPublicNetworkRequest> initWithTarget(const void* target,
                                                                    std::weak_ptr<PublicRequestDelegate> delegate);
    // Cancels every unfinished operation.
    ~SendPublicNetworkRequest() override;

    // Stores the value under the key, unless it is nothing, "" or null.
    void add_PostData(std::optional<base::Value> value, std::string_view key);
    void setHttpIP(std::string_view ip, std::string_view methods);
    // Queue a call tagged `type`; the parameters are copied and emptied.
    void doGetAsyncConnnect_RequestWithType(std::string_view type);
    void doPostAsyncConnnect_RequestWithType(std::string_view type);
    // Empties the parameters and cancels every unfinished operation.
    void canceAllOperation_NetworkRequest();
    // Clears the delegate, so replies in flight are dropped.
    void setDelegateMainDisclose();

    std::shared_ptr<PublicRequestDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PublicRequestDelegate> delegate) { delegate_ = std::move(delegate); }
    const base::Dictionary& paramDic() const { return paramDic_; }
    const std::vector<std::shared_ptr<PublicNSOperation>>& operationArray() const { return operationArray_; }
    const void* currentClass() const { return currentClass_; }
    const std::string& requestIp() const { return requestIp_; }
    const std::string& requestMethods() const { return requestMethods_; }

    // The operations' work, on the queue's thread: send and wait. The
    // sender is held only while the request is made, so a screen that drops
    // its sender mid-call also drops the call.
    static void getSynchronousLoadPostRequest(const std::weak_ptr<SendPublicNetworkRequest>& sender,
                                              PublicNSOperation& operation);
    static void postSynchronousLoadPostRequest(const std::weak_ptr<SendPublicNetworkRequest>& sender,
                                               PublicNSOperation& operation);

    // From the request, on the queue's thread; handled on the main thread.
    void httpObj(const std::shared_ptr<PublicHttpNetworkRequest>& request, std::optional<base::Value> info) override;
    void httpObj(const std::shared_ptr<PublicHttpNetworkRequest>& request, std::optional<fnd::Error> error) override;

protected:
    SendPublicNetworkRequest(const void* target, std::weak_ptr<PublicRequestDelegate> delegate);

private:
    enum class Method { Get, Post };
    void enqueue(Method method, std::string_view type);
    static std::shared_ptr<PublicHttpNetworkRequest> startRequest(const std::weak_ptr<SendPublicNetworkRequest>& sender,
                                                                  PublicNSOperation& operation);
    void cancelUnfinishedOperations();
    void deliverReply(PublicHttpNetworkRequest& request, const std::optional<base::Value>& info);
    void deliverError(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error);

    base::Dictionary paramDic_;
    std::vector<std::shared_ptr<PublicNSOperation>> operationArray_;
    std::weak_ptr<PublicRequestDelegate> delegate_;
    const void* currentClass_;
    std::string requestIp_;
    std::string requestMethods_;
};
