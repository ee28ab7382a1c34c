// The OAuth 2.0 client base: the token through the login dialog's redirect
// with the state it sent, an empty or missing token, one dialog per client,
// unsigned requests and their results by name, a reply that is not HTTP.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/share/social/tests/clients_fixture.h"
#include "app/util/TextURLConversions.h"
#include "platform/net/URLResponse.h"
#include "platform/web/testing/WebViewDriver.h"

namespace social_test {
namespace {

// Takes an OAuth 2.0 client through its login dialog, where the token arrives in the fragment of a
// redirect and counts only together with the state that was sent. Tests approve the fixture's
// consent page or put a redirect of their own in its place, let the main loop run, and compare the
// recorder's texts with the server's log. Later requests carry their parameters in the body or the
// query without a signature. The hand-made redirects build on the callback address below, which
// must equal the redirect_uri the client sends.
constexpr const char* kOAuth2Callback = "http://callback.quvimarsk.test/oauth2/done";

class OAuth2ClientTest : public SocialTest {
protected:
    std::shared_ptr<FixtureOAuth2Client> makeClient() {
        auto client = FixtureOAuth2Client::create();
        client->setDelegate(recorder);
        return client;
    }

    // Events pile up over a test, so count is the total expected so far: the third wait in a test
    // passes 3.
    void waitForReports(std::size_t count = 1) {
        ASSERT_TRUE(loop.runUntil([&] { return recorder->events.size() >= count; }))
            << testing::PrintToString(recorder->events);
    }

    // Returns copies, so a result stays valid while the log grows. Callers assert the size first
    // or use at(0), which throws when the request never came.
    std::vector<backend::RecordedRequest> requestsTo(std::string_view path) {
        std::vector<backend::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path() == path) found.push_back(request);
        }
        return found;
    }

    std::shared_ptr<ClientRecorder> recorder = std::make_shared<ClientRecorder>();
};

TEST_F(OAuth2ClientTest, TheTokenComesBackThroughTheRedirectWithTheStateThatWasSent) {
    auto client = makeClient();
    client->beginAuthorize();
    ASSERT_TRUE(approveConsent());
    waitForReports();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorize finished"});
    EXPECT_TRUE(client->isAuthorized());
    EXPECT_EQ(client->accessToken().value_or("").rfind("t2-", 0), 0u);
    EXPECT_EQ(client->userID(), std::optional<std::string>("42"));

    const auto pages = requestsTo("/oauth2/authorize");
    ASSERT_EQ(pages.size(), 2u);  // the consent page, then its approval
    base::Dictionary sent;
    // The dictionary keeps the order in which keys are set, so comparing its keys checks the order
    // of the pairs as well as their names.
    for (const auto& [key, value] : pages[0].queryPairs()) sent.set(key, base::Value(value));
    EXPECT_EQ(sent.keys(), (std::vector<std::string>{"client_id", "redirect_uri", "response_type", "state"}));
    EXPECT_EQ(*sent.findString("redirect_uri"), kOAuth2Callback);
    EXPECT_EQ(sent.findString("state")->size(), 32u);
    // Two calls in a row must differ; a repeated state would let the redirect of one attempt pass
    // for that of another.
    EXPECT_NE(VekSMClient2::newAuthorizationState(), VekSMClient2::newAuthorizationState());
    EXPECT_EQ(client->getAccessTokenWebView()->expectedState(), *sent.findString("state"));

    client->clearAuthorizeData();
    EXPECT_FALSE(client->isAuthorized());
}

TEST_F(OAuth2ClientTest, ARedirectWithoutTheStateThatWasSentIsNotTaken) {
    // This route stands in for the consent page and redirects at once with a token and a user id
    // but no state.
    server.route("host.oauthProvider", "GET", "/oauth2/authorize",
                 backend::Reply{.status = 302,
                                .headers = {{"Location", std::string(kOAuth2Callback) + "#access_token=forged&uid=7"}}});
    auto client = makeClient();
    client->beginAuthorize();
    // No report is due, so the callback request in the log is the sign that the redirect was
    // followed. Settling afterwards gives a wrongly accepted token time to show up as a report.
    ASSERT_TRUE(loop.runUntil([&] { return requestsTo("/oauth2/done").size() == 1; }));
    loop.settle();
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_FALSE(client->isAuthorized());
    EXPECT_TRUE(client->getAccessTokenWebView()->isShown());
}

