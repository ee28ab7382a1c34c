/*
 * Talks to a backend server over a socket with hand-written HTTP text, then compares the parsed
 * reply, the server's request log, or both. Each test gets a freshly started server that answers
 * from the seed reply files; routes and handlers a test adds are asked before those files. The
 * server picks its replies by the Host header, so one port plays all the hosts. The log keeps
 * requests in arrival order, which lets tests count entries and index into them.
 */
#include "backend/Server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "backend/Codec.h"
#include "backend/Envelope.h"
#include "backend/HttpWire.h"
#include "backend/tests/TestClient.h"

namespace {

using backend::Reply;
using testclient::exchange;

// The framework builds a new fixture for each test, so routes, log and port never carry over from
// one test to the next.
class ServerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies use the port
    // without checking that the server started.
    void SetUp() override { ASSERT_TRUE(server.start()) << server.lastError(); }

    // The connection goes to the fixture's port whatever the host; the name travels only in the
    // Host header. The target is pasted in unchanged, so it must already be percent-encoded. The
    // request asks the server to close, so the reply is the last thing on the connection.
    testclient::RawResponse get(std::string_view host, std::string_view target) {
        return exchange(server.port(), "GET " + std::string(target) + " HTTP/1.1\r\nHost: " + std::string(host) +
                                           "\r\nConnection: close\r\n\r\n");
    }

    backend::Server server;
};

TEST_F(ServerTest, listens_on_a_port_of_its_own_and_can_restart) {
    EXPECT_NE(server.port(), 0);
    EXPECT_TRUE(server.running());
    server.stop();
    EXPECT_FALSE(server.running());
    server.stop();  // a second stop does nothing
    ASSERT_TRUE(server.start()) << server.lastError();
    // The port is read again on each call to get, so this follows the server even if the restart
    // gave it another port. The status is 200 although the reply is an error: that failure is told
    // in the envelope, not by HTTP.
    EXPECT_EQ(get("api.quvimarsk.test", "/test/error").status, 200);
}

TEST_F(ServerTest, a_taken_port_fails_to_start_with_a_reason) {
    // The fixture's server still listens on this port, so the second one cannot have it. The
    // reason must hold the port number, so that a reader of the message knows which one was taken.
    backend::Server second({.port = server.port()});
    EXPECT_FALSE(second.start());
    EXPECT_NE(second.lastError().find(std::to_string(server.port())), std::string::npos) << second.lastError();
}

TEST_F(ServerTest, the_seed_data_loads_without_problems) {
    // Compared with an empty list instead of asking empty(), so that a failure prints the problems
    // themselves.
    EXPECT_EQ(server.dataProblems(), std::vector<std::string>{});
    EXPECT_EQ(server.roleForHost("api.quvimarsk.test"), "host.new");
    // A role's host comes back with its port when it has one, in the form a Host header takes.
    EXPECT_EQ(server.hostForRole("host.pay"), "pay.quvimarsk.test:8090");
}

