#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/RecordedRequest.h"
#include "backend/Reply.h"

namespace backend {

class StateStore;

// The reply folder of this source tree (backend/data).
std::filesystem::path defaultDataDir();

enum class RequestLog {
    Keep,  // every request is kept for requests() (tests)
    Off,   // nothing is kept (the long-running executable); observers still see them
};

// The secure listener: HTTPS on its own loopback port, with the same routes,
// log and faults as the plain one. generateTestCertificates() makes the files.
struct TlsOptions {
    std::filesystem::path certificateChainFile;  // PEM, leaf first
    std::filesystem::path privateKeyFile;        // PEM
    std::uint16_t port = 0;                      // 0 picks a free port; tlsPort() tells which
};

struct ServerOptions {
    // 0 picks a free port; port() tells which.
    std::uint16_t port = 0;
    // The reply folder; empty for none (only routes given in code).
    std::filesystem::path dataDir = defaultDataDir();
    // Host name → role map; empty means <dataDir>/hosts.json.
    std::filesystem::path hostsFile{};
    RequestLog log = RequestLog::Keep;
    // Nothing: plain HTTP only.
    std::optional<TlsOptions> tls{};
    // A connection is closed when its client lets this much time pass without
    // sending or taking a byte while the server waits on it: for a request,
    // for the rest of one (answered "408 Request Timeout" first) or for the
    // client to read a reply. Held and delayed replies are the server's own
    // waits and do not count.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    // At most this many connections are served at once, each by a thread of
    // a pool. Further clients wait in the listen backlog; to make room, the
    // connection that has waited longest for a request with nothing of it
    // received (a new one that sent nothing yet, or one kept alive after its
    // answer) is closed, so idle connections cannot keep others out.
    std::size_t maxConnections = 256;
    // A request must come in whole within this time, however steadily its
    // bytes trickle in: counted from the connection's start for its first
    // request and from the first byte of each later one. Past it a started
    // request is answered "408 Request Timeout"; either way the connection
    // closes, so slow clients cannot keep every pool thread for long.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
    // The bodies of requests being received, over all connections, hold at
    // most this many bytes at once (it is counted as each piece arrives, and
    // a body is counted until its request is answered). A request whose body
    // would pass it is answered "503 Service Unavailable" and its connection
    // closed. Keep it at least wire::kMaxBodyBytes so one largest body fits.
    std::size_t maxBufferedBodyBytes = std::size_t{512} * 1024 * 1024;
    // What the responders in code keep (accounts, posts, orders, …); none
    // gives the server a fresh store in memory, so each server of a test
    // starts empty and independent. The program opens the state folder's.
    std::shared_ptr<StateStore> state{};
    // The time the responders in code go by (codes' lifetimes, allowances);
    // none is the system clock. Tests give a clock they move.
    std::function<std::chrono::system_clock::time_point()> clock{};
};

using Handler = std::function<Reply(const RecordedRequest&)>;
using RequestObserver = std::function<void(const RecordedRequest&, const Reply&)>;

// The local HTTP/1.1 server that plays every remote service, on 127.0.0.1
// only. It routes by the Host header: the hosts file names each host's role,
// and replies come from routes given in code (handle, route) before the reply
// folder. Every request is recorded as received.
//
// One acceptor thread polls the listening sockets and hands each connection
// to a bounded pool of threads, one thread per connection while it lasts
// (keep-alive, held and delayed replies never starve the others, up to
// ServerOptions::maxConnections). stop() wakes and joins them all.
class Server {
public:
    explicit Server(ServerOptions options = {});
    ~Server();  // stops
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads the hosts file and reply folder, binds and starts serving. False
    // when a port cannot be bound, the TLS files cannot be loaded or the data folder is missing (see
    // lastError()); reply files it cannot use are listed in dataProblems()
    // and do not stop it.
    bool start();
    // Closes every connection, held ones included, and joins every thread.
    void stop();
    bool running() const;

    std::uint16_t port() const;
    // The secure listener's port; 0 without one.
    std::uint16_t tlsPort() const;
    std::string lastError() const;
    std::vector<std::string> dataProblems() const;

    // The role a Host header value maps to; empty when the hosts file has none.
    std::string roleForHost(std::string_view host) const;
    // Every host name of the hosts file (without ports): what a certificate
    // for the secure listener names.
    std::vector<std::string> hostNames() const;
    // The host (with port, if the hosts file gives one) listed for a role.
    std::optional<std::string> hostForRole(std::string_view role) const;

    // Routes given in code take precedence over the reply folder; the latest
    // one for the same route wins. `roleOrHost` is a role ("host.new"), a
    // host the hosts file lists (mapped to its role) or any other host name.
    // `method` "*" matches every method. `path` is matched without its query
    // and trailing "/"; a "?k=v&k2" after it adds conditions on the request's
    // query or body pairs, and the route whose conditions hold with the most
    // conditions wins. A path "/folder/*" serves every path under that folder
    // without a route of its own (the deepest folder first); its handler may
    // answer Reply::passToFiles() for a path it does not serve.
    void route(std::string_view roleOrHost, std::string_view method, std::string_view path, Reply reply);
    void handle(std::string_view roleOrHost, std::string_view method, std::string_view path, Handler handler);
    void clearRoutes();

    // What the responders keep, and the time they go by (ServerOptions).
    std::shared_ptr<StateStore> state() const;
    std::chrono::system_clock::time_point now() const;

    // Answers a request as if it had come in on a connection (its role taken
    // from its Host header), without a socket: for tests that drive a
    // responder faster than a connection could. Not recorded in the log.
    Reply answerDirectly(RecordedRequest request) const;

    // Called on the connection's pool thread for each request, with the reply chosen.
    // Set it before start().
    void setObserver(RequestObserver observer);

    // A copy of the log, in the order requests were completely received.
    std::vector<RecordedRequest> requests() const;
    void clearLog();
    // Blocks until the log holds at least `count` requests or `timeout`
    // (real time) passes; true when they arrived.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
