// Loading, navigation, history, hand-offs and failures of the web view,
// against the in-process backend.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Window.h"
#include "platform/web/WebContentView.h"
#include "platform/web/tests/WebTestFixture.h"

namespace {

using backend::Reply;
using Events = std::vector<std::string>;
using web::NavigationType;

class WebViewTest : public webtest::WebTest {
protected:
    // Page one offers both kinds of link the tests need: a relative one to page two, and a
    // telephone one that must leave the view. Nothing is loaded yet; callers do that themselves.
    void serveTwoPages() {
        server.route("host.new", "GET", "/one.html",
                     Reply::html("<title>第一页</title><body><a href=\"two.html\">下一页</a>"
                                 "<a href=\"tel:95598\">客服</a></body>"));
        server.route("host.new", "GET", "/two.html", Reply::html("<title>第二页</title><p>内容</p>"));
    }
};

// The registered default must show up in two places: in the header the server receives and in what
// the view says of itself.
TEST_F(WebViewTest, a_load_asks_the_hook_then_starts_and_finishes_with_the_registered_user_agent) {
    server.route("host.new", "GET", "/page.html", Reply::html("<html><title>城市</title><body>hello</body></html>"));
    base::Dictionary defaults;
    defaults.set("UserAgent", std::string("Mozilla/5.0 NorvektLumo0000320100"));
    fnd::UserDefaults::standardUserDefaults()->registerDefaults(defaults);
    makeView();
    net::URLRequest request(net::URL::withString("http://api.quvimarsk.test/page.html"),
                            net::URLRequestCachePolicy::UseProtocolCachePolicy, 60);

    view->loadRequest(request);
    // The hook is asked inside loadRequest and the view counts as loading from then on, but start
    // and finish are delivered only when the loop runs.
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/page.html other"}));  // the rest comes later
    ASSERT_TRUE(waitForEnds(1));

    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/page.html other", "start", "finish"}));
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "城市");
    EXPECT_EQ(view->request()->url()->absoluteString(), "http://api.quvimarsk.test/page.html");
    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.header("User-Agent"), "Mozilla/5.0 NorvektLumo0000320100");
    EXPECT_EQ(view->userAgent(), "Mozilla/5.0 NorvektLumo0000320100");
}

TEST_F(WebViewTest, without_a_registered_default_the_platform_user_agent_goes_out) {
    server.route("host.new", "GET", "/page.html", Reply::html("x"));
    makeView()->loadRequest(get("http://api.quvimarsk.test/page.html"));
    ASSERT_TRUE(waitForEnds(1));
    const auto agent = server.requests().at(0).header("User-Agent");
    // The header is optional, so its presence is asserted before it is dereferenced below.
    ASSERT_TRUE(agent);
    EXPECT_EQ(*agent, web::WebView::systemUserAgent());
    EXPECT_NE(agent->find("iPhone OS 7_0"), std::string::npos);
    // A page's script must see the same agent as the server does, or the two could treat the
    // client differently.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), *agent);
}

TEST_F(WebViewTest, a_clicked_link_passes_the_hook_as_a_link_click_and_a_veto_stops_it) {
    serveTwoPages();
    makeView()->loadRequest(get("http://api.quvimarsk.test/one.html"));
    ASSERT_TRUE(waitForEnds(1));
    web::WebViewDriver page(view);
    recorder->events.clear();
    // find gives npos when the text is absent, so this allows every address except those
    // containing two.html.
    recorder->allow = [](const std::string& url, NavigationType) { return url.find("two.html") == std::string::npos; };

    // True means that a link with this text was found and clicked, not that it led anywhere: the
    // hook refuses this one, and the click still counts.
    ASSERT_TRUE(page.clickLink("下一页"));
    // A veto before the start brings neither start nor end, so the loop is run until idle rather
    // than until an end.
    loop.runUntilIdle();

    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/two.html link"}));
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(server.requests().size(), 1u);  // nothing went out
    EXPECT_EQ(view->pageTitle(), "第一页");
    EXPECT_FALSE(page.clickLink("no such link"));

    recorder->allow = nullptr;
    ASSERT_TRUE(page.clickLink("two.html"));  // by href this time
    // Two ends in all, page one's and this one: the vetoed click in between added none.
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_EQ(view->pageTitle(), "第二页");
}

