/*
 * Turns a request's prefix into a call on the delegate. The two send functions append the fixed
 * ending for success or failure, look the full name up in a table of member pointers, and call
 * what they find with the client and its data or error text. A new kind of request needs a row in
 * both tables, or its results go nowhere.
 */
#include "app/share/social/VekSMClientProtocol.h"

#include <array>
#include <utility>

namespace {

using Finish = void (VekSMClientDelegate::*)(VekSMClientProtocol&, const std::optional<base::Data>&);
using Fail = void (VekSMClientDelegate::*)(VekSMClientProtocol&, const std::string&);

// The delegate's operations by selector name.
constexpr std::array<std::pair<std::string_view, Finish>, 3> kFinishes{{
    {"authorizeDidFinishWithClient:data:", &VekSMClientDelegate::authorizeDidFinishWithClient},
    {"publishMessageDidFinishWithClient:data:", &VekSMClientDelegate::publishMessageDidFinishWithClient},
    {"getUserInformationDidFinishWithClient:data:", &VekSMClientDelegate::getUserInformationDidFinishWithClient},
}};
constexpr std::array<std::pair<std::string_view, Fail>, 3> kFailures{{
    {"authorizeDidFailWithClient:error:", &VekSMClientDelegate::authorizeDidFailWithClient},
    {"publishMessageDidFailWithClient:error:", &VekSMClientDelegate::publishMessageDidFailWithClient},
    {"getUserInformationDidFailWithClient:error:", &VekSMClientDelegate::getUserInformationDidFailWithClient},
}};

template <class Member, std::size_t N>
Member lookup(const std::array<std::pair<std::string_view, Member>, N>& table, const std::string& selector) {
    for (const auto& [name, member] : table) {
        if (name == selector) return member;
    }
    // A null member pointer stands for an unknown name. The callers test for it first, as calling
    // through it is undefined behaviour.
    return nullptr;
}

}  // namespace

bool VekSMClientDelegate::sendFinish(VekSMClientDelegate& delegate, std::string_view prefix,
                                     VekSMClientProtocol& client, const std::optional<base::Data>& data) {
    // With the prefix "publishMessage" this looks up "publishMessageDidFinishWithClient:data:",
    // the second row.
    const Finish member = lookup(kFinishes, std::string(prefix) + "DidFinishWithClient:data:");
    if (!member) return false;
    (delegate.*member)(client, data);
    // True means a row matched, even if the delegate leaves that method at its empty default.
    return true;
}

bool VekSMClientDelegate::sendFail(VekSMClientDelegate& delegate, std::string_view prefix,
                                   VekSMClientProtocol& client, const std::string& error) {
    const Fail member = lookup(kFailures, std::string(prefix) + "DidFailWithClient:error:");
    if (!member) return false;
    (delegate.*member)(client, error);
    return true;
}
