// The video news tab, its cover-flow banner, the item detail and the search.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/kit/frame/RaskLoadingView.h"
#include "app/network/NullSafe.h"
#include "app/news/Channel.h"
#include "app/video/VideoNews.h"
#include "app/video/VideoNewsSavedFavoModel.h"
#include "app/video/players/VekTaCuteMovieViewControllerViewController.h"
#include "app/video/tests/video_fixture.h"
#include "app/video/videonews/CoverFlowView.h"
#include "app/video/videonews/VideoNewsCells.h"
#include "app/video/videonews/VideoNewsDetailViewController.h"
#include "app/video/videonews/VideoNewsSearchViewController.h"
#include "app/video/videonews/VideoNewsViewController.h"
#include "app/share/QVShareCenter.h"
#include "backend/NewsCommunity.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/render/Renderer.h"
#include "platform/runloop/Settle.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Drives the video news screens through touch, scroll and alert drivers against the local backend,
// then checks both what the views hold and which requests the server recorded. A test typically
// opens a screen with a helper, waits with runUntil for the effect of a reply and settles the loop
// before it counts requests. Animations and timers are stepped with loop.advance. Replies that
// must arrive late are held behind a gate. The carousel tests need no replies: a local data source
// there also acts as delegate and notes what it is asked and told.
constexpr const char* kStreamAddress = "http://hls.bcs.test/tv00002/live.m3u8";
constexpr const char* kDetailLink = "http://api.quvimarsk.test/news/main/videoNewsDetail?id=20101";

class VideoNewsTest : public video_test::VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        backend::NewsCommunity::install(server);
        for (const char* name : {"InforCommentViewController"}) {
            // The comment screen is replaced by a bare controller, and its name and properties are
            // noted in opened, so a test can check what a screen passes on without building the
            // comment screen.
            ScreenTable::registerMaker(name, [this, name](const ScreenTable::Properties& properties) {
                opened.emplace_back(name, properties);
                return ui::ViewController::create();
            });
        }
        root = ui::ViewController::create();
        window->setRootViewController(root);
        loop.settle();
    }
    void TearDown() override {
        // Saved favourites and the share centre are shared state, so both are cleared here; a
        // favourite left behind would turn on the button of the next test that opens the same item
        // for the same user.
        VideoNewsSavedFavoModel::clearModel();
        QVShareCenter::resetForTesting();
        VideoTest::TearDown();
    }

    // Gives the query values of each recorded request whose path matches exactly, in the order of
    // the server's record. The host is not looked at, so two hosts serving the same path would be
    // counted together. countOf is the length of this list.
    std::vector<base::Dictionary> queries(const std::string& path) const {
        std::vector<base::Dictionary> seen;
        for (const auto& request : server.requests()) {
            if (request.path() != path) continue;
            base::Dictionary pairs;
            for (const auto& [name, value] : request.queryPairs()) pairs.set(name, value);
            seen.push_back(std::move(pairs));
        }
        return seen;
    }
    std::size_t countOf(const std::string& path) const { return queries(path).size(); }

    // The tab as the news section holds it, shown in the window.
    std::shared_ptr<VideoNewsViewController> openTab() {
        auto tab = std::dynamic_pointer_cast<VideoNewsViewController>(ScreenTable::makeScreen("VideoNewsViewController"));
        EXPECT_TRUE(tab);
        navigation = ui::NavigationController::create(tab);
        navigation->setNavigationBarHidden(true);
        root->presentViewController(navigation, ui::Animated::No);
        // Three things have to hold: the channel pages exist, the first is not loading, and it has
        // rows. Not loading alone would not tell a finished load from one that has not begun.
        // Tests that use this helper therefore start with page 1 of the first channel in place,
        // and one whose channel list fails cannot use it.
        EXPECT_TRUE(loop.runUntil([&] {
            return !tab->contentArray().empty() && !tab->contentArray()[0]->isLoading() &&
                   !tab->contentArray()[0]->videoNewsList().empty();
        }));
        return tab;
    }

    // The item's id stays 20101 whatever link is given, so a test that passes another link has an
    // opened item and a fetched detail with different ids. The detail record is null until a reply
    // has been read, which is what the wait looks for; a link whose detail fails would fail here.
    std::shared_ptr<VideoNewsDetailViewController> openDetail(const std::string& link = kDetailLink) {
        auto news = VideoNews::create();
        news->newsId = "20101";
        news->title = "灯光秀";
        news->link = link;
        news->videoIphoneURL = kStreamAddress;
        auto detail = VideoNewsDetailViewController::create();
        root->presentViewController(detail, ui::Animated::No);
        detail->showDetailWithNews(news);
        EXPECT_TRUE(loop.runUntil([&] { return detail->detailVideoNews() != nullptr; }));
        loop.settle();
        return detail;
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::vector<std::pair<std::string, base::Dictionary>> opened;
};

// ---- the tab ----

// Stands in for a row's interface file while a test runs: each load makes one
// row named "fromInterfaceFile" after a plain view, and notes its owner.
template <class Cell>
struct RowInterfaceFile {
    // The list is held by a shared pointer and the maker captures that pointer, not this object,
    // so the maker and the test see the same list.
    std::shared_ptr<std::vector<ui::Responder*>> owners = std::make_shared<std::vector<ui::Responder*>>();
    RowInterfaceFile() {
        ui::NibRegistry::add(Cell::kInterfaceFileName, [owners = owners](ui::Responder* owner) {
            owners->push_back(owner);
            auto cell = Cell::create();
            cell->setName("fromInterfaceFile");
            // The plain view comes first in the loaded objects, so code that takes the first
            // object instead of looking for the first row of its type would get the wrong view.
            return std::vector<std::shared_ptr<ui::View>>{ui::View::create({}), cell};
        });
    }
    ~RowInterfaceFile() { ui::NibRegistry::remove(Cell::kInterfaceFileName); }
    // A copy would remove the registration when it is destroyed, while the first object still
    // relies on it, so copying is ruled out.
    RowInterfaceFile(const RowInterfaceFile&) = delete;
    RowInterfaceFile& operator=(const RowInterfaceFile&) = delete;
};

TEST_F(VideoNewsTest, TheScreensTakeTheirTallInterfaceFilesOnlyOnA568PointScreen) {
    struct Case {
        const char* what;
        ui::DeviceProfile profile;
        std::string given;
        const char* list;  // the given name is never used
        const char* detail;
        const char* search;
    };
    // On the 3.5-inch phone the detail and the search keep the name they are given, an empty one
    // included, while the list screen uses its own name. On the 4-inch phone all three take their
    // "Next" file whatever was given. The case "3.5-inch, named" therefore expects "Other" for two
    // screens but "VideoNewsViewController" for the list.
    const Case cases[] = {
        {"3.5-inch", ui::DeviceProfile::iPhone35Inch(), "", "VideoNewsViewController", "", ""},
        {"3.5-inch, named", ui::DeviceProfile::iPhone35Inch(), "Other", "VideoNewsViewController", "Other", "Other"},
        {"4-inch", ui::DeviceProfile::iPhone4Inch(), "", "VideoNewsNextViewController",
         "VideoNewsDetailNextViewController", "VideoNewsSearchNextViewController"},
        {"4-inch, named", ui::DeviceProfile::iPhone4Inch(), "Other", "VideoNewsNextViewController",
         "VideoNewsDetailNextViewController", "VideoNewsSearchNextViewController"},
    };
    for (const auto& c : cases) {
        useDevice(c.profile);
        EXPECT_EQ(VideoNewsViewController::create()->nibName(), c.list) << c.what;
        EXPECT_EQ(VideoNewsViewController::initWithNibName(c.given)->nibName(), c.list) << c.what;
        auto detail = VideoNewsDetailViewController::create(c.given);
        EXPECT_EQ(detail->nibName(), c.detail) << c.what;
        EXPECT_TRUE(detail->hidesBottomBarWhenPushed()) << c.what;
        EXPECT_EQ(VideoNewsSearchViewController::create(c.given)->nibName(), c.search) << c.what;
        EXPECT_EQ(VideoNewsSearchViewController::initWithNibName(c.given)->nibName(), c.search) << c.what;
    }
}

TEST_F(VideoNewsTest, TheTabListsTheVideoChannelsAndTheFirstChannelsBannerAndRows) {
    // Rows come out of their interface file, with the list as owner.
    std::vector<ui::Responder*> rowOwners;
    ui::NibRegistry::add(QVVideoNewsListCell::kInterfaceFileName, [&rowOwners](ui::Responder* owner) {
        rowOwners.push_back(owner);
        return std::vector<std::shared_ptr<ui::View>>{QVVideoNewsListCell::create()};
    });
    auto tab = openTab();
    ASSERT_EQ(queries("/news/main/channellist").size(), 1u);
    EXPECT_EQ(stringObjectForKey(queries("/news/main/channellist")[0], "newstype"), "2");
    ASSERT_EQ(tab->buttonArray().size(), 6u);
    EXPECT_EQ(tab->buttonArray()[5]->currentTitle(), "科技");
    // A channel button is a third of the 320-point width, about 106.67 points, so three fill the
    // bar and the other three are reached by scrolling it.
    EXPECT_DOUBLE_EQ(tab->buttonArray()[1]->frame().size.width, 320.0 / 3);
    EXPECT_TRUE(tab->buttonArray()[0]->isSelected());

    const auto list = tab->contentArray()[0];
    EXPECT_EQ(list->videoNewsList().size(), 24u);
    ASSERT_TRUE(list->banner()) << "page 1 brought a banner";
    EXPECT_EQ(list->banner()->numOfRows(), 3u);
    // Style and window allow more, but the first page has no left neighbour, so there are two page
    // views for three banner items.
    EXPECT_EQ(list->banner()->pageViews().size(), 2u) << "the first page and its right neighbour";
    EXPECT_EQ(list->videoTableView()->tableFooterView(), list->loadMoreView());
    EXPECT_EQ(list->MarkLabel()->text(), VideoNewsListView::kMoreText);
    // There are six channels but just one list request, for channel 201: the other channels' pages
    // wait until they are chosen.
    EXPECT_EQ(queries("/news/main/videoNewsList"), (std::vector<base::Dictionary>{{{"channelid", "201"}, {"page", "1"}}}));

    tab->view()->layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<QVVideoNewsListCell>(
        list->videoTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tag(), 0);
    EXPECT_FALSE(rowOwners.empty());
    EXPECT_TRUE(std::all_of(rowOwners.begin(), rowOwners.end(),
                            [&](ui::Responder* owner) { return owner == list.get(); }));
}

