/*
 * Carries one load from its number to its outcome. The constructor takes an index from the
 * manager, main() runs on a queue thread and fetches the reply, and finishLoadWithErr() moves to
 * the main thread to tell the delegate. cancel() can come in between, so the delegate is read
 * afresh under its mutex at each use. The link to the manager is weak, so an operation does not
 * keep its manager alive.
 */
#include "app/storage/DownloadOperation.h"

#include "app/storage/DownloadManager.h"
#include "platform/net/URLConnection.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/Thread.h"

std::shared_ptr<DownloadOperation> DownloadOperation::create(std::shared_ptr<DownloadManager> manager,
                                                             std::shared_ptr<DownloadRequest> request) {
    return std::shared_ptr<DownloadOperation>(new DownloadOperation(std::move(manager), std::move(request)));
}

DownloadOperation::DownloadOperation(std::shared_ptr<DownloadManager> manager, std::shared_ptr<DownloadRequest> request)
    : request_(std::move(request)) {
    if (!manager && request_) manager = DownloadManager::defaultManager();
    if (manager) {
        optIndex_ = manager->newDownloadOperationIndex();
        manager_ = manager;
    }
}

DownloadOperation::~DownloadOperation() {
    // The manager's count falls when the operation is destroyed, not when its load ends.
    if (auto manager = manager_.lock()) manager->decOperationCount();
}

std::uint64_t DownloadOperation::doAsyncConnnect() {
    auto manager = manager_.lock();
    if (!manager) return 0;
    return manager->addDownloadOperation(std::static_pointer_cast<DownloadOperation>(shared_from_this()));
}

// Without a manager there is nothing to cancel: none is made for it.
void DownloadOperation::cancelDownloadByIdentity(const void* object) {
    if (auto manager = DownloadManager::currentManager()) manager->cancelAllDownloadByDelegate(object);
}

void DownloadOperation::cancelDownloadByIdentity(const void* object, std::uint64_t optIndex) {
    if (auto manager = DownloadManager::currentManager()) manager->cancelDownloadByDelegate(object, optIndex);
}

std::uint64_t DownloadOperation::operationIndexFromObject(const base::Value* object) {
    // Other values give 0, the index that cancels nothing.
    if (!object || !(object->isNumber() || object->isString())) return 0;
    return static_cast<std::uint64_t>(object->integerValue());
}

void DownloadOperation::setUserInfo(std::optional<base::Dictionary> info) {
    if (!info) userInfo_.clear();
    else userInfo_ = std::move(*info);
}

void DownloadOperation::addUserInfo(std::string_view key, std::optional<base::Value> value) {
    if (value) userInfo_.set(std::string(key), std::move(*value));
    else userInfo_.erase(key);
}

std::shared_ptr<DownloadOperationDelegate> DownloadOperation::delegate() const {
    std::lock_guard lock(delegateMutex_);
    // The strong pointer returned keeps the delegate alive during a callback, even if its owner
    // lets go meanwhile.
    return delegate_.lock();
}

void DownloadOperation::setDelegate(std::weak_ptr<DownloadOperationDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

bool DownloadOperation::canBeCanceledBy(const void* object) const {
    auto current = delegate();
    // A cleared or expired delegate matches nothing, not even a null object.
    return current && identityOf(current.get()) == object;
}

bool DownloadOperation::canBeCanceledBy(const void* object, std::uint64_t optIndex) const {
    return optIndex == optIndex_ && canBeCanceledBy(object);
}

void DownloadOperation::main() {
    // Preset data replaces the network: no request is needed and the delegate is not asked about a
    // response.
    if (fakeData_) {
        receivedData_ = *fakeData_;
        finishLoadWithErr(std::nullopt);
        return;
    }
    if (!request_) return;
    auto reply = net::URLConnection::sendSynchronousRequest(*request_);
    std::optional<fnd::Error> error = reply.error;
    if (!error && reply.response) {
        // An error returned here is handled like a failed load, and the body is not kept.
        if (auto current = delegate()) error = current->operation(*this, *reply.response);
    }
    if (!error && reply.data) receivedData_ = *reply.data;
    finishLoadWithErr(std::move(error));
}

// Called off the main thread, it only posts itself there and returns; the second call does the
// work. The captured self keeps the operation alive until then.
void DownloadOperation::finishLoadWithErr(std::optional<fnd::Error> error) {
    if (!rt::isMainThread()) {
        auto self = std::static_pointer_cast<DownloadOperation>(shared_from_this());
        rt::performOnMainThread([self, error = std::move(error)] { self->finishLoadWithErr(error); });
        return;
    }
    isFinished_ = true;
    // Unlisted before the callback, so a cancel by delegate made inside it no longer finds this
    // operation.
    if (auto owner = manager_.lock()) owner->operationDidDeliver(this);
    auto current = delegate();
    if (error) {
        // An error goes to handleError() when there is no live delegate or the delegate returns
        // false.
        if (current && current->operation(*this, *error)) return;
        handleError(*error);
        return;
    }
    if (current) current->operation(*this, receivedData_);
}

void DownloadOperation::cancel() {
    if (connect_) {
        connect_->cancel();
        connect_.reset();
    }
    isFinished_ = true;
    // The synchronous send in main() does not use connect_, so clearing the delegate is what
    // silences a load already under way.
    setDelegate({});
    // This takes the manager's lock_, so cancel() must not be called while holding it.
    if (auto owner = manager_.lock()) owner->operationDidDeliver(this);
    rt::cancelPreviousPerformRequests(static_cast<const void*>(this));
    rt::Operation::cancel();
}
