#include "backend/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "backend/Codec.h"
#include "backend/ConnectionPool.h"
#include "backend/Envelope.h"
#include "backend/HttpWire.h"
#include "backend/ReplyStore.h"
#include "backend/Routing.h"
#include "backend/StateStore.h"
#include "backend/Text.h"
#include "backend/Tls.h"

#ifndef QV_BACKEND_DATA_DIR
#define QV_BACKEND_DATA_DIR "backend/data"
#endif

namespace backend {

std::filesystem::path defaultDataDir() { return QV_BACKEND_DATA_DIR; }

namespace {

constexpr int kListenBacklog = 1024;
// How long the acceptor rests when it runs out of file descriptors or
// threads, or finds the pool full of busy connections, before it tries to
// accept again (unless a connection closes first).
constexpr int kOutOfResourcesRestMs = 100;
constexpr std::string_view kAnyMethodOverride = "*";

std::string overrideKey(std::string_view key, std::string_view method, std::string_view path) {
    return std::string(key) + " " + std::string(method) + " " + routing::normalizePath(path);
}

// Replies up to this size go out with their head in one write.
constexpr std::size_t kOneWriteBytes = 64 * 1024;

std::string encodedBody(const Reply& reply) {
    switch (reply.encoding) {
        case Encoding::Gzip:
        case Encoding::GzipWithoutHeader:
            return gzip(reply.bodyView());
        case Encoding::Deflate:
            return deflate(reply.bodyView());
        case Encoding::Identity:
            break;
    }
    return std::string(reply.bodyView());
}

// Closing a socket with a zero linger time aborts it with a TCP reset.
void abortOnClose(int fd) {
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

// The idle time-out as poll() and the socket time-outs take it.
int asPollTimeout(std::chrono::milliseconds duration) {
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, 24 * 3600 * 1000));
}

// A send() or recv() that moves nothing for that long gives up, so a TLS
// record that never completes or a client that never reads cannot hold its
// thread beyond the idle time-out.
void limitBlockingCalls(int fd, std::chrono::milliseconds idleTimeout) {
    const int ms = asPollTimeout(idleTimeout);
    const timeval limit{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// The bytes that request bodies being received hold, over all connections,
// against ServerOptions::maxBufferedBodyBytes.
class BodyBudget {
public:
    explicit BodyBudget(std::size_t cap) : cap_(cap) {}

    // Takes `bytes` more; false (taking nothing) when that would pass the cap.
    bool take(std::size_t bytes) {
        auto used = used_.load();
        do {
            if (bytes > cap_ - used) return false;
        } while (!used_.compare_exchange_weak(used, used + bytes));
        return true;
    }
    void giveBack(std::size_t bytes) { used_ -= bytes; }

private:
    const std::size_t cap_;
    std::atomic<std::size_t> used_{0};
};

// What one connection holds of the budget: its request's body so far. Given
// back when the request has been answered, or the connection ends.
class BodyLease {
public:
    explicit BodyLease(BodyBudget& budget) : budget_(budget) {}
    ~BodyLease() { release(); }
    BodyLease(const BodyLease&) = delete;
    BodyLease& operator=(const BodyLease&) = delete;

    // Grows the lease to `bytes`; false when the budget has no room.
    bool growTo(std::size_t bytes) {
        if (bytes <= held_) return true;
        if (!budget_.take(bytes - held_)) return false;
        held_ = bytes;
        return true;
    }
    void release() {
        budget_.giveBack(held_);
        held_ = 0;
    }

private:
    BodyBudget& budget_;
    std::size_t held_ = 0;
};

Reply plainError(std::string_view text, int status) {
    return Reply::text("quvimarsk-backend: " + std::string(text) + "\n", status);
}

Reply unknownHostReply(std::string_view host) {
    return Reply::text("quvimarsk-backend: no role for host \"" + std::string(host) +
                           "\"; add it to hosts.json or route it in the test\n",
                       404);
}

Reply unknownPathReply(const RecordedRequest& request) {
    return Reply::json(errorEnvelope(404, "no reply for " + request.method + " " + std::string(request.path()) +
                                              " on " + request.role),
                       404);
}

}  // namespace

class Server::Impl {
public:
    explicit Impl(ServerOptions options) : options_(std::move(options)) {}

    bool start();
    void stop();

    // State shared with the connection threads, guarded by mutex_.
    ServerOptions options_;
    mutable std::mutex mutex_;
    bool running_ = false;
    bool stopping_ = false;
    std::condition_variable stopped_;  // wakes delayed and held replies
    mutable std::condition_variable logGrew_;
    std::vector<RecordedRequest> log_;
    std::size_t received_ = 0;
    std::string lastError_;
    std::vector<std::string> problems_;
    // Loaded once, by start() or by the first call that needs the host names.
    std::shared_ptr<const ReplyStore> store_ = std::make_shared<ReplyStore>();
    bool storeLoaded_ = false;
    void loadStoreLocked();

    struct CodeRoute {
        routing::Conditions conditions;
        std::shared_ptr<const Handler> handler;
    };
    std::map<std::string, std::vector<CodeRoute>, std::less<>> routes_;  // by "key METHOD /path", latest last
    std::set<std::string, std::less<>> routeKeys_;
    RequestObserver observer_;

    std::uint16_t port_ = 0;
    std::uint16_t tlsPort_ = 0;

    // The key routes given in code are filed under: a listed host's role; a
    // role name as written (roles are case-sensitive: "host.coachOperator");
    // any other host name in lower case, as Host headers are matched.
    std::string routeKeyFor(std::string_view roleOrHost) const;
    // The role a request is filed under, and its reply (routes in code,
    // then the reply folder).
    std::string keyFor(const RecordedRequest& request) const;
    Reply resolve(const RecordedRequest& request) const;

private:
    bool fail(std::string message);
    int openListener(std::uint16_t port, std::uint16_t& bound);
    void closeListeners();
    void acceptLoop();
    enum class Accepted { One, None, OutOfResources };
    Accepted acceptOn(int listenFd, bool secure);
    void serve(PooledConnection& connection);
    enum class Received { Request, Closed, Bad, TimedOutMidRequest, BodiesFull };
    using Clock = std::chrono::steady_clock;
    struct Receiving {
        PooledConnection& connection;
        tls::Stream& stream;
        BodyLease body;
        // When the request now expected must have come in whole.
        Clock::time_point deadline;
        // Whether `deadline` is set (from the connection's start for the
        // first request, from the first byte for a later one).
        bool deadlineSet = true;
        std::string buffer;  // received and not yet taken by the reader
        wire::RequestReader reader;
        std::string problem;  // why a request was bad
        int problemStatus = 400;
    };
    Received receive(Receiving& from, RecordedRequest& request);
    // How long receive() may wait for the next bytes: the idle time-out, or
    // less when the request's deadline comes first; 0 when it has passed.
    int receiveWaitMs(const Receiving& from) const;
    void answerAndClose(tls::Stream& stream, const Reply& reply);
    std::shared_ptr<const Handler> codeRoute(const RecordedRequest& request, const routing::RequestPairs& pairs) const;
    void record(const RecordedRequest& request);
    bool waitUnlessStopping(double seconds);
    wire::ConnectionAfter answer(tls::Stream& stream, const RecordedRequest& request, const Reply& reply);

    int listenFd_ = -1;
    int tlsListenFd_ = -1;
    std::unique_ptr<tls::Context> tlsContext_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread acceptor_;
    // Before the pool, so that it outlives every connection thread.
    std::unique_ptr<BodyBudget> bodyBudget_;
    std::unique_ptr<ConnectionPool> pool_;
};

bool Server::Impl::fail(std::string message) {
    std::lock_guard lock(mutex_);
    lastError_ = std::move(message);
    return false;
}

void Server::Impl::loadStoreLocked() {
    if (storeLoaded_) {
        return;
    }
    storeLoaded_ = true;
    auto hostsFile = options_.hostsFile;
    if (hostsFile.empty() && !options_.dataDir.empty()) {
        hostsFile = options_.dataDir / "hosts.json";
    }
    store_ = std::make_shared<ReplyStore>(ReplyStore::load(options_.dataDir, hostsFile, problems_));
}

bool Server::Impl::start() {
    {
        std::lock_guard lock(mutex_);
        if (running_) {
            return true;
        }
    }
    std::error_code error;
    if (!options_.dataDir.empty() && !std::filesystem::is_directory(options_.dataDir, error)) {
        return fail("data folder not found: " + options_.dataDir.string());
    }
    {
        std::lock_guard lock(mutex_);
        loadStoreLocked();
    }
    if (options_.tls) {
        std::string error;
        tlsContext_ = tls::Context::load(options_.tls->certificateChainFile, options_.tls->privateKeyFile, error);
        if (!tlsContext_) {
            return fail(error);
        }
    }
    listenFd_ = openListener(options_.port, port_);
    if (listenFd_ < 0) {
        return false;
    }
    if (options_.tls) {
        tlsListenFd_ = openListener(options_.tls->port, tlsPort_);
        if (tlsListenFd_ < 0) {
            closeListeners();
            return false;
        }
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        closeListeners();
        return fail(std::string("pipe: ") + std::strerror(errno));
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    bodyBudget_ = std::make_unique<BodyBudget>(options_.maxBufferedBodyBytes);
    pool_ = std::make_unique<ConnectionPool>(options_.maxConnections,
                                             [this](PooledConnection& connection) { serve(connection); });
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        running_ = true;
    }
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
}

int Server::Impl::openListener(std::uint16_t port, std::uint16_t& bound) {
    // Non-blocking, so a connection that goes away between poll() and accept() cannot block the acceptor.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return fail(std::string("socket: ") + std::strerror(errno)), -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only, never another interface
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, kListenBacklog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const auto message = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return fail(message), -1;
    }
    bound = ntohs(address.sin_port);
    return fd;
}

void Server::Impl::closeListeners() {
    for (int* fd : {&listenFd_, &tlsListenFd_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

void Server::Impl::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!running_) {
            return;
        }
        stopping_ = true;
    }
    stopped_.notify_all();
    // The pipe stays readable, so every poll() on it wakes, now and later.
    [[maybe_unused]] const auto written = ::write(wakeWrite_, "x", 1);
    acceptor_.join();
    closeListeners();
    pool_->stop();
    pool_.reset();
    ::close(wakeRead_);
    ::close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
    std::lock_guard lock(mutex_);
    running_ = false;
}

// Accepts while the pool has room. At the bound the listeners are left alone
// (clients wait in the backlog) until a connection finishes; one that only
// waits for a request is closed to make room, and while none does the
// acceptor looks again after a rest. Out of file descriptors or threads, the
// acceptor rests a moment instead of retrying at once.
void Server::Impl::acceptLoop() {
    bool waitingForRoom = false;
    bool resting = false;
    for (;;) {
        const bool listen = !waitingForRoom && !resting;
        pollfd fds[4] = {{wakeRead_, POLLIN, 0},
                         {pool_->finishedFd(), POLLIN, 0},
                         {listen ? listenFd_ : -1, POLLIN, 0},  // -1 is skipped by poll()
                         {listen ? tlsListenFd_ : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 4, resting ? kOutOfResourcesRestMs : -1);
        if (ready < 0) {
            continue;  // EINTR
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (ready == 0) {
            resting = false;
        }
        if (fds[1].revents != 0) {
            pool_->drainFinished();
            waitingForRoom = resting = false;
        }
        for (const auto& [index, secure] : {std::pair{2, false}, std::pair{3, true}}) {
            if (fds[index].revents == 0 || waitingForRoom || resting) {
                continue;
            }
            if (!pool_->hasRoom()) {
                // A closed connection's thread tells when it is free. With
                // none to close yet (every one busy, or not yet begun),
                // look again after a rest.
                waitingForRoom = pool_->closeAnAwaitingConnection();
                resting = !waitingForRoom;
            } else if (acceptOn(fds[index].fd, secure) == Accepted::OutOfResources) {
                resting = true;
            }
        }
    }
}

Server::Impl::Accepted Server::Impl::acceptOn(int listenFd, bool secure) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        const bool outOfResources = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
        return outOfResources ? Accepted::OutOfResources : Accepted::None;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // small replies go out at once
    limitBlockingCalls(fd, options_.idleTimeout);
    if (!pool_->add(fd, secure)) {
        const auto reply = plainError("no thread to serve the connection; try again", 503);
        const auto text = wire::renderHead(reply, reply.body.size(), wire::ConnectionAfter::Close) + reply.body;
        [[maybe_unused]] const auto sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
        return Accepted::OutOfResources;
    }
    return Accepted::One;
}

int Server::Impl::receiveWaitMs(const Receiving& from) const {
    auto wait = options_.idleTimeout;
    if (from.deadlineSet) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(from.deadline - Clock::now());
        if (left.count() <= 0) {
            return 0;
        }
        wait = std::min(wait, left);
    }
    return asPollTimeout(wait);
}

Server::Impl::Received Server::Impl::receive(Receiving& from, RecordedRequest& request) {
    for (;;) {
        if (!from.buffer.empty()) {
            const auto outcome = from.reader.read(from.buffer);
            from.buffer.erase(0, outcome.consumed);
            if (!from.deadlineSet && from.reader.started()) {
                from.deadline = Clock::now() + options_.requestDeadline;
                from.deadlineSet = true;
            }
            // The body, with what its head or chunk announces, counts against
            // the budget of every connection: an announced body that does
            // not fit is refused before it is sent.
            if (outcome.result != wire::Parse::Bad && !from.body.growTo(from.reader.bodyBytesToHold())) {
                return Received::BodiesFull;
            }
            if (outcome.result == wire::Parse::Complete) {
                request = from.reader.take();
                return Received::Request;
            }
            if (outcome.result == wire::Parse::Bad) {
                from.problem = outcome.problem;
                from.problemStatus = outcome.status;
                return Received::Bad;
            }
        }
        if (!from.stream.hasBuffered()) {
            const int waitMs = receiveWaitMs(from);
            if (waitMs == 0) {
                return from.reader.started() ? Received::TimedOutMidRequest : Received::Closed;
            }
            pollfd fds[2] = {{from.stream.fd(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
            const int ready = ::poll(fds, 2, waitMs);
            if (ready < 0) {
                continue;  // EINTR
            }
            if (fds[1].revents != 0) {
                return Received::Closed;
            }
            if (ready == 0) {  // the idle time-out or the deadline
                return from.reader.started() ? Received::TimedOutMidRequest : Received::Closed;
            }
        }
        // Bytes of a request are here: the connection is no longer one that
        // may be closed to make room.
        from.connection.setAwaitingNextRequest(false);
        char chunk[64 * 1024];
        const auto count = from.stream.read(chunk, sizeof chunk);
        if (count <= 0) {
            return Received::Closed;
        }
        from.buffer.append(chunk, static_cast<std::size_t>(count));
    }
}

void Server::Impl::answerAndClose(tls::Stream& stream, const Reply& reply) {
    stream.writeAll(wire::renderHead(reply, reply.body.size(), wire::ConnectionAfter::Close) + reply.body);
}

void Server::Impl::serve(PooledConnection& connection) {
    tls::Stream stream(connection.fd());  // the pool closes the socket afterwards
    // Until the first bytes of a request arrive the connection may be closed
    // to make room when the pool is full (the longest waiting first), so
    // connections that send nothing cannot keep every thread from others.
    connection.setAwaitingNextRequest(true);
    // A client that does not trust the certificate gives up in the handshake.
    if (connection.secure() && !stream.acceptTls(*tlsContext_)) {
        return;
    }
    Receiving from{connection, stream, BodyLease(*bodyBudget_), Clock::now() + options_.requestDeadline, true, {}, {}, {}, 400};
    for (;;) {
        // Before a request, a connection that has nothing of it may be closed to make room.
        connection.setAwaitingNextRequest(from.buffer.empty() && !from.reader.started());
        RecordedRequest request;
        const auto received = receive(from, request);
        if (received == Received::Bad) {
            answerAndClose(stream, plainError("malformed request: " + from.problem, from.problemStatus));
        } else if (received == Received::TimedOutMidRequest) {
            answerAndClose(stream, plainError("the rest of the request did not come in time", 408));
        } else if (received == Received::BodiesFull) {
            answerAndClose(stream, plainError("too many request bodies are coming in at once; try again", 503));
        }
        if (received != Received::Request) {
            return;
        }
        request.role = keyFor(request);
        record(request);
        auto reply = resolve(request);
        if (const auto header = wire::unwritableHeader(reply)) {
            reply = plainError("the reply's header \"" + *header + "\" cannot be sent (a line break or control character)", 500);
        }
        if (observer_) {
            observer_(request, reply);
        }
        if (answer(stream, request, reply) == wire::ConnectionAfter::Close) {
            return;
        }
        from.body.release();
        // The next request's deadline starts with its first byte.
        from.deadlineSet = false;
    }
}

std::string Server::Impl::keyFor(const RecordedRequest& request) const {
    const auto host = request.header("Host").value_or("");
    std::shared_ptr<const ReplyStore> store;
    {
        std::lock_guard lock(mutex_);
        store = store_;
    }
    if (auto role = store->roleForHost(host); !role.empty()) {
        return role;
    }
    // An unknown host is its own key; routes given for it without a port
    // match it with any port.
    auto key = text::lowercase(host);
    if (const auto bare = text::withoutPort(key); bare.size() != key.size()) {
        std::lock_guard lock(mutex_);
        if (!routeKeys_.contains(key) && !store->knows(key) && (routeKeys_.contains(bare) || store->knows(bare))) {
            return std::string(bare);
        }
    }
    return key;
}

std::string Server::Impl::routeKeyFor(std::string_view roleOrHost) const {
    if (auto role = store_->roleForHost(roleOrHost); !role.empty()) {
        return role;
    }
    if (store_->hostForRole(roleOrHost)) {
        return std::string(roleOrHost);
    }
    return text::lowercase(roleOrHost);
}

void Server::Impl::record(const RecordedRequest& request) {
    {
        std::lock_guard lock(mutex_);
        if (options_.log == RequestLog::Keep) {
            log_.push_back(request);
        }
        ++received_;
    }
    logGrew_.notify_all();
}

std::shared_ptr<const Handler> Server::Impl::codeRoute(const RecordedRequest& request,
                                                       const routing::RequestPairs& pairs) const {
    std::lock_guard lock(mutex_);
    // The path itself first, then the folders holding it, deepest first.
    for (const auto& path : routing::pathAndFolderPatterns(request.path())) {
        for (const auto method : {std::string_view(request.method), kAnyMethodOverride}) {
            const auto found = routes_.find(overrideKey(request.role, method, path));
            if (found == routes_.end()) {
                continue;
            }
            // Latest first; more conditions beat fewer.
            const CodeRoute* best = nullptr;
            for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
                if ((!best || it->conditions.size() > best->conditions.size()) &&
                    pairs.hold(it->conditions)) {
                    best = &*it;
                }
            }
            if (best) {
                return best->handler;
            }
        }
    }
    return nullptr;
}

Reply Server::Impl::resolve(const RecordedRequest& request) const {
    const routing::RequestPairs pairs(request);
    if (const auto handler = codeRoute(request, pairs)) {
        try {
            Reply reply = (*handler)(request);
            if (!reply.passOn) return wire::withRange(std::move(reply), request);
        } catch (const std::exception& error) {
            return Reply::text(std::string("quvimarsk-backend: handler failed: ") + error.what() + "\n", 500);
        } catch (...) {
            return Reply::text("quvimarsk-backend: handler failed\n", 500);
        }
    }
    std::shared_ptr<const ReplyStore> store;
    bool knownKey = false;
    {
        std::lock_guard lock(mutex_);
        store = store_;
        knownKey = routeKeys_.contains(request.role);
    }
    if (auto reply = store->find(request.role, request, pairs)) {
        return wire::withRange(std::move(*reply), request);
    }
    if (!knownKey && !store->knows(request.role)) {
        return unknownHostReply(request.header("Host").value_or(""));
    }
    return unknownPathReply(request);
}

bool Server::Impl::waitUnlessStopping(double seconds) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

wire::ConnectionAfter Server::Impl::answer(tls::Stream& stream, const RecordedRequest& request, const Reply& reply) {
    using wire::ConnectionAfter;
    if (reply.delaySeconds > 0 && !waitUnlessStopping(reply.delaySeconds)) {
        return ConnectionAfter::Close;
    }
    switch (reply.fault) {
        case Fault::CloseWithoutReply:
            return ConnectionAfter::Close;
        case Fault::Reset:
            abortOnClose(stream.fd());
            return ConnectionAfter::Close;
        case Fault::Hang: {
            std::unique_lock lock(mutex_);
            stopped_.wait(lock, [this] { return stopping_; });
            return ConnectionAfter::Close;
        }
        case Fault::Truncate:
        case Fault::None:
            break;
    }
    const bool truncate = reply.fault == Fault::Truncate;
    const auto after = (wire::keepsAlive(request) && !truncate) ? ConnectionAfter::KeepOpen : ConnectionAfter::Close;
    // A plain body is sent from the reply itself, not copied.
    std::string encoded;
    std::string_view body = reply.bodyView();
    if (reply.encoding != Encoding::Identity) {
        encoded = encodedBody(reply);
        body = encoded;
    }
    const auto head = wire::renderHead(reply, body.size(), after);
    if (request.method == "HEAD") {
        body = {};
    }
    if (truncate) {
        body = body.substr(0, body.size() / 2);
    }
    if (reply.transfer == Transfer::ContentLength) {
        // A small reply goes out in one write; a large body is not copied
        // behind its head.
        if (body.size() > kOneWriteBytes) {
            return stream.writeAll(head) && stream.writeAll(body) ? after : ConnectionAfter::Close;
        }
        return stream.writeAll(head + std::string(body)) ? after : ConnectionAfter::Close;
    }
    if (!stream.writeAll(head)) {
        return ConnectionAfter::Close;
    }
    const auto chunkSize = std::max<std::size_t>(reply.chunkSize, 1);
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        if (at > 0 && reply.chunkPauseSeconds > 0 && !waitUnlessStopping(reply.chunkPauseSeconds)) {
            return ConnectionAfter::Close;
        }
        if (!stream.writeAll(wire::renderChunk(std::string_view(body).substr(at, chunkSize)))) {
            return ConnectionAfter::Close;
        }
    }
    // A truncated chunked body never sends its last chunk.
    if (truncate || !stream.writeAll(wire::kLastChunk)) {
        return ConnectionAfter::Close;
    }
    return after;
}

// --- Server -----------------------------------------------------------------

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    if (!impl_->options_.state) impl_->options_.state = StateStore::inMemory();
    if (!impl_->options_.clock) impl_->options_.clock = [] { return std::chrono::system_clock::now(); };
}

std::shared_ptr<StateStore> Server::state() const { return impl_->options_.state; }

std::chrono::system_clock::time_point Server::now() const { return impl_->options_.clock(); }

Reply Server::answerDirectly(RecordedRequest request) const {
    request.role = impl_->keyFor(request);
    Reply reply = impl_->resolve(request);
    // The caller reads the body it would have been sent.
    if (reply.sharedBody) {
        reply.body = std::string(reply.sharedPart);
        reply.sharedBody.reset();
        reply.sharedPart = {};
    }
    return reply;
}

Server::~Server() { stop(); }

bool Server::start() { return impl_->start(); }

void Server::stop() { impl_->stop(); }

bool Server::running() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->running_;
}