// The history runs [one], [one, two], back to index 0, forward to 1, back to 0, and then a new
// page gives [one, three]. Every load that finishes counts as an end, cached ones included, which
// is why the awaited number keeps growing.
TEST_F(WebViewTest, back_and_forward_move_through_the_history_and_a_new_page_drops_the_forward_part) {
    serveTwoPages();
    server.route("host.new", "GET", "/three.html", Reply::html("<title>第三页</title>"));
    makeView();
    web::WebViewDriver page(view);
    EXPECT_FALSE(view->canGoBack());
    // An empty history has index -1; the first page moves it to 0.
    EXPECT_EQ(page.historyIndex(), -1);
    view->loadRequest(get("http://api.quvimarsk.test/one.html"));
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_FALSE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    page.clickLink("下一页");
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_TRUE(view->canGoBack());
    EXPECT_EQ(page.history(), (Events{"http://api.quvimarsk.test/one.html", "http://api.quvimarsk.test/two.html"}));

    recorder->events.clear();
    view->goBack();
    ASSERT_TRUE(waitForEnds(3));
    // A page shown from the cache still goes through the hook, with its own navigation type, and
    // still reports start and finish.
    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/one.html backforward", "start", "finish"}));
    EXPECT_EQ(page.historyIndex(), 0);
    EXPECT_EQ(view->pageTitle(), "第一页");
    EXPECT_TRUE(view->canGoForward());
    EXPECT_EQ(server.requests().size(), 2u);  // shown from the page cache

    view->goForward();
    ASSERT_TRUE(waitForEnds(4));
    EXPECT_EQ(view->pageTitle(), "第二页");
    view->goBack();
    ASSERT_TRUE(waitForEnds(5));
    // The view stands on entry 0 here, so the new page takes index 1 and two.html, which was
    // ahead, is lost. The path is resolved against the current page's host.
    page.navigate("/three.html");
    ASSERT_TRUE(waitForEnds(6));
    EXPECT_EQ(page.history(), (Events{"http://api.quvimarsk.test/one.html", "http://api.quvimarsk.test/three.html"}));
    EXPECT_FALSE(view->canGoForward());

    // A vetoed back leaves the index where it was.
    recorder->allow = [](const std::string&, NavigationType type) { return type != NavigationType::BackForward; };
    view->goBack();
    loop.runUntilIdle();
    // Index 1 is three.html. The index may move only once the hook has allowed the step; moved
    // earlier, it would now name a page that is not shown.
    EXPECT_EQ(page.historyIndex(), 1);

    recorder->allow = nullptr;
    recorder->events.clear();
    view->reload();
    ASSERT_TRUE(waitForEnds(7));
    // A reload asks the hook too, under its own type, so a delegate can tell it from a new visit.
    EXPECT_EQ(recorder->events.front(), "should http://api.quvimarsk.test/three.html reload");
    EXPECT_EQ(page.history().size(), 2u);  // a reload replaces its entry
}

// An address the view cannot load itself passes the hook, goes to the external handler, and ends
// as a cancelled load without a start.
TEST_F(WebViewTest, telephone_mail_and_app_addresses_are_handed_off_and_reported_cancelled) {
    serveTwoPages();
    std::vector<std::string> handedOff;
    // The handler writes to a local list by reference, so it must not be called after this test
    // returns.
    web::ExternalURLHandler::set([&](const std::string& url) { handedOff.push_back(url); });
    makeView()->loadRequest(get("http://api.quvimarsk.test/one.html"));
    ASSERT_TRUE(waitForEnds(1));
    recorder->events.clear();

    web::WebViewDriver(view).clickLink("客服");
    view->loadRequest(get("mailto:help@quvimarsk.test"));
    view->loadRequest(get("qvgame://poker-http%3A%2F%2Fapps.store.test"));
    // One end for the page and one for each of the three addresses handed off.
    ASSERT_TRUE(waitForEnds(4));

    EXPECT_EQ(handedOff, (Events{"tel:95598", "mailto:help@quvimarsk.test", "qvgame://poker-http%3A%2F%2Fapps.store.test"}));
    // The three questions come before the three failures because the calls are made back to back:
    // each asks the hook at once, while the failures wait for the loop.
    EXPECT_EQ(recorder->events, (Events{"should tel:95598 link", "should mailto:help@quvimarsk.test other",
                                        "should qvgame://poker-http%3A%2F%2Fapps.store.test other", "fail -999",
                                        "fail -999", "fail -999"}));
    EXPECT_EQ(view->pageTitle(), "第一页");  // the page stays
    EXPECT_EQ(server.requests().size(), 1u);
}

// No handler is set here, so the address has to arrive at the application object, which records
// what it was asked to open.
TEST_F(WebViewTest, by_default_a_handed_off_address_reaches_the_applications_url_opener) {
    makeView()->loadRequest(get("telprompt:95598"));
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(ui::Application::shared().openedURLs(), (Events{"telprompt:95598"}));
    ASSERT_EQ(recorder->errors.size(), 1u);
    // The cancellation belongs to the URL error domain, unlike a vetoed redirect, which fails in
    // the WebKit one.
    EXPECT_EQ(recorder->errors[0].domain, net::kURLErrorDomain);
}

