// The OAuth 1.0 client base against the fixture provider: the three steps
// with the verifier in the callback or on the page, each failure text, the
// signed requests and their results by name, and results of requests whose
// client has gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/share/social/tests/clients_fixture.h"
#include "platform/net/NetworkActivity.h"
#include "platform/net/URLResponse.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "backend/testing/ReplyGate.h"

namespace social_test {
namespace {

// Plays sign-in and signed requests from end to end: a fixture client talks to the stub provider,
// and a recorder set as its delegate keeps each callback as a text such as "authorize finished". A
// test starts an action, spins the main loop until enough texts are in, and compares the whole
// list, so an extra report fails as surely as a wrong one. Where the order of connection events
// matters, the test cancels a real connection and hands its events to the client's tracker itself.
// The server's request log then shows which steps were reached.
class OAuth1ClientTest : public SocialTest {
protected:
    // Clients made within one test share the fixture's recorder, so their reports land in one
    // list. A pinLength of 0 goes with the callback flow; the test that reads the verifier off the
    // page passes 7, the length of the fixture's verifiers.
    std::shared_ptr<FixtureOAuth1Client> makeClient(const std::string& settings = kOAuth1Settings, int pinLength = 0) {
        auto client = FixtureOAuth1Client::create(settings, pinLength);
        client->setDelegate(recorder);
        return client;
    }

    // Runs the main loop until the delegate heard `count` reports.
    void waitForReports(std::size_t count = 1) {
        // The count is the length of the list since it was last cleared, not the number of new
        // reports: a test that has heard one and wants the next must pass 2. ASSERT_TRUE leaves
        // only this helper, so after a failed wait the test itself goes on.
        ASSERT_TRUE(loop.runUntil([&] { return recorder->events.size() >= count; })) << testing::PrintToString(
            recorder->events);
    }

    std::shared_ptr<FixtureOAuth1Client> authorisedClient() {
        auto client = makeClient();
        client->beginAuthorize();
        EXPECT_TRUE(approveConsent());
        waitForReports();
        // The sign-in's own report is removed, so that the caller's expected list starts with its
        // first request.
        recorder->events.clear();
        // Gives the dialog time to leave the window before the caller goes on.
        loop.advance(1);
        return client;
    }

    // A signed request on a route that never answers, cancelled at once, so
    // the test itself can play its connection's events to the client.
    std::shared_ptr<net::URLConnection> heldRequest(FixtureOAuth1Client& client, const char* method,
                                                    const std::string& prefix) {
        // The hanging route has to be in place before the request goes out; no reply from the
        // server can then mix with the events the test plays.
        server.route("host.oauthProvider", "*", "/held", backend::Reply{.fault = backend::Fault::Hang});
        // Setting both halves of the token by hand spares the sign-in. A key without its secret
        // would not do, as the case "posting without tokens" shows.
        client.setAccessTokenKey(std::string("at"));
        client.setAccessTokenSecret(std::string("as"));
        auto connection = client.asyncRequestWithURL(std::string(kProvider) + "/held", method, {}, prefix);
        // A fatal ASSERT needs a function that returns void, so this one can only EXPECT. That is
        // why null is checked again before cancel() and why callers assert the pointer they get.
        EXPECT_NE(connection, nullptr);
        if (connection) connection->cancel();
        return connection;
    }

    static std::shared_ptr<net::HTTPURLResponse> reply(int status) {
        return std::make_shared<net::HTTPURLResponse>(*net::URL::withString(std::string(kProvider) + "/held"), status,
                                                      net::HTTPHeaderFields{});
    }

    // Matches the path alone, whatever the method or query. A result of 0 is how the tests prove
    // that a step was never reached.
    std::size_t requestsTo(std::string_view path) {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path() == path ? 1 : 0;
        return count;
    }

    // gtest builds a new fixture for each test, so events carry over only within a test, for
    // instance between the cases of a loop.
    std::shared_ptr<ClientRecorder> recorder = std::make_shared<ClientRecorder>();
};

TEST_F(OAuth1ClientTest, TheThreeStepsAuthoriseTheClientThroughTheCallback) {
    auto client = makeClient();
    EXPECT_EQ(client->consumerKey(), std::optional<std::string>("fixture-consumer-key"));
    EXPECT_FALSE(client->isAuthorized());
    client->beginAuthorize();
    // The loop has not run yet, so this is the state while the request token is still awaited: the
    // dialog is already up and its spinner turning.
    const auto dialog = client->getPinController();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->window(), window);
    EXPECT_TRUE(dialog->spinner()->isAnimating());