std::uint16_t Server::port() const { return impl_->port_; }

std::uint16_t Server::tlsPort() const { return impl_->tlsPort_; }

std::string Server::lastError() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->lastError_;
}

std::vector<std::string> Server::dataProblems() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->problems_;
}

std::string Server::roleForHost(std::string_view host) const {
    std::lock_guard lock(impl_->mutex_);
    impl_->loadStoreLocked();
    return impl_->store_->roleForHost(host);
}

std::vector<std::string> Server::hostNames() const {
    std::lock_guard lock(impl_->mutex_);
    impl_->loadStoreLocked();
    return impl_->store_->hostNames();
}

std::optional<std::string> Server::hostForRole(std::string_view role) const {
    std::lock_guard lock(impl_->mutex_);
    impl_->loadStoreLocked();
    return impl_->store_->hostForRole(role);
}

void Server::route(std::string_view roleOrHost, std::string_view method, std::string_view path, Reply reply) {
    // The body is kept once and shared by every answer (a range of a large
    // file is sent without copying the file).
    if (!reply.sharedBody) {
        reply.sharedBody = std::make_shared<const std::string>(std::exchange(reply.body, {}));
        reply.sharedPart = *reply.sharedBody;
    }
    handle(roleOrHost, method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void Server::handle(std::string_view roleOrHost, std::string_view method, std::string_view path, Handler handler) {
    const auto mark = path.find('?');
    const auto conditions = mark == std::string_view::npos ? routing::Conditions{}
                                                           : routing::parseConditions(path.substr(mark + 1), '&');
    path = path.substr(0, mark);
    std::lock_guard lock(impl_->mutex_);
    impl_->loadStoreLocked();
    const auto key = impl_->routeKeyFor(roleOrHost);
    impl_->routeKeys_.insert(key);
    impl_->routes_[overrideKey(key, method, path)].push_back(
        {conditions, std::make_shared<const Handler>(std::move(handler))});
}

void Server::clearRoutes() {
    std::lock_guard lock(impl_->mutex_);
    impl_->routes_.clear();
    impl_->routeKeys_.clear();
}

void Server::setObserver(RequestObserver observer) { impl_->observer_ = std::move(observer); }

std::vector<RecordedRequest> Server::requests() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->log_;
}

void Server::clearLog() {
    std::lock_guard lock(impl_->mutex_);
    impl_->log_.clear();
    impl_->received_ = 0;
}

bool Server::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex_);
    return impl_->logGrew_.wait_for(lock, timeout, [&] { return impl_->received_ >= count; });
}

}  // namespace backend
