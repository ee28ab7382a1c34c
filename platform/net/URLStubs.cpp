/*
 * Keeps a process-wide table of canned outcomes by URL text, together with a simulated network
 * switch. lookup() consults the switch first and the table second, and nullopt means that nothing
 * here applies to the URL. One mutex guards all the shared state.
 */
#include "platform/net/URLStubs.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/net/URLError.h"

namespace net {

namespace {
struct Stubs {
    std::mutex mutex;
    std::map<std::string, URLStubs::Outcome, std::less<>> byURL;
    NetworkState state = NetworkState::Up;
    std::vector<std::function<void(NetworkState)>> observers;
};
Stubs& stubs() {
    static Stubs* shared = new Stubs();  // never destroyed: loads may run during exit
    return *shared;
}

// Sets the switch and, when it changed, tells the observers outside the lock.
void changeState(NetworkState state) {
    std::vector<std::function<void(NetworkState)>> observers;
    {
        std::lock_guard lock(stubs().mutex);
        if (stubs().state == state) return;
        stubs().state = state;
        // Observers run from a copy after the lock is released, so one may call back into
        // URLStubs; std::mutex is not recursive and would otherwise deadlock.
        observers = stubs().observers;
    }
    for (const auto& observer : observers) observer(state);
}
}  // namespace

void URLStubs::stubReply(std::string absoluteURL, StubbedReply reply) {
    std::lock_guard lock(stubs().mutex);
    stubs().byURL.insert_or_assign(std::move(absoluteURL), Outcome(std::move(reply)));
}

void URLStubs::stubError(std::string absoluteURL, std::int64_t code) {
    // Parsed first, because the text is moved into the map below.
    auto url = URL::withString(absoluteURL);
    std::lock_guard lock(stubs().mutex);
    stubs().byURL.insert_or_assign(std::move(absoluteURL), Outcome(urlError(code, url)));
}

void URLStubs::setNetworkState(NetworkState state) { changeState(state); }

void URLStubs::addNetworkStateObserver(std::function<void(NetworkState)> observer) {
    std::lock_guard lock(stubs().mutex);
    stubs().observers.push_back(std::move(observer));
}

NetworkState URLStubs::networkState() {
    std::lock_guard lock(stubs().mutex);
    return stubs().state;
}

void URLStubs::clear() {
    {
        std::lock_guard lock(stubs().mutex);
        stubs().byURL.clear();
    }
    // Must stay outside the block above, since changeState() takes the same mutex. Observers stay
    // registered and hear of a change from Down to Up.
    changeState(NetworkState::Up);
}

std::optional<URLStubs::Outcome> URLStubs::lookup(const std::optional<URL>& url) {
    std::lock_guard lock(stubs().mutex);
    // Down wins over the table, so even a stubbed URL fails as offline.
    if (stubs().state == NetworkState::Down) return Outcome(urlError(kURLErrorNotConnectedToInternet, url));
    if (!url || stubs().byURL.empty()) return std::nullopt;
    const auto it = stubs().byURL.find(url->absoluteString());
    if (it == stubs().byURL.end()) return std::nullopt;
    return it->second;
}

}  // namespace net
