/*
 * Checks what GET and POST put on the wire: the escaped address, the query pairs, the headers, the
 * JSON body and its length. Requests go through the shared engine to a recording server, and
 * sendGET and sendPOST wait for the answer before they fetch the logged request. Tests with
 * several cases clear the log between them so that onlyRequest finds the current one. What a
 * server cannot see, such as the time-out and the cache policy, is read from requests built
 * directly by QVHTTPRequestManager.
 */
#include <limits>
#include <string>
#include <utility>

#include "EngineFixture.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/QueryString.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/URLError.h"

namespace {

using enginetest::EngineTest;
using enginetest::Recorder;

// The server's routes know this address as host.new, as the time-out test below shows.
const std::string kNew = "http://api.quvimarsk.test";

class ManagerTest : public EngineTest {
protected:
    backend::RecordedRequest sendGET(const std::string& address, const base::Dictionary* parameters) {
        Recorder recorder;
        // keep holds the operation beyond this helper's end; the recorder is local, so the answer
        // has to be awaited here.
        keep.push_back(QVHTTPRequestEngine::getInstance()->GET(address, parameters, recorder.success(), recorder.failure()));
        EXPECT_TRUE(waitFor(recorder));
        return onlyRequest();
    }
    backend::RecordedRequest sendPOST(const std::string& address, const base::Dictionary* parameters) {
        Recorder recorder;
        keep.push_back(QVHTTPRequestEngine::getInstance()->POST(address, parameters, recorder.success(), recorder.failure()));
        EXPECT_TRUE(waitFor(recorder));
        return onlyRequest();
    }
};

struct QueryCase {
    const char* what;
    std::string address;
    // nullopt is handed to GET as a null pointer, so it is a separate case from an empty
    // dictionary, though both leave the address without a question mark.
    std::optional<base::Dictionary> parameters;
    std::string target;  // as the server receives it
};

// Two rules meet here. Keys and values are raw text, so their separators are escaped: a&b=c
// becomes a%26b%3Dc. The address may be escaped already, so %20 stays as it is, while the percent
// of %zz starts no valid escape and becomes %25.
TEST_F(ManagerTest, GET_encodes_each_key_and_value_and_escapes_the_address_once) {
    const QueryCase cases[] = {
        {"two pairs in the dictionary's order", kNew + "/news/main/commentnum",
         base::Dictionary{{"newsid", 12}, {"newstype", 1}}, "/news/main/commentnum?newsid=12&newstype=1"},
        {"no parameters", kNew + "/p", std::nullopt, "/p"},
        {"an empty dictionary", kNew + "/p", base::Dictionary{}, "/p"},
        {"an address with a query", kNew + "/p?a=1", base::Dictionary{{"b", 2}}, "/p?a=1&b=2"},
        {"separators inside a value", kNew + "/p", base::Dictionary{{"q", "a&b=c"}, {"k", "+#"}},
         "/p?q=a%26b%3Dc&k=%2B%23"},
        {"a space and Chinese text", kNew + "/p", base::Dictionary{{"名", "好 x"}},
         "/p?%E5%90%8D=%E5%A5%BD%20x"},
        {"an address already escaped", kNew + "/a%20b?c=%E5%A5%BD", std::nullopt, "/a%20b?c=%E5%A5%BD"},
        {"an address with a space and a lone percent", kNew + "/a b%zz", std::nullopt, "/a%20b%25zz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the log would still hold the previous case's request.
        server.clearLog();
        auto request = sendGET(c.address, c.parameters ? &*c.parameters : nullptr);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, c.target);
    }
}

TEST_F(ManagerTest, a_value_holding_separators_reaches_the_server_as_one_value) {
    base::Dictionary parameters{{"q", "a&b=c"}, {"n", "x y"}};
    auto request = sendGET(kNew + "/p", &parameters);
    // Compares the pairs after decoding. An unescaped & would split the first value, giving q the
    // text "a" and adding a third pair b=c.
    EXPECT_EQ(request.queryPairs(), (backend::FormPairs{{"q", "a&b=c"}, {"n", "x y"}}));
}

TEST_F(ManagerTest, GET_sends_the_two_JSON_headers_no_body_and_asks_for_50_seconds_from_the_server) {
    auto request = sendGET(kNew + "/p", nullptr);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_TRUE(request.body.empty());
    // Neither value travels in the request, so a request built from the same arguments is
    // inspected instead.
    auto built = QVHTTPRequestManager::requestForGET(kNew + "/p", nullptr);
    EXPECT_EQ(built.timeoutInterval(), 50.0);
    EXPECT_EQ(built.cachePolicy(), net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
}

TEST_F(ManagerTest, POST_sends_a_UTF8_JSON_body_with_its_byte_count) {
    base::Dictionary parameters{{"message", "好"}, {"fid", 0}};
    auto request = sendPOST(kNew + "/news/main/comment", &parameters);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, R"({"message":"好","fid":0})");
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    // The text has 23 characters, but 好 takes 3 bytes instead of 1, which gives 25. A length
    // counted in characters would be two short of what is sent.
    EXPECT_EQ(request.body.size(), 25u) << "好 is 3 bytes";
    // A repeated Content-Length would leave the message length ambiguous in HTTP, so exactly one
    // may arrive.
    EXPECT_EQ(request.headerValues("Content-Length").size(), 1u);
    auto names = request.headerNames();
    // A name that is not found gets the position past the end, so the last comparison alone would
    // not prove that Content-Length is there; the checks above do.
    auto position = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(position("Content-Type"), position("Accept"));
    EXPECT_LT(position("Accept"), position("Content-Length"));
    EXPECT_EQ(QVHTTPRequestManager::requestForPOST(kNew + "/p", &parameters).timeoutInterval(), 50.0);
}

TEST_F(ManagerTest, POST_without_parameters_sends_no_body_and_length_0) {
    auto request = sendPOST(kNew + "/p", nullptr);
    EXPECT_TRUE(request.body.empty());
    // The length is stated even when there is nothing to send.
    EXPECT_EQ(request.header("Content-Length"), "0");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
}

// The JSON writer refuses these values; the request still goes, as one
// without parameters, and the server's answer reaches the callbacks.
TEST_F(ManagerTest, POST_parameters_JSON_cannot_hold_send_no_body_and_length_0) {
    const std::pair<const char*, base::Value> cases[] = {
        {"bytes", base::Value(base::toData("ab"))},
        {"a date", base::Value(base::Date(0))},
        {"NaN", base::Value(std::numeric_limits<double>::quiet_NaN())},
    };
    for (const auto& [what, value] : cases) {
        SCOPED_TRACE(what);
        server.clearLog();
        // The good pair beside the bad one shows that the whole body is dropped, not just the pair
        // that cannot be written.
        base::Dictionary parameters{{"message", "好"}, {"bad", value}};
        Recorder recorder;
        // sendPOST keeps its recorder to itself, so the call is made here, where the success
        // callback can be checked as well.
        keep.push_back(QVHTTPRequestEngine::getInstance()->POST(kNew + "/test/edge/without-code", &parameters,
                                                                recorder.success(), recorder.failure()));
        ASSERT_TRUE(waitFor(recorder));
        EXPECT_EQ(recorder.answers().successes, 1);
        auto request = onlyRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.body.empty());
        EXPECT_EQ(request.header("Content-Length"), "0");
    }
}

