// The water-quality and power-outage notices: the tabs and what each asks,
// the reply test, a tapped notice opening its page, and the outage link.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/utilities/water/ShuiWuWebViewController.h"
#include "app/utilities/water/WaterQualityViewController.h"
#include "app/utilities/water/WaterScreens.h"
#include "app/utilities/water/tests/water_fixture.h"
#include "platform/base/Json.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

// Drives the notice lists of two screens, water quality and power outage, which ask different
// paths. A test sets the scripted reply first, because presenting a screen already sends its first
// request. openNotices builds a screen by name and presents it from home, and asked() turns the
// recorded queries into strings such as "5/1", channel then page. Taps are made by calling the
// handlers directly, and the page they open is read from the screen's presentedViewController.
constexpr const char* kWaterListPath = "/water/main/RegularNewsList";
constexpr const char* kOutageListPath = "/dianli/main/RegularNewsList";

// Three kinds of row: a web link, no link at all, and a link that is not a web address. The json
// delimiter is needed because the last link contains a closing bracket followed by a quote, which
// would end a plain raw string early.
constexpr const char* kQualityRows = R"json({"errorCode": 0, "errorMsg": "", "isend": true, "data": {"list": [
    {"title": "六月供水水质公告", "date": "2014-06-30", "link": "http://www.waterworks.test/new/index.html"},
    {"title": "五月供水水质公告", "date": "2014-05-31"},
    {"title": "四月供水水质公告", "date": "2014-04-30", "link": "javascript:alert(1)"}]}})json";

class RecordedOutageDetail : public ui::ViewController {
public:
    // Holds the properties the maker received, so the link can be read after the tap.
    base::Dictionary properties;
};

class WaterQualityTest : public water_test::WaterScreenTest {
protected:
    // A test may call this more than once, but home must have dismissed the first screen before it
    // can present another. A wrong name or type gives a failure and null, which callers assert on.
    template <class Screen>
    std::shared_ptr<Screen> openNotices(const char* name) {
        showHome();
        registerWaterScreens();
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::makeScreen(name, {}));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        finish();
        return screen;
    }

    // The strings stand in the order in which the requests were recorded. That matches the order
    // of the taps only when each request has ended before the next one starts.
    std::vector<std::string> asked(const char* path) const {
        std::vector<std::string> seen;
        for (const auto& query : queriesFor(path)) {
            seen.push_back(query.get("channelid").description() + "/" + query.get("page").description());
        }
        return seen;
    }
};

TEST_F(WaterQualityTest, DrainageFadesToTheFrontAndAsksItsChannelASecondTapOnlyMovesTheUnderline) {
    server.route("host.new", "GET", kWaterListPath, backend::Reply::json(kQualityRows));
    auto screen = openNotices<WaterQualityViewController>(WaterQualityViewController::kClassName);
    ASSERT_TRUE(screen);
    EXPECT_EQ(asked(kWaterListPath), std::vector<std::string>{"5/1"});
    // All three rows are kept, including the two without a usable link; the link matters only when
    // a row is tapped.
    EXPECT_EQ(screen->drainageView()->offArray().size(), 3u);
    EXPECT_FALSE(screen->drainageView()->hud()->isShowing());
    EXPECT_TRUE(render::snapshotScreen("water_quality_list", goldenOptions()));

    screen->buttonPressed(*screen->outButton());
    finish();
    // The last subview is the one in front. Both lists stay in the content view, and choosing a
    // tab changes which of them is on top.
    EXPECT_EQ(screen->contentView()->subviews().back(), screen->nextDrainageView());
    EXPECT_TRUE(screen->outButton()->isSelected());
    EXPECT_FALSE(screen->offButton()->isSelected());
    EXPECT_EQ(asked(kWaterListPath), (std::vector<std::string>{"5/1", "6/1"}));
    // The underline starts 20 points in from the left edge of the chosen button.
    EXPECT_EQ(screen->buttonBackground()->frame().origin.x, screen->outButton()->frame().origin.x + 20);

    // Removes the fade left by the first tap, so an animation found under that key afterwards
    // could only come from the second tap.
    screen->contentView()->layer().removeAllAnimations();
    screen->buttonPressed(*screen->outButton());
    finish();
    EXPECT_EQ(screen->contentView()->subviews().back(), screen->nextDrainageView());
    // Still two requests: tapping the tab already in front must not load it again.
    EXPECT_EQ(asked(kWaterListPath).size(), 2u);
    EXPECT_EQ(screen->contentView()->layer().animationForKey("animation"), nullptr);

    screen->buttonPressed(*screen->offButton());  // back to supply: loaded, so nothing is asked
    finish();
    EXPECT_EQ(screen->contentView()->subviews().back(), screen->drainageView());
    EXPECT_EQ(asked(kWaterListPath).size(), 2u);
    EXPECT_EQ(screen->buttonBackground()->frame().origin.x, 20);
}

