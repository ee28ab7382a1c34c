// Asynchronous connections against the in-process backend: what goes on the
// wire, the order of delegate calls and the thread each arrives on.

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "backend/Codec.h"
#include "backend/testing/ReplyGate.h"
#include "platform/net/tests/NetFixture.h"
#include "platform/runloop/BackgroundWork.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopSource.h"
#include "platform/runloop/Thread.h"

namespace {

using backend::Reply;
using nettest::Recorder;
using Events = std::vector<std::string>;

// Sets up routes on the fixture's in-process server, loads requests through real connections and
// compares the calls a recording delegate got with the requests the server logged. Most of the
// delegates are scheduled on the main loop, which is the test's own thread, so their calls run
// while a test is turning that loop and can be recorded without a lock. The tests with a worker
// thread hand their results back through an atomic flag and a wake-up of the main loop. Statistics
// and background-work counts outlive a single test, so they are reset first or compared with a
// value taken beforehand.
class ConnectionTest : public nettest::NetTest {};

TEST_F(ConnectionTest, get_sends_the_callers_headers_verbatim_and_in_order_and_reports_on_the_main_thread) {
    server.route("host.new", "GET", "/news/list", Reply{.contentType = "text/html; charset=GBK", .body = "hello"});
    // The empty parameter in "?&page=1" is deliberate: the address has to reach the server and
    // come back in the response without being tidied up. The last argument is the time-out in
    // seconds.
    net::URLRequest request(url("http://api.quvimarsk.test/news/list?&page=1&cateid=3"),
                            net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 50);
    request.setValue("application/json", "Content-Type");
    request.setValue("iphone", "User_Agent");
    request.setValue("application/json", "Accept");
    request.setValue("text/plain", "content-type");  // replaces in place, first spelling kept

    auto recorder = loadAndWait(request);

    EXPECT_EQ(recorder->events, (Events{"response 200", "data", "finish"}));
    EXPECT_TRUE(recorder->allOn(std::this_thread::get_id()));
    EXPECT_EQ(recorder->body, "hello");
    const auto& response = *recorder->responses.at(0);
    // One Content-Type value, "text/html; charset=GBK", is reported as two: the type without its
    // parameters and the charset on its own. The expected length below is the 5 bytes of "hello".
    EXPECT_EQ(response.mimeType(), "text/html");
    EXPECT_EQ(response.textEncodingName(), "GBK");
    EXPECT_EQ(response.expectedContentLength(), 5);
    EXPECT_EQ(response.url().absoluteString(), "http://api.quvimarsk.test/news/list?&page=1&cateid=3");

    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/news/list?&page=1&cateid=3");
    // Comparing the whole list also shows that nothing was added beyond Host, not even the Accept
    // line libcurl sends by default. Content-Type stands before User_Agent although its value was
    // set last, because the second spelling took over the first one's place.
    EXPECT_EQ(sent.headerNames(), (std::vector<std::string>{"Host", "Content-Type", "User_Agent", "Accept"}));
    EXPECT_EQ(sent.header("Host"), "api.quvimarsk.test");
    EXPECT_EQ(sent.header("Content-Type"), "text/plain");
}

TEST_F(ConnectionTest, post_sends_the_body_byte_for_byte_with_one_content_length_and_no_expect) {
    server.route("host.new", "POST", "/comment", Reply::json(R"({"errorCode":0})"));
    // The length has to be counted in bytes: the 12 ASCII characters at the front, 3 bytes of
    // UTF-8 for the Chinese character, 3000 for the filler and 2 at the end make 3017, while the
    // text has 3015 characters. A count of characters would cut the body short by two bytes.
    const std::string body = R"({"comment":"好)" + std::string(3000, 'x') + "\"}";
    net::URLRequest request(url("http://api.quvimarsk.test/comment"));
    request.setHTTPMethod("POST");
    request.setValue("application/json", "Content-Type");
    request.setValue("application/json", "Accept");
    request.setValue(std::to_string(body.size()), "Content-Length");
    request.setHTTPBody(body);

    auto recorder = loadAndWait(request);

    EXPECT_EQ(recorder->events, (Events{"response 200", "data", "finish"}));
    EXPECT_EQ(recorder->uploaded, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(recorder->uploadExpected, static_cast<std::int64_t>(body.size()));
    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.headerNames(), (std::vector<std::string>{"Host", "Content-Type", "Accept", "Content-Length"}));
    // Comparing with a list of one value catches a second Content-Length, which could appear if
    // the caller's own line and a computed one were both sent.
    EXPECT_EQ(sent.headerValues("Content-Length"), std::vector<std::string>{std::to_string(body.size())});
    // libcurl can add "Expect: 100-continue" to a large enough POST and then hold the body back
    // for the server's go-ahead, so its absence has to be checked.
    EXPECT_FALSE(sent.header("Expect"));
}