// Vetoed, an address of this kind yields neither a hand-off nor a failure. The cancelled error is
// reported only when the hook agreed and the address went elsewhere.
TEST_F(WebViewTest, a_vetoed_hand_off_goes_nowhere) {
    recorder->allow = [](const std::string&, NavigationType) { return false; };
    makeView()->loadRequest(get("tel:110"));
    loop.runUntilIdle();
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(recorder->events, (Events{"should tel:110 other"}));
}

// The hook is asked once for the address loaded and again for the redirect's target. By the second
// question the start has been reported, so a veto there must still produce an end, whereas a veto
// on the first address ends silently.
TEST_F(WebViewTest, a_server_redirect_passes_the_hook_and_a_veto_interrupts_the_load_with_102) {
    server.route("host.new", "GET", "/go", Reply{.status = 302, .headers = {{"Location", "/oauth/callback?code=42"}}});
    server.route("host.new", "GET", "/oauth/callback", Reply::html("<title>done</title>"));
    recorder->allow = [](const std::string& url, NavigationType) { return url.find("callback") == std::string::npos; };
    makeView()->loadRequest(get("http://api.quvimarsk.test/go"));
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/go other", "start",
                                        "should http://api.quvimarsk.test/oauth/callback?code=42 other", "fail 102"}));
    EXPECT_EQ(recorder->errors[0].domain, web::kWebKitErrorDomain);

    recorder->allow = nullptr;
    recorder->events.clear();
    view->loadRequest(get("http://api.quvimarsk.test/go"));
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_EQ(view->pageURL(), "http://api.quvimarsk.test/oauth/callback?code=42");
    // One entry, under the address finally reached: /go, which only redirected, is not kept, and
    // the interrupted first attempt left nothing behind.
    EXPECT_EQ(web::WebViewDriver(view).history(), (Events{"http://api.quvimarsk.test/oauth/callback?code=42"}));
}

// The sign-in callback the hook refuses is never requested: the network
// layer waits for the view's answer before it follows a redirect.
TEST_F(WebViewTest, a_redirect_the_hook_vetoes_is_never_sent) {
    // The target lies on another host with its own route, so a request that slipped through would
    // be answered and recorded there instead of failing unseen.
    server.route("host.new", "GET", "/authorize",
                 Reply{.status = 302, .headers = {{"Location", "http://old.quvimarsk.test/callback?token=secret"}}});
    server.route("host.old", "GET", "/callback", Reply::html("<title>callback</title>"));
    server.route("host.old", "GET", "/later.html", Reply::html("<title>later</title>"));
    // While the hook decides, no second transfer has been started.
    const auto startedBefore = net::URLConnection::loaderStatistics().transfersStarted;
    // Empty until the hook is asked about the callback, so a hook that was never asked cannot pass
    // for a count of zero.
    std::optional<std::uint64_t> startedWhenAsked;
    recorder->allow = [&](const std::string& url, NavigationType) {
        if (url.find("callback") == std::string::npos) return true;
        // The counter is shared by all connections, so the value from before the load is
        // subtracted. What remains is 1, the transfer for /authorize; a redirect already followed
        // would make it 2.
        startedWhenAsked = net::URLConnection::loaderStatistics().transfersStarted - startedBefore;
        return false;
    };
    makeView()->loadRequest(get("http://api.quvimarsk.test/authorize"));
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(recorder->events.back(), "fail 102");
    EXPECT_EQ(startedWhenAsked, std::optional<std::uint64_t>(1));
    // A page loaded after the veto reaches the callback's host after anything
    // the vetoed load could have sent there.
    view->loadRequest(get("http://old.quvimarsk.test/later.html"));
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(view->pageTitle(), "later");
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.emplace_back(request.path());
    // A callback request that had been sent would stand between these two paths.
    EXPECT_EQ(paths, (Events{"/authorize", "/later.html"}));
}

TEST_F(WebViewTest, a_refresh_tag_navigates_after_its_delay_on_the_main_clock) {
    server.route("host.new", "GET", "/wait.html",
                 Reply::html("<meta http-equiv=refresh content=\"3;url=/done.html\"><title>稍候</title>"));
    server.route("host.new", "GET", "/done.html", Reply::html("<title>完成</title>"));
    makeView()->loadRequest(get("http://api.quvimarsk.test/wait.html"));
    ASSERT_TRUE(waitForEnds(1));

    // Only the test clock moves, with no real waiting. At 2.9 of the 3 seconds the events are
    // still the page's own three: should, start and finish.
    loop.advance(2.9);
    EXPECT_EQ(recorder->events.size(), 3u);
    // 2.9 + 0.2 = 3.1 seconds, just past the delay, so the refresh is due. Its question to the
    // hook becomes event number 3, counted from zero.
    loop.advance(0.2);
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(recorder->events[3], "should http://api.quvimarsk.test/done.html other");
    EXPECT_EQ(view->pageTitle(), "完成");
}