    ASSERT_TRUE(approveConsent());
    waitForReports();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorize finished"});
    EXPECT_TRUE(client->isAuthorized());
    // With a start of 0, rfind can match only at the very front, which makes this a starts-with
    // check. A missing token becomes "" and gives npos, a plain test failure.
    EXPECT_EQ(client->accessTokenKey().value_or("").rfind("at-", 0), 0u);
    EXPECT_EQ(client->userID(), std::optional<std::string>("42"));
    EXPECT_EQ(client->pin().value_or("").size(), 7u);
    EXPECT_EQ(client->requestURL(), std::optional<std::string>("http://oauth.provider.test/oauth/request_token"));
    EXPECT_EQ(client->callBackURL(), std::optional<std::string>("http://callback.quvimarsk.test/oauth1/done"));
    EXPECT_EQ(client->scope(), std::optional<std::string>("statuses"));
    EXPECT_EQ(client->accessURL(), std::optional<std::string>("http://oauth.provider.test/oauth/access_token"));
    EXPECT_EQ(requestsTo("/oauth/authorize"), 2u);  // the consent page, then its approval
    // The report may come before the dialog has gone, so the clock is moved on before the window
    // is checked.
    loop.advance(1);
    EXPECT_EQ(dialog->window(), nullptr);

    client->clearAuthorizeData();
    EXPECT_FALSE(client->isAuthorized());
    // Checked next to isAuthorized() so that clearing has to drop the token itself, not just the
    // state derived from it.
    EXPECT_FALSE(client->accessTokenKey().has_value());
}

TEST_F(OAuth1ClientTest, AVerifierShownAsANumberOnTheAuthorisationPageAuthorisesTheClient) {
    // Settings written under a name of their own leave kOAuth1Settings as it is for the callback
    // flow. They are written before the client is created under that name.
    base::Dictionary pinSettings;
    pinSettings.set("needle", base::Value("0"));
    pinSettings.set("AuthorizedURL", base::Value("http://oauth.provider.test/oauth/authorize_pin?oauth_token="));
    writeSettings("FixturePinClient", kOAuth1Settings, pinSettings);
    auto client = makeClient("FixturePinClient", 7);
    client->beginAuthorize();
    ASSERT_TRUE(approveConsent());
    waitForReports();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorize finished"});
    EXPECT_TRUE(client->isAuthorized());
    // The report reads the same for both flows; this check and the request count below prove that
    // the verifier was taken from the page.
    EXPECT_TRUE(client->getPinController()->bNeedLookingPinInWeb());
    EXPECT_EQ(requestsTo("/oauth/authorize_pin"), 2u);  // the consent page, then the code
}

TEST_F(OAuth1ClientTest, SignedPostsReachTheProviderAndReportTheirReplyByName) {
    auto client = authorisedClient();
    ASSERT_TRUE(client->publishMessageWithContent("你好 world"));
    waitForReports();
    // The reply repeats the status as percent-encoded UTF-8: 你 is E4 BD A0, 好 is E5 A5 BD, and the
    // space is %20 rather than a plus sign.
    EXPECT_EQ(recorder->events,
              std::vector<std::string>{"publishMessage finished: user_id=42&status=%E4%BD%A0%E5%A5%BD%20world"});
    EXPECT_EQ(client->statusCode(), 200u);
    // With no matching request in the log this loop would pass without checking anything; the
    // count of exactly one after it rules that out.
    for (const auto& request : server.requests()) {
        if (request.path() == "/oauth/resource") {
            EXPECT_EQ(request.method, "POST");
        }
    }
    EXPECT_EQ(requestsTo("/oauth/resource"), 1u);
}

TEST_F(OAuth1ClientTest, EachFailureIsReportedWithItsOwnText) {
    // One way to fail: act plays it on a fresh client, and reports is the complete list the
    // recorder must hold afterwards, in order.
    struct Case {
        const char* name;
        const char* settings;
        std::function<void(FixtureOAuth1Client&)> act;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {"a request-token reply without a token", "FixtureNoRequestToken",
         [this](FixtureOAuth1Client& client) {
             client.beginAuthorize();
             waitForReports();
             loop.advance(1);
             EXPECT_EQ(client.getPinController()->window(), nullptr);
             EXPECT_FALSE(client.isAuthorized());
         },
         {"authorize failed: got request token error"}},
        {"the user closes the dialog", kOAuth1Settings,
         [this](FixtureOAuth1Client& client) {
             client.beginAuthorize();
             loop.advance(1);
             // Inside the lambda a failed ASSERT ends only the lambda; the shared checks after act
             // still run.
             ASSERT_TRUE(ui::TouchDriver::tap(*client.getPinController()->closeButton()));
             EXPECT_FALSE(client.isAuthorized());
         },
         {"authorize failed: got pin error"}},
        {"no verifier came back", kOAuth1Settings,
         [](FixtureOAuth1Client& client) { client.gotUserAuthorizationDidFinish(std::nullopt); },
         {"authorize failed: got access token error"}},
        {"posting without tokens", kOAuth1Settings,
         [this](FixtureOAuth1Client& client) {
             // Three refused calls give three reports. The first has no token at all and also
             // returns false; by the third there is a key but no secret, which still counts as not
             // authorised.
             EXPECT_FALSE(client.publishMessageWithContent("hello"));
             client.getUserInformation();
             client.setAccessTokenKey(std::string("at-only"));
             client.publishMessageWithContent(std::string("hello"), std::string("/tmp/a.jpg"));
             loop.runUntilIdle();
         },
         {"publishMessage failed: " + std::string(VekSMClient::kNotAuthorizedError),
          "getUserInformation failed: " + std::string(VekSMClient::kNotAuthorizedError),
          "publishMessage failed: " + std::string(VekSMClient::kNotAuthorizedError)}},
        {"the server fails the post", kOAuth1Settings,
         [this](FixtureOAuth1Client& client) {
             // With both token halves set the post really goes out, so the failure stems from the
             // 500 status and not from missing authorisation.
             client.setAccessTokenKey(std::string("at"));
             client.setAccessTokenSecret(std::string("as"));
             client.asyncRequestWithURL(std::string(kProvider) + "/oauth/broken", "POST", {}, "publishMessage");
             waitForReports();
             EXPECT_EQ(client.statusCode(), 500u);
         },
         {"publishMessage failed: 网络发生错误，该操作失败"}},
        {"there is no connection", kOAuth1Settings,
         [this](FixtureOAuth1Client& client) {
             net::URLStubs::setNetworkState(net::NetworkState::Down);
             client.setAccessTokenKey(std::string("at"));
             client.setAccessTokenSecret(std::string("as"));
             // The call returns true although the post fails: the result tells that the request
             // was started, and its failure is heard through the delegate.
             EXPECT_TRUE(client.publishMessageWithContent("hello"));
             waitForReports();
         },
         {"publishMessage failed: 网络链接错误，请检查你的网络"}},
    };
    base::Dictionary noToken;
    noToken.set("RequestTokenURL", base::Value("http://oauth.provider.test/oauth/empty/request_token"));
    writeSettings("FixtureNoRequestToken", kOAuth1Settings, noToken);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so log, events and stubs are cleared here; otherwise one
        // case's reports and requests would count in the next.
        server.clearLog();
        recorder->events.clear();
        net::URLStubs::clear();
        auto client = makeClient(c.settings);
        c.act(*client);
        // Lets late work finish before the comparison, so that a second, unwanted report also
        // fails the case.
        loop.runUntilIdle();
        EXPECT_EQ(recorder->events, c.reports);
        // None of the cases may get as far as an access token or the resource route. For the case
        // without a connection this proves that the post never arrived.
        EXPECT_EQ(requestsTo("/oauth/access_token"), 0u);
        EXPECT_EQ(requestsTo("/oauth/resource"), 0u);
    }
}