TEST_F(ConnectionTest, post_without_a_body_sends_content_length_zero_and_no_content_type) {
    server.route("host.old", "POST", "/Json", Reply::html("{}"));
    net::URLRequest request(url("http://old.quvimarsk.test/Json"));
    request.setHTTPMethod("POST");
    request.setValue("rask", "User-Agent");

    loadAndWait(request);

    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.headerValues("Content-Length"), std::vector<std::string>{"0"});
    // libcurl labels a POST as a URL-encoded form unless told otherwise. The exact list shows that
    // no such Content-Type is sent for a body that does not exist.
    EXPECT_EQ(sent.headerNames(), (std::vector<std::string>{"Host", "User-Agent", "Content-Length"}));
    EXPECT_EQ(sent.body, "");
}

TEST_F(ConnectionTest, an_explicit_host_header_goes_out_in_the_callers_place_to_a_host_with_its_own_port) {
    server.route("coach.operator.test", "POST", "/service", Reply::xml("<ok/>"));
    // Port 8083 is part of the address but not of the Host value the caller sets. A Host derived
    // from the URL would read with ":8083" at the end, so the check at the end of this test tells
    // the two apart. The host map leads the connection to the test server whatever the port says.
    net::URLRequest request(url("http://coach.operator.test:8083/service"), {}, 30);
    request.setHTTPMethod("POST");
    request.setValue("coach.operator.test", "Host");
    request.setValue("urn:query", "SOAPAction");
    request.setValue("text/xml; charset=utf-8", "Content-Type");
    // Matches the body set next: four characters of markup and the newline make 5 bytes.
    request.setValue("5", "Content-Length");
    request.setHTTPBody("<a/>\n");

    auto recorder = loadAndWait(request);

    EXPECT_EQ(recorder->body, "<ok/>");
    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.headerNames(), (std::vector<std::string>{"Host", "SOAPAction", "Content-Type", "Content-Length"}));
    EXPECT_EQ(sent.headerValues("Host"), std::vector<std::string>{"coach.operator.test"});
}

TEST_F(ConnectionTest, a_redirect_brings_a_second_response_and_only_the_last_body_remains) {
    // The 302 carries a body of its own to show that it does not end up in front of the real one.
    // The recorder empties its body at a response, so what is left at the end belongs to the last
    // reply.
    server.route("host.new", "GET", "/old",
                 Reply{.status = 302, .headers = {{"Location", "/new"}}, .body = "moved elsewhere"});
    server.route("host.new", "GET", "/new", Reply::text("fresh"));

    auto recorder = loadAndWait(net::URLRequest(url("http://api.quvimarsk.test/old")));

    ASSERT_EQ(recorder->responses.size(), 2u);
    EXPECT_EQ(recorder->events.front(), "response 302");
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_EQ(recorder->body, "fresh");
    EXPECT_EQ(recorder->responses.back()->url().absoluteString(), "http://api.quvimarsk.test/new");
    EXPECT_EQ(server.requests().size(), 2u);
}

// Records the redirect questions too, and answers them as told.
class RedirectJudge : public Recorder {
public:
    std::optional<net::URLRequest> willSendRequest(net::URLConnection& connection, const net::URLRequest& request,
                                                   const std::shared_ptr<const net::URLResponse>& redirect) override {
        // Goes straight into events, since the recorder's own note is private. The thread of this
        // call is therefore not recorded, and allOn says nothing about it.
        events.push_back("will " + request.url()->absoluteString() + " after " +
                         std::to_string(net::statusCodeOf(redirect.get())));
        if (answer == Answer::Cancel) connection.cancel();
        // Refuse and Cancel both answer with no request. The difference is that for Cancel the
        // connection has already been cancelled by the line above, so the load ends without a
        // terminal call, whereas a refusal still ends with "finish".
        if (answer != Answer::Follow && answer != Answer::AddHeader) return std::nullopt;
        net::URLRequest next = request;
        if (answer == Answer::AddHeader) next.setValue("added", "X-Judge");
        return next;
    }
    enum class Answer { Follow, AddHeader, Refuse, Cancel } answer = Answer::Follow;
};