// A pending refresh belongs to the page that asked for it. Left running, it would pull the user
// away from whatever was opened next.
TEST_F(WebViewTest, a_refresh_is_dropped_when_another_load_begins_first) {
    web::PageFixtures::set("http://api.quvimarsk.test/wait.html",
                           {.html = "<meta http-equiv=refresh content=\"1;url=/never.html\">"});
    web::PageFixtures::set("http://api.quvimarsk.test/other.html", {.html = "<title>别处</title>"});
    makeView()->loadRequest(get("http://api.quvimarsk.test/wait.html"));
    ASSERT_TRUE(waitForEnds(1));
    view->loadRequest(get("http://api.quvimarsk.test/other.html"));
    ASSERT_TRUE(waitForEnds(2));
    // Five seconds is well beyond the refresh's delay of one. A refresh still alive would have
    // asked for /never.html and brought a third end.
    loop.advance(5);
    EXPECT_EQ(recorder->ended, 2);
    EXPECT_EQ(view->pageTitle(), "别处");
}

// Codes are written as plain numbers in the table, so the test also pins the values of the named
// constants given to the stubs.
TEST_F(WebViewTest, failures_report_the_network_codes) {
    struct Case {
        const char* url;
        std::int64_t code;
    };
    net::URLStubs::stubError("http://api.quvimarsk.test/refused", net::kURLErrorCannotConnectToHost);
    net::URLStubs::stubError("http://api.quvimarsk.test/slow", net::kURLErrorTimedOut);
    const Case cases[] = {
        {"http://api.quvimarsk.test/refused", -1004},
        {"http://api.quvimarsk.test/slow", -1001},
    };
    makeView();
    // Counts ends over the whole test, since the recorder's count runs on even where its list of
    // events is cleared.
    int ends = 0;
    for (const auto& c : cases) {
        recorder->events.clear();
        view->loadRequest(get(c.url));
        ASSERT_TRUE(waitForEnds(++ends)) << c.url;
        EXPECT_EQ(recorder->events, (Events{std::string("should ") + c.url + " other", "start",
                                            "fail " + std::to_string(c.code)}));
    }
    // The address below has no stub of its own; the state of the whole network decides its
    // failure.
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    view->loadRequest(get("http://api.quvimarsk.test/any"));
    ASSERT_TRUE(waitForEnds(++ends));
    EXPECT_EQ(recorder->errors.back().code, net::kURLErrorNotConnectedToInternet);
    // Not one load in this view has succeeded, so there is no earlier page that could have stayed.
    EXPECT_EQ(view->document(), nullptr);  // nothing was shown
}

// A status such as 404 is a failure with its own domain and the status as its code. A connection
// closed without a reply has no status and is reported as a lost connection in the URL error
// domain.
TEST_F(WebViewTest, an_http_error_status_or_no_reply_fails_the_load_and_shows_no_body) {
    struct Case {
        const char* path;
        Reply reply;
        std::string domain;
        std::int64_t code;
    };
    const Case cases[] = {
        {"/missing", Reply{.status = 404, .contentType = "text/html", .body = "<h1>Not Found</h1>"},
         std::string(web::kHTTPStatusErrorDomain), 404},
        {"/broken", Reply{.status = 500, .contentType = "text/plain", .body = "oops"},
         std::string(web::kHTTPStatusErrorDomain), 500},
        {"/silent", Reply{.fault = backend::Fault::CloseWithoutReply}, std::string(net::kURLErrorDomain),
         net::kURLErrorNetworkConnectionLost},
    };
    makeView();
    int ends = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.route("host.new", "GET", c.path, c.reply);
        const std::string url = std::string("http://api.quvimarsk.test") + c.path;
        recorder->events.clear();
        view->loadRequest(get(url));
        ASSERT_TRUE(waitForEnds(++ends));
        // The start is reported in all three cases, since the failure is known only after the
        // request went out.
        EXPECT_EQ(recorder->events, (Events{"should " + url + " other", "start", "fail " + std::to_string(c.code)}));
        EXPECT_EQ(recorder->errors.back().domain, c.domain);
        EXPECT_EQ(view->document(), nullptr) << "the reply's body is not shown";
    }
    // A page that loads after a failure shows as usual.
    server.route("host.new", "GET", "/found", Reply{.contentType = "text/html", .body = "<title>ok</title>"});
    view->loadRequest(get("http://api.quvimarsk.test/found"));
    ASSERT_TRUE(waitForEnds(++ends));
    EXPECT_EQ(recorder->events.back(), "finish");
}

