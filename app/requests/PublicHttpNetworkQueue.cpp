/*
 * Hands every added operation to one process-wide queue that runs them singly.
 */
#include "app/requests/PublicHttpNetworkQueue.h"

#include "app/requests/PublicNSOperation.h"

PublicHttpNetworkQueue& PublicHttpNetworkQueue::networkQueueInstance() {
    // Never destroyed: operations may still be running at process exit.
    static PublicHttpNetworkQueue* shared = new PublicHttpNetworkQueue();
    return *shared;
}

PublicHttpNetworkQueue::PublicHttpNetworkQueue() : operationQueue_(rt::OperationQueue::create()) {
    // The limit must stay at one: with two, a later request could finish before an earlier one.
    operationQueue_->setMaxConcurrentOperationCount(1);
    operationQueue_->setName("PublicHttpNetworkQueue");
}

void PublicHttpNetworkQueue::add_RequestOperation(const std::shared_ptr<PublicNSOperation>& operation) {
    operationQueue_->addOperation(operation);
}
