#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace net {

// One process-wide table that sends connections for a host (and port) to
// another address, while the request keeps the original name in its URL and
// Host header (libcurl's connect-to). Tests and `make run` map every host to
// the local backend, which routes by the Host header; nothing reaches outside.
// An empty table connects to the real hosts. Safe from any thread; a change
// applies to loads started afterwards.
class HostMap {
public:
    struct Entry {
        std::string host;         // empty: every host
        std::optional<int> port;  // nothing: every port
        std::string connectHost;
        int connectPort = 0;
        bool operator==(const Entry&) const = default;
    };

    // Connections to `host` (on `port`, or any port) go to connectHost:connectPort.
    static void map(std::string host, std::optional<int> port, std::string connectHost, int connectPort);
    // Connections to every host and port go to connectHost:connectPort.
    static void mapEveryHostTo(std::string connectHost, int connectPort);
    static void clear();
    // The entries, most specific first (host and port, then host, then every host).
    static std::vector<Entry> entries();
    // A number that changes with every change of the table, so a reader can
    // keep what it made of the entries until they change.
    static std::uint64_t version();

    // Installs "every host → 127.0.0.1:port" for its lifetime (a test fixture
    // member), then empties the table.
    class Scope {
    public:
        explicit Scope(int loopbackPort) { mapEveryHostTo("127.0.0.1", loopbackPort); }
        ~Scope() { clear(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace net
