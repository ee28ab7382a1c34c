// Crafted input from broken or hostile clients, sent over raw sockets to an
// in-process server: each is answered or closed as it should be, at a cost in
// proportion to its size, and the server keeps serving.

#include "backend/Server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "backend/LogLine.h"
#include "backend/tests/TestClient.h"

namespace {

using backend::RecordedRequest;
using backend::Reply;
using namespace std::chrono_literals;

// `count` one-byte chunks, each "1\r\nx\r\n", then the last chunk.
std::string oneByteChunks(std::size_t count) {
    std::string body;
    body.reserve(count * 6 + 5);
    for (std::size_t i = 0; i < count; ++i) body += "1\r\nx\r\n";
    return body + "0\r\n\r\n";
}

// A JSON object with `members` members, about 24 bytes each.
std::string bigJsonObject(std::size_t members) {
    std::string body = "{";
    for (std::size_t i = 0; i < members; ++i) {
        body += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":\"value " + std::to_string(i) + "\"";
    }
    return body + "}";
}

class HostileClients : public ::testing::Test {
protected:
    void SetUp() override {
        server.handle("echo.test", "*", "/echo", [](const RecordedRequest& request) { return Reply::text(request.body); });
        server.handle("echo.test", "*", "/size", [](const RecordedRequest& request) {
            return Reply::text(std::to_string(request.body.size()));
        });
        // Many routes whose conditions look into the body, none of which holds.
        for (int i = 0; i < kConditionalRoutes; ++i) {
            server.route("echo.test", "POST", "/size?absent" + std::to_string(i), Reply::text("wrong route"));
        }
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    static constexpr int kConditionalRoutes = 300;
    backend::Server server{backend::ServerOptions{.dataDir = {}, .idleTimeout = 300ms}};
};

TEST_F(HostileClients, crafted_requests_are_answered_or_closed_at_a_cost_in_proportion_to_their_size) {
    struct Case {
        const char* name;
        std::string request;
        int status;  // 0: closed without a reply
        std::string body;
    };
    const std::size_t kChunks = 1'000'000;
    const auto json = bigJsonObject(10'000);
    const Case cases[] = {
        {"bare LF line ends", "POST /echo HTTP/1.1\nHost: echo.test\nContent-Length: 5\nConnection: close\n\nhello", 200,
         "hello"},
        {"bare LF in a chunked body",
         "POST /echo HTTP/1.1\r\nHost: echo.test\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
         "5\nhello\n1;ext=1\r\n!\n0\nTrailer: t\n\n",
         200, "hello!"},
        {"an idle connection", "", 0, ""},
        {"a head that stops coming", "GET /echo HTTP/1.1\r\nHost: echo.test\r\n", 408,
         "quvimarsk-backend: the rest of the request did not come in time\n"},
        {"a body shorter than announced", "POST /echo HTTP/1.1\r\nHost: echo.test\r\nContent-Length: 10\r\n\r\nhalf", 408,
         "quvimarsk-backend: the rest of the request did not come in time\n"},
        {"a million one-byte chunks",
         "POST /size HTTP/1.1\r\nHost: echo.test\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
             oneByteChunks(kChunks),
         200, std::to_string(kChunks)},
        {"a large JSON body tried against many conditional routes",
         "POST /size HTTP/1.1\r\nHost: echo.test\r\nContent-Type: application/json\r\nContent-Length: " +
             std::to_string(json.size()) + "\r\nConnection: close\r\n\r\n" + json,
         200, std::to_string(json.size())},
    };
    for (const auto& c : cases) {
        const int fd = testclient::connectTo(server.port());
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(testclient::sendText(fd, c.request)) << c.name;
        const auto received = testclient::receiveUntilClosed(fd);
        ::close(fd);
        EXPECT_TRUE(received.closed) << c.name;
        std::size_t consumed = 0;
        const auto response = testclient::parseResponse(received.bytes, consumed);
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_EQ(response.body, c.body) << c.name;
    }
    // Still serving.
    EXPECT_EQ(testclient::exchange(server.port(), "GET /echo HTTP/1.1\r\nHost: echo.test\r\nConnection: close\r\n\r\n")
                  .status,
              200);
}

// Each request carries a second one where a reader that frames it another way
// would find it. The server answers the first with an error and closes the
// connection, so the second is never answered.
TEST_F(HostileClients, a_request_framed_two_ways_is_refused_and_the_request_hidden_after_it_never_answered) {
    const std::string smuggled = "GET /echo?smuggled=1 HTTP/1.1\r\nHost: echo.test\r\n\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"Content-Length with Transfer-Encoding",
         "POST /echo HTTP/1.1\r\nHost: echo.test\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n"
         "0\r\n\r\n" + smuggled,
         400},
        {"a blank before the colon",
         "POST /echo HTTP/1.1\r\nHost: echo.test\r\nContent-Length : " + std::to_string(smuggled.size()) +
             "\r\n\r\n" + smuggled,
         400},
        {"a coding that only ends in chunked",
         "POST /echo HTTP/1.1\r\nHost: echo.test\r\nTransfer-Encoding: xchunked\r\n\r\n0\r\n\r\n" + smuggled, 400},
        {"a coding before chunked",
         "POST /echo HTTP/1.1\r\nHost: echo.test\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" + smuggled,
         501},
    };
    for (const auto& c : cases) {
        const int fd = testclient::connectTo(server.port());
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(testclient::sendText(fd, c.request)) << c.name;
        const auto received = testclient::receiveUntilClosed(fd);
        ::close(fd);
        EXPECT_TRUE(received.closed) << c.name;
        std::size_t consumed = 0;
        const auto response = testclient::parseResponse(received.bytes, consumed);
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_EQ(consumed, received.bytes.size()) << c.name << ": more than one reply\n" << received.bytes;
    }
    for (const auto& request : server.requests()) EXPECT_EQ(request.target.find("smuggled"), std::string::npos);
}

// The process's thread count, from the kernel.
int threadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
    }
    return -1;
}