TEST_F(VideoNewsTest, FromSystem7TheTabStartsUnderTheStatusBarWithItsTitleBarPictureBehindIt) {
    struct Case {
        ui::DeviceProfile profile;
        double boundsTop, barTop, barHeight;
    };
    const Case cases[] = {
        {ui::DeviceProfile::iPhone4Inch(), -20, -20, 64},
        {ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"), 0, 0, 44},
    };
    for (const Case& c : cases) {
        // The profile applies until the end of this round of the loop, so the screen has to be
        // made after it and checked before it goes.
        ui::ScopedDeviceProfile profile(c.profile);
        SCOPED_TRACE(c.boundsTop);
        auto tab = VideoNewsViewController::create();
        const auto view = tab->view();
        EXPECT_EQ(view->bounds().origin, ui::Point(0, c.boundsTop));
        EXPECT_EQ(tab->navBarImage()->frame(), ui::Rect(0, c.barTop, 320, c.barHeight));
        EXPECT_EQ(ui::query::find<ui::View>(view, "titleLabel")->frame(), ui::Rect(138, 0, 44, 44));
        // The content area is 568 - 146 = 422 points high and runs from 82 to 504 in the view's
        // own coordinates.
        EXPECT_EQ(tab->contentScrollView()->frame(), ui::Rect(0, 82, 320, 568 - 146));
        EXPECT_EQ(tab->loadingView()->frame(), tab->contentScrollView()->frame());
        // The channel list asked for by this tab is waited for before the tab goes out of scope,
        // so its reply does not fall into the next case.
        ASSERT_TRUE(loop.runUntil([&] { return !tab->buttonArray().empty(); }));
    }
}

// A new row is the first list row of the interface file "QVVideoNewsListCell",
// loaded with the channel's list view as owner.
TEST_F(VideoNewsTest, ANewRowIsTheFirstListRowOfItsInterfaceFileLoadedWithTheListViewAsOwner) {
    // The interface file has to be registered before the tab opens, because rows are already made
    // while the list is first shown.
    RowInterfaceFile<QVVideoNewsListCell> file;
    auto tab = openTab();
    const auto list = tab->contentArray()[0];
    auto cell = std::dynamic_pointer_cast<QVVideoNewsListCell>(list->videoTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->name(), "fromInterfaceFile");
    // The name proves where the row came from; the title proves that the row was also filled after
    // loading and not left as the interface file made it.
    EXPECT_EQ(cell->titleLabel()->text(), list->videoNewsList()[0]->title.value_or(""));
    EXPECT_EQ(cell->tag(), 0);
    ASSERT_FALSE(file.owners->empty());
    for (auto* owner : *file.owners) EXPECT_EQ(owner, list.get());
}

TEST_F(VideoNewsTest, TheFooterFollowsTheTotalAndRefreshAndReselectionReplacePageOne) {
    auto tab = openTab();
    const auto list = tab->contentArray()[0];
    auto table = list->videoTableView();
    loop.runUntilIdle();
    // Pulled past its end: page 2 arrives and, with "str" 50, the footer goes.
    ui::ScrollDriver::drag(table, ui::Point(0, table->contentSize().height - table->frame().size.height + 20));
    ASSERT_TRUE(loop.runUntil([&] { return list->videoNewsList().size() == 48 && !list->isLoading(); }));
    // nowPage is the page to ask for next, not the one shown: after pages 1 and 2 have landed it
    // is 3, and the list holds 24 + 24 rows.
    EXPECT_EQ(list->nowPage(), 3);
    EXPECT_EQ(table->tableFooterView(), nullptr);
    EXPECT_EQ(list->banner()->numOfRows(), 3u) << "an empty banner on a later page keeps the old one";

    // Pull-down asks page 1 again and replaces the rows.
    ui::ScrollDriver::pull(table, -80);
    // The third request is the pull-down's: page 1 at opening, page 2 from the footer, then page 1
    // again. The count is waited for together with the end of the load, since the list is also not
    // loading before the pull-down has sent anything.
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/main/videoNewsList") == 3 && !list->isLoading(); }));
    EXPECT_EQ(stringObjectForKey(queries("/news/main/videoNewsList")[2], "page"), "1");
    EXPECT_EQ(list->videoNewsList().size(), 24u);
    EXPECT_FALSE(list->refresh());

    // Choosing another channel and back asks page 1 each time, without duplicates.
    ui::TouchDriver::tap(*tab->buttonArray()[1]);
    ASSERT_TRUE(loop.runUntil([&] { return !tab->contentArray()[1]->videoNewsList().empty(); }));
    ui::TouchDriver::tap(*tab->buttonArray()[0]);
    // Five requests by now: pages 1, 2 and 1 of the first channel, page 1 of the second, and page
    // 1 of the first again on coming back.
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/main/videoNewsList") == 5 && !list->isLoading(); }));
    EXPECT_EQ(list->videoNewsList().size(), 24u);
    // The banner items are replaced along with the rows; adding them again would give 6.
    EXPECT_EQ(list->commendNewsList().size(), 3u);
    EXPECT_EQ(list->videoNewsList().front()->newsId, "20101");
}

TEST_F(VideoNewsTest, AFirstPageWithoutBannerHasNoCarouselUntilALaterPageBringsOne) {
    auto tab = openTab();
    ui::TouchDriver::tap(*tab->buttonArray()[1]);
    const auto list = tab->contentArray()[1];
    // This channel gives 10 rows on its first page and 2 on its second, and the banner comes with
    // the second. The carousel therefore has to be made when a reply brings one and not just at
    // the first load.
    ASSERT_TRUE(loop.runUntil([&] { return list->videoNewsList().size() == 10 && !list->isLoading(); }));
    EXPECT_FALSE(list->banner());
    EXPECT_EQ(list->videoTableView()->tableFooterView(), list->loadMoreView()) << "no total: the footer stays";
    loop.runUntilIdle();
    auto table = list->videoTableView();
    ui::ScrollDriver::drag(table, ui::Point(0, table->contentSize().height - table->frame().size.height + 20));
    ASSERT_TRUE(loop.runUntil([&] { return list->videoNewsList().size() == 12 && !list->isLoading(); }));
    ASSERT_TRUE(list->banner());
    EXPECT_EQ(list->banner()->numOfRows(), 2u);
    EXPECT_TRUE(list->isend());
    // The list is asked directly for its next page after the end has been reached. It has to
    // return without starting a load; a loading state set before the check for the end would have
    // no reply to clear it.
    list->getVideoNewsListWithChannel(list->currentChannel(), list->nowPage());
    EXPECT_EQ(list->MarkLabel()->text(), "") << "after the end nothing more is asked";
    EXPECT_FALSE(list->isLoading());
}

TEST_F(VideoNewsTest, SwipingSelectsEveryChannelsPage) {
    auto tab = openTab();
    auto pages = tab->contentScrollView();
    // The order mixes jumps of several pages with single steps, forwards and backwards, so the
    // selected button has to follow from the offset and not from counting swipes.
    for (long page : {1L, 4L, 5L, 2L}) {
        // One page is 320 points wide, so page 4 rests at 1280. The button's tag is the page's
        // index, which is what the check below compares.
        ui::ScrollDriver::drag(pages, ui::Point(320.0 * static_cast<double>(page), 0));
        loop.runUntilIdle();
        EXPECT_EQ(tab->selectChannelBtn()->tag(), page) << "page " << page;
    }
    ASSERT_TRUE(loop.runUntil([&] { return !tab->contentArray()[4]->isLoading(); }));
    // The fifth channel page belongs to channel 205, so page index and channel order agree: index
    // 4 goes with the fifth id counted from 201.
    EXPECT_EQ(tab->contentArray()[4]->currentChannel()->channelId, "205");
}

// A swipe back to the page shown before a button was tapped selects that
// page's channel again and asks its page 1.
TEST_F(VideoNewsTest, ASwipeBackToThePageShownBeforeATapSelectsItsChannel) {
    auto tab = openTab();
    auto pages = tab->contentScrollView();
    ui::TouchDriver::tap(*tab->buttonArray()[1]);
    ASSERT_TRUE(loop.runUntil([&] { return !tab->contentArray()[1]->videoNewsList().empty(); }));
    // The tap has to move currentPage as well as the content. If it still said 0, the swipe back
    // to page 0 would look like no change of page and select nothing.
    EXPECT_EQ(tab->currentPage(), 1);
    const std::size_t asked = countOf("/news/main/videoNewsList");
    ui::ScrollDriver::drag(pages, ui::Point(0, 0));
    loop.runUntilIdle();
    EXPECT_EQ(tab->selectChannelBtn()->tag(), 0);
    EXPECT_EQ(tab->currentPage(), 0);
    ASSERT_TRUE(loop.runUntil([&] { return !tab->contentArray()[0]->isLoading(); }));
    // Coming back asks exactly one more page, so the drag and the selection it causes do not both
    // send a request.
    EXPECT_EQ(countOf("/news/main/videoNewsList"), asked + 1);
}

// Scrolled to the footer while a pull-down's page 1 is on its way: nothing
// more is asked and page 1 still replaces the rows instead of being added
// after them.
TEST_F(VideoNewsTest, AScrollToTheFooterWhilePageOneIsOnItsWayLeavesItToReplaceTheRows) {
    auto tab = openTab();
    const auto list = tab->contentArray()[0];
    auto table = list->videoTableView();
    loop.runUntilIdle();
    // The gate holds the reply to page 1 until the test opens it. The handler waits on the
    // server's side and then passes the request on to the seed data, so the reply is late but
    // otherwise the usual one.
    backend::testing::ReplyGate pageOne;
    server.handle("host.new", "GET", "/news/main/videoNewsList?page=1",
                  [opened = pageOne.future()](const backend::RecordedRequest&) {
                      opened.wait();
                      return backend::Reply::passToFiles();
                  });
    const std::size_t asked = countOf("/news/main/videoNewsList");
    ui::ScrollDriver::pull(table, -80);
    // Seeing the request at the server proves that page 1 is really under way before the table is
    // scrolled; without the wait the drag could come first.
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/main/videoNewsList") == asked + 1; }));
    ASSERT_TRUE(list->isLoading());
    ui::ScrollDriver::drag(table, ui::Point(0, table->contentSize().height - table->frame().size.height + 20));
    // The load type decides whether arriving rows replace the old ones or follow them. The drag
    // would ask for more rows, but with a load under way it has to leave the type at 0, or page 1
    // would be added after the rows already there.
    EXPECT_EQ(list->loadType(), 0);
    pageOne.open();
    ASSERT_TRUE(loop.runUntil([&] { return !list->isLoading(); }));
    loop.settle();
    EXPECT_EQ(list->videoNewsList().size(), 24u);
    // Page 1 has landed and page 2 is next. Together with 24 rows and one more request, this shows
    // that the drag neither sent a request nor was kept for later.
    EXPECT_EQ(list->nowPage(), 2);
    EXPECT_EQ(countOf("/news/main/videoNewsList"), asked + 1);
}

TEST_F(VideoNewsTest, AnUnloadedTabRebuildsItsChannelBarAtTheOffsetItHad) {
    auto tab = openTab();
    // The buttons are 320/3 points wide, so the fourth would begin at about 320, beyond the
    // visible part of the bar where a tap cannot reach it. The selection is therefore called
    // directly.
    tab->channelBtnSelect(*tab->buttonArray()[3]);
    loop.settle();
    ASSERT_EQ(tab->selectChannelBtn()->tag(), 3);
    tab->channelView()->setContentOffset(ui::Point(150, 0), ui::Animated::No);
    // Holding the old bar keeps it alive, so the bar made after the reload cannot get the same
    // address and the comparison below means something.
    const auto oldBar = tab->channelView();

    // Covered by another screen, the tab's view goes at a memory warning.
    tab->presentViewController(ui::ViewController::create(), ui::Animated::No);
    loop.settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(tab->isViewLoaded());
    tab->dismissViewControllerAnimated(ui::Animated::No);
    loop.settle();

    ASSERT_TRUE(tab->isViewLoaded());
    ASSERT_NE(tab->channelView(), oldBar);
    // The offset has to be kept apart from the bar itself, since the bar goes with the view. The
    // selected button's tag is checked too, because rebuilding the bar must not fall back to the
    // first channel.
    EXPECT_EQ(tab->channelView()->contentOffset(), ui::Point(150, 0));
    EXPECT_EQ(tab->selectChannelBtn()->tag(), 3);
    ASSERT_EQ(tab->buttonArray().size(), 6u);
    // The buttons must hang on the new bar. One still attached to the old bar would be in the
    // array but not on the screen.
    EXPECT_EQ(tab->buttonArray()[3]->superview(), tab->channelView());
    EXPECT_EQ(tab->buttonBackground()->superview(), tab->channelView()) << "the indicator moves to the new bar";
}

TEST_F(VideoNewsTest, AFailedChannelListToastsAndLeavesNoChannelBar) {
    sdk::Toast::clearRecord();
    server.route("host.new", "GET", "/news/main/channellist", backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    // The tab is opened by hand here, because openTab waits for rows and with a failed channel
    // list none will come.
    auto tab = std::dynamic_pointer_cast<VideoNewsViewController>(ScreenTable::makeScreen("VideoNewsViewController"));
    ASSERT_TRUE(tab);
    navigation = ui::NavigationController::create(tab);
    navigation->setNavigationBarHidden(true);
    root->presentViewController(navigation, ui::Animated::No);
    ASSERT_TRUE(loop.runUntil([&] { return sdk::Toast::lastText() == VideoNewsViewController::kChannelFailureToast; }));
    loop.settle();
    EXPECT_TRUE(tab->buttonArray().empty());
    EXPECT_TRUE(tab->contentArray().empty());
    // Without channels there is no list to load, so no list request may follow the failure.
    EXPECT_EQ(countOf("/news/main/videoNewsList"), 0u);
}

// The channel chosen again while its page 2 is on its way: that selection
// asks nothing, and page 2 still lands after page 1 instead of replacing the
// rows as if it were a fresh page 1.
TEST_F(VideoNewsTest, AChannelChosenAgainWhileAPageIsOnItsWayLeavesThatPageToLandAfterTheRows) {
    auto tab = openTab();
    const auto list = tab->contentArray()[0];
    auto table = list->videoTableView();
    loop.runUntilIdle();
    backend::testing::ReplyGate pageTwo;
    // Page 2 is held at the server, while page 1 and the other channels answer at once; the other
    // channel can thus finish its load in between.
    server.handle("host.new", "GET", "/news/main/videoNewsList?page=2",
                  [opened = pageTwo.future()](const backend::RecordedRequest&) {
                      opened.wait();
                      return backend::Reply::passToFiles();
                  });
    ui::ScrollDriver::drag(table, ui::Point(0, table->contentSize().height - table->frame().size.height + 20));
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/main/videoNewsList") == 2; }));
    ASSERT_TRUE(list->isLoading());

    ui::TouchDriver::tap(*tab->buttonArray()[1]);
    ASSERT_TRUE(loop.runUntil([&] { return !tab->contentArray()[1]->videoNewsList().empty(); }));
    // Choosing the first channel normally asks for page 1 and replaces the rows. Here its list is
    // still loading, so the selection has to leave the load as it is, including whether the coming
    // rows are added or replace the old ones.
    ui::TouchDriver::tap(*tab->buttonArray()[0]);
    pageTwo.open();
    ASSERT_TRUE(loop.runUntil([&] { return !list->isLoading(); }));
    loop.settle();
    // Page 2 was added to page 1: 24 + 24 rows. Treated as a fresh page 1, it would have left 24
    // rows that begin with another item.
    EXPECT_EQ(list->videoNewsList().size(), 48u);
    EXPECT_EQ(list->videoNewsList().front()->newsId, "20101");
    EXPECT_EQ(list->nowPage(), 3);
    std::vector<std::string> ids;
    for (const auto& item : list->videoNewsList()) ids.push_back(item->newsId.value_or(""));
    // adjacent_find compares neighbours, so the ids are sorted first to bring equal ones together.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no row twice";
    // Pages 1 and 2 of channel 0, page 1 of channel 1.
    EXPECT_EQ(countOf("/news/main/videoNewsList"), 3u);
}

TEST_F(VideoNewsTest, AFailedPageToastsKeepsTheRowsAndTheSamePageIsAskedNextTime) {
    auto tab = openTab();
    const auto list = tab->contentArray()[0];
    auto table = list->videoTableView();
    loop.runUntilIdle();
    sdk::Toast::clearRecord();
    server.route("host.new", "GET", "/news/main/videoNewsList?page=2",
                 backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    // The table goes back to the top first, so that each attempt is a real movement past the end
    // and not a drag to the offset it already has.
    const auto dragPastTheEnd = [&] {
        table->setContentOffset(ui::Point(0, 0));
        loop.runUntilIdle();
        ui::ScrollDriver::drag(table, ui::Point(0, table->contentSize().height - table->frame().size.height + 20));
    };
    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        dragPastTheEnd();
        // The number of toasts has to equal the number of attempts, so each failure is reported
        // once and the second wait is not satisfied by the first attempt's toast.
        ASSERT_TRUE(loop.runUntil([&] { return sdk::Toast::shownTexts().size() == attempt && !list->isLoading(); }));
        loop.settle();
        EXPECT_EQ(sdk::Toast::lastText(), VideoNewsListView::kFailureToast);
        EXPECT_EQ(list->videoNewsList().size(), 24u);
        // The page number moves on when a page lands, not when it is asked for. After a failure it
        // is still 2, so the next drag asks for the page that is missing and no rows are skipped.
        EXPECT_EQ(list->nowPage(), 2);
    }
    // Every later request asked for page 2 again.
    const auto asked = queries("/news/main/videoNewsList");
    ASSERT_GE(asked.size(), 3u);
    // Request 0 was page 1 at opening, so the check starts at 1. The number of later requests is
    // left open from two upwards; what counts is that they all name page 2.
    for (std::size_t i = 1; i < asked.size(); ++i) EXPECT_EQ(stringObjectForKey(asked[i], "page"), "2") << i;
}

TEST_F(VideoNewsTest, EmptyChannelAlertsAndANonRecordReplyStillEndsTheLoad) {
    auto tab = openTab();
    ui::TouchDriver::tap(*tab->buttonArray()[2]);
    // The third channel has no items, and its empty list brings an alert, where a failed load
    // brings a toast.
    ASSERT_TRUE(loop.runUntil([&] { return !ui::AlertDriver::visible().empty(); }));
    EXPECT_EQ(ui::AlertDriver::top()->message, VideoNewsListView::kEmptyMessage);
    ui::AlertDriver::tapButton("确定");

    // The reply is valid JSON but an array of numbers, not a record. It holds nothing to show, yet
    // the load still has to end, or the channel would stay behind its loading view.
    server.route("host.new", "GET", "/news/main/videoNewsList?channelid=204", backend::Reply::json("[1, 2]"));
    tab->channelBtnSelect(*tab->buttonArray()[3]);
    const auto list = tab->contentArray()[3];
    // Three requests: one each for the first channel, the empty one and this one.
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/main/videoNewsList") == 3; }));
    loop.settle();
    EXPECT_FALSE(list->isLoading());
    EXPECT_TRUE(list->loadingView()->isHidden());
    EXPECT_TRUE(list->videoNewsList().empty());
}

TEST_F(VideoNewsTest, AnItemOpensItsDetailPlaysItsAddressOrIsReportedDeleted) {
    auto tab = openTab();
    auto withLink = VideoNews::create();
    // The link is present but empty. Its presence decides, not its content: a link opens the
    // detail, no link but an address opens the player, and with neither the user is told that the
    // video is gone.
    withLink->link = "";
    withLink->videoIphoneURL = kStreamAddress;
    tab->ToPushVideoNextView(withLink);
    loop.advance(1);
    loop.settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoNewsDetailViewController>(navigation->presentedViewController()))
        << "an empty link still opens the detail";
    // The detail has to be gone before the next item is tried, or the next check would look at the
    // screen left from this one.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    loop.settle();

    auto playOnly = VideoNews::create();
    playOnly->videoIphoneURL = kStreamAddress;
    tab->ToPushVideoNextView(playOnly);
    loop.advance(1);
    loop.settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<VekTaCuteMovieViewControllerViewController>(navigation->presentedViewController()));
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    loop.settle();

    tab->ToPushVideoNextView(VideoNews::create());
    EXPECT_EQ(sdk::Toast::lastText(), "该视频已删除");
    // An item without link and address opens nothing, so the toast is its whole effect.
    EXPECT_FALSE(navigation->presentedViewController());
}

