/*
 * Keeps one web-service host and the flags that move it to the grid host and back. Entering saves
 * the current host before switching; leaving puts it back only if it equals the old API or test
 * host. The mutex guards the host and hostSet; outside reset(), the flags and savedHost are
 * touched without it, so they belong to one thread.
 */
#include "app/storage/GlobalStatus.h"

#include <mutex>
#include <string_view>

#include "app/network/ServerSettings.h"

namespace {

struct State {
    std::mutex mutex;
    std::string host;
    std::string savedHost;
    bool inGridChannel = false;
    bool leftForAWhile = false;
    bool hostSet = false;
};

State& state() {
    static State shared;
    return shared;
}

std::string withoutScheme(std::string address) {
    auto at = address.find("://");
    if (at != std::string::npos) address.erase(0, at + 3);
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

}  // namespace

std::string GlobalStatus::oldApiHost() {
    return withoutScheme(ServerSettings::value(ServerSettings::kOldHost));
}

std::string GlobalStatus::gridHost() {
    return withoutScheme(ServerSettings::value(ServerSettings::kGridHost));
}

std::string GlobalStatus::testHost() {
    return withoutScheme(ServerSettings::value(ServerSettings::kWebServiceTestHost));
}

std::string GlobalStatus::currentWSHost() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Until a host is set, the setting is read on each call. The flag, not an empty host, decides
    // this.
    if (!s.hostSet) return oldApiHost();
    return s.host;
}

std::string GlobalStatus::currentWSBaseAddress() {
    const std::string host = currentWSHost();
    for (std::string_view key : {ServerSettings::kOldHost, ServerSettings::kGridHost, ServerSettings::kWebServiceTestHost}) {
        std::string address = ServerSettings::value(key);
        while (!address.empty() && address.back() == '/') address.pop_back();
        const auto at = address.find("://");
        if (at != std::string::npos && address.substr(at + 3) == host) return address;
    }
    return "http://" + host;
}

void GlobalStatus::setCurrentWSHost(std::string host) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.host = std::move(host);
    s.hostSet = true;
}

void GlobalStatus::enterGridChannel() {
    if (state().inGridChannel) return;
    state().inGridChannel = true;
    // Must come before the switch, or the grid host itself would be saved.
    state().savedHost = currentWSHost();
    switchHostToGridServer();
}

void GlobalStatus::leaveGridChannel() {
    if (!state().inGridChannel) return;
    state().inGridChannel = false;
    switchHostToNormal();
}

void GlobalStatus::leaveGridChannelForTemp() {
    if (state().leftForAWhile || !state().inGridChannel) return;
    leaveGridChannel();
    // Marks that a return is due; enterGridChannleFromTemp() does nothing without it.
    state().leftForAWhile = true;
}

void GlobalStatus::enterGridChannleFromTemp() {
    if (!state().leftForAWhile || state().inGridChannel) return;
    enterGridChannel();
    state().leftForAWhile = false;
}

bool GlobalStatus::stayInGridChannel() {
    return state().inGridChannel;
}

void GlobalStatus::switchHostToNormal() {
    const std::string saved = state().savedHost;
    if (saved == oldApiHost() || saved == testHost()) setCurrentWSHost(saved);
}

void GlobalStatus::switchHostToGridServer() {
    setCurrentWSHost(gridHost());
}

void GlobalStatus::reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.host.clear();
    s.savedHost.clear();
    s.hostSet = false;
    s.inGridChannel = false;
    s.leftForAWhile = false;
}