TEST(HostileClientsBound, many_kept_alive_connections_are_served_by_a_bounded_pool_of_threads) {
    constexpr std::size_t kMaxConnections = 8;
    constexpr int kClients = 100;
    backend::Server server(backend::ServerOptions{.dataDir = {}, .maxConnections = kMaxConnections});
    server.route("api.quvimarsk.test", "GET", "/kept", Reply::text("kept"));
    const int threadsBefore = threadCount();
    ASSERT_TRUE(server.start());

    // Each client keeps its connection open after its answer; beyond the
    // bound, the one that has waited longest for a next request makes room.
    std::vector<int> clients;
    for (int i = 0; i < kClients; ++i) {
        const int fd = testclient::connectTo(server.port());
        ASSERT_GE(fd, 0);
        clients.push_back(fd);
        ASSERT_TRUE(testclient::sendText(fd, "GET /kept HTTP/1.1\r\nHost: api.quvimarsk.test\r\n\r\n"));
        const auto response = testclient::readResponse(fd);
        ASSERT_TRUE(response.complete) << "client " << i << " got no answer";
        EXPECT_EQ(response.body, "kept");
    }
    EXPECT_LE(threadCount(), threadsBefore + static_cast<int>(kMaxConnections) + 1);  // and the acceptor
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kClients));
    for (int fd : clients) ::close(fd);
}

// CPU time this process has used, user and system.
std::chrono::microseconds cpuTime() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

TEST(HostileClientsBound, out_of_file_descriptors_the_server_waits_without_spinning_and_serves_later) {
    backend::Server server(backend::ServerOptions{.dataDir = {}});
    server.route("api.quvimarsk.test", "GET", "/later", Reply::text("later"));
    ASSERT_TRUE(server.start());
    constexpr int kClients = 3;
    std::vector<int> clients;
    for (int i = 0; i < kClients; ++i) clients.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));

    // No descriptor numbered from the lowest free one up may be opened: the
    // server's accept() fails for want of one.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowestFree);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int fd : clients) {
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        testclient::sendText(fd, "GET /later HTTP/1.1\r\nHost: api.quvimarsk.test\r\nConnection: close\r\n\r\n");
    }
    const auto before = cpuTime();
    EXPECT_FALSE(server.waitForRequests(1, 500ms));
    const auto used = cpuTime() - before;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    // A spinning acceptor burns the whole half second.
    EXPECT_LT(used, 150ms) << used.count() << " µs of CPU while waiting";
    for (int fd : clients) {
        const auto received = testclient::readUntilClosed(fd);
        std::size_t consumed = 0;
        EXPECT_EQ(testclient::parseResponse(received, consumed).body, "later");
        ::close(fd);
    }
}

