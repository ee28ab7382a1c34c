#pragma once

// One URL load run by the shared download queue (DownloadManager): the
// request is sent synchronously on a queue thread and the reply bytes or
// the error reach the delegate on the main thread. The delegate is held
// weakly and cleared by cancel(), so no callback reaches an object after it
// cancelled its downloads, even for a load that had already ended.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "app/storage/DownloadRequest.h"
#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/Operation.h"

class DownloadManager;
class DownloadOperation;

class DownloadOperationDelegate {
public:
    virtual ~DownloadOperationDelegate() = default;
    // operation:completedWithData: the reply bytes.
    virtual void operation(DownloadOperation& operation, const base::Data& data) = 0;
    // operation:completedWithError: true when the delegate handled it.
    virtual bool operation(DownloadOperation& operation, const fnd::Error& error) { return false; }
    // operation:receiveResponse: on the queue thread, before the body is
    // kept; an error vetoes the reply.
    virtual std::optional<fnd::Error> operation(DownloadOperation& operation, const net::URLResponse& response) {
        return std::nullopt;
    }
};

class DownloadOperation : public rt::Operation {
public:
    // With no manager but a request, the shared manager numbers and queues
    // it; with neither (create()), it has index 0 and never loads.
    static std::shared_ptr<DownloadOperation> create(std::shared_ptr<DownloadManager> manager,
                                                     std::shared_ptr<DownloadRequest> request);
    static std::shared_ptr<DownloadOperation> initWithManager(std::shared_ptr<DownloadManager> manager,
                                                              std::shared_ptr<DownloadRequest> request) {
        return create(std::move(manager), std::move(request));
    }
    static std::shared_ptr<DownloadOperation> create() { return create(nullptr, nullptr); }
    static std::shared_ptr<DownloadOperation> init() { return create(nullptr, nullptr); }
    static std::shared_ptr<DownloadOperation> initWithRequest(std::shared_ptr<DownloadRequest> request) {
        return create(nullptr, std::move(request));
    }
    ~DownloadOperation() override;

    // Queues it on its manager; its index, or 0 without a manager.
    std::uint64_t doAsyncConnnect();

    // Cancels every operation of the shared manager that the object may
    // cancel (its delegate), or the one with that index.
    template <class T>
    static void cancelDownloadByDelegate(const T* object) {
        cancelDownloadByIdentity(identityOf(object));
    }
    template <class T>
    static void cancelDownloadByDelegate(const T* object, std::uint64_t optIndex) {
        cancelDownloadByIdentity(identityOf(object), optIndex);
    }
    static void cancelDownloadByIdentity(const void* object);
    static void cancelDownloadByIdentity(const void* object, std::uint64_t optIndex);

    static base::Value operationIndexToObject(std::uint64_t index) { return base::Value(index); }
    // The integer value of a number or a text; 0 for anything else.
    static std::uint64_t operationIndexFromObject(const base::Value* object);

    // The address of the whole object, whatever base the pointer names.
    template <class T>
    static const void* identityOf(const T* object) {
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(object);
        else return object;
    }

    // Caller's values: nothing empties them, a dictionary replaces them.
    void setUserInfo(std::optional<base::Dictionary> info);
    const base::Dictionary& userInfo() const { return userInfo_; }
    void addUserInfo(std::string_view key, std::optional<base::Value> value);
    const base::Value* getUserInfo(std::string_view key) const { return userInfo_.find(key); }

    virtual bool canBeCanceledBy(const void* object) const;
    bool canBeCanceledBy(const void* object, std::uint64_t optIndex) const;

    // Ends the load (on the main thread): the delegate hears of the data or
    // the error; an error it does not handle goes to handleError().
    void finishLoadWithErr(std::optional<fnd::Error> error);
    virtual void handleError(const fnd::Error& error) {}

    void main() override;
    void cancel() override;

    std::uint64_t optIndex() const { return optIndex_; }
    // The setters only replace the field; they are for the owner before
    // the operation is queued.
    std::shared_ptr<DownloadManager> manager() const { return manager_.lock(); }
    void setManager(std::weak_ptr<DownloadManager> manager) { manager_ = std::move(manager); }
    const std::shared_ptr<DownloadRequest>& request() const { return request_; }
    void setRequest(std::shared_ptr<DownloadRequest> request) { request_ = std::move(request); }
    std::shared_ptr<DownloadOperationDelegate> delegate() const;
    void setDelegate(std::weak_ptr<DownloadOperationDelegate> delegate);
    const std::optional<base::Data>& fakeData() const { return fakeData_; }
    void setFakeData(std::optional<base::Data> data) { fakeData_ = std::move(data); }
    const base::Data& receivedData() const { return receivedData_; }
    void setReceivedData(base::Data data) { receivedData_ = std::move(data); }
    // The isFinished flag: the load ended or was cancelled. A flag of its
    // own, apart from the platform operation's isFinished(), which keeps
    // that name.
    bool isLoadFinished() const { return isFinished_.load(); }
    bool syncLoad() const { return syncLoad_; }
    // The connection of a streaming load. Every load here is synchronous
    // (syncLoad), so none is ever made; cancel() still drops one if set.
    const std::shared_ptr<net::URLConnection>& connect() const { return connect_; }
    void setConnect(std::shared_ptr<net::URLConnection> connection) { connect_ = std::move(connection); }

protected:
    DownloadOperation(std::shared_ptr<DownloadManager> manager, std::shared_ptr<DownloadRequest> request);

private:
    std::uint64_t optIndex_ = 0;
    std::weak_ptr<DownloadManager> manager_;
    std::shared_ptr<net::URLConnection> connect_;
    std::atomic<bool> isFinished_{false};
    // Set at creation; nothing changes it.
    bool syncLoad_ = true;
    base::Data receivedData_;
    mutable std::mutex delegateMutex_;
    std::weak_ptr<DownloadOperationDelegate> delegate_;
    base::Dictionary userInfo_;
    std::shared_ptr<DownloadRequest> request_;
    std::optional<base::Data> fakeData_;
};
