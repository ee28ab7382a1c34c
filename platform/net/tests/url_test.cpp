// URLs, escaping, requests and responses: the value types of URL loading.

#include <gtest/gtest.h>

#include "platform/net/URL.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace {

using net::URL;

TEST(URLTest, texts_that_cannot_be_urls_yield_nothing) {
    // Each text breaks one rule of URL syntax: empty text, a raw space or non-ASCII character, a
    // '%' without two hex digits after it ("%zz", or "100%" where nothing follows), a second '#',
    // the unescaped characters '<', '|' and '"', a port that is no number, and 99999, which is
    // above the highest port, 65535.
    for (const char* text : {"", "http://host/a b", "http://host/好", "http://host/%zz", "http://host/100%",
                             "http://host/a#b#c", "http://host/<tag>", "http://host:port/", "http://host/a|b",
                             "http://host/\"q\"", "http://host:99999/"}) {
        EXPECT_FALSE(URL::withString(text)) << text;
    }
}

TEST(URLTest, a_url_is_split_into_its_parts) {
    struct Case {
        const char* text;
        const char* scheme;
        // Optional, because an absent host and an empty one differ: a mailto URL has none, while
        // the file URL test below expects "".
        std::optional<std::string> host;
        std::optional<int> port;
        const char* path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    };
    // The parts are not plain slices of the text. "/a/b/" loses its trailing slash but a lone "/"
    // stays, "%20" and "%E5%A5%BD" come back decoded in the path, the brackets around "::1" are
    // dropped, and the scheme keeps the case it was written in.
    const Case cases[] = {
        {"http://api.quvimarsk.test/news/list?&page=1&cateid=3", "http", "api.quvimarsk.test", std::nullopt,
         "/news/list", "&page=1&cateid=3", std::nullopt},
        {"HTTP://pay.quvimarsk.test:8090/a/b/?x=1#top", "HTTP", "pay.quvimarsk.test", 8090, "/a/b", "x=1", "top"},
        {"https://user:pw@[::1]:8443", "https", "::1", 8443, "", std::nullopt, std::nullopt},
        {"http://h/a%20b%E5%A5%BD", "http", "h", std::nullopt, "/a b好", std::nullopt, std::nullopt},
        {"http://h/", "http", "h", std::nullopt, "/", std::nullopt, std::nullopt},
        {"mailto:someone@example.test", "mailto", std::nullopt, std::nullopt, "someone@example.test", std::nullopt,
         std::nullopt},
        {"news/detail.html?id=3", "", std::nullopt, std::nullopt, "news/detail.html", "id=3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto url = URL::withString(c.text);
        // ASSERT rather than EXPECT, since the lines after it dereference the optional; a failure
        // here also ends the test for the remaining cases.
        ASSERT_TRUE(url) << c.text;
        // The whole text must survive unchanged, even where path() trims or decodes it.
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->fragment(), c.fragment) << c.text;
    }
}

TEST(URLTest, scheme_comparison_ignores_case) {
    EXPECT_TRUE(URL::withString("HtTpS://h/")->hasScheme("https"));
    // The match covers the whole scheme: "http" is not accepted for "https".
    EXPECT_FALSE(URL::withString("http://h/")->hasScheme("https"));
    EXPECT_TRUE(URL::withString("FILE:///tmp/a")->isFileURL());
}

TEST(URLTest, file_urls_escape_the_path_and_give_it_back_decoded) {
    const URL url = URL::fileURLWithPath("/bundle/新闻 页#1.html");
    // The '#' in the file name has to become %23, or it would start a fragment and cut the path
    // short at "页". Other characters are escaped per UTF-8 byte, so "新" gives %E6%96%B0.
    EXPECT_EQ(url.absoluteString(), "file:///bundle/%E6%96%B0%E9%97%BB%20%E9%A1%B5%231.html");
    EXPECT_TRUE(url.isFileURL());
    EXPECT_EQ(url.path(), "/bundle/新闻 页#1.html");
    // Three slashes mean a host that is present but empty, hence "" and not std::nullopt.
    EXPECT_EQ(url.host(), "");
    // A relative path is made absolute. Only the leading slash is checked, not the directory it
    // was resolved against.
    EXPECT_EQ(URL::fileURLWithPath("relative.txt").path().front(), '/');
}