TEST(HostileClientsBound, a_normal_client_is_served_while_slow_clients_trickle_their_heads_past_the_deadline) {
    constexpr std::size_t kMaxConnections = 4;
    // The idle time-out alone would keep the slow clients: each sends a
    // byte far more often than it.
    backend::Server server(backend::ServerOptions{
        .dataDir = {}, .idleTimeout = 10s, .maxConnections = kMaxConnections, .requestDeadline = 300ms});
    server.route("api.quvimarsk.test", "GET", "/normal", Reply::text("served"));
    ASSERT_TRUE(server.start());

    // The slow clients take every pool thread first.
    std::vector<int> slow;
    for (std::size_t i = 0; i < kMaxConnections; ++i) {
        const int fd = testclient::connectTo(server.port());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(testclient::sendText(fd, "GET /slow HTTP/1.1\r\nHost: api.quvimarsk.test\r\n"));
        slow.push_back(fd);
    }
    const int normal = testclient::connectTo(server.port());
    ASSERT_GE(normal, 0);
    ASSERT_TRUE(testclient::sendText(normal, "GET /normal HTTP/1.1\r\nHost: api.quvimarsk.test\r\nConnection: close\r\n\r\n"));

    // Every 20 ms each slow client sends one more header line, until the
    // normal client's answer starts to arrive: only the request deadline can
    // free a thread for it. The guard ends the test when none ever does.
    bool answered = false;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(testclient::kWaitMs);
    while (!answered && std::chrono::steady_clock::now() < guard) {
        pollfd readable{normal, POLLIN, 0};
        answered = ::poll(&readable, 1, 20) > 0;
        for (int fd : slow) ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ASSERT_TRUE(answered) << "the slow clients kept every thread";
    const auto received = testclient::receiveUntilClosed(normal);
    std::size_t consumed = 0;
    const auto response = testclient::parseResponse(received.bytes, consumed);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "served");
    ::close(normal);

    // Each slow client was told its request came too late, and never reached a route.
    for (int fd : slow) {
        const auto late = testclient::receiveUntilClosed(fd);
        EXPECT_TRUE(late.closed);
        EXPECT_EQ(testclient::parseResponse(late.bytes, consumed).status, 408);
        ::close(fd);
    }
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path(), "/normal");
}

// How many of `fds` the server has closed without sending a byte (looked at
// without waiting: a closing on loopback has arrived once it is done).
std::size_t closedWithoutReply(const std::vector<int>& fds) {
    std::size_t closed = 0;
    for (int fd : fds) {
        char byte = 0;
        const auto got = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        closed += got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ? 1 : 0;
    }
    return closed;
}

TEST(HostileClientsBound, connections_that_send_nothing_make_room_for_a_client_that_sends_a_request) {
    constexpr std::size_t kMaxConnections = 256;
    // The idle connections' own time-outs lie far beyond the client's wait
    // (testclient::kWaitMs): only making room for the normal client answers it.
    backend::Server server(backend::ServerOptions{
        .dataDir = {}, .idleTimeout = 600s, .maxConnections = kMaxConnections, .requestDeadline = 600s});
    server.route("api.quvimarsk.test", "GET", "/normal", Reply::text("served"));
    ASSERT_TRUE(server.start());

    // Every pool thread is taken by a connection that sends nothing.
    std::vector<int> idle;
    for (std::size_t i = 0; i < kMaxConnections; ++i) {
        const int fd = testclient::connectTo(server.port());
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
    }
    // Two rounds: each normal client is answered, and keeps its connection
    // (so the second finds the pool full again).
    std::vector<int> normal;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::size_t closedBefore = closedWithoutReply(idle);
        normal.push_back(testclient::connectTo(server.port()));
        ASSERT_GE(normal.back(), 0);
        ASSERT_TRUE(testclient::sendText(normal.back(), "GET /normal HTTP/1.1\r\nHost: api.quvimarsk.test\r\n\r\n"));
        const auto response = testclient::readResponse(normal.back());
        ASSERT_TRUE(response.complete) << "the idle connections kept every thread";
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "served");
        // Idle connections were closed, without a reply, to take the client
        // in (more than one when the pool's threads were still starting:
        // connections waiting for a thread leave no room either).
        EXPECT_GT(closedWithoutReply(idle), closedBefore);
    }
    for (int fd : idle) ::close(fd);
    for (int fd : normal) ::close(fd);
    ASSERT_EQ(server.requests().size(), 2u);
}

