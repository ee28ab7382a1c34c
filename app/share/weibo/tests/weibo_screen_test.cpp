// The weibo circle against the local backend: the start list and its load
// report, the navigation gate, report links, the new-post banner after a
// refresh, compare times per type, pages sliding in and back, off-site
// links, load errors, the type menu, and the pages' state across a view
// unload.

#include <gtest/gtest.h>

#include "app/share/weibo/WeiboScreens.h"
#include "app/share/weibo/tests/weibo_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace weibo_test {
namespace {

using Circle = WeiboTest;

// The first report drives everything checked here: the four types, the title, the visible title
// button and the compare time are read from the screen once the list has loaded, not from anything
// the test set itself.
TEST_F(Circle, opens_the_start_list_and_takes_the_types_from_its_first_report) {
    openCircle();
    const auto lists = queriesFor("/weibo/pageWeiboList");
    ASSERT_EQ(lists.size(), 1u);
    // The first query names neither a type nor a compare time. The comparison is of the whole
    // dictionary, so an extra parameter would fail the test as surely as a missing one.
    EXPECT_EQ(base::Value(lists[0]), base::Value(base::Dictionary{{"appVersion", Util::appVersion()}}));

    const auto& state = screen->listState();
    ASSERT_TRUE(state.weiBoTypeArray);
    EXPECT_EQ(state.weiBoTypeArray->size(), 4u);
    EXPECT_EQ(screen->mainWebViewController()->weiBoTypeBtn()->currentTitle(), "微博圈");
    EXPECT_FALSE(screen->mainWebViewController()->weiBoTypeBtn()->isHidden());
    // Compare times are kept per type, keyed by the type's index as text. Only "0", the list just
    // loaded, has one so far, and the others stay absent until their own list reports.
    EXPECT_EQ(base::Value(state.lastDateDic), base::Value(base::Dictionary{{"0", "2026-12-14 08:00:00"}}));
    // No banner after the first load.
    EXPECT_EQ(screen->mainWebViewController()->updateBackView()->frame().origin.y, WBQMainWebViewController::kBannerRestingY);
    EXPECT_TRUE(screen->canRefresh());
    EXPECT_EQ(base::Value(screen->infoOfWebView()), base::Value(base::Dictionary{{"now", "main"}}));
}

TEST_F(Circle, a_closed_gate_refuses_links_until_the_load_ends) {
    openCircle();
    auto& main = *screen->mainWebViewController();
    // The refresh closes the gate at once: the next check runs before the loop has turned, so
    // nothing has been loaded yet.
    screen->refurbishButton(main);
    EXPECT_FALSE(screen->canRefresh());
    // A post tapped while the list loads goes nowhere.
    EXPECT_TRUE(driverOf(main).clickLink("评论(2)"));
    waitForPages();
    // clickLink returned true although the link led nowhere, so its result can't prove the
    // refusal. The proof is that no post page exists after the wait, while the same tap with the
    // gate open makes one.
    EXPECT_FALSE(screen->detailWebViewController());
    EXPECT_TRUE(screen->canRefresh());
    EXPECT_TRUE(driverOf(main).clickLink("评论(2)"));
    waitForPages();
    ASSERT_TRUE(screen->detailWebViewController());
}

TEST_F(Circle, a_report_link_opens_the_report_screen_for_its_id) {
    openCircle();
    auto page = driverOf(*screen->mainWebViewController());
    // The parameters follow the prefix directly: "id" keeps its first letter.
    ASSERT_TRUE(page.navigate("http://report/id=42&type=weibo"));
    ASSERT_TRUE(loop.settle());
    auto shown = presented();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->className, "QVJubaoViewController");
    // From "id=42&type=weibo" only the 42 reaches the report screen, as the text "42". The type is
    // not passed on, and commentModule is 5 without being part of the link.
    EXPECT_EQ(base::Value(shown->properties),
              base::Value(base::Dictionary{{"commentModule", std::int64_t{5}}, {"ID", "42"}}));
    // A link that opens another screen loads nothing in the list page, so no load end would follow
    // to open the gate. It has to be open already, or refreshes and links would stay refused.
    EXPECT_TRUE(screen->canRefresh());
}