TEST_F(OAuth2ClientTest, AnEmptyOrMissingTokenFailsAndLeavesTheClientUnauthorised) {
    auto client = makeClient();
    // The dialog keeps an empty token's page open; closing it is the failure.
    server.handle("host.oauthProvider", "GET", "/oauth2/authorize", [](const backend::RecordedRequest& request) {
        std::string state;
        // Copies the state out of the request, leaving it alone for other keys. Sent back
        // unchanged, it makes the empty token the only reason for the redirect to be refused.
        for (const auto& [key, value] : request.queryPairs()) state = key == "state" ? value : state;
        return backend::Reply{.status = 302,
                              .headers = {{"Location", std::string(kOAuth2Callback) + "#access_token=&uid=42&state=" + state}}};
    });
    client->beginAuthorize();
    ASSERT_TRUE(loop.runUntil([&] { return requestsTo("/oauth2/done").size() == 1; }));
    EXPECT_TRUE(recorder->events.empty());
    // Three ways to the same failure: the dialog is closed, an empty token is handed in, and no
    // token is handed in. Each must report once, hence the list of three equal texts.
    client->getAccessTokenWebView()->cancel();
    client->gotUserAuthorizationDidFinish(std::string());
    client->gotUserAuthorizationDidFinish(std::nullopt);
    EXPECT_EQ(recorder->events, std::vector<std::string>(3, "authorize failed: got access token error"));
    EXPECT_FALSE(client->isAuthorized());
}

TEST_F(OAuth2ClientTest, ASecondBeginAuthorizeShowsNothing) {
    auto client = makeClient();
    client->beginAuthorize();
    const auto dialog = client->getAccessTokenWebView();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(approveConsent());
    waitForReports();
    loop.advance(1);
    // Counted once the first dialog has had time to go, so a dialog put up by the second call
    // would raise the number.
    const std::size_t windowViews = window->subviews().size();
    client->beginAuthorize();
    loop.settle();
    EXPECT_EQ(client->getAccessTokenWebView(), dialog);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(window->subviews().size(), windowViews);
    // Both requests stem from the first sign-in: the page and its approval. The second call loads
    // nothing.
    EXPECT_EQ(requestsTo("/oauth2/authorize").size(), 2u);
}

TEST_F(OAuth2ClientTest, RequestsReportTheirReplyOrTheirOwnFailureTexts) {
    server.route("host.oauthProvider", "POST", "/oauth2/resource", backend::Reply::json(R"({"id":7})"));
    server.route("host.oauthProvider", "GET", "/oauth2/broken", backend::Reply::json(R"({"error_code":1})", 500));
    auto client = makeClient();
    client->setAccessToken(std::string("t2-x"));
    client->publish("hi");
    waitForReports();
    // A POST carries its pairs in the body, while the GET below has them after the question mark.
    // That GET shows just uid=42, so asyncRequestWithURL does not add the token by itself; publish
    // does.
    EXPECT_EQ(requestsTo("/oauth2/resource").at(0).body, "access_token=t2-x&status=hi");
    client->asyncRequestWithURL(std::string(kProvider) + "/oauth2/broken", "GET", std::string("uid=42"),
                                "getUserInformation");
    waitForReports(2);
    EXPECT_EQ(requestsTo("/oauth2/broken").at(0).target, "/oauth2/broken?uid=42");
    // The body of the 500 reply is well-formed JSON, yet the delegate hears the fixed failure text
    // instead: the status decides, not the content.
    EXPECT_EQ(client->statusCode(), 500);
    // Without a network there is no status to judge, and the report carries a different text from
    // that of a server error.
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    client->publish("hi");
    waitForReports(3);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"publishMessage finished: {\"id\":7}",
                                                          "getUserInformation failed: 发生错误，该操作失败",
                                                          "publishMessage failed: 网络链接失败，请检查你的网络"}));
}

TEST_F(OAuth2ClientTest, AReplyThatIsNotHttpCountsAsSuccess) {
    server.route("host.oauthProvider", "*", "/held", backend::Reply{.fault = backend::Fault::Hang});
    auto client = makeClient();
    const auto connection = client->asyncRequestWithURL(std::string(kProvider) + "/held", "GET", std::nullopt,
                                                        "publishMessage");
    ASSERT_NE(connection, nullptr);
    // Cancelled so that the client hears just the events played below.
    connection->cancel();
    auto& tracker = *client->tracker();
    // A plain URLResponse has no status code, and the client takes 200 in its place. The length of
    // 2 matches the two bytes of "{}".
    tracker.didReceiveResponse(
        *connection, std::make_shared<net::URLResponse>(net::URL::fileURLWithPath("/tmp/reply.json"),
                                                        "application/json", 2, std::nullopt));
    tracker.didReceiveData(*connection, base::toData("{}"));
    tracker.didFinishLoading(*connection);
    EXPECT_EQ(client->statusCode(), 200);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"publishMessage finished: {}"});
}

TEST(OAuth2ClientAddressTest, TheAuthorisationAddressJoinsItsPairsInOrder) {
    base::Dictionary pairs;
    // The order client_id, redirect_uri, display is deliberately not alphabetical, so sorting
    // would fail the test. Only values are escaped: ":" becomes %3A and "/" becomes %2F, while the
    // base address stays as given.
    pairs.set("client_id", base::Value("ck"));
    pairs.set("redirect_uri", base::Value("http://cb.test/done"));
    pairs.set("display", base::Value("mobile"));
    EXPECT_EQ(VekSMClient2::getAuthedURLWithBaseURL("https://api.example.test/oauth2/authorize", pairs),
              "https://api.example.test/oauth2/authorize?client_id=ck&redirect_uri=http%3A%2F%2Fcb.test%2Fdone&"
              "display=mobile");
}

}  // namespace
}  // namespace social_test
