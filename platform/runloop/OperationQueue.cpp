#include "platform/runloop/OperationQueue.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <utility>

#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/Operation.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/WorkerPool.h"

namespace rt {

// Hears when an operation finishes or becomes ready and tells the queue.
class OperationQueue::FinishObserver final : public KeyValueObserver {
public:
    explicit FinishObserver(std::weak_ptr<OperationQueue> queue) : queue_(std::move(queue)) {}

    void didChangeValueForKey(Operation& op, std::string_view key) override {
        auto queue = queue_.lock();
        if (!queue) return;
        if (key == "isFinished") {
            queue->operationMayHaveFinished(op);
        } else if (key == "isReady") {
            queue->startWaitingOperations();
        }
    }

private:
    std::weak_ptr<OperationQueue> queue_;
};

OperationQueue::OperationQueue(Runner runner) : runner_(runner) {}

OperationQueue::~OperationQueue() = default;

std::shared_ptr<OperationQueue> OperationQueue::create() {
    auto queue = std::shared_ptr<OperationQueue>(new OperationQueue(Runner::Workers));
    queue->observer_ = std::make_shared<FinishObserver>(queue);
    return queue;
}

std::shared_ptr<OperationQueue> OperationQueue::mainQueue() {
    static auto* queue = [] {
        auto q = std::shared_ptr<OperationQueue>(new OperationQueue(Runner::MainLoop));
        q->observer_ = std::make_shared<FinishObserver>(q);
        q->setMaxConcurrentOperationCount(1);
        return new std::shared_ptr<OperationQueue>(q);
    }();
    return *queue;
}

namespace {
constexpr std::string_view kOperationStartWork = "operation being started";

// The operation's own name, else its class.
std::string describe(const Operation& op) {
    std::string name = op.name();
    if (!name.empty()) return name;
    const char* mangled = typeid(op).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}
}  // namespace

std::string OperationQueue::workName(std::string_view state, const std::string& operation) const {
    std::string what = "operation " + std::string(state) + " in a queue";
    if (!name_.empty()) what += " " + name_;
    return what + ": " + operation;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> op) {
    // Operations are asked about their state outside the queue's lock: an
    // operation may hold its own lock while it announces a change to us.
    if (!op || op->isFinished()) return;
    const std::string opName = describe(*op);
    {
        std::lock_guard lock(mutex_);
        if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.op == op; })) return;
        // Counted before another thread could start and finish it.
        std::string work = workName("waiting", opName);
        BackgroundWork::begin(work);
        entries_.push_back(Entry{op, false, std::move(work)});
        if (!selfWhileBusy_) selfWhileBusy_ = shared_from_this();
    }
    op->addObserver(observer_, "isFinished");
    op->addObserver(observer_, "isReady");
    // One that finished before the queue listened (cancelled on another
    // thread meanwhile) announced it to no one: it is let go here.
    operationMayHaveFinished(*op);
    startWaitingOperations();
}

void OperationQueue::addOperationWithBlock(std::function<void()> block) {
    addOperation(BlockOperation::create(std::move(block)));
}

int OperationQueue::width() const {
    if (maxCount_ == kDefaultMaxConcurrentOperationCount) return kDefaultWidth;
    return std::max(maxCount_, 1);
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(mutex_);
    return maxCount_;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    {
        std::lock_guard lock(mutex_);
        maxCount_ = count;
    }
    startWaitingOperations();
}

void OperationQueue::startWaitingOperations() {
    for (;;) {
        std::vector<std::shared_ptr<Operation>> waiting;
        {
            std::lock_guard lock(mutex_);
            if (running_ >= width()) return;
            for (const auto& e : entries_) {
                if (!e.started) waiting.push_back(e.op);
            }
        }
        // The first ready one in the order they were added.
        auto ready = std::find_if(waiting.begin(), waiting.end(), [](const auto& op) { return op->isReady(); });
        if (ready == waiting.end()) return;
        if (claimSlot(*ready)) launch(*ready);
    }
}

bool OperationQueue::claimSlot(const std::shared_ptr<Operation>& op) {
    const std::string opName = describe(*op);
    std::lock_guard lock(mutex_);
    if (running_ >= width()) return false;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.op == op; });
    if (it == entries_.end() || it->started) return false;
    it->started = true;
    ++running_;
    std::string work = workName("running", opName);
    BackgroundWork::begin(work);
    BackgroundWork::end(std::exchange(it->work, std::move(work)));
    return true;
}

void OperationQueue::launch(const std::shared_ptr<Operation>& op) {
    // The call to start() is a unit of background work of its own, so the
    // main loop hears when it returned (a concurrent operation is then
    // executing) even if the operation itself goes on elsewhere.
    BackgroundWork::begin(kOperationStartWork);
    auto run = [self = shared_from_this(), op] {
        op->start();
        // An operation that finished without announcing it still frees its slot.
        self->operationMayHaveFinished(*op);
        BackgroundWork::end(kOperationStartWork);
    };
    if (runner_ == Runner::MainLoop) {
        RunLoop::main().post(std::move(run));
    } else {
        WorkerPool::shared().submit(std::move(run));
    }
}

void OperationQueue::operationMayHaveFinished(Operation& op) {
    if (!op.isFinished()) return;
    std::shared_ptr<OperationQueue> lastReference;
    std::string work;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.op.get() == &op; });
        if (it == entries_.end()) return;
        if (it->started) --running_;
        work = std::move(it->work);
        entries_.erase(it);
        if (entries_.empty()) {
            lastReference = std::move(selfWhileBusy_);
            allFinished_.notify_all();
        }
    }
    op.removeObserver(observer_.get(), "isFinished");
    op.removeObserver(observer_.get(), "isReady");
    BackgroundWork::end(work);
    startWaitingOperations();
    // `lastReference` may be the last owner: nothing touches the queue after
    // this point.
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Operation>> ops;
    ops.reserve(entries_.size());
    for (const auto& e : entries_) ops.push_back(e.op);
    return ops;
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void OperationQueue::cancelAllOperations() {
    for (const auto& op : operations()) op->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(mutex_);
    allFinished_.wait(lock, [this] { return entries_.empty(); });
}

void OperationQueue::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

std::string OperationQueue::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

}  // namespace rt
