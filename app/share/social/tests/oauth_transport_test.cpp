// Building and sending the social kit's requests: the request builders, the
// multipart body byte for byte, the token exchanges and signed requests in
// query and header mode against the fixture provider, which checks every
// signature on its own, and the unsigned OAuth 2.0 requests.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/share/social/VekEasyURLRequest.h"
#include "app/share/social/VekHttp.h"
#include "app/share/social/VekOauthBasicAPI.h"
#include "app/share/social/VekOauthRequest2.h"
#include "app/share/social/VekOauthedRequest.h"
#include "app/share/social/tests/social_fixture.h"
#include "app/util/TextURLConversions.h"
#include "backend/Multipart.h"
#include "platform/base/Text.h"
#include "platform/net/URLResponse.h"

namespace social_test {
namespace {

// The consumer key and secret that the tests hand to the token exchanges and to the signed
// requests. The key is repeated literally in the expected Authorization header further down, so a
// change here has to be made there too.
constexpr const char* kKey = "fixture-consumer-key";
constexpr const char* kSecret = "fixture-consumer-secret";
constexpr const char* kOAuth1Callback = "http://callback.quvimarsk.test/oauth1/done";

// What a connection reported.
class ConnectionRecorder : public net::URLConnectionDelegate {
public:
    // A response starts the body afresh, so text gathered under an earlier response of the same
    // connection doesn't run into the next one.
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<const net::URLResponse>& response) override {
        status = net::statusCodeOf(response.get());
        body.clear();
    }
    // Appends, because the body may arrive in several pieces; the text is complete only once
    // `done` is set.
    void didReceiveData(net::URLConnection&, const base::Data& data) override { body += base::toString(data); }
    void didFinishLoading(net::URLConnection&) override { done = true; }
    // A failure sets `done` as well, so a wait on the recorder ends on either outcome. `status`
    // and `body` keep what they held, which is 0 and empty when no response came before the
    // failure.
    void didFailWithError(net::URLConnection&, const fnd::Error& error) override {
        failure = error;
        done = true;
    }
    int status = 0;
    std::string body;
    bool done = false;
    std::optional<fnd::Error> failure;
};

// The target of a consent page's "授权" link, its "&amp;" read back.
std::string approveLink(const std::string& page) {
    const std::string opening = "<a href=\"";
    // When the opening isn't found, `end` takes over the same npos, so the one check below covers
    // both a page without a link and a link without the expected label.
    const auto start = page.find(opening);
    const auto end = start == std::string::npos ? start : page.find("\">授权</a>", start);
    if (end == std::string::npos) return {};
    std::string href = page.substr(start + opening.size(), end - start - opening.size());
    // Each search resumes one character after the ampersand just written, so a decoded "&" is not
    // read a second time. "a&amp;b" becomes "a&b", while "&amp;amp;" becomes "&amp;" and stays so.
    for (auto at = href.find("&amp;"); at != std::string::npos; at = href.find("&amp;", at + 1)) href.replace(at, 5, "&");
    return href;
}

std::string headerOf(const net::URLRequest& request, const char* name) {
    // An absent header reads as "(none)", which keeps it apart from a header that is present but
    // empty and shows up plainly in a failed comparison.
    return request.valueForHTTPHeaderField(name).value_or("(none)");
}

class TransportTest : public SocialTest {
protected:
    // The three OAuth 1.0 steps through the blocking token exchanges.
    VekOauthData authorisedCredentials() {
        const auto requestToken = VekOauthBasicAPI::getRequestTokenWithConsumerKey(
            kKey, kSecret, std::string(kProvider) + "/oauth/request_token", std::string(kOAuth1Callback), "GET",
            std::string("statuses"));
        const base::Dictionary issued = VekURLAdditions::parseURLQueryString(requestToken.value_or(""));
        // `token` points into `issued`, as does the secret read below, so the dictionary has to
        // stay alive and unchanged until the access token call has been made.
        const std::string* token = issued.findString("oauth_token");
        // The method returns a value, and gtest's ASSERT macros work only in void functions. Each
        // step therefore records the failure with EXPECT and returns empty credentials by hand;
        // the first test that uses the helper checks for them through `tokenKey`.
        EXPECT_NE(token, nullptr) << requestToken.value_or("(nothing)");
        if (!token) return {};
        // A person follows the consent page's "授权" link.
        const auto consent = net::URLConnection::sendSynchronousRequest(net::URLRequest(
            net::URL::withString(std::string(kProvider) + "/oauth/authorize?oauth_token=" + *token)));
        const std::string link = approveLink(consent.data ? base::toString(*consent.data) : std::string());
        EXPECT_FALSE(link.empty());
        const auto page = net::URLConnection::sendSynchronousRequest(
            net::URLRequest(net::URL::withString(std::string(kProvider) + link)));
        EXPECT_TRUE(page.response != nullptr);
        if (!page.response) return {};
        // The verifier is taken from the query of the address the final response belongs to, not
        // from the text of the page, so following the link has to end at an address that carries
        // `oauth_verifier`.
        const base::Dictionary callback =
            VekURLAdditions::parseURLQueryString(page.response->url().query().value_or(""));
        const std::string* verifier = callback.findString("oauth_verifier");
        EXPECT_NE(verifier, nullptr) << page.response->url().absoluteString();
        if (!verifier) return {};
        // The second exchange needs all three results of the earlier steps: the request token, its
        // secret and the verifier. The request token's secret is used up here; the credentials
        // returned below carry the access token's own pair.
        const auto accessToken = VekOauthBasicAPI::getAccessTokenWithConsumerKey(
            kKey, kSecret, *token, *issued.findString("oauth_token_secret"), *verifier,
            std::string(kProvider) + "/oauth/access_token", "GET");
        const base::Dictionary access = VekURLAdditions::parseURLQueryString(accessToken.value_or(""));
        // A missing `user_id` is compared as an empty string, so it fails the expectation instead
        // of dereferencing a null pointer.
        EXPECT_EQ(access.findString("user_id") ? *access.findString("user_id") : "", "42");
        return VekOauthData{kKey, kSecret, *access.findString("oauth_token"), *access.findString("oauth_token_secret")};
    }