// GET escapes its address, POST takes it literally, so a POST caller must hand over a valid URL.
// The request is built but not sent, which is why no server fixture is needed and an address such
// as [::1]:8080 can be used.
TEST(ManagerRequestTest, POST_sends_its_address_as_given_and_never_escapes_it) {
    const std::pair<std::string, std::string> cases[] = {
        {"http://[::1]:8080/p?ids=[1,2]", "http://[::1]:8080/p?ids=[1,2]"},
        {"http://h/a%20b?c=1", "http://h/a%20b?c=1"},
    };
    for (const auto& [address, sent] : cases) {
        SCOPED_TRACE(address);
        auto request = QVHTTPRequestManager::requestForPOST(address, nullptr);
        ASSERT_TRUE(request.url());
        EXPECT_EQ(request.url()->absoluteString(), sent);
    }
    // The raw space and the Chinese character make this no valid URL; the request is still built,
    // but its url is null.
    EXPECT_FALSE(QVHTTPRequestManager::requestForPOST("http://h/a b?c=好", nullptr).url());
}

// The request without a URL still runs to an end, so a caller waiting for one of its callbacks is
// not left hanging.
TEST_F(ManagerTest, a_POST_address_that_is_no_URL_reaches_the_failure_callback) {
    Recorder recorder;
    keep.push_back(QVHTTPRequestEngine::getInstance()->POST(kNew + "/a b", nullptr, recorder.success(),
                                                            recorder.failure()));
    ASSERT_TRUE(waitFor(recorder));
    EXPECT_EQ(recorder.answers().failures, 1);
    EXPECT_EQ(recorder.answers().successes, 0);
}

