// The page laid out and painted: Chinese wrapping, pictures that arrive
// later, taps on linked pictures, linked style sheets, the text size a
// script sets, the limits a hostile page meets, layouts off the main loop,
// and bytes read as a browser reads them.

#include <string>

#include "platform/base/Digest.h"
#include "platform/runloop/RunLoop.h"

#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Window.h"
#include "platform/web/WebContentView.h"
#include "platform/web/tests/WebTestFixture.h"

namespace {

using webtest::WebTest;

// Loads whole pages into a web view from a test server and checks the frames, pixels and events
// that result. The usual path is to register a route, request the page, run the main loop until
// the load ends, and read the layout the view holds. Layout runs on a worker, so after changing a
// width or a class name a test must run the loop until isLayingOut is false before it measures.
// The view, server, loop and event recorder are shared by the pages one test loads, so end counts
// and events accumulate.
class WebLayoutTest : public WebTest {
protected:
    // Serves `html` at http://api.quvimarsk.test/<path>, loads it and waits
    // for its end.
    std::shared_ptr<web::PageLayout> loadPage(const std::string& path, std::string html) {
        server.route("host.new", "GET", "/" + path, backend::Reply::html(std::move(html)));
        // A view the test has already made, perhaps resized or placed in a window, is kept;
        // otherwise one is made here.
        if (!view) makeView();
        // The count is taken before the request, so an end left over from an earlier page cannot
        // be mistaken for this one's.
        const int ended = recorder->ended;
        view->loadRequest(get("http://api.quvimarsk.test/" + path));
        // Null tells the caller that the end never came, which is why tests assert the page before
        // using it.
        if (!waitForEnds(ended + 1)) return nullptr;
        return view->pageLayout();
    }
    // A w×h PNG served at /<path>.
    void servePicture(const std::string& path, int w, int h, double delaySeconds = 0) {
        // The colour is arbitrary here; what callers depend on is the pixel size, which becomes
        // the natural size of an img without width and height.
        const auto png = ui::Image::filled(w, h, ui::Color::rgb255(30, 120, 200))->pngRepresentation();
        server.route("host.new", "GET", "/" + path,
                     backend::Reply{.contentType = "image/png", .body = *png, .delaySeconds = delaySeconds});
    }
    // An unknown id yields 0 rather than a failure, so a misspelt id shows up as a wrong position.
    double frameTop(const std::string& id) { return view->pageLayout()->elementFrame(id).value_or(ui::Rect()).minY(); }
};

TEST_F(WebLayoutTest, a_chinese_paragraph_wraps_at_the_views_width_and_nothing_reaches_past_it) {
    std::string text;
    // Twelve copies of a 31-character sentence make 372 characters without a single space, so the
    // lines can break only between Chinese characters.
    for (int i = 0; i < 12; ++i) text += "城市门户的新闻每天更新，市民可以随时查看交通、天气和生活服务。";
    auto page = loadPage("zh.html", "<html><body><p id=p>" + text + "</p><p id=after>完</p></body></html>");
    ASSERT_TRUE(page);
    const auto paragraph = page->elementFrame("p");
    ASSERT_TRUE(paragraph);
    EXPECT_LE(paragraph->maxX(), 320);
    EXPECT_GT(paragraph->size.height, 10 * 22);  // many lines, not one long one
    EXPECT_LE(page->contentWidth(), 320);
    // The scroll view's content must be exactly as wide as the view, or the page could be dragged
    // sideways.
    EXPECT_EQ(view->scrollView()->contentSize().width, 320);
    EXPECT_EQ(view->scrollView()->contentSize().height, page->height());
}

TEST_F(WebLayoutTest, a_narrower_view_lays_the_page_out_again_at_its_width) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "城市门户的新闻每天更新，市民可以随时查看交通和生活服务。";
    auto page = loadPage("narrow.html", "<body><p id=p>" + text + "</p></body>");
    ASSERT_TRUE(page);
    // The height is copied out now because the same page object is laid out again below and its
    // frames are replaced.
    const double tall = page->elementFrame("p")->size.height;
    view->setFrame(ui::Rect(0, 0, 200, 480));
    view->layoutIfNeeded();
    // layoutIfNeeded only starts the new layout; frames read before the worker's result arrives
    // would still belong to the old width.
    ASSERT_TRUE(loop.runUntil([&] { return !page->isLayingOut(); }));
    EXPECT_EQ(page->laidOutWidth(), 200);
    EXPECT_LE(page->elementFrame("p")->maxX(), 200);
    EXPECT_GT(page->elementFrame("p")->size.height, tall);
    EXPECT_EQ(view->scrollView()->contentSize(), ui::Size(200, page->height()));
}