    void waitFor(const ConnectionRecorder& recorder) {
        // Runs the loop, since the callbacks that set `done` arrive through it. On a time-out the
        // ASSERT leaves only this helper, and the caller goes on to its own expectations.
        ASSERT_TRUE(loop.runUntil([&] { return recorder.done; }));
    }

    backend::RecordedRequest lastRequestTo(std::string_view path) {
        // Gives the first entry with this path in the order in which the server lists them,
        // whatever its method. Tests that call one path several times clear the log in between, so
        // that only the request in question can match.
        for (const auto& request : server.requests()) {
            if (request.path() == path) return request;
        }
        ADD_FAILURE() << "no request to " << path;
        return {};
    }

    std::string writeFile(const std::string& name, const std::string& bytes) {
        const std::string path = appRoot.path() + "/" + name;
        // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end
        // of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(TransportTest, RequestBuildersCompleteTheAddressAndSetMethodHeadersBodyAndTimeOut) {
    const auto get = VekEasyURLRequest::requestGet(" api.example.test/list", std::string("a=1"));
    ASSERT_TRUE(get.url().has_value());
    EXPECT_EQ(get.url()->absoluteString(), "http://api.example.test/list?a=1");
    EXPECT_EQ(get.httpMethod(), "GET");
    EXPECT_EQ(get.timeoutInterval(), 20);
    // Without a query string no "?" is added, and an address that already has its scheme stays as
    // it is.
    EXPECT_EQ(VekEasyURLRequest::requestGet("http://api.example.test/list", std::nullopt).url()->absoluteString(),
              "http://api.example.test/list");
    // Another scheme isn't rewritten to http; the request comes back without an address, which a
    // caller can test for.
    EXPECT_FALSE(VekEasyURLRequest::requestGet("ftp://files.example.test/a", std::nullopt).url().has_value());

    // The three-argument form takes the OAuth pairs as ready text and puts `OAuth realm="", ` in
    // front of them, so the caller passes only what follows the realm.
    const auto signedGet = VekEasyURLRequest::requestGet("http://api.example.test/me", "a=\"1\"", std::nullopt);
    EXPECT_EQ(headerOf(signedGet, "Authorization"), "OAuth realm=\"\", a=\"1\"");

    const auto post = VekEasyURLRequest::requestPost("https://api.example.test/post", std::string("status=hi"));
    EXPECT_EQ(post.httpMethod(), "POST");
    EXPECT_EQ(headerOf(post, "Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(base::toString(*post.httpBody()), "status=hi");
    EXPECT_EQ(post.timeoutInterval(), 20);

    // With OAuth pairs given for the header, the body counts as an Atom entry, so the content type
    // changes from the form encoding of the two-argument form to application/atom+xml.
    const auto atom = VekEasyURLRequest::requestPost("https://api.example.test/post", "x=\"1\"", std::string("<e/>"));
    // The fields are compared by position, so this also fixes their order: Content-Type first,
    // then Authorization, and nothing else.
    ASSERT_EQ(atom.allHTTPHeaderFields().size(), 2u);
    EXPECT_EQ(atom.allHTTPHeaderFields()[0], (std::pair<std::string, std::string>("Content-Type",
                                                                                  "application/atom+xml")));
    EXPECT_EQ(atom.allHTTPHeaderFields()[1],
              (std::pair<std::string, std::string>("Authorization", "OAuth realm=\"\", x=\"1\"")));
    EXPECT_EQ(base::toString(*atom.httpBody()), "<e/>");
}

TEST_F(TransportTest, TheMultipartBodyHasOneSeparatorBetweenFilesAndNoneBeforeTheClosingLine) {
    // The length is given explicitly because a string built from a plain literal would stop at the
    // zero byte. The file holds one to show that the body is put together by length and not as a C
    // string.
    const VekFileDictionary files = {{"pic", writeFile("a.jpg", "AAA")}, {"doc", writeFile("b.bin", std::string("B\0B", 3))}};
    const std::string body = VekEasyURLRequest::multipartBody(files, "XyZ", std::string("status=hi%20there&n=1"));
    // Every part brings its own leading separator, which is why the last file is followed directly
    // by the closing line. The value "hi%20there" appears decoded, since multipart fields aren't
    // percent-encoded. The expected text is joined from pieces around the zero byte, which a plain
    // literal can't carry into a std::string.
    EXPECT_EQ(body, std::string("\r\n--XyZ\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\nhi there"
                                "\r\n--XyZ\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\n1"
                                "\r\n--XyZ\r\n"
                                "Content-Disposition: form-data; name=\"pic\"; filename=\"a.jpg\"\r\n"
                                "Content-Type: \"application/octet-stream\"\r\n\r\nAAA"
                                "\r\n--XyZ\r\n"
                                "Content-Disposition: form-data; name=\"doc\"; filename=\"b.bin\"\r\n"
                                "Content-Type: \"application/octet-stream\"\r\n\r\nB") +
                        std::string("\0", 1) + "B\r\n--XyZ--\r\n");
}

TEST_F(TransportTest, AMultipartRequestNamesItsBoundaryAndLengthAndSendsAnImageAsPng) {
    const auto image = ui::Image::filled(2, 2, ui::Color::redColor());
    const auto request =
        VekEasyURLRequest::requestPostWithFile({{"pic", image}}, "http://api.example.test/upload", std::string("a=1"));
    const std::string type = headerOf(request, "Content-Type");
    // `rfind` with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The same idiom is used for the prefix checks in the other tests.
    ASSERT_EQ(type.rfind("multipart/form-data; boundary=Boundary-", 0), 0u) << type;
    // The boundary isn't known beforehand. It is read back from the header and used below to build
    // the expected body, which also proves that header and body agree on it.
    const std::string boundary = type.substr(type.find('=') + 1);
    EXPECT_EQ(boundary.size(), std::string("Boundary-").size() + 36);
    const std::string body = base::toString(*request.httpBody());
    // The length counts bytes of the finished body, so it has to be worked out after the image has
    // been encoded and the closing line added.
    EXPECT_EQ(headerOf(request, "Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(body, VekEasyURLRequest::multipartBody({{"pic", image}}, boundary, std::string("a=1")));
    // An image has no file name of its own: it goes in as "image.png" with exactly the bytes of
    // its PNG form.
    EXPECT_NE(body.find("filename=\"image.png\"\r\nContent-Type: \"application/octet-stream\"\r\n\r\n" +
                        *image->pngRepresentation()),
              std::string::npos);
}

TEST_F(TransportTest, TheTokenExchangesGiveCredentialsThatTheProviderAccepts) {
    const VekOauthData credentials = authorisedCredentials();
    ASSERT_TRUE(credentials.tokenKey.has_value());
    const auto requestTokenCall = lastRequestTo("/oauth/request_token");
    // The "?" in the pattern shows that `oauth_callback` is the first pair of the query, and the
    // escapes show that the ":" and "/" of the callback address are encoded.
    EXPECT_NE(requestTokenCall.target.find("?oauth_callback=http%3A%2F%2Fcallback.quvimarsk.test%2Foauth1%2Fdone&"),
              std::string::npos);
    EXPECT_NE(requestTokenCall.target.find("&scope=statuses&"), std::string::npos);
    EXPECT_NE(lastRequestTo("/oauth/access_token").target.find("&oauth_verifier="), std::string::npos);
}

TEST_F(TransportTest, SignedRequestsInQueryModeReachTheProviderWithTheirPairsInOrder) {
    const VekOauthData credentials = authorisedCredentials();
    // The pairs are set as b, then a, and one value holds a space and an ampersand. They must go
    // out as "a=1&b=2%20%26%203": sorted by name, with the value escaped so that its ampersand
    // doesn't split the pair.
    base::Dictionary parameters;
    parameters.set("b", base::Value("2 & 3"));
    parameters.set("a", base::Value("1"));
    const std::string resource = std::string(kProvider) + "/oauth/resource";
    struct Case {
        const char* method;
        VekFileDictionary files;
        const char* contentType;
    };
    // One case for each way the pairs can travel: in the query, in a form body, and as multipart
    // fields beside a file.
    const Case cases[] = {{"GET", {}, "(none)"},
                          {"POST", {}, "application/x-www-form-urlencoded"},
                          {"POST", {{"pic", writeFile("p.jpg", "JPEG")}}, "multipart/form-data; boundary=Boundary-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.contentType);
        // The authorisation and the earlier cases have left requests in the log, and all cases
        // share one path, so without this the lookup below could find another case's request.
        server.clearLog();
        auto recorder = std::make_shared<ConnectionRecorder>();
        ASSERT_NE(VekOauthedRequest::asyncRequestWithUrl(resource, c.method, credentials, parameters, c.files, recorder),
                  nullptr);
        waitFor(*recorder);
        EXPECT_EQ(recorder->status, 200) << recorder->body;
        // The answer is the same for the three encodings, so the provider has read the same pairs
        // each time; the file's bytes take no part in it.
        EXPECT_EQ(recorder->body, "user_id=42&a=1&b=2%20%26%203");
        const auto sent = lastRequestTo("/oauth/resource");
        // Compared as a prefix because the multipart boundary differs from request to request.
        EXPECT_EQ(sent.header("Content-Type").value_or("(none)").rfind(c.contentType, 0), 0u);
        const std::string pairs = c.files.empty() && std::string(c.method) == "GET" ? std::string(*sent.query())
                                                                                     : sent.body;
        if (c.files.empty()) {
            EXPECT_EQ(pairs.rfind("a=1&b=2%20%26%203&oauth_consumer_key=", 0), 0u) << pairs;
            // Sorted by name, `oauth_signature` would come before `oauth_version`. Finding it
            // after shows that it is appended once the other pairs are complete, since a signature
            // can't cover itself.
            EXPECT_NE(pairs.find("&oauth_version=1.0&oauth_signature="), std::string::npos) << pairs;
        } else {
            const auto parts = sent.multipartParts();
            ASSERT_TRUE(parts.has_value());
            // The text fields come before the files, so the first part is the first sorted pair
            // and the last part is the file.
            EXPECT_EQ(parts->front().name, "a");
            EXPECT_EQ(parts->back().filename, std::optional<std::string>("p.jpg"));
            EXPECT_EQ(parts->back().data, "JPEG");
        }
    }
}

TEST_F(TransportTest, SignedRequestsInHeaderModeCarryTheirSignatureInTheAuthorizationHeader) {
    const VekOauthData credentials = authorisedCredentials();
    const std::string resource = std::string(kProvider) + "/oauth/resource";
    // The content holds "=" and "&" on purpose: code that took the entry for a query string would
    // split it into pairs and sign those.
    const std::string entry = "<?xml version='1.0' encoding='UTF-8'?><entry><content>a=b&c</content></entry>";

    // An Atom entry holds no pairs: only the OAuth ones are signed, and the
    // entry is the body.
    auto post = std::make_shared<ConnectionRecorder>();
    ASSERT_NE(VekOauthedRequest::asyncRequest2WithUrl(resource, "POST", credentials, entry, {}, post), nullptr);
    waitFor(*post);
    EXPECT_EQ(post->status, 200) << post->body;
    const auto sentPost = lastRequestTo("/oauth/resource");
    EXPECT_EQ(sentPost.body, entry);
    EXPECT_EQ(sentPost.header("Content-Type"), std::optional<std::string>("application/atom+xml"));
    const std::string authorization = sentPost.header("Authorization").value_or("");
    // The consumer key follows the realm directly, so no piece of the entry has slipped in among
    // the signed pairs.
    EXPECT_EQ(authorization.rfind("OAuth realm=\"\", oauth_consumer_key=\"fixture-consumer-key\", oauth_nonce=\"", 0),
              0u)
        << authorization;
    EXPECT_NE(authorization.find("\", oauth_version=\"1.0\", oauth_signature=\""), std::string::npos);

    // Pairs are signed and sent in the query as well.
    server.clearLog();
    auto get = std::make_shared<ConnectionRecorder>();
    ASSERT_NE(VekOauthedRequest::asyncRequest2WithUrl(resource, "GET", credentials, std::string("count=5"), {}, get),
              nullptr);
    waitFor(*get);
    EXPECT_EQ(get->status, 200) << get->body;
    EXPECT_EQ(get->body, "user_id=42&count=5");
    const auto sentGet = lastRequestTo("/oauth/resource");
    // The OAuth pairs stay out of the query; the caller's own pair is in both places, as the next
    // check shows for the header.
    EXPECT_EQ(std::string(sentGet.query().value_or("")), "count=5");
    EXPECT_EQ(sentGet.header("Authorization").value_or("").rfind("OAuth realm=\"\", count=\"5\", oauth_consumer_key=", 0),
              0u);
}

TEST_F(TransportTest, OnlyGetAndPostStartAConnection) {
    // Credentials without a token are enough here, because each call is refused before a
    // connection exists.
    const VekOauthData credentials{kKey, kSecret};
    const std::string resource = std::string(kProvider) + "/oauth/resource";
    for (const char* method : {"PUT", "DELETE", ""}) {
        SCOPED_TRACE(method);
        auto recorder = std::make_shared<ConnectionRecorder>();
        EXPECT_EQ(VekOauthedRequest::asyncRequestWithUrl(resource, method, credentials, {}, {}, recorder), nullptr);
        EXPECT_EQ(VekOauthedRequest::asyncRequest2WithUrl(resource, method, credentials, std::nullopt, {}, recorder),
                  nullptr);
        EXPECT_EQ(VekOauthRequest2::asyncRequestWithUrl(resource, method, {}, std::nullopt, recorder), nullptr);
    }
    auto recorder = std::make_shared<ConnectionRecorder>();
    // An empty address is refused in the same way even with a permitted method, in the signed and
    // in the unsigned kind of request.
    EXPECT_EQ(VekOauthedRequest::asyncRequestWithUrl("", "GET", credentials, {}, {}, recorder), nullptr);
    EXPECT_EQ(VekOauthRequest2::asyncRequestWithUrl("", "GET", {}, std::nullopt, recorder), nullptr);
}

TEST_F(TransportTest, UnsignedRequestsSendTheQueryStringAsItIs) {
    server.route("host.oauthProvider", "*", "/2/statuses/update", backend::Reply::json(R"({"id":1})"));
    auto recorder = std::make_shared<ConnectionRecorder>();
    ASSERT_NE(VekOauthRequest2::asyncRequestWithUrl(std::string(kProvider) + "/2/statuses/update", "POST", {},
                                                    std::string("access_token=t&status=a b"), recorder),
              nullptr);
    waitFor(*recorder);
    EXPECT_EQ(recorder->body, R"({"id":1})");
    // The space in "a b" arrives as a space: this path doesn't encode, so callers have to hand
    // over a string that is already escaped.
    EXPECT_EQ(lastRequestTo("/2/statuses/update").body, "access_token=t&status=a b");
}

TEST_F(TransportTest, ABlockingSendReturnsAnyUtf8BodyAndNothingForOtherBytes) {
    // The status is 500 and the text is still returned, so a caller can read an error such as
    // "oauth_problem=x" but can't tell from the result that the request failed.
    server.route("host.oauthProvider", "GET", "/text", backend::Reply::text("oauth_problem=x", 500));
    // The byte 0xFF can't occur in UTF-8, so this body can't become text and the result is empty
    // even though the request succeeded.
    server.route("host.oauthProvider", "GET", "/bytes", backend::Reply::text(std::string("\xff\xfe", 2)));
    EXPECT_EQ(VekSyncHttp::httpGet(std::string(kProvider) + "/text", std::nullopt),
              std::optional<std::string>("oauth_problem=x"));
    EXPECT_EQ(VekSyncHttp::httpGet(std::string(kProvider) + "/bytes", std::nullopt), std::nullopt);
    // Comes last because the state applies to the sends after it. The address that answered above
    // now gives nothing, the same result as for unreadable bytes.
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    EXPECT_EQ(VekSyncHttp::httpGet(std::string(kProvider) + "/text", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace social_test