// ---- the carousel ----

// The item a page view shows, from where it lies in the scroll view.
long itemOf(const ImageFrameView& view) { return std::lround(view.frame().origin.x / 320); }

// An item of the carousel as a test gives it.
class Cover : public FlowCover {
public:
    std::optional<std::string> summary;
    bool video = false;
    ui::ImagePtr image;  // answered when set
    std::optional<std::string> flowCoverSummary() const override { return summary; }
    bool flowCoverIsVideo() const override { return video; }
    std::optional<std::string> flowCoverVideoURL() const override { return std::nullopt; }
    // Answers by whether a picture is set, so one class serves both as a cover with its own
    // picture and as one that has none to give.
    bool respondsToFlowCoverCoverImage() const override { return image != nullptr; }
    ui::ImagePtr flowCoverCoverImage() const override { return image; }
};

class Covers : public CoverFlowViewDataSource, public CoverFlowViewDelegate {
public:
    std::size_t count = 7;
    // An item without a summary.
    std::optional<std::size_t> untitled;
    std::vector<std::size_t> clicked;
    // The items asked for, and the pages reported, in order.
    std::vector<std::size_t> asked, willScroll, didScroll;
    std::size_t numberOfCoversInCoverFlowView(CoverFlowView&) override { return count; }
    std::shared_ptr<const FlowCover> coverFlowViewCoverAtIndex(CoverFlowView&, std::size_t index) override {
        // Each request is noted in order, which lets a test tell a refilled page view from one
        // left alone: a slot that keeps its item causes no entry here.
        asked.push_back(index);
        auto cover = std::make_shared<Cover>();
        // With untitled unset the comparison holds for every index, so all covers get a summary;
        // with untitled set to 1, just cover 1 goes without.
        if (index != untitled) cover->summary = "封面" + std::to_string(index);
        return cover;
    }
    void coverFlowViewCoverClickedAtIndex(CoverFlowView&, std::size_t index) override { clicked.push_back(index); }
    void coverFlowViewWillScrollToCoverAtIndex(CoverFlowView&, std::size_t index) override {
        willScroll.push_back(index);
    }
    void coverFlowViewDidScrollToCoverAtIndex(CoverFlowView&, std::size_t index) override {
        didScroll.push_back(index);
    }
};

TEST_F(VideoNewsTest, AOnePageMoveRefillsOnlyTheSlotLeavingTheWindowAndReportsTheNewPage) {
    auto covers = std::make_shared<Covers>();
    auto carousel = CoverFlowView::initWithStyle(1, ui::Rect(0, 0, 320, 164));
    root->view()->addSubview(carousel);
    EXPECT_TRUE(carousel->indicatorView()->isAnimating()) << "the spinner turns until a data source is set";
    // Setting the data source fills the window and stops the spinner at once, without a separate
    // reload. The delegate is set afterwards.
    carousel->setDataSource(covers);
    carousel->setDelegate(covers);
    EXPECT_EQ(carousel->scrollView()->contentSize(), ui::Size(320 * 7, 164));
    EXPECT_EQ(covers->asked, (std::vector<std::size_t>{0, 1})) << "items -1 to 1 around the first page";
    const auto slots = carousel->visibleImageViews();
    // There are three slots but two page views at first: items 0 and 1 fill slots 0 and 1, and
    // slot 2 stays null because item -1 does not exist. Code that walks the slots has to allow for
    // a null.
    ASSERT_EQ(slots.size(), 3u);

    struct Step {
        std::size_t page;
        std::size_t entering;  // the one item asked for
        std::size_t slot;      // where it goes: item modulo 3
    };
    // At page p the window holds items p - 1 to p + 1, and an item goes to the slot of its index
    // modulo 3. Moving from page 1 to 2 changes the window from 0, 1, 2 to 1, 2, 3: item 0 leaves
    // slot 0 and item 3 enters it, as 3 modulo 3 is 0. Moving back from 3 to 2 brings item 1 into
    // slot 1.
    const Step steps[] = {{1, 2, 2}, {2, 3, 0}, {3, 4, 1}, {2, 1, 1}, {1, 0, 0}};
    for (const Step& s : steps) {
        covers->asked.clear();
        covers->didScroll.clear();
        // This has to be a copy taken before the move; a reference to the carousel's own slots
        // would change with it and make the comparison below always succeed.
        const auto before = carousel->visibleImageViews();
        carousel->scrollToRowAtIndex(s.page, ui::Animated::No);
        EXPECT_EQ(covers->asked, std::vector<std::size_t>{s.entering}) << "page " << s.page;
        EXPECT_EQ(covers->didScroll, std::vector<std::size_t>{s.page}) << "page " << s.page;
        EXPECT_EQ(carousel->pageControl()->currentPage(), static_cast<long>(s.page));
        const auto& after = carousel->visibleImageViews();
        ASSERT_TRUE(after[s.slot]);
        EXPECT_EQ(itemOf(*after[s.slot]), static_cast<long>(s.entering)) << "page " << s.page;
        EXPECT_EQ(after[s.slot]->title()->text(), "封面" + std::to_string(s.entering));
        for (std::size_t i = 0; i < after.size(); ++i) {
            // On the first move slot 2 was still empty, so slots without an earlier page view are
            // not compared.
            if (i != s.slot && before[i]) {
                EXPECT_EQ(after[i], before[i]) << "slot " << i << " is left alone";
            }
        }
    }
    // Once made, a slot's page view is reused, never made again.
    for (std::size_t i = 0; i < 3; ++i) {
        // Slots 0 and 1 had page views from the start and must hold the same ones after five
        // moves. Slot 2 was empty then and has nothing to compare.
        if (slots[i]) {
            EXPECT_EQ(carousel->visibleImageViews()[i], slots[i]);
        }
    }

    // The call stands for the moment a drag is let go. The steps above end on page 1, so that is
    // the page reported.
    carousel->scrollViewWillBeginDecelerating(*carousel->scrollView());
    EXPECT_EQ(covers->willScroll, std::vector<std::size_t>{1}) << "the page shown as the drag lets go";
}

