// The fixture OAuth provider: its own signature computation against RFC
// 5849, the consent page each authorisation shows first and its "授权"
// link, the three OAuth 1.0 steps over raw requests, the refusals of a
// request whose signature, token or verifier does not match, and the OAuth
// 2.0 redirect that echoes the state.

#include "backend/OAuthProvider.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "backend/Forms.h"
#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

using backend::oauth1::percentEncode;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Sent as the Host header by get() and put into the URL that signedGet() signs. The two have to be
// the same name, because an OAuth 1.0 signature covers the host the request was addressed to.
constexpr const char* kHost = "oauth.provider.test";

// The name is compared with its exact case. Without such a header the result is empty, which the
// tests read as "no redirect was sent".
std::string location(const testclient::RawResponse& response) {
    for (const auto& [name, value] : response.headers) {
        if (name == "Location") return value;
    }
    return {};
}

// Gives the value of the first header spelled exactly like `wanted`. Absent and empty headers look
// the same to the caller.
std::string header(const testclient::RawResponse& response, const std::string& wanted) {
    for (const auto& [name, value] : response.headers) {
        if (name == wanted) return value;
    }
    return {};
}

// The target of the consent page's "授权" link, its "&amp;" read back.
std::string approveLink(const std::string& page) {
    const std::string opening = "<a href=\"";
    // The cut starts at the first link of the page and ends at the first "授权" after it. The
    // approval link therefore has to be the page's first link: with another one before it, the
    // result would run from that link's address through the markup in between.
    const auto start = page.find(opening);
    if (start == std::string::npos) return {};
    const auto end = page.find("\">授权</a>", start);
    if (end == std::string::npos) return {};
    std::string href = page.substr(start + opening.size(), end - start - opening.size());
    // Each replacement leaves `at` on the "&" just written and the search goes on one past it, so
    // the text is unescaped exactly once: "&amp;amp;" becomes "&amp;", not "&".
    for (std::size_t at = href.find("&amp;"); at != std::string::npos; at = href.find("&amp;", at + 1)) {
        href.replace(at, 5, "&");
    }
    return href;
}