TEST_F(WaterQualityTest, SupplyAskedAgainBeforeItsAnswerShowsItsRowsOnce) {
    server.route("host.new", "GET", kWaterListPath, backend::Reply::json(kQualityRows));
    showHome();
    registerWaterScreens();
    // Built by hand because openNotices ends with finish(), which would let the first answer
    // arrive before the taps.
    auto screen = std::dynamic_pointer_cast<WaterQualityViewController>(
        ScreenTable::makeScreen(WaterQualityViewController::kClassName, {}));
    ASSERT_TRUE(screen);
    home->presentViewController(screen, ui::Animated::No);
    // Both taps come before the first answer: supply is asked twice.
    screen->buttonPressed(*screen->outButton());
    screen->buttonPressed(*screen->offButton());
    finish();
    // Each request runs on a thread of its own, so they reach the server in
    // any order.
    auto pages = asked(kWaterListPath);
    // Sorted so that the comparison does not depend on arrival order. The two "5/1" entries are
    // the load at opening and the one from the second tap.
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (std::vector<std::string>{"5/1", "5/1", "6/1"}));
    // Both supply answers carry three rows, so a list that appended them would hold six. The table
    // must agree with the array, and the drainage list keeps its own three.
    EXPECT_EQ(screen->drainageView()->offArray().size(), 3u);
    EXPECT_EQ(screen->drainageView()->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(screen->nextDrainageView()->offArray().size(), 3u);
}

TEST_F(WaterQualityTest, OnlyCodeZeroWithAnEmptyMessagePasses) {
    struct Case {
        const char* reply;
        bool accepted;
    };
    // The code may be the number 0 or the text "0". The message must be present and empty: a
    // success text fails, and so does a missing message, even with code 0.
    const std::vector<Case> cases = {
        {R"({"errorCode": 0, "errorMsg": "", "data": []})", true},
        {R"({"errorCode": "0", "errorMsg": "", "data": []})", true},
        {R"({"errorCode": 0, "errorMsg": "获取成功", "data": []})", false},
        {R"({"errorCode": 0, "data": []})", false},
        {R"({"errorCode": 1, "errorMsg": ""})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QualityListView::isAcceptedNoticeReply(base::json::parse(c.reply)), c.accepted) << c.reply;
    }
    // Having no parsed reply at all counts as a refusal too.
    EXPECT_FALSE(QualityListView::isAcceptedNoticeReply(std::nullopt));

    // The same rule seen through the screen. The reply does hold a row, so an empty list shows
    // that the reply was rejected and not that there was nothing to show.
    server.route("host.new", "GET", kWaterListPath,
                 backend::Reply::json(R"({"errorCode": 0, "errorMsg": "获取成功", "data": {"list": [{"title": "x"}]}})"));
    auto screen = openNotices<WaterQualityViewController>(WaterQualityViewController::kClassName);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->drainageView()->finishBool());
    EXPECT_TRUE(screen->drainageView()->offArray().empty());
    // A rejected reply must still hide the HUD.
    EXPECT_FALSE(screen->drainageView()->hud()->isShowing());
}