TEST_F(VideoNewsTest, ThePageRisesOnlyAtTheNextPagesStartAndFallsJustBelowItsOwn) {
    auto covers = std::make_shared<Covers>();
    auto carousel = CoverFlowView::initWithStyle(1, ui::Rect(0, 0, 320, 164));
    root->view()->addSubview(carousel);
    carousel->setDataSource(covers);
    carousel->setDelegate(covers);
    struct Case {
        double offset;
        std::size_t page;
    };
    // In single precision 639.99999 is 640 already, the start of page 2.
    const Case cases[] = {{160, 0},  {319.5, 0}, {320, 1},   {639.5, 1}, {639.99999, 2},
                          {640, 2},  {639.5, 1}, {320.5, 1}, {319.9, 0}};
    for (const Case& c : cases) {
        // The page is the whole number of 320-point widths in the offset, without rounding to the
        // nearest page: 319.5 is still page 0 and 320 is page 1. Just below 640 single-precision
        // values lie about 0.00006 apart, so 639.99999 becomes 640 and already counts as page 2.
        carousel->scrollView()->setContentOffset(ui::Point(c.offset, 0), ui::Animated::No);
        EXPECT_EQ(carousel->currIndex(), c.page) << "offset " << c.offset;
        EXPECT_EQ(carousel->pageControl()->currentPage(), static_cast<long>(c.page)) << "offset " << c.offset;
    }
    // Nine offsets give four reports: page 1 at 320, page 2 at 639.99999, page 1 again at the
    // second 639.5 and page 0 at 319.9. The offsets that stay on a page, such as 640 after
    // 639.99999, report nothing.
    EXPECT_EQ(covers->didScroll, (std::vector<std::size_t>{1, 2, 1, 0})) << "one report per change of page";
}

TEST_F(VideoNewsTest, TheCarouselKeepsThreePageViewsRefillsOnAJumpAndReportsTaps) {
    auto covers = std::make_shared<Covers>();
    auto carousel = CoverFlowView::initWithStyle(1, ui::Rect(0, 0, 320, 164));
    root->view()->addSubview(carousel);
    carousel->setDataSource(covers);
    carousel->setDelegate(covers);
    EXPECT_FALSE(carousel->indicatorView()->isAnimating());
    for (std::size_t page = 1; page < 7; ++page) {
        carousel->scrollToRowAtIndex(page, ui::Animated::No);
        EXPECT_EQ(carousel->currIndex(), page);
        EXPECT_LE(carousel->pageViews().size(), 3u);
        bool shown = false;
        // The page view is found by where it lies, at page times 320 points, and then its title is
        // compared. A recycled view that was moved but not refilled would show another item's
        // title here.
        for (const auto& view : carousel->pageViews()) {
            if (itemOf(*view) == static_cast<long>(page)) shown = view->title()->text() == "封面" + std::to_string(page);
        }
        EXPECT_TRUE(shown) << "page " << page << " shows its own item";
    }
    // The jump goes from page 6 to page 1. The old window held items 5 and 6 and the new one holds
    // 0, 1 and 2, so nothing can be kept and every slot has to be filled anew.
    carousel->scrollToRowAtIndex(1, ui::Animated::No);
    std::vector<long> tags;
    for (const auto& view : carousel->pageViews()) tags.push_back(itemOf(*view));
    // The views come in slot order, which need not be item order, so the items are sorted before
    // they are compared.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<long>{0, 1, 2})) << "a jump refills the window around the new page";

    ui::TouchDriver::tap(ui::Point(160, 80));
    loop.settle();
    EXPECT_EQ(covers->clicked, (std::vector<std::size_t>{1}));

    covers->count = 0;
    // With no items left the page views go too, and the tap that follows must find no current item
    // to report, although the current page was 1 before the reload.
    carousel->reloadData();
    EXPECT_TRUE(carousel->pageViews().empty());
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 0);
    ui::TouchDriver::tap(ui::Point(160, 80));
    loop.settle();
    EXPECT_EQ(covers->clicked.size(), 1u) << "no items, no click";
}

TEST_F(VideoNewsTest, AnInsetCarouselKeepsFivePageViewsAndTakesNoClickInItsMargin) {
    auto covers = std::make_shared<Covers>();
    covers->untitled = 1;
    auto carousel = CoverFlowView::initWithStyle(2, ui::Rect(0, 0, 320, 164));
    root->view()->addSubview(carousel);
    carousel->setDataSource(covers);
    carousel->setDelegate(covers);
    // Style 2 keeps two neighbours on each side of the page shown, which makes five slots. At the
    // first page the two on the left do not exist, so items 0, 1 and 2 give three page views.
    EXPECT_EQ(carousel->maxNumOfView(), 5u);
    // The scroll view is inset by 30 points at each side and 5 at top and bottom: 320 - 60 = 260
    // wide and 164 - 10 = 154 high.
    EXPECT_EQ(carousel->scrollView()->frame(), ui::Rect(30, 5, 260, 154));
    ASSERT_EQ(carousel->pageViews().size(), 3u) << "items 0 to 2 around the first page";
    for (const auto& view : carousel->pageViews()) {
        // Pages lie 260 points apart in this style, so the item is worked out here; itemOf divides
        // by 320 and would be wrong.
        if (std::lround(view->frame().origin.x / 260) == 1) {
            EXPECT_EQ(view->title()->text(), "") << "no summary, an empty title";
        }
    }
    // The x position 10 lies in the 30-point margin, inside the carousel but outside its scroll
    // view. The tap further down at 160 falls on the first page.
    const ui::Point inCarousel = carousel->convertPointToView(ui::Point(10, 80), nullptr);
    ui::TouchDriver::tap(inCarousel);
    loop.settle();
    EXPECT_TRUE(covers->clicked.empty()) << "a tap beside the inset scroll view";
    ui::TouchDriver::tap(carousel->convertPointToView(ui::Point(160, 80), nullptr));
    loop.settle();
    EXPECT_EQ(covers->clicked, (std::vector<std::size_t>{0}));
}

TEST_F(VideoNewsTest, TheStyleSizesTheWindowAndThePageControlModeTheScrollView) {
    struct Case {
        int style;
        std::size_t window;
        ui::Rect scroll;  // in page-control mode 1
    };
    // Styles 0 and 9 stand for values the carousel does not know. They get a window of no page
    // views and a scroll view over the full frame, so such a carousel shows nothing but still
    // keeps its page.
    const Case cases[] = {{1, 3, ui::Rect(0, 0, 320, 164)},
                          {2, 5, ui::Rect(30, 5, 260, 154)},
                          {3, 5, ui::Rect(30, 5, 260, 154)},
                          {0, 0, ui::Rect(0, 0, 320, 164)},
                          {9, 0, ui::Rect(0, 0, 320, 164)}};
    for (const auto& c : cases) {
        auto covers = std::make_shared<Covers>();
        auto carousel = CoverFlowView::initWithStyle(c.style, ui::Rect(0, 0, 320, 164));
        carousel->setDataSource(covers);
        EXPECT_EQ(carousel->maxNumOfView(), c.window) << "style " << c.style;
        EXPECT_EQ(carousel->visibleImageViews().size(), c.window) << "style " << c.style;
        // At the first page only the page itself and its right half of the window exist: 3 / 2 + 1
        // = 2 for style 1 and 5 / 2 + 1 = 3 for styles 2 and 3. For a window of 0 the formula
        // gives 1, so the minimum brings it back to 0.
        EXPECT_EQ(carousel->pageViews().size(), std::min<std::size_t>(c.window, c.window / 2 + 1)) << "style " << c.style;
        EXPECT_EQ(carousel->scrollView()->frame(), c.scroll) << "style " << c.style;
        // Paging one step and jumping keep to the window, none in an unknown style.
        carousel->scrollToRowAtIndex(1, ui::Animated::No);
        // A step to page 1 and then a jump over several pages take the two ways of refilling the
        // window. With a window of 0 both have to run without touching a slot, and the current
        // page still has to become 5.
        carousel->scrollToRowAtIndex(5, ui::Animated::No);
        EXPECT_EQ(carousel->currIndex(), 5u) << "style " << c.style;
        EXPECT_LE(carousel->pageViews().size(), c.window) << "style " << c.style;

        const double y = c.scroll.origin.y;
        carousel->setCoverFlowViewPageControl(2);
        // Mode 2 leaves 18 points at the bottom for the page control: 164 - 0 - 18 = 146 high in
        // style 1, and 164 - 5 - 18 = 141 in style 2, where the top inset counts once.
        EXPECT_EQ(carousel->scrollView()->frame().size.height, 164 - y - 18) << "style " << c.style;
        EXPECT_FALSE(carousel->pageControl()->isHidden());
        carousel->setCoverFlowViewPageControl(4);
        EXPECT_EQ(carousel->scrollView()->frame().size.height, 164 - y - 18) << "other modes keep the height";
        carousel->setCoverFlowViewPageControl(0);
        // Mode 0 hides the page control and gives the room back: 164 in style 1, and 164 - 2 * 5 =
        // 154 in style 2. The height is worked out from the carousel's frame each time, so
        // changing modes back and forth does not shrink the scroll view.
        EXPECT_EQ(carousel->scrollView()->frame().size.height, 164 - 2 * y) << "style " << c.style;
        EXPECT_TRUE(carousel->pageControl()->isHidden());
        EXPECT_EQ(carousel->scrollView()->frame().origin, c.scroll.origin) << "the origin stays";
    }
}

TEST_F(VideoNewsTest, APagingInsetNarrowsEveryPageViewOnce) {
    auto covers = std::make_shared<Covers>();
    covers->count = 4;
    auto carousel = CoverFlowView::initWithStyle(1, ui::Rect(0, 0, 320, 164));
    root->view()->addSubview(carousel);
    carousel->setDataSource(covers);
    // Half of the paging goes to each side of a page. With 20, item 1 lies at 320 + 10 = 330 and
    // is 300 wide. That offset is small enough for itemOf to round back to the right item, and the
    // title bar follows the narrower width.
    const auto insetAsItsItem = [&](double paging) {
        for (const auto& view : carousel->pageViews()) {
            const long item = itemOf(*view);
            EXPECT_EQ(view->frame(), ui::Rect(item * 320 + paging / 2, 0, 320 - paging, 164)) << "item " << item;
            EXPECT_EQ(view->titleBar()->frame(), ui::Rect(0, 164 - 46, 320 - paging, 46)) << "item " << item;
        }
    };
    carousel->setPaging(20);
    insetAsItsItem(20);
    // Setting the same value again, and laying out again, must leave the width at 300. An inset
    // taken from the present frame instead of the full page would make it 280.
    carousel->setPaging(20);
    carousel->layoutIfNeeded();
    insetAsItsItem(20);
    // The new value also counts from the full page: 320 - 10 = 310 wide, although the pages were
    // 300 wide before.
    carousel->setPaging(10);
    insetAsItsItem(10);
    carousel->scrollToRowAtIndex(1, ui::Animated::No);
    // Going on to page 2 makes a third page view and gives recycled ones a new item. They need the
    // inset as well, each at its new place.
    carousel->scrollToRowAtIndex(2, ui::Animated::No);
    ASSERT_EQ(carousel->pageViews().size(), 3u);
    insetAsItsItem(10);
}