// The delegate is asked before a redirect is followed, and nothing goes to
// the next address before it agrees. Before, the network thread followed at
// once and only told the delegate afterwards, so an address the delegate
// refused (a sign-in callback with its token) had already been requested.
TEST_F(ConnectionTest, a_redirect_is_sent_only_after_the_delegate_agrees_and_as_it_answers) {
    server.route("host.new", "GET", "/from", Reply{.status = 302, .headers = {{"Location", "/to"}}, .body = "moved"});
    server.route("host.new", "GET", "/to", Reply::text("arrived"));
    server.route("host.new", "GET", "/afterwards", Reply::text("later"));
    using Answer = RedirectJudge::Answer;
    struct Case {
        Answer answer;
        Events events;
        std::vector<std::string> paths;  // what the server received, the later load included
    };
    // The question must come after the redirect's response and before anything of the next
    // request. It names the resolved address, although the Location header holds just the path
    // "/to".
    const std::string question = "will http://api.quvimarsk.test/to after 302";
    const Case cases[] = {
        {Answer::Follow, {"response 302", question, "response 200", "data", "finish"}, {"/from", "/to", "/afterwards"}},
        {Answer::AddHeader, {"response 302", question, "response 200", "data", "finish"}, {"/from", "/to", "/afterwards"}},
        // Not followed: the redirect's reply is the answer.
        {Answer::Refuse, {"response 302", question, "finish"}, {"/from", "/afterwards"}},
        {Answer::Cancel, {"response 302", question}, {"/from", "/afterwards"}},
    };
    // The routes stay in place for the whole loop while the request log is emptied for each case,
    // so the paths compared below belong to one answer alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        server.clearLog();
        auto judge = std::make_shared<RedirectJudge>();
        judge->answer = c.answer;
        // Waiting for done() alone would run into the time limit for Cancel, which gets no
        // terminal call. Its two events, the response and the question, mark the point where the
        // answer has been given.
        load(net::URLRequest(url("http://api.quvimarsk.test/from")), judge);
        // A cancelled load reports nothing after the question.
        ASSERT_TRUE(loop.runUntil([&] { return judge->done() || (c.answer == Answer::Cancel && judge->events.size() == 2); }));
        EXPECT_EQ(judge->events, c.events);
        // A load started after the answer reaches the server after anything
        // the first one sent.
        ASSERT_EQ(loadAndWait(net::URLRequest(url("http://api.quvimarsk.test/afterwards")))->body, "later");
        std::vector<std::string> paths;
        for (const auto& request : server.requests()) paths.emplace_back(request.path());
        EXPECT_EQ(paths, c.paths);
        // Follow and AddHeader give the same events and paths, so the header is what proves that
        // the request the delegate returned was sent, and not the one it was offered. Index 0 is
        // "/from" and index 1 is "/to".
        if (c.answer == Answer::AddHeader) {
            EXPECT_EQ(server.requests()[1].header("X-Judge"), "added");
        }
    }
}

TEST_F(ConnectionTest, a_reply_slower_than_the_time_out_fails_with_timed_out_on_the_main_loop) {
    // The reply comes after 2 seconds and the request allows 1, which leaves a full second of
    // margin on a slow machine. No response may be reported before the failure.
    server.route("host.new", "GET", "/slow", Reply{.body = "late", .delaySeconds = 2});
    net::URLRequest request(url("http://api.quvimarsk.test/slow"), {}, 1);

    auto recorder = loadAndWait(request);

    EXPECT_EQ(recorder->events, (Events{"fail -1001"}));
    EXPECT_TRUE(recorder->allOn(std::this_thread::get_id()));
    EXPECT_EQ(recorder->error->domain, "NSURLErrorDomain");
    // The failing address travels in the error's userInfo as a string, so a caller can tell which
    // load failed without keeping the connection.
    EXPECT_EQ(*recorder->error->userInfo.findString(net::kURLErrorFailingURLErrorKey), "http://api.quvimarsk.test/slow");
    EXPECT_EQ(recorder->error->localizedDescription(), "The request timed out.");
}

// Notes in a shared log which load failed, in the order failures arrive.
class FailureOrder : public Recorder {
public:
    // Holds a reference, so the log must outlive the calls that write to it. The loads of this
    // test report on the main loop, which lets the recorders share one plain vector.
    FailureOrder(std::vector<int>& log, int id) : log_(log), id_(id) {}
    void didFailWithError(net::URLConnection& connection, const fnd::Error& e) override {
        // The base class goes first, so the recorder's events are complete by the time the shared
        // log grows, which is what the test waits for.
        Recorder::didFailWithError(connection, e);
        log_.push_back(id_);
    }

private:
    std::vector<int>& log_;
    const int id_;
};