TEST_F(WaterQualityTest, ATappedNoticeOpensItsWebPageAndOneWithoutAWebLinkDoesNothing) {
    server.route("host.new", "GET", kWaterListPath, backend::Reply::json(kQualityRows));
    auto screen = openNotices<WaterQualityViewController>(WaterQualityViewController::kClassName);
    ASSERT_TRUE(screen);
    auto list = screen->drainageView();
    // Row 1 has no link and row 2 a script address. They are tapped before the good row, while
    // nothing is presented, so a null result shows that nothing opened.
    for (long row : {1, 2}) {
        list->didSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(row, 0));
        finish();
        EXPECT_EQ(screen->presentedViewController(), nullptr) << row;
    }
    list->didSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(0, 0));
    finish();
    auto page = std::dynamic_pointer_cast<ShuiWuWebViewController>(screen->presentedViewController());
    ASSERT_TRUE(page);
    // The address, title and date all come from the tapped row, number 0.
    EXPECT_EQ(page->loadStr(), "http://www.waterworks.test/new/index.html");
    EXPECT_EQ(page->titleStr(), "六月供水水质公告");
    EXPECT_EQ(page->dateValue(), "2014-06-30");

    // Rows as a plain "data" array name their page in "detail", which wins
    // over a "link".
    screen->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    auto drainage = screen->nextDrainageView();
    // The reply is handed straight to the list, with no server involved and without switching
    // tabs. Its rows stand directly under "data", where the other replies have a "list" inside it.
    drainage->finishRequestUpViewData(base::json::parse(R"({"errorCode": 0, "errorMsg": "", "data": [
        {"title": "六月排水水质公告", "date": "2014-06-30", "detail": "http://www.waterworks.test/drain/6.html",
         "link": "http://www.waterworks.test/other.html"}]})"));
    ASSERT_EQ(drainage->offArray().size(), 1u);
    drainage->didSelectRowAtIndexPath(*drainage->tableView(), ui::IndexPath::forRow(0, 0));
    finish();
    page = std::dynamic_pointer_cast<ShuiWuWebViewController>(screen->presentedViewController());
    ASSERT_TRUE(page);
    // Both addresses are valid web links, so the result shows which key comes first and not merely
    // which one is usable.
    EXPECT_EQ(page->loadStr(), "http://www.waterworks.test/drain/6.html");
    EXPECT_EQ(page->titleStr(), "六月排水水质公告");
}

TEST_F(WaterQualityTest, TheOutageListAsksChannelFiveAndOpensTheLinkWithAmpersandsMended) {
    // The link carries its ampersand in escaped form, as text taken from a web page would.
    server.route("host.new", "GET", kOutageListPath, backend::Reply::json(R"({"errorCode": 0, "errorMsg": "",
        "data": {"list": [{"title": "停电通知", "digest": "检修", "date": "2014-06-01",
                           "link": "http://api.quvimarsk.test/dianli/main/newsDetail?channelid=5&amp;id=11"}]}})"));
    showHome();
    // Has to be in place before the row is tapped. openNotices registers the water screens after
    // this, so the test depends on that leaving the detail name alone.
    ScreenTable::registerMaker(ElectricQualityViewController::kDetailScreen,
                               [](const ScreenTable::Properties& properties) -> std::shared_ptr<ui::ViewController> {
                                   auto detail = std::make_shared<RecordedOutageDetail>();
                                   detail->properties = properties;
                                   return detail;
                               });
    auto screen = openNotices<ElectricQualityViewController>(ElectricQualityViewController::kClassName);
    ASSERT_TRUE(screen);
    EXPECT_EQ(asked(kOutageListPath), std::vector<std::string>{"5/1"});
    auto list = screen->tingDianView();
    ASSERT_EQ(list->offArray().size(), 1u);
    list->didSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(0, 0));
    finish();
    auto detail = std::dynamic_pointer_cast<RecordedOutageDetail>(screen->presentedViewController());
    ASSERT_TRUE(detail);
    // The escaped "channelid=5&amp;id=11" must arrive as "channelid=5&id=11"; unmended, the second
    // parameter would be read as "amp;id" and the notice number lost.
    EXPECT_EQ(detail->properties.get("linkURL").description(),
              "http://api.quvimarsk.test/dianli/main/newsDetail?channelid=5&id=11");
}

}  // namespace

