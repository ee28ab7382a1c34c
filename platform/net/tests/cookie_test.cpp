// The shared cookie jar: reading Set-Cookie by the browser rules, which
// requests carry which cookies, and every load sending and storing them.

#include <thread>

#include "platform/net/HTTPCookie.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/tests/NetFixture.h"

namespace {

using backend::Reply;
using net::HTTPCookie;

// The Expires rows below are measured from this instant: 02:00:00 GMT minus 01:00:00 is the 3600
// seconds expected there.
const base::Date kNow = testkit::MainLoop::kStartDate;  // 2024-03-01 01:00:00 UTC

// Dereferences the parse result unchecked, so pass it well-formed URLs.
net::URL at(const std::string& text) { return *net::URL::withString(text); }

TEST(HTTPCookieTest, set_cookie_lines_follow_the_domain_path_expiry_and_secure_rules) {
    struct Case {
        const char* line;
        const char* from;
        // When false, parseSetCookie must return nothing, and the fields after this one are not
        // read.
        bool taken;
        // In lower case. A leading dot marks a cookie shared with subdomains; the table expects no
        // dot when the line has no Domain or names the very host that sent it.
        const char* domain = "";
        const char* path = "";
        // A negative number means already expired at kNow. Its size is not compared, so -1e12 just
        // stands for long ago.
        std::optional<double> expiresIn = std::nullopt;  // seconds after now; nothing: session cookie
    };
    // Without a usable Path, the default is the request path up to its last slash: /a/b/page gives
    // /a/b, /a/b gives /a, and a URL with no path gives /. Path=relative lacks the leading slash,
    // so it falls back the same way. Where Max-Age and Expires disagree, Max-Age wins: 60 seconds,
    // not the year 2099. An unreadable Expires is ignored and leaves a session cookie.
    const Case cases[] = {
        {"sid=1", "http://www.quvimarsk.test/a/b/page", true, "www.quvimarsk.test", "/a/b"},
        {"sid=1; Path=/", "http://www.quvimarsk.test/a/b", true, "www.quvimarsk.test", "/"},
        {"sid=1; Path=relative", "http://www.quvimarsk.test/a/b", true, "www.quvimarsk.test", "/a"},
        {"sid=1", "http://www.quvimarsk.test", true, "www.quvimarsk.test", "/"},
        {"sid=1; Domain=.QuviMarsk.test", "http://www.quvimarsk.test/", true, ".quvimarsk.test", "/"},
        {"sid=1; domain=www.quvimarsk.test", "http://www.quvimarsk.test/", true, "www.quvimarsk.test", "/"},
        {"sid=1; Domain=other.test", "http://www.quvimarsk.test/", false},
        {"sid=1; Domain=arsk.test", "http://www.quvimarsk.test/", false},  // a suffix, not a parent domain
        {"sid=1; Domain=test", "http://www.quvimarsk.test/", false},       // a whole top-level domain
        {"sid=1; Domain=0.1", "http://127.0.0.1/", false},
        {"sid=1; Max-Age=60; Expires=Thu, 01 Jan 2099 00:00:00 GMT", "http://h.test/", true, "h.test", "/", 60},
        {"sid=1; Expires=Fri, 01-Mar-2024 02:00:00 GMT", "http://h.test/", true, "h.test", "/", 3600},
        {"sid=1; Expires=not a date", "http://h.test/", true, "h.test", "/"},
        {"sid=1; Max-Age=0", "http://h.test/", true, "h.test", "/", -1e12},
        {"sid=1; Secure", "http://h.test/", false},  // plain HTTP cannot plant a secure cookie
        {"sid=1; Secure; HttpOnly", "https://h.test/", true, "h.test", "/"},
        {"novalue", "http://h.test/", false},
        {"=1", "http://h.test/", false},
    };
    for (const auto& c : cases) {
        const auto cookie = HTTPCookie::parseSetCookie(c.line, at(c.from), kNow);
        // An assertion rather than an expectation, because a mismatch makes the rest of the row
        // meaningless. The line text in the message tells which row failed.
        ASSERT_EQ(cookie.has_value(), c.taken) << c.line;
        if (!cookie) continue;
        EXPECT_EQ(cookie->name(), "sid") << c.line;
        EXPECT_EQ(cookie->value(), "1") << c.line;
        EXPECT_EQ(cookie->domain(), c.domain) << c.line;
        EXPECT_EQ(cookie->path(), c.path) << c.line;
        if (!c.expiresIn) {
            EXPECT_TRUE(cookie->isSessionOnly()) << c.line;
        } else if (*c.expiresIn < 0) {
            EXPECT_TRUE(cookie->isExpired(kNow)) << c.line;
        } else {
            // Has to stop the test when there is no date, since the next line dereferences it.
            ASSERT_TRUE(cookie->expiresDate()) << c.line;
            EXPECT_DOUBLE_EQ(*cookie->expiresDate() - kNow, *c.expiresIn) << c.line;
        }
    }
    // The first equals sign splits name from value, so a=b=c yields the value b=c, and the space
    // before the semicolon is trimmed.
    const auto flags = HTTPCookie::parseSetCookie("a=b=c ; Secure; HttpOnly", at("https://h.test/"), kNow);
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->value(), "b=c");
    EXPECT_TRUE(flags->isSecure());
    EXPECT_TRUE(flags->isHTTPOnly());
}