// The user closes the dialog before the request token has come back: the
// token is not used, and the next attempt shows the same dialog again.
TEST_F(OAuth1ClientTest, ADialogClosedEarlyEndsThatAttemptAndTheNextOneShowsItAgain) {
    auto client = makeClient();
    client->beginAuthorize();
    const auto dialog = client->getPinController();
    dialog->cancel();
    // The early cancel does not stop the token request from reaching the server. Waiting for it
    // and settling gives the late token its chance to be used; without that, the absence of an
    // authorisation page would prove nothing.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    loop.settle();
    loop.advance(1);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorize failed: got pin error"});
    EXPECT_EQ(dialog->window(), nullptr);
    EXPECT_EQ(requestsTo("/oauth/authorize"), 0u);

    client->beginAuthorize();
    EXPECT_EQ(client->getPinController(), dialog);
    EXPECT_EQ(dialog->window(), window);
    // The dialog object is reused after having been dismissed, so its alpha must be back at 1 or
    // it would be in the window without being fully visible.
    EXPECT_EQ(dialog->alpha(), 1);
    ASSERT_TRUE(approveConsent());
    // The first attempt's failure is still in the list, so waiting for 1 would return at once.
    waitForReports(2);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"authorize failed: got pin error", "authorize finished"}));
}