namespace {

// A notice's title, digest and date are shown as they are, so a value of
// another kind (a number, a list, an object, a null) shows as empty text.
TEST_F(WaterQualityTest, NoticeTextsOfAnotherKindShowEmpty) {
    // Raw JSON fragments, pasted in without quotes below, so each one keeps its own kind in the
    // reply.
    const std::vector<std::string> kinds = {"12", "[12]", R"({"a": 1})", "null"};
    std::string waterRows;
    std::string outageRows;
    for (const auto& kind : kinds) {
        if (!waterRows.empty()) waterRows += ",";
        if (!outageRows.empty()) outageRows += ",";
        // The link stays a proper web address, so each row can still be tapped and its empty title
        // and date followed onto the page.
        waterRows += R"({"title": )" + kind + R"(, "date": )" + kind +
                     R"(, "link": "http://www.waterworks.test/new/6.html"})";
        // These rows have no link because they are never tapped; only their cells are read.
        outageRows += R"({"title": )" + kind + R"(, "digest": )" + kind + R"(, "date": )" + kind + "}";
    }
    server.route("host.new", "GET", kWaterListPath,
                 backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": {"list": [)" + waterRows + "]}}"));
    server.route("host.new", "GET", kOutageListPath,
                 backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": {"list": [)" + outageRows + "]}}"));

    auto water = openNotices<WaterQualityViewController>(WaterQualityViewController::kClassName);
    ASSERT_TRUE(water);
    auto list = water->drainageView();
    // Rows with unusable texts must be kept, one for each kind, and not dropped from the list.
    ASSERT_EQ(list->offArray().size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto ip = ui::IndexPath::forRow(static_cast<long>(i), 0);
        // The cell is requested directly from the list, so the row need not be visible. A number
        // must not appear as "12", nor a null as a word.
        EXPECT_EQ(list->cellForRowAtIndexPath(*list->tableView(), ip)->textLabel()->text(), "") << kinds[i];
        list->didSelectRowAtIndexPath(*list->tableView(), ip);
        finish();
        auto page = std::dynamic_pointer_cast<ShuiWuWebViewController>(water->presentedViewController());
        ASSERT_TRUE(page) << kinds[i];
        EXPECT_EQ(page->titleStr(), "") << kinds[i];
        EXPECT_EQ(page->dateValue(), "") << kinds[i];
        // Dismissed in every round, so that the next row can present its page and the check does
        // not find the one before.
        water->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
    // Home can present the outage screen only after the water screen has gone.
    home->dismissViewControllerAnimated(ui::Animated::No);
    finish();

    auto outage = openNotices<ElectricQualityViewController>(ElectricQualityViewController::kClassName);
    ASSERT_TRUE(outage);
    auto outages = outage->tingDianView();
    ASSERT_EQ(outages->offArray().size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto cell = outages->cellForRowAtIndexPath(*outages->tableView(), ui::IndexPath::forRow(static_cast<long>(i), 0));
        // The outage cell keeps its texts in labels tagged 1 to 3, and each of them must exist and
        // be empty. The message names both kind and tag, since one failing pair among the twelve
        // would be hard to find otherwise.
        for (long tag : {1, 2, 3}) {
            auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(tag));
            ASSERT_TRUE(label) << tag;
            EXPECT_EQ(label->text(), "") << kinds[i] << " tag " << tag;
        }
    }
}

}  // namespace