TEST(HTTPCookieTest, cookie_dates_are_read_in_the_forms_servers_send) {
    // Expected values are seconds since 1970, and nullopt means the text must be refused. The 2094
    // row has neither weekday nor zone, and its 3939871777 is past what a signed 32-bit count can
    // hold (2147483647).
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"Thu, 01 Jan 1970 00:00:10 GMT", 10},
        {"Thursday, 01-Jan-70 00:00:10 GMT", 10},  // two-digit year
        {"Thu Jan  1 00:00:10 1970", 10},          // asctime
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"06 Nov 2094 08:49:37", 3939871777},
        {"31 Apr 2024 00:00:00", std::nullopt},  // no such day
        {"Sun, 06 Nov 1994", std::nullopt},      // no time
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto date = net::parseCookieDate(text);
        // Comparing presence first makes it sound to dereference expected whenever date is set.
        ASSERT_EQ(date.has_value(), expected.has_value()) << text;
        if (date) {
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), *expected) << text;
        }
    }
}

TEST(HTTPCookieTest, a_cookie_goes_to_its_host_below_its_path_and_secure_ones_only_over_https) {
    const auto hostOnly = *HTTPCookie::cookieWithProperties({.name = "a", .value = "1", .domain = "www.q.test", .path = "/shop"});
    // The dot admits q.test itself and hosts at any depth below it. notq.test ends in the same
    // letters but not at a label boundary, so it fails.
    const auto domain = *HTTPCookie::cookieWithProperties({.name = "b", .value = "2", .domain = ".q.test"});
    const auto secure = *HTTPCookie::cookieWithProperties({.name = "c", .value = "3", .domain = "www.q.test", .secure = true});
    // Holds pointers to the three cookies above, which must therefore outlive the table.
    const std::tuple<const HTTPCookie*, const char*, bool> cases[] = {
        {&hostOnly, "http://www.q.test/shop", true},
        {&hostOnly, "http://WWW.Q.TEST/shop/cart?x=1", true},
        {&hostOnly, "http://www.q.test/shopping", false},
        {&hostOnly, "http://www.q.test/", false},
        {&hostOnly, "http://m.www.q.test/shop", false},
        {&domain, "http://q.test/", true},
        {&domain, "http://deep.www.q.test/x", true},
        {&domain, "http://notq.test/", false},
        {&secure, "http://www.q.test/", false},
        {&secure, "https://www.q.test/", true},
    };
    for (const auto& [cookie, url, expected] : cases) {
        EXPECT_EQ(cookie->matchesURL(at(url)), expected) << cookie->name() << " " << url;
    }
    // Cookies built from properties are checked too: name and domain must not be empty, and the
    // value may not hold a semicolon, which would end it inside a header, or a line break, which
    // would start a new header line.
    EXPECT_FALSE(HTTPCookie::cookieWithProperties({.name = "", .value = "1", .domain = "h.test"}));
    EXPECT_FALSE(HTTPCookie::cookieWithProperties({.name = "a", .value = "1", .domain = ""}));
    EXPECT_FALSE(HTTPCookie::cookieWithProperties({.name = "a", .value = "x;y", .domain = "h.test"}));
    EXPECT_FALSE(HTTPCookie::cookieWithProperties({.name = "a", .value = "x\r\nSet-Cookie: z", .domain = "h.test"}));
}