TEST_F(WebViewTest, a_load_the_page_engine_cannot_show_or_a_scripted_failure_ends_with_its_code) {
    server.route("host.new", "GET", "/file.zip",
                 Reply{.contentType = "application/zip", .body = std::string("PK\x03\x04", 4)});
    makeView()->loadRequest(get("http://api.quvimarsk.test/file.zip"));
    ASSERT_TRUE(waitForEnds(1));
    // The transfer itself succeeded. The load fails on the content type, which the view cannot
    // show.
    EXPECT_EQ(recorder->events.back(), "fail 102");

    // The driver's failure comes after the start, for network and fixture pages alike.
    web::PageFixtures::set("http://api.quvimarsk.test/fixture.html", {.html = "<title>f</title>"});
    // The server holds this reply back, so the scripted failure is the only thing that can end the
    // load.
    server.route("host.new", "GET", "/hang", Reply{.fault = backend::Fault::Hang});
    for (const char* url : {"http://api.quvimarsk.test/hang", "http://api.quvimarsk.test/fixture.html"}) {
        recorder->events.clear();
        view->loadRequest(get(url));
        // Called before the loop has run, when the start is still waiting to be reported. The
        // start must nevertheless reach the delegate ahead of the failure.
        ASSERT_TRUE(web::WebViewDriver(view).failLoad(-1009));
        ASSERT_TRUE(loop.runUntil([&] { return recorder->events.size() == 3; })) << url;
        EXPECT_EQ(recorder->events, (Events{std::string("should ") + url + " other", "start", "fail -1009"})) << url;
    }
    // False tells the caller there was no load to fail: the last one has already ended.
    EXPECT_FALSE(web::WebViewDriver(view).failLoad(-1009));  // nothing loads now
}

// Covers the three ways a load can be cut short: replaced after its start, stopped by the
// application, and replaced before its start. Only loads whose start was reported owe the delegate
// an end.
TEST_F(WebViewTest, a_replaced_or_stopped_load_fails_with_cancelled_and_each_start_gets_one_end) {
    server.route("host.new", "GET", "/hang", Reply{.fault = backend::Fault::Hang});
    server.route("host.new", "GET", "/page.html", Reply::html("<title>ok</title>"));
    makeView()->loadRequest(get("http://api.quvimarsk.test/hang"));
    // Two events are the question and the start. Waiting for both makes the replacement below hit
    // a load that is already under way.
    loop.runUntil([&] { return recorder->events.size() == 2; });  // started
    view->loadRequest(get("http://api.quvimarsk.test/page.html"));
    ASSERT_TRUE(waitForEnds(2));
    // The second question comes at once, inside loadRequest. The cancelled load's failure follows
    // on the loop, ahead of the new start, so the delegate never has two loads open together.
    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/hang other", "start",
                                        "should http://api.quvimarsk.test/page.html other", "fail -999", "start",
                                        "finish"}));

    recorder->events.clear();
    view->loadRequest(get("http://api.quvimarsk.test/hang"));
    loop.runUntil([&] { return recorder->events.size() == 2; });
    view->stopLoading();
    EXPECT_FALSE(view->isLoading());  // at once, as a toolbar expects
    // The state changed inside stopLoading, but the failure still comes through the loop.
    ASSERT_TRUE(waitForEnds(3));
    EXPECT_EQ(recorder->events.back(), "fail -999");
    EXPECT_EQ(view->pageTitle(), "ok");

    // Replaced before its start was reported: neither start nor end.
    recorder->events.clear();
    view->loadRequest(get("http://api.quvimarsk.test/hang"));
    view->loadRequest(get("http://api.quvimarsk.test/page.html"));
    // One more end, not two: the loop did not run between the calls, so the first load was dropped
    // before its start was delivered.
    ASSERT_TRUE(waitForEnds(4));
    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/hang other",
                                        "should http://api.quvimarsk.test/page.html other", "start", "finish"}));
}

TEST_F(WebViewTest, a_view_that_goes_away_mid_load_reports_nothing_more) {
    server.route("host.new", "GET", "/hang", Reply{.fault = backend::Fault::Hang});
    makeView()->loadRequest(get("http://api.quvimarsk.test/hang"));
    // Waits for the server to hold the request without running the main loop. That is why the
    // start is missing from the events at the end; five seconds is only the upper limit.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    view.reset();
    server.stop();  // the held reply ends now; nobody may hear of it
    // Gives late callbacks their chance to run. One that still reached for the destroyed view or
    // told the delegate would show itself here.
    loop.settle();
    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/hang other"}));
}

// The page must load to its end with no one listening, so the view may neither keep its delegate
// alive nor rely on it.
TEST_F(WebViewTest, a_delegate_that_is_gone_is_not_called) {
    server.route("host.new", "GET", "/page.html", Reply::html("<title>t</title>"));
    makeView()->loadRequest(get("http://api.quvimarsk.test/page.html"));
    recorder.reset();
    // waitForEnds counts through the recorder, which is gone, so the view's own loading flag is
    // watched instead.
    ASSERT_TRUE(loop.runUntil([&] { return !view->isLoading(); }));
    EXPECT_EQ(view->pageTitle(), "t");
}

