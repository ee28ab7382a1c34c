#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/Error.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

namespace net {

// A canned HTTP reply for a stubbed URL.
struct StubbedReply {
    int statusCode = 200;
    HTTPHeaderFields headers{};
    std::string body{};
};

enum class NetworkState { Up, Down };

// Fault injection for tests: replies or errors per URL without any socket,
// and a "network down" switch. Connections and blocking sends consult it
// before they touch the network; delivery is the same as for a real reply
// (response, one data chunk, finish; or the failure), on the scheduled loop.
// Process-wide and safe from any thread; tests clear it in their fixture.
class URLStubs {
public:
    // Loads of exactly this URL text get `reply`.
    static void stubReply(std::string absoluteURL, StubbedReply reply);
    // Loads of exactly this URL text fail with the URL-loading error `code`
    // (for instance kURLErrorTimedOut, so a 50 s time-out needs no waiting).
    static void stubError(std::string absoluteURL, std::int64_t code);
    // Down: every load fails with kURLErrorNotConnectedToInternet (-1009).
    static void setNetworkState(NetworkState state);
    static NetworkState networkState();
    // Called (on the thread that flipped it) each time the switch changes,
    // by setNetworkState or clear; observers stay for the whole process.
    // The reachability stand-in follows the switch through this.
    static void addNetworkStateObserver(std::function<void(NetworkState)> observer);
    // Removes every stub and brings the network up.
    static void clear();

    // What a load of `url` gets instead of the network, if anything.
    using Outcome = std::variant<StubbedReply, fnd::Error>;
    static std::optional<Outcome> lookup(const std::optional<URL>& url);
};

}  // namespace net
