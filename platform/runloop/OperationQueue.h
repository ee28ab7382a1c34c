#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Operation;

// Runs operations, at most maxConcurrentOperationCount at a time, starting the
// first ready one in the order they were added (FIFO). start() is called on a
// worker thread (on the main loop for mainQueue()). An operation holds a slot
// until it announces that it finished. A queue keeps running its operations
// after its owner let it go.
class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
public:
    // The platform default: the system decides; here 64 at a time.
    static constexpr int kDefaultMaxConcurrentOperationCount = -1;
    static constexpr int kDefaultWidth = 64;

    static std::shared_ptr<OperationQueue> create();
    // Runs its operations on the main loop.
    static std::shared_ptr<OperationQueue> mainQueue();

    ~OperationQueue();

    void addOperation(std::shared_ptr<Operation> op);
    void addOperationWithBlock(std::function<void()> block);

    int maxConcurrentOperationCount() const;
    // Non-positive values other than the default count as 1.
    void setMaxConcurrentOperationCount(int count);

    // The operations not yet finished, in the order they were added.
    std::vector<std::shared_ptr<Operation>> operations() const;
    std::size_t operationCount() const;
    // Cancels every operation in operations(); those not started yet finish
    // without running their work when their turn comes.
    void cancelAllOperations();
    // Waits (really) until every operation finished. Not from the main thread
    // for mainQueue().
    void waitUntilAllOperationsAreFinished();

    void setName(std::string name);
    std::string name() const;

    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

private:
    class FinishObserver;
    struct Entry {
        std::shared_ptr<Operation> op;
        bool started = false;
        // The name under which the entry counts as background work: it says
        // whether the operation waits or runs, and which one it is.
        std::string work;
    };
    enum class Runner { Workers, MainLoop };

    explicit OperationQueue(Runner runner);
    void startWaitingOperations();
    bool claimSlot(const std::shared_ptr<Operation>& op);
    void launch(const std::shared_ptr<Operation>& op);
    void operationMayHaveFinished(Operation& op);
    int width() const;
    // Called with the lock held.
    std::string workName(std::string_view state, const std::string& operation) const;

    const Runner runner_;
    mutable std::mutex mutex_;
    std::condition_variable allFinished_;
    std::vector<Entry> entries_;
    int maxCount_ = kDefaultMaxConcurrentOperationCount;
    int running_ = 0;
    std::string name_;
    std::shared_ptr<FinishObserver> observer_;
    // Keeps the queue alive while it has operations, so work goes on after the
    // owner released it.
    std::shared_ptr<OperationQueue> selfWhileBusy_;
};

}  // namespace rt