TEST_F(WebViewTest, html_strings_resolve_links_against_their_base_and_odd_requests_fail_clearly) {
    server.route("host.new", "GET", "/res/help.html", Reply::html("<title>帮助</title>"));
    // The closing slash of the base matters: help.html resolves to /res/help.html, while a base
    // ending in /res would give /help.html. The string is shown directly, and the base becomes the
    // page's address without being requested.
    makeView()->loadHTMLString("<a href='help.html'>帮助</a>", net::URL::withString("http://api.quvimarsk.test/res/"));
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(view->pageURL(), "http://api.quvimarsk.test/res/");
    web::WebViewDriver(view).clickLink("帮助");
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(view->pageTitle(), "帮助");

    recorder->events.clear();
    view->loadHTMLString("<p>本地</p>", std::nullopt);
    ASSERT_TRUE(waitForEnds(3));
    // Without a base the page is about:blank, but the hook, start and finish come as for any other
    // load.
    EXPECT_EQ(recorder->events, (Events{"should about:blank other", "start", "finish"}));
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.innerText"), "本地");
    EXPECT_FALSE(web::WebViewDriver(view).clickLink("nothing"));

    // An address that is not a URL gives a request without URL: a clear
    // failure, and the page shown stays.
    recorder->events.clear();
    view->loadRequest(net::URLRequest(net::URL::withString("http://bad host/")));
    ASSERT_TRUE(waitForEnds(4));
    // The hook is asked even without an address, so a delegate must be ready for a request whose
    // URL is missing.
    EXPECT_EQ(recorder->events, (Events{"should (none) other", "start", "fail -1002"}));
    EXPECT_EQ(view->pageURL(), "about:blank");
}

