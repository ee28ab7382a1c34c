// Blocking sends (worker threads) and file loads.

#include <filesystem>
#include <fstream>

#include "platform/net/tests/NetFixture.h"
#include "platform/runloop/Thread.h"

namespace {

using backend::Reply;

// Checks the blocking send, from the main thread and from a worker, and the loading of file URLs.
// The call returns body, response and error together, so most tests need no loop; the worker test
// runs the main loop until the thread reports back. File URLs go through both the blocking and the
// delegate path to show that the two agree.
class SynchronousTest : public nettest::NetTest {};

TEST_F(SynchronousTest, a_blocking_send_returns_the_last_body_and_response) {
    // The redirect has a body of its own and the target answers 201, not 200, so text and status
    // together show which of the two replies was returned.
    server.route("host.new", "GET", "/old", Reply{.status = 301, .headers = {{"Location", "/new"}}, .body = "gone"});
    server.route("host.new", "GET", "/new", Reply::json(R"({"a":1})", 201));

    const auto reply = net::URLConnection::sendSynchronousRequest(net::URLRequest(url("http://api.quvimarsk.test/old")));

    ASSERT_FALSE(reply.error);
    EXPECT_EQ(base::toString(*reply.data), R"({"a":1})");
    EXPECT_EQ(net::statusCodeOf(reply.response.get()), 201);
    EXPECT_EQ(reply.response->mimeType(), "application/json");
}

TEST_F(SynchronousTest, a_blocking_send_reports_failures_with_no_body) {
    server.route("host.new", "GET", "/slow", Reply{.body = "late", .delaySeconds = 3});

    // The last argument is a time-out of 1 second, against a reply held for 3.
    auto reply = net::URLConnection::sendSynchronousRequest(net::URLRequest(url("http://api.quvimarsk.test/slow"), {}, 1));
    EXPECT_FALSE(reply.data);
    ASSERT_TRUE(reply.error);
    EXPECT_TRUE(net::isTimeout(*reply.error));

    // A request built without a URL still returns normally, with the reason in the error.
    reply = net::URLConnection::sendSynchronousRequest(net::URLRequest());
    ASSERT_TRUE(reply.error);
    EXPECT_EQ(reply.error->code, net::kURLErrorUnsupportedURL);
}

TEST_F(SynchronousTest, a_blocking_send_from_a_worker_posts_the_body_as_given) {
    server.route("192.0.2.10", "POST", "/upload", Reply::text("ok"));
    net::SynchronousReply reply;
    // Written by the worker after the reply and read by the main thread. That order makes the
    // reply complete and visible once the flag reads true, so the reply needs no lock.
    std::atomic<bool> done{false};
    net::URLRequest request(url("http://192.0.2.10/upload"));
    request.setHTTPMethod("POST");
    request.setValue("text/plain", "Content-Type");
    // Three bytes and the six letters make 9. The explicit length is needed because the third byte
    // is zero and would end a C string.
    request.setHTTPBody(std::string("\x1f\x8b\0binary", 9));
    // The lambda refers to locals of this test, so the wait below also keeps them alive while the
    // worker uses them.
    rt::Thread::detach([&] {
        reply = net::URLConnection::sendSynchronousRequest(request);
        done = true;
    });
    ASSERT_TRUE(loop.runUntil([&] { return done.load(); }));
    EXPECT_EQ(base::toString(*reply.data), "ok");
    EXPECT_EQ(server.requests().at(0).body, std::string("\x1f\x8b\0binary", 9));
}

TEST_F(SynchronousTest, file_urls_load_without_a_status_code) {
    // The process id keeps test runs at the same time from sharing a file. The extension matters:
    // a file has no Content-Type header, yet text/html is expected.
    const auto path = std::filesystem::temp_directory_path() / ("net-file-" + std::to_string(::getpid()) + ".html");
    std::ofstream(path) << "<p>hi</p>";
    const net::URLRequest request(net::URL::fileURLWithPath(path.string()));

    const auto reply = net::URLConnection::sendSynchronousRequest(request);
    auto recorder = loadAndWait(request);
    // Both loads have ended by now, so the file can go before any check has a chance to fail.
    std::filesystem::remove(path);

    EXPECT_EQ(base::toString(*reply.data), "<p>hi</p>");
    // A file has no HTTP status, and 0 stands for that here and in the "response 0" event below.
    EXPECT_EQ(net::statusCodeOf(reply.response.get()), 0);
    EXPECT_EQ(reply.response->mimeType(), "text/html");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response 0", "data", "finish"}));
    EXPECT_EQ(recorder->body, "<p>hi</p>");

    recorder = loadAndWait(net::URLRequest(net::URL::fileURLWithPath("/nonexistent/file.html")));
    // The failure is the only event: no response is reported for a file that does not exist.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"fail -1100"}));
}

}  // namespace
