// Fault modes seen through libcurl, the client the network layer is built on.

#include "backend/Server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "backend/Codec.h"
#include "backend/Envelope.h"
#include "backend/tests/TestClient.h"

namespace {

using backend::Reply;
using testclient::CurlRequest;
using testclient::fetch;

// Starts a server on the default data folder for each test, and tests add their routes while it
// runs. Routes are registered under the folder names host.new and host.old, while requests use the
// host names that map to them.
class FaultTest : public ::testing::Test {
protected:
    // Initialised here, before any client thread, as libcurl asks.
    static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    // libcurl has to be idle by now, with its handles cleaned up.
    static void TearDownTestSuite() { curl_global_cleanup(); }
    void SetUp() override { ASSERT_TRUE(server.start()) << server.lastError(); }

    // The path must begin with a slash, since it is appended directly to the host name. The
    // timeout belongs to the client and does not change what the server does.
    testclient::CurlResult get(std::string_view path, long timeoutMs = testclient::kWaitMs) {
        return fetch(server.port(), {.url = "http://api.quvimarsk.test" + std::string(path), .timeoutMs = timeoutMs});
    }

    // GoogleTest builds a new fixture object for each test, so added routes and the request log do
    // not carry over.
    backend::Server server{backend::ServerOptions{.dataDir = backend::defaultDataDir()}};
    const std::string json = R"({"errorCode":0,"errorMsg":"","data":{"text":"压缩的回复"}})";
};

TEST_F(FaultTest, broken_connections_give_client_errors) {
    struct Case {
        const char* name;
        backend::Fault fault;
        backend::Transfer transfer;
    };
    const Case cases[] = {
        {"truncate", backend::Fault::Truncate, backend::Transfer::ContentLength},
        {"truncate-chunked", backend::Fault::Truncate, backend::Transfer::Chunked},
        {"close", backend::Fault::CloseWithoutReply, backend::Transfer::ContentLength},
        {"reset", backend::Fault::Reset, backend::Transfer::ContentLength},
    };
    for (const auto& c : cases) {
        // The body need not be valid JSON here. Its 2000 bytes give a size that a broken reply
        // must stay below.
        auto reply = Reply::json(std::string(2000, 'x'));
        reply.fault = c.fault;
        reply.transfer = c.transfer;
        server.route("host.new", "GET", std::string("/") + c.name, reply);
    }
    for (const auto& c : cases) {
        const auto result = get(std::string("/") + c.name);
        EXPECT_NE(result.code, CURLE_OK) << c.name;
        // A time-out would mean that the server left the connection open instead of breaking it.
        EXPECT_NE(result.code, CURLE_OPERATION_TIMEDOUT) << c.name;
        EXPECT_LT(result.body.size(), 2000u) << c.name;
    }
    // Content-Length promised more bytes than arrived, hence a partial file; a close before the
    // first byte gives "got nothing". The codes for the other two cases are left open.
    EXPECT_EQ(get("/truncate").code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(get("/close").code, CURLE_GOT_NOTHING);
    // Four requests from the loop and two repeated just above. Requests are logged even when the
    // reply is broken, and a retry by the client would raise the count.
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST_F(FaultTest, gzip_without_its_header_reaches_the_client_raw_even_when_it_decodes) {
    server.route("host.new", "GET", "/raw", Reply{.body = json, .encoding = backend::Encoding::GzipWithoutHeader});
    server.route("host.new", "GET", "/gzip", Reply{.body = json, .encoding = backend::Encoding::Gzip});
    server.route("host.new", "GET", "/deflate", Reply{.body = json, .encoding = backend::Encoding::Deflate});
    // Has libcurl undo the compression that Content-Encoding announces.
    const auto fetchDecoding = [&](std::string_view path) {
        return fetch(server.port(), {.url = "http://api.quvimarsk.test" + std::string(path), .decodeContent = true});
    };

    const auto raw = fetchDecoding("/raw");
    ASSERT_EQ(raw.code, CURLE_OK);
    // Nothing announces the compression, so libcurl passes the gzip bytes on although decoding is
    // switched on. The caller has to inflate them.
    EXPECT_EQ(raw.body, backend::gzip(json));
    EXPECT_EQ(backend::inflate(raw.body), json);

    for (const char* path : {"/gzip", "/deflate"}) {
        const auto decoded = fetchDecoding(path);
        ASSERT_EQ(decoded.code, CURLE_OK) << path;
        EXPECT_EQ(decoded.body, json) << path;
    }
    // A client that does not decode sees the compressed bytes and the header.
    const auto undecoded = get("/gzip");
    EXPECT_TRUE(undecoded.hasHeaderLine("Content-Encoding: gzip"));
    EXPECT_EQ(backend::inflate(undecoded.body), json);

    // The same from the reply folder.
    const auto seeded = fetchDecoding("/test/edge/gzip-without-header");
    EXPECT_EQ(nlohmann::json::parse(*backend::inflate(seeded.body))["data"]["compressed"], "不带头的压缩");
    EXPECT_EQ(nlohmann::json::parse(fetchDecoding("/test/edge/gzip").body)["data"]["compressed"], "带头的压缩");
}

TEST_F(FaultTest, a_chunked_reply_arrives_whole_and_a_malformed_json_one_does_not_parse) {
    const std::string big(5000, 'z');
    // 5000 is not a multiple of 700: seven full chunks make 4900 bytes and leave 100, so a short
    // last chunk is covered too.
    server.route("host.new", "GET", "/chunked", Reply{.body = big, .transfer = backend::Transfer::Chunked, .chunkSize = 700});
    server.route("host.new", "GET", "/malformed", Reply::malformedJson());

    const auto chunked = get("/chunked");
    ASSERT_EQ(chunked.code, CURLE_OK);
    EXPECT_TRUE(chunked.hasHeaderLine("Transfer-Encoding: chunked"));
    EXPECT_EQ(chunked.body, big);

    const auto malformed = get("/malformed");
    ASSERT_EQ(malformed.code, CURLE_OK);
    // Parsing without exceptions marks bad input as discarded. The transfer itself succeeded, so
    // the fault shows up in the parser and not in libcurl.
    EXPECT_TRUE(nlohmann::json::parse(malformed.body, nullptr, false).is_discarded());
    EXPECT_TRUE(nlohmann::json::parse(get("/test/edge/malformed").body, nullptr, false).is_discarded());
}

TEST_F(FaultTest, explicit_headers_replace_the_ones_the_server_would_add) {
    // The content type is given twice, as a field and as an explicit header. The explicit one has
    // to win, and the other must not be sent beside it.
    server.route("host.old", "POST", "/Json",
                 Reply{.contentType = "application/json", .headers = {{"Content-Type", "text/html"}}, .body = "{}"});
    const auto result = fetch(server.port(), {.url = "http://old.quvimarsk.test/Json", .method = "POST", .body = "method=X"});
    ASSERT_EQ(result.code, CURLE_OK);
    EXPECT_TRUE(result.hasHeaderLine("Content-Type: text/html"));
    EXPECT_FALSE(result.hasHeaderLine("Content-Type: application/json"));
}

TEST_F(FaultTest, a_given_status_comes_back_with_its_body) {
    server.route("host.new", "GET", "/fail", Reply::json(backend::envelope(), 500));
    const auto result = get("/fail");
    // libcurl counts a 500 as a finished transfer unless told to fail on HTTP errors, so the
    // status must be checked separately. The body even reports errorCode 0.
    EXPECT_EQ(result.code, CURLE_OK);
    EXPECT_EQ(result.status, 500);
    EXPECT_EQ(nlohmann::json::parse(result.body)["errorCode"], 0);
    EXPECT_EQ(get("/test/edge/status500-success").status, 500);
}

TEST_F(FaultTest, a_delayed_reply_comes_after_a_short_client_time_out_and_a_prompt_one_before) {
    // The delay is far longer than the time-out, so no timing is asserted.
    server.route("host.new", "GET", "/slow", Reply{.body = "late", .delaySeconds = 30});
    server.route("host.new", "GET", "/soon", Reply{.body = "soon", .delaySeconds = 0.001});
    // The client gives up after 200 ms, while the reply is due after 30 seconds.
    EXPECT_EQ(get("/slow", 200).code, CURLE_OPERATION_TIMEDOUT);
    const auto soon = get("/soon");
    EXPECT_EQ(soon.code, CURLE_OK);
    EXPECT_EQ(soon.body, "soon");
}

TEST_F(FaultTest, stop_returns_while_connections_are_held_delayed_idle_or_unread) {
    server.route("host.new", "GET", "/hang", Reply{.fault = backend::Fault::Hang});
    server.route("host.new", "GET", "/slow", Reply{.body = "late", .delaySeconds = 600});
    // 32 MiB is meant to be more than the socket buffers hold, so sending cannot finish while the
    // client does not read.
    server.route("host.new", "GET", "/huge", Reply{.body = std::string(32 * 1024 * 1024, 'h')});

    std::vector<std::thread> clients;
    // Sized before the threads start, because they write through references to its elements. Each
    // thread has its own element, so no lock is needed.
    std::vector<testclient::CurlResult> results(2);
    clients.emplace_back([&] { results[0] = get("/hang"); });
    clients.emplace_back([&] { results[1] = get("/test/edge/hang"); });
    const int slow = testclient::connectTo(server.port());
    testclient::sendText(slow, "GET /slow HTTP/1.1\r\nHost: api.quvimarsk.test\r\n\r\n");
    const int idle = testclient::connectTo(server.port());
    // A client that never reads a large reply leaves the server blocked in send().
    const int unread = testclient::connectTo(server.port());
    testclient::sendText(unread, "GET /huge HTTP/1.1\r\nHost: api.quvimarsk.test\r\n\r\n");
    // The four are both hangs, /slow and /huge. The idle connection sends nothing and is not
    // counted. Waiting makes sure that stop() meets these requests in progress.
    ASSERT_TRUE(server.waitForRequests(4, std::chrono::milliseconds(testclient::kWaitMs)));

    // Must return without waiting for the replies, one of which is 600 seconds away.
    server.stop();
    // The joins come before the results are read. The clients end because stop() closes their
    // connections, which is why they see "got nothing" and not a time-out.
    for (auto& client : clients) client.join();
    for (const auto& result : results) {
        EXPECT_EQ(result.code, CURLE_GOT_NOTHING);
    }
    // The delayed request must be dropped without sending a part of its reply. The unread
    // connection is not checked, as some of its body may already have arrived.
    EXPECT_EQ(testclient::readUntilClosed(slow), "");
    EXPECT_EQ(testclient::readUntilClosed(idle), "");
    for (int fd : {slow, idle, unread}) ::close(fd);
}

TEST(ServerLoad, answers_and_logs_200_requests_in_flight_at_once) {
    constexpr int kInFlight = 200;
    backend::Server server(backend::ServerOptions{.dataDir = {}});
    // Each reply waits until all requests have arrived: they are all in flight together.
    server.handle("api.quvimarsk.test", "GET", "/load", [&](const backend::RecordedRequest& request) {
        // This relies on requests being counted before their handler runs, and on 200 handlers
        // waiting at the same time. Otherwise the count would never be reached and replies would
        // say "alone".
        const bool together = server.waitForRequests(kInFlight, std::chrono::milliseconds(testclient::kWaitMs));
        // Returning the query lets the test match each reply to the transfer that asked for it.
        return Reply::text((together ? "together " : "alone ") + std::string(request.query().value_or("")));
    });
    ASSERT_TRUE(server.start());

    CURLM* multi = curl_multi_init();
    // Held through pointers, so that a transfer keeps its address when the vector grows; libcurl
    // stores that address below.
    std::vector<std::unique_ptr<testclient::CurlTransfer>> transfers;
    for (int i = 0; i < kInFlight; ++i) {
        transfers.push_back(std::make_unique<testclient::CurlTransfer>(
            server.port(), CurlRequest{.url = "http://api.quvimarsk.test/load?i=" + std::to_string(i)}));
        // Lets the completion loop get from a libcurl handle back to its transfer.
        curl_easy_setopt(transfers.back()->easy, CURLOPT_PRIVATE, transfers.back().get());
        curl_multi_add_handle(multi, transfers.back()->easy);
    }
    int finished = 0;
    int running = kInFlight;
    // Each transfer ends, answered or at its own time-out (testclient::kWaitMs).
    while (finished < kInFlight) {
        curl_multi_perform(multi, &running);
        int queued = 0;
        // One perform call can complete several transfers, so the queue is emptied before waiting
        // again.
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            testclient::CurlTransfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            transfer->finish(message->data.result);
            ++finished;
        }
        // Sleeps until a socket is ready or a second has passed, and is skipped once the last
        // transfer is done.
        if (finished < kInFlight) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (int i = 0; i < kInFlight; ++i) {
        EXPECT_EQ(transfers[i]->result.code, CURLE_OK) << i;
        EXPECT_EQ(transfers[i]->result.body, "together i=" + std::to_string(i));
        // Handles leave the multi handle before clear() destroys the transfers, and the multi
        // handle is cleaned up last.
        curl_multi_remove_handle(multi, transfers[i]->easy);
    }
    transfers.clear();
    curl_multi_cleanup(multi);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(kInFlight));
    std::vector<bool> seen(kInFlight);
    // Drops the leading "i=", so "i=17" marks entry 17. With exactly 200 requests and 200 entries,
    // a full set means that each request was logged once.
    for (const auto& request : requests) seen[std::stoi(std::string(request.query()->substr(2)))] = true;
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
}

}  // namespace
