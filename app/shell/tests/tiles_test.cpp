// Module tiles, the grid's small views, the second page and the advert
// block views' edge cases.

#include <gtest/gtest.h>

#include "app/account/record/InforResource.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/shell/home/HomeAdViews.h"
#include "app/shell/home/HomeGridViews.h"
#include "app/shell/home/HomeSecondViewController.h"
#include "app/shell/tests/shell_fixture.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Puts the home page's tiles, unread badge, second page and advert blocks through simulated
// touches and replies from the local backend, then checks frames, pictures and what the delegates
// were told. Taps acts as the delegate of the tile, the titled view and both advert blocks, and
// appends what it hears in call order. A test builds a view, hands it a record, settles when a
// reply or picture is due, and then taps or inspects it. Recorded entries stay until cleared, so a
// later comparison sees everything gathered so far.
class Taps : public SingleHomeModelDelegate,
             public ToChangeOperationDelegate,
             public HomeAdView_threeDelegate,
             public HomeAdView_fiveDelegate {
public:
    void toPushNextPage(const base::Dictionary* record) override {
        // A null record is kept as an empty optional, which tells a tap reported without a record
        // from a tap not reported at all (no entry).
        tiles.push_back(record ? std::optional<base::Dictionary>(*record) : std::nullopt);
    }
    void ToPushNextView(const std::string& title) override { titles.push_back(title); }
    // Both advert blocks append to this one list, so an entry does not tell which block sent it.
    void toPushNextPage_three(const base::Dictionary& record) override { adverts.push_back(record); }
    void toPushNextPage_five(const base::Dictionary& record) override { adverts.push_back(record); }
    void toPushMoreNewsView_five() override { ++moreNews; }

    std::vector<std::optional<base::Dictionary>> tiles;
    std::vector<std::string> titles;
    std::vector<base::Dictionary> adverts;
    int moreNews = 0;
};