TEST_F(VideoNewsTest, ACarouselOfOneItemStaysOnItsPageWhenDraggedPastEitherEnd) {
    auto covers = std::make_shared<Covers>();
    covers->count = 1;
    auto carousel = CoverFlowView::initWithStyle(1, ui::Rect(0, 0, 320, 164));
    root->view()->addSubview(carousel);
    carousel->setDataSource(covers);
    EXPECT_EQ(carousel->pageViews().size(), 1u);
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 1);
    // Both overshoots, 40 points before the start and 40 past it, belong to page 0. There is no
    // item -1 or 1, so the window must ask for neither and the single page view stays.
    for (double offset : {-40.0, 40.0, 0.0}) {
        carousel->scrollView()->setContentOffset(ui::Point(offset, 0), ui::Animated::No);
        EXPECT_EQ(carousel->currIndex(), 0u) << "offset " << offset;
        EXPECT_EQ(carousel->pageControl()->currentPage(), 0) << "offset " << offset;
        EXPECT_EQ(carousel->pageViews().size(), 1u) << "offset " << offset;
    }
}

TEST_F(VideoNewsTest, APageShowsItsCoversPictureOrThePlaceholderAndTheBadgeOnlyForVideo) {
    auto page = ImageFrameView::initWithFrame(ui::Rect(0, 0, 320, 164));
    const auto placeholder = ui::Image::imageNamed(ImageFrameView::kPlaceholder);
    // The badge picture serves here as any picture that is at hand and differs from the
    // placeholder, so the checks can tell the two apart.
    const auto ready = ui::Image::imageNamed(ImageFrameView::kPlayBadge);

    auto video = std::make_shared<Cover>();
    video->image = ready;
    video->video = true;
    page->setContentWithObject(video);
    EXPECT_EQ(page->image(), ready) << "a ready picture is shown as it is";
    ASSERT_TRUE(page->playImage());
    EXPECT_FALSE(page->playImage()->isHidden());
    // The badge sits in the middle of the 320 by 164 page.
    EXPECT_EQ(page->playImage()->center(), ui::Point(160, 82));

    // A record without a picture address, placed in the recycled page.
    auto news = VideoNews::create();
    news->title = "无图";
    // The same page now takes a news record, as a recycled page view does. Picture, title and
    // badge all have to be set anew, since each still shows what the item before left there.
    page->setContentWithObject(news);
    EXPECT_EQ(page->image(), placeholder) << "the page no longer shows the item before's picture";
    EXPECT_EQ(page->title()->text(), "无图");
    EXPECT_TRUE(page->playImage()->isHidden()) << "a record is never shown as a video";

    // An item that gives neither a picture nor its address leaves the picture.
    page->setImage(ready);
    page->setContentWithObject(std::make_shared<Cover>());
    EXPECT_EQ(page->image(), ready);
    EXPECT_EQ(page->title()->text(), "");
}

// ---- the detail ----

TEST_F(VideoNewsTest, TheDetailShowsThePlayAddressFieldsRelatedVideosAndBody) {
    auto detail = openDetail();
    EXPECT_EQ(countOf("/tv00002/live.m3u8"), 1u) << "the embedded view loads the play address";
    EXPECT_EQ(detail->titleLabel()->text(), "冬季灯光秀点亮城市广场");
    EXPECT_EQ(detail->sourceLabel()->text(), "曲维马斯克电视台");
    EXPECT_EQ(detail->vedioTimeSPLabel()->text(), "02:01");
    EXPECT_EQ(detail->commentsBtn()->currentTitle(), "12 评论");
    // The height grows with the number of related videos: three give 197 here, and a single one
    // gives 87 in a later test, which is 55 points for each further video.
    EXPECT_DOUBLE_EQ(detail->relationVedioView()->frame().size.height, 197);
    ASSERT_TRUE(detail->detailView());
    EXPECT_EQ(detail->detailTextView()->superview(), detail->detailView()) << "the body lies in the detail part";
    // The detail part starts where the related videos end, so its place has to be worked out after
    // their height is known.
    EXPECT_DOUBLE_EQ(detail->detailView()->frame().origin.y, 197) << "the detail part follows the related videos";
    // The body is read back from the loaded page and not from the record, so this covers both the
    // unescaping and the loading into the text view.
    const std::string body = detail->detailTextView()->stringByEvaluatingJavaScriptFromString(
        "document.getElementsByTagName('html')[0].innerHTML");
    EXPECT_NE(body.find("<p>市民在广场观看\"冬季灯光秀\"。</p>"), std::string::npos) << body;
    // Each kind of entity is replaced in its turn, and the order shows. "&amp;lt;" ends as "&lt;",
    // so the ampersand is handled after the angle brackets, while "&amp;quot;" ends as a plain
    // quote, so quotes come after the ampersand. Another order would turn text that should show an
    // escaped tag into a real tag.
    EXPECT_EQ(VideoNewsDetailViewController::unescapedBody("&amp;lt;b&amp;gt; &lt;i&gt; &amp;quot;"),
              "&lt;b&gt; <i> \"");

    ASSERT_TRUE(ui::TouchDriver::tap(*detail->relatedControls()[1]));
    loop.advance(1);
    loop.settle();
    auto player = std::dynamic_pointer_cast<VekTaCuteMovieViewControllerViewController>(detail->presentedViewController());
    ASSERT_TRUE(player) << "the second related video plays";
    EXPECT_EQ(player->moviePlayerController()->contentURL()->absoluteString(), "http://hls.bcs.test/fm00002/live.m3u8");
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/stat/click") == 1; }));
    // The click is counted under the id of the news item that was opened, not under the related
    // video that plays.
    EXPECT_EQ(queries("/news/stat/click")[0], (base::Dictionary{{"news_type", "2"}, {"news_id", "20101"}}));
    detail->dismissViewControllerAnimated(ui::Animated::No);
    loop.settle();
    // The third related video has a number where its address belongs. It is treated like a missing
    // address, with a toast and no player.
    detail->playRelationVedioSelect(*detail->relatedControls()[2]);
    EXPECT_EQ(sdk::Toast::lastText(), "该视频已删除") << "a number is no address";
}

// The rich-media page opens the detail with an item's id and title alone.
TEST_F(VideoNewsTest, AnItemWithOnlyItsIdAndTitleKeepsItsTitleAndAnEmptyPlayAreaWhenItsDetailFails) {
    auto news = VideoNews::create();
    news->newsId = "20101";
    news->title = "富媒体里的视频";
    auto detail = VideoNewsDetailViewController::create();
    root->presentViewController(detail, ui::Animated::No);
    detail->showDetailWithNews(news);
    loop.advance(1);
    loop.settle();
    // The title comes from the item itself, so it has to be shown before and apart from any reply.
    EXPECT_EQ(detail->titleLabel()->text(), "富媒体里的视频");
    ASSERT_TRUE(detail->playerWebView());
    EXPECT_FALSE(detail->playerWebView()->request()) << "no play address, nothing loads";
    EXPECT_EQ(detail->playerWebView()->superview(), detail->view());
    EXPECT_FALSE(detail->detailVideoNews());
    // Without a link there is nothing to ask, so the failure comes about with no request. The
    // loading view still has to be hidden on this way out, as the next check shows.
    EXPECT_EQ(countOf("/news/main/videoNewsDetail"), 0u);
    EXPECT_TRUE(detail->loadingView()->isHidden());
    EXPECT_FALSE(ui::AlertDriver::top()) << "the failure is quiet";
    EXPECT_EQ(root->presentedViewController(), detail);
}

TEST_F(VideoNewsTest, TheDetailAreaEndsAtTheBottomBarWhichEndsAtTheViewsBottom) {
    struct Case {
        ui::DeviceProfile profile;
        double viewHeight, scrollTop;
    };
    const Case cases[] = {
        {ui::DeviceProfile::iPhone4Inch(), 568, 221},
        {ui::DeviceProfile::iPhone35Inch(), 480, 221},
        // Before system 7 the view lies below the status bar and the bars
        // are not moved down.
        {ui::DeviceProfile::iPhone35Inch().withSystemVersion("6.1"), 460, 201},
        {ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"), 548, 201},
    };
    for (const Case& c : cases) {
        ui::ScopedDeviceProfile profile(c.profile);
        auto detail = VideoNewsDetailViewController::create();
        const auto view = detail->view();
        SCOPED_TRACE(c.viewHeight);
        EXPECT_EQ(view->bounds(), ui::Rect(0, 0, 320, c.viewHeight));
        auto scroll = detail->detailScrollView();
        auto bottom = detail->bottomView();
        ASSERT_TRUE(scroll && bottom);
        // The scroll area gets what is left between the header and the 46-point bottom bar. On the
        // 4-inch phone that is 568 - 221 - 46 = 301 points and on the 3.5-inch phone 480 - 221 -
        // 46 = 213. Before system 7 the view is 20 points shorter and the area starts 20 points
        // higher, so both phones come to the same heights.
        EXPECT_EQ(scroll->frame(), ui::Rect(0, c.scrollTop, 320, c.viewHeight - c.scrollTop - 46));
        EXPECT_EQ(bottom->frame(), ui::Rect(0, c.viewHeight - 46, 320, 46));
        // The top of 221 is the 64-point title bar plus the 157-point header. In the older cases
        // the start is 201, which is 20 less.
        if (c.scrollTop == 221) {
            // From system 7 the title bar and the header move down under the status bar.
            EXPECT_EQ(detail->navBarImage()->frame(), ui::Rect(0, 0, 320, 64));
            EXPECT_EQ(detail->backButton()->frame(), ui::Rect(0, 20, 50, 44));
            EXPECT_EQ(detail->headerView()->frame(), ui::Rect(0, 64, 320, 157));
        }
    }
}

TEST_F(VideoNewsTest, TheTallScreenTakesTheNextLayoutAndOthersTheGivenOne) {
    struct Case {
        ui::DeviceProfile profile;
        std::string given, nibName;
    };
    const Case cases[] = {
        {ui::DeviceProfile::iPhone4Inch(), "VideoNewsDetailViewController", "VideoNewsDetailNextViewController"},
        {ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"), "Other", "VideoNewsDetailNextViewController"},
        {ui::DeviceProfile::iPhone35Inch(), "VideoNewsDetailViewController", "VideoNewsDetailViewController"},
        {ui::DeviceProfile::iPhone35Inch(), "Other", "Other"},
    };
    for (const Case& c : cases) {
        // The file name is chosen when the screen is made, so the profile has to be in force
        // before create is called.
        ui::ScopedDeviceProfile profile(c.profile);
        SCOPED_TRACE(c.given + " -> " + c.nibName);
        auto detail = VideoNewsDetailViewController::create(c.given);
        EXPECT_EQ(detail->nibName(), c.nibName);
        EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    }
}

TEST_F(VideoNewsTest, AnUnloadedDetailLetsItsViewsGoAndShowsTheDetailAgainWhenItLoads) {
    auto detail = openDetail();
    // The old label and loading view are held here on purpose of the comparison below: while they
    // live, the new ones cannot have the same address.
    const auto oldTitle = detail->titleLabel();
    const auto oldLoading = detail->loadingView();
    detail->presentViewController(ui::ViewController::create(), ui::Animated::No);
    loop.settle();
    // The item is asked for again, and its detail comes while the view is unloaded.
    detail->showDetailWithNews(detail->videoNews());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(detail->isViewLoaded());
    // The screen must let go of its views when its view is unloaded. A reference kept to an old
    // label would take the reply's text where nobody sees it.
    EXPECT_EQ(detail->titleLabel(), nullptr);
    EXPECT_EQ(detail->favoButton(), nullptr);
    EXPECT_EQ(detail->loadingView(), nullptr);
    // The reply arrives with no view to fill, so it has to be kept in the record and shown when
    // the view loads again; code that handles it may not count on labels being there.
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/main/videoNewsDetail") == 2; }));
    loop.settle();

    detail->dismissViewControllerAnimated(ui::Animated::No);
    loop.settle();
    ASSERT_TRUE(detail->isViewLoaded());
    ASSERT_TRUE(detail->titleLabel());
    EXPECT_NE(detail->titleLabel(), oldTitle);
    // Until the detail is shown the label may hold the opened item's own title, so the wait is for
    // the title that the server gives.
    ASSERT_TRUE(loop.runUntil([&] { return detail->titleLabel()->text() == "冬季灯光秀点亮城市广场"; }));
    loop.settle();
    EXPECT_EQ(detail->commentsBtn()->currentTitle(), "12 评论");
    ASSERT_TRUE(detail->loadingView());
    EXPECT_NE(detail->loadingView(), oldLoading);
    EXPECT_EQ(detail->loadingView()->superview(), detail->view()) << "the loading view lies on the view shown";
}

TEST_F(VideoNewsTest, ASecondDetailWithAShorterRelatedListLeavesNoControlThatReadsPastItsEnd) {
    auto detail = openDetail();
    ASSERT_EQ(detail->relatedControls().size(), 3u);
    server.route("host.new", "GET", "/news/main/videoNewsDetail?id=20101",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"videonews_id":"20101","title":"灯光秀",)"
                                      R"("related":[{"title":"只剩一条","play_url_iphone":"http://hls.bcs.test/tv00002/live.m3u8"}]}})"));
    auto again = VideoNews::create();
    again->newsId = "20101";
    again->link = kDetailLink;
    detail->showDetailWithNews(again);
    // The detail first had three controls and the new one has a single related video, so the two
    // others have to go; their tags would point past the end of the shorter list.
    ASSERT_TRUE(loop.runUntil([&] { return detail->relatedControls().size() == 1; }));
    loop.settle();
    EXPECT_DOUBLE_EQ(detail->relationVedioView()->frame().size.height, 87);

    // A detail without related videos leaves the one control; a tag past
    // the end of the list plays nothing.
    server.route("host.new", "GET", "/news/main/videoNewsDetail?id=20101",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"videonews_id":"20101","related":[]}})"));
    detail->showDetailWithNews(again);
    // The new reply has no title, so an empty title in the record shows that this reply, and not
    // the one before it, has landed.
    ASSERT_TRUE(loop.runUntil([&] { return detail->detailVideoNews()->title.value_or("").empty(); }));
    loop.settle();
    ASSERT_EQ(detail->relatedControls().size(), 1u);
    // The control left over still has tag 0 while the list is now empty, so the tap has to be
    // checked against the list's length before an entry is read.
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->relatedControls()[0]));
    loop.advance(1);
    EXPECT_EQ(detail->presentedViewController(), nullptr);
}