// The provider answered, but without a token: the account would not be
// usable, so the authorisation has failed.
TEST_F(OAuth1ClientTest, AnAccessTokenReplyWithoutTokensIsAFailureNotASuccess) {
    base::Dictionary emptyAccess;
    // Only the last address is replaced, so the request token and the consent still succeed and
    // the failure can only come from the final step.
    emptyAccess.set("AccessTokenURL", base::Value("http://oauth.provider.test/oauth/empty/access_token"));
    writeSettings("FixtureNoAccessToken", kOAuth1Settings, emptyAccess);
    auto client = makeClient("FixtureNoAccessToken");
    client->beginAuthorize();
    ASSERT_TRUE(approveConsent());
    waitForReports();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorize failed: got access token error"});
    EXPECT_FALSE(client->isAuthorized());
    EXPECT_FALSE(client->accessTokenKey().has_value());
    // A missing verifier gives the same failure text; this one request tells the cases apart and
    // shows that the client does not try again.
    EXPECT_EQ(requestsTo("/oauth/empty/access_token"), 1u);
}

// Two requests overlap: the failed one's reply comes first, the other's
// reply and end come before the failed one ends. Each is judged by its own
// reply.
TEST_F(OAuth1ClientTest, OverlappingRequestsAreEachJudgedByTheirOwnReply) {
    auto client = makeClient();
    // Both requests go to the same address, so the connection object is what tells them apart. The
    // client has to keep response, data and prefix per connection for the reports to come out
    // right.
    const auto failing = heldRequest(*client, "POST", "publishMessage");
    const auto succeeding = heldRequest(*client, "GET", "getUserInformation");
    ASSERT_TRUE(failing && succeeding);
    auto& tracker = *client->tracker();
    tracker.didReceiveResponse(*failing, reply(500));
    tracker.didReceiveResponse(*succeeding, reply(200));
    tracker.didReceiveData(*succeeding, base::toData("{\"id\":1}"));
    tracker.didFinishLoading(*succeeding);
    tracker.didFinishLoading(*failing);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"getUserInformation finished: {\"id\":1}",
                                                          "publishMessage failed: 网络发生错误，该操作失败"}));
    // The status belongs to the client, not to a request: it is that of the response received
    // last, 200, even though the request that ended last was the one with 500.
    EXPECT_EQ(client->statusCode(), 200u);
}

TEST_F(OAuth1ClientTest, RequestsReportOnlyUnderAPrefixTheDelegateAnswers) {
    auto client = makeClient();
    // The recorder answers neither prefix. The status code still becomes 200, so the reply was
    // processed and only the report is left out.
    for (const char* prefix : {"getTimeLine", ""}) {
        SCOPED_TRACE(prefix);
        const auto connection = heldRequest(*client, "GET", prefix);
        ASSERT_NE(connection, nullptr);
        client->tracker()->didReceiveResponse(*connection, reply(200));
        client->tracker()->didFinishLoading(*connection);
        EXPECT_EQ(client->statusCode(), 200u);
    }
    EXPECT_TRUE(recorder->events.empty()) << testing::PrintToString(recorder->events);
}

TEST_F(OAuth1ClientTest, AReplyForAClientThatHasGoneIsDropped) {
    // The reply is held back until the client has gone.
    backend::testing::ReplyGate gate;
    server.handle("host.oauthProvider", "*", "/slow", gate.handler(backend::Reply{.body = "late"}));
    auto client = makeClient();
    client->setAccessTokenKey(std::string("at"));
    client->setAccessTokenSecret(std::string("as"));
    // A weak pointer watches the client without keeping it alive. That it has expired right after
    // reset() proves that the request under way does not own its client.
    std::weak_ptr<FixtureOAuth1Client> weak = client;
    client->asyncRequestWithURL(std::string(kProvider) + "/slow", "POST", {}, "publishMessage");
    client.reset();
    EXPECT_TRUE(weak.expired());
    // Opened any earlier, the gate could let the reply reach a living client, and the test would
    // no longer cover the case it is for.
    gate.open();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    // An empty list could also mean that the reply is still on its way; waiting until no load is
    // in progress makes the last check count.
    ASSERT_TRUE(loop.runUntil([] { return net::NetworkActivity::loadsInProgress() == 0; }));
    loop.runUntilIdle();
    EXPECT_TRUE(recorder->events.empty());
}

}  // namespace
}  // namespace social_test