TEST(URLTest, legacy_escaping_keeps_url_syntax_and_escapes_the_rest_as_utf8) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // A '%' is itself escaped, so "%20" turns into "%2520": the function is for raw text, and
    // running it twice changes the result. Delimiters such as '?', '&', ';' and '#' pass through,
    // as does the single quote.
    const Case cases[] = {
        {"http://h/p?a=1&b=2", "http://h/p?a=1&b=2"},
        {"http://h/p?q=a b", "http://h/p?q=a%20b"},
        {"http://h/p?q=好", "http://h/p?q=%E5%A5%BD"},
        {"http://h/p?q=%20", "http://h/p?q=%2520"},
        {"http://h/p?q=<x>|{y}", "http://h/p?q=%3Cx%3E%7C%7By%7D"},
        {"http://h/p;x?a=1#frag", "http://h/p;x?a=1#frag"},
        {"http://h/p?q=\"'", "http://h/p?q=%22'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net::addingPercentEscapes(c.text), c.escaped) << c.text;
        EXPECT_TRUE(URL::withString(net::addingPercentEscapes(c.text))) << c.text;
    }
    // The extra-reserved form escapes what a query value must not carry.
    EXPECT_EQ(net::addingPercentEscapes("a=b&c/d e", "&=/", ""), "a%3Db%26c%2Fd%20e");
    EXPECT_EQ(net::replacingPercentEscapes("%E5%A5%BD%20x"), "好 x");
    // Both fail as a whole instead of returning partly decoded text: %FF%FE are well-formed
    // escapes whose bytes are not UTF-8, and "%4" lacks its second digit.
    EXPECT_FALSE(net::replacingPercentEscapes("%FF%FE"));
    EXPECT_FALSE(net::replacingPercentEscapes("%4"));
}

TEST(URLRequestTest, headers_keep_their_first_place_and_spelling) {
    net::URLRequest request(URL::withString("http://h/"));
    EXPECT_EQ(request.httpMethod(), "GET");
    EXPECT_EQ(request.timeoutInterval(), 60);
    // Names match without regard to case. Setting "x-one" replaces "a" by "c" in the first entry,
    // adding "X-ONE" joins "d" to it as "c, d", and neither moves the entry nor respells "X-One".
    // "Accept" is new and goes to the end.
    request.setValue("a", "X-One");
    request.setValue("b", "User_Agent");
    request.setValue("c", "x-one");
    request.addValue("d", "X-ONE");
    request.addValue("e", "Accept");
    EXPECT_EQ(request.allHTTPHeaderFields(),
              (net::HTTPHeaderFields{{"X-One", "c, d"}, {"User_Agent", "b"}, {"Accept", "e"}}));
    EXPECT_EQ(request.valueForHTTPHeaderField("user_agent"), "b");
    // Setting std::nullopt removes the field, which leaves User_Agent and Accept.
    request.setValue(std::nullopt, "X-ONE");
    EXPECT_EQ(request.allHTTPHeaderFields().size(), 2u);
}

TEST(URLResponseTest, http_responses_read_type_charset_and_length_from_their_headers) {
    // The MIME type is the part before ';' in lower case; the charset is found under any spelling
    // of its name and loses its quotes. The two cookie headers differ only in case, so they fold
    // into one value in order of arrival.
    net::HTTPURLResponse response(*URL::withString("http://h/"), 404,
                                  {{"Content-Type", "Text/HTML; Charset=\"gb2312\""},
                                   {"Content-Length", "12"},
                                   {"Set-Cookie", "a=1"},
                                   {"set-cookie", "b=2"}});
    EXPECT_EQ(response.statusCode(), 404);
    EXPECT_EQ(response.mimeType(), "text/html");
    EXPECT_EQ(response.textEncodingName(), "gb2312");
    EXPECT_EQ(response.expectedContentLength(), 12);
    EXPECT_EQ(*response.allHeaderFields().findString("Set-Cookie"), "a=1, b=2");
    EXPECT_EQ(response.valueForHTTPHeaderField("content-length"), "12");

    net::URLResponse file(*URL::withString("file:///a.html"), "text/html", -1, std::nullopt);
    // Zero stands for "no HTTP status", for a response of the base class as well as for a null
    // pointer.
    EXPECT_EQ(net::statusCodeOf(&file), 0);
    EXPECT_EQ(net::statusCodeOf(nullptr), 0);
    EXPECT_EQ(net::statusCodeOf(&response), 404);
}

TEST(URLResponseTest, status_codes_have_the_platforms_phrases) {
    // 299, 450 and 599 have no phrase of their own and get the general one for their hundred.
    const std::pair<int, const char*> cases[] = {
        {200, "no error"}, {404, "not found"}, {500, "internal server error"}, {302, "found"},
        {299, "success"},  {450, "client error"}, {599, "server error"},
    };
    for (const auto& [code, phrase] : cases) {
        EXPECT_EQ(net::HTTPURLResponse::localizedStringForStatusCode(code), phrase) << code;
    }
}

TEST(URLErrorTest, errors_carry_the_domain_code_description_and_failing_url) {
    const auto url = URL::withString("http://h/x");
    const fnd::Error timedOut = net::urlError(net::kURLErrorTimedOut, url);
    EXPECT_EQ(timedOut.domain, "NSURLErrorDomain");
    EXPECT_TRUE(net::isTimeout(timedOut));
    EXPECT_EQ(timedOut.localizedDescription(), "The request timed out.");
    EXPECT_EQ(*timedOut.userInfo.findString("NSErrorFailingURLKey"), "http://h/x");

    const fnd::Error cancelled = net::cancelledError(url);
    EXPECT_EQ(cancelled.code, -999);
    // The single entry comes from the URL: without one, as the next line checks, userInfo is
    // empty.
    EXPECT_EQ(cancelled.userInfo.size(), 1u);
    EXPECT_TRUE(net::cancelledError(std::nullopt).userInfo.empty());
}

}  // namespace