class TilesTest : public shell_test::ShellTest {
protected:
    // Puts the view straight into the key window and returns the same pointer. The view's frame is
    // then in window coordinates, which the taps at fixed points rely on.
    template <class V>
    std::shared_ptr<V> onScreen(std::shared_ptr<V> view) {
        window->addSubview(view);
        return view;
    }
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

// Everything but the name and icon is fixed, so two calls with the same arguments give equal
// records to compare. Without an icon the "ios_ico" key is left out rather than set to an empty
// string. The "news" link decides which screen the second page's tile opens.
base::Dictionary module(const std::string& name, const std::string& icon = "") {
    base::Dictionary record{{"name", name}, {"id", "1"}, {"opentype", "0"}, {"openlink", "news"}};
    if (!icon.empty()) record.set("ios_ico", icon);
    return record;
}

// A tile in an arrangement view ignores a tap during a drag: see
// arrangement_test.cpp, which drags on a real arrangement view.
TEST_F(TilesTest, a_tile_reports_its_record_and_more_reports_nothing) {
    struct Case {
        const char* name;
        base::Dictionary record;
        std::vector<std::optional<base::Dictionary>> expected;
    };
    // The second record is as complete as the first; its name alone makes the tile report null
    // instead of the record.
    const Case cases[] = {
        {"a module", module("直播"), {module("直播")}},
        {"a module named 更多", module("更多"), {std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        taps->tiles.clear();
        auto tile = onScreen(SingleHomeModelView::initWithFrame({20, 100, 60, 70}));
        tile->setDelegate(taps);
        tile->setModelViewDic(c.record);
        ASSERT_TRUE(ui::TouchDriver::tap(*tile->modelButton()));
        EXPECT_EQ(taps->tiles, c.expected);
        // The next case's tile has the same frame, so this one is taken away to keep a single tile
        // under the touch.
        tile->removeFromSuperview();
    }

    auto more = onScreen(SingleHomeModelView::initWithFrame({20, 200, 60, 70}));
    more->setDelegate(taps);
    // This tile is never given a record: both its title and its null report come from this call.
    more->setMoreView();
    taps->tiles.clear();
    ASSERT_TRUE(ui::TouchDriver::tap(*more->modelButton()));
    EXPECT_EQ(taps->tiles, (std::vector<std::optional<base::Dictionary>>{std::nullopt}));
    EXPECT_EQ(more->modelTitleLabel()->text(), "更多");
}

TEST_F(TilesTest, a_tile_lays_out_a_round_icon_over_its_title_and_keeps_the_placeholder_without_an_icon) {
    auto tile = SingleHomeModelView::initWithFrame({0, 0, 60, 70});
    tile->setModelViewDic(module("天气"));
    // The 40-point icon is centred in the 60-point width: (60 - 40) / 2 = 10. The radius of 20 is
    // half the icon's side, which makes the button a circle, and the title starts at y 40, right
    // under it.
    EXPECT_EQ(tile->modelImage()->frame(), ui::Rect(10, 0, 40, 40));
    EXPECT_EQ(tile->modelButton()->frame(), ui::Rect(10, 0, 40, 40));
    EXPECT_EQ(tile->modelButton()->layer().cornerRadius(), 20);
    EXPECT_EQ(tile->modelTitleLabel()->frame(), ui::Rect(0, 40, 60, 25));
    EXPECT_EQ(tile->modelTitle(), "天气");
    EXPECT_EQ(tile->modelImage()->image(), ui::Image::imageNamed(SingleHomeModelView::kPlaceholderIcon));

    tile->setModelViewDic(module("新闻", "http://static.broadcaster.test/module/news.png"));
    // The picture comes over the network, so the placeholder may still be in place until the loop
    // has settled.
    settle();
    EXPECT_NE(tile->modelImage()->image(), ui::Image::imageNamed(SingleHomeModelView::kPlaceholderIcon));
    EXPECT_EQ(tile->currentDic(), module("新闻", "http://static.broadcaster.test/module/news.png"));
}

TEST_F(TilesTest, the_unread_badge_shows_only_a_count_above_zero) {
    struct Case {
        const char* name;
        std::string reply;
        bool shown;
        std::string text;
    };
    const Case cases[] = {
        {"three unread", R"({"errorCode":0,"list2":{"noreadCount":"3"}})", true, "3"},
        {"none unread", R"({"errorCode":0,"list2":{"noreadCount":"0"}})", false, ""},
        {"an error reply", R"({"errorCode":1,"errorMessage":"x"})", false, ""},
    };
    // The refresh needs a signed-in user: this id goes into the request body, and after the
    // sign-out below no request is sent.
    InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "7"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("host.old", "POST", "/Json?method=GetMyNotice", backend::Reply::html(c.reply));
        // A new badge for each case, so a count shown by the case before cannot leak into this
        // one. For a count of zero the label stays empty rather than reading "0".
        auto badge = HomeModuleView::initWithFrame({0, 0, 23, 24});
        badge->updatePrivateNum();
        settle();
        EXPECT_EQ(badge->privateNumImage()->isHidden(), !c.shown);
        EXPECT_EQ(badge->privateNumLab()->text(), c.text);
    }
    const auto sent = requestsFor("/Json");
    // Stops the test before the first element of an empty list is read.
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent[0].body.find("userId=7"), std::string::npos);
    EXPECT_NE(sent[0].body.find("numPerPage=10"), std::string::npos);

    // A count asked for before a sign-out does not bring the badge back.
    server.route("host.old", "POST", "/Json?method=GetMyNotice",
                 backend::Reply::html(R"({"errorCode":0,"list2":{"noreadCount":"3"}})"));
    auto asked = HomeModuleView::initWithFrame({0, 0, 23, 24});
    asked->updatePrivateNum();
    // The sign-out comes before the loop is settled, so the reply with the count of 3 is handled
    // when no user is left. Settling earlier would test an ordinary refresh instead.
    InforResource::logOut();
    asked->updatePrivateNum();
    settle();
    EXPECT_TRUE(asked->privateNumImage()->isHidden());
    EXPECT_EQ(asked->privateNumLab()->text(), "");

    auto badge = HomeModuleView::initWithFrame({0, 0, 23, 24});
    // Counts requests for every path, so the equal total after settling shows that a signed-out
    // refresh sends nothing.
    const auto before = server.requests().size();
    badge->updatePrivateNum();
    settle();
    EXPECT_TRUE(badge->privateNumImage()->isHidden());
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(TilesTest, the_second_page_spaces_its_modules_evenly_and_closes_on_a_tap_beside_the_panel) {
    auto page = HomeSecondViewController::create();
    page->setModelTitle("便民服务");
    page->setModelListArray(base::Array{base::Value(module("天气", "home_weather_0.png")),
                                        base::Value(module("公交", "home_bus_0.png"))});
    auto host = QVHomePageViewController::create();
    window->setRootViewController(host);
    host->presentViewController(page, ui::Animated::No);
    settle();
    std::vector<ui::Rect> frames;
    for (const auto& view : page->modelView()->subviews()) frames.push_back(view->frame());
    // The panel is 290 wide and two 60-point tiles take 120, so the remaining 170 splits into
    // three gaps of about 56.67. The tiles then start at about 56.67 and 173.33; the thirds are
    // inexact, hence the tolerance.
    const double gap = (290.0 - 120.0) / 3.0;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NEAR(frames[0].origin.x, gap, 1e-9);
    EXPECT_NEAR(frames[1].origin.x, 60 + 2 * gap, 1e-9);
    EXPECT_EQ(frames[0].origin.y, 10);
    const ui::Size screen = page->view()->frame().size;
    // Subtracting 75, half the panel's height, centres it vertically: on a screen 568 high it runs
    // from y 209 to 359.
    EXPECT_EQ(page->contentView()->frame(), ui::Rect(15, screen.height / 2 - 75, 290, 150));

    // A tile goes to the dispatcher, which presents over the page.
    ASSERT_TRUE(ui::TouchDriver::tap(*std::static_pointer_cast<SingleHomeModelView>(page->modelView()->subviews()[1])->modelButton()));
    // Moves the virtual clock past the presentation's transition before the presented controller
    // is looked up.
    loop.advance(1);
    settle();
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(page->presentedViewController());
    ASSERT_TRUE(nav);
    auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(nav->viewControllers().front());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->screenClassName(), "QVInfor_MainTabBarController") << "the tile's record names \"news\"";
    // The presented stack has to go first, so that the next tap reaches the second page itself.
    page->dismissViewControllerAnimated(ui::Animated::No);
    settle();

    // This point is above the centred panel, so it counts as a tap beside it.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, 100)));
    settle();
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(TilesTest, test_view_takes_its_icon_from_the_title_table_and_reports_its_title) {
    EXPECT_EQ(TestView::imageNameForTitle("资讯"), "home_news_0.png");
    EXPECT_EQ(TestView::imageNameForTitle("活动"), "icon_huodong.png");
    // A title that is not in the table gives an empty name.
    EXPECT_EQ(TestView::imageNameForTitle("别的"), "");
    auto view = onScreen(TestView::initWithFrame({10, 100, 60, 80}, 4, "天气"));
    view->setDelegate(taps);
    // The button is a square as wide as the view, and the label fills the remaining 20 of the 80
    // points of height. The 4 passed at creation comes back as the button's tag.
    EXPECT_EQ(view->button()->frame(), ui::Rect(0, 0, 60, 60));
    EXPECT_EQ(view->button()->tag(), 4);
    EXPECT_EQ(view->nameLabel()->frame(), ui::Rect(0, 60, 60, 20));
    ASSERT_TRUE(ui::TouchDriver::tap(*view->button()));
    EXPECT_EQ(taps->titles, (std::vector<std::string>{"天气"}));

    auto holder = HomeDisplayModelView::create({});
    holder->displayModelView_Array(base::Array{base::Value(module("a"))});
    holder->displayModelView_Array(base::Array{base::Value(module("b"))});
    // The second array replaces the first; appending would give a size of 2.
    ASSERT_EQ(holder->modelArray().size(), 1u);
}

TEST_F(TilesTest, advert_blocks_keep_placeholders_for_missing_pictures_and_a_lone_pair_item_on_the_left) {
    auto pair = onScreen(HomeAdView_three::create({0, 100, 320, 145}));
    pair->setDelegate(taps);
    const base::Dictionary lone{{"title", "左"}, {"img", base::Array{}}};
    pair->bulidContentView_Array(base::Array{base::Value(lone)});
    settle();
    EXPECT_EQ(pair->leftLabel()->text(), "左");
    EXPECT_EQ(pair->leftImageV()->image(), ui::Image::imageNamed(HomeAdView_three::kPlaceholder));
    EXPECT_EQ(pair->rightImageV()->image(), ui::Image::imageNamed(HomeAdView_three::kPlaceholder));
    EXPECT_EQ(pair->rightLabel()->text(), "");
    // The block spans x 0 to 320 and y 100 to 245, so x 240 falls in the right half and x 80 in
    // the left. The right is tapped first, while the list is still empty, so the entry found later
    // can only come from the left.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(240, 170)));
    EXPECT_TRUE(taps->adverts.empty()) << "the empty right half takes no tap";
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(80, 170)));
    EXPECT_EQ(taps->adverts, (std::vector<base::Dictionary>{lone}));