TEST_F(Circle, the_banner_shows_the_new_post_count_only_after_a_refresh) {
    openCircle();
    auto& main = *screen->mainWebViewController();

    // A type chosen from the menu reports, but shows no banner.
    screen->weiBoTypeButton(main);
    ASSERT_TRUE(loop.settle());
    auto rows = typeRows();
    ASSERT_EQ(rows.size(), 4u);
    rows[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    waitForPages();
    EXPECT_EQ(main.updateBackView()->frame().origin.y, WBQMainWebViewController::kBannerRestingY);
    EXPECT_EQ(main.weiBoTypeBtn()->currentTitle(), "路况");

    // The refresh of that type: the backend counts three newer posts.
    screen->refurbishButton(main);
    // The page reports by a refresh, which waits half a second of the clock
    // once the page is laid out.
    ASSERT_TRUE(loop.runUntil([&] { return !anyPageLoading(); }));
    // Steps of a tenth of a second, ten at most, cover the half second the page waits and stop as
    // soon as the text changes. One long advance could run past the time the banner is shown and
    // miss its shown position.
    for (int step = 0; step < 10 && main.numOfUpdate()->text() != "3条新微博"; ++step) {
        loop.advance(0.1);
        ASSERT_TRUE(loop.runUntil([&] { return !anyPageLoading(); }));
    }
    ASSERT_EQ(main.numOfUpdate()->text(), "3条新微博");
    EXPECT_EQ(main.updateBackView()->frame().origin.y, WBQMainWebViewController::kBannerShownY);
    // The banner goes back by itself: two and a half seconds later it rests again, with no further
    // tap or load.
    loop.advance(2.5);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(main.updateBackView()->frame().origin.y, WBQMainWebViewController::kBannerRestingY);

    // None newer.
    server.route("host.old", "GET", "/weibo/pageWeiboList",
                 backend::Reply::html(R"(<html><head><meta http-equiv="refresh" content="0;url=onload:%7B%22updateNum%22:0%7D"></head><body>x</body></html>)"));
    screen->refurbishButton(main);
    // The label still holds "3条新微博" from the refresh before, so the loop can end early only on the
    // new report. A count of 0 has a sentence of its own instead of "0条新微博".
    for (int step = 0; step < 10 && main.numOfUpdate()->text() != "没有新微博"; ++step) {
        loop.advance(0.1);
        ASSERT_TRUE(loop.runUntil([&] { return !anyPageLoading(); }));
    }
    EXPECT_EQ(main.numOfUpdate()->text(), "没有新微博");
}

// Four list requests are made in turn: the start, type 2 chosen, type 2 refreshed, type 0 chosen.
// Type 2 has no compare time when first chosen, gets 09:00:00 from that load and sends it with the
// refresh. Type 0 then sends the 08:00:00 it has kept since the start, not the later time of type
// 2.
TEST_F(Circle, a_compare_time_goes_only_with_a_type_that_reported_one) {
    openCircle();
    auto& main = *screen->mainWebViewController();
    screen->weiBoTypeButton(main);
    ASSERT_TRUE(loop.settle());
    typeRows()[2]->sendActionsForControlEvents(
        ui::ControlEvent::TouchUpInside);
    waitForPages();
    screen->refurbishButton(main);
    waitForPages();
    screen->weiBoTypeButton(main);
    typeRows()[0]->sendActionsForControlEvents(
        ui::ControlEvent::TouchUpInside);
    waitForPages();

    const auto lists = queriesFor("/weibo/pageWeiboList");
    ASSERT_EQ(lists.size(), 4u);
    const std::string version = Util::appVersion();
    EXPECT_EQ(base::Value(lists[1]), base::Value(base::Dictionary{{"typeid", "2"}, {"appVersion", version}}));
    EXPECT_EQ(base::Value(lists[2]), base::Value(base::Dictionary{
                                         {"typeid", "2"}, {"appVersion", version}, {"compareTime", "2026-12-14 09:00:00"}}));
    EXPECT_EQ(base::Value(lists[3]), base::Value(base::Dictionary{
                                         {"typeid", "0"}, {"appVersion", version}, {"compareTime", "2026-12-14 08:00:00"}}));
    // Sent encoded.
    EXPECT_NE(requestsFor("/weibo/pageWeiboList")[2].target.find("compareTime=2026-12-14%2009%3A00%3A00"), std::string::npos);
    // The title follows the chosen type back to the first one, so choosing a type already loaded
    // once updates the button as well.
    EXPECT_EQ(main.weiBoTypeBtn()->currentTitle(), "微博圈");
}

TEST_F(Circle, a_type_chosen_while_a_page_loads_changes_nothing) {
    openCircle();
    auto& main = *screen->mainWebViewController();
    screen->weiBoTypeButton(main);
    ASSERT_TRUE(loop.settle());
    // The order matters: the menu is opened while the gate is still open, then the refresh closes
    // it, and the row is tapped before the loop turns. Waiting between the two would let the load
    // end and the choice be accepted.
    screen->refurbishButton(main);
    typeRows()[1]->sendActionsForControlEvents(
        ui::ControlEvent::TouchUpInside);
    waitForPages();
    EXPECT_EQ(screen->listState().lastIndex, 0);
    EXPECT_EQ(main.weiBoTypeBtn()->currentTitle(), "微博圈");
    // The refused choice still closes the menu. Only the type index, the title and the number of
    // requests stay as they were.
    EXPECT_TRUE(screen->weiBoTypeView()->isHidden());
    EXPECT_EQ(queriesFor("/weibo/pageWeiboList").size(), 2u);  // the start and the refresh only
}

TEST_F(Circle, the_type_menu_covers_the_screen_below_the_title_bar_before_system_7_too) {
    // Before system 7 the circle's view is the status bar's height shorter
    // than the screen; the menu still takes the screen's size.
    for (const char* version : {"7.0", "6.1"}) {
        SCOPED_TRACE(version);
        auto profile = ui::DeviceProfile::iPhone4Inch();
        profile.systemVersion = version;
        // The device is set before the circle is opened, because the frames checked below are laid
        // out for the screen size and system version of that moment.
        useDevice(profile);
        openCircle();
        screen->weiBoTypeButton(*screen->mainWebViewController());
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(screen->weiBoTypeView()->frame(), ui::Rect(0, 34, 320, 568 - 64));
        EXPECT_EQ(screen->weiBoTypeTableView()->frame(), ui::Rect(104, 11, 111, 136));
        // Each pass leaves the circle through its home button, so that the next one opens it anew
        // under the other system version.
        screen->homeButton(*screen->mainWebViewController());
        ASSERT_TRUE(loop.settle());
    }
}

TEST_F(Circle, the_screen_takes_its_tall_interface_only_on_a_568_point_screen) {
    const struct {
        ui::DeviceProfile profile;
        const char* nib;
    } cases[] = {{ui::DeviceProfile::iPhone35Inch(), "WeiBoQuanViewController"},
                 {ui::DeviceProfile::iPhone4Inch(), "WeiBoQuanNextViewController"},
                 {ui::DeviceProfile::iPhone47Inch(), "WeiBoQuanViewController"}};
    // The third case shows that the match is exact and not a lower limit: a 4.7-inch screen is 667
    // points high, more than 568, and still takes the ordinary interface. The name is read before
    // any view is loaded, so this checks the choice alone.
    for (const auto& c : cases) {
        useDevice(c.profile);
        registerWeiboScreens();  // the device switch empties the screen table
        auto made = ScreenTable::makeScreen("WeiBoQuanViewController", {});
        ASSERT_TRUE(made);
        EXPECT_EQ(made->nibName(), c.nib) << c.profile.screenSize.height;
    }
}

TEST_F(Circle, the_type_menu_rows_come_from_their_interface_file) {
    openCircle();
    screen->weiBoTypeButton(*screen->mainWebViewController());
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(ui::NibRegistry::contains(WeiBoTypeTableViewCell::kInterfaceFileName));
    auto& table = *screen->weiBoTypeTableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    for (long row = 0; row < 4; ++row) {
        auto cell = std::dynamic_pointer_cast<WeiBoTypeTableViewCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->reuseIdentifier(), WeiBoTypeTableViewCell::kReuseIdentifier);
        EXPECT_EQ(cell->selectionStyle(), ui::CellSelectionStyle::None);
        // The tag holds the row number, which is also the type's index: the third row's button,
        // tag 2, is the one whose tap asks for "typeid" 2 in the compare time test.
        EXPECT_EQ(cell->backViewOfButton()->tag(), row);
    }
}