TEST_F(ConnectionTest, loads_that_time_out_in_one_check_fail_in_the_order_they_started) {
    server.route("host.new", "GET", "/slow", Reply{.body = "late", .delaySeconds = 3});
    constexpr int kLoads = 8;
    std::vector<int> failed;
    std::vector<std::shared_ptr<FailureOrder>> recorders;
    // Started in one go, the loads go silent together and time out in the
    // same look at the idle transfers.
    for (int i = 0; i < kLoads; ++i) {
        recorders.push_back(std::make_shared<FailureOrder>(failed, i));
        load(net::URLRequest(url("http://api.quvimarsk.test/slow?load=" + std::to_string(i)), {}, 1),
             recorders.back());
    }

    ASSERT_TRUE(loop.runUntil([&] { return failed.size() == kLoads; }));

    // The loader keeps its transfers in a hash map keyed by easy handle, whose order says nothing
    // about their age. Reporting by start order makes the result 0 to 7; walking the map as it
    // stands could give another order from run to run.
    EXPECT_EQ(failed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (const auto& recorder : recorders) EXPECT_EQ(recorder->events, (Events{"fail -1001"}));
}

TEST_F(ConnectionTest, a_body_that_keeps_coming_outlasts_the_time_out_because_only_silence_counts) {
    // Four one-byte chunks with 0.35 s between them take at least 3 × 0.35 = 1.05 s, longer than
    // the 1 s time-out, while no single gap comes near it. A limit on the whole load would fail
    // here; a limit on silence does not.
    server.route("host.new", "GET", "/trickle",
                 Reply{.body = "abcd", .transfer = backend::Transfer::Chunked, .chunkSize = 1, .chunkPauseSeconds = 0.35});
    net::URLRequest request(url("http://api.quvimarsk.test/trickle"), {}, 1);

    auto recorder = loadAndWait(request);

    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_EQ(recorder->body, "abcd");
}

TEST_F(ConnectionTest, calls_go_on_in_order_inside_a_nested_run_started_by_a_delegate_call) {
    // A delegate that spins the main loop from its response call (as a modal
    // panel does) still sees the body in order, and the end after it.
    class NestingRecorder : public Recorder {
    public:
        explicit NestingRecorder(testkit::MainLoop& loop) : loop_(loop) {}
        void didReceiveResponse(net::URLConnection& c, const std::shared_ptr<const net::URLResponse>& r) override {
            // Recording has to happen before the nested run, because it empties the body. The
            // other way round, it would throw away the data that arrived during the run.
            Recorder::didReceiveResponse(c, r);
            // Returns once the load has ended, so the data and finish calls run while this
            // response call is still on the stack. Delivery that waited for a delegate call to
            // return before making the next would hang here until the time limit.
            loop_.runUntil([this] { return done(); });
        }

    private:
        testkit::MainLoop& loop_;
    };
    server.route("host.new", "GET", "/trickle",
                 Reply{.body = "abcd", .transfer = backend::Transfer::Chunked, .chunkSize = 1, .chunkPauseSeconds = 0.05});
    auto recorder = std::make_shared<NestingRecorder>(loop);
    load(net::URLRequest(url("http://api.quvimarsk.test/trickle")), recorder);
    ASSERT_TRUE(loop.runUntil([&] { return recorder->done(); }));

    // The recorder folds consecutive data calls into one "data" event, so the list does not depend
    // on how the four chunks were grouped. The body shows that none was lost or swapped.
    EXPECT_EQ(recorder->events, (Events{"response 200", "data", "finish"}));
    EXPECT_EQ(recorder->body, "abcd");
}

TEST_F(ConnectionTest, a_handle_kept_from_a_post_sends_the_next_get_with_nothing_of_the_post) {
    server.route("host.new", "POST", "/form", Reply::json(R"({"errorCode":0})"));
    server.route("host.new", "GET", "/plain", Reply::text("plain"));
    // Gives the handle something to leave behind in each respect: a method, two headers and a
    // body. A trace of any of them in the later requests would mean that the handle was not reset
    // between loads.
    net::URLRequest post(url("http://api.quvimarsk.test/form"));
    post.setHTTPMethod("POST");
    post.setValue("application/x-www-form-urlencoded", "Content-Type");
    post.setValue("secret-token", "Authorization");
    post.setHTTPBody(std::string("a=1&b=2"));
    ASSERT_EQ(loadAndWait(post)->events.back(), "finish");

    // Loads one after another take back the handle the last one gave up.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(loadAndWait(net::URLRequest(url("http://api.quvimarsk.test/plain")))->body, "plain");

    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 4u);
    // Starts at 1 because request 0 is the POST itself. A bare GET sends Host and nothing else, so
    // a leftover Authorization or Content-Type shows up in the header list.
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].method, "GET");
        EXPECT_EQ(sent[i].target, "/plain");
        EXPECT_EQ(sent[i].headerNames(), std::vector<std::string>{"Host"});
        EXPECT_EQ(sent[i].body, "");
    }
}

