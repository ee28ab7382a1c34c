// Scripts answered from the page and its fixture, script navigations, and
// the page's alert, confirm and prompt panels.

#include "platform/web/tests/WebTestFixture.h"

namespace {

using Events = std::vector<std::string>;

// Adds one shared step to the web fixture, a loaded item page, so that each test below starts
// either from that page or from a page it routes itself.
class WebScriptTest : public webtest::WebTest {
protected:
    // The fixture is registered under this address without its query, so the lookup must ignore
    // "?id=7&sign=abc", while location.href still has to report it in full.
    static constexpr const char* kPage = "http://api.quvimarsk.test/item.html?id=7&sign=abc";

    // The html field is overwritten here, so callers fill in only the others (title, bodyHeight,
    // answers, evaluate). Ends are counted over the view's whole life, so waiting for 1 assumes
    // this is its first load. A failed ASSERT leaves just this helper, and the calling test runs
    // on.
    void loadItemPage(web::PageFixture fixture = {}) {
        fixture.html = R"(<html><head><title>资讯</title></head>
<body><div id="summary">摘要 <b>文字</b></div><p>正文</p></body></html>)";
        web::PageFixtures::set("http://api.quvimarsk.test/item.html", std::move(fixture));
        makeView()->loadRequest(get(kPage));
        ASSERT_TRUE(waitForEnds(1));
    }
};

TEST_F(WebScriptTest, page_scripts_are_answered_from_the_parsed_page) {
    loadItemPage();
    struct Case {
        const char* script;
        const char* answer;
    };
    // Blanks and a closing semicolon around a script do not change its answer. innerText drops
    // tags and puts a line break between the div and the paragraph, while innerHTML keeps the <b>.
    // An id not on the page gives an empty string, as an unknown script does.
    const Case cases[] = {
        {"document.title", "资讯"},
        {"  document.title ; ", "资讯"},
        {"document.body.innerText", "摘要 文字\n正文"},
        {"document.getElementById('summary').innerText", "摘要 文字"},
        {"document.getElementById(\"summary\").innerHTML", "摘要 <b>文字</b>"},
        {"document.getElementById('none').innerText", ""},
        {"location.href", kPage},
        {"clientShare()", ""},  // not in the fixture: unknown
        {"item_info.url", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(c.script), c.answer) << c.script;
    const std::string inner =
        view->stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('html')[0].innerHTML");
    // rfind with position 0 matches at the start alone, so this is a prefix check: innerHTML
    // leaves out the <html> tag itself.
    EXPECT_EQ(inner.rfind("<head><title>资讯</title>", 0), 0u);
    EXPECT_EQ(inner.substr(inner.size() - 7), "</body>");
    // Scripts are logged in the order they were asked, so the front is the first row of the table.
    EXPECT_EQ(view->evaluatedScripts().front(), "document.title");
}

TEST_F(WebScriptTest, the_fixture_answers_other_scripts_and_may_override_title_and_height) {
    int logins = 0;
    loadItemPage({.title = "投票结果",
                  .bodyHeight = 1200,
                  .answers = {{"item_info.url", "http://m.quvimarsk.test/share/7"},
                              {"clientBack()", R"({"act":"no_action"})"}},
                  .evaluate = [&](const std::string& script) -> std::optional<std::string> {
                      // nullopt declines a script, leaving it to the other answers. Matching the
                      // prefix alone lets the login call carry whatever arguments it likes.
                      if (script.rfind("clientLogin(", 0) != 0) return std::nullopt;
                      ++logins;
                      return "ok";
                  }});
    // The parsed page says 资讯, so this answer can only come from the fixture's title.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "投票结果");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;"), "1200");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("item_info.url"), "http://m.quvimarsk.test/share/7");
    // The table holds the key without a semicolon, yet the script sent with one still finds it.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("clientBack();"), R"({"act":"no_action"})");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("clientLogin('norvektHealth','pw','42','nick');"), "ok");
    EXPECT_EQ(logins, 1);
    // Answers added after the load count too (the table is read at each call).
    web::PageFixtures::setAnswer("http://api.quvimarsk.test/item.html", "unload_fix()", "1");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("unload_fix()"), "1");
}