// Positions tell which page is in front on a screen 320 points wide: 0 is shown, -320 is a page
// pushed out to the left by a newer one, and 320 is a page that slid out to the right on the way
// back.
TEST_F(Circle, post_and_presenter_pages_slide_in_and_back_in_order) {
    openCircle();
    auto& main = *screen->mainWebViewController();
    ASSERT_TRUE(driverOf(main).clickLink("评论(2)"));
    waitForPages();
    auto detail = screen->detailWebViewController();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->weiBoID(), "1001");
    EXPECT_EQ(detail->weiBoContent(), "");
    EXPECT_EQ(xOf(*detail), 0);
    EXPECT_EQ(xOf(main), -320);
    EXPECT_EQ(requestsFor("/weibo/pageWeiboDetail/weiboid=1001").size(), 1u);

    // A post link on the post page itself loads in place.
    ASSERT_TRUE(driverOf(*detail).navigate(base() + "pageWeiboDetail/weiboid=1002"));
    waitForPages();
    EXPECT_EQ(detail->weiBoWebView()->pageURL(), base() + "pageWeiboDetail/weiboid=1002");
    // The id is that of the post the page was opened for. Loading 1002 in place changes the web
    // view's address but leaves the id at 1001, so the two can differ.
    EXPECT_EQ(detail->weiBoID(), "1001");

    // main → post → presenter → post.
    ASSERT_TRUE(driverOf(*detail).clickLink("Lily"));
    waitForPages();
    auto personal = screen->personalWebViewController();
    ASSERT_TRUE(personal);
    EXPECT_EQ(personal->weiBoTitle()->text(), "Lily的微博");
    EXPECT_EQ(xOf(*personal), 0);
    ASSERT_TRUE(driverOf(*personal).clickLink("评论(5)"));
    waitForPages();
    // The page object taken earlier is used again for post 1003: the presenter's link gives the
    // existing post page a new id and brings it to the front instead of making a second one.
    EXPECT_EQ(detail->weiBoID(), "1003");
    EXPECT_EQ(xOf(*detail), 0);

    screen->backButton(*detail);
    waitForPages();
    EXPECT_EQ(xOf(*personal), 0);
    EXPECT_EQ(xOf(*detail), 320);
    // The way back is not a full stack. The path was list, post, presenter, post, yet two steps
    // lead home: the post returns to the presenter, and the presenter to the list, without
    // stopping at the first post again.
    screen->backButton(*personal);
    waitForPages();
    EXPECT_EQ(xOf(main), 0);
    EXPECT_EQ(xOf(*personal), 320);
}

