// The nine network clients' requests as the fixture provider records them:
// Tencent's "Format", Kaixin's picture post to its text address, Renren's
// "sig", Douban's Atom entry, Sina's posts, repost and user information,
// and Sina's decoding of refused replies.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/share/social/SinaWeiBoClient.h"
#include "app/share/social/VekSMNetworkClients.h"
#include "app/share/social/tests/clients_fixture.h"
#include "platform/base/Digest.h"

namespace social_test {
namespace {

constexpr const char* kConsumerSecret = "fixture-consumer-secret";

// Creates missing parent folders first, as the Renren picture lies in a subfolder. The stream is a
// temporary, so the file is written and closed by the time the function returns.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Turns recorded pairs into a dictionary that can be compared as a whole. The names keep the order
// they were sent in, which the Renren test relies on.
base::Dictionary pairsOf(const backend::FormPairs& pairs) {
    base::Dictionary found;
    for (const auto& [name, value] : pairs) found.set(name, base::Value(value));
    return found;
}

// Gives each test clients that already hold tokens, so their calls go straight to the provider
// with no authorisation page. Tests then wait for the delegate's report and look at what the
// server recorded.
class NetworkClientsTest : public SocialTest {
protected:
    template <class Client>
    std::shared_ptr<Client> oauth1Client() {
        // The token and its secret are what make the client bound. The secret has to stay equal to
        // the one in signedByTheAccount(), or no signature would verify.
        auto client = Client::create();
        client->setAccessTokenKey(std::string("at-fixture"));
        client->setAccessTokenSecret(std::string("as-fixture"));
        client->setDelegate(recorder);
        return client;
    }

    template <class Client>
    std::shared_ptr<Client> oauth2Client() {
        auto client = Client::create();
        client->setAccessToken(std::string("t2-fixture"));
        // The account id is sent as "uid" when Sina's user information is fetched.
        client->setUserID(std::string("42"));
        client->setDelegate(recorder);
        return client;
    }

    // Counts every event since the list was last cleared, so a test that waits more than once
    // clears the list in between.
    void waitForReports(std::size_t count = 1) {
        ASSERT_TRUE(loop.runUntil([&] { return recorder->events.size() >= count; }))
            << testing::PrintToString(recorder->events) << dumpRequests();
    }

    // What the provider saw, for a failure's message.
    std::string dumpRequests() const {
        std::string text;
        for (const auto& request : server.requests()) {
            // Bodies are cut to 300 bytes, which keeps a picture upload from flooding the message.
            text += "\n" + request.method + " " + request.target + " " + request.body.substr(0, 300);
        }
        return text;
    }

    // The one request the provider saw on `path`.
    backend::RecordedRequest onlyRequest(std::string_view path) {
        // Matches on the path without the query. None or several fail the test, and an empty
        // record is returned when there is none, so the caller can go on to its own checks. Called
        // without using the result, it simply asserts that there was exactly one.
        std::vector<backend::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path() == path) found.push_back(request);
        }
        EXPECT_EQ(found.size(), 1u) << path;
        return found.empty() ? backend::RecordedRequest{} : found.front();
    }

    // Whether an OAuth 1.0 request is signed with the fixture's consumer and token.
    static bool signedByTheAccount(const backend::RecordedRequest& request,
                                   const char* consumerSecret = kConsumerSecret) {
        // Works the signature out again from the recorded request and both secrets, so a parameter
        // changed after signing, or encoded differently, makes it fail.
        return backend::oauth1::verify(request, backend::oauth1::readSignedRequest(request), consumerSecret,
                                       "as-fixture");
    }

    std::shared_ptr<ClientRecorder> recorder = std::make_shared<ClientRecorder>();
};

