#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Operation;

// Told before and after a key of an observed operation changes ("isReady",
// "isExecuting", "isFinished", "isCancelled", or any key a subclass announces).
// Held weakly: an observer that has gone is dropped.
class KeyValueObserver {
public:
    virtual ~KeyValueObserver() = default;
    virtual void willChangeValueForKey(Operation& op, std::string_view key) {}
    virtual void didChangeValueForKey(Operation& op, std::string_view key) {}
};

// A unit of work. The base class runs main() synchronously in start() and
// keeps its own ready/executing/finished/cancelled state, announcing:
//   start:  will isExecuting, did isExecuting, main(),
//           will isExecuting, will isFinished, did isExecuting, did isFinished;
//   cancel: will isCancelled, did isCancelled.
// An operation cancelled before it starts finishes without running main().
//
// A concurrent operation overrides start(), isConcurrent(), isExecuting() and
// isFinished(), keeps its own state, and announces each change itself with
// willChangeValueForKey()/didChangeValueForKey(); it may finish on any thread.
// A queue holds a slot for it until it announces "isFinished" and isFinished()
// answers true.
//
// The completion block runs once, on a worker thread, after the operation
// announced that it finished.
class Operation : public std::enable_shared_from_this<Operation> {
public:
    virtual ~Operation() = default;

    virtual void start();
    virtual void main() {}
    virtual bool isConcurrent() const { return false; }
    virtual bool isReady() const { return true; }
    virtual bool isExecuting() const { return executing_.load(); }
    virtual bool isFinished() const { return finished_.load(); }
    bool isCancelled() const { return cancelled_.load(); }
    virtual void cancel();

    virtual void setCompletionBlock(std::function<void()> block);
    std::function<void()> completionBlock() const;

    void setName(std::string name);
    std::string name() const;

    void addObserver(std::weak_ptr<KeyValueObserver> observer, std::string key);
    void removeObserver(const KeyValueObserver* observer, std::string_view key);
    // Tells the observers of `key`, in the order they were added. Observers
    // added or removed while they are being told take effect for the next
    // notice.
    void willChangeValueForKey(std::string_view key);
    void didChangeValueForKey(std::string_view key);

    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

protected:
    Operation() = default;

private:
    struct Registration {
        std::weak_ptr<KeyValueObserver> observer;
        std::string key;
    };
    enum class Phase { Will, Did };
    void notify(std::string_view key, Phase phase);
    void runCompletionOnceFinished();

    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> completionStarted_{false};
    mutable std::mutex mutex_;
    std::function<void()> completionBlock_;
    std::string name_;
    std::vector<Registration> observers_;
};

// An operation whose main() runs a block.
class BlockOperation : public Operation {
public:
    static std::shared_ptr<BlockOperation> create(std::function<void()> block) {
        return std::shared_ptr<BlockOperation>(new BlockOperation(std::move(block)));
    }
    void main() override;

protected:
    explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}

private:
    std::function<void()> block_;
};

// An operation whose main() runs `invocation(self)`: the operation is handed to
// its own work, as an invocation operation made with itself as argument.
class InvocationOperation : public Operation {
public:
    using Invocation = std::function<void(InvocationOperation&)>;
    static std::shared_ptr<InvocationOperation> create(Invocation invocation) {
        return std::shared_ptr<InvocationOperation>(new InvocationOperation(std::move(invocation)));
    }
    void main() override;

protected:
    explicit InvocationOperation(Invocation invocation) : invocation_(std::move(invocation)) {}

private:
    Invocation invocation_;
};

}  // namespace rt
