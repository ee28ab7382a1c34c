#include "app/video/live/LiveStreamAddress.h"

#include "platform/base/Format.h"

namespace live_address {

std::optional<std::string> channelIdOf(const std::string& address) {
    if (address.size() < kSpliceEnd) return std::nullopt;
    return address.substr(kIdStart, kIdLength);
}

std::string timeShiftName(std::int64_t start, std::int64_t end) {
    return base::format("%lld000,%lld000.m3u8", static_cast<long long>(start), static_cast<long long>(end));
}

std::string addressFor(const std::string& listAddress, const std::string& fileName, const std::string& tss) {
    std::string address;
    const std::string live = kLiveFile;
    std::size_t from = 0;
    for (std::size_t at = listAddress.find(live); at != std::string::npos; at = listAddress.find(live, from)) {
        address += listAddress.substr(from, at - from) + fileName;
        from = at + live.size();
    }
    address += listAddress.substr(from);
    // Only a list address long enough to hold the channel id has the
    // positions the tss value replaces.
    if (fileName == live || tss.empty() || listAddress.size() < kSpliceEnd) return address;
    return address.substr(0, kSpliceStart) + "/" + tss + address.substr(kSpliceEnd);
}

}  // namespace live_address