// One loop for five networks that differ in address, in the name of the text parameter and in
// extras such as Tencent's "Format". The text mixes Chinese, spaces and "&", so a slip in the
// encoding spoils either the parameter or the signature.
TEST_F(NetworkClientsTest, TheOAuth1ClientsSendTheirNetworksParametersSigned) {
    struct Case {
        std::shared_ptr<VekSMClient> client;
        const char* path;
        base::Dictionary expected;
    };
    const std::vector<Case> cases = {
        {oauth1Client<QQWeiBoClient>(), "/tencent/t/add", {{"content", "你好 & more"}, {"Format", "json"}}},
        {oauth1Client<KaiXinClient>(), "/kaixin/records/add", {{"content", "你好 & more"}}},
        {oauth1Client<SouHuWeiBoClient>(), "/sohu/statuses/update", {{"status", "你好 & more"}}},
        {oauth1Client<WYWeiBoClient>(), "/netease/statuses/update", {{"status", "你好 & more"}}},
        {oauth1Client<TwitterClient>(), "/twitter/statuses/update", {{"status", "你好 & more"}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.client->publishMessageWithContent(std::string("你好 & more"))) << c.path;
        waitForReports();
        EXPECT_EQ(recorder->events.front().rfind("publishMessage finished", 0), 0u) << c.path;
        // Cleared in every round, so the next wait cannot be satisfied by this client's report.
        recorder->events.clear();
        const auto request = onlyRequest(c.path);
        EXPECT_EQ(request.method, "POST");
        base::Dictionary sent;
        for (const auto& [name, value] : request.formPairs()) {
            // The oauth_ parameters are left out because the nonce and the timestamp change from
            // one request to the next; the signature check below covers them.
            if (name.rfind("oauth_", 0) != 0) sent.set(name, base::Value(value));
        }
        EXPECT_EQ(sent, c.expected) << c.path;
        // Twitter's client signs with its own consumer secret, so the default one would not verify
        // here.
        const bool twitter = std::string(c.path) == "/twitter/statuses/update";
        EXPECT_TRUE(signedByTheAccount(request, twitter ? "fixture-twitter-secret" : kConsumerSecret)) << c.path;
    }
    // Tencent asks for JSON user information too.
    auto tencent = oauth1Client<QQWeiBoClient>();
    tencent->getUserInformation();
    waitForReports();
    EXPECT_EQ(pairsOf(onlyRequest("/tencent/user/info").queryPairs()).findString("Format")->c_str(),
              std::string("json"));
}

// A post with a picture goes to the same address as plain text, as a multipart body with the text
// in "content" and the file's bytes in "pic".
TEST_F(NetworkClientsTest, KaixinSendsAPostWithAPictureToItsTextAddress) {
    const std::string picture = appRoot.path() + "/photo.jpg";
    writeFile(picture, "JPEGBYTES");
    auto client = oauth1Client<KaiXinClient>();
    client->publishMessageWithContent(std::string("看图"), picture);
    waitForReports();
    const auto request = onlyRequest("/kaixin/records/add");
    const auto parts = request.multipartParts();
    // Stops here when the body is not multipart, since the parts are dereferenced next.
    ASSERT_TRUE(parts.has_value());
    std::vector<std::string> names;
    for (const auto& part : *parts) names.push_back(part.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "content"), names.end());
    ASSERT_NE(std::find(names.begin(), names.end(), "pic"), names.end());
    for (const auto& part : *parts) {
        if (part.name == "pic") {
            EXPECT_EQ(part.data, "JPEGBYTES");
        } else if (part.name == "content") {
            EXPECT_EQ(part.data, "看图");
        }
    }

    // Without tokens a picture post sends nothing and reports nothing.
    recorder->events.clear();
    auto unbound = KaiXinClient::create();
    unbound->setDelegate(recorder);
    unbound->publishMessageWithContent(std::string("看图"), picture);
    // Waits for the loop to come to rest, so a late request or report would be noticed by the two
    // checks that follow.
    loop.settle();
    EXPECT_TRUE(recorder->events.empty());
    onlyRequest("/kaixin/records/add");  // still the one bound post
}

// The body is an XML document and not a form, so the OAuth parameters have no place in it and
// travel in the Authorization header.
TEST_F(NetworkClientsTest, DoubanPostsAnAtomEntryWithTheTextEscapedInTheAuthorisationHeaderMode) {
    auto client = oauth1Client<DouBanWeiBoClient>();
    ASSERT_TRUE(client->publishMessageWithContent(std::string("<b>a & b</b>")));
    waitForReports();
    EXPECT_EQ(recorder->events.front().rfind("publishMessage finished", 0), 0u);
    const auto request = onlyRequest("/douban/miniblog/saying");
    // Compared in full: "<", ">" and "&" of the text must arrive as entities, or the person's text
    // would become part of the markup.
    EXPECT_EQ(request.body,
              "<?xml version='1.0' encoding='UTF-8'?><entry xmlns:ns0=\"http://www.w3.org/2005/Atom\" "
              "xmlns:db=\"http://www.douban.com/xmlns/\"><content>&lt;b&gt;a &amp; b&lt;/b&gt;</content></entry>");
    EXPECT_EQ(request.header("Content-Type"), std::optional<std::string>("application/atom+xml"));
    // Only the beginning is fixed; the parameters that follow include values that differ on each
    // request.
    EXPECT_EQ(request.header("Authorization").value_or("").rfind("OAuth realm=\"\", ", 0), 0u);
    // The entry is no pair: only the OAuth parameters are signed.
    EXPECT_TRUE(signedByTheAccount(request));
}

