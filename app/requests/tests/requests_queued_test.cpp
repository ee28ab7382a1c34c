/*
 * Drives the queued sender against the test server and records what its delegate hears. Parameters
 * and an address are set on the sender, a GET or POST is queued under a type string, and the
 * answer comes back through one of two delegate calls while the test runs the loop. Calls from
 * different senders share one queue that runs a single operation at a time, and several tests use
 * this: a gate holds one reply on the server, so the state of the calls behind it can be examined.
 * The remaining cases cover cancelling, clearing the delegate and dropping the sender.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "RequestsFixture.h"
#include "app/requests/PublicHttpNetworkQueue.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "platform/base/Text.h"
#include "platform/runloop/Thread.h"

using namespace requests_test;

namespace {

// What a screen hears, in order, and whether it heard it on the main thread.
class Screen : public PublicRequestDelegate {
public:
    // errorCall is kept apart from error because the error overload can arrive with nothing in it.
    // A test that looked at error alone could not tell that from a success.
    struct Heard {
        std::string type;
        std::optional<base::Value> info;
        std::optional<fnd::Error> error;
        bool errorCall = false;
    };
    void withOpt(PublicHttpNetworkRequest& request, const base::Value& info) override {
        heard.push_back({request.requestType(), info, std::nullopt, false});
        // Once false this stays false, so a single call off the main thread shows at the end,
        // however many correct ones follow.
        onMain = onMain && rt::isMainThread();
    }
    void withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override {
        heard.push_back({request.requestType(), std::nullopt, error, true});
        onMain = onMain && rt::isMainThread();
    }
    std::vector<Heard> heard;
    bool onMain = true;
};

// Holds a reply on the server until the test lets it go.
class Gate {
public:
    // The handler captures this, so the gate must outlive any request still waiting in it. The
    // reply is copied in and does not depend on the caller.
    backend::Handler handler(backend::Reply reply) {
        return [this, reply](const backend::RecordedRequest&) {
            std::unique_lock lock(mutex_);
            ++arrived_;
            changed_.notify_all();
            // Waiting releases the mutex, which lets open() take it. The predicate guards against
            // spurious wake-ups and returns at once when the gate is already open.
            changed_.wait(lock, [&] { return open_; });
            return reply;
        };
    }
    // The gate never closes again, so calling this twice is harmless and later requests pass
    // straight through.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

class QueuedSenderTest : public RequestsFixture {
protected:
    // This body runs before the members are destroyed. A handler still waiting has to be released
    // first, and the loop settled after it, or work could go on using the gate, the sender or the
    // screen while they are torn down.
    ~QueuedSenderTest() override {
        gate.open();
        loop.settle();
    }

    std::shared_ptr<SendPublicNetworkRequest> makeSender(const std::shared_ptr<Screen>& screen) {
        return SendPublicNetworkRequest::initWithTarget(screen.get(), screen);
    }
    // Heard calls accumulate over a whole test, so count is a running total and not the number of
    // new ones.
    bool waitForHeard(const Screen& s, std::size_t count) {
        return loop.runUntil([&] { return s.heard.size() >= count; });
    }

    static constexpr const char* kBase = "http://api.quvimarsk.test";
    // Must be declared before sender, whose initialiser uses it. Members are also destroyed in
    // reverse order, so the fixture's hold on the screen outlasts its hold on the sender.
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<SendPublicNetworkRequest> sender = makeSender(screen);
    Gate gate;
};

}  // namespace

TEST_F(QueuedSenderTest, AGetAppendsEachEncodedPairAfterAnAmpersandAndSkipsEmptyValues) {
    server.route("host.new", "GET", "/disclosure/main/list", backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"));
    sender->add_PostData(base::Value(1), "page");
    sender->add_PostData(base::Value("3"), "cateid");
    sender->add_PostData(base::Value(""), "empty");
    sender->add_PostData(base::Value(), "null");
    sender->add_PostData(std::nullopt, "nothing");
    sender->setHttpIP(kBase, "/disclosure/main/list?");
    sender->doGetAsyncConnnect_RequestWithType("DISCLOSELIST");
    // The parameters are emptied as the call is queued, before any reply, so the next call does
    // not inherit them.
    EXPECT_TRUE(sender->paramDic().empty());
    ASSERT_TRUE(waitForHeard(*screen, 1));

    const auto request = last();
    EXPECT_EQ(request.method, "GET");
    // Each pair brings its own "&", even directly after the "?" of the address. The empty string,
    // the null value and the absent value leave no trace, not even their keys.
    EXPECT_EQ(request.target, "/disclosure/main/list?&page=1&cateid=3");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(request.body, "");
    ASSERT_EQ(screen->heard.size(), 1u);
    EXPECT_EQ(screen->heard[0].type, "DISCLOSELIST");
    EXPECT_FALSE(screen->heard[0].errorCall);
    EXPECT_TRUE(screen->onMain);
}

TEST_F(QueuedSenderTest, TypedTextCannotAddOrOverrideQueryFields) {
    server.route("host.new", "GET", "/search", backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"));
    sender->add_PostData(base::Value("路 & more&page=99#x"), "keyword");
    sender->add_PostData(base::Value(1), "page");
    sender->setHttpIP(kBase, "/search?");
    sender->doGetAsyncConnnect_RequestWithType("SEARCH");
    ASSERT_TRUE(waitForHeard(*screen, 1));
    // The pairs are compared after decoding. Had the "&", "=" or "#" in the typed text gone out
    // raw, a second page field would appear or the keyword would be cut short.
    EXPECT_EQ(last().queryPairs(), (backend::FormPairs{{"keyword", "路 & more&page=99#x"}, {"page", "1"}}));
}

TEST_F(QueuedSenderTest, APostSendsJsonWithItsUtf8ByteCount) {
    server.route("host.new", "POST", "/phone/list", backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"));
    sender->add_PostData(base::Value("市政热线"), "name");
    sender->add_PostData(base::Value(2), "page");
    sender->setHttpIP(kBase, "/phone/list");
    sender->doPostAsyncConnnect_RequestWithType("PHONELIST");
    ASSERT_TRUE(waitForHeard(*screen, 1));

    const auto request = last();
    EXPECT_EQ(request.method, "POST");
    // Compared as parsed values, so the order of keys in the sent text does not matter.
    EXPECT_EQ(base::json::parse(request.body), base::Value(base::Dictionary{{"name", "市政热线"}, {"page", 2}}));
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    EXPECT_GT(request.body.size(), base::text::utf16Length(request.body));
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Accept"), "application/json");
}

TEST_F(QueuedSenderTest, RepliesAreTestedForTheEnvelope) {
    struct Case {
        std::string body;
        std::optional<std::string> errorDomain;  // nothing: success
    };
    // Success takes a code of 0, as number or string, together with an empty errorMsg or
    // errorMessage. A message that is not empty fails even with code 0, and code 5 fails even with
    // an empty message. The message becomes the error's domain, with JSON null turning into the
    // text "<null>".
    const std::vector<Case> cases = {
        {R"({"errorCode":0,"errorMsg":"","data":[1]})", std::nullopt},
        {R"({"errorCode":"0","errorMessage":"","data":[]})", std::nullopt},
        {R"({"errorCode":0,"errorMsg":"无权限"})", "无权限"},
        {R"({"errorCode":5,"errorMessage":""})", ""},
        {R"({"errorCode":0,"errorMsg":null})", "<null>"},
        // Without the envelope nothing says the call worked: reported, not dropped.
        {R"({"errorCode":0,"data":[]})", "数据加载失败！"},
        {R"({"data":[]})", "数据加载失败！"},
        {R"([1,2])", "数据加载失败！"},
        {R"({"errorCode":0,)", "数据加载失败！"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].body);
        server.route("host.new", "GET", "/envelope", backend::Reply::json(cases[i].body));
        sender->setHttpIP(kBase, "/envelope");
        sender->doGetAsyncConnnect_RequestWithType("T");
        // The screen is shared by all cases, so case i waits for i + 1 calls and then reads entry
        // i. For the third case that means three calls and index 2.
        ASSERT_TRUE(waitForHeard(*screen, i + 1));
        const auto& heard = screen->heard[i];
        if (!cases[i].errorDomain) {
            EXPECT_FALSE(heard.errorCall);
            EXPECT_EQ(heard.info, base::json::parse(cases[i].body));
            continue;
        }
        ASSERT_TRUE(heard.errorCall);
        ASSERT_TRUE(heard.error);
        EXPECT_EQ(heard.error->domain, *cases[i].errorDomain);
        // The code is the same for all these failures, so only the domain tells them apart.
        EXPECT_EQ(heard.error->code, 999);
    }
}

TEST_F(QueuedSenderTest, AStatusOtherThan200GivesAnErrorOfNothingAndAFailureTheConnectionsError) {
    // The body is a valid success envelope, so the status 404 alone has to cause the failure.
    server.route("host.new", "GET", "/gone", backend::Reply::json(R"({"errorCode":0,"errorMsg":""})", 404));
    server.route("host.new", "GET", "/reset", backend::Reply{.fault = backend::Fault::Reset});
    sender->setHttpIP(kBase, "/gone");
    sender->doGetAsyncConnnect_RequestWithType("A");
    sender->setHttpIP(kBase, "/reset");
    sender->doGetAsyncConnnect_RequestWithType("B");
    ASSERT_TRUE(waitForHeard(*screen, 2));
    EXPECT_TRUE(screen->heard[0].errorCall);
    // The screen is told of the failure but gets no error object, so a delegate must check before
    // it reads one.
    EXPECT_EQ(screen->heard[0].error, std::nullopt);
    ASSERT_TRUE(screen->heard[1].error);
    EXPECT_EQ(screen->heard[1].error->domain, "NSURLErrorDomain");
    EXPECT_EQ(screen->heard[1].type, "B");
}

TEST_F(QueuedSenderTest, TwoScreensAreServedOneAtATimeInQueuingOrder) {
    auto other = std::make_shared<Screen>();
    auto otherSender = makeSender(other);
    server.handle("host.new", "GET", "/slow", gate.handler(backend::Reply::json(R"({"errorCode":0,"errorMsg":""})")));
    server.route("host.new", "GET", "/fast", backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"));
    sender->setHttpIP(kBase, "/slow");
    sender->doGetAsyncConnnect_RequestWithType("FIRST");
    // back() is the operation just queued, so it has to be taken before the same sender queues
    // another.
    auto first = sender->operationArray().back();
    otherSender->setHttpIP(kBase, "/fast");
    otherSender->doGetAsyncConnnect_RequestWithType("SECOND");
    auto second = otherSender->operationArray().back();

    ASSERT_TRUE(loop.runUntil([&] { return first->isExecuting(); }));
    // Waiting until the first call has reached the server makes the next check meaningful: the
    // second has had its chance to start and is held back by the queue, not merely late.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // While the first is held on the server, the second waits its turn.
    EXPECT_FALSE(second->isExecuting());
    EXPECT_EQ(PublicHttpNetworkQueue::networkQueueInstance().operationQueue()->maxConcurrentOperationCount(), 1);
    gate.open();
    ASSERT_TRUE(waitForHeard(*screen, 1) && waitForHeard(*other, 1));
    const auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].target, "/slow");
    // The log is in order of arrival, so the quick reply did not overtake the slow one, although
    // another sender asked for it.
    EXPECT_EQ(log[1].target, "/fast");
    EXPECT_EQ(screen->heard[0].type, "FIRST");
    EXPECT_EQ(other->heard[0].type, "SECOND");
}

TEST_F(QueuedSenderTest, NothingIsHeardAfterTheDelegateIsClearedTheCallCancelledOrTheSenderGone) {
    server.handle("host.new", "GET", "/held", gate.handler(backend::Reply::json(R"({"errorCode":0,"errorMsg":""})")));
    server.route("host.new", "GET", "/quick", backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"));

    sender->setHttpIP(kBase, "/held");
    sender->doGetAsyncConnnect_RequestWithType("HELD");
    auto held = sender->operationArray().back();
    sender->setHttpIP(kBase, "/quick");
    sender->doGetAsyncConnnect_RequestWithType("QUEUED");
    auto queued = sender->operationArray().back();
    // Once a current request exists the first call is under way, so the cancel below meets one
    // call in flight and one still queued.
    ASSERT_TRUE(loop.runUntil([&] { return held->currentRequest() != nullptr; }));
    // Left pending on purpose, to show that cancelling also empties parameters not yet used by a
    // call.
    sender->add_PostData(base::Value("x"), "k");
    sender->canceAllOperation_NetworkRequest();
    EXPECT_TRUE(sender->paramDic().empty());
    // Opened after the cancel, so the held reply arrives for an operation that is already
    // cancelled and must be dropped.
    gate.open();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(held->isCancelled() && queued->isCancelled());
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_EQ(queued->currentRequest(), nullptr);  // the queued one never went out

    // A cleared delegate drops the reply in flight.
    sender->doGetAsyncConnnect_RequestWithType("DROPPED");
    sender->setDelegateMainDisclose();
    ASSERT_TRUE(loop.settle());
    const auto log = server.requests();
    // The address is still /quick from the earlier call, and the cancelled one was never sent. A
    // /quick in the log therefore belongs to this call: it went out and only its reply was
    // dropped.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& r) { return r.target == "/quick"; }));
    EXPECT_TRUE(screen->heard.empty());

    // A sender that goes away cancels its calls; nothing reaches its screen.
    auto lateScreen = std::make_shared<Screen>();
    auto lateSender = makeSender(lateScreen);
    lateSender->setHttpIP(kBase, "/quick");
    lateSender->doGetAsyncConnnect_RequestWithType("GONE");
    // This copy keeps the operation alive after its sender is gone, so its final state can still
    // be read.
    auto gone = lateSender->operationArray().back();
    lateSender.reset();
    ASSERT_TRUE(loop.settle());
    // On a loaded machine the call may have been answered on its queue's
    // thread before the sender went; either way its reply is never heard.
    EXPECT_TRUE(gone->isCancelled() || gone->isFinished());
    EXPECT_TRUE(lateScreen->heard.empty());
}

TEST_F(QueuedSenderTest, ASenderDroppedWhileItsCallIsOnTheWireLeavesNoWorkBehind) {
    server.handle("host.new", "GET", "/held", gate.handler(backend::Reply::json(R"({"errorCode":0,"errorMsg":""})")));
    sender->setHttpIP(kBase, "/held");
    sender->doGetAsyncConnnect_RequestWithType("HELD");
    auto held = sender->operationArray().back();
    ASSERT_TRUE(loop.runUntil([&] { return held->currentRequest() != nullptr; }));
    // Drops the fixture's own sender while the gate holds the reply, so the operation has to
    // finish without it.
    sender.reset();
    gate.open();
    EXPECT_TRUE(loop.settle());
    EXPECT_TRUE(held->isCancelled());
    EXPECT_TRUE(screen->heard.empty());
}

TEST_F(QueuedSenderTest, ACallSkippedWhenItsTurnComesEmptiesTheParametersAndSendsNothing) {
    // The operation is built by hand and cancelled before its turn, then passed straight to the
    // step that would send it. This reaches the skip without depending on queue timing.
    auto operation = PublicNSOperation::initWithTarget([](PublicNSOperation&) {});
    operation->setRequestUrl(std::string(kBase) + "/skipped");
    operation->cancel();
    sender->add_PostData(base::Value("x"), "k");
    SendPublicNetworkRequest::getSynchronousLoadPostRequest(sender, *operation);
    loop.runUntilIdle();
    // The skipped path has to clear the parameters too, or the pair "k" would go out with the next
    // call.
    EXPECT_TRUE(sender->paramDic().empty());
    EXPECT_EQ(operation->currentRequest(), nullptr);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(screen->heard.empty());
}

// Needs no server or loop. Setting the flag back to false shows that it is an ordinary value and
// not a latch that stays set after the first cancel.
TEST(PublicHttpNetworkRequestTest, TheCancelFlagTakesTheValueGiven) {
    auto request = PublicHttpNetworkRequest::create();
    EXPECT_FALSE(request->cancle());
    request->changeCancle(true);
    EXPECT_TRUE(request->cancle());
    request->changeCancle(false);
    EXPECT_FALSE(request->cancle());
}