TEST_F(VideoNewsTest, AFavouriteIsStoredUnderTheOpenedItemsIdAndTheDetailRecordKeepsItsOwn) {
    server.route("host.new", "GET", "/news/main/videoNewsDetail?id=20101",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"content":"无编号的详情"}})"));
    signIn("10086");
    auto detail = openDetail();
    // The reply carries no id. This is the condition the test rests on: storing the favourite
    // under the detail record's id would store it under an empty one.
    ASSERT_EQ(detail->detailVideoNews()->newsId.value_or(""), "");
    ui::TouchDriver::tap(*detail->favoButton());
    EXPECT_TRUE(detail->favoButton()->isSelected());
    auto store = VideoNewsSavedFavoModel::sharedModel();
    ASSERT_TRUE(store->isSavedNews("20101", "10086"));
    EXPECT_EQ(detail->detailVideoNews()->newsId.value_or(""), "") << "the detail record is not rewritten";
    // The user is written into the detail record while its id is left alone, so the stored
    // favourite has to take its id from the opened item.
    EXPECT_EQ(detail->detailVideoNews()->userID, "10086");
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/favs/addfav") == 1; }));
    // The add request is the newest one recorded at this point, so it is read before the loop
    // settles and anything else can follow it.
    const auto sent = base::json::parse(server.requests().back().body);
    ASSERT_TRUE(sent && sent->isDictionary());
    EXPECT_FALSE(sent->asDictionary()->find("title")) << "the add request names the item by its id alone";
    loop.settle();

    ui::TouchDriver::tap(*detail->favoButton());
    EXPECT_FALSE(store->isSavedNews("20101", "10086"));
}

// ---- the player over the detail ----

TEST_F(VideoNewsTest, ThePlayersBarsHideTenSecondsAfterShownWhateverTheirControlsGet) {
    auto detail = openDetail();
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->relatedControls()[1]));
    // The bars' ten seconds start when the movie is prepared, which happens
    // on the decoder's thread: waited for without moving the clock, so they
    // start at the tap's moment however fast that thread is.
    std::shared_ptr<VekTaCuteMovieViewControllerViewController> player;
    ASSERT_TRUE(loop.runUntil([&] {
        player = std::dynamic_pointer_cast<VekTaCuteMovieViewControllerViewController>(detail->presentedViewController());
        return player && player->overlay() && player->moviePlayerController() &&
               player->moviePlayerController()->isPreparedToPlay();
    }));
    auto overlay = player->overlay();
    auto play = ui::query::find<ui::Button>(overlay->view(), "overlay.play");
    ASSERT_TRUE(play);

    // Taps on 暂停/播放 land while the bar is up and do not hold it there.
    const auto* movie = player->moviePlayerController().get();
    // The moves of the clock add up to 4 + 4 + 1.5 = 9.5 seconds with the bars still up, and 0.6
    // more make 10.1, when they are gone. A timer started again by the second tap at 8 seconds
    // would keep them up until 18.
    loop.advance(4);
    ASSERT_TRUE(ui::TouchDriver::tap(*play));
    EXPECT_TRUE(play->isSelected());
    EXPECT_EQ(movie->playbackState(), media::MoviePlaybackState::Paused);
    loop.advance(4);
    ASSERT_TRUE(ui::TouchDriver::tap(*play));
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(movie->playbackState(), media::MoviePlaybackState::Playing);
    loop.advance(1.5);
    EXPECT_FALSE(overlay->toolBar()->isHidden());
    loop.advance(0.6);
    EXPECT_TRUE(overlay->toolBar()->isHidden()) << "ten seconds after they were shown";
    EXPECT_TRUE(overlay->naviBar()->isHidden());

    // A touch on the picture brings them back for another ten seconds.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, 284)));
    EXPECT_FALSE(overlay->toolBar()->isHidden());
    // The bars were hidden, so this touch has to bring them back without reaching the play button
    // beneath it.
    EXPECT_EQ(movie->playbackState(), media::MoviePlaybackState::Playing) << "the touch only showed the bars";
    loop.advance(9.5);
    EXPECT_FALSE(overlay->toolBar()->isHidden());
    loop.advance(0.6);
    EXPECT_TRUE(overlay->toolBar()->isHidden());
}

TEST_F(VideoNewsTest, ThePlayersBackClosesOnlyThePlayerOnceHoweverOftenAndWheneverItIsPressed) {
    auto detail = openDetail();
    const struct {
        const char* name;
        double before;  // seconds between the player's presentation and 返回
    } cases[] = {{"while it is still coming up", 0}, {"once it plays", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ui::TouchDriver::tap(*detail->relatedControls()[1]));
        auto player = std::dynamic_pointer_cast<VekTaCuteMovieViewControllerViewController>(detail->presentedViewController());
        ASSERT_TRUE(player && player->overlay());
        loop.advance(c.before);
        auto back = ui::query::find<ui::Button>(player->overlay()->view(), "overlay.back");
        ASSERT_TRUE(back);
        // The place is taken while the button is still on the screen, because the second press
        // comes when the player is already leaving.
        const ui::Point where = ui::TouchDriver::centerOf(*back);
        // Pressed, and pressed again while the player goes.
        ASSERT_TRUE(ui::TouchDriver::tap(where));
        loop.advance(0.2);
        // The result is not checked, since the press may hit the leaving player or nothing at all;
        // what matters is that it closes no further screen.
        ui::TouchDriver::tap(where);
        loop.advance(2);
        EXPECT_EQ(detail->presentedViewController(), nullptr) << "the player has gone";
        // A 返回 that comes late, from the player already gone, closes nothing more.
        player->overlay()->goBack(*back);
        loop.advance(1);
        // Both the second press and the late call could dismiss whatever is presented at that
        // moment, which would be the detail itself. The player must close no more than itself.
        EXPECT_EQ(root->presentedViewController(), detail) << "the detail stays";
        EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
        // The movie player has to be given up when the screen closes. The test still holds the
        // player's screen, so waiting for its destruction would leave the sound running.
        EXPECT_FALSE(player->moviePlayerController()) << "nothing plays on behind the detail";
    }
}

TEST_F(VideoNewsTest, NoCommentsShowsTheEmptyButtonAndCommentsOpenWithTheVideoService) {
    auto detail = openDetail("http://api.quvimarsk.test/news/main/videoNewsDetail?id=20102");
    // With no comments the button has no title at all, not "0 评论", and takes the 50 by 44 frame
    // checked next.
    EXPECT_FALSE(detail->commentsBtn()->currentTitle());
    EXPECT_EQ(detail->commentsBtn()->frame(), ui::Rect(270, 20, 50, 44));
    ui::TouchDriver::tap(*detail->commentButton());
    loop.advance(1);
    loop.settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "InforCommentViewController");
    // The helper opened the item under id 20101 with the link of 20102, so superId and the title
    // here come from the fetched detail and not from the opened item. The whole dictionary is
    // compared, so an extra key would fail too.
    EXPECT_EQ(opened[0].second, (base::Dictionary{{"superType", "1"}, {"superId", "20102"}, {"superTypeId", "2"},
                                                  {"commentTitle", "热点视频第2条"}}));
    detail->dismissViewControllerAnimated(ui::Animated::No);
    loop.settle();

    ui::TouchDriver::tap(*detail->shareButton());
    loop.advance(1);
    loop.settle();
    // The share centre is shared by the screens, so the kind of content is told to it as a number;
    // a video news item gives 4.
    EXPECT_EQ(QVShareCenter::getInstance()->shareType(), 4);
}

// The news section's banner of type 2 and the home adverts open the detail by
// class name with the item's values.
TEST_F(VideoNewsTest, TheScreenTableOpensTheDetailWithTheOpenersValues) {
    // The opener can hand over the item in two ways: as separate values, or as one dictionary
    // under "currentVideoNews". Both have to give the same item, and just the second also fills
    // currentVideoNews().
    const struct {
        ScreenTable::Properties properties;
        bool current;
    } cases[] = {
        {{{"newsId", "20101"}, {"title", "横幅"}, {"src", "http://hls.bcs.test/pictures/pause.png"}, {"link", kDetailLink}},
         false},
        {{{"currentVideoNews", base::Dictionary{{"newsId", "20101"}, {"title", "横幅"}, {"link", kDetailLink}}}}, true},
    };
    for (const auto& each : cases) {
        auto screen = std::dynamic_pointer_cast<VideoNewsDetailViewController>(
            ScreenTable::makeScreen("VideoNewsDetailViewController", each.properties));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->videoNews());
        EXPECT_EQ(screen->videoNews()->link, kDetailLink);
        // This is read before the loop has run, so the title is the opener's own and not the one
        // the server will send.
        EXPECT_EQ(screen->titleLabel()->text(), "横幅");
        EXPECT_EQ(screen->currentVideoNews() != nullptr, each.current);
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
        ASSERT_TRUE(loop.runUntil([&] { return screen->detailVideoNews() != nullptr; }));
    }
    // Two screens, two requests: making a screen through the table asks for its detail once,
    // although the screen has not been presented.
    EXPECT_EQ(countOf("/news/main/videoNewsDetail"), 2u);
}