TEST_F(ConnectionTest, cancel_while_loading_silences_the_connection_and_lets_the_delegate_go) {
    server.route("host.new", "GET", "/hang", Reply{.fault = backend::Fault::Hang});
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> weakRecorder = recorder;
    // The count belongs to the loader, which all tests in the process share, so it is compared
    // with an earlier reading and not with a fixed number.
    const auto endedBefore = net::URLConnection::loaderStatistics().transfersEnded;
    auto connection = load(net::URLRequest(url("http://api.quvimarsk.test/hang")), recorder);
    // From here on the connection's reference is what keeps the recorder alive, which lets the
    // weak pointer show when the connection gives it up.
    recorder.reset();
    // Makes sure the cancel meets a load in flight. Cancelling earlier could stop it before a
    // request had been sent, which is a different path.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));

    connection->cancel();

    // Checked right after cancel(), before the main loop has turned: the delegate is let go within
    // the call itself and not when the network thread gets round to dropping the transfer.
    EXPECT_TRUE(weakRecorder.expired());
    // A round trip through the network thread: it has dropped the transfer
    // (the cancel was handed over first) before the marker comes back.
    bool markerBack = false;
    rt::performOnThread(*net::URLConnection::networkThread(),
                        [&] { rt::performOnMainThread([&] { markerBack = true; }); });
    ASSERT_TRUE(loop.runUntil([&] { return markerBack; }));
    loop.runUntilIdle();
    EXPECT_GT(net::URLConnection::loaderStatistics().transfersEnded, endedBefore);
    EXPECT_TRUE(connection->isCancelled());
}

TEST_F(ConnectionTest, a_load_counts_as_background_work_until_its_last_call_has_run_or_it_is_cancelled) {
    backend::testing::ReplyGate gate;
    server.handle("host.new", "GET", "/held", gate.handler(Reply::json(R"({"ok":true})")));
    server.route("host.new", "GET", "/hang", Reply{.fault = backend::Fault::Hang});
    // Taken before the loads start, because the count covers the whole process and other work may
    // be part of it.
    const std::size_t before = rt::BackgroundWork::outstanding();

    auto held = std::make_shared<Recorder>();
    auto heldConnection = load(net::URLRequest(url("http://api.quvimarsk.test/held")), held);
    auto hanging = load(net::URLRequest(url("http://api.quvimarsk.test/hang")), std::make_shared<Recorder>());
    // Both requests are at the server, yet neither can end by itself: one reply waits for the gate
    // and the other never comes. The count of two extra is therefore stable when it is read.
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(10)));
    EXPECT_EQ(rt::BackgroundWork::outstanding(), before + 2);

    // Once the network thread has dropped the cancelled load, only the held
    // one is left.
    hanging->cancel();
    // The count does not have to fall within cancel(), as the transfer is dropped on the network
    // thread's next turn. The number passed in is the one left for the held load; waiting for zero
    // extra would never end while the gate is shut.
    ASSERT_TRUE(loop.settleLeaving(before + 1));
    EXPECT_EQ(rt::BackgroundWork::outstanding(), before + 1);

    // Settling waits for the held reply: once it returns, the delegate has
    // had its last call.
    gate.open();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(held->events, (Events{"response 200", "data", "finish"}));
    EXPECT_EQ(rt::BackgroundWork::outstanding(), before);
}

// A delegate that cancels its connection as soon as the reply starts.
class CancelOnResponse : public Recorder {
public:
    void didReceiveResponse(net::URLConnection& c, const std::shared_ptr<const net::URLResponse>& r) override {
        Recorder::didReceiveResponse(c, r);
        // Cancels from inside the call that is being delivered, so the connection has to cope with
        // losing its delegate while one of the delegate's methods is still running.
        c.cancel();
    }
};

TEST_F(ConnectionTest, cancel_from_a_delegate_call_drops_the_calls_already_posted) {
    server.route("host.new", "GET", "/big", Reply::text(std::string(200000, 'b')));
    auto recorder = std::make_shared<CancelOnResponse>();
    auto connection = load(net::URLRequest(url("http://api.quvimarsk.test/big")), recorder);

    ASSERT_TRUE(loop.runUntil([&] { return !recorder->events.empty(); }));
    // Waits for the background work to end and then empties the loop, so that a data or finish
    // call that had slipped through would be recorded before the events are compared.
    ASSERT_TRUE(loop.settle());
    loop.runUntilIdle();

    EXPECT_EQ(recorder->events, (Events{"response 200"}));
    EXPECT_TRUE(recorder->body.empty());
}