// The link without its single-use consent token.
std::string withoutConsent(std::string link) {
    // The "&" after the token goes with it, so the pairs around it stay joined:
    // "?oauth_token=T&consent=c-12&approve=1" becomes "?oauth_token=T&approve=1". A token at the
    // very end is cut through to the end, which leaves the "&" before it in place.
    const auto at = link.find("consent=c-");
    if (at == std::string::npos) return link;
    const auto end = link.find('&', at);
    return link.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// Keys and values come back decoded. When a key is repeated, its last value is the one kept.
std::map<std::string, std::string> pairsOf(const std::string& text) {
    std::map<std::string, std::string> pairs;
    for (auto& [key, value] : backend::parseForm(text, backend::FormDecoding::Percent)) pairs[key] = value;
    return pairs;
}

// GoogleTest builds a new fixture for each test, so every test talks to its own server with its
// own provider. The helpers build on each other: signedGet() and approve() both send through
// get(), and approve() reads the page with approveLink().
class OAuthProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The values the tests count on: the client "ck" with the secret "cs", the account 42 that
        // the replies name, and one registered address that callbacks must equal or lie under. The
        // provider is installed before the server starts, so it is in place for the first request.
        backend::OAuthProvider::install(server, backend::OAuthProviderSettings{.consumerSecrets = {{"ck", "cs"}},
                                                                               .userId = "42",
                                                                               .registeredRedirects = {
                                                                                   {"ck", {"http://cb.test/"}}}});
        // A fatal failure in SetUp() keeps the test body from running, so no test sends requests
        // to a server that did not start.
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    // `target` goes into the request line as it stands, so it has to be percent-encoded already.
    // Every line in `extraHeaders` needs its own "\r\n", since the Connection header follows
    // directly.
    testclient::RawResponse get(const std::string& target, const std::string& extraHeaders = {}) {
        return testclient::exchange(server.port(), "GET " + target + " HTTP/1.1\r\nHost: " + kHost + "\r\n" +
                                                       extraHeaders + "Connection: close\r\n\r\n");
    }

    // A GET of `path` signed as a client would sign it, the pairs in the query.
    testclient::RawResponse signedGet(const std::string& path, Pairs pairs, const std::string& tokenSecret,
                                      const std::string& consumerSecret = "cs") {
        // `pairs` is the function's own copy, so the protocol's pairs can be added without
        // touching the caller's. Nonce and timestamp are the same in every request; tests that
        // sign several requests to one server therefore depend on the provider accepting a
        // repeated nonce.
        pairs.emplace_back("oauth_consumer_key", "ck");
        pairs.emplace_back("oauth_nonce", "4711");
        pairs.emplace_back("oauth_timestamp", "1709254800");
        pairs.emplace_back("oauth_signature_method", "HMAC-SHA1");
        pairs.emplace_back("oauth_version", "1.0");
        // Signed are the pairs with their plain values and the address without its query. The
        // signature itself is not among the pairs; it is added to the query afterwards. The helper
        // called here is the one that the RFC 5849 test below holds to a published result.
        const std::string signature = backend::oauth1::signature("GET", std::string("http://") + kHost + path, pairs,
                                                                 consumerSecret, tokenSecret);
        std::string query;
        // Only the values are encoded, so keys must consist of characters that need no escaping.
        // Each pair ends in "&", which lets "oauth_signature=" follow without a separator of its
        // own.
        for (const auto& [key, value] : pairs) query += key + "=" + percentEncode(value) + "&";
        return get(path + "?" + query + "oauth_signature=" + percentEncode(signature));
    }

    // The consent page at `target`, checked, then its "授权" link followed.
    testclient::RawResponse approve(const std::string& target) {
        // The checks are EXPECT and not ASSERT because ASSERT needs a function returning void. A
        // wrong page is thus reported here while the helper still carries on and returns a
        // response to the caller.
        const auto consent = get(target);
        EXPECT_EQ(consent.status, 200) << consent.body;
        EXPECT_EQ(header(consent, "Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(consent.body.find("<title>授权登录</title>"), std::string::npos) << consent.body;
        const std::string link = approveLink(consent.body);
        EXPECT_FALSE(link.empty()) << consent.body;
        return get(link);
    }

    backend::Server server{backend::ServerOptions{.dataDir = backend::defaultDataDir()}};
};

TEST(OAuthProviderSignatureTest, TheRfc5849ProtectedResourceExampleSignsAsPublished) {
    // The pairs are not in name order ("size" comes first, "file" fourth), while the standard
    // signs them sorted. The published signature comes out only if signature() does the sorting
    // itself.
    const Pairs pairs = {{"size", "original"},
                         {"oauth_token", "nnpp935s01sl7vtp"},
                         {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                         {"file", "vacation.jpg"},
                         {"oauth_signature_method", "HMAC-SHA1"},
                         {"oauth_timestamp", "137131202"},
                         {"oauth_nonce", "chapoH"}};
    EXPECT_EQ(backend::oauth1::signature("GET", "http://photos.example.net/photos", pairs, "kd94hf93k423kf44",
                                         "pfkkdhi9sl3r4s00"),
              "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
    // A space becomes %20 and not "+", a real "+" becomes %2B, "~" stays as it is, and "é" is
    // escaped byte by byte as its two UTF-8 bytes C3 A9.
    EXPECT_EQ(percentEncode("a b+c/~é"), "a%20b%2Bc%2F~%C3%A9");
}

TEST(OAuthProviderSignatureTest, TheSettingsOfTheDataFolderLoad) {
    std::string error;
    const auto settings = backend::OAuthProvider::loadSettings(backend::OAuthProvider::defaultSettingsFile(), &error);
    // Has to stop the test on failure, since the lines below look into the optional.
    ASSERT_TRUE(settings.has_value()) << error;
    EXPECT_FALSE(settings->consumerSecrets.empty());
    EXPECT_FALSE(settings->userId.empty());
    // A client with a secret but no entry among the registered addresses could sign its requests
    // and still have no callback that would be accepted.
    for (const auto& [key, secret] : settings->consumerSecrets) EXPECT_TRUE(settings->registeredRedirects.count(key)) << key;
}

TEST_F(OAuthProviderTest, TheThreeStepsGiveAnAccessTokenThatSignsRequests) {
    // No token exists at this step, so the token secret is empty and the request is signed with
    // the consumer secret alone. The callback has a query of its own, which matters for the
    // redirect below.
    const auto requestToken = signedGet("/oauth/request_token", {{"oauth_callback", "http://cb.test/done?x=1"}}, "");
    ASSERT_EQ(requestToken.status, 200) << requestToken.body;
    auto issued = pairsOf(requestToken.body);
    ASSERT_TRUE(issued.count("oauth_token") && issued.count("oauth_token_secret"));

    const auto page = approve("/oauth/authorize?oauth_token=" + issued["oauth_token"]);
    ASSERT_EQ(page.status, 302);
    const std::string callback = location(page);
    // Since the callback already contains "?x=1", the provider's pairs have to be joined on with
    // "&" and not with a second "?".
    const std::string prefix = "http://cb.test/done?x=1&oauth_token=" + issued["oauth_token"] + "&oauth_verifier=";
    ASSERT_EQ(callback.rfind(prefix, 0), 0u) << callback;
    const std::string verifier = callback.substr(prefix.size());
    EXPECT_EQ(verifier.size(), 7u);
    // Approving the same request token again through the PIN page has to show the same verifier,
    // so an approval neither spends the token nor changes its code. The space at the end of the
    // searched text makes sure the code ends there and is not the start of a longer one.
    EXPECT_NE(approve("/oauth/authorize_pin?oauth_token=" + issued["oauth_token"]).body.find("Your code: " + verifier + " "),
              std::string::npos);

    const auto accessToken = signedGet(
        "/oauth/access_token", {{"oauth_token", issued["oauth_token"]}, {"oauth_verifier", verifier}},
        issued["oauth_token_secret"]);
    ASSERT_EQ(accessToken.status, 200) << accessToken.body;
    auto access = pairsOf(accessToken.body);
    EXPECT_EQ(access["user_id"], "42");

    // From here on the access token and its own secret sign the request. The resource answers with
    // the account and the pair that is not part of the protocol, its value "a b" encoded again as
    // "a%20b".
    const auto resource = signedGet("/oauth/resource", {{"oauth_token", access["oauth_token"]}, {"status", "a b"}},
                                    access["oauth_token_secret"]);
    EXPECT_EQ(resource.status, 200);
    EXPECT_EQ(resource.body, "user_id=42&status=a%20b");

    // A request token is spent once it was exchanged.
    EXPECT_EQ(signedGet("/oauth/access_token",
                        {{"oauth_token", issued["oauth_token"]}, {"oauth_verifier", verifier}},
                        issued["oauth_token_secret"])
                  .status,
              401);
}

TEST_F(OAuthProviderTest, RequestsThatDoNotMatchAreRefused) {
    // The map is const, so the pairs are read with at(), which throws and fails the test if no
    // token was issued.
    const auto issued = pairsOf(signedGet("/oauth/request_token", {{"oauth_callback", "http://cb.test/"}}, "").body);
    struct Case {
        const char* name;
        testclient::RawResponse response;
        const char* problem;
    };
    // All requests are sent while this array is built, in the order of its rows; the loop below
    // only looks at the replies. Each row is wrong in one respect: the wrong verifier, for
    // example, comes with a valid token signed with its right secret, so the refusal can only be
    // about the verifier.
    const Case cases[] = {
        {"wrong consumer secret", signedGet("/oauth/request_token", {{"oauth_callback", "http://cb.test/"}}, "", "xx"),
         "signature_invalid"},
        {"no callback", signedGet("/oauth/request_token", {}, ""), "parameter_absent"},
        {"unknown token", signedGet("/oauth/access_token", {{"oauth_token", "nope"}, {"oauth_verifier", "1"}}, ""),
         "token_rejected"},
        {"wrong verifier",
         signedGet("/oauth/access_token",
                   {{"oauth_token", issued.at("oauth_token")}, {"oauth_verifier", "0000000"}},
                   issued.at("oauth_token_secret")),
         "verifier_invalid"},
        {"tampered pair", get("/oauth/request_token?oauth_consumer_key=ck&oauth_callback=x&oauth_signature=abc"),
         "signature_invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.response.status, 400);
        EXPECT_NE(c.response.body.find(c.problem), std::string::npos) << c.response.body;
    }
}

TEST_F(OAuthProviderTest, TheOAuth2PageRedirectsWithTheTokenTheAccountAndTheState) {
    const auto reply =
        approve("/oauth2/authorize?client_id=ck&redirect_uri=http%3A%2F%2Fcb.test%2Fdone&response_type=token&state=s%201");
    ASSERT_EQ(reply.status, 302);
    const std::string redirect = location(reply);
    // The token travels in the fragment, after "#", and not in the query. rfind(text, 0) looks at
    // position 0 alone, so this asks whether the address starts with the text.
    EXPECT_EQ(redirect.rfind("http://cb.test/done#access_token=t2-", 0), 0u) << redirect;
    // The state arrives decoded as "s 1" and has to leave encoded again as "s%201".
    EXPECT_NE(redirect.find("&uid=42&state=s%201"), std::string::npos) << redirect;
    EXPECT_EQ(get("/oauth2/authorize?client_id=other&redirect_uri=http%3A%2F%2Fcb.test&response_type=token").status,
              400);
}

TEST_F(OAuthProviderTest, TheConsentPageGrantsNothingNamesTheApplicationAndKeepsTheQueryInItsLink) {
    const auto issued = pairsOf(signedGet("/oauth/request_token", {{"oauth_callback", "http://cb.test/"}}, "").body);
    const std::string token = issued.at("oauth_token");
    struct Case {
        const char* name;
        std::string target;
        std::string shown;      // in the page, escaped
        std::string approveAt;  // the link's target
    };
    // The link has to repeat the query as it was sent and end in approve=1. The pin row already
    // carries approve=0, which must be replaced and not doubled. In the last row the state decodes
    // to <b>"x"&y, text that would become markup if it were put into the page unescaped.
    const Case cases[] = {
        {"oauth1", "/oauth/authorize?oauth_token=" + token, "应用“ck”",
         "/oauth/authorize?oauth_token=" + token + "&approve=1"},
        {"pin", "/oauth/authorize_pin?oauth_token=" + token + "&approve=0", "应用“ck”",
         "/oauth/authorize_pin?oauth_token=" + token + "&approve=1"},
        {"oauth2 with outside text in the query",
         "/oauth2/authorize?client_id=ck&redirect_uri=http%3A%2F%2Fcb.test%2F%3Fa%3D1%26b%3D2&response_type=token"
         "&state=%3Cb%3E%22x%22%26y",
         "应用“ck”",
         "/oauth2/authorize?client_id=ck&redirect_uri=http%3A%2F%2Fcb.test%2F%3Fa%3D1%26b%3D2&response_type=token"
         "&state=%3Cb%3E%22x%22%26y&approve=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = get(c.target);
        EXPECT_EQ(page.status, 200);
        EXPECT_TRUE(location(page).empty());
        EXPECT_NE(page.body.find("<h1>授权登录</h1>"), std::string::npos) << page.body;
        EXPECT_NE(page.body.find(c.shown), std::string::npos) << page.body;
        // This holds for every row, so the page's own markup must do without a <b> element too;
        // otherwise the search could not tell it from the text in the state.
        EXPECT_EQ(page.body.find("<b>"), std::string::npos) << page.body;
        EXPECT_EQ(page.body.find("Your code"), std::string::npos) << page.body;
        // The consent token differs from page to page, so it is taken out before the links are
        // compared.
        EXPECT_EQ(withoutConsent(approveLink(page.body)), c.approveAt) << page.body;
    }
    // Showing the page spends nothing: it may be shown again, then approved.
    EXPECT_EQ(approve("/oauth/authorize?oauth_token=" + token).status, 302);
    // Unknown tokens and clients are refused before any consent is asked.
    EXPECT_EQ(get("/oauth/authorize?oauth_token=nope").status, 400);
    EXPECT_EQ(get("/oauth/authorize?oauth_token=nope&approve=1").status, 400);
    EXPECT_EQ(get("/oauth2/authorize?client_id=other&redirect_uri=x&response_type=token&approve=1").status, 400);
}

}  // namespace

namespace {

// Approval takes a person on the consent page: the page's own single-use
// token, for that very authorisation. Before, any address with approve=1
// granted at once, so a page elsewhere could approve for the user.
TEST_F(OAuthProviderTest, OnlyTheConsentPagesOwnLinkApprovesAndOnlyOnce) {
    const auto issued = pairsOf(signedGet("/oauth/request_token", {{"oauth_callback", "http://cb.test/done"}}, "").body);
    const std::string authorize = "/oauth/authorize?oauth_token=" + issued.at("oauth_token");
    const std::string authorize2 = "/oauth2/authorize?client_id=ck&redirect_uri=http%3A%2F%2Fcb.test%2Fdone&response_type=token";
    const std::string link = approveLink(get(authorize).body);
    const std::string otherPagesLink = approveLink(get(authorize2).body);
    // Runs from "consent=" to the end of the link, so whatever follows the token there comes
    // along. Were there no consent in the link, substr() would throw and fail the test.
    const std::string otherPagesConsent = otherPagesLink.substr(otherPagesLink.find("consent="));
    struct Case {
        const char* name;
        std::string target;
        int status;
    };
    // The rows share one server and their order counts. The first three must not use up the page's
    // own link, which still has to work in the fourth and is spent by the fifth. Likewise the
    // oauth2 token tried on the wrong page in row three has to remain good for its own page in the
    // last. Status 200 means that the consent page is shown again, 302 that the approval was
    // granted.
    const Case cases[] = {
        {"approve=1 alone", authorize + "&approve=1", 200},
        {"a made-up consent", authorize + "&consent=c-000000000000000000000000&approve=1", 200},
        {"another page's consent", authorize + "&" + otherPagesConsent, 200},
        {"the page's own link", link, 302},
        {"the same link again", link, 200},
        {"oauth2 approve=1 alone", authorize2 + "&approve=1", 200},
        {"the oauth2 page's own link", otherPagesLink, 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = get(c.target);
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 200) {
            EXPECT_TRUE(location(reply).empty());
            EXPECT_NE(reply.body.find("<h1>授权登录</h1>"), std::string::npos) << reply.body;
        }
    }
}

// A grant goes only to an address the client registered: no line break
// reaches the Location header, and no script or foreign host receives a token.
TEST_F(OAuthProviderTest, CallbacksAndRedirectAddressesOutsideTheClientsRegisteredOnesAreRefused) {
    const std::string refused[] = {
        "http://cb.test/done\r\nSet-Cookie: stolen=1",
        "http://cb.test/done\nSet-Cookie: stolen=1",
        "javascript:alert(document.cookie)//http://cb.test/",
        "http://evil.test/",
        "http://cb.test.evil.test/",
        "http://cb.test@evil.test/",
        "https://cb.test/",
        "http://cb.test",
        "http://cb.test/done#fragment",
        "http://cb.test/a b",
    };
    for (const auto& address : refused) {
        SCOPED_TRACE(address);
        // A bad callback is refused at the first step already, so no request token exists that
        // could lead to it later.
        const auto token = signedGet("/oauth/request_token", {{"oauth_callback", address}}, "");
        EXPECT_EQ(token.status, 400);
        EXPECT_NE(token.body.find("parameter_rejected"), std::string::npos) << token.body;
        // Encoding lets the whole address, line breaks included, arrive as one parameter instead
        // of breaking up the request line.
        const std::string authorize2 =
            "/oauth2/authorize?client_id=ck&redirect_uri=" + percentEncode(address) + "&response_type=token";
        for (const auto& target : {authorize2, authorize2 + "&approve=1"}) {
            const auto reply = get(target);
            EXPECT_EQ(reply.status, 400);
            EXPECT_TRUE(location(reply).empty());
            EXPECT_TRUE(header(reply, "Set-Cookie").empty());
        }
    }
    // The registered address and those under it are granted.
    for (const char* address : {"http://cb.test/", "http://cb.test/done?x=1"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(signedGet("/oauth/request_token", {{"oauth_callback", address}}, "").status, 200);
        const auto reply = approve("/oauth2/authorize?client_id=ck&redirect_uri=" + percentEncode(address) +
                                   "&response_type=token");
        EXPECT_EQ(reply.status, 302);
        EXPECT_EQ(location(reply).rfind(std::string(address) + "#access_token=", 0), 0u) << location(reply);
    }
}

}  // namespace