// A page from the web may not show local files, whichever way it leads
// there; a page that is itself a local file may, and so may the
// application's own loads. Before, a link or refresh on any web page showed
// a planted secret from a local text file.
TEST_F(WebViewTest, only_a_local_page_or_the_application_itself_opens_local_files) {
    const std::string folder = root.path() + "/pages";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/secret.txt") << "planted secret";
    // The full file address is used in every page below, so the base of the page holding the link
    // plays no part in where it points, only in whether it may be followed.
    const std::string secret = net::URL::fileURLWithPath(folder + "/secret.txt").absoluteString();
    const std::string link = "<a href=\"" + secret + "\">秘密</a>";
    std::ofstream(folder + "/local.html") << "<title>本地页</title><body>" << link << "</body>";
    server.route("host.new", "GET", "/links.html", Reply::html("<title>网页</title><body>" + link + "</body>"));
    server.route("host.new", "GET", "/refresh.html",
                 Reply::html("<meta http-equiv=refresh content=\"1;url=" + secret + "\"><title>跳转</title>"));
    server.route("host.new", "GET", "/redirect", Reply{.status = 302, .headers = {{"Location", secret}}});
    makeView();
    int ends = 0;
    // Checked after each refused attempt: the old page must still be there by title, and the
    // file's words must be nowhere in its text.
    auto shows = [&](const std::string& title) {
        EXPECT_EQ(view->pageTitle(), title);
        EXPECT_EQ(view->document()->bodyText().find("planted secret"), std::string::npos);
    };

    // A link tapped, a refresh, a script and a server's redirect from web pages.
    struct Case {
        const char* name;
        // Leads up to the forbidden step and starts it, but leaves its end to the loop below. The
        // first three load a page first and count that end themselves. The redirect has no page of
        // its own, so its refused load is the only end and the page of the case before it stays.
        std::function<void()> leadThere;
        const char* stays;  // the page shown afterwards
    };
    const Case cases[] = {
        {"link on a web page",
         [&] {
             view->loadRequest(get("http://api.quvimarsk.test/links.html"));
             ASSERT_TRUE(waitForEnds(++ends));
             ASSERT_TRUE(web::WebViewDriver(view).clickLink("秘密"));
         },
         "网页"},
        {"refresh on a web page",
         [&] {
             view->loadRequest(get("http://api.quvimarsk.test/refresh.html"));
             ASSERT_TRUE(waitForEnds(++ends));
             // Past the refresh's delay of one second, so the attempt on the file is made.
             loop.advance(1.5);
         },
         "跳转"},
        {"script on an HTML string with a web base",
         [&] {
             view->loadHTMLString("<title>字符串</title>", net::URL::withString("http://api.quvimarsk.test/"));
             ASSERT_TRUE(waitForEnds(++ends));
             view->stringByEvaluatingJavaScriptFromString("location.href = '" + secret + "'");
         },
         "字符串"},
        {"redirect from a web address",
         [&] { view->loadRequest(get("http://api.quvimarsk.test/redirect")); },
         "字符串"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.leadThere();
        ASSERT_TRUE(waitForEnds(++ends));
        EXPECT_EQ(recorder->events.back(), "fail 102");
        // The refusal comes before the hook, so a delegate that allows everything cannot open the
        // file. The events are not cleared between cases, so each round checks the earlier ones
        // again.
        for (const auto& event : recorder->events) EXPECT_EQ(event.find("should file:"), std::string::npos);
        shows(c.stays);
    }

    // The application loads a local page; its link opens the local file.
    view->loadRequest(net::URLRequest(net::URL::fileURLWithPath(folder + "/local.html")));
    ASSERT_TRUE(waitForEnds(++ends));
    EXPECT_EQ(view->pageTitle(), "本地页");
    // The same link that was refused on the web page. What differs is the page it stands on, now a
    // local file.
    ASSERT_TRUE(web::WebViewDriver(view).clickLink("秘密"));
    ASSERT_TRUE(waitForEnds(++ends));
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_NE(view->document()->bodyText().find("planted secret"), std::string::npos);
    // So does an HTML string on a local base.
    view->loadHTMLString("<title>本地字符串</title><body>" + link + "</body>", net::URL::fileURLWithPath(folder + "/"));
    ASSERT_TRUE(waitForEnds(++ends));
    // The base alone makes this string a local page, just as the web base above made the other
    // string a web page.
    ASSERT_TRUE(web::WebViewDriver(view).clickLink("秘密"));
    ASSERT_TRUE(waitForEnds(++ends));
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_NE(view->document()->bodyText().find("planted secret"), std::string::npos);
}

// A refresh of 0 (or less) waits a moment, takes the place of the page it
// refreshes in the history, and a run of refreshes with nothing else
// between them (a page refreshing itself, two refreshing to each other)
// stops after a few.
TEST_F(WebViewTest, a_page_that_keeps_refreshing_stops_after_a_few_and_adds_no_history) {
    server.route("host.new", "GET", "/landing.html", Reply::html("<title>起</title>"));
    // A refresh that names no address loads its own page again.
    server.route("host.new", "GET", "/again.html", Reply::html("<meta http-equiv=refresh content=0><title>再来</title>"));
    server.route("host.new", "GET", "/ping.html",
                 Reply::html("<meta http-equiv=refresh content=\"-1;url=/pong.html\"><title>乒</title>"));
    server.route("host.new", "GET", "/pong.html",
                 Reply::html("<meta http-equiv=refresh content=\"0;url=/ping.html\"><title>乓</title>"));
    // Counts over everything the server has seen so far. The two cases use different paths, so the
    // first cannot add to the second's number.
    const auto requestsTo = [&](std::initializer_list<std::string> paths) {
        int count = 0;
        for (const auto& request : server.requests()) {
            for (const auto& path : paths) count += request.path() == path ? 1 : 0;
        }
        return count;
    };
    web::WebViewDriver driver(makeView());
    struct Case {
        const char* start;
        std::initializer_list<std::string> paths;
    };
    for (const Case& c : {Case{"/again.html", {"/again.html"}}, Case{"/ping.html", {"/ping.html", "/pong.html"}}}) {
        SCOPED_TRACE(c.start);
        // An ordinary load first, so each case starts its run of refreshes afresh and with a known
        // page as the last history entry.
        view->loadRequest(get("http://api.quvimarsk.test/landing.html"));
        loop.settle();
        const std::size_t entries = driver.history().size();
        view->loadRequest(get(std::string("http://api.quvimarsk.test") + c.start));
        // Ten seconds, each load (and layout) let finish as it comes.
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(loop.settle());
            loop.advance(0.25);
        }
        ASSERT_TRUE(loop.settle());
        const int requests = requestsTo(c.paths);
        // The first request is the load itself, so at least one refresh must have followed it. The
        // upper bound leaves room for the exact limit to change, but not for an endless run.
        EXPECT_GE(requests, 2) << "the page refreshes";
        EXPECT_LE(requests, 7) << "a handful, not thousands";
        // The one new entry is the page loaded on purpose; without replacement each refresh would
        // have added another.
        EXPECT_EQ(driver.history().size(), entries + 1) << "refreshes replace the entry";
        loop.advance(60);
        ASSERT_TRUE(loop.settle());
        // A further minute brings no request, so the run has ended and is not merely slow.
        EXPECT_EQ(requestsTo(c.paths), requests) << "stopped";
    }
}