// The jar is one object for the whole process, so whatever a test leaves in it would reach the
// next; TearDown empties it after each test here.
class CookieJarTest : public ::testing::Test {
protected:
    void TearDown() override { jar.removeAllCookies(); }
    // Builds a cookie from properties the factory accepts; the result is dereferenced unchecked.
    // Leaving out expires gives a session cookie.
    static HTTPCookie cookie(std::string name, std::string value, std::string domain, std::string path = "/",
                             std::optional<base::Date> expires = std::nullopt) {
        return *HTTPCookie::cookieWithProperties(
            {.name = std::move(name), .value = std::move(value), .domain = std::move(domain), .path = std::move(path),
             .expiresDate = expires});
    }
    // Supplies the clock that the jar's expiry follows, so advance() can age cookies without
    // waiting.
    testkit::MainLoop loop;
    net::HTTPCookieStorage& jar = net::HTTPCookieStorage::sharedHTTPCookieStorage();
};

TEST_F(CookieJarTest, the_jar_replaces_by_name_domain_and_path_and_orders_by_path_then_age) {
    jar.setCookie(cookie("a", "1", "h.test"));
    jar.setCookie(cookie("b", "2", "h.test", "/x/y"));
    jar.setCookie(cookie("c", "3", ".h.test", "/x"));
    jar.setCookie(cookie("a", "4", "h.test"));           // replaces, keeps its age
    jar.setCookie(cookie("a", "5", "h.test", "/x/y/z"));  // another path: another cookie

    // Longest path first: /x/y/z, /x/y, /x, then /. Both cookies named a are sent, because their
    // paths differ.
    EXPECT_EQ(jar.cookieHeaderForURL(at("http://h.test/x/y/z")), "a=5; b=2; c=3; a=4");
    EXPECT_EQ(jar.cookieHeaderForURL(at("http://h.test/")), "a=4");
    // Of the four cookies, c alone has a dotted domain, so a subdomain gets nothing else.
    EXPECT_EQ(jar.cookieHeaderForURL(at("http://sub.h.test/x")), "c=3");
    EXPECT_FALSE(jar.cookieHeaderForURL(at("http://other.test/")));
    // Five calls stored four cookies, since a=4 took the place of a=1.
    EXPECT_EQ(jar.cookies().size(), 4u);

    // Deletion goes by name, domain and path and ignores the value. The a under /x/y/z stays,
    // which leaves three.
    jar.deleteCookie(cookie("a", "anything", "h.test"));
    // With no match the result is nullopt rather than an empty string, so a caller can leave the
    // header out.
    EXPECT_EQ(jar.cookieHeaderForURL(at("http://h.test/")), std::nullopt);
    EXPECT_EQ(jar.cookies().size(), 3u);
}

TEST_F(CookieJarTest, cookies_expire_with_the_clock_and_an_expired_one_removes_its_namesake) {
    jar.setCookie(cookie("short", "1", "h.test", "/", loop.now() + 60));
    jar.setCookie(cookie("session", "1", "h.test"));
    EXPECT_EQ(jar.cookies().size(), 2u);
    // One second past the 60 given to the first cookie; the session cookie has no date and stays.
    loop.advance(61);
    EXPECT_EQ(jar.cookieHeaderForURL(at("http://h.test/")), "session=1");

    // A date already past deletes the stored cookie with the same name, domain and path, and the
    // new one is not kept. With the other gone by the clock, the jar ends empty.
    jar.setCookie(cookie("session", "x", "h.test", "/", loop.now() - 1));
    EXPECT_TRUE(jar.cookies().empty());
}