// The signature is the MD5 of the name=value pairs, sorted by name and joined without separators,
// with the secret at the end. It is made from the plain text, while the form carries the same
// values encoded.
TEST_F(NetworkClientsTest, RenrenSignsTheSortedTextPairsWithItsSecretAndSendsThemEncoded) {
    auto client = oauth2Client<RenRenClient>();
    ASSERT_TRUE(client->publishMessageWithContent(std::string("a&b=c")));
    waitForReports();
    const auto sent = pairsOf(onlyRequest("/renren/restserver").formPairs());
    // The order shows how the request is put together: first the post's own parameters, then the
    // token, and "sig" last, because it covers all the others.
    EXPECT_EQ(sent.keys(), (std::vector<std::string>{"method", "v", "name", "description", "url", "access_token",
                                                     "sig"}));
    EXPECT_EQ(*sent.findString("description"), "a&b=c");
    EXPECT_EQ(*sent.findString("method"), "feed.publishFeed");
    // The pairs in sorted order, with "sig" itself left out. The values of "name" and "url" are
    // single spaces, which belong to the signed text and must not be trimmed.
    const std::string raw = "access_token=t2-fixturedescription=a&b=cmethod=feed.publishFeedname= url= v=1.0";
    // Names sort without case; values that are not texts stay out.
    EXPECT_EQ(RenRenClient::normalizedRequestParameters(base::Dictionary{{"b", "2"}, {"A", "1"}, {"n", 3}}), "A=1b=2");
    EXPECT_EQ(*sent.findString("sig"), base::digest::md5Hex(raw + kConsumerSecret));

    // Another secret, another signature.
    base::Dictionary parameters{{"v", "1.0"}, {"description", "a&b=c"}};
    EXPECT_NE(RenRenClient::signature(parameters, kConsumerSecret), RenRenClient::signature(parameters, "other"));
}

// The file is found by its path on the device, but only its last component, "photo.png", may leave
// it. The whole body is searched for the folder, so the path may not slip into another field
// either.
TEST_F(NetworkClientsTest, RenrenSendsAPictureAsAFilePartAndNeverTheDevicePath) {
    const std::string picture = appRoot.path() + "/private/photo.png";
    writeFile(picture, "PNGBYTES");
    auto client = oauth2Client<RenRenClient>();
    client->publishMessageWithContent(std::string("看图"), picture);
    waitForReports();
    const auto request = onlyRequest("/renren/restserver");
    EXPECT_EQ(request.body.find(appRoot.path()), std::string::npos);
    const auto parts = request.multipartParts();
    ASSERT_TRUE(parts.has_value());
    bool sawImage = false;
    for (const auto& part : *parts) {
        if (part.name != "image") continue;
        sawImage = true;
        EXPECT_EQ(part.data, "PNGBYTES");
        EXPECT_EQ(part.filename, std::optional<std::string>("photo.png"));
    }
    // The loop checks nothing when there is no "image" part, so this flag makes its absence a
    // failure.
    EXPECT_TRUE(sawImage);
}

// Three requests run at the same time and each must bring one report. A repost is reported under
// publishMessage, just like a post.
TEST_F(NetworkClientsTest, SinaPostsRepostsAndFetchesTheUserWithTheToken) {
    auto client = oauth2Client<SinaWeiBoClient>();
    ASSERT_TRUE(client->publishMessageWithContent(std::string("a+b&c")));
    client->reportMessageWithContent(std::string("转发"), std::string("2001"));
    client->getUserInformation();
    // Refused before anything is sent, so it adds no fourth report, and the single update request
    // checked below remains the only one.
    EXPECT_FALSE(client->publishMessageWithContent(std::string())) << "an empty text is not sent";
    waitForReports(3);
    EXPECT_EQ(pairsOf(onlyRequest("/sina/statuses/update").formPairs()),
              (base::Dictionary{{"access_token", "t2-fixture"}, {"status", "a+b&c"}}));
    EXPECT_EQ(pairsOf(onlyRequest("/sina/statuses/repost").formPairs()),
              (base::Dictionary{{"access_token", "t2-fixture"}, {"id", "2001"}, {"status", "转发"}}));
    const auto user = onlyRequest("/sina/users/show");
    EXPECT_EQ(user.method, "GET");
    EXPECT_EQ(pairsOf(user.queryPairs()), (base::Dictionary{{"access_token", "t2-fixture"}, {"uid", "42"}}));
    // Replies may arrive in any order. Sorting puts "getUserInformation" before the two
    // "publishMessage" texts, which makes the indexes below dependable.
    std::sort(recorder->events.begin(), recorder->events.end());
    EXPECT_EQ(recorder->events[0].rfind("getUserInformation finished: {\"id\":42", 0), 0u);
    EXPECT_EQ(recorder->events[1].rfind("publishMessage finished", 0), 0u);
    EXPECT_EQ(recorder->events[2].rfind("publishMessage finished", 0), 0u);

    // A picture goes up as "pic" beside the same pairs.
    recorder->events.clear();
    client->publishMessageWithContent(std::string("看图"), ui::Image::filled(2, 2, ui::Color::redColor()));
    waitForReports();
    const auto parts = onlyRequest("/sina/statuses/upload").multipartParts();
    ASSERT_TRUE(parts.has_value());
    std::vector<std::string> names;
    for (const auto& part : *parts) names.push_back(part.name + (part.name == "status" ? "=" + part.data : ""));
    // The exact list fixes the order, with the file last. The text's value is joined to its name
    // above so that one comparison covers both.
    EXPECT_EQ(names, (std::vector<std::string>{"access_token", "status=看图", "pic"}));
}