// The first page names its charset in the Content-Type header, the second only in a meta tag,
// which has to be found before the title can be decoded.
TEST_F(WebViewTest, pages_in_other_charsets_are_read_as_text) {
    server.route("host.new", "GET", "/gbk.html",
                 Reply{.contentType = "text/html; charset=GBK", .body = "<title>\xB3\xC7\xCA\xD0</title>"});
    server.route("host.new", "GET", "/meta.html",
                 Reply{.contentType = "text/html",
                       .body = "<meta charset=gb2312><title>\xB7\xFE\xCE\xF1</title>"});
    makeView()->loadRequest(get("http://api.quvimarsk.test/gbk.html"));
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(view->pageTitle(), "城市");
    view->loadRequest(get("http://api.quvimarsk.test/meta.html"));
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(view->pageTitle(), "服务");
}

TEST_F(WebViewTest, the_page_sets_the_scroll_content_and_shows_its_text) {
    web::PageFixtures::set("http://api.quvimarsk.test/long.html",
                           {.html = "<title>长页</title><p>正文</p>", .bodyHeight = 1200});
    makeView()->loadRequest(get("http://api.quvimarsk.test/long.html"));
    ASSERT_TRUE(waitForEnds(1));
    // The height is the fixture's 1200 rather than that of the one short paragraph; the width is
    // the view's own 320.
    EXPECT_EQ(view->scrollView()->contentSize(), ui::Size(320, 1200));
    EXPECT_NE(view->describe().find("title=\"长页\""), std::string::npos);
    // The content view is the scroll view's first subview, which the touch test below also relies
    // on.
    const auto& content = view->scrollView()->subviews().front();
    EXPECT_NE(content->describe().find("title=\"长页\""), std::string::npos);
    EXPECT_EQ(server.requests().size(), 0u);  // a fixture with HTML needs no network
}

// The screen point at (dx, dy) from the top-left of a box of the content.
ui::Point pagePoint(const web::WebContentView& content, const ui::Rect& box, double dx, double dy) {
    // The box is in the content view's coordinates, so the offset is added before converting. The
    // touch driver takes points that belong to no particular view, hence the null target.
    return content.convertPointToView(ui::Point(box.origin.x + dx, box.origin.y + dy), nullptr);
}

// Touches go by position, not by words: both lines contain 授权, but only the part laid out as a
// link may navigate.
TEST_F(WebViewTest, a_finger_on_a_links_text_follows_it_and_the_same_words_elsewhere_do_not) {
    web::PageFixtures::set("http://api.quvimarsk.test/ask.html",
                           {.html = "<title>问</title><body><p id=above>授权登录</p><p id=line>点 <a href=\"next.html\">授权</a> 继续</p>"
                                    "</body>"});
    web::PageFixtures::set("http://api.quvimarsk.test/next.html", {.html = "<title>好</title>"});
    // Touches are delivered through a window, so the view has to be inside a visible one before
    // any point on it can be hit.
    auto window = ui::Window::createFullScreen();
    window->addSubview(makeView());
    window->makeKeyAndVisible();
    view->loadRequest(get("http://api.quvimarsk.test/ask.html"));
    ASSERT_TRUE(waitForEnds(1));
    // The cast gives null if the first subview is some other type, so it is asserted before its
    // link boxes are read.
    const auto content = std::dynamic_pointer_cast<web::WebContentView>(view->scrollView()->subviews().front());
    ASSERT_TRUE(content);
    const auto above = view->pageLayout()->elementFrame("above");
    const auto line = view->pageLayout()->elementFrame("line");
    const auto links = content->linkBoxes();
    ASSERT_TRUE(above && line);
    ASSERT_EQ(links.size(), 1u);
    const ui::Rect link = links.front().frame;
    recorder->events.clear();

    // The same words in the line above, the text before the link, and a
    // finger that slides off the link before it is lifted go nowhere.
    ui::TouchDriver::tap(pagePoint(*content, *above, 8, above->size.height / 2));
    // Four points in from the left lies within the line's first character, which stands before the
    // link.
    ui::TouchDriver::tap(pagePoint(*content, *line, 4, line->size.height / 2));
    // The finger goes down in the middle of the link but is lifted over the line above. Only where
    // it comes up apart from the link makes this differ from the tap further down.
    const auto finger = ui::TouchDriver::down(pagePoint(*content, link, link.size.width / 2, link.size.height / 2));
    ui::TouchDriver::move(finger, pagePoint(*content, *above, 8, above->size.height / 2));
    ui::TouchDriver::up(finger);
    loop.runUntilIdle();
    // An empty list means the hook was not even asked, which is stricter than finding that no page
    // was loaded.
    EXPECT_EQ(recorder->events, Events{});

    // The same point as the press that slid away, this time lifted in place.
    ASSERT_TRUE(ui::TouchDriver::tap(pagePoint(*content, link, link.size.width / 2, link.size.height / 2)));
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(recorder->events.front(), "should http://api.quvimarsk.test/next.html link");
    EXPECT_EQ(view->pageTitle(), "好");
    window.reset();
}

}  // namespace
