/*
 * Holds the busy timeout in an atomic, so threads may read it while another sets it.
 */
#include "app/storage/StorageLimits.h"

#include <atomic>

namespace {

std::atomic<int> busyTimeout{StorageLimits::kDefaultBusyTimeoutMilliseconds};

}  // namespace

int StorageLimits::busyTimeoutMilliseconds() { return busyTimeout.load(); }

void StorageLimits::setBusyTimeoutMilliseconds(int milliseconds) { busyTimeout.store(milliseconds); }
