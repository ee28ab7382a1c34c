#pragma once

// The shared download queue: runs DownloadOperations, at most ten at a
// time, numbering each from 1 upward (0 stands for none).

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/runloop/OperationQueue.h"

class DownloadOperation;
class DownloadOperationDelegate;
class DownloadRequest;

class DownloadManager : public std::enable_shared_from_this<DownloadManager> {
public:
    static constexpr int kMaxConcurrentLoads = 10;

    static std::shared_ptr<DownloadManager> create();
    static std::shared_ptr<DownloadManager> defaultManager();
    // The shared manager when there is one; never makes it.
    static std::shared_ptr<DownloadManager> currentManager();
    // The next defaultManager() makes a new one.
    static void freeInstance();
    ~DownloadManager();

    std::uint64_t newDownloadOperationIndex();
    // Only an operation numbered by this manager is queued; its index, else 0.
    std::uint64_t addDownloadOperation(const std::shared_ptr<DownloadOperation>& operation);
    // The operation loads the request object itself, as it stands.
    std::uint64_t addRequest(std::shared_ptr<DownloadRequest> request,
                             std::weak_ptr<DownloadOperationDelegate> delegate,
                             std::optional<base::Dictionary> userInfo);
    std::uint64_t addRequest(const net::URLRequest& request, std::weak_ptr<DownloadOperationDelegate> delegate,
                             std::optional<base::Dictionary> userInfo);
    // A plain GET of the address (protocol cache policy, 60 s); a text that
    // is no URL gives an operation without a request, which ends silently.
    std::uint64_t addURL(const std::optional<net::URL>& url, std::weak_ptr<DownloadOperationDelegate> delegate,
                         std::optional<base::Dictionary> userInfo);
    std::uint64_t addURLStr(std::string_view address, std::weak_ptr<DownloadOperationDelegate> delegate,
                            std::optional<base::Dictionary> userInfo);

    void cancelAllDownloadByDelegate(const void* object);
    // Index 0 cancels nothing; otherwise the first match only.
    void cancelDownloadByDelegate(const void* object, std::uint64_t optIndex);
    void cancelAllDownloads();

    void incOperationCount();
    // A count below 2 becomes 0.
    void decOperationCount();
    std::int64_t optCount() const;
    // The index the next operation gets.
    std::uint64_t curIdf() const;
    // Guards curIdf and the operation count.
    std::mutex& lock() const { return lock_; }

    const std::shared_ptr<rt::OperationQueue>& queue() const { return queue_; }
    // Operations queued and not yet delivered: also those whose load ended
    // on a queue thread and whose callback waits for the main thread, so a
    // cancel by delegate reaches them too.
    std::vector<std::shared_ptr<DownloadOperation>> pendingOperations() const;
    // Called on the main thread once an operation has delivered its outcome.
    void operationDidDeliver(const DownloadOperation* operation);

protected:
    DownloadManager();

private:
    std::shared_ptr<rt::OperationQueue> queue_;
    mutable std::mutex lock_;
    std::uint64_t curIdf_ = 1;
    std::int64_t optCount_ = 0;
    std::vector<std::weak_ptr<DownloadOperation>> pending_;
};
