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
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "backend/Codec.h"
#include "backend/Envelope.h"
#include "backend/HttpWire.h"
#include "backend/ReplyStore.h"
#include "backend/Routing.h"
#include "backend/Text.h"
#include "backend/Tls.h"

#ifndef QV_BACKEND_DATA_DIR
#define QV_BACKEND_DATA_DIR "backend/data"
#endif

namespace backend {

std::filesystem::path defaultDataDir() { return QV_BACKEND_DATA_DIR; }

namespace {

constexpr int kListenBacklog = 1024;
constexpr std::string_view kAnyMethodOverride = "*";

std::string overrideKey(std::string_view key, std::string_view method, std::string_view path) {
    return std::string(key) + " " + std::string(method) + " " + routing::normalizePath(path);
}

std::string encodedBody(const Reply& reply) {
    switch (reply.encoding) {
        case Encoding::Gzip:
        case Encoding::GzipWithoutHeader:
            return gzip(reply.body);
        case Encoding::Deflate:
            return deflate(reply.body);
        case Encoding::Identity:
            break;
    }
    return reply.body;
}

// Closing a socket with a zero linger time aborts it with a TCP reset.
void abortOnClose(int fd) {
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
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

private:
    struct Connection {
        std::mutex mutex;  // guards fd between its own thread and stop()
        int fd = -1;
        bool secure = false;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    bool fail(std::string message);
    int openListener(std::uint16_t port, std::uint16_t& bound);
    void acceptLoop();
    void acceptOn(int listenFd, bool secure);
    void reapFinished();
    void serve(Connection& connection);
    enum class Received { Request, Closed, Bad };
    Received receive(tls::Stream& stream, std::string& buffer, RecordedRequest& request);
    std::string keyFor(const RecordedRequest& request) const;
    Reply resolve(const RecordedRequest& request) const;
    std::shared_ptr<const Handler> codeRoute(const RecordedRequest& request) const;
    void record(const RecordedRequest& request);
    bool waitUnlessStopping(double seconds);
    wire::ConnectionAfter answer(tls::Stream& stream, const RecordedRequest& request, const Reply& reply);

    int listenFd_ = -1;
    int tlsListenFd_ = -1;
    std::unique_ptr<tls::Context> tlsContext_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread acceptor_;
    std::mutex connectionsMutex_;
    std::list<std::unique_ptr<Connection>> connections_;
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
            ::close(listenFd_);
            listenFd_ = -1;
            return false;
        }
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        if (tlsListenFd_ >= 0) {
            ::close(tlsListenFd_);
            tlsListenFd_ = -1;
        }
        return fail(std::string("pipe: ") + std::strerror(errno));
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        running_ = true;
    }
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
}

int Server::Impl::openListener(std::uint16_t port, std::uint16_t& bound) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
    ::close(listenFd_);
    listenFd_ = -1;
    if (tlsListenFd_ >= 0) {
        ::close(tlsListenFd_);
        tlsListenFd_ = -1;
    }
    {
        std::lock_guard lock(connectionsMutex_);
        for (auto& connection : connections_) {
            std::lock_guard fdLock(connection->mutex);
            if (connection->fd >= 0) {
                ::shutdown(connection->fd, SHUT_RDWR);  // unblocks a send() to a client that does not read
            }
        }
        for (auto& connection : connections_) {
            connection->thread.join();
        }
        connections_.clear();
    }
    ::close(wakeRead_);
    ::close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
    std::lock_guard lock(mutex_);
    running_ = false;
}

void Server::Impl::acceptLoop() {
    for (;;) {
        // A listening socket of -1 is skipped by poll().
        pollfd fds[3] = {{wakeRead_, POLLIN, 0}, {listenFd_, POLLIN, 0}, {tlsListenFd_, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            continue;  // EINTR
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents != 0) {
            acceptOn(listenFd_, false);
        }
        if (fds[2].revents != 0) {
            acceptOn(tlsListenFd_, true);
        }
    }
}

void Server::Impl::acceptOn(int listenFd, bool secure) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // small replies go out at once
    reapFinished();
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->secure = secure;
    auto* raw = connection.get();
    std::lock_guard lock(connectionsMutex_);
    connections_.push_back(std::move(connection));
    raw->thread = std::thread([this, raw] { serve(*raw); });
}

void Server::Impl::reapFinished() {
    std::lock_guard lock(connectionsMutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

Server::Impl::Received Server::Impl::receive(tls::Stream& stream, std::string& buffer, RecordedRequest& request) {
    for (;;) {
        if (!buffer.empty()) {
            const auto outcome = wire::parseRequest(buffer, request);
            if (outcome.result == wire::Parse::Complete) {
                buffer.erase(0, outcome.consumed);
                return Received::Request;
            }
            if (outcome.result == wire::Parse::Bad) {
                return Received::Bad;
            }
        }
        if (!stream.hasBuffered()) {
            pollfd fds[2] = {{stream.fd(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                continue;  // EINTR
            }
            if (fds[1].revents != 0) {
                return Received::Closed;
            }
        }
        char chunk[64 * 1024];
        const auto count = stream.read(chunk, sizeof chunk);
        if (count <= 0) {
            return Received::Closed;
        }
        buffer.append(chunk, static_cast<std::size_t>(count));
    }
}

void Server::Impl::serve(Connection& connection) {
    tls::Stream stream(connection.fd);  // only this thread closes the socket
    std::string buffer;
    // A client that does not trust the certificate gives up in the handshake.
    const bool ready = !connection.secure || stream.acceptTls(*tlsContext_);
    for (; ready;) {
        RecordedRequest request;
        const auto received = receive(stream, buffer, request);
        if (received == Received::Bad) {
            const auto reply = Reply::text("quvimarsk-backend: malformed request\n", 400);
            stream.writeAll(wire::renderHead(reply, reply.body.size(), wire::ConnectionAfter::Close) + reply.body);
        }
        if (received != Received::Request) {
            break;
        }
        request.role = keyFor(request);
        record(request);
        const auto reply = resolve(request);
        if (observer_) {
            observer_(request, reply);
        }
        if (answer(stream, request, reply) == wire::ConnectionAfter::Close) {
            break;
        }
    }
    std::lock_guard lock(connection.mutex);
    ::close(connection.fd);
    connection.fd = -1;
    connection.done = true;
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

std::shared_ptr<const Handler> Server::Impl::codeRoute(const RecordedRequest& request) const {
    std::lock_guard lock(mutex_);
    for (const auto method : {std::string_view(request.method), kAnyMethodOverride}) {
        const auto found = routes_.find(overrideKey(request.role, method, request.path()));
        if (found == routes_.end()) {
            continue;
        }
        // Latest first; more conditions beat fewer.
        const CodeRoute* best = nullptr;
        for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
            if ((!best || it->conditions.size() > best->conditions.size()) &&
                routing::conditionsHold(it->conditions, request)) {
                best = &*it;
            }
        }
        if (best) {
            return best->handler;
        }
    }
    return nullptr;
}

Reply Server::Impl::resolve(const RecordedRequest& request) const {
    if (const auto handler = codeRoute(request)) {
        try {
            return (*handler)(request);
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
    if (auto reply = store->find(request.role, request)) {
        return std::move(*reply);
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
    auto body = encodedBody(reply);
    const auto head = wire::renderHead(reply, body.size(), after);
    if (request.method == "HEAD") {
        body.clear();
    }
    if (truncate) {
        body.resize(body.size() / 2);
    }
    if (reply.transfer == Transfer::ContentLength) {
        return stream.writeAll(head + body) ? after : ConnectionAfter::Close;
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

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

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
