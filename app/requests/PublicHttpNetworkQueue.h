#pragma once

// The one serial queue of the queued sender: every sender of the application
// adds its operations here and they run one at a time, in the order added,
// on a worker thread. Lives for the whole process.

#include <memory>

#include "platform/runloop/OperationQueue.h"

class PublicNSOperation;

class PublicHttpNetworkQueue {
public:
    // Created on first use (thread-safe).
    static PublicHttpNetworkQueue& networkQueueInstance();

    void add_RequestOperation(const std::shared_ptr<PublicNSOperation>& operation);
    // Does nothing: a finished operation leaves the queue by itself.
    void remove_RequestOperation(const std::shared_ptr<PublicNSOperation>& operation) {}

    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }

private:
    PublicHttpNetworkQueue();

    std::shared_ptr<rt::OperationQueue> operationQueue_;
};