TEST_F(VideoNewsTest, TheServersFavouriteStateSetsOnlyTheButtonAndAnUnsuccessfulCheckChangesNothing) {
    signIn("10086");
    server.route("host.old", "POST", "/news/favs/isfav",
                 backend::Reply{.contentType = "application/json",
                                .body = R"({"errorCode":0,"errorMsg":"","data":{"status":"1"}})"});
    auto detail = openDetail();
    ASSERT_TRUE(loop.runUntil([&] { return detail->favoButton()->isSelected(); }));
    // The answer sets the button alone. The local store changes when the user taps, so a state
    // known to the server is not written into it.
    EXPECT_FALSE(VideoNewsSavedFavoModel::sharedModel()->isSavedNews("20101", "10086")) << "the store is left alone";

    const struct {
        const char* reply;
        bool selected;
    } cases[] = {
        {R"({"errorCode":"0","errorMsg":"","data":{"status":"0"}})", false},
        {R"({"errorCode":1,"errorMsg":"","data":{"status":"1"}})", false},
        {R"({"errorCode":0,"errorMsg":"busy","data":{"status":"1"}})", false},
        {R"({"errorCode":0,"errorMsg":"","data":{"status":"1"}})", true},
        {R"({"errorCode":0,"errorMsg":"","data":{"status":1}})", false},
    };
    for (const auto& each : cases) {
        // The button is turned off before each reply. The replies marked false therefore show that
        // nothing turned it on, and the one true case needs errorCode 0, an empty errorMsg and the
        // status as the text "1"; the number 1 does not do.
        detail->favoButton()->setSelected(false);
        detail->finishIsRequestNewsBudingData(base::json::parse(each.reply));
        EXPECT_EQ(detail->favoButton()->isSelected(), each.selected) << each.reply;
    }
    detail->favoButton()->setSelected(true);
    // The button starts on this time, since with it off a missing answer could not be told from an
    // answer of "not a favourite".
    detail->finishIsRequestNewsBudingData(std::nullopt);
    EXPECT_TRUE(detail->favoButton()->isSelected()) << "no answer keeps the button";
}

TEST_F(VideoNewsTest, FavouriteAsksForTheUserThenTogglesAtOnceAndTurnsBackWhenRefused) {
    auto detail = openDetail();
    ui::TouchDriver::tap(*detail->favoButton());
    loop.advance(1);
    loop.settle();
    EXPECT_EQ(countOf("/news/favs/addfav"), 0u) << "signed out: nothing is sent";
    // Without a user the tap leads to the sign-in screen in a navigation controller of its own,
    // presented over the detail.
    auto signInStack = std::dynamic_pointer_cast<ui::NavigationController>(detail->presentedViewController());
    ASSERT_TRUE(signInStack);
    EXPECT_EQ(signInStack->viewControllers().front()->className(), "NewLoginViewController");
    detail->dismissViewControllerAnimated(ui::Animated::No);
    loop.settle();

    signIn("10086");
    // The picture sent with the favourite comes from the opened item, so it is set there before
    // the tap.
    detail->videoNews()->ImageRecIphone = "http://hls.bcs.test/pictures/rec.png";
    ui::TouchDriver::tap(*detail->favoButton());
    EXPECT_TRUE(detail->favoButton()->isSelected()) << "the button turns before the server answers";
    EXPECT_EQ(sdk::Toast::lastText(), "收藏成功");
    // Button, toast and store have all changed before any reply was waited for. The request
    // follows, and a refusal has to undo both the button and the store.
    EXPECT_TRUE(VideoNewsSavedFavoModel::sharedModel()->isSavedNews("20101", "10086"));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/favs/addfav") == 1; }));
    const auto form = server.requests().back();
    EXPECT_NE(form.body.find("\"newstype\":\"3\""), std::string::npos) << form.body;
    const auto sent = base::json::parse(form.body);
    ASSERT_TRUE(sent && sent->isDictionary()) << form.body;
    EXPECT_EQ(stringObjectForKey(*sent, "photo"), "http://hls.bcs.test/pictures/rec.png") << "the opened item's picture";
    // The keys are compared as a whole and in order, so a field added to the request, such as the
    // title, would show up here.
    EXPECT_EQ(sent->asDictionary()->keys(), (std::vector<std::string>{"uid", "newsid", "newstype", "sign", "photo"}));
    loop.settle();
    EXPECT_TRUE(detail->favoButton()->isSelected());

    // The server lists the favourite under the title its video news service
    // gives the item.
    backend::RecordedRequest listed;
    listed.method = "POST";
    listed.target = "/json?method=getcollectednews";
    listed.version = "HTTP/1.1";
    listed.headers = {{"Host", server.hostForRole("host.old").value_or("")}};
    listed.body = R"({"uid":"10086","newstype":"3"})";
    // The request is built by hand and given straight to the server, as no screen of this test
    // asks for the list. The Host header names the service that is to answer.
    const auto collected = base::json::parse(server.answerDirectly(listed).body);
    ASSERT_TRUE(collected);
    const base::Dictionary data = dictionaryObjectForKey(*collected, "data");
    const base::Array* normal = data.findArray("normal");
    ASSERT_TRUE(normal && normal->size() == 1u) << server.answerDirectly(listed).body;
    EXPECT_EQ(stringObjectForKey((*normal)[0], "newsid"), "20101");
    EXPECT_EQ(stringObjectForKey((*normal)[0], "title"), "冬季灯光秀点亮城市广场");

    // A refused removal turns the button and the store back.
    server.route("host.old", "POST", "/news/favs/delfav", backend::Reply{.status = 500, .body = "busy"});
    ui::TouchDriver::tap(*detail->favoButton());
    // The removal shows at once, just like the adding; the server's status 500 arrives later and
    // turns the button on again together with the toast.
    EXPECT_FALSE(detail->favoButton()->isSelected());
    ASSERT_TRUE(loop.runUntil([&] { return sdk::Toast::lastText() == "取消收藏失败"; }));
    EXPECT_TRUE(detail->favoButton()->isSelected());
    EXPECT_TRUE(VideoNewsSavedFavoModel::sharedModel()->isSavedNews("20101", "10086"));
}

// A refused removal answered after the screen has moved on to another item
// puts back the item it removed, for the user it was removed for, and leaves
// the button, which now shows the other item, alone.
TEST_F(VideoNewsTest, ARefusedRemovalAnsweredAfterAnotherItemIsShownPutsBackOnlyTheItemItRemoved) {
    signIn("10086");
    // The server's check answers nothing usable: only the toggle moves the button.
    server.route("host.old", "POST", "/news/favs/isfav", backend::Reply::json(R"({"errorCode":1,"errorMsg":"busy"})"));
    // The refusal is held back until another item is on the screen, which puts the reply into a
    // screen whose current item is no longer the one removed.
    backend::testing::ReplyGate removal;
    server.handle("host.old", "POST", "/news/favs/delfav",
                  removal.handler(backend::Reply{.status = 500, .body = "busy"}));
    auto store = VideoNewsSavedFavoModel::sharedModel();
    // The favourite is put into the store before the detail opens, so the button starts on and the
    // tap below is a removal.
    auto saved = VideoNews::create();
    saved->newsId = "20101";
    saved->userID = "10086";
    store->addNews(saved);

    auto detail = openDetail();
    ASSERT_TRUE(detail->favoButton()->isSelected());
    ui::TouchDriver::tap(*detail->favoButton());
    EXPECT_FALSE(store->isSavedNews("20101", "10086"));
    ASSERT_TRUE(loop.runUntil([&] { return countOf("/news/favs/delfav") == 1; }));

    auto other = VideoNews::create();
    other->newsId = "20102";
    other->link = "http://api.quvimarsk.test/news/main/videoNewsDetail?id=20102";
    // From here on the screen's item is 20102. The removal under way has to remember its own item
    // and user, since reading them from the screen when the refusal comes would give the wrong
    // ones.
    detail->showDetailWithNews(other);
    ASSERT_TRUE(loop.runUntil([&] { return detail->detailVideoNews()->newsId == "20102"; }));
    // This is the state the late refusal must not disturb: the new item is no favourite, so its
    // button is off.
    EXPECT_FALSE(detail->favoButton()->isSelected());

    removal.open();
    ASSERT_TRUE(loop.runUntil([&] { return sdk::Toast::lastText() == "取消收藏失败"; }));
    // Putting the item back depends on the item the request was made for, while turning the button
    // depends on the item now shown. The three checks hold these two decisions apart.
    EXPECT_TRUE(store->isSavedNews("20101", "10086")) << "the removed item is back";
    EXPECT_FALSE(store->isSavedNews("20102", "10086")) << "the item shown now is not stored";
    EXPECT_FALSE(detail->favoButton()->isSelected()) << "the button keeps showing the item now shown";
}

// ---- the search ----

class VideoNewsSearchTest : public VideoNewsTest {
protected:
    std::shared_ptr<VideoNewsSearchViewController> openSearch() {
        auto search = VideoNewsSearchViewController::create();
        std::vector<std::shared_ptr<Channel>> channels;
        for (const char* id : {"201", "202", "203"}) {
            auto channel = Channel::create();
            channel->channelId = id;
            channel->title = std::string("频道") + id;
            channels.push_back(channel);
        }
        // The channels are handed over before the screen is presented, so they are there when the
        // filter buttons are made: "全部" at index 0, then 201, 202 and 203 at 1 to 3.
        search->setChannelList(channels);
        root->presentViewController(search, ui::Animated::No);
        loop.settle();
        return search;
    }
    // Types the keyword by setting the field's text and then runs the search button's action
    // without a button, so the action may not rely on its sender.
    void searchFor(const std::shared_ptr<VideoNewsSearchViewController>& search, const std::string& keyword) {
        search->contentTextField()->setText(keyword);
        search->searchVideoNews(nullptr);
    }
    std::vector<std::string> shownTitles(const std::shared_ptr<VideoNewsSearchViewController>& search) {
        std::vector<std::string> titles;
        const long rows = search->videoTableView()->numberOfRowsInSection(0);
        for (long row = 0; row < rows; ++row) {
            // A table keeps cells for the rows in sight, so each row is scrolled into view before
            // its cell is asked for. A row without a search cell gives "?" and fails the
            // comparison instead of being left out. The table's offset is changed by this.
            search->videoTableView()->scrollRectToVisible(search->videoTableView()->rectForRowAtIndexPath({0, row}),
                                                          ui::Animated::No);
            auto cell = std::dynamic_pointer_cast<VideoNewsSearchViewCell>(
                search->videoTableView()->cellForRowAtIndexPath({0, row}));
            titles.push_back(cell ? cell->titleLabel()->text() : "?");
        }
        return titles;
    }
};

TEST_F(VideoNewsSearchTest, FromSystem7TheViewStartsUnderTheStatusBarAndTheBarsKeepTheirPlaceOnScreen) {
    struct Case {
        ui::DeviceProfile profile;
        double boundsTop, barTop, barHeight, visibleBottom;
    };
    const Case cases[] = {
        {ui::DeviceProfile::iPhone4Inch(), -20, -20, 64, 548},
        {ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"), 0, 0, 44, 548},
    };
    for (const Case& c : cases) {
        ui::ScopedDeviceProfile profile(c.profile);
        SCOPED_TRACE(c.boundsTop);
        auto search = VideoNewsSearchViewController::create();
        const auto view = search->view();
        EXPECT_EQ(view->bounds().origin, ui::Point(0, c.boundsTop));
        auto bar = ui::query::find<ui::View>(view, "navBarImage");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->frame(), ui::Rect(0, c.barTop, 320, c.barHeight));
        EXPECT_EQ(ui::query::find<ui::View>(view, "backButton")->frame(), ui::Rect(0, 0, 50, 44));
        EXPECT_EQ(ui::query::find<ui::View>(view, "searchButton")->frame(), ui::Rect(270, 0, 50, 44));
        // Later subviews lie over earlier ones, so the keyword field needs the higher index, or
        // the title bar picture would cover it.
        const auto& subviews = view->subviews();
        EXPECT_GT(std::find(subviews.begin(), subviews.end(), search->contentTextField()) - subviews.begin(),
                  std::find(subviews.begin(), subviews.end(), bar) - subviews.begin())
            << "the keyword field lies over the title bar";
        EXPECT_EQ(search->channelView()->frame(), ui::Rect(0, 44, 320, 38));
        // The results area starts under the 44-point bar and the 38-point filter bar and is 548 -
        // 82 = 466 points high. In both cases the view's lower edge lies at 548: a view 568 high
        // that starts at -20, or one 548 high that starts at 0.
        EXPECT_EQ(search->videoNewsView()->frame(), ui::Rect(0, 82, 320, c.visibleBottom - 82))
            << "the results area ends at the view's bottom";
    }
}

