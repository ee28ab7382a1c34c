#include "app/video/live/LiveStreamAddress.h"

#include "platform/base/Format.h"
#include "platform/base/Text.h"

namespace live_address {

// Positions and lengths count characters (UTF-16 units), not bytes, so an
// address holding a non-ASCII character is cut where its characters are.

std::optional<std::string> channelIdOf(const std::string& address) {
    if (base::text::utf16Length(address) < kSpliceEnd) return std::nullopt;
    return base::text::substring(address, base::Range{kIdStart, kIdLength});
}

std::string timeShiftName(std::int64_t start, std::int64_t end) {
    return base::format("%lld000,%lld000.m3u8", static_cast<long long>(start), static_cast<long long>(end));
}

std::string addressFor(const std::string& listAddress, const std::string& fileName, const std::string& tss) {
    const std::string address = base::text::replaceOccurrences(listAddress, kLiveFile, fileName);
    // Only a list address long enough to hold the channel id has the
    // positions the tss value replaces.
    if (fileName == kLiveFile || tss.empty() || base::text::utf16Length(listAddress) < kSpliceEnd) return address;
    return base::text::substringToIndex(address, kSpliceStart) + "/" + tss +
           base::text::substringFromIndex(address, kSpliceEnd);
}

}  // namespace live_address
