// Crafted input from broken or hostile clients, sent over raw sockets to an
// in-process server: each is answered or closed as it should be, at a cost in
// proportion to its size, and the server keeps serving.

#include "backend/Server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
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

}  // namespace