TEST_F(ConnectionTest, content_is_decoded_only_when_the_reply_says_it_is_encoded) {
    const std::string json = R"({"errorCode":0,"data":"压缩"})";
    server.route("192.0.2.10", "GET", "/raw", Reply{.body = json, .encoding = backend::Encoding::GzipWithoutHeader});
    server.route("192.0.2.10", "GET", "/gzip", Reply{.body = json, .encoding = backend::Encoding::Gzip});
    server.route("192.0.2.10", "GET", "/deflate", Reply{.body = json, .encoding = backend::Encoding::Deflate});
    struct Case {
        const char* path;
        std::optional<std::string> acceptEncoding;
        std::string expected;
    };
    // The "/raw" replies are compressed but do not say so, and the caller must get the compressed
    // bytes as they are. With "/gzip" the reply does say so and is decoded even when the request
    // asked for no encoding: what counts is the reply's header, not the request's.
    const Case cases[] = {
        {"/raw", "gzip", backend::gzip(json)},
        {"/raw", std::nullopt, backend::gzip(json)},
        {"/gzip", "gzip", json},
        {"/gzip", std::nullopt, json},
        {"/deflate", "gzip, deflate", json},
    };
    for (const auto& c : cases) {
        server.clearLog();
        net::URLRequest request(url(std::string("http://192.0.2.10") + c.path));
        // An empty optional leaves the request without the header. The check on the sent values
        // then shows that nothing puts an Accept-Encoding there on the caller's behalf.
        request.setValue(c.acceptEncoding, "Accept-Encoding");
        auto recorder = loadAndWait(request);
        EXPECT_EQ(recorder->body, c.expected) << c.path;
        const auto sent = server.requests().at(0);
        EXPECT_EQ(sent.headerValues("Accept-Encoding"),
                  c.acceptEncoding ? std::vector<std::string>{*c.acceptEncoding} : std::vector<std::string>{})
            << c.path;
    }
}

TEST_F(ConnectionTest, broken_transfers_fail_with_the_platforms_codes) {
    struct Case {
        const char* path;
        backend::Fault fault;
        std::int64_t code;
    };
    // Three different ways of breaking off, before or during the reply, are reported under one
    // code, so callers have a single case to handle for a lost connection.
    const Case cases[] = {
        {"/truncate", backend::Fault::Truncate, net::kURLErrorNetworkConnectionLost},
        {"/close", backend::Fault::CloseWithoutReply, net::kURLErrorNetworkConnectionLost},
        {"/reset", backend::Fault::Reset, net::kURLErrorNetworkConnectionLost},
    };
    for (const auto& c : cases) {
        auto reply = Reply::text(std::string(4000, 'x'));
        reply.fault = c.fault;
        server.route("host.new", "GET", c.path, reply);
        auto recorder = loadAndWait(net::URLRequest(url(std::string("http://api.quvimarsk.test") + c.path)));
        ASSERT_TRUE(recorder->error) << c.path;
        EXPECT_EQ(recorder->error->code, c.code) << c.path;
        // Events are not compared here, since a reply that breaks off midway may already have
        // delivered a response and data. What has to hold in each case is that the failure is the
        // one and only end.
        EXPECT_EQ(recorder->terminalCalls, 1) << c.path;
    }
}

TEST_F(ConnectionTest, a_host_nobody_listens_on_fails_with_cannot_connect) {
    // Read while the server is still running, then used as an address where nobody listens any
    // more. The mapping is set again after the stop so that the request still goes to this port
    // and is refused there.
    const int port = server.port();
    server.stop();
    net::HostMap::mapEveryHostTo("127.0.0.1", port);

    auto recorder = loadAndWait(net::URLRequest(url("http://api.quvimarsk.test/x")));

    EXPECT_EQ(recorder->events, (Events{"fail -1004"}));
}