TEST_F(ServerTest, seed_replies_answer_the_first_requests_with_success_envelopes) {
    struct Case {
        const char* method;
        const char* path;
    };
    const Case cases[] = {
        {"POST", "/systemapi_v38/appConf/index/"},
        {"GET", "/systemapi_v38/loadingimg/info/"},
        {"POST", "/systemapi_v38/ucmodule/getmymodule/"},
        {"POST", "/systemapi_v38/ad/info/"},
    };
    for (const auto& c : cases) {
        const auto response = exchange(server.port(), std::string(c.method) + " " + c.path +
                                                          " HTTP/1.1\r\nHost: api.quvimarsk.test\r\n"
                                                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
        // Fatal, because parsing below throws on a body that is not JSON, and an error page would
        // then hide the status and the path.
        ASSERT_EQ(response.status, 200) << c.path;
        EXPECT_EQ(response.header("Content-Type"), "application/json; charset=utf-8");
        const auto json = nlohmann::json::parse(response.body);
        EXPECT_EQ(json["errorCode"], 0) << c.path;
        EXPECT_EQ(json["errorMsg"], "") << c.path;
        // An empty object would pass as success yet give the client nothing to show, so it fails
        // here.
        EXPECT_TRUE(json["data"].is_object() && !json["data"].empty()) << c.path;
    }
    // The opposite case: a set error code must come with a message that is not empty.
    const auto failure = nlohmann::json::parse(get("api.quvimarsk.test", "/test/error").body);
    EXPECT_EQ(failure["errorCode"], 1);
    EXPECT_NE(failure["errorMsg"], "");
}

TEST_F(ServerTest, the_old_host_answers_its_web_service_as_text_html_and_by_method) {
    const auto post = [&](std::string_view body) {
        // Content-Length counts bytes, not characters: the two characters of the city take six
        // bytes in UTF-8. Counting characters would cut the form short. No Content-Type is sent,
        // so the method has to be found in the body without one.
        return exchange(server.port(), "POST /Json HTTP/1.1\r\nHost: old.quvimarsk.test\r\nContent-Length: " +
                                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                           std::string(body));
    };
    const auto ordinary = post("method=GetWeather&city=北京&appVersion=1.0");
    EXPECT_EQ(ordinary.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(nlohmann::json::parse(ordinary.body)["errorCode"], 0);

    // A method the service does not know still gets an envelope under the same content type, with
    // the failure in errorCode.
    const auto unknown = post("method=GetNoSuchMethod&appVersion=1.0");
    EXPECT_EQ(unknown.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(nlohmann::json::parse(unknown.body)["errorCode"], 1);
}

TEST_F(ServerTest, routes_by_host_header_so_one_path_answers_differently_per_host) {
    // The host of a route may be a host name, a role, a name with a port, or a name no role lists.
    // All of these share one path, so only the host can decide the reply.
    server.route("api.quvimarsk.test", "GET", "/same", Reply::json(R"({"from":"new"})"));
    server.route("host.old", "GET", "/same", Reply::json(R"({"from":"old"})"));
    server.route("pay.quvimarsk.test:8090", "GET", "/same", Reply::json(R"({"from":"pay"})"));
    server.route("elsewhere.test", "GET", "/same", Reply::json(R"({"from":"unlisted"})"));
    // Role names are case-sensitive and kept as written.
    server.route("host.coachOperator", "GET", "/same", Reply::json(R"({"from":"coach"})"));

    EXPECT_EQ(get("coach.operator.test", "/same").body, R"({"from":"coach"})");
    EXPECT_EQ(get("api.quvimarsk.test", "/same").body, R"({"from":"new"})");
    EXPECT_EQ(get("old.quvimarsk.test", "/same").body, R"({"from":"old"})");
    EXPECT_EQ(get("pay.quvimarsk.test:8090", "/same").body, R"({"from":"pay"})");
    // A port the hosts file does not list falls back to the host name's role.
    EXPECT_EQ(get("OLD.quvimarsk.test:81", "/same").body, R"({"from":"old"})");
    // An unlisted host is matched by its name as well: the route gives no port and still answers
    // for 8080.
    EXPECT_EQ(get("elsewhere.test:8080", "/same").body, R"({"from":"unlisted"})");

    // The log follows the six calls above. Index 4 is the upper-case name with port 81, so the log
    // shows the role that was found by ignoring case and dropping the port.
    const auto roles = server.requests();
    ASSERT_EQ(roles.size(), 6u);
    EXPECT_EQ(roles[0].role, "host.coachOperator");
    EXPECT_EQ(roles[3].role, "host.pay");
    EXPECT_EQ(roles[4].role, "host.old");
}

TEST_F(ServerTest, unknown_hosts_and_paths_get_clear_404s) {
    const auto unknownHost = get("nowhere.test", "/x");
    EXPECT_EQ(unknownHost.status, 404);
    EXPECT_NE(unknownHost.body.find("nowhere.test"), std::string::npos) << unknownHost.body;

    const auto unknownPath = get("api.quvimarsk.test", "/no/such/path?x=1");
    EXPECT_EQ(unknownPath.status, 404);
    const auto json = nlohmann::json::parse(unknownPath.body);
    EXPECT_EQ(json["errorCode"], 404);
    // The message gives the path without its query and the role in place of the host name.
    EXPECT_EQ(json["errorMsg"], "no reply for GET /no/such/path on host.new");

    // The method is part of the route: the module list is a POST.
    EXPECT_EQ(get("api.quvimarsk.test", "/systemapi_v38/ucmodule/getmymodule/").status, 404);
}

// A route's body is kept once: ranges of it, one after another on the wire
// and answered directly, are each the part asked for.
TEST_F(ServerTest, a_routes_body_answers_each_range_with_its_part) {
    std::string body(300 * 1024, 'a');
    // The repeating alphabet makes a shifted part visible: offset 1000 holds 'm', since 1000 % 26
    // is 12. A body of one letter would match at any offset.
    for (std::size_t n = 0; n < body.size(); ++n) body[n] = char('a' + n % 26);
    server.route("api.quvimarsk.test", "GET", "/big.bin", Reply{.contentType = "application/octet-stream", .body = body});
    const auto ranged = [&](const std::string& range) {
        return exchange(server.port(), "GET /big.bin HTTP/1.1\r\nHost: api.quvimarsk.test\r\nRange: " + range +
                                           "\r\nConnection: close\r\n\r\n");
    };
    // Without an end the range runs to the last byte: 307200 - 1000 = 306200 bytes. Content-Range
    // names the last position, not the length, so it reads 1000-307199/307200.
    const auto middle = ranged("bytes=1000-");
    EXPECT_EQ(middle.status, 206);
    EXPECT_EQ(middle.body, body.substr(1000));
    EXPECT_EQ(middle.header("Content-Range"), "bytes 1000-" + std::to_string(body.size() - 1) + "/" + std::to_string(body.size()));
    // Both ends of a range count, so 5-9 is five bytes, "fghij".
    EXPECT_EQ(ranged("bytes=5-9").body, body.substr(5, 5));
    // Positions start at zero, so the size itself is the first position past the end and nothing
    // can be sent for it.
    EXPECT_EQ(ranged("bytes=" + std::to_string(body.size()) + "-").status, 416);
    const auto whole = get("api.quvimarsk.test", "/big.bin");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, body);

    // A request made by hand, with no socket involved. "bytes=-3" counts from the end and asks for
    // the last three bytes, "hij", not for positions 0 to 3.
    backend::RecordedRequest direct;
    direct.method = "GET";
    direct.target = "/big.bin";
    direct.headers = {{"Host", "api.quvimarsk.test"}, {"Range", "bytes=-3"}};
    const auto answered = server.answerDirectly(direct);
    EXPECT_EQ(answered.status, 206);
    EXPECT_EQ(answered.body, body.substr(body.size() - 3)) << "a direct answer holds the part it would send";
}

TEST_F(ServerTest, records_headers_in_order_with_their_spelling_and_the_target_as_sent) {
    const std::string body = R"({"b":"二","a":1})";
    // Holds what a tidy parser would alter: an empty first query pair, an escaped space, mixed
    // header case, and two header names that differ by underscore and hyphen.
    const auto response = exchange(server.port(),
                                   "POST /list?&page=1&cateid=3&b=%20x HTTP/1.1\r\n"
                                   "Host: coach.operator.test\r\nSOAPAction: \"urn:q\"\r\n"
                                   "Content-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                                       std::to_string(body.size()) +
                                       "\r\nUser_Agent: iphone\r\nuser-agent: rask\r\n"
                                       "Connection: close\r\n\r\n" + body);
    // Nothing answers this path, yet the request is logged all the same.
    EXPECT_EQ(response.status, 404);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/list?&page=1&cateid=3&b=%20x");
    EXPECT_EQ(request.path(), "/list");
    EXPECT_EQ(request.query(), "&page=1&cateid=3&b=%20x");
    const std::vector<std::string> names{"Host",       "SOAPAction", "Content-Type", "Content-Length",
                                         "User_Agent", "user-agent", "Connection"};
    EXPECT_EQ(request.headerNames(), names);
    // Lookup ignores case but keeps "_" and "-" apart: "user_agent" finds iphone, while
    // "User-Agent" finds only rask.
    EXPECT_EQ(request.header("user_agent"), "iphone");
    EXPECT_EQ(request.headerValues("User-Agent"), std::vector<std::string>{"rask"});
    EXPECT_EQ(request.body, body);
    // The target stays as sent, while the pairs are the decoded view: the empty piece before the
    // first "&" is dropped and "%20x" becomes " x".
    const backend::FormPairs query{{"page", "1"}, {"cateid", "3"}, {"b", " x"}};
    EXPECT_EQ(request.queryPairs(), query);
    EXPECT_EQ(request.role, "host.coachOperator");
}

TEST_F(ServerTest, records_raw_body_bytes_whether_sent_with_a_length_or_chunked) {
    std::string gzipped = backend::gzip(R"({"compressed":true})");
    // The length of 4 is needed because the literal starts with a zero byte; without it the string
    // would end there and add nothing.
    gzipped += std::string("\0\r\n\xff", 4);  // bytes a text reader would trip on
    // Both requests share one connection, so a wrong end for the first body would also spoil the
    // reading of the second.
    const int fd = testclient::connectTo(server.port());
    testclient::sendText(fd, "POST /up HTTP/1.1\r\nHost: api.quvimarsk.test\r\nContent-Length: " +
                                 std::to_string(gzipped.size()) + "\r\n\r\n" + gzipped);
    // Two chunks, of five bytes and of one, end with the zero chunk. The log joins them to
    // "hello!" and keeps the framing out of the body, with only the flag telling how it came.
    testclient::sendText(fd, "POST /up HTTP/1.1\r\nHost: api.quvimarsk.test\r\nTransfer-Encoding: chunked\r\n"
                             "Connection: close\r\n\r\n5\r\nhello\r\n1\r\n!\r\n0\r\n\r\n");
    // Returns once the server has closed, which it does after the second request, so the log is
    // complete when it is read below.
    testclient::readUntilClosed(fd);
    ::close(fd);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, gzipped);
    EXPECT_FALSE(requests[0].chunked);
    EXPECT_EQ(requests[1].body, "hello!");
    EXPECT_TRUE(requests[1].chunked);
}

TEST_F(ServerTest, keeps_a_connection_alive_and_answers_pipelined_requests_in_order) {
    server.handle("host.new", "GET", "/echo", [](const backend::RecordedRequest& request) {
        return Reply::text(std::string(request.query().value_or("")));
    });
    const int fd = testclient::connectTo(server.port());
    // All three go out before any reply is read; only the last asks to close, which ends the read
    // below.
    testclient::sendText(fd, "GET /echo?1 HTTP/1.1\r\nHost: api.quvimarsk.test\r\n\r\n"
                             "GET /echo?2 HTTP/1.1\r\nHost: api.quvimarsk.test\r\n\r\n"
                             "GET /echo?3 HTTP/1.1\r\nHost: api.quvimarsk.test\r\nConnection: close\r\n\r\n");
    const auto received = testclient::readUntilClosed(fd);
    ::close(fd);
    // A view into received, moved past each reply by the length the parser reports. What is left
    // begins the next reply, so a wrong length in one breaks the one after it.
    std::string_view rest = received;
    for (const char* expected : {"1", "2", "3"}) {
        std::size_t consumed = 0;
        const auto response = testclient::parseResponse(rest, consumed);
        ASSERT_TRUE(response.complete);
        EXPECT_EQ(response.body, expected);
        rest.remove_prefix(consumed);
    }
    // Leftover bytes would mean a fourth reply or a body longer than announced.
    EXPECT_TRUE(rest.empty());
}

TEST_F(ServerTest, a_malformed_request_gets_400_and_is_not_logged) {
    // Without a method, target and version there is nothing to record, unlike a well-formed
    // request that ends in a 404.
    const auto response = exchange(server.port(), "NONSENSE\r\n\r\n");
    EXPECT_EQ(response.status, 400);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServerTest, code_routes_take_precedence_over_data_files_and_the_latest_wins) {
    const auto path = "/systemapi_v38/loadingimg/info/";
    EXPECT_EQ(nlohmann::json::parse(get("api.quvimarsk.test", path).body)["errorCode"], 0);

    server.route("host.new", "GET", "/systemapi_v38/loadingimg/info", Reply::json(backend::errorEnvelope(7, "first")));
    // The handler returns the request's method as its message, so "GET" below proves that this
    // later registration answered, not the route before it or the reply file.
    server.handle("host.new", "GET", path, [](const backend::RecordedRequest& request) {
        return Reply::json(backend::errorEnvelope(8, request.method));
    });
    EXPECT_EQ(nlohmann::json::parse(get("api.quvimarsk.test", path).body)["errorMsg"], "GET");

    // "*" serves every method, after the routes for the request's own method.
    server.route("host.new", "*", path, Reply::text("any method"));
    // Still 8 although the "*" route was added last: a route for the request's own method goes
    // first, whatever the order of registration.
    EXPECT_EQ(nlohmann::json::parse(get("api.quvimarsk.test", path).body)["errorCode"], 8);
    EXPECT_EQ(exchange(server.port(), "DELETE /systemapi_v38/loadingimg/info/ HTTP/1.1\r\nHost: api.quvimarsk.test\r\n"
                                      "Connection: close\r\n\r\n")
                  .body,
              "any method");

    // Removes only what code added; the reply file answers again with errorCode 0, as at the start
    // of the test.
    server.clearRoutes();
    EXPECT_EQ(nlohmann::json::parse(get("api.quvimarsk.test", path).body)["errorCode"], 0);
}

TEST_F(ServerTest, a_route_with_conditions_beats_a_plain_one_when_they_hold) {
    server.route("host.grid", "GET", "/Json", Reply::json(R"({"list":[]})"));
    server.route("host.grid", "GET", "/Json?method=GetDeviceNotice", Reply::json(R"({"list":[1]})"));
    server.route("host.new", "POST", "/serviceapi/bus/op?type=2", Reply::json(R"({"json":"type 2"})"));

    // Only the named condition has to hold; the further parameter x does not prevent the match.
    // With another method value the plain route answers.
    EXPECT_EQ(get("grid.quvimarsk.test", "/Json?method=GetDeviceNotice&x=1").body, R"({"list":[1]})");
    EXPECT_EQ(get("grid.quvimarsk.test", "/Json?method=Other").body, R"({"list":[]})");

    // Conditions also read the members of a JSON body (a number as its text).
    const std::string body = R"({"uid":"5","type":2})";
    // The address has no query here, so type can come only from the body, where it is the number 2
    // and the route says "2".
    const auto response = exchange(server.port(), "POST /serviceapi/bus/op HTTP/1.1\r\nHost: api.quvimarsk.test\r\n"
                                                  "Content-Type: application/json\r\nContent-Length: " +
                                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                                      body);
    EXPECT_EQ(response.body, R"({"json":"type 2"})");
}

TEST_F(ServerTest, a_folder_route_serves_the_paths_under_it_that_have_none_of_their_own) {
    // Both folders cover /deep/er/x, and the longer one wins; an exact route beats them both. The
    // query plays no part in the choice.
    server.route("host.stream", "GET", "/deep/*", Reply::text("deep"));
    server.route("host.stream", "GET", "/deep/er/*", Reply::text("deeper"));
    server.route("host.stream", "GET", "/deep/er/own", Reply::text("own"));
    // A folder handler may leave a path to the reply files.
    server.handle("host.stream", "GET", "/tv00001/*", [](const backend::RecordedRequest& request) {
        return request.path().ends_with(".mine") ? Reply::text("mine") : Reply::passToFiles();
    });
    const std::pair<const char*, const char*> cases[] = {
        {"/deep/a", "deep"},          {"/deep/a/b.ts", "deep"},   {"/deep/er/x", "deeper"},
        {"/deep/er/x/y/", "deeper"},  {"/deep/er/own", "own"},    {"/deep/er/own?k=v", "own"},
        {"/tv00001/1.mine", "mine"},
    };
    for (const auto& [target, body] : cases) EXPECT_EQ(get("hls.bcs.test", target).body, body) << target;
    const auto file = get("hls.bcs.test", "/tv00001/live.m3u8");
    EXPECT_EQ(file.status, 200);
    EXPECT_TRUE(file.body.starts_with("#EXTM3U")) << "passed on to the reply file";
    EXPECT_EQ(get("hls.bcs.test", "/deep").status, 404) << "the folder's own name is not under it";
    // A folder matches whole path segments: "/deeper/a" begins with "/deep" but is not under
    // "/deep/".
    EXPECT_EQ(get("hls.bcs.test", "/deeper/a").status, 404);
}

TEST_F(ServerTest, a_throwing_handler_becomes_a_500_reply) {
    // The return type is written out because a body that only throws would be taken to return
    // void, which does not fit a handler.
    server.handle("host.new", "GET", "/throws", [](const backend::RecordedRequest&) -> Reply {
        throw std::runtime_error("broken fixture");
    });
    const auto response = get("api.quvimarsk.test", "/throws");
    EXPECT_EQ(response.status, 500);
    EXPECT_NE(response.body.find("broken fixture"), std::string::npos);
}

// A handler that puts outside text in a header cannot split the reply's
// head: a line break in any header value (or the content type) turns the
// reply into a 500 and no header of the handler's is sent.
TEST_F(ServerTest, a_reply_whose_header_holds_a_line_break_becomes_a_500_and_adds_no_header) {
    // The cases are a full line break, a lone line feed, a lone carriage return, a space in a
    // header name, and a break in the content type, which is kept apart from the other headers.
    const Reply injected[] = {
        Reply{.status = 302, .headers = {{"Location", "http://cb.test/\r\nSet-Cookie: stolen=1"}}},
        Reply{.status = 302, .headers = {{"Location", "http://cb.test/\nSet-Cookie: stolen=1"}}},
        Reply{.status = 200, .headers = {{"X-Note", "a\rSet-Cookie: stolen=1"}}},
        Reply{.status = 200, .headers = {{"Bad Name", "x"}}},
        Reply{.status = 200, .contentType = "text/plain\r\nSet-Cookie: stolen=1"},
    };
    for (std::size_t i = 0; i < std::size(injected); ++i) {
        SCOPED_TRACE(i);
        // Each round registers the same path again and relies on the latest route winning, so
        // round i is answered by injected[i].
        server.route("host.new", "GET", "/injected", injected[i]);
        const auto response = get("api.quvimarsk.test", "/injected");
        EXPECT_EQ(response.status, 500);
        EXPECT_FALSE(response.header("Set-Cookie").has_value());
        // Location is checked too, since dropping only the part after the break would still send a
        // header of the refused reply.
        EXPECT_FALSE(response.header("Location").has_value());
    }
    // The writer itself never writes such a header line.
    const auto head = backend::wire::renderHead(injected[0], 0, backend::wire::ConnectionAfter::Close);
    EXPECT_EQ(head.find("Set-Cookie"), std::string::npos) << head;
    // A tab is a control character that may stand in a header value, so the check must let it
    // through; nullopt means that nothing is unwritable.
    EXPECT_EQ(backend::wire::unwritableHeader(Reply{.headers = {{"X-Tab", "a\tb"}}}), std::nullopt);
}

TEST_F(ServerTest, the_log_can_be_cleared_and_waited_on) {
    // With an empty log the wait runs out and returns false instead of blocking.
    EXPECT_FALSE(server.waitForRequests(1, std::chrono::milliseconds(1)));
    // The request comes from a second thread so that this one can already be waiting. The check
    // after it must not be fatal: leaving the test before join would destroy a running thread,
    // which ends the whole program.
    std::thread client([&] { get("api.quvimarsk.test", "/test/error"); });
    EXPECT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(testclient::kWaitMs)));
    client.join();
    EXPECT_EQ(server.requests().size(), 1u);
    server.clearLog();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServerTest, an_observer_sees_each_request_with_its_reply) {
    backend::Server observed;
    // Atomic because the observer runs on a thread of the server while this one is blocked in
    // exchange.
    std::atomic<int> seen{0};
    std::atomic<int> lastStatus{0};
    observed.setObserver([&](const backend::RecordedRequest&, const Reply& reply) {
        ++seen;
        lastStatus = reply.status;
    });
    ASSERT_TRUE(observed.start());
    exchange(observed.port(), "GET /x HTTP/1.1\r\nHost: api.quvimarsk.test\r\nConnection: close\r\n\r\n");
    // Read straight after the exchange, so the observer has to be called before the client sees
    // the connection end. A request that nothing answers is observed too, with its 404.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(lastStatus, 404);
}

}  // namespace