TEST_F(VideoNewsSearchTest, WithoutVideoChannelsTheFilterHoldsOnlyAll) {
    auto search = VideoNewsSearchViewController::create();
    search->setChannelList({});
    root->presentViewController(search, ui::Animated::No);
    loop.settle();
    ASSERT_EQ(search->buttonList().size(), 1u);
    EXPECT_EQ(search->buttonList()[0]->currentTitle(), "全部");
    EXPECT_EQ(search->selectChannelBtn(), search->buttonList()[0]);
    // One button makes the whole content, 107 points wide, which is a third of 320 rounded up.
    EXPECT_EQ(search->channelView()->contentSize(), ui::Size(107, 38));
    searchFor(search, "light");
    // The results have to appear under "全部" although there is no channel to sort them by.
    ASSERT_TRUE(loop.runUntil([&] { return search->videoNewsList().size() == 4; }));
    loop.settle();
    EXPECT_EQ(shownTitles(search), (std::vector<std::string>{"灯光秀开幕", "灯光秀交通提示", "灯光秀花絮", "灯光秀专题"}));
}

TEST_F(VideoNewsSearchTest, AnEmptyKeywordIsRefusedWithAnAlert) {
    auto search = openSearch();
    EXPECT_TRUE(search->contentTextField()->isFirstResponder()) << "the keyword field takes the keyboard";
    EXPECT_EQ(search->buttonList()[0]->currentTitle(), "全部");
    searchFor(search, "");
    ASSERT_FALSE(ui::AlertDriver::visible().empty());
    EXPECT_EQ(ui::AlertDriver::top()->title, "提示");
    EXPECT_EQ(ui::AlertDriver::top()->message, "关键字不能为空！");
    ui::AlertDriver::tapButton("确定");
    loop.settle();
    // The empty keyword is stopped before anything is sent.
    EXPECT_EQ(countOf("/Json"), 0u);
}

TEST_F(VideoNewsSearchTest, ResultsAreGroupedUnderAllAndEachChannel) {
    // Result rows come out of their interface file, with the screen as owner.
    std::vector<ui::Responder*> rowOwners;
    ui::NibRegistry::add(VideoNewsSearchViewCell::kInterfaceFileName, [&rowOwners](ui::Responder* owner) {
        rowOwners.push_back(owner);
        return std::vector<std::shared_ptr<ui::View>>{VideoNewsSearchViewCell::create()};
    });
    auto search = openSearch();
    const auto blue = ui::Color::rgb255(77, 188, 230);
    // The first filter is chosen from the start and is blue already. The third gets its blue with
    // the tap, so the colour is set on choosing and not when the button is made.
    EXPECT_EQ(search->buttonList()[0]->titleColorForState(ui::ControlState::Selected), blue);
    EXPECT_EQ(search->buttonList()[2]->titleColorForState(ui::ControlState::Selected), ui::Color::whiteColor())
        << "a filter shows its selected title in blue once a tap has chosen it";
    ui::TouchDriver::tap(*search->buttonList()[2]);
    EXPECT_EQ(search->buttonList()[2]->titleColorForState(ui::ControlState::Selected), blue);
    // Table and filter bar are moved away from zero first; otherwise the checks that the search
    // returns them to the top would hold without any reset.
    search->videoTableView()->setContentOffset(ui::Point(0, 40), ui::Animated::No);
    search->channelView()->setContentOffset(ui::Point(50, 0), ui::Animated::No);
    searchFor(search, "light");
    ASSERT_TRUE(loop.runUntil([&] { return !search->videoNewsList().empty(); }));
    loop.settle();
    EXPECT_EQ(search->selectChannelBtn(), search->buttonList()[0]) << "a new search returns to 全部";
    EXPECT_FALSE(search->buttonList()[2]->isSelected());
    EXPECT_EQ(search->videoTableView()->contentOffset(), ui::Point(0, 0)) << "the table starts at the top";
    EXPECT_EQ(search->channelView()->contentOffset(), ui::Point(0, 0));
    EXPECT_EQ(shownTitles(search), (std::vector<std::string>{"灯光秀开幕", "灯光秀交通提示", "灯光秀花絮", "灯光秀专题"}));
    EXPECT_FALSE(rowOwners.empty());
    EXPECT_TRUE(std::all_of(rowOwners.begin(), rowOwners.end(),
                            [&](ui::Responder* owner) { return owner == search.get(); }));
    ui::TouchDriver::tap(*search->buttonList()[1]);
    // Channel 201 has two of the four results, in the order they had under "全部".
    EXPECT_EQ(shownTitles(search), (std::vector<std::string>{"灯光秀开幕", "灯光秀花絮"}));
    search->channelBtnSelect(*search->buttonList()[3]);
    EXPECT_TRUE(shownTitles(search).empty());
    // The third channel has no results, but the search as a whole has some, so the view for an
    // empty search stays hidden. It appears below, when a search finds nothing at all.
    EXPECT_TRUE(search->emportView()->isHidden());

    // The return key searches as the search button does.
    search->contentTextField()->setText("nothing");
    EXPECT_TRUE(search->textFieldShouldReturn(*search->contentTextField()));
    // The earlier results are still there when the new search starts, so an empty list shows that
    // its answer has arrived.
    ASSERT_TRUE(loop.runUntil([&] { return search->videoNewsList().empty(); }));
    loop.settle();
    EXPECT_FALSE(search->emportView()->isHidden());
    EXPECT_EQ(search->selectChannelBtn(), search->buttonList()[0]);
}

// A new result row is the first search row of the interface file
// "VideoNewsSearchViewCell", loaded with the screen as owner, grey when chosen.
TEST_F(VideoNewsSearchTest, ANewRowIsTheFirstSearchRowOfItsInterfaceFileLoadedWithTheScreenAsOwner) {
    RowInterfaceFile<VideoNewsSearchViewCell> file;
    auto search = openSearch();
    searchFor(search, "light");
    ASSERT_TRUE(loop.runUntil([&] { return !search->videoNewsList().empty(); }));
    // The loop settles after the results have arrived, so the table has been laid out and the
    // first row really has a cell to look at.
    loop.settle();
    auto cell = std::dynamic_pointer_cast<VideoNewsSearchViewCell>(
        search->videoTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->name(), "fromInterfaceFile");
    EXPECT_EQ(cell->titleLabel()->text(), "灯光秀开幕");
    EXPECT_EQ(cell->selectionStyle(), ui::CellSelectionStyle::Gray);
    ASSERT_FALSE(file.owners->empty());
    for (auto* owner : *file.owners) EXPECT_EQ(owner, search.get());
}

TEST_F(VideoNewsSearchTest, AnUnloadedViewComesBackWithTheResultsWhereTheTableAndChannelBarStood) {
    auto search = openSearch();
    searchFor(search, "light");
    ASSERT_TRUE(loop.runUntil([&] { return search->videoNewsList().size() == 4; }));
    loop.settle();
    // Both offsets differ from zero and from each other, so a reload that resets one, or gives one
    // the other's value, is noticed.
    search->videoTableView()->setContentOffset(ui::Point(0, 30), ui::Animated::No);
    search->channelView()->setContentOffset(ui::Point(60, 0), ui::Animated::No);

    // Covered by another screen, the search's view goes at a memory warning.
    search->presentViewController(ui::ViewController::create(), ui::Animated::No);
    loop.settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(search->isViewLoaded());
    EXPECT_EQ(search->videoTableView(), nullptr) << "the table goes with the view";
    EXPECT_EQ(search->channelView(), nullptr);
    search->dismissViewControllerAnimated(ui::Animated::No);
    loop.settle();

    ASSERT_TRUE(search->isViewLoaded());
    EXPECT_FALSE(search->videoNewsView()->isHidden());
    // The four results come from the list the screen kept, as no new search has been made; the
    // table made with the new view only has to be filled from it.
    EXPECT_EQ(search->videoTableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(search->videoTableView()->contentOffset(), ui::Point(0, 30));
    EXPECT_EQ(search->channelView()->contentOffset(), ui::Point(60, 0));

    // A search on the reloaded view shows its loading view on that view.
    searchFor(search, "light");
    ASSERT_TRUE(search->loadingView());
    // The loading view could still belong to the view that was unloaded. It would then report that
    // it is showing while nobody sees it, so its place under the present view is checked.
    EXPECT_TRUE(search->loadingView()->isDescendantOfView(search->view().get()));
    EXPECT_FALSE(search->loadingView()->isHidden());
    ASSERT_TRUE(loop.runUntil([&] { return search->loadingView()->isHidden(); }));
}

TEST_F(VideoNewsSearchTest, ANewerSearchSupersedesAnOlderOneAndTheKeywordIsOneFormValue) {
    auto search = openSearch();
    server.route("host.old", "POST", "/Json?method=GetVedionewsByTitle&title=slow",
                 backend::Reply{.fault = backend::Fault::Hang});
    searchFor(search, "slow");
    // The slow search has to be at the server before the next one starts; one cancelled before it
    // was sent would not show what happens to a search under way.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    searchFor(search, "light");
    ASSERT_TRUE(loop.runUntil([&] { return search->videoNewsList().size() == 4; }));
    // The superseded search's request stays held at the server: its
    // operation and the queue that runs it are still at work.
    ASSERT_TRUE(loop.settleLeaving(2)) << rt::describeUnsettled();
    EXPECT_TRUE(search->loadingView()->isHidden());

    // The keyword contains the form's own separators. Put into the body as it is, it would make a
    // second field "title" with the value "light" and find the four results again; encoded, it is
    // one value that finds nothing.
    searchFor(search, "&title=light");
    ASSERT_TRUE(loop.runUntil([&] { return search->videoNewsList().empty(); }));
    std::vector<std::string> titles;
    // All fields named "title" are collected, so a keyword that split into two would show up as
    // two entries.
    for (const auto& [name, value] : server.requests().back().formPairs()) {
        if (name == "title") titles.push_back(value);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"&title=light"}));
    // The held search ends with the server; its late end changes nothing.
    server.stop();
    // Stopping the server ends the held request, and then the loop can settle fully. The end of
    // the superseded search must bring neither its results nor an old state back into the list.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(search->videoNewsList().empty());
}

TEST_F(VideoNewsSearchTest, AFailedOrRefusedSearchToastsAndKeepsTheEarlierResults) {
    auto search = openSearch();
    searchFor(search, "light");
    ASSERT_TRUE(loop.runUntil([&] { return search->videoNewsList().size() == 4; }));
    loop.settle();
    struct Case {
        const char* keyword;
        backend::Reply reply;
    };
    const Case cases[] = {
        {"broken", backend::Reply{.fault = backend::Fault::CloseWithoutReply}},
        {"refused", backend::Reply::html(R"({"errorCode":1,"errorMessage":"busy"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        sdk::Toast::clearRecord();
        // The route includes the keyword, so just this search gets the reply and the first search
        // was answered from the seed data.
        server.route("host.old", "POST", std::string("/Json?method=GetVedionewsByTitle&title=") + c.keyword, c.reply);
        searchFor(search, c.keyword);
        ASSERT_TRUE(loop.runUntil([&] { return !sdk::Toast::shownTexts().empty(); }));
        loop.settle();
        EXPECT_EQ(sdk::Toast::lastText(), VideoNewsSearchViewController::kFailureToast);
        // The two cases fail at different points: one gets no reply, the other a well-formed reply
        // with an error code. Both must leave the list of 4 untouched, so the old results may be
        // given up only once the new ones have been read.
        EXPECT_EQ(search->videoNewsList().size(), 4u);
        EXPECT_TRUE(search->loadingView()->isHidden());
    }
}

// ---- what a person sees ----

TEST_F(VideoNewsTest, GoldenVideoTabWithItsCarousel) {
    auto tab = openTab();
    loop.runUntilIdle();
    settleWithPictures();
    // Pictures are waited for first and the clock is moved on afterwards, so that animations begun
    // by their arrival are over in the snapshot as well.
    loop.advance(1);
    auto result = render::snapshotScreen("video_news_tab", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

TEST_F(VideoNewsTest, GoldenVideoNewsDetail) {
    auto detail = openDetail();
    settleWithPictures();
    loop.advance(1);
    // The snapshot takes the whole screen, so any part of the detail that moves or changes its
    // text shows up here; the result's message is passed on to say what differed.
    auto result = render::snapshotScreen("video_news_detail", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