TEST_F(WebLayoutTest, a_picture_arriving_later_moves_what_is_below_it_and_a_sized_one_holds_its_box) {
    servePicture("late.png", 200, 100, 0.05);
    servePicture("sized.png", 200, 100, 0.05);
    // loadPage is not used here because it returns after the load has ended, and this test has to
    // measure while both pictures are still on their way.
    server.route("host.new", "GET", "/late.html",
                 backend::Reply::html("<body><img src=late.png><p id=below>下文</p>"
                                      "<img id=sized src=sized.png width=160 height=80><p id=held>下文</p></body>"));
    makeView()->loadRequest(get("http://api.quvimarsk.test/late.html"));
    // The page shows before its pictures arrive; its load finishes after.
    ASSERT_TRUE(loop.runUntil([&] { return view->pageLayout() && view->pageLayout()->height() > 0; }));
    EXPECT_TRUE(view->isLoading());
    // Both positions must be read before the loop runs again, since the pictures may arrive in any
    // later turn.
    const double belowBefore = frameTop("below");
    const double heldBefore = frameTop("held");
    // The size comes from the width and height attributes, 160 by 80, and not from the picture's
    // own 200 by 100.
    EXPECT_EQ(view->pageLayout()->elementFrame("sized")->size, ui::Size(160, 80));
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(recorder->events.back(), "finish");
    // The 100-point picture's line grew when it arrived (it had no height);
    // the sized picture's box was there from the start, so the paragraph
    // under it moved only as far as the first one.
    EXPECT_GE(frameTop("below"), belowBefore + 80);
    EXPECT_EQ(frameTop("held") - heldBefore, frameTop("below") - belowBefore);
    EXPECT_EQ(view->scrollView()->contentSize().height, view->pageLayout()->height());
}

TEST_F(WebLayoutTest, a_tap_on_a_picture_inside_a_link_follows_it_and_a_tap_beside_it_does_not) {
    servePicture("card.png", 100, 100);
    auto window = ui::Window::createFullScreen();
    // The view goes into the window before loading, and loadPage then reuses it. Taps are
    // delivered through the window, so a detached view would not receive them.
    window->addSubview(makeView());
    window->makeKeyAndVisible();
    auto page = loadPage("cards.html", "<body><a href=item.html><img id=pic src=card.png width=100 height=100></a>"
                                       "<p>说明</p></body>");
    ASSERT_TRUE(page);
    server.route("host.new", "GET", "/item.html", backend::Reply::html("<title>商品</title>"));
    const auto pic = page->elementFrame("pic");
    ASSERT_TRUE(pic);
    const auto content = view->contentView();
    // Loading the page recorded events of its own; clearing them lets the checks below see what
    // the taps caused.
    recorder->events.clear();
    // Element frames are in the content view's coordinates, so the point is converted before the
    // tap. It lies 40 points right of the picture at the same height, beside the link but on its
    // line.
    ui::TouchDriver::tap(content->convertPointToView(ui::Point(pic->maxX() + 40, pic->midY()), nullptr));
    loop.runUntilIdle();
    EXPECT_TRUE(recorder->events.empty());
    ASSERT_TRUE(ui::TouchDriver::tap(content->convertPointToView(ui::Point(pic->midX(), pic->midY()), nullptr)));
    // The first end was that of cards.html, so the page opened by the tap brings the count to two.
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(recorder->events.front(), "should http://api.quvimarsk.test/item.html link");
    window.reset();
}