TEST_F(ConnectionTest, requests_that_cannot_be_loaded_fail_without_touching_the_network) {
    net::URLRequest noURL;
    auto recorder = loadAndWait(noURL);
    EXPECT_EQ(recorder->events, (Events{"fail -1002"}));
    // The request has no URL, so there is nothing to put under this key, and it is left out
    // entirely.
    EXPECT_FALSE(recorder->error->userInfo.contains(net::kURLErrorFailingURLErrorKey));

    // A well-formed address with a scheme that is not loaded ends with the same code as a missing
    // one, and through the delegate like other failures.
    recorder = loadAndWait(net::URLRequest(url("ftp://api.quvimarsk.test/file")));
    EXPECT_EQ(recorder->events, (Events{"fail -1002"}));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ConnectionTest, stubs_answer_without_sockets_and_the_network_can_be_switched_off) {
    net::URLStubs::stubReply("http://api.quvimarsk.test/stub",
                             {.statusCode = 500, .headers = {{"Content-Type", "application/json"}}, .body = "{}"});
    net::URLStubs::stubError("http://api.quvimarsk.test/late", net::kURLErrorTimedOut);

    auto recorder = loadAndWait(net::URLRequest(url("http://api.quvimarsk.test/stub")));
    EXPECT_EQ(recorder->events, (Events{"response 500", "data", "finish"}));
    EXPECT_EQ(recorder->body, "{}");
    recorder = loadAndWait(net::URLRequest(url("http://api.quvimarsk.test/late")));
    EXPECT_EQ(recorder->events, (Events{"fail -1001"}));

    // The same address answered from its stub a moment ago. With the network down it fails with
    // -1009, so the network state is looked at before the stubs.
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    recorder = loadAndWait(net::URLRequest(url("http://api.quvimarsk.test/stub")));
    EXPECT_EQ(recorder->events, (Events{"fail -1009"}));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ConnectionTest, the_connection_retains_its_delegate_until_done_then_lets_it_go) {
    server.route("host.new", "GET", "/ok", Reply::text("ok"));
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> weak = recorder;
    {
        auto connection = net::URLConnection::create(net::URLRequest(url("http://api.quvimarsk.test/ok")), recorder);
        // The caller drops both: the loader keeps the connection, which keeps the delegate.
    }
    // Kept to ask done() without owning the recorder, since a shared pointer here would keep it
    // alive and defeat the test. The wait below looks at the weak pointer first and follows this
    // one only when the recorder still exists.
    Recorder* raw = recorder.get();
    recorder.reset();
    ASSERT_FALSE(weak.expired());
    ASSERT_TRUE(loop.runUntil([&] { return weak.expired() || raw->done(); }));
    // The wait can stop as soon as the finish call has been recorded, which may be before the
    // connection has given up its reference. Emptying the loop lets that happen.
    loop.runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ConnectionTest, a_connection_scheduled_on_a_worker_loop_reports_on_that_thread) {
    server.route("host.new", "GET", "/worker", Reply::text("w"));
    auto recorder = std::make_shared<Recorder>();
    std::atomic<bool> done{false};
    // A plain variable written on the worker and read on the main thread. The atomic flag orders
    // the two: the worker stores it last, and the test reads the id after seeing it set. The
    // recorder's contents rely on the same order.
    std::thread::id workerId;
    auto worker = rt::Thread::create([&] {
        workerId = std::this_thread::get_id();
        // Gives the worker's loop a source to wait on in this mode, so it can sleep between the
        // connection's calls.
        rt::RunLoop::current().addPort(rt::Port::create(), rt::kDefaultMode);
        auto connection = net::URLConnection::create(net::URLRequest(url("http://api.quvimarsk.test/worker")),
                                                     recorder, net::StartImmediately::No);
        connection->scheduleInRunLoop(rt::RunLoop::current(), rt::kDefaultMode);
        connection->start();
        // Runs the worker's loop until the load has ended, as a download
        // operation does.
        while (!recorder->done()) rt::RunLoop::current().runMode(rt::kDefaultMode, base::Date::distantFuture());
        // The flag must be set before the wake-up. In the other order the main loop could wake,
        // find it still false and go back to sleep.
        done = true;
        rt::RunLoop::main().wakeUp();
    });
    worker->start();

    ASSERT_TRUE(loop.runUntil([&] { return done.load(); }));
    EXPECT_EQ(recorder->events, (Events{"response 200", "data", "finish"}));
    EXPECT_TRUE(recorder->allOn(workerId));
    EXPECT_NE(workerId, std::this_thread::get_id());
}