TEST_F(Circle, an_off_site_link_opens_the_web_page_screen) {
    openCircle();
    ASSERT_TRUE(driverOf(*screen->mainWebViewController()).clickLink("路况详情"));
    ASSERT_TRUE(loop.settle());
    auto shown = presented();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->className, "ShowWebViewController");
    // The address is handed over whole under "webViewURL", the key that the maker of
    // ShowWebViewController reads.
    EXPECT_EQ(base::Value(shown->properties),
              base::Value(base::Dictionary{{"webViewURL", "https://www.example.com/traffic"}}));
    EXPECT_TRUE(screen->canRefresh());
}

TEST_F(Circle, an_unreachable_server_says_network_error) {
    openCircle();
    auto& main = *screen->mainWebViewController();
    for (std::int64_t code : {-1004, -1009, -1001}) {
        SCOPED_TRACE(code);
        // Alerts of the pass before are cleared first. Otherwise the second code would find two
        // alerts, and the last one, which must show none, would find those left over.
        ui::ModalStack::shared().reset();
        screen->refurbishButton(main);
        ASSERT_TRUE(driverOf(main).failLoad(code));
        ASSERT_TRUE(loop.settle());
        // The gate opens after every one of the three failures, including -1001, the time-out that
        // shows no alert. Without this a silent failure would leave the user unable to refresh.
        EXPECT_TRUE(screen->canRefresh());
        const auto alerts = ui::AlertDriver::visible();
        if (code == -1001) {
            EXPECT_TRUE(alerts.empty());
            continue;
        }
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "网络错误");
        EXPECT_EQ(alerts[0].message, "网络链接断开，请检查网络");
    }
}

