/*
 * Posts the notifications between the electricity screens, both through one helper that wraps the
 * text in a one-entry dictionary.
 */
#include "app/utilities/electricity/grid/GridChannel.h"

#include "app/storage/GlobalStatus.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

void postWithKey(std::string_view name, std::string_view value) {
    base::Dictionary info{{std::string(GridChannel::kKey), std::string(value)}};
    fnd::NotificationCenter::defaultCenter().postNotificationName(name, {}, base::Value(std::move(info)));
}

}  // namespace

void GridChannel::leaveAndReportBack() {
    // Left before posting, so that whoever handles "stop" already finds the channel left.
    GlobalStatus::leaveGridChannel();
    postWithKey(kStopNotification, kChildScreenClosed);
}

void GridChannel::postReload(const std::string& accountNumber) { postWithKey(kReloadNotification, accountNumber); }