TEST_F(WebLayoutTest, the_forms_fields_and_buttons_are_drawn_and_a_tap_on_submit_submits_through_the_hook) {
    auto window = ui::Window::createFullScreen();
    window->addSubview(makeView());
    window->makeKeyAndVisible();
    auto page = loadPage("form.html", "<body><form action=done.html><input id=name type=text placeholder=名字>"
                                      "<input id=secret type=password value=abc><input id=go type=submit value=登录>"
                                      "</form></body>");
    ASSERT_TRUE(page);
    server.route("host.new", "GET", "/done.html", backend::Reply::html("<title>完成</title>"));
    // Minimum sizes catch a control that has a frame but collapsed to nothing. They are loose on
    // purpose of font differences: 20 wide and 14 high.
    for (const char* id : {"name", "secret", "go"}) {
        const auto frame = page->elementFrame(id);
        ASSERT_TRUE(frame) << id;
        EXPECT_GT(frame->size.width, 20) << id;
        EXPECT_GT(frame->size.height, 14) << id;
    }
    const auto go = *page->elementFrame("go");
    recorder->events.clear();
    ASSERT_TRUE(ui::TouchDriver::tap(view->contentView()->convertPointToView(ui::Point(go.midX(), go.midY()), nullptr)));
    ASSERT_TRUE(waitForEnds(2));
    // The inputs have ids but no name attributes, so they contribute no form data and the address
    // is the bare action. The last word tells a form submission from a followed link.
    EXPECT_EQ(recorder->events.front(), "should http://api.quvimarsk.test/done.html form");
    window.reset();
}

TEST_F(WebLayoutTest, a_linked_style_sheet_applies_and_one_importing_itself_ends) {
    // The sheet's first rule imports the sheet itself. Its second rule gives the test something
    // visible to wait for once the import has been dealt with.
    server.route("host.new", "GET", "/big.css",
                 backend::Reply{.contentType = "text/css", .body = "@import url(big.css); #p { font-size: 40px }"});
    auto page = loadPage("styled.html",
                         "<head><link rel=stylesheet href=big.css></head><body><p id=p>大字</p></body>");
    ASSERT_TRUE(page);
    ASSERT_TRUE(loop.runUntil([&] { return page->elementFrame("p")->size.height >= 40; }));
    // A count of one shows that the self-import led to no second request.
    EXPECT_EQ(page->styleSheetRequests(), 1u);
}

// Past the count only the first sheets are fetched; a sheet past the byte
// limit is refused whole (its rule does not apply) and the page finishes.
TEST_F(WebLayoutTest, style_sheets_past_their_count_or_size_or_local_files_are_not_applied) {
    std::string links;
    // Twenty links have to exceed kMaxStyleSheets for the cap to be exercised; raising that limit
    // to 20 or beyond calls for more links here.
    for (int i = 0; i < 20; ++i) {
        const std::string name = "s" + std::to_string(i) + ".css";
        server.route("host.new", "GET", "/" + name, backend::Reply{.contentType = "text/css", .body = "i { color: red }"});
        links += "<link rel=stylesheet href=" + name + ">";
    }
    std::string big = "#p { font-size: 40px }";
    // The rule comes first and the padding after it, which puts the sheet 22 bytes over the limit.
    // If the sheet were truncated instead of refused, the rule would still apply and the text
    // would grow to 40 pixels.
    big += std::string(web::PageLimits::kMaxStyleSheetBytes, ' ');
    server.route("host.new", "GET", "/big.css", backend::Reply{.contentType = "text/css", .body = big});
    auto many = loadPage("many.html", "<head>" + links + "</head><body><p>多</p></body>");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->styleSheetRequests(), web::PageLimits::kMaxStyleSheets);
    auto page = loadPage("bigsheet.html", "<head><link rel=stylesheet href=big.css></head><body><p id=p>字</p></body>");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isComplete());
    EXPECT_LT(page->elementFrame("p")->size.height, 40);
    // A page from the network reads no local file, as a sheet or a picture.
    auto remote = loadPage("local.html", "<head><link rel=stylesheet href='file:///etc/hostname'></head>"
                                         "<body><img src='file:///tmp/picture.png'></body>");
    ASSERT_TRUE(remote);
    // The counters are of requests, so zero means that the files were never asked for, not merely
    // that reading them failed.
    EXPECT_EQ(remote->styleSheetRequests(), 0u);
    EXPECT_EQ(remote->pictureRequests(), 0u);
}

