/*
 * Holds the process's table of connection redirects, sorted on every insertion so that a reader
 * can take the first entry that fits. Each access goes through table() and its mutex, and each
 * change raises the version under the same lock.
 */
#include "platform/net/HostMap.h"

#include <algorithm>
#include <mutex>

namespace net {

namespace {
struct Table {
    std::mutex mutex;
    std::vector<HostMap::Entry> entries;
    std::uint64_t version = 0;
};
Table& table() {
    static Table* shared = new Table();  // never destroyed: loads may run during exit
    return *shared;
}
// Host and port give 3, host alone 2, port alone 1, neither 0.
int specificity(const HostMap::Entry& e) { return (e.host.empty() ? 0 : 2) + (e.port ? 1 : 0); }
}  // namespace

void HostMap::map(std::string host, std::optional<int> port, std::string connectHost, int connectPort) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // Must run before the next line moves host away.
    std::erase_if(t.entries, [&](const Entry& e) { return e.host == host && e.port == port; });
    t.entries.push_back(Entry{std::move(host), port, std::move(connectHost), connectPort});
    std::stable_sort(t.entries.begin(), t.entries.end(),
                     [](const Entry& a, const Entry& b) { return specificity(a) > specificity(b); });
    ++t.version;
}

void HostMap::mapEveryHostTo(std::string connectHost, int connectPort) {
    map({}, std::nullopt, std::move(connectHost), connectPort);
}

void HostMap::clear() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.entries.clear();
    ++t.version;
}

std::vector<HostMap::Entry> HostMap::entries() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.entries;
}

// Read this before entries(): a change in between then shows up as a newer version on the next
// check.
std::uint64_t HostMap::version() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.version;
}

}  // namespace net
