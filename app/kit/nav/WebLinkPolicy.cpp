/*
 * Decides by scheme, prefix and host what a web page's link may do, and adds the user id with its
 * sign to links on accepted hosts. Signing and bridge requests both rest on isSignedHost, which
 * rebuilds the host list from the server settings and the added hosts on each call, so nothing is
 * cached here. The store prefix, added schemes and added hosts share one process-wide State
 * without a lock.
 */
#include "app/kit/nav/WebLinkPolicy.h"

#include <algorithm>
#include <array>

#include "app/account/record/InforResource.h"
#include "app/network/ServerSettings.h"
#include "app/network/VekOauthCommon.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/net/URL.h"

namespace {

constexpr std::string_view kDefaultAppStorePrefix = "https://apps.store.test/";
// http and https, and the App Store's application schemes.
constexpr std::array<std::string_view, 4> kDefaultSchemes = {"http", "https", "itms", "itms-apps"};
// The maker's own servers: the pages that may learn the user id.
constexpr std::array<std::string_view, 9> kMakerHostRoles = {
    ServerSettings::kNewHost,         ServerSettings::kOldHost,         ServerSettings::kGridHost,
    ServerSettings::kContentHost,     ServerSettings::kLiveHost,        ServerSettings::kAdHost,
    ServerSettings::kContentPlatformHost, ServerSettings::kMakerWebServiceHost, ServerSettings::kPayHost,
};

struct State {
    std::string appStorePrefix{kDefaultAppStorePrefix};
    std::vector<std::string> extraSchemes;
    std::vector<std::string> extraHosts;
};

// Built on first use, so it is ready even for calls made during static initialisation; the
// reference lets the setters change it in place.
State& state() {
    static State s;
    return s;
}

// "host" or "host:port" of an address; nothing without a host.
struct HostPort {
    std::string host;
    std::optional<int> port;
};

// The host comes back in lower case, so results can be compared with plain ==.
std::optional<HostPort> hostPortOf(std::string_view address) {
    auto url = net::URL::withString(address);
    if (!url || !url->host() || url->host()->empty()) return std::nullopt;
    return HostPort{base::text::toLower(*url->host()), url->port()};
}

// An entry has no scheme, so one is put in front to make it parse as an address. Hosts must be
// equal in full: "api.test" does not match "a.api.test". Without a port the entry accepts any
// port; "api.test:80" refuses an address whose port is 8080.
bool hostMatches(const HostPort& address, std::string_view entry) {
    auto parsed = hostPortOf(std::string("http://") + std::string(entry));
    if (!parsed) return false;
    if (parsed->host != address.host) return false;
    return !parsed->port || parsed->port == address.port;
}

// The host part of a base address ("http://api.test:80" → "api.test:80").
std::string hostEntryOf(const std::string& base) {
    auto url = net::URL::withString(base);
    // The empty result marks a setting without a host, which makerHosts leaves out.
    if (!url || !url->host()) return {};
    return url->port() ? *url->host() + ":" + std::to_string(*url->port()) : *url->host();
}

}  // namespace

std::string WebLinkPolicy::appStorePrefix() { return state().appStorePrefix; }
void WebLinkPolicy::setAppStorePrefix(std::string prefix) { state().appStorePrefix = std::move(prefix); }

bool WebLinkPolicy::isAppStoreAddress(std::string_view address) {
    return base::text::hasPrefix(address, state().appStorePrefix);
}

std::optional<std::string> WebLinkPolicy::handOffAddress(std::string_view address) {
    if (!base::text::hasPrefix(address, kHandOffMarker)) return std::nullopt;
    return std::string(address.substr(kHandOffMarker.size()));
}

bool WebLinkPolicy::mayHandOff(std::string_view address) {
    auto url = net::URL::withString(address);
    if (!url || url->scheme().empty()) return false;
    // Both scheme lists hold lower-case text and are searched for exact matches, so "ITMS" must be
    // lowered first.
    const std::string scheme = base::text::toLower(url->scheme());
    if (std::find(kDefaultSchemes.begin(), kDefaultSchemes.end(), scheme) != kDefaultSchemes.end()) return true;
    const auto& extra = state().extraSchemes;
    return std::find(extra.begin(), extra.end(), scheme) != extra.end();
}

void WebLinkPolicy::allowHandOffScheme(std::string scheme) {
    state().extraSchemes.push_back(base::text::toLower(scheme));
}

std::vector<std::string> WebLinkPolicy::makerHosts() {
    std::vector<std::string> hosts;
    for (auto role : kMakerHostRoles) {
        std::string entry = hostEntryOf(ServerSettings::value(role));
        if (!entry.empty()) hosts.push_back(std::move(entry));
    }
    hosts.insert(hosts.end(), state().extraHosts.begin(), state().extraHosts.end());
    return hosts;
}

bool WebLinkPolicy::isSignedHost(std::string_view address) {
    auto target = hostPortOf(address);
    if (!target) return false;
    for (const auto& entry : makerHosts()) {
        if (hostMatches(*target, entry)) return true;
    }
    return false;
}

// Stored as given; hostMatches deals with case and port at comparison time.
void WebLinkPolicy::addSignedHost(std::string host) { state().extraHosts.push_back(std::move(host)); }

bool WebLinkPolicy::mayRunBridgeAction(std::string_view request, std::string_view page, const AddressRule& alsoTrusted) {
    const auto trusted = [&](std::string_view address) {
        // The rule is tested before the call because calling an empty std::function throws.
        return isSignedHost(address) || (alsoTrusted && alsoTrusted(address));
    };
    // An empty page skips only the page's check; the request must still pass.
    return trusted(request) && (page.empty() || trusted(page));
}

std::string WebLinkPolicy::appendUserSign(const std::string& link, const std::string& uid) {
    const std::string sign = VekOauthCommon::md5HexDigest(base::Value(uid));
    const char* format = link.find('?') != std::string::npos ? "%@&uid=%@&sign=%@" : "%@?uid=%@&sign=%@";
    return base::format(format, link, uid, sign);
}

std::string WebLinkPolicy::signedLink(const std::string& link) {
    if (!isSignedHost(link)) return link;
    auto user = InforResource::getPersonalInfo();
    // No user and a user with an empty id both become "0", and the sign is then computed from "0".
    const std::string uid = user && !user->userId.empty() ? user->userId : std::string("0");
    return appendUserSign(link, uid);
}

void WebLinkPolicy::reset() { state() = State{}; }