TEST_F(CookieJarTest, set_cookies_for_a_url_keeps_only_those_it_may_set_and_the_never_policy_keeps_none) {
    jar.setCookies({cookie("mine", "1", ".q.test"), cookie("theirs", "2", "evil.test")}, at("http://www.q.test/"));
    ASSERT_EQ(jar.cookies().size(), 1u);
    EXPECT_EQ(jar.cookies()[0].name(), "mine");

    // Never blocks both ways in, direct and from a response, but does not discard what is already
    // stored: the count of one below is still the first cookie.
    jar.setCookieAcceptPolicy(net::HTTPCookieAcceptPolicy::Never);
    jar.setCookie(cookie("refused", "1", "h.test"));
    jar.storeCookiesFromResponse({{"Set-Cookie", "refused=2"}}, at("http://h.test/"));
    // Set back before the test ends because the policy belongs to the shared jar, and later tests
    // need to store cookies.
    jar.setCookieAcceptPolicy(net::HTTPCookieAcceptPolicy::Always);
    EXPECT_EQ(jar.cookies().size(), 1u);
}

TEST_F(CookieJarTest, the_jar_stays_whole_under_loads_storing_and_reading_from_many_threads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Each thread writes its own name, k0 to k7, so the final contents do not depend on how
        // the threads interleave. The read result is discarded; it is there to overlap with other
        // threads' writes.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 200; ++i) {
                jar.storeCookiesFromResponse({{"Set-Cookie", "k" + std::to_string(t) + "=" + std::to_string(i)}},
                                             at("http://h.test/"));
                (void)jar.cookieHeaderForURL(at("http://h.test/"));
            }
        });
    }
    // Joining comes before any assertion, since an early return would destroy running threads and
    // end the process.
    for (auto& thread : threads) thread.join();
    const auto all = jar.cookies();
    // Eight names remain, each replaced 199 times; writes within one thread are ordered, so the
    // last value is 199.
    ASSERT_EQ(all.size(), 8u);
    for (const auto& stored : all) EXPECT_EQ(stored.value(), "199");
}

// --- loads ---------------------------------------------------------------------

class CookieLoadTest : public nettest::NetTest {};

TEST_F(CookieLoadTest, a_redirect_that_sets_a_cookie_is_followed_with_it_and_later_loads_of_any_kind_send_it) {
    // The first cookie has no Domain and stays with the api host, while the second is shared
    // across quvimarsk.test. The redirect's own cookies must be stored before the next request is
    // built.
    server.route("host.new", "GET", "/login",
                 Reply{.status = 302,
                       .headers = {{"Location", "/home"}, {"Set-Cookie", "sid=abc; Path=/; HttpOnly"},
                                   {"Set-Cookie", "theme=dark; Domain=quvimarsk.test; Path=/"}}});
    server.route("host.new", "GET", "/home", Reply::text("welcome"));
    server.route("host.old", "GET", "/page", Reply::text("old"));

    auto recorder = loadAndWait(net::URLRequest(url("http://api.quvimarsk.test/login")));
    // The redirect response is reported as well as the final one, but data arrives just for the
    // final one.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response 302", "response 200", "data", "finish"}));
    EXPECT_EQ(recorder->body, "welcome");

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].header("Cookie"));
    // Both cookies have the path /, so age decides the order and sid, stored first, leads.
    EXPECT_EQ(requests[1].header("Cookie"), "sid=abc; theme=dark");

    // A blocking send, and a host that shares only the domain cookie.
    EXPECT_TRUE(net::URLConnection::sendSynchronousRequest(net::URLRequest(url("http://api.quvimarsk.test/home"))).data);
    EXPECT_TRUE(net::URLConnection::sendSynchronousRequest(net::URLRequest(url("http://old.quvimarsk.test/page"))).data);
    requests = server.requests();
    // The log was not cleared, so the two blocking sends add to the earlier two.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].header("Cookie"), "sid=abc; theme=dark");
    EXPECT_EQ(requests[3].header("Cookie"), "theme=dark");
}