// A reply with a known error code gives the text for that code, and a reply that is not JSON gives
// the general failure text.
TEST_F(NetworkClientsTest, SinaTurnsARefusedReplyIntoItsFailureText) {
    struct Case {
        const char* path;
        const char* expected;
    };
    for (const Case& c : {Case{"/sina/errors/too_many", "发微博太多啦，休息一会儿吧"},
                          Case{"/sina/errors/not_json", "发生错误，该操作失败"}}) {
        base::Dictionary settings{{"PostMessageURL", std::string(kProvider) + c.path}};
        // Rewrites the client's settings so that its post address leads to the error reply. This
        // has to come before the client is made, so that it starts with the new address.
        writeSettings("SinaWeiBoClient", "SinaWeiBoClient", settings);
        auto client = oauth2Client<SinaWeiBoClient>();
        ASSERT_TRUE(client->publishMessageWithContent(std::string("你好")));
        waitForReports();
        EXPECT_EQ(recorder->events, std::vector<std::string>{std::string("publishMessage failed: ") + c.expected});
        recorder->events.clear();
    }
    // The code may come in either argument with 0 in the other, and each position alone is enough
    // to choose the text.
    EXPECT_EQ(SinaWeiBoClient::failureText(0, 20017), SinaWeiBoClient::kTooManySimilarError);
    EXPECT_EQ(SinaWeiBoClient::failureText(20111, 0), SinaWeiBoClient::kDuplicateMessageError);
}

// Two outcomes of the same refused post. While the client has no dialog yet it opens the
// authorisation page and stays silent about the post; once a dialog exists the failure is reported
// instead.
TEST_F(NetworkClientsTest, ARefusedSinaTokenAuthorisesAgainOrReportsTheFailureWhenItCannot) {
    base::Dictionary settings{{"PostMessageURL", std::string(kProvider) + "/sina/errors/expired_token"}};
    writeSettings("SinaWeiBoClient", "SinaWeiBoClient", settings);
    auto client = oauth2Client<SinaWeiBoClient>();
    ASSERT_TRUE(client->publishMessageWithContent(std::string("你好")));
    // The post is not reported: the authorisation page opens and, once the
    // person approves, its result comes.
    ASSERT_TRUE(approveConsent());
    waitForReports();
    // The entry has no body after it, so the authorisation was reported without data, and no
    // failure of the post stands beside it.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorize finished"});
    // The client keeps its dialog after the approval, and the second half depends on this.
    ASSERT_NE(client->getAccessTokenWebView(), nullptr);
    EXPECT_EQ(client->accessToken().value_or("").rfind("t2-", 0), 0u);
    loop.advance(1);

    // The dialog exists now: no new authorisation can start, so the post's
    // failure is reported rather than lost.
    recorder->events.clear();
    ASSERT_TRUE(client->publishMessageWithContent(std::string("你好")));
    waitForReports();
    // With no page to open, the refusal ends in the general failure text, the same one a reply
    // that is not JSON gives.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"publishMessage failed: 发生错误，该操作失败"});
}

// Each name must give a client that reports the same className() and finds a consumer key in its
// settings, so a client wired to the wrong name or missing its settings file fails here.
TEST_F(NetworkClientsTest, TheFactoryMakesTheNineClientsByClassName) {
    for (const char* name : {"SinaWeiBoClient", "QQWeiBoClient", "RenRenClient", "KaiXinClient", "DouBanWeiBoClient",
                             "WYWeiBoClient", "SouHuWeiBoClient", "TwitterClient", "FacebookClient"}) {
        const auto client = makeSocialClient(name);
        ASSERT_NE(client, nullptr) << name;
        EXPECT_EQ(client->className(), name);
        EXPECT_TRUE(client->consumerKey().has_value()) << name << " reads its settings";
    }
    // An unknown name gives a null pointer, so callers have to check the result before they use
    // it.
    EXPECT_EQ(makeSocialClient("MySpaceClient"), nullptr);
}

}  // namespace
}  // namespace social_test