TEST_F(WebLayoutTest, the_text_size_script_lays_the_text_out_at_its_size) {
    auto page = loadPage("news.html",
                         "<head><style>.newsone p { font-size: 14px } .newsfiv p { font-size: 24px }</style></head>"
                         "<body><div id=contid class=newsone><p id=p>水务新闻的正文</p></div></body>");
    ASSERT_TRUE(page);
    const double small = page->elementFrame("p")->size.height;
    // Evaluating an assignment gives the assigned value, hence the returned class name. The change
    // also starts a new layout, which the next wait lets finish.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(
                  "window.document.getElementById('contid').className='newsfiv'"),
              "newsfiv");
    ASSERT_TRUE(loop.runUntil([&] { return !page->isLayingOut(); }));
    // The font grows from 14 to 24 pixels, a ratio of about 1.71, so a factor of 1.5 leaves room
    // for line height rounding.
    EXPECT_GT(page->elementFrame("p")->size.height, small * 1.5);
    // The script sees the height as a whole number with the fraction cut off, so the expected
    // value is truncated in the same way.
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight"),
              std::to_string(static_cast<int>(page->height())));
}

// Each hostile page is laid out (cut where it passes a limit), within the
// view's width and the height limit, and the main loop goes on.
TEST_F(WebLayoutTest, hostile_pages_are_cut_to_the_limits) {
    std::string deep;
    // None of the 100000 divs is closed, so every one adds a level and the final character sits at
    // the very bottom.
    for (int i = 0; i < 100000; ++i) deep += "<div>";
    deep += "底";
    std::string table = "<table>";
    for (int i = 0; i < 10000; ++i) table += "<tr><td>" + std::to_string(i) + "</td><td>行</td></tr>";
    table += "</table>";
    std::string bomb = "\x89PNG\r\n\x1a\n";
    // The length 21 is given because the literal contains NUL bytes; built from the bare pointer,
    // the string would end at the first of them.
    bomb += std::string("\0\0\0\rIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 21) + std::string(64, '\0');
    server.route("host.new", "GET", "/bomb.png", backend::Reply{.contentType = "image/png", .body = bomb});
    struct Case {
        const char* name;
        std::string html;
        std::string cutReason;
    };
    // An empty reason means that the value was clamped or the item skipped while the page stayed
    // whole. The table has 10000 rows of two cells, 20000 in all, and the long word is 262144
    // letters with no place to break.
    const std::vector<Case> cases = {
        {"deep", deep, "nesting depth"},
        {"table", table, "table cells"},
        {"wide", "<div style='width:1e9px;background:#ccc'>宽</div><p>字</p>", ""},
        {"long-word", "<p>" + std::string(1u << 18, 'w') + "</p>", ""},
        {"huge-font", "<p style='font-size:1e6px'>大</p>", ""},
        {"span", "<table><tr><td colspan=100000000 rowspan='99999999'>格</td></tr><tr><td>下</td></tr></table>", ""},
        {"bomb", "<img id=bomb src=bomb.png><p id=after>后</p>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = loadPage(std::string(c.name) + ".html", c.html);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->cutReason(), c.cutReason);
        EXPECT_LE(page->height(), web::PageLimits::kMaxHeight);
        // The billion-pixel div and the unbreakable word must not widen the scrollable area beyond
        // the view.
        EXPECT_EQ(view->scrollView()->contentSize().width, 320);
        // The load has ended, but drawing waits for completeness so that the picture case is drawn
        // with its outcome settled.
        ASSERT_TRUE(loop.runUntil([&] { return page->isComplete(); }));
        // Drawn without harm where it shows.
        auto canvas = ui::Canvas::create(ui::Size(320, 480));
        page->draw(*canvas, ui::Rect(0, 0, 320, 480));
    }
    // The huge font is drawn at the largest size, the bomb not at all.
    auto page = loadPage("font2.html", "<p id=p style='font-size:1e6px'>大</p>");
    EXPECT_LE(page->elementFrame("p")->size.height, 4 * 160);
    // Ten bytes over the limit are enough to be cut, and this calls the function directly, with no
    // view involved.
    EXPECT_EQ(web::cutToLimits(std::string(web::PageLimits::kMaxPageBytes + 10, 'a')).cutReason, "page bytes");
    // The oversized span is rewritten to 100 in place, with the attribute's capitals and quotes
    // kept, while the small rowspan stays untouched.
    EXPECT_EQ(web::cutToLimits("<td COLSPAN=\"100000000\" rowspan=7>").html, "<td COLSPAN=\"100\" rowspan=7>");
}

// Layouts are held on the worker while the test looks at the main loop.
struct HeldLayouts {
    HeldLayouts() { web::PageLayout::holdLayoutsForTesting(true); }
    ~HeldLayouts() { release(); }
    void release() { web::PageLayout::holdLayoutsForTesting(false); }
};

// Pages built to take minutes (tables in tables, thousands of floats, a
// deep table full of words) are laid out on the worker, cut where they pass
// their bound, while the main loop goes on answering.
TEST_F(WebLayoutTest, costly_pages_are_laid_out_off_the_main_loop_and_cut_at_their_bounds) {
    std::string nested;
    for (int i = 0; i < 20; ++i) nested += "<table><tr><td>";
    nested += "芯";
    for (int i = 0; i < 20; ++i) nested += "</td></tr></table>";
    std::string floats;
    for (int i = 0; i < 4000; ++i) floats += "<div style='float:left;width:4px;height:4px'>f</div>";
    std::string wordy;
    // Eight levels stay under the nesting bound that the 20-level page passes, so this page gets
    // far enough to run out of layout budget instead. Its tables are left open, and the words all
    // fall in the innermost cell.
    for (int i = 0; i < 8; ++i) wordy += "<table><tr><td>";
    for (int i = 0; i < 400; ++i) wordy += "<span>字</span> ";
    struct Case {
        const char* name;
        std::string html;
        const char* cutReason;
    };
    // Each page begins with the same short paragraph, which lets the loop check that content
    // before the cut survives.
    const std::vector<Case> cases = {
        {"nested", "<p id=top>上</p>" + nested + "<p>下</p>", "table nesting"},
        {"floats", "<p id=top>上</p>" + floats, "floats"},
        {"wordy", "<p id=top>上</p>" + wordy, "layout budget"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("host.new", "GET", "/" + std::string(c.name) + ".html", backend::Reply::html(c.html));
        if (!view) makeView();
        const int ended = recorder->ended;
        // The hold must be in place before the request, or a quick layout could finish before the
        // checks. loadPage is no use here because it waits for an end that cannot come while
        // layouts are held.
        HeldLayouts held;
        view->loadRequest(get("http://api.quvimarsk.test/" + std::string(c.name) + ".html"));
        ASSERT_TRUE(loop.runUntil([&] { return view->pageLayout() && view->pageLayout()->isLayingOut(); }));
        bool answered = false;
        // The posted task runs only if the main loop keeps turning, so it would not be answered if
        // the loop were blocked on the held layout.
        rt::RunLoop::main().post([&] { answered = true; });
        ASSERT_TRUE(loop.runUntil([&] { return answered; })) << "the main loop waited on the layout";
        // Still laying out at this point proves that the answer came during the layout and not
        // after it.
        EXPECT_TRUE(view->pageLayout()->isLayingOut());
        EXPECT_EQ(recorder->ended, ended) << "the load finishes once the page is laid out";
        // Without this release the wait below could not succeed, as the destructor runs only at
        // the end of the loop body.
        held.release();
        ASSERT_TRUE(waitForEnds(ended + 1));
        const auto page = view->pageLayout();
        EXPECT_EQ(page->cutReason(), c.cutReason);
        EXPECT_TRUE(page->elementFrame("top")) << "what comes before the cut shows";
        EXPECT_GT(page->height(), 0);
        EXPECT_EQ(view->scrollView()->contentSize().height, page->height());
    }
}

// A newer layout supersedes one still on its way: only the last width asked
// for is shown.
TEST_F(WebLayoutTest, a_newer_layout_supersedes_one_on_its_way) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "城市门户的新闻每天更新，市民可以随时查看交通和生活服务。";
    auto page = loadPage("resize.html", "<body><p id=p>" + text + "</p></body>");
    ASSERT_TRUE(page);
    const double wide = page->elementFrame("p")->size.width;
    int arrivals = 0;
    // The handler is set after the page has loaded, so the first layout is not counted among the
    // arrivals.
    page->setChangeHandler([&] { ++arrivals; });
    {
        HeldLayouts held;
        // Holding the worker ensures that the request for 160 is made while the one for 200 is
        // unfinished; otherwise both could arrive in turn and the count would be two.
        page->layout(200, 480);
        page->layout(160, 480);
        held.release();
        ASSERT_TRUE(loop.runUntil([&] { return !page->isLayingOut(); }));
    }
    // Settling the loop gives a superseded result the chance to turn up late, which the count
    // would then reveal.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(arrivals, 1);
    EXPECT_LT(page->elementFrame("p")->size.width, wide);
    EXPECT_LE(page->elementFrame("p")->maxX(), 160);
}

// A NUL byte, a byte-order mark and data: addresses read as a browser
// reads them.
TEST_F(WebLayoutTest, nul_bytes_byte_order_marks_and_data_addresses_are_read_as_a_browser_reads_them) {
    const std::string page = "<title>城市</title><p id=before>前</p>\xE2\x80\x8B<p id=after>后</p>";
    // Builds the same page in UTF-16 with its byte-order mark in front, so that the cases differ
    // in encoding and not in content.
    const auto utf16 = [&](bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        // The page is ASCII but for three CJK characters and U+200B, all in the BMP.
        std::u16string units;
        for (std::size_t i = 0; i < page.size();) {
            const unsigned char c = static_cast<unsigned char>(page[i]);
            if (c < 0x80) {
                units += static_cast<char16_t>(c);
                ++i;
            } else {
                // Joins the payload bits of a three-byte UTF-8 sequence: E5 89 8D gives 0x5000 |
                // 0x240 | 0x0D = 0x524D, the character 前. Two-byte and four-byte sequences are not
                // handled, so text added to the page must be ASCII or take three bytes a
                // character.
                units += static_cast<char16_t>(((c & 0x0F) << 12) | ((page[i + 1] & 0x3F) << 6) | (page[i + 2] & 0x3F));
                i += 3;
            }
        }
        for (char16_t u : units) {
            const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
            // The braces matter: they make a string of these two bytes, where parentheses would
            // mean a repeat count and a character. For 0x524D the little-endian order is 4D 52.
            out += little ? std::string{low, high} : std::string{high, low};
        }
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The NUL is appended as a single char so that it stays in the string and the markup after it
    // is not lost.
    const std::vector<Case> cases = {
        {"nul", std::string("<title>城市</title><p id=before>前") + '\0' + "</p><p id=after>后</p>"},
        {"utf8-bom", "\xEF\xBB\xBF" + page},
        {"utf16le-bom", utf16(true)},
        {"utf16be-bom", utf16(false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The content type names no charset, so the encoding of the marked pages has to be found
        // from their first bytes.
        server.route("host.new", "GET", "/" + std::string(c.name) + ".html",
                     backend::Reply{.contentType = "text/html", .body = c.bytes});
        if (!view) makeView();
        const int ended = recorder->ended;
        view->loadRequest(get("http://api.quvimarsk.test/" + std::string(c.name) + ".html"));
        ASSERT_TRUE(waitForEnds(ended + 1));
        auto layout = view->pageLayout();
        ASSERT_TRUE(layout);
        EXPECT_EQ(view->pageTitle(), "城市");
        ASSERT_TRUE(layout->elementFrame("after")) << "the rest of the page shows";
        EXPECT_GT(layout->elementFrame("after")->minY(), layout->elementFrame("before")->minY());
        // HTML text shows a NUL as the replacement character U+FFFD, whose UTF-8 bytes are EF BF
        // BD.
        if (std::string(c.name) == "nul") {
            EXPECT_NE(view->stringByEvaluatingJavaScriptFromString("document.body.innerText").find("\xEF\xBF\xBD"),
                      std::string::npos);
        }
    }

    // data: pictures and style sheets, in a <link>, a <style>'s quoted
    // @import (whose ';' is inside the quotes) and a sheet's.
    const auto png = ui::Image::filled(40, 20, ui::Color::rgb255(200, 30, 30))->pngRepresentation();
    const std::string picture = "data:image/png;base64," + base::base64::encode(*png);
    const std::string imported = base::base64::encode(std::string("#imported{height:55px}"));
    // In the linked sheet "#" and the braces are percent-encoded, because a bare "#" would begin
    // the fragment and cut the rule off. The three heights 20, 77 and 55 differ, so each check
    // points to its own source.
    auto layout = loadPage(
        "data.html", "<head><link rel=stylesheet href='data:text/css,%23linked%7Bheight:77px%7D'>"
                     "<style>@import url(\"data:text/css;base64," + imported + "\");</style></head>"
                     "<body><img id=pic src='" + picture + "'><div id=linked></div><div id=imported></div></body>");
    ASSERT_TRUE(layout);
    ASSERT_TRUE(loop.runUntil([&] { return layout->isComplete(); }));
    EXPECT_EQ(layout->elementFrame("pic")->size, ui::Size(40, 20));
    EXPECT_EQ(layout->elementFrame("linked")->size.height, 77);
    EXPECT_EQ(layout->elementFrame("imported")->size.height, 55);
    // A data address carries its own content; had one been resolved against the page and fetched,
    // its text would appear in a request path.
    for (const auto& request : server.requests()) EXPECT_EQ(request.path().find("base64"), std::string::npos);
    auto canvas = ui::Canvas::create(ui::Size(320, 480));
    layout->draw(*canvas, ui::Rect(0, 0, 320, 480));
    const auto pixels = canvas->pixels();
    const ui::Rect pic = *layout->elementFrame("pic");
    // Points are scaled to pixels, and the row is truncated to a whole number before it is
    // multiplied by the width; a fractional row would shift the column. At scale 2 and width 640
    // the point (28, 18) is index 36 × 640 + 56 = 23096.
    const std::uint32_t middle = pixels.pixels[static_cast<std::size_t>(pic.midY() * canvas->scale()) * static_cast<std::size_t>(pixels.width) +
                                               static_cast<std::size_t>(pic.midX() * canvas->scale())];
    // The picture was filled with red 200 and green 30, so these bounds allow for small colour
    // shifts but rule out a white background, whose green is high.
    EXPECT_GT((middle >> 16) & 0xFF, 150u) << "the picture is drawn";
    EXPECT_LT((middle >> 8) & 0xFF, 80u) << "the picture is drawn";
}

// The engine's drawing of an article: heading, source line, paragraphs, a
// picture with its caption, a table, a list and a form's fields and buttons.
TEST_F(WebLayoutTest, an_article_is_drawn_as_a_browser_draws_it) {
    servePicture("photo.png", 300, 150);
    server.route("host.new", "GET", "/article.css",
                 backend::Reply{.contentType = "text/css",
                                .body = "body{margin:0;padding:12px;color:#333} h1{font-size:20px;margin:0 0 6px}"
                                        ".src{color:#999;font-size:12px} figure{margin:10px 0;text-align:center}"
                                        "figcaption{font-size:12px;color:#666} table{border-collapse:collapse;width:100%}"
                                        "td{border:1px solid #ccc;padding:4px}"});
    makeView();
    // The frame is set before loading so that the page is laid out once at its final size. Body
    // padding of 12 on both sides leaves 320 - 24 = 296 points, exactly the width given to the
    // picture.
    view->setFrame(ui::Rect(0, 0, 320, 600));
    auto page = loadPage("article.html",
                         "<head><link rel=stylesheet href=article.css></head><body><h1>地铁新线今日开通</h1>"
                         "<p class=src>2026-12-15 来源：城市新闻</p><p>今天上午，地铁新线正式开通运营，"
                         "全长二十四公里，共设车站十八座，沿线市民出行更加方便。</p>"
                         "<figure><img src=photo.png width=296 height=148><figcaption>新线列车进站</figcaption></figure>"
                         "<table><tr><td>首班车</td><td>6:00</td></tr><tr><td>末班车</td><td>22:30</td></tr></table>"
                         "<ul style='border-top:2px dashed #c33;border-bottom:2px dotted #36c'><li>票价两元起</li><li>换乘免费</li></ul>"
                         "<form action=sub.html><input type=text placeholder=手机号码> <input type=password value=abc>"
                         "<p><input type=submit value=订阅提醒> <button>取消</button></p></form></body>");
    ASSERT_TRUE(page);
    // A snapshot taken before the sheet and the picture are in would show an unfinished page and
    // fail the comparison.
    ASSERT_TRUE(loop.runUntil([&] { return page->styleSheetRequests() == 1 && page->isComplete(); }));
    render::installTreeRenderer();
    const auto image = render::renderView(*view, 2);
    render::SnapshotOptions options;
    options.goldenDir = QV_RENDER_GOLDEN_DIR;
    options.outputDir = QV_RENDER_OUTPUT_DIR;
    // The name selects the reference picture, so a change to the markup, the styles or the frame
    // above needs a new reference as well.
    const auto result = render::matchGolden(*image, "web_article", options);
    EXPECT_TRUE(result) << result.message;
}

// A news table as the articles style it: a caption, a shaded header row and
// collapsed one-pixel borders in two greys. Neighbouring cells share one
// line and the corners meet cleanly: nothing is drawn outside the grid.
TEST_F(WebLayoutTest, a_table_with_collapsed_borders_draws_its_grid_with_clean_corners) {
    makeView();
    view->setFrame(ui::Rect(0, 0, 320, 200));
    // Header and body cells ask for different greys, so the line between the two rows has to
    // settle on one of them. That and the corners where lines cross are the places to look at when
    // this picture differs.
    auto page = loadPage(
        "table.html",
        "<head><style>body{margin:0;padding:12px;color:#333;background:#fff}"
        ".news-table{width:100%;border-collapse:collapse;margin:0 0 14px;font-size:0.85em}"
        ".news-table caption{font-weight:bold;padding:4px 0}"
        ".news-table th{background:#f2f5fa;color:#2a4d80;border:1px solid #dde3ec;padding:4px}"
        ".news-table td{border:1px solid #e5e5e5;padding:4px;text-align:center}</style></head><body>"
        "<table id=t class=news-table><caption>明年城市更新主要任务</caption><thead><tr><th>项目</th><th>数量</th>"
        "<th>涉及范围</th></tr></thead><tbody><tr><td>老旧小区改造</td><td>86个</td><td>2.3万户</td></tr>"
        "<tr><td>背街小巷整治</td><td>120条</td><td>六个城区</td></tr></tbody></table></body>");
    ASSERT_TRUE(page);
    // Both conditions are needed: the page's resources must be in and no newer layout may be
    // pending, or the grid could be drawn from frames about to change.
    ASSERT_TRUE(loop.runUntil([&] { return page->isComplete() && !page->isLayingOut(); }));
    render::installTreeRenderer();
    const auto image = render::renderView(*view, 2);
    render::SnapshotOptions options;
    options.goldenDir = QV_RENDER_GOLDEN_DIR;
    options.outputDir = QV_RENDER_OUTPUT_DIR;
    const auto result = render::matchGolden(*image, "web_table", options);
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
