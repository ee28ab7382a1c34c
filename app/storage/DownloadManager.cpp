/*
 * Hands out operation numbers, puts operations on the platform queue and lets a caller cancel its
 * own downloads. The add methods convert step by step, from text to URL to request to operation,
 * and meet in addDownloadOperation(), which lists the operation in pending_ and then queues it. An
 * operation leaves that list through operationDidDeliver(), which it calls when its load ends on
 * the main thread or when it is cancelled. lock_ guards the number, the count and the list, while
 * a separate class lock guards the shared instance.
 */
#include "app/storage/DownloadManager.h"

#include "app/storage/DownloadOperation.h"
#include "app/storage/DownloadRequest.h"
#include "app/util/TextURLConversions.h"
#include "platform/runloop/Lock.h"

std::shared_ptr<DownloadManager> DownloadManager::create() {
    return std::shared_ptr<DownloadManager>(new DownloadManager());
}

namespace {

// The shared manager's slot is never destroyed: screens that the application
// still holds when it exits cancel their downloads from their destructors,
// which may run after the function-local statics made before them are gone.
std::shared_ptr<DownloadManager>& sharedSlot() {
    static auto* slot = new std::shared_ptr<DownloadManager>();
    return *slot;
}

}  // namespace

std::shared_ptr<DownloadManager> DownloadManager::defaultManager() {
    // The check and the creation share one lock, so two threads calling at the same time get the
    // same manager.
    std::lock_guard guard(rt::classLock<DownloadManager>());
    auto& held = sharedSlot();
    if (!held) held = create();
    return held;
}

std::shared_ptr<DownloadManager> DownloadManager::currentManager() {
    std::lock_guard guard(rt::classLock<DownloadManager>());
    return sharedSlot();
}

void DownloadManager::freeInstance() {
    std::shared_ptr<DownloadManager> released;
    std::lock_guard guard(rt::classLock<DownloadManager>());
    released = std::move(sharedSlot());
    // `released` outlives `guard`: the destructor runs unlocked.
}

DownloadManager::DownloadManager() : queue_(rt::OperationQueue::create()) {
    queue_->setMaxConcurrentOperationCount(kMaxConcurrentLoads);
    queue_->setName("DownloadManager");
}

DownloadManager::~DownloadManager() {
    // No shared pointer owns this manager any more, so an operation's weak link to it gives null
    // and its cancel() does not call operationDidDeliver(). pending_ therefore stays unchanged
    // during the loop.
    for (const auto& weak : pending_) {
        if (auto operation = weak.lock()) operation->cancel();
    }
    queue_->cancelAllOperations();
}

std::uint64_t DownloadManager::curIdf() const {
    std::lock_guard lock(lock_);
    return curIdf_;
}

std::uint64_t DownloadManager::newDownloadOperationIndex() {
    std::lock_guard lock(lock_);
    // The old value is returned: the first caller gets 1 and curIdf_ becomes 2, which leaves 0
    // free to mean none.
    return curIdf_++;
}

std::uint64_t DownloadManager::addDownloadOperation(const std::shared_ptr<DownloadOperation>& operation) {
    if (!operation || operation->manager().get() != this) return 0;
    {
        // Listed before it is queued, because a load can end at once and its operationDidDeliver()
        // must find the entry to remove. The block releases the lock early since
        // incOperationCount() takes the same non-recursive mutex.
        std::lock_guard lock(lock_);
        pending_.push_back(operation);
    }
    queue_->addOperation(operation);
    incOperationCount();
    return operation->optIndex();
}

std::uint64_t DownloadManager::addRequest(std::shared_ptr<DownloadRequest> request,
                                          std::weak_ptr<DownloadOperationDelegate> delegate,
                                          std::optional<base::Dictionary> userInfo) {
    auto operation = DownloadOperation::create(shared_from_this(), std::move(request));
    // Delegate and user info are set before queueing, as a queue thread may start the load
    // immediately.
    operation->setDelegate(std::move(delegate));
    operation->setUserInfo(std::move(userInfo));
    return addDownloadOperation(operation);
}

std::uint64_t DownloadManager::addRequest(const net::URLRequest& request,
                                          std::weak_ptr<DownloadOperationDelegate> delegate,
                                          std::optional<base::Dictionary> userInfo) {
    return addRequest(std::make_shared<DownloadRequest>(request), std::move(delegate), std::move(userInfo));
}

std::uint64_t DownloadManager::addURL(const std::optional<net::URL>& url,
                                      std::weak_ptr<DownloadOperationDelegate> delegate,
                                      std::optional<base::Dictionary> userInfo) {
    // No address gives no request: the operation is numbered and queued,
    // and ends without a callback.
    std::shared_ptr<DownloadRequest> request;
    if (url) request = std::make_shared<DownloadRequest>(ToNSURLRequest::toURLRequest(url));
    return addRequest(std::move(request), std::move(delegate), std::move(userInfo));
}

std::uint64_t DownloadManager::addURLStr(std::string_view address, std::weak_ptr<DownloadOperationDelegate> delegate,
                                         std::optional<base::Dictionary> userInfo) {
    return addURL(ToNSURLRequest::toURL(address), std::move(delegate), std::move(userInfo));
}

// Returns a snapshot of strong pointers, so callers can cancel with lock_ released. Cancelling
// calls operationDidDeliver(), which takes lock_ and erases from pending_; doing that inside a
// locked loop over pending_ would deadlock.
std::vector<std::shared_ptr<DownloadOperation>> DownloadManager::pendingOperations() const {
    std::lock_guard lock(lock_);
    std::vector<std::shared_ptr<DownloadOperation>> live;
    for (const auto& weak : pending_) {
        if (auto operation = weak.lock()) live.push_back(std::move(operation));
    }
    return live;
}

void DownloadManager::operationDidDeliver(const DownloadOperation* operation) {
    std::lock_guard lock(lock_);
    // Entries whose operation has already been destroyed are dropped in the same pass.
    std::erase_if(pending_, [operation](const std::weak_ptr<DownloadOperation>& weak) {
        auto live = weak.lock();
        return !live || live.get() == operation;
    });
}

void DownloadManager::cancelAllDownloadByDelegate(const void* object) {
    for (const auto& operation : pendingOperations()) {
        if (operation->canBeCanceledBy(object)) operation->cancel();
    }
}

void DownloadManager::cancelDownloadByDelegate(const void* object, std::uint64_t optIndex) {
    // Operations made without a manager carry index 0, so it identifies none. For other values
    // both index and delegate must match: index 7 with another object's address cancels nothing.
    if (optIndex == 0) return;
    for (const auto& operation : pendingOperations()) {
        if (operation->canBeCanceledBy(object, optIndex)) {
            operation->cancel();
            return;
        }
    }
}

void DownloadManager::cancelAllDownloads() {
    // The pending list comes first because it also reaches loads that have left the queue and wait
    // for their main thread callback.
    for (const auto& operation : pendingOperations()) operation->cancel();
    queue_->cancelAllOperations();
}

void DownloadManager::incOperationCount() {
    std::lock_guard lock(lock_);
    ++optCount_;
}

void DownloadManager::decOperationCount() {
    std::lock_guard lock(lock_);
    // Steps 3 to 2 and 2 to 1, then 1 or 0 to 0, so the count never turns negative.
    optCount_ = optCount_ < 2 ? 0 : optCount_ - 1;
}

std::int64_t DownloadManager::optCount() const {
    std::lock_guard lock(lock_);
    return optCount_;
}