    // Starts at y 300, below the pair's lower edge at 245, so the two blocks do not overlap.
    auto news = onScreen(HomeAdView_five::create({0, 300, 320, 160}));
    news->setDelegate(taps);
    // The heading alone: the line, the title and the three pictures hidden.
    auto expectHeadingOnly = [&] {
        EXPECT_FALSE(news->headingLabel()->isHidden());
        EXPECT_FALSE(news->moreButton()->isHidden());
        EXPECT_TRUE(news->lineImage()->isHidden());
        EXPECT_TRUE(news->adTitleLabel()->isHidden());
        for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(news->adImageView(i)->isHidden()) << i;
    };
    // Checked on a new block, again after an explicit heading call, and once more after the block
    // has been filled, since the heading state must hide whatever was shown before.
    expectHeadingOnly();
    news->signeDisplayHeader();
    expectHeadingOnly();
    // Two addresses for three picture slots: the slot at index 2 is shown all the same, with an
    // empty address and the placeholder.
    const base::Dictionary two{{"title", "新闻汇"},
                               {"img", base::Array{base::Value("http://static.broadcaster.test/ad/news51.png"),
                                                   base::Value("http://static.broadcaster.test/ad/news52.png")}}};
    news->bulidContentView_Dictionary(two);
    settle();
    EXPECT_FALSE(news->lineImage()->isHidden());
    EXPECT_FALSE(news->adTitleLabel()->isHidden());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(news->adImageView(i)->isHidden()) << i;
    EXPECT_EQ(news->getImageUrl_Currentpage(2), "");
    EXPECT_NE(news->adImageView(1)->image(), ui::Image::imageNamed(HomeAdView_five::kPlaceholder));
    EXPECT_EQ(news->adImageView(2)->image(), ui::Image::imageNamed(HomeAdView_five::kPlaceholder));
    ASSERT_TRUE(ui::TouchDriver::tap(*news->moreButton()));
    EXPECT_EQ(taps->moreNews, 1);
    // A filled block made a heading again hides its item once more.
    news->signeDisplayHeader();
    expectHeadingOnly();
}

}  // namespace