TEST_F(ConnectionTest, a_worker_that_cancels_runs_its_loop_until_no_call_of_the_connection_is_left_there) {
    // A stub posts the whole reply to the worker's loop at start: three
    // calls are waiting there when the worker cancels without having run it.
    net::URLStubs::stubReply("http://api.quvimarsk.test/posted", {.statusCode = 200, .headers = {}, .body = "x"});
    const std::size_t before = rt::BackgroundWork::outstanding();
    auto recorder = std::make_shared<Recorder>();
    std::atomic<bool> done{false};
    std::size_t waitingBeforeCancel = 0;
    // Starts at 1 so that the later check for 0 fails if the marker never takes its measurement.
    std::size_t leftBehindTheMarker = 1;
    auto worker = rt::Thread::create([&] {
        rt::RunLoop& workerLoop = rt::RunLoop::current();
        workerLoop.addPort(rt::Port::create(), rt::kDefaultMode);
        auto connection = net::URLConnection::create(net::URLRequest(url("http://api.quvimarsk.test/posted")),
                                                     recorder, net::StartImmediately::No);
        connection->scheduleInRunLoop(workerLoop, rt::kDefaultMode);
        connection->start();
        // The loop has not run since start(), so the response, data and finish calls are still
        // queued, which makes the 3 expected below.
        waitingBeforeCancel = workerLoop.pendingTaskCount(rt::kDefaultMode);
        bool marker = false;
        // The marker comes through the worker's own loop, behind whatever the connection had
        // posted there. Once it has run, the worker can stop its loop without leaving calls behind
        // that would refer to the connection.
        connection->cancelThen([&] {
            marker = true;
            leftBehindTheMarker = workerLoop.pendingTaskCount(rt::kDefaultMode);
        });
        while (!marker) workerLoop.runMode(rt::kDefaultMode, base::Date::distantFuture());
        done = true;
        rt::RunLoop::main().wakeUp();
    });
    worker->start();

    ASSERT_TRUE(loop.runUntil([&] { return done.load(); }));
    EXPECT_EQ(waitingBeforeCancel, 3u);
    EXPECT_EQ(leftBehindTheMarker, 0u);
    // The three calls were already queued when the cancel came, and still none of them reached the
    // delegate.
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(rt::BackgroundWork::outstanding(), before);
}

TEST_F(ConnectionTest, two_hundred_loads_in_flight_share_one_network_thread_and_each_ends_once) {
    constexpr int kCount = 200;
    // Shared with the server's threads, which may still be waiting on it when
    // a failed check ends the test early.
    struct Arrivals {
        std::mutex mutex;
        std::condition_variable all;
        int count = 0;
    };
    auto arrivals = std::make_shared<Arrivals>();
    // Each reply waits until every request is in: the loads must all be in
    // flight at once for any of them to finish.
    server.handle("host.new", "GET", "/many", [arrivals](const backend::RecordedRequest& r) {
        // The lock guards the count, and waiting on the condition gives it up meanwhile. Without
        // that, the first request would keep the other 199 from being counted.
        std::unique_lock lock(arrivals->mutex);
        if (++arrivals->count == kCount) arrivals->all.notify_all();
        // The guard only ends the wait of a test that has already failed.
        arrivals->all.wait_for(lock, std::chrono::duration<double>(testkit::MainLoop::kDefaultTimeout),
                               [&] { return arrivals->count >= kCount; });
        // Echoes the target, so a load's body names the load: number 7 must receive "/many?i=7". A
        // reply handed to the wrong connection would be noticed.
        return Reply::text(std::string(r.target));
    });
    // The peak is kept across tests. Without the reset, an earlier high value could satisfy the
    // check at the end.
    net::URLConnection::resetPeakTransfersInFlight();
    std::vector<std::shared_ptr<Recorder>> recorders;
    for (int i = 0; i < kCount; ++i) {
        recorders.push_back(std::make_shared<Recorder>());
        load(net::URLRequest(url("http://api.quvimarsk.test/many?i=" + std::to_string(i))), recorders.back());
    }

    ASSERT_TRUE(loop.runUntil([&] {
        return std::all_of(recorders.begin(), recorders.end(), [](const auto& r) { return r->done(); });
    }));
    // Runs what is still queued, so a second terminal call would be counted before the check for
    // exactly one.
    loop.runUntilIdle();

    for (int i = 0; i < kCount; ++i) {
        const auto& r = *recorders[i];
        EXPECT_EQ(r.events, (Events{"response 200", "data", "finish"})) << i;
        EXPECT_EQ(r.terminalCalls, 1) << i;
        EXPECT_EQ(r.body, "/many?i=" + std::to_string(i));
        EXPECT_TRUE(r.allOn(std::this_thread::get_id())) << i;
    }
    const auto stats = net::URLConnection::loaderStatistics();
    // No reply is sent until 200 requests are in, so that many transfers must have been in flight
    // together. Any cap on simultaneous connections below 200 would keep the last requests from
    // arriving and leave the others waiting.
    EXPECT_GE(stats.peakTransfersInFlight, static_cast<std::size_t>(kCount));
    EXPECT_EQ(stats.drivingThreads, 1u);
    EXPECT_EQ(net::URLConnection::networkThread()->name(), "NetLoader");
}

}  // namespace
