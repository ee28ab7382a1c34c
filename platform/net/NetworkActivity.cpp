/*
 * Keeps the indicator flag and the load count in two independent atomics, so no lock is needed;
 * setting one does not affect the other.
 */
#include "platform/net/NetworkActivity.h"

#include <atomic>

namespace net {

namespace {
std::atomic<bool> indicatorVisible{false};
std::atomic<int> loads{0};
}  // namespace

void NetworkActivity::setIndicatorVisible(Visible visible) { indicatorVisible.store(visible == Visible::Yes); }
bool NetworkActivity::isIndicatorVisible() { return indicatorVisible.load(); }
int NetworkActivity::loadsInProgress() { return loads.load(); }
// Each start needs exactly one loadEnded, or the count drifts.
void NetworkActivity::loadStarted() { loads.fetch_add(1); }
void NetworkActivity::loadEnded() { loads.fetch_sub(1); }

}  // namespace net