TEST_F(Circle, the_pages_come_back_after_the_view_was_unloaded) {
    openCircle();
    // The type menu, opened and closed once, is made before the unload.
    screen->weiBoTypeButton(*screen->mainWebViewController());
    screen->weiBoTypeButton(*screen->mainWebViewController());
    ASSERT_TRUE(driverOf(*screen->mainWebViewController()).clickLink("评论(2)"));
    waitForPages();

    // Off screen, a memory warning unloads the circle's view.
    window->setRootViewController(ui::ViewController::create());
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->mainWebViewController());
    // What survives the unload is this dictionary: the page in front under "now", and for that
    // page its id, the page to return to and the full address to load again.
    const base::Dictionary& saved = screen->infoOfWebView();
    EXPECT_EQ(*saved.findString("now"), "detail");
    const base::Dictionary* detailState = saved.findDictionary("detail");
    ASSERT_TRUE(detailState);
    EXPECT_EQ(*detailState->findString("weiBoID"), "1001");
    EXPECT_EQ(*detailState->findString("lastView"), "main");
    EXPECT_EQ(*detailState->findString("request"), base() + "pageWeiboDetail/weiboid=1001");

    // Back on screen: the post page first, the list behind it on the way back.
    window->setRootViewController(navigation);
    waitForPages();
    auto detail = screen->detailWebViewController();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->weiBoID(), "1001");
    EXPECT_EQ(xOf(*detail), 0);
    // The web view was lost with the old view, so the post is fetched a second time from its saved
    // address.
    EXPECT_EQ(requestsFor("/weibo/pageWeiboDetail/weiboid=1001").size(), 2u);
    // The list page is not made together with the post page. It appears, and the list is requested
    // for the second time, only once the back button needs it.
    EXPECT_FALSE(screen->mainWebViewController());
    screen->backButton(*detail);
    waitForPages();
    ASSERT_TRUE(screen->mainWebViewController());
    EXPECT_EQ(xOf(*screen->mainWebViewController()), 0);
    EXPECT_EQ(queriesFor("/weibo/pageWeiboList").size(), 2u);

    // The type menu opens again, on the view that came back.
    screen->weiBoTypeButton(*screen->mainWebViewController());
    ASSERT_TRUE(loop.settle());
    // The menu is looked up inside the screen's present view. One still attached to the unloaded
    // view would not be found here.
    auto menu = ui::query::find<ui::Control>(screen->view(), "typeMenu");
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isHidden());
}

TEST_F(Circle, a_main_page_made_again_before_any_type_is_known_still_shows_its_title_button) {
    // The circle is not opened through openCircle, so no list has reported and no type is known
    // when the main page is made. The button must be visible even so, with an empty title, or the
    // type menu could not be reached.
    screen = WeiBoQuanViewController::create();
    ASSERT_TRUE(screen->view());
    ASSERT_FALSE(screen->listState().weiBoTypeArray);
    screen->loadViewWithStr("main", nullptr);
    const auto& main = *screen->mainWebViewController();
    EXPECT_FALSE(main.weiBoTypeBtn()->isHidden());
    EXPECT_FALSE(main.downImageView()->isHidden());
    EXPECT_EQ(main.weiBoTypeBtn()->currentTitle(), "");
}

TEST_F(Circle, the_main_page_with_its_type_menu_looks_right) {
    openCircle();
    screen->weiBoTypeButton(*screen->mainWebViewController());
    ASSERT_TRUE(loop.settle());
    const auto result = render::snapshotScreen("weibo_type_menu", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

TEST(CircleText, the_text_after_a_range_runs_to_the_end_and_is_empty_past_it) {
    struct Case {
        std::size_t location, length;
        const char* after;
    };
    // The result starts at location plus length in a text of ten characters. 0+8 gives "77" and
    // 8+1 gives "7"; 8+2 is exactly the end and gives "", as do 9+4 and 40+0, which lie beyond it
    // and must not throw.
    for (const Case& c : {Case{0, 0, "weiboid=77"}, Case{0, 8, "77"}, Case{5, 3, "77"}, Case{8, 1, "7"},
                          Case{8, 2, ""}, Case{9, 4, ""}, Case{40, 0, ""}}) {
        EXPECT_EQ(WeiBoQuanViewController::subStringFromRange("weiboid=77", c.location, c.length), c.after)
            << c.location << "+" << c.length;
    }
}

}  // namespace
}  // namespace weibo_test
