/*
 * Drives a request operation through its states and checks what reaches its callbacks. Transfer
 * events arrive on one shared network thread, the body received since the last response is checked
 * and parsed, and the matching callback runs on the main thread. Code 689 marks a reply that the
 * check refused; its domain is the new host's address, while transport failures and cancels keep
 * the URL error domain. Answers are delivered through the fixture's loop, so a test has to run
 * that loop before it reads a recorder, and settle() afterwards lets a surplus answer show up.
 */
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "app/network/QVHTTPRequestManager.h"
#include "platform/base/Json.h"
#include "platform/net/URLConnection.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/net/URLError.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/Thread.h"

namespace {

using enginetest::EngineTest;
using enginetest::Recorder;

const std::string kNewHost = "http://api.quvimarsk.test";

class OperationTest : public EngineTest {
protected:
    // The operation is returned for tests that cancel or inspect it, and also kept by the fixture,
    // so callers may ignore the result.
    QVHTTPRequestOperation::Pointer get(const std::string& path, Recorder& recorder) {
        auto op = manager.GET(kNewHost + path, nullptr, recorder.success(), recorder.failure());
        keep.push_back(op);
        return op;
    }
    // GoogleTest builds the fixture anew for each test, so no test inherits another's manager.
    QVHTTPRequestManager manager;
};

// For errorMsg, an empty text and nullptr are different expectations: "" wants userInfo to hold an
// empty message, nullptr wants userInfo itself to be empty.
struct ReplyCase {
    const char* what;
    std::string path;
    bool succeeds;
    const char* reply;           // the expected reply as JSON; nullptr: nothing
    const char* errorMsg;        // the expected "errorMsg" of error 689; nullptr: none
};

// The check looks at the body, not at the HTTP status, so even a 500 can succeed. With an
// errorCode present, success needs 0, as number or text, and a message that is empty or 获取成功; a
// missing or null message fails. Without an errorCode the reply succeeds whatever its message
// says, and a body that cannot be parsed succeeds with nothing.
TEST_F(OperationTest, the_reply_check_sorts_replies_into_success_and_error_689) {
    server.route("host.new", "GET", "/test/other-message", backend::Reply::json(R"({"errorCode":0,"errorMsg":"未登录"})"));
    server.route("host.new", "GET", "/test/code-text", backend::Reply::json(R"({"errorCode":"0","errorMsg":"获取成功"})"));
    server.route("host.new", "GET", "/test/code7", backend::Reply::json(R"({"errorCode":7,"errorMsg":""})"));
    server.route("host.new", "GET", "/test/message-only", backend::Reply::json(R"({"errorMsg":"x"})"));
    // A code past 32 bits is still not 0 (a 32-bit read would wrap it to 0).
    server.route("host.new", "GET", "/test/code-2-32", backend::Reply::json(R"({"errorCode":4294967296,"errorMsg":""})"));
    const ReplyCase cases[] = {
        {"code 0, empty message, status 500", "/test/edge/status500-success", true,
         R"({"errorCode":0,"errorMsg":"","data":{"ok":1}})", nullptr},
        {"code 0, success text", "/test/edge/message-success-text", true,
         R"({"errorCode":0,"errorMsg":"获取成功","data":{"ok":1}})", nullptr},
        {"code as text 0, success text", "/test/code-text", true, R"({"errorCode":"0","errorMsg":"获取成功"})", nullptr},
        {"code 0 without message", "/test/edge/code0-without-message", false, nullptr, nullptr},
        {"code 0 with a null message", "/test/edge/message-null", false, nullptr, nullptr},
        {"code 0 with another message", "/test/other-message", false, nullptr, "未登录"},
        {"code 7 with an empty message", "/test/code7", false, nullptr, ""},
        {"code 1 with its message", "/test/error", false, nullptr, "参数错误"},
        {"code 2^32 with an empty message", "/test/code-2-32", false, nullptr, ""},
        {"no errorCode", "/test/edge/without-code", true, R"({"result":{"ok":1}})", nullptr},
        {"no errorCode but a message", "/test/message-only", true, R"({"errorMsg":"x"})", nullptr},
        {"an array", "/test/edge/array", true, "[]", nullptr},
        {"an empty body", "/test/edge/empty", true, nullptr, nullptr},
        {"an HTML page with status 502", "/test/edge/html-error", true, nullptr, nullptr},
        {"a cut-off JSON text", "/test/edge/malformed", true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder recorder;
        get(c.path, recorder);
        ASSERT_TRUE(waitFor(recorder));
        // Comes after the first answer, so that a second one would be counted in total() below.
        settle();
        const auto& answers = recorder.answers();
        EXPECT_EQ(answers.total(), 1);
        EXPECT_TRUE(answers.allOnMainThread);
        if (c.succeeds) {
            // ASSERT and not EXPECT, because the lines below read the reply, which has no meaning
            // if the success callback did not run.
            ASSERT_EQ(answers.successes, 1);
            if (c.reply) {
                ASSERT_TRUE(answers.reply);
                EXPECT_EQ(*answers.reply, *base::json::parse(c.reply));
            } else {
                // The callback ran but was handed no value, which is different from an empty array
                // or dictionary.
                EXPECT_TRUE(answers.replyWasNothing);
            }
        } else {
            ASSERT_EQ(answers.failures, 1);
            EXPECT_EQ(answers.error->code, 689);
            EXPECT_EQ(answers.error->domain, kNewHost) << "the new host's base address";
            if (c.errorMsg) EXPECT_EQ(answers.error->userInfo, (base::Dictionary{{"errorMsg", c.errorMsg}}));
            else EXPECT_TRUE(answers.error->userInfo.empty());
        }
    }
}

// Before replies were read in their charset, each of the first three came
// to the success callback with nothing: the Latin-1 error as a success. A
// body that is UTF-8 JSON is read as UTF-8 whatever its label says: read as
// Latin-1, its "获取成功" would turn into other text and fail the check.
TEST_F(OperationTest, a_reply_that_is_no_utf8_json_is_read_in_the_charset_it_names) {
    // charset is what the header claims and encoding is how the bytes are really made. They are
    // separate so that a wrong label can be tested, as in the last case, where UTF-8 bytes are
    // labelled Latin-1.
    struct Case {
        const char* what;
        const char* charset;
        fnd::StringEncoding encoding;
        std::string json;
        bool succeeds;
    };
    // The GB 18030 case contains 𠀀, which GBK cannot represent, so treating the two charsets as
    // one would fail it.
    const Case cases[] = {
        {"GBK", "GBK", fnd::StringEncoding::GBK, R"({"errorCode":0,"errorMsg":"","data":{"city":"大连"}})", true},
        {"GB 18030", "gb18030", fnd::StringEncoding::GB18030,
         R"({"errorCode":0,"errorMsg":"","data":{"city":"大连𠀀"}})", true},
        {"Latin-1 error", "ISO-8859-1", fnd::StringEncoding::ISOLatin1, R"({"errorCode":1,"errorMsg":"Ungültig"})",
         false},
        {"GB2312, read as GBK", "gb2312", fnd::StringEncoding::GBK, R"({"errorCode":1,"errorMsg":"参数错误"})", false},
        {"UTF-8", "utf-8", fnd::StringEncoding::UTF8, R"({"errorCode":0,"errorMsg":"","data":{"city":"大连"}})", true},
        {"UTF-8 labelled Latin-1", "ISO-8859-1", fnd::StringEncoding::UTF8,
         R"({"errorCode":0,"errorMsg":"获取成功","data":{"city":"大连"}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The JSON is written here as UTF-8 and converted to the bytes the server will send. The
        // conversion yields nothing for text the encoding cannot hold, hence the check.
        const auto bytes = fnd::dataUsingEncoding(c.json, c.encoding);
        ASSERT_TRUE(bytes);
        // The path is the same for every case; routing it again replaces the previous case's
        // reply.
        server.route("host.new", "GET", "/test/charset",
                     backend::Reply{.contentType = std::string("application/json; charset=") + c.charset,
                                    .body = base::toString(*bytes)});
        Recorder recorder;
        get("/test/charset", recorder);
        ASSERT_TRUE(waitFor(recorder));
        settle();
        const auto& answers = recorder.answers();
        // Parsed from the text before conversion, so a match means that decoding gave back the
        // original characters.
        const auto expected = *base::json::parse(c.json);
        if (c.succeeds) {
            EXPECT_EQ(answers.successes, 1);
            // The success count is only an EXPECT, so the reply may be absent here; value_or turns
            // that into a failed comparison instead of an invalid read.
            EXPECT_EQ(answers.reply.value_or(base::Value()), expected);
        } else {
            EXPECT_EQ(answers.failures, 1);
            const fnd::Error error = answers.error.value_or(fnd::Error());
            EXPECT_EQ(error.code, 689);
            EXPECT_EQ(error.userInfo, (base::Dictionary{{"errorMsg", expected["errorMsg"]}}));
        }
    }
}

TEST_F(OperationTest, error_689_is_named_after_the_new_host_setting) {
    // Port 80 is the default for http, so this is the same server under a different text. The
    // request itself still uses the address without a port, so the domain checked below can come
    // from nowhere but the setting.
    ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kNewHost, "http://api.quvimarsk.test:80"));
    Recorder recorder;
    get("/test/error", recorder);
    ASSERT_TRUE(waitFor(recorder));
    ASSERT_TRUE(recorder.answers().error);
    EXPECT_EQ(recorder.answers().error->domain, "http://api.quvimarsk.test:80");
}

TEST_F(OperationTest, a_missing_callback_is_not_replaced_by_the_other) {
    Recorder recorder;
    // The reply is an error and the failure callback is null, so nothing may be called, least of
    // all the success callback with an error reply.
    auto op = manager.GET(kNewHost + "/test/error", nullptr, recorder.success(), nullptr);
    // Waits for the operation's own end, because no answer will ever reach the recorder.
    ASSERT_TRUE(loop.runUntil([&] { return op->isFinished(); }));
    settle();
    EXPECT_EQ(recorder.answers().total(), 0);
}

// The transfer events of a redirect whose first reply carried a body, fed
// straight into the operation: the body of the first response must not reach
// the reply check. (The network layer itself does not pass a redirect's body
// on, so only driving the delegate calls shows the operation's own reset.)
TEST_F(OperationTest, only_the_body_after_the_last_response_remains_after_a_redirect) {
    const auto url = net::URL::withString(kNew + "/test/moved");
    ASSERT_TRUE(url);
    auto op = QVHTTPRequestOperation::initWithRequest(net::URLRequest(url));
    Recorder recorder;
    op->setCompletionBlockWithSuccess(recorder.success(), recorder.failure());
    // The operation is not started, so its state is set by hand. Without this step the end of
    // loading would find it ready, and the state table refuses ready to finished unless the
    // operation is cancelled.
    op->setState(QVHTTPRequestOperation::kStateExecuting);
    // Not started: it serves just as the connection argument that the delegate calls require.
    auto connection = net::URLConnection::create(net::URLRequest(url), op, net::StartImmediately::No);
    auto reply = [&](int status) { return std::make_shared<const net::HTTPURLResponse>(*url, status, net::HTTPHeaderFields{}); };

    op->didReceiveResponse(*connection, reply(302));
    op->didReceiveData(*connection, base::toData(R"({"errorCode":5,"errorMsg":"old"})"));
    // A new response empties the body collected so far. Otherwise the code 5 text would stay in
    // front and the joined text would be no valid JSON.
    op->didReceiveResponse(*connection, reply(200));
    // The body is split in the middle of the JSON, so neither piece can be parsed alone and the
    // operation has to join them in order.
    op->didReceiveData(*connection, base::toData(R"({"result":)"));
    op->didReceiveData(*connection, base::toData(R"({"ok":1}})"));
    EXPECT_EQ(net::statusCodeOf(op->response().get()), 200) << "the last response is kept";
    const base::Data body = op->responseData();
    EXPECT_EQ(std::string(body.begin(), body.end()), R"({"result":{"ok":1}})");
    // Ends the transfer by hand; the reply check and the callback follow from it.
    op->didFinishLoading(*connection);

    ASSERT_TRUE(waitFor(recorder));
    ASSERT_EQ(recorder.answers().successes, 1);
    ASSERT_TRUE(recorder.answers().reply);
    EXPECT_EQ(*recorder.answers().reply, *base::json::parse(R"({"result":{"ok":1}})"));
}

TEST_F(OperationTest, a_redirect_is_answered_with_the_final_reply) {
    // The first reply's body would be refused as code 5, so a success can only come from the reply
    // at the Location address.
    server.route("host.new", "GET", "/test/moved",
                 backend::Reply{.status = 302,
                                .headers = {{"Location", "/test/edge/without-code"}},
                                .body = R"({"errorCode":5,"errorMsg":"old"})"});
    Recorder recorder;
    get("/test/moved", recorder);
    ASSERT_TRUE(waitFor(recorder));
    ASSERT_EQ(recorder.answers().successes, 1);
    EXPECT_EQ(*recorder.answers().reply, *base::json::parse(R"({"result":{"ok":1}})"));
}

TEST_F(OperationTest, a_transport_failure_reaches_the_failure_callback_unchanged) {
    server.route("host.new", "GET", "/test/reset", backend::Reply{.fault = backend::Fault::Reset});
    Recorder recorder;
    get("/test/reset", recorder);
    ASSERT_TRUE(waitFor(recorder));
    ASSERT_EQ(recorder.answers().failures, 1);
    // The network layer's own error is passed on instead of a 689 under the host's address, so a
    // caller can tell a lost connection from a refused reply.
    EXPECT_EQ(recorder.answers().error->domain, net::kURLErrorDomain);
    EXPECT_FALSE(recorder.answers().operation->connection()) << "dropped after a transport failure";
}

TEST_F(OperationTest, cancelling_an_executing_operation_fails_once_with_minus_999_and_a_second_cancel_changes_nothing) {
    Recorder recorder;
    auto op = get("/test/edge/hang", recorder);
    // Both waits are needed to cancel in mid-transfer: the server has the request, so a connection
    // exists, and the operation reports that it is executing.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    ASSERT_TRUE(loop.runUntil([&] { return op->isExecuting(); }));
    op->cancel();
    ASSERT_TRUE(waitFor(recorder));
    // By now the operation has finished, so this call must bring neither another failure nor
    // another error.
    op->cancel();
    settle();
    const auto& answers = recorder.answers();
    EXPECT_EQ(answers.failures, 1);
    EXPECT_EQ(answers.successes, 0);
    EXPECT_EQ(answers.error->domain, net::kURLErrorDomain);
    EXPECT_EQ(answers.error->code, -999);
    // The error names the address that was cut off, in the same form as the network layer's errors
    // do.
    EXPECT_EQ(answers.error->userInfo.get(net::kURLErrorFailingURLErrorKey), base::Value(kNewHost + "/test/edge/hang"));
    EXPECT_TRUE(op->isFinished());
    EXPECT_TRUE(op->isCancelled());
    EXPECT_EQ(answers.operation, op);
}

// Counts the connection failures the operation is handed.
class FailureCountingOperation : public QVHTTPRequestOperation {
public:
    // Sets no callbacks and starts nothing; the caller does both.
    static std::shared_ptr<FailureCountingOperation> create(net::URLRequest request) {
        return std::shared_ptr<FailureCountingOperation>(new FailureCountingOperation(std::move(request)));
    }
    void didFailWithError(net::URLConnection& c, const fnd::Error& error) override {
        // Counted before the base class handles the error, because that handling leads to the
        // answer the test waits for; counting afterwards could come too late for the check.
        if (error.code == -999) ++cancelledConnections;
        QVHTTPRequestOperation::didFailWithError(c, error);
    }
    // Atomic because connection events arrive on the network thread while the test reads the count
    // on its own.
    std::atomic<int> cancelledConnections{0};

private:
    using QVHTTPRequestOperation::QVHTTPRequestOperation;
};

// A cancel between the start and the connection's set-up on the network
// thread: the set-up still makes the connection, and the cancel that follows
// it there cancels that connection.
TEST_F(OperationTest, a_cancel_that_overtakes_the_connection_set_up_cancels_the_connection_it_makes) {
    auto op = FailureCountingOperation::create(QVHTTPRequestManager::requestForGET(kNewHost + "/test/edge/hang", nullptr));
    Recorder recorder;
    op->setCompletionBlockWithSuccess(recorder.success(), recorder.failure());
    keep.push_back(op);
    std::promise<void> release;
    // A shared_future can be copied into the job below, which a plain future cannot.
    std::shared_future<void> released = release.get_future().share();
    // Parks the network thread, so that whatever the start and the cancel send there queues up
    // behind this job. That makes the overtaking certain instead of a matter of timing.
    rt::performOnThread(*QVHTTPRequestOperation::networkRequestThread(), [released] { released.wait(); });
    op->start();
    op->cancel();
    // Must come after both calls and before the wait: earlier the order would be open again, later
    // the network thread could not deliver the answer.
    release.set_value();
    ASSERT_TRUE(waitFor(recorder));
    settle();
    EXPECT_EQ(recorder.answers().failures, 1);
    EXPECT_EQ(recorder.answers().error->code, -999);
    // A count of 0 would mean that no connection was ever made, or that one was made and left open
    // after the operation had failed.
    EXPECT_EQ(op->cancelledConnections.load(), 1) << "the connection was made, then cancelled";
    EXPECT_FALSE(op->connection());
}

TEST_F(OperationTest, cancelling_before_the_start_skips_the_connection_and_still_fails_once_with_minus_999) {
    // With one slot, the hanging request occupies the queue and the second operation has to wait,
    // which leaves time to cancel it before its start.
    manager.operationQueue()->setMaxConcurrentOperationCount(1);
    Recorder first;
    Recorder second;
    auto blocking = get("/test/edge/hang", first);
    auto waiting = get("/test/edge/without-code", second);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    // Still ready, so it has not begun executing when the cancel arrives.
    EXPECT_TRUE(waiting->isReady());
    waiting->cancel();
    // The answer comes while the first request still holds the slot, so a cancelled operation does
    // not wait for its turn to report.
    ASSERT_TRUE(waitFor(second));
    // The hanging request would not end by itself soon, so it is cancelled to let the test finish
    // in order.
    blocking->cancel();
    ASSERT_TRUE(waitFor(first));
    settle();
    EXPECT_EQ(second.answers().failures, 1);
    EXPECT_EQ(second.answers().successes, 0);
    EXPECT_EQ(second.answers().error->code, -999);
    EXPECT_FALSE(waiting->connection());
    EXPECT_EQ(server.requests().size(), 1u) << "the cancelled request never left";
}

TEST_F(OperationTest, cancelling_a_finished_operation_changes_nothing) {
    Recorder recorder;
    auto op = get("/test/edge/without-code", recorder);
    ASSERT_TRUE(waitFor(recorder));
    op->cancel();
    settle();
    EXPECT_EQ(recorder.answers().successes, 1);
    EXPECT_EQ(recorder.answers().failures, 0);
    // A cancel that comes after the end is not even recorded, so isCancelled does not mean that
    // somebody merely called cancel.
    EXPECT_FALSE(op->isCancelled());
}

// Walks one operation through its table. Ready to finished is refused without a cancel, paused
// leads back to ready but not straight to executing, and finished cannot be turned back to ready.
// A refused change leaves the state as it was and reports nothing, so callers must read state() to
// know the outcome.
TEST_F(OperationTest, the_state_table_ignores_changes_it_does_not_list) {
    auto op = QVHTTPRequestOperation::initWithRequest(QVHTTPRequestManager::requestForGET(kNewHost + "/x", nullptr));
    EXPECT_EQ(op->state(), QVHTTPRequestOperation::kStateReady);
    EXPECT_TRUE(op->isConcurrent());
    op->setState(QVHTTPRequestOperation::kStateFinished);
    EXPECT_EQ(op->state(), QVHTTPRequestOperation::kStateReady) << "ready to finished only when cancelled";
    op->setState(QVHTTPRequestOperation::kStatePaused);
    EXPECT_FALSE(op->isReady());
    op->setState(QVHTTPRequestOperation::kStateExecuting);
    EXPECT_EQ(op->state(), QVHTTPRequestOperation::kStatePaused);
    // A paused operation has to pass through ready before it may execute again.
    op->setState(QVHTTPRequestOperation::kStateReady);
    op->setState(QVHTTPRequestOperation::kStateExecuting);
    op->finish();
    op->setState(QVHTTPRequestOperation::kStateReady);
    EXPECT_EQ(op->state(), QVHTTPRequestOperation::kStateFinished);
}

// Records every notice of the state keys, with the state seen at the time.
class StateNoticeRecorder : public rt::KeyValueObserver {
public:
    void willChangeValueForKey(rt::Operation& op, std::string_view key) override { record("will", op, key); }
    void didChangeValueForKey(rt::Operation& op, std::string_view key) override { record("did", op, key); }
    std::vector<std::string> notices;

private:
    // Writes entries such as "will isReady @1". The number is the state at the time of the notice,
    // so it shows whether the change had already taken place. The cast requires that the recorder
    // observes nothing but QVHTTPRequestOperation objects.
    void record(const char* when, rt::Operation& op, std::string_view key) {
        notices.push_back(std::string(when) + " " + std::string(key) + " @" +
                          std::to_string(static_cast<QVHTTPRequestOperation&>(op).state()));
    }
};

// The notices are nested: will new, will old, then the change, then did old, did new. Going from
// ready (1) to executing (2), both "will" notices still see 1 and both "did" notices see 2, so an
// observer can rely on the state it reads in either.
TEST_F(OperationTest, a_state_change_announces_the_new_key_around_the_old_one_and_a_refused_one_announces_nothing) {
    auto op = QVHTTPRequestOperation::initWithRequest(QVHTTPRequestManager::requestForGET(kNewHost + "/x", nullptr));
    auto recorder = std::make_shared<StateNoticeRecorder>();
    // The key "state" is observed too although no step lists it, so a notice under that name would
    // appear as a surplus entry and fail the comparison.
    for (const char* key : {"isReady", "isExecuting", "isFinished", "isPaused", "state"}) op->addObserver(recorder, key);
    struct Step {
        std::int64_t to;
        std::vector<std::string> notices;
    };
    // The steps run on one operation, each starting where the previous one ended, so their order
    // matters. An empty list stands for a refused change: executing to ready, for example, leaves
    // it executing, and the pause that follows starts from 2.
    const Step steps[] = {
        {QVHTTPRequestOperation::kStateFinished, {}},  // ready to finished needs a cancel
        {QVHTTPRequestOperation::kStateExecuting,
         {"will isExecuting @1", "will isReady @1", "did isReady @2", "did isExecuting @2"}},
        {QVHTTPRequestOperation::kStateReady, {}},
        {QVHTTPRequestOperation::kStatePaused,
         {"will isPaused @2", "will isExecuting @2", "did isExecuting @-1", "did isPaused @-1"}},
        {QVHTTPRequestOperation::kStateReady, {"will isReady @-1", "will isPaused @-1", "did isPaused @1", "did isReady @1"}},
        {QVHTTPRequestOperation::kStateExecuting,
         {"will isExecuting @1", "will isReady @1", "did isReady @2", "did isExecuting @2"}},
        {QVHTTPRequestOperation::kStateFinished,
         {"will isFinished @2", "will isExecuting @2", "did isExecuting @3", "did isFinished @3"}},
        {QVHTTPRequestOperation::kStateExecuting, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        // Leaves just the notices of the current step to compare.
        recorder->notices.clear();
        op->setState(step.to);
        EXPECT_EQ(recorder->notices, step.notices);
    }
}

// Records the thread each transfer event arrives on.
class ThreadRecordingOperation : public QVHTTPRequestOperation {
public:
    static std::shared_ptr<ThreadRecordingOperation> create(net::URLRequest request) {
        return std::shared_ptr<ThreadRecordingOperation>(new ThreadRecordingOperation(std::move(request)));
    }
    void didReceiveResponse(net::URLConnection& c, const std::shared_ptr<const net::URLResponse>& r) override {
        {
            // The lock covers the two insertions alone and is released before the base class goes
            // on with the response.
            std::lock_guard guard(mutex);
            threads.insert(rt::Thread::current().get());
            names.insert(rt::Thread::current()->name());
        }
        QVHTTPRequestOperation::didReceiveResponse(c, r);
    }
    // Static, so that all the operations of the test add to the same two sets. Nothing empties
    // them, so another test using this class would also see the entries made here.
    static inline std::mutex mutex;
    static inline std::set<const rt::Thread*> threads;
    static inline std::set<std::string> names;

private:
    using QVHTTPRequestOperation::QVHTTPRequestOperation;
};

TEST_F(OperationTest, two_hundred_operations_in_flight_share_one_network_thread_and_each_answers_once_on_the_main_loop) {
    constexpr int kCount = 200;
    // Created at full size before the first operation starts, so no recorder moves while its
    // callbacks are in use.
    std::vector<Recorder> recorders(kCount);
    for (int i = 0; i < kCount; ++i) {
        // A different number in each query makes the 200 addresses distinct.
        base::Dictionary parameters{{"i", i}};
        auto op = ThreadRecordingOperation::create(
            QVHTTPRequestManager::requestForGET(kNewHost + "/test/edge/without-code", &parameters));
        op->setCompletionBlockWithSuccess(recorders[i].success(), recorders[i].failure());
        // manager.GET would build a plain operation, so the recording one is made by hand and put
        // into the manager's queue directly.
        manager.operationQueue()->addOperation(op);
        keep.push_back(op);
    }
    // Waits for all recorders together, since the answers may come in any order.
    ASSERT_TRUE(loop.runUntil(
        [&] { return std::all_of(recorders.begin(), recorders.end(), [](const Recorder& r) { return r.answered(); }); },
        60));
    settle();
    for (const auto& recorder : recorders) {
        EXPECT_EQ(recorder.answers().successes, 1);
        EXPECT_EQ(recorder.answers().total(), 1);
        EXPECT_TRUE(recorder.answers().allOnMainThread);
    }
    // The sets must be equal, so one response handled on a second thread would add an entry and
    // fail the test.
    EXPECT_EQ(ThreadRecordingOperation::threads,
              (std::set<const rt::Thread*>{QVHTTPRequestOperation::networkRequestThread().get()}));
    EXPECT_EQ(ThreadRecordingOperation::names, (std::set<std::string>{"QVNetworking"}));
    // As many requests as operations: none was sent twice and none was answered without reaching
    // the server.
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kCount));
}

}  // namespace