TEST_F(CookieLoadTest, a_request_with_its_own_cookie_header_or_without_cookie_handling_leaves_the_jar_alone) {
    server.route("host.new", "GET", "/set", Reply{.headers = {{"Set-Cookie", "fresh=1"}}, .body = "x"});
    // Matches the host of both loads below, so its absence from their Cookie headers shows the jar
    // was not consulted for sending.
    net::HTTPCookieStorage::sharedHTTPCookieStorage().setCookie(
        *HTTPCookie::cookieWithProperties({.name = "stored", .value = "1", .domain = "api.quvimarsk.test"}));

    net::URLRequest own(url("http://api.quvimarsk.test/set"));
    own.setValue("mine=1", "Cookie");
    loadAndWait(own);
    net::URLRequest none(url("http://api.quvimarsk.test/set"));
    none.setHTTPShouldHandleCookies(false);
    loadAndWait(none);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Checks the full list of values, so a second Cookie header holding stored=1 would also fail.
    EXPECT_EQ(requests[0].headerValues("Cookie"), (std::vector<std::string>{"mine=1"}));
    EXPECT_FALSE(requests[1].header("Cookie"));
    // Only the first load handled cookies, so only it stored the reply's.
    const auto names = net::HTTPCookieStorage::sharedHTTPCookieStorage().cookies();
    ASSERT_EQ(names.size(), 2u);
    // Index 1 relies on cookies() listing the earlier stored cookie first.
    EXPECT_EQ(names[1].name(), "fresh");
}

// 303 and 302 turn the POST into a GET without body or Content-Type, while 307 repeats it
// unchanged. Authorization survives on the same host and is dropped when the redirect leads to
// another.
TEST_F(CookieLoadTest, redirects_change_method_and_drop_credentials_the_way_browsers_do) {
    server.route("host.new", "POST", "/see-other", Reply{.status = 303, .headers = {{"Location", "/target"}}});
    server.route("host.new", "POST", "/temporary", Reply{.status = 307, .headers = {{"Location", "/target"}}});
    server.route("host.new", "POST", "/elsewhere",
                 Reply{.status = 302, .headers = {{"Location", "http://old.quvimarsk.test/target"}}});
    // Any method is accepted at the targets, so a wrongly chosen one shows up in the logged
    // request instead of as a missing route.
    server.route("host.new", "*", "/target", Reply::text("here"));
    server.route("host.old", "*", "/target", Reply::text("there"));
    struct Case {
        const char* path;
        const char* method;  // of the second request
        const char* body;
        bool credentials;
    };
    const Case cases[] = {
        {"/see-other", "GET", "", true},
        {"/temporary", "POST", "payload", true},
        {"/elsewhere", "GET", "", false},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty log, so index 1 is the redirected request.
        server.clearLog();
        net::URLRequest request(url(std::string("http://api.quvimarsk.test") + c.path));
        request.setHTTPMethod("POST");
        request.setValue("Bearer t", "Authorization");
        request.setValue("text/plain", "Content-Type");
        request.setHTTPBody("payload");
        const auto reply = net::URLConnection::sendSynchronousRequest(request);
        ASSERT_TRUE(reply.data) << c.path;
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u) << c.path;
        EXPECT_EQ(requests[1].method, c.method) << c.path;
        EXPECT_EQ(requests[1].body, c.body) << c.path;
        EXPECT_EQ(requests[1].header("Authorization").has_value(), c.credentials) << c.path;
        // Content-Type describes a body, so it is expected exactly where the method stays POST.
        // The std::string makes this compare text instead of pointers.
        EXPECT_EQ(requests[1].header("Content-Type").has_value(), std::string(c.method) == "POST") << c.path;
    }
}

TEST_F(CookieLoadTest, an_endless_redirect_fails_with_too_many_redirects_both_ways) {
    server.route("host.new", "GET", "/loop", Reply{.status = 302, .headers = {{"Location", "/loop"}}});
    const net::URLRequest request(url("http://api.quvimarsk.test/loop"));
    auto recorder = loadAndWait(request);
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->code, net::kURLErrorHTTPTooManyRedirects);
    const auto reply = net::URLConnection::sendSynchronousRequest(request);
    ASSERT_TRUE(reply.error);
    EXPECT_EQ(reply.error->code, net::kURLErrorHTTPTooManyRedirects);
    // Each load sends the original request plus kMaximumRedirects followed ones before giving up,
    // and the log holds both the delegate-driven load and the blocking one.
    EXPECT_EQ(server.requests().size(), 2u * (net::URLConnection::kMaximumRedirects + 1));
}

}  // namespace