TEST_F(ManagerTest, a_GET_or_POST_past_its_time_out_fails_with_the_time_out_error) {
    for (const char* method : {"GET", "POST"}) {
        // The server takes the request and gives no answer, so the time-out is what ends it.
        server.route("host.new", method, "/hang", backend::Reply{.fault = backend::Fault::Hang});
    }
    const base::Dictionary parameters{{"page", 1}};
    // 50 s scaled down to the loader's shortest time-out (1 s), put back
    // however the test ends.
    struct ScaledTimeouts {
        ScaledTimeouts() { net::NetworkSettings::setTimeoutScale(0.001); }
        // The scale is a process-wide setting and a failed ASSERT returns from the test at once,
        // so a plain reset at the end could be skipped and later tests would run with tiny
        // time-outs.
        ~ScaledTimeouts() { net::NetworkSettings::setTimeoutScale(1.0); }
    } scaled;
    for (const char* method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        Recorder recorder;
        auto engine = QVHTTPRequestEngine::getInstance();
        keep.push_back(std::string(method) == "GET"
                           ? engine->GET(kNew + "/hang", &parameters, recorder.success(), recorder.failure())
                           : engine->POST(kNew + "/hang", &parameters, recorder.success(),
                                          recorder.failure()));
        // The limit is far above the one second expected, so a slow machine does not fail the
        // test, yet a request that does not time out still ends it.
        bool answered = loop.runUntil([&] { return recorder.answered(); }, 30);
        ASSERT_TRUE(answered);
        ASSERT_EQ(recorder.answers().failures, 1);
        EXPECT_EQ(recorder.answers().successes, 0);
        // Reading the error relies on the ASSERT above: it is there once a failure has been
        // counted.
        EXPECT_TRUE(net::isTimeout(*recorder.answers().error));
    }
}

TEST(QueryStringTest, components_keep_only_unreserved_characters) {
    // A component is treated as raw text, so its percent sign is escaped too, to %25, even if hex
    // digits were to follow.
    EXPECT_EQ(QueryString::encodeComponent("aZ09-._~ /?&=%好"), "aZ09-._~%20%2F%3F%26%3D%25%E5%A5%BD");
    // %41 is a complete escape and stays. %4 has one hex digit, so its percent becomes %25 and the
    // result reads %254.
    EXPECT_EQ(QueryString::escapeAddressOnce("http://h/a?b=1&c=%41%4"), "http://h/a?b=1&c=%41%254");
    // The address already ends in a question mark, so the first pair follows it directly, without
    // a second ? or an &.
    EXPECT_EQ(QueryString::appendPairs("http://h/a?", base::Dictionary{{"b", 1}}), "http://h/a?b=1");
}

}  // namespace
