/*
 * Runs web-service calls and plain downloads against a local server and checks what reaches the
 * server and what the delegate hears. An operation is given a delegate, started with
 * doAsyncConnnect and loaded on the manager's queue, and its outcome is then delivered on the main
 * thread. Tests therefore run the main loop until the recorder has enough calls, and settle it
 * before claiming that nothing arrived. Where timing matters, the server's answers are held back
 * until the test has cancelled or counted the loads. The fixture starts the server and maps the
 * host names to its port first, and frees the shared manager last.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/storage/DownloadManager.h"
#include "app/storage/DownloadOperation.h"
#include "app/storage/WSOperation.h"
#include "app/util/TextURLConversions.h"
#include "backend/Server.h"
#include "backend/testing/ReplyGate.h"
#include "platform/net/HostMap.h"
#include "platform/runloop/Thread.h"
#include "app/storage/tests/StorageFixture.h"

namespace {

using namespace std::chrono_literals;

// Records what a screen would hear, and on which thread.
class Recorder : public WSOperationDelegate, public DownloadOperationDelegate {
public:
    void wsopt(WSOperation& op, const base::Value& info) override {
        infos.push_back(info);
        // Once false, onMain stays false, so a single callback off the main thread is remembered.
        // The raw-bytes callback and the download error callback do not update it.
        onMain = onMain && rt::isMainThread();
    }
    bool wsopt(WSOperation& op, const fnd::Error& error) override {
        errors.push_back(error);
        onMain = onMain && rt::isMainThread();
        // True tells the operation that the error has been dealt with, which keeps its handleError
        // hook from running.
        return true;
    }
    // wsopt:completedWithJsonData: the raw bytes, before any verdict.
    void wsopt(WSOperation& op, const base::Data& data) override {
        raws.push_back(base::toString(data));
        // This is meaningful for a recorder that serves one call. With two calls, the second one's
        // raw bytes may rightly come after the first one's verdict and would turn it false.
        rawFirst = rawFirst && infos.empty() && errors.empty();
    }
    void operation(DownloadOperation& op, const base::Data& data) override {
        datas.push_back(base::toString(data));
        onMain = onMain && rt::isMainThread();
    }
    bool operation(DownloadOperation& op, const fnd::Error& error) override {
        errors.push_back(error);
        return true;
    }
    std::optional<fnd::Error> operation(DownloadOperation& op, const net::URLResponse& response) override {
        // An error returned here refuses the reply: its body is not delivered, and the same error
        // comes back through the error callback.
        if (veto) return fnd::Error("veto", 7);
        return std::nullopt;
    }
    // Raw replies are left out, so one web-service call counts once, by its verdict, although the
    // delegate hears from it twice.
    std::size_t calls() const { return infos.size() + errors.size() + datas.size(); }

    std::vector<base::Value> infos;
    std::vector<fnd::Error> errors;
    std::vector<std::string> datas;
    std::vector<std::string> raws;
    bool rawFirst = true;
    bool onMain = true;
    bool veto = false;
};

class WebServiceTest : public StorageFixture {
protected:
    WebServiceTest() {
        EXPECT_TRUE(server.start());
        // Built after start(), because it needs the server's port, and kept as a member so that
        // the mapping lasts for the whole test.
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
    }
    ~WebServiceTest() override {
        // Outcomes still waiting for the main loop are run off while the recorder and the server
        // exist. Only then is the shared manager freed, so the next test does not inherit its
        // operations; the test that expects a first index of 1 relies on a fresh manager.
        loop.settle();
        DownloadManager::freeInstance();
    }

    // Creates, fills and starts a call in one step. Fields must be added before doAsyncConnnect,
    // since the body is sent from then on. Tests may drop the returned pointer and still get the
    // outcome.
    std::shared_ptr<WSOperation> call(std::int32_t type, base::Dictionary fields = {}) {
        auto op = WSOperation::operationWithType(type, recorder);
        for (const auto& [key, value] : fields) op->addPostData(key, value);
        op->doAsyncConnnect();
        return op;
    }
    bool waitForCalls(std::size_t count) {
        // The loop has to run while waiting, because outcomes are delivered on the main thread.
        // The test is "at least count", so a surplus call passes here and has to be caught by an
        // exact size check afterwards.
        return loop.runUntil([&] { return recorder->calls() >= count; });
    }

    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
    // The fixture keeps the recorder alive; a web-service call refers to its delegate weakly and
    // would have nobody to tell once this pointer let go.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

}  // namespace

TEST_F(WebServiceTest, ACallWithoutFieldsSendsTheMethodAndTheAppVersionOnly) {
    server.route("host.old", "POST", "/Json", backend::Reply::html(R"({"errorCode":0,"list":[]})"));
    // The number selects the service method: 5 sends GetHelpList here, and 3 sends SaveFeedback in
    // the next test.
    call(5);
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_EQ(recorder->infos.size(), 1u);
    EXPECT_TRUE(recorder->onMain);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.role, "host.old");
    EXPECT_EQ(sent.target, "/Json");
    EXPECT_EQ(sent.body, "method=GetHelpList&appVersion=2.1");
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(sent.body.size()));
    EXPECT_EQ(sent.header("User-Agent"), "rask");
    EXPECT_EQ(sent.header("Accept-Encoding"), "gzip");
    EXPECT_EQ(sent.header("Content-Type"), std::nullopt) << "the call sets no content type";
    EXPECT_EQ(sent.method, "POST");
}

// Typed text cannot add or change fields: every value is percent-encoded.
TEST_F(WebServiceTest, FieldValuesAreEncodedSoTypedTextCannotAddFields) {
    server.route("host.old", "POST", "/Json", backend::Reply::html(R"({"errorCode":0})"));
    // Left unescaped, the feedback text would end its own field at the first & and add a second
    // method field to the form.
    call(3, base::Dictionary{{"UserFeedback", "a&method=LoginIn&x=1+1 50%"},
                             {"PhoneNumber", "中文"},
                             {"plainText", false},
                             {"flag", true}});
    ASSERT_TRUE(waitForCalls(1));
    const auto sent = server.requests().at(0);
    // The method comes first, the call's fields follow in the order given, and appVersion closes
    // the body. A plus becomes %2B and a space %20, because form decoding reads a bare plus as a
    // space. The two Chinese characters are six UTF-8 bytes, hence six escapes, and booleans
    // travel as 0 and 1.
    EXPECT_EQ(sent.body,
              "method=SaveFeedback&UserFeedback=a%26method%3DLoginIn%26x%3D1%2B1%2050%25"
              "&PhoneNumber=%E4%B8%AD%E6%96%87&plainText=0&flag=1&appVersion=2.1");
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(sent.body.size()));
    auto pairs = sent.formPairs();
    // The pairs are method, four fields and appVersion. Had the two & signs in the feedback
    // survived, there would be eight.
    ASSERT_EQ(pairs.size(), 6u);
    EXPECT_EQ(pairs[1].second, "a&method=LoginIn&x=1+1 50%");
    EXPECT_EQ(pairs[2].second, "中文");
}

TEST_F(WebServiceTest, RepliesAreTestedForContentTypeJsonAndErrorCode) {
    struct Case {
        const char* name;
        backend::Reply reply;
        std::optional<std::int64_t> errorCode;  // nothing: success
        // For code 10001 an empty value here means that the error must carry no description at
        // all; for the other codes the description is then not checked.
        std::optional<std::string> description;
    };
    // The verdict is reached in steps. The content type comes first: application/json is refused
    // with 10000, or with 10003 when the status is 500. An accepted body must then be a JSON
    // object, or the result is 10002. Last, a nonzero errorCode gives 10001, while a missing one
    // counts as success. The status alone does not fail a call: html with 500 still succeeds.
    std::vector<Case> cases = {
        {"success", backend::Reply::html(R"({"errorCode":0,"a":1})"), std::nullopt, std::nullopt},
        {"no errorCode", backend::Reply::html(R"({"a":1})"), std::nullopt, std::nullopt},
        {"xml type", backend::Reply::xml(R"({"a":1})"), std::nullopt, std::nullopt},
        {"server error", backend::Reply::html(R"({"errorCode":3,"errorMessage":"失败"})"), 10001, "失败"},
        {"server error without text", backend::Reply::html(R"({"errorCode":3})"), 10001, std::nullopt},
        {"server error with a null text", backend::Reply::html(R"({"errorCode":3,"errorMessage":null})"), 10001,
         std::nullopt},
        {"server error with a number as text", backend::Reply::html(R"({"errorCode":3,"errorMessage":7})"), 10001,
         std::nullopt},
        {"not json", backend::Reply::html("<html>error</html>"), 10002, std::nullopt},
        {"array", backend::Reply::html("[1,2]"), 10002, std::nullopt},
        {"json type", backend::Reply::json(R"({"errorCode":0})"), 10000,
         "Unexpected response MIME type to WS call:application/json"},
        {"json type with 500", backend::Reply::json(R"({"errorCode":0})", 500), 10003, std::nullopt},
        {"html with 500", backend::Reply::html(R"({"errorCode":0})", 500), std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case starts the counts at zero; otherwise the wait below would
        // be met by the previous case's outcome.
        recorder = std::make_shared<Recorder>();
        server.route("host.old", "POST", "/Json", c.reply);
        call(8);
        ASSERT_TRUE(waitForCalls(1));
        // Both codes turn the reply away by its type, before the body is handed on, so no raw
        // bytes are expected.
        const bool refusedByType = c.errorCode == 10000 || c.errorCode == 10003;
        EXPECT_EQ(recorder->raws.size(), refusedByType ? 0u : 1u) << "the raw reply reaches the delegate once";
        EXPECT_TRUE(recorder->rawFirst) << "the raw reply comes before the verdict";
        // A body that cannot be used as JSON still reaches the delegate unchanged before the error
        // does.
        if (c.errorCode == 10002 && !recorder->raws.empty()) {
            EXPECT_TRUE(recorder->raws[0] == "<html>error</html>" || recorder->raws[0] == "[1,2]");
        }
        if (!c.errorCode) {
            EXPECT_EQ(recorder->infos.size(), 1u);
            continue;
        }
        ASSERT_EQ(recorder->errors.size(), 1u);
        const auto& error = recorder->errors[0];
        EXPECT_EQ(error.domain, "");
        EXPECT_EQ(error.code, *c.errorCode);
        if (c.description) {
            EXPECT_EQ(error.userInfo.get(fnd::Error::kLocalizedDescriptionKey), base::Value(*c.description));
        } else if (c.errorCode == 10001) {
            // A message that is absent, null or a number such as 7 is left out instead of being
            // turned into text.
            EXPECT_FALSE(error.userInfo.contains(fnd::Error::kLocalizedDescriptionKey));
        }
    }
}

TEST_F(WebServiceTest, ADelegateThatCancelsHearsNothingMore) {
    server.route("host.old", "POST", "/Json", backend::Reply::html(R"({"errorCode":0})"));
    // This answer is held back until the delegate has cancelled.
    backend::testing::ReplyGate gate;
    // Both calls post to /Json. The method in this key sends the type 28 call to the gate and
    // leaves the type 5 call to the plain route above.
    server.handle("host.old", "POST", "/Json?method=GetMyNotice", gate.handler(backend::Reply::html(R"({"errorCode":0})")));
    call(28);  // still loading when cancelled
    call(5);   // may already have ended on its queue thread
    // Both requests must be under way before the cancel. The main loop must not run until then, or
    // the second call's outcome could already have been delivered.
    ASSERT_TRUE(server.waitForRequests(2, 5000ms));
    DownloadOperation::cancelDownloadByDelegate(recorder.get());
    gate.open();
    // Settling gives any outcome still pending its chance to arrive; without it, a count of zero
    // would prove nothing.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(recorder->calls(), 0u);
}

TEST_F(WebServiceTest, ACancelStopsTheOutcomeOfALoadThatHasAlreadyLeftTheQueue) {
    // The canned load ends on its queue thread and leaves the queue; its
    // outcome is still waiting for the main loop when the delegate cancels.
    auto manager = DownloadManager::defaultManager();
    auto canned = DownloadOperation::create(manager, std::make_shared<DownloadRequest>());
    // The operation answers itself with these bytes, so the test needs no route and no server
    // reply.
    canned->setFakeData(base::toData("canned"));
    canned->setDelegate(recorder);
    canned->doAsyncConnnect();
    // This blocks the main thread without running its loop, so the load can finish while its
    // outcome stays undelivered.
    manager->queue()->waitUntilAllOperationsAreFinished();
    ASSERT_EQ(manager->queue()->operationCount(), 0u);
    // The queue is empty by now, so a cancel that only searched the queue would miss this
    // operation and the outcome would still be delivered.
    DownloadOperation::cancelDownloadByDelegate(recorder.get());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(recorder->calls(), 0u);
    // Cancelling suppresses the callback but does not undo the load, which still reads as
    // finished.
    EXPECT_TRUE(canned->isLoadFinished());
}

// A screen cancels its calls from its destructor, when its weak hold on
// itself has already ended.
struct CancelsWhenReleased : Recorder {
    // The match is made by address, as the object can no longer be locked through a weak pointer.
    // The Recorder part is destroyed only after this body, so the address is still valid here.
    ~CancelsWhenReleased() override { DownloadOperation::cancelDownloadByIdentity(this); }
};

TEST_F(WebServiceTest, ADelegateCancellingFromItsDestructorStopsItsCallsOnly) {
    // Neither request gets an answer, so neither operation can end by itself, and a cancelled
    // state can only come from the destructor.
    server.route("host.old", "POST", "/Json?method=GetMyNotice", backend::Reply{.fault = backend::Fault::Hang});
    auto screen = std::make_shared<CancelsWhenReleased>();
    auto mine = WSOperation::operationWithType(28, screen);
    auto other = WSOperation::operationWithType(28, recorder);
    mine->doAsyncConnnect();
    other->doAsyncConnnect();
    ASSERT_TRUE(server.waitForRequests(2, 5000ms));
    ASSERT_FALSE(mine->isCancelled());

    // This drops the last strong reference. If the operation held its delegate strongly, the
    // destructor would not run here and the call would go on.
    screen.reset();
    EXPECT_TRUE(mine->isCancelled());
    EXPECT_FALSE(other->isCancelled());
    server.stop();  // lets the held requests end
}

TEST_F(WebServiceTest, TheGridChannelMovesTheHostForCallsMadeAfterwards) {
    server.route("host.old", "POST", "/Json", backend::Reply::html(R"({"errorCode":0})"));
    server.route("host.grid", "POST", "/Json", backend::Reply::html(R"({"errorCode":0})"));
    // A call fixes its host when it is created. This one is started after the switch, yet goes to
    // host.old, while the call created later goes to host.grid.
    auto early = WSOperation::operationWithType(6, recorder);
    GlobalStatus::leaveGridChannel();  // never entered: nothing changes
    EXPECT_EQ(GlobalStatus::currentWSHost(), "old.quvimarsk.test");
    GlobalStatus::enterGridChannel();
    // Entering twice must not save the grid host over the old one, or leaving would have nowhere
    // else to return to.
    GlobalStatus::enterGridChannel();
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());
    early->doAsyncConnnect();
    call(6);
    ASSERT_TRUE(waitForCalls(2));
    // The two requests may arrive in either order, so the roles are compared as a multiset.
    std::multiset<std::string> roles;
    for (const auto& r : server.requests()) roles.insert(r.role);
    EXPECT_EQ(roles, (std::multiset<std::string>{"host.grid", "host.old"}));

    // The temporary leave shows the old host and the matching enter brings the grid host back. The
    // saved host survives the round trip, as the full leave below still restores it.
    GlobalStatus::leaveGridChannelForTemp();
    EXPECT_EQ(GlobalStatus::currentWSHost(), "old.quvimarsk.test");
    GlobalStatus::enterGridChannleFromTemp();
    EXPECT_EQ(GlobalStatus::currentWSHost(), "grid.quvimarsk.test");
    GlobalStatus::leaveGridChannel();
    EXPECT_EQ(GlobalStatus::currentWSHost(), "old.quvimarsk.test");  // saved once, restored

    // A saved host that is neither of the service's two normal hosts is not
    // restored: leaving keeps the grid host.
    GlobalStatus::setCurrentWSHost("elsewhere.test:81");
    GlobalStatus::enterGridChannel();
    GlobalStatus::leaveGridChannel();
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    EXPECT_EQ(GlobalStatus::currentWSHost(), "grid.quvimarsk.test");
}

TEST_F(WebServiceTest, TheQueueRunsTenLoadsAtOnceAndTheEleventhWaits) {
    // Every answer is held back until the test has seen ten loads running.
    std::promise<void> release;
    // A shared future, since several handler calls wait for the one release at the same time.
    auto released = release.get_future().share();
    server.handle("host.old", "GET", "/file", [released](const backend::RecordedRequest&) {
        // The time limit lets the handlers return even if the test fails before it releases them.
        released.wait_for(std::chrono::seconds(10));
        return backend::Reply::text("ok");
    });
    auto manager = DownloadManager::defaultManager();
    std::vector<std::uint64_t> indexes;
    for (int i = 0; i < 11; ++i) indexes.push_back(manager->addURLStr("http://old.quvimarsk.test/file", recorder, {}));
    // Indexes are given out when a load is added, starting at 1, so the waiting eleventh load
    // already has its number.
    EXPECT_EQ(indexes.front(), 1u);
    EXPECT_EQ(indexes.back(), 11u);
    ASSERT_TRUE(server.waitForRequests(10, 5000ms));
    // Ten unanswered requests fill the queue. The eleventh can reach the server only after one of
    // them has ended.
    EXPECT_EQ(server.requests().size(), 10u);
    release.set_value();
    ASSERT_TRUE(waitForCalls(11));
    EXPECT_EQ(recorder->datas, std::vector<std::string>(11, "ok"));
    EXPECT_TRUE(recorder->onMain);
}

TEST_F(WebServiceTest, OperationIndexesVetoesAndCannedReplies) {
    auto bare = DownloadOperation::create();
    EXPECT_EQ(bare->optIndex(), 0u);
    // Without a manager the operation is not queued; 0 is the index that stands for no operation.
    EXPECT_EQ(bare->doAsyncConnnect(), 0u);

    server.route("host.old", "GET", "/file", backend::Reply::text("body"));
    recorder->veto = true;
    auto manager = DownloadManager::defaultManager();
    auto index = manager->addURLStr("http://old.quvimarsk.test/file", recorder, base::Dictionary{{"k", 1}});
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].domain, "veto");  // its own error back, no bytes
    EXPECT_TRUE(recorder->datas.empty());

    manager->cancelDownloadByDelegate(recorder.get(), 0);  // index 0 cancels nothing
    EXPECT_GT(index, 0u);

    auto canned = DownloadOperation::create(manager, std::make_shared<DownloadRequest>());
    canned->setFakeData(base::toData("canned"));
    canned->setDelegate(recorder);
    // The veto is still on, yet the bytes arrive: a canned load has no server response for the
    // delegate to refuse.
    canned->doAsyncConnnect();
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(recorder->datas, std::vector<std::string>{"canned"});

    // An index may be passed as a number or as text, and both forms of 12 give 12. A null pointer
    // or a value of another type, such as an array, gives 0.
    const base::Value twelve(12), twelveText("12"), other(base::Array{});
    EXPECT_EQ(DownloadOperation::operationIndexFromObject(nullptr), 0u);
    EXPECT_EQ(DownloadOperation::operationIndexFromObject(&twelve), 12u);
    EXPECT_EQ(DownloadOperation::operationIndexFromObject(&twelveText), 12u);
    EXPECT_EQ(DownloadOperation::operationIndexFromObject(&other), 0u);

    auto counted = DownloadManager::create();
    // The count does not drop below zero: it goes 0, 1, 0. Without that floor it would go -1, 0,
    // -1 and the last check would fail.
    counted->decOperationCount();
    counted->incOperationCount();
    counted->decOperationCount();
    EXPECT_EQ(counted->optCount(), 0);
}

namespace {

// A request that would write its one body field as the body, as the old web
// service's requests do when their call builds them.
class FieldBodyRequest : public DownloadRequest {
public:
    using DownloadRequest::DownloadRequest;
    // Running this hook would replace the body with the "text" field. Without such a field the
    // existing body stays, though the method still becomes POST.
    void buildHttpBody() override {
        setHTTPMethod("POST");
        if (const base::Value* text = getPostObject("text")) setHTTPBody(text->stringValue());
    }
};

// An operation that counts the errors its delegate left to it.
class CountingOperation : public DownloadOperation {
public:
    static std::shared_ptr<CountingOperation> make(std::shared_ptr<DownloadManager> manager,
                                                   std::shared_ptr<DownloadRequest> request) {
        return std::shared_ptr<CountingOperation>(new CountingOperation(std::move(manager), std::move(request)));
    }
    // Takes the place of the base class's handling, so the test sees exactly which errors reached
    // the hook.
    void handleError(const fnd::Error& error) override { handled.push_back(error.domain); }
    std::vector<std::string> handled;

private:
    using DownloadOperation::DownloadOperation;
};

// Vetoes every reply and leaves the error to the operation.
class Refuser : public DownloadOperationDelegate {
public:
    void operation(DownloadOperation&, const base::Data&) override { ++datas; }
    bool operation(DownloadOperation&, const fnd::Error&) override {
        ++errors;
        return false;
    }
    std::optional<fnd::Error> operation(DownloadOperation&, const net::URLResponse&) override {
        return fnd::Error("refused", 3);
    }
    int datas = 0;
    int errors = 0;
};

}  // namespace

TEST_F(WebServiceTest, AnAddedRequestIsLoadedItselfAsItStands) {
    // The body hook is the web-service call's step; a plain download sends
    // the request object with the method and body it was given.
    server.route("host.old", "POST", "/form", backend::Reply::text("sent"));
    auto request = std::make_shared<FieldBodyRequest>(ToNSURLRequest::toURLRequest("http://old.quvimarsk.test/form"));
    request->setHTTPMethod("POST");
    request->setHTTPBody(std::string_view("as given"));
    // The field is the bait: if adding the request ran buildHttpBody, the server would receive
    // "hello" instead of "as given".
    request->addPostData("text", base::Value("hello"));
    EXPECT_GT(DownloadManager::defaultManager()->addRequest(request, recorder, std::nullopt), 0u);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(recorder->datas, std::vector<std::string>{"sent"});
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].body, "as given");
}

TEST_F(WebServiceTest, CancellingByIndexStopsExactlyThatLoad) {
    // The answers are held back until the second load has been cancelled.
    std::promise<void> release;
    auto released = release.get_future().share();
    server.handle("host.old", "GET", "/file", [released](const backend::RecordedRequest&) {
        released.wait_for(std::chrono::seconds(10));
        return backend::Reply::text("ok");
    });
    auto manager = DownloadManager::defaultManager();
    const auto first = manager->addURLStr("http://old.quvimarsk.test/file", recorder, {});
    const auto second = manager->addURLStr("http://old.quvimarsk.test/file", recorder, {});
    ASSERT_NE(first, second);
    // Both loads share one delegate, so the index is what singles out the second. Both are still
    // unanswered at this point.
    DownloadOperation::cancelDownloadByDelegate(recorder.get(), second);
    release.set_value();
    ASSERT_TRUE(waitForCalls(1));
    // The first outcome is already in. Settling gives a wrongly surviving second one time to show
    // up as another "ok".
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(recorder->datas, std::vector<std::string>{"ok"});
}

TEST_F(WebServiceTest, AnUnhandledErrorGoesToTheHookAndALoadWithoutRequestIsSilent) {
    server.route("host.old", "GET", "/file", backend::Reply::text("body"));
    auto manager = DownloadManager::defaultManager();
    auto refuser = std::make_shared<Refuser>();
    // Built by hand instead of through addURLStr, because the manager would create a plain
    // DownloadOperation without the counting hook.
    auto operation = CountingOperation::make(
        manager, std::make_shared<DownloadRequest>(ToNSURLRequest::toURLRequest("http://old.quvimarsk.test/file")));
    operation->setDelegate(refuser);
    operation->doAsyncConnnect();
    ASSERT_TRUE(loop.runUntil([&] { return !operation->handled.empty(); }));
    // The delegate is asked first, and its false passes the same error on to the hook. Each hears
    // of it once.
    EXPECT_EQ(refuser->errors, 1);
    EXPECT_EQ(refuser->datas, 0);
    EXPECT_EQ(operation->handled, std::vector<std::string>{"refused"});

    // A null request still gets an index, but it ends without data or an error, so a caller cannot
    // wait for a callback from it.
    auto empty = DownloadOperation::create(manager, nullptr);
    empty->setDelegate(recorder);
    EXPECT_GT(empty->doAsyncConnnect(), 0u);
    // An address that is no URL makes no request either: numbered, queued
    // and silent.
    EXPECT_GT(manager->addURLStr("http://old.quvimarsk.test/a file", recorder, std::nullopt), 0u);
    EXPECT_GT(manager->addURL(std::nullopt, recorder, std::nullopt), 0u);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(recorder->calls(), 0u);
    // The one request belongs to the refused load; the three operations without a usable address
    // did not contact the server.
    EXPECT_EQ(server.requests().size(), 1u);
}

namespace {

// A call that keeps the codes of the errors its WS delegate left to it.
class HookedCall : public WSOperation {
public:
    static std::shared_ptr<HookedCall> make(std::int32_t type, std::weak_ptr<WSOperationDelegate> delegate) {
        auto made = std::shared_ptr<HookedCall>(new HookedCall(WSRequest::requestWithType(type)));
        // The call is its own download delegate: it receives the download callbacks and turns them
        // into verdicts for the web-service delegate set on the next line. Both links are needed
        // for a reply to travel all the way.
        made->setDelegate(std::static_pointer_cast<DownloadOperationDelegate>(made));
        made->setWsDeleaget(std::move(delegate));
        return made;
    }
    void handleError(const fnd::Error& error) override { hooked.push_back(error.code); }
    std::vector<std::int64_t> hooked;

private:
    using WSOperation::WSOperation;
};

// Hears of success only; errors are left to the call.
class SuccessOnly : public WSOperationDelegate {
public:
    // The error callback is not overridden, so its default applies, and that leaves the error
    // unhandled.
    void wsopt(WSOperation&, const base::Value&) override { ++infos; }
    int infos = 0;
};

}  // namespace

TEST_F(WebServiceTest, AReplyErrorTheDelegateLeavesGoesToTheHookAndAHandledOneDoesNot) {
    struct Case {
        const char* name;
        std::string body;
        std::int64_t code;
    };
    const std::vector<Case> cases = {
        {"not json", "<html>error</html>", WSOperation::kNotJson},
        {"server error", R"({"errorCode":3})", WSOperation::kServerError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("host.old", "POST", "/Json", backend::Reply::html(c.body));
        // Held in a local variable because the call keeps only a weak reference to it.
        auto silent = std::make_shared<SuccessOnly>();
        auto left = HookedCall::make(5, silent);
        left->doAsyncConnnect();
        // The delegate records no errors, so the wait has to watch the hook instead of using
        // waitForCalls.
        ASSERT_TRUE(loop.runUntil([&] { return !left->hooked.empty(); }));
        EXPECT_EQ(left->hooked, std::vector<std::int64_t>{c.code});
        EXPECT_EQ(silent->infos, 0);

        recorder = std::make_shared<Recorder>();
        auto handled = HookedCall::make(5, recorder);
        handled->doAsyncConnnect();
        ASSERT_TRUE(waitForCalls(1));
        ASSERT_EQ(recorder->errors.size(), 1u);
        EXPECT_EQ(recorder->errors[0].code, c.code);
        // The reply is the same as before, but the recorder answers true, so the error stops at
        // the delegate.
        EXPECT_TRUE(handled->hooked.empty());
    }
}