TEST_F(WebScriptTest, without_a_fixture_the_height_is_the_page_laid_out_at_the_views_width) {
    // Paragraphs of 16-point text on 22-point lines (line-height 1.4), their
    // 16-point margins collapsing with each other and the body's 8.
    server.route("host.new", "GET", "/short.html", backend::Reply::html("<p>一行</p>"));
    server.route("host.new", "GET", "/two.html", backend::Reply::html("<p>一行</p><p>二行</p>"));
    makeView()->loadRequest(get("http://api.quvimarsk.test/short.html"));
    ASSERT_TRUE(waitForEnds(1));
    // 16 (top margin, the body's 8 collapsed into it) + 22 (one line) + 16 (bottom margin) = 54.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight"), "54");
    view->loadRequest(get("http://api.quvimarsk.test/two.html"));
    ASSERT_TRUE(waitForEnds(2));
    // The margin between the two paragraphs counts once: 16 + 22 + 16 + 22 + 16 = 92.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight"), "92");
    EXPECT_EQ(view->scrollView()->contentSize(), ui::Size(320, 92));
}

TEST_F(WebScriptTest, before_any_page_only_the_user_agent_answers) {
    makeView();
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), web::WebView::systemUserAgent());
}

TEST_F(WebScriptTest, a_script_that_sets_location_navigates_through_the_hook) {
    server.route("host.new", "GET", "/next.html", backend::Reply::html("<title>下一页</title>"));
    loadItemPage();
    recorder->events.clear();
    // The assignment answers with an empty string at once and the load follows on the loop. The
    // relative name replaces item.html in the page's address.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("window.location.href = 'next.html';"), "");
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(recorder->events, (Events{"should http://api.quvimarsk.test/next.html other", "start", "finish"}));

    recorder->events.clear();
    recorder->allow = [](const std::string&, web::NavigationType) { return false; };
    view->stringByEvaluatingJavaScriptFromString("location.replace(\"/action.php?data=%7B%22action%22%3A%22close%22%7D\")");
    web::WebViewDriver(view).redirect("http://api.quvimarsk.test/closewin.html");
    // A vetoed navigation reports no end, so waitForEnds would have nothing to wait for; the loop
    // is drained instead.
    loop.runUntilIdle();
    EXPECT_EQ(recorder->events,
              (Events{"should http://api.quvimarsk.test/action.php?data=%7B%22action%22%3A%22close%22%7D other",
                      "should http://api.quvimarsk.test/closewin.html other"}));
    // Both vetoes leave the page of the earlier, allowed navigation in place.
    EXPECT_EQ(view->pageTitle(), "下一页");
}

TEST_F(WebScriptTest, a_confirm_returns_the_delegates_yes_and_no) {
    loadItemPage();
    web::WebViewDriver page(view);
    recorder->confirmAnswer = true;
    EXPECT_TRUE(page.confirm("确定删除吗？"));
    recorder->confirmAnswer = false;
    EXPECT_FALSE(page.confirm("确定删除吗？"));
    recorder->promptAnswer = "张三";
    EXPECT_EQ(page.prompt("姓名", "默认"), "张三");
    page.alert("已保存");
    // The recorder keeps the messages of all three panel kinds in one list, in call order. The
    // prompt adds its text but not its default.
    EXPECT_EQ(recorder->alerts, (Events{"确定删除吗？", "确定删除吗？", "姓名", "已保存"}));
}

TEST_F(WebScriptTest, panels_fall_back_to_the_installed_ones_then_to_the_defaults) {
    loadItemPage();
    web::WebViewDriver page(view);
    // From here the recorder leaves panels unanswered, so what comes back below is the fallback.
    recorder->answersPanels = false;

    // Nothing installed: an alert shows nothing, confirm is NO, prompt is "".
    page.alert("a");
    EXPECT_FALSE(page.confirm("c"));
    EXPECT_EQ(page.prompt("p", "d"), "");

    std::vector<std::string> shown;
    web::JavaScriptPanels::install({
        .alert = [&](web::WebView&, const std::string& m) { shown.push_back("alert " + m); },
        .confirm = [&](web::WebView&, const std::string& m) {
            shown.push_back("confirm " + m);
            return true;
        },
        .prompt = [&](web::WebView&, const std::string& p, const std::string& d) { return p + d; },
    });
    page.alert("a");
    EXPECT_TRUE(page.confirm("c"));
    // Joining text and default shows that both reach the installed panel. It records nothing in
    // shown, hence the two entries below after three calls.
    EXPECT_EQ(page.prompt("p", "d"), "pd");
    EXPECT_EQ(shown, (Events{"alert a", "confirm c"}));

    // A delegate that answers comes first.
    recorder->answersPanels = true;
    recorder->confirmAnswer = false;
    EXPECT_FALSE(page.confirm("c"));
    // Still two entries: the installed confirm, which would have said yes, was not asked.
    EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