TEST(HostileClientsBound, request_bodies_over_all_connections_stay_under_the_cap) {
    constexpr std::size_t kCap = 1024 * 1024;
    backend::Server server(backend::ServerOptions{.dataDir = {}, .maxBufferedBodyBytes = kCap});
    // The first upload's handler waits until the test lets it go: its body
    // stays counted until it is answered.
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    server.handle("api.quvimarsk.test", "POST", "/held", [&](const RecordedRequest& request) {
        entered.set_value();
        released.wait_for(std::chrono::milliseconds(testclient::kWaitMs));
        return Reply::text(std::to_string(request.body.size()));
    });
    server.handle("api.quvimarsk.test", "POST", "/size", [](const RecordedRequest& request) {
        return Reply::text(std::to_string(request.body.size()));
    });
    ASSERT_TRUE(server.start());
    const auto post = [](const std::string& path, std::size_t length) {
        return "POST " + path + " HTTP/1.1\r\nHost: api.quvimarsk.test\r\nConnection: close\r\nContent-Length: " +
               std::to_string(length) + "\r\n\r\n";
    };
    const auto statusOf = [](int fd) {
        const auto received = testclient::receiveUntilClosed(fd);
        std::size_t consumed = 0;
        return testclient::parseResponse(received.bytes, consumed);
    };

    const std::size_t held = 700 * 1024;
    const int first = testclient::connectTo(server.port());
    ASSERT_TRUE(testclient::sendText(first, post("/held", held) + std::string(held, 'a')));
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::milliseconds(testclient::kWaitMs)), std::future_status::ready);

    // Bodies that would pass the cap are refused as soon as they are
    // announced, by length or by chunk size.
    const std::string refused[] = {
        post("/size", 400 * 1024),
        "POST /size HTTP/1.1\r\nHost: api.quvimarsk.test\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n"
        "10\r\n0123456789abcdef\r\n64000\r\n",
    };
    for (const auto& head : refused) {
        const int fd = testclient::connectTo(server.port());
        ASSERT_TRUE(testclient::sendText(fd, head));
        const auto response = statusOf(fd);
        ::close(fd);
        EXPECT_EQ(response.status, 503) << head;
        EXPECT_EQ(response.body, "quvimarsk-backend: too many request bodies are coming in at once; try again\n");
    }
    // One that fits is taken meanwhile.
    EXPECT_EQ(testclient::exchange(server.port(), post("/size", 200 * 1024) + std::string(200 * 1024, 'b')).body,
              std::to_string(200 * 1024));

    release.set_value();
    EXPECT_EQ(statusOf(first).body, std::to_string(held));
    ::close(first);
    // Answered, the first body no longer counts.
    EXPECT_EQ(testclient::exchange(server.port(), post("/size", 900 * 1024) + std::string(900 * 1024, 'c')).body,
              std::to_string(900 * 1024));
}

TEST(HostileClientsLog, the_log_line_hides_secret_values_and_the_recorded_request_keeps_them) {
    backend::Server server(backend::ServerOptions{.dataDir = {}});
    std::vector<std::string> lines;
    std::mutex linesMutex;
    server.setObserver([&](const RecordedRequest& request, const Reply& reply) {
        std::lock_guard lock(linesMutex);
        lines.push_back(backend::logLine(request, reply));
    });
    ASSERT_TRUE(server.start());
    const std::string target =
        "/pay?sign=5f3a&appKey=k1&keyword=bus&Token=t0&payPassWord=123456&page=1&device%54oken=d&&flag";
    testclient::exchange(server.port(), "GET " + target + " HTTP/1.1\r\nHost: api.quvimarsk.test\r\nConnection: close\r\n\r\n");

    std::lock_guard lock(linesMutex);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "GET api.quvimarsk.test /pay?sign=***&appKey=***&keyword=bus&Token=***&payPassWord=***&page=1"
              "&device%54oken=***&&flag -> 404 (api.quvimarsk.test)");
    EXPECT_EQ(server.requests().at(0).target, target);
}

TEST(HostileClientsLog, session_ids_and_signed_logins_are_hidden_and_names_that_only_contain_them_are_not) {
    const struct {
        const char* target;
        const char* logged;
    } cases[] = {
        {"/webapp/vote.html?&session=ab12", "/webapp/vote.html?&session=***"},
        {"/u?sessionid=ab12&SESSION=cd&PHPSESSID=ef", "/u?sessionid=***&SESSION=***&PHPSESSID=***"},
        {"/webapp/page.html?from=home&authcode=Zm9v%2Bbar", "/webapp/page.html?from=home&authcode=***"},
        {"/mobile/index.php?code=Zm9v&AuthCode=x", "/mobile/index.php?code=***&AuthCode=***"},
        {"/oauth/access_token?code=c1&client_id=app", "/oauth/access_token?code=***&client_id=app"},
        {"/weather?areacode=330200&sessionCount=2&codes=1", "/weather?areacode=330200&sessionCount=2&codes=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(backend::redactedTarget(c.target), c.logged) << c.target;
}

}  // namespace
