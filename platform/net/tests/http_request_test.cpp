// The HTTP client package: asynchronous GET with retries, form POST.

#include "platform/foundation/StringEncoding.h"
#include "platform/net/http/FormDataRequest.h"
#include "platform/net/http/HTTPRequest.h"
#include "platform/net/tests/NetFixture.h"

namespace {

using backend::Reply;

// Sends requests through the package to a local backend server and checks both ends: what the
// caller gets back and what the server logged. The delegate below turns each ending into one word
// in a list. An asynchronous test therefore installs its route, starts the request, runs the main
// loop until the list is no longer empty, and then reads status, text, error or retry count from
// the request. Synchronous starts need no loop: the request is read as soon as the call returns.
class Listener : public net::HTTPRequestDelegate {
public:
    void requestFinished(net::HTTPRequest&) override { note("finished"); }
    void requestFailed(net::HTTPRequest&) override { note("failed"); }
    std::vector<std::string> events;
    bool onMainThread = true;

private:
    // The flag is and-ed with its old value, so one call off the main thread turns it false for
    // good, however many later calls arrive on the right thread.
    void note(std::string event) {
        events.push_back(std::move(event));
        onMainThread = onMainThread && rt::isMainThread();
    }
};

class HTTPRequestTest : public nettest::NetTest {
protected:
    // The default user agent is static state shared by all requests in the process. It is set here
    // and cleared in TearDown, so it does not leak into tests of other fixtures.
    void SetUp() override {
        NetTest::SetUp();
        net::HTTPRequest::setDefaultUserAgentString("QuviMarsk 2.1 (iPhone; iPhone OS 7.0; zh_CN)");
    }
    void TearDown() override {
        net::HTTPRequest::setDefaultUserAgentString(std::nullopt);
        NetTest::TearDown();
    }
    // The test framework builds a new fixture object for each test, so the event list starts
    // empty. The waits below rely on that.
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(HTTPRequestTest, an_asynchronous_get_finishes_on_the_main_thread_whatever_the_status) {
    const std::string text = "城市: 北京";
    // The body is GBK text sent with gzip encoding, so getting the original text back takes two
    // steps in order: inflate the bytes, then decode them with the charset named in Content-Type.
    server.route("geocoder.maps.test", "GET", "/geocoder",
                 Reply{.status = 404,
                       .contentType = "application/json; charset=GBK",
                       .body = base::toString(*fnd::dataUsingEncoding(text, fnd::StringEncoding::GBK)),
                       .encoding = backend::Encoding::Gzip});
    auto request = net::HTTPRequest::requestWithURL(url("http://geocoder.maps.test/geocoder?output=json"));
    request->setDelegate(listener);
    request->setTimeOutSeconds(20);
    request->startAsynchronous();

    ASSERT_TRUE(loop.runUntil([&] { return !listener->events.empty(); }));
    // Comparing the whole list also rules out a second callback. A 404 counts as finished because
    // a complete reply arrived; the caller has to look at the status code.
    EXPECT_EQ(listener->events, std::vector<std::string>{"finished"});
    EXPECT_TRUE(listener->onMainThread);
    EXPECT_EQ(request->responseStatusCode(), 404);
    EXPECT_EQ(request->responseString(), text);
    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.header("User-Agent"), "QuviMarsk 2.1 (iPhone; iPhone OS 7.0; zh_CN)");
    // The test sets no such header, so the request asks for gzip by itself.
    EXPECT_EQ(sent.header("Accept-Encoding"), "gzip");
}

TEST_F(HTTPRequestTest, reply_text_defaults_to_iso_8859_1) {
    // The content type names no charset. The single byte E9 is é in ISO 8859-1 but is not valid
    // UTF-8 on its own, so the expected text appears only if the reply is converted from ISO
    // 8859-1.
    server.route("grid.quvimarsk.test", "GET", "/Json", Reply{.contentType = "text/html", .body = "caf\xe9"});
    auto request = net::HTTPRequest::requestWithURL(url("http://grid.quvimarsk.test/Json"));
    request->startSynchronous();
    EXPECT_EQ(request->responseString(), "café");
}

TEST_F(HTTPRequestTest, a_time_out_is_retried_up_to_the_count_then_fails) {
    int calls = 0;
    // Only the first call is slow: its reply is held for 2 seconds against a limit of 1, so
    // attempt one times out and attempt two gets its answer at once.
    server.handle("geocoder.maps.test", "GET", "/slow", [&](const backend::RecordedRequest&) {
        return ++calls == 1 ? Reply{.body = "late", .delaySeconds = 2} : Reply::text("second try");
    });
    auto request = net::HTTPRequest::requestWithURL(url("http://geocoder.maps.test/slow"));
    request->setDelegate(listener);
    request->setTimeOutSeconds(1);
    request->setNumberOfTimesToRetryOnTimeout(20);
    request->startAsynchronous();

    ASSERT_TRUE(loop.runUntil([&] { return !listener->events.empty(); }));
    EXPECT_EQ(listener->events, std::vector<std::string>{"finished"});
    // This counts the retries made, not the 20 allowed: one time-out, one retry, then success
    // gives 1. The single event above shows that the timed-out attempt was not reported to the
    // delegate.
    EXPECT_EQ(request->retryCount(), 1);
    EXPECT_EQ(request->responseString(), "second try");

    server.route("geocoder.maps.test", "GET", "/never", Reply{.fault = backend::Fault::Hang});
    auto failing = net::HTTPRequest::requestWithURL(url("http://geocoder.maps.test/never"));
    // The first listener already holds "finished", which would end the next wait before this
    // request had done anything.
    auto failListener = std::make_shared<Listener>();
    failing->setDelegate(failListener);
    // No retry count is set on this request, so its first time-out is final and the count stays 0.
    failing->setTimeOutSeconds(0.5);
    failing->startAsynchronous();
    ASSERT_TRUE(loop.runUntil([&] { return !failListener->events.empty(); }));
    EXPECT_EQ(failListener->events, std::vector<std::string>{"failed"});
    EXPECT_EQ(failing->retryCount(), 0);
    EXPECT_TRUE(net::isTimeout(*failing->error()));
}

TEST_F(HTTPRequestTest, clearing_the_delegates_and_cancelling_silences_the_request) {
    server.route("geocoder.maps.test", "GET", "/hang", Reply{.fault = backend::Fault::Hang});
    auto request = net::HTTPRequest::requestWithURL(url("http://geocoder.maps.test/hang"));
    request->setDelegate(listener);
    request->startAsynchronous();
    loop.runUntilIdle();  // starts the load
    // Waiting until the server has logged the request makes the cancel hit a load that is really
    // in flight, not one still to be sent.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));

    request->clearDelegatesAndCancel();
    // A callback already posted to the loop would run here. Without this pass the empty list below
    // would prove little.
    loop.runUntilIdle();

    EXPECT_TRUE(listener->events.empty());
    EXPECT_TRUE(request->isCancelled());

    server.route("geocoder.maps.test", "GET", "/slow", Reply{.body = "late", .delaySeconds = 5});
    auto other = net::HTTPRequest::requestWithURL(url("http://geocoder.maps.test/slow"));
    other->setDelegate(listener);
    other->startAsynchronous();
    loop.runUntilIdle();  // the load is under way
    // Plain cancel keeps the delegate, unlike the call above. The loop is not run before the next
    // check, so the failure has to be delivered inside cancel itself.
    other->cancel();
    EXPECT_EQ(listener->events, std::vector<std::string>{"failed"});
    EXPECT_EQ(other->error()->code, net::kURLErrorCancelled);
}

TEST_F(HTTPRequestTest, a_form_post_sends_its_fields_in_order_url_encoded_as_utf8) {
    server.route("coach.operator.test", "POST", "/order", Reply{.contentType = "application/json; charset=utf-8",
                                                                .body = R"({"status":1,"msg":"成功"})"});
    auto form = net::FormDataRequest::requestWithURL(url("http://coach.operator.test/order"));
    // The value holds characters that carry meaning in a form body. Unescaped, the & would start a
    // new field, just as the = in the next value could be taken for a separator.
    form->addPostValue("name", "张三 & co");
    form->addPostValue("a", "1=2/3?");
    // A repeated name must give a second field at the end, not replace the first value, so the
    // fields cannot be kept in a map keyed by name.
    form->addPostValue("name", "again");
    form->startSynchronous();

    ASSERT_FALSE(form->error());
    EXPECT_EQ(form->responseString(), R"({"status":1,"msg":"成功"})");
    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    // 张 is the UTF-8 bytes E5 BC A0 and becomes %E5%BC%A0. A space becomes %20, not a plus sign.
    EXPECT_EQ(sent.body, "name=%E5%BC%A0%E4%B8%89%20%26%20co&a=1%3D2%2F3%3F&name=again");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // All values of the header are compared, so a duplicate Content-Length would fail here. The
    // length counts the encoded bytes.
    EXPECT_EQ(sent.headerValues("Content-Length"), std::vector<std::string>{std::to_string(sent.body.size())});
    // The test sets no time-out on the form, so this reads the default.
    EXPECT_EQ(form->timeOutSeconds(), 10);
}

}  // namespace
