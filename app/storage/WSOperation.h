#pragma once

// One call of the old JSON web service, run on the shared download queue:
// the reply must come as text/html or text/xml, is parsed as JSON and
// tested for "errorCode" (0 or missing: success) before the delegate hears
// of it on the main thread. Errors have the empty domain:
//   10000 unexpected content type (status below 400)
//   10001 "errorCode" not 0 (description: the reply's "errorMessage" when it is
//         a text; none otherwise)
//   10002 the reply is not a JSON object
//   10003 unexpected content type with status 400 or more

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/storage/DownloadOperation.h"
#include "app/storage/WSRequest.h"

class WSOperation;

class WSOperationDelegate {
public:
    virtual ~WSOperationDelegate() = default;
    // wsopt:completedWithInfo: the parsed reply.
    virtual void wsopt(WSOperation& operation, const base::Value& info) = 0;
    // wsopt:completedWithError: true when handled.
    virtual bool wsopt(WSOperation& operation, const fnd::Error& error) { return false; }
    // wsopt:completedWithJsonData: the raw reply before it is parsed.
    virtual void wsopt(WSOperation& operation, const base::Data& data) {}
};

class WSOperation : public DownloadOperation, public DownloadOperationDelegate {
public:
    static constexpr std::int64_t kUnexpectedContentType = 10000;
    static constexpr std::int64_t kServerError = 10001;
    static constexpr std::int64_t kNotJson = 10002;
    static constexpr std::int64_t kHTTPError = 10003;

    // A new call of the request type for the delegate (operationWithType
    // makes it through initWithType).
    static std::shared_ptr<WSOperation> operationWithType(std::int32_t type, std::weak_ptr<WSOperationDelegate> delegate);
    // Creates the call's WSRequest, puts the download operation on the
    // shared download manager, makes the call its own download delegate and
    // keeps the WS delegate.
    static std::shared_ptr<WSOperation> initWithType(std::int32_t type, std::weak_ptr<WSOperationDelegate> delegate);

    void addPostData(std::string_view key, std::optional<base::Value> value) { wsRequest_->addPostData(key, std::move(value)); }
    void clearPostData() { wsRequest_->clearPostData(); }
    const base::Value* getPostObject(std::string_view key) const { return wsRequest_->getPostObject(key); }

    std::int32_t optType() const { return wsRequest_->type(); }
    const std::shared_ptr<WSRequest>& wsRequest() const { return wsRequest_; }
    std::shared_ptr<WSOperationDelegate> wsDeleaget() const;
    void setWsDeleaget(std::weak_ptr<WSOperationDelegate> delegate);

    // Its WS delegate too, so cancelling by screen cancels its calls, also
    // from the screen's destructor.
    bool canBeCanceledBy(const void* object) const override;

    // Writes the call's body fields into its request, then loads it.
    void main() override;

    // The download layer's callbacks (the operation is its own delegate).
    void operation(DownloadOperation& operation, const base::Data& data) override;
    bool operation(DownloadOperation& operation, const fnd::Error& error) override;
    std::optional<fnd::Error> operation(DownloadOperation& operation, const net::URLResponse& response) override;

protected:
    explicit WSOperation(std::shared_ptr<WSRequest> request);

private:
    void handleData(const base::Data& data);
    bool reportError(const fnd::Error& error);
    void failReply(const fnd::Error& error);

    mutable std::mutex wsDelegateMutex_;
    std::weak_ptr<WSOperationDelegate> wsDelegate_;
    // The WS delegate's address, kept past its end: a delegate cancelling
    // its calls from its destructor can no longer be reached through the
    // weak pointer, but still names its calls by this address.
    const void* wsDelegateIdentity_ = nullptr;
    std::shared_ptr<WSRequest> wsRequest_;
};
