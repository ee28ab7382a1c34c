// The vote screen against the backend's polls: the cards of all polls, a
// poll's record fetched once and then read from the cache, one poll alone
// for a vote id, the panel opened from a card and closed after a vote, the
// error picture, back, and the pictures of a card and of a vote's results.

#include <gtest/gtest.h>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/gallery/RBImageView.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "app/share/ShareScreens.h"
#include "app/share/votes/VoteidShowView.h"
#include "app/share/votes/VoteidViewController.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/Resource.h"
#include "app/storage/stores/VoteImageStores.h"
#include "backend/Server.h"
#include "platform/net/HostMap.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Serves both to pick poll requests out of the server's log and to replace the route's reply in
// the empty-reply test, so the two cannot drift onto different endpoints.
constexpr const char* kPollListPath = "/news/main/PollNewsList";

// Each test drives the screen against an in-process backend and judges it from two sides: what the
// controller shows, and which requests the server logged. The server, the host mapping and the
// navigation stack belong to the test object, while the screen table, reachability, resources and
// global status are reached through static calls and so need resetting by hand.
class VoteScreenTest : public kit_test::ScreenTest {
protected:
    // The server must be running before its port is read for the host mapping. If it does not
    // start, ASSERT_TRUE leaves SetUp at once and gtest skips the test body, though TearDown still
    // runs. Registration follows the table's reset because present() makes the controller by name
    // from that table.
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start());
        hosts.emplace(server.port());
        openAppScreen(QV_RESOURCES_DIR);
        ScreenTable::resetForTesting();
        registerShareScreens();
    }
    // Settles the loop first, so that work a test left pending runs while the window and the
    // server still exist. The resets after it concern state shared by the whole process, such as a
    // simulated network loss or the grid channel flag, which would otherwise reach the next test.
    void TearDown() override {
        loop.settle();
        kit_test::ScreenTest::TearDown();
        ScreenTable::resetForTesting();
        sdk::Reachability::resetSimulation();
        Resource::freeResource();
        GlobalStatus::reset();
    }

    // Opens the screen as the home page does: in its own navigation stack,
    // presented over a host.
    std::shared_ptr<VoteidViewController> present(base::Dictionary properties = {}) {
        // Each call builds a new host and navigation stack and makes it the window's root, so a
        // test may call this once per case in a loop. `navigation` is kept because the tests of
        // closing look there for a screen still presented.
        auto host = ui::ViewController::create();
        navigation = ui::NavigationController::create(host);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto screen = std::dynamic_pointer_cast<VoteidViewController>(
            ScreenTable::makeScreen("VoteidViewController", properties));
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_NE(screen, nullptr);
        // The screen gets a stack of its own, apart from the host's. Tests reach it by
        // screen->navigationController() and push onto it to make the screen disappear without
        // being closed.
        auto wrapper = ui::NavigationController::create(screen);
        wrapper->setNavigationBarHidden(true);
        host->presentViewController(wrapper, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }
    // The poll-list requests and the "voteid" each asked for ("" for all).
    std::vector<std::string> pollRequests() const {
        std::vector<std::string> asked;
        for (const auto& request : server.requests()) {
            if (request.path() != kPollListPath) continue;
            // A request without the field and one with an empty field both end up as "" here. A
            // test that must tell them apart has to read the log itself, as the one for an empty
            // vote id does.
            std::string voteId;
            for (const auto& [key, value] : request.formPairs()) {
                if (key == "voteid") voteId = value;
            }
            asked.push_back(voteId);
        }
        return asked;
    }
    // Plays the end of a swipe: the offset is set first, then the pager's delegate method is
    // called by hand, since it is that call that reports the stop. Slots are 320 points wide, so
    // slot 1 stands at x = 320. The ASSERT inside leaves only this helper, not the calling test.
    void stopAtSlot(const std::shared_ptr<VoteidViewController>& screen, int slot) {
        auto pager = screen->scrollView();
        pager->scrollView()->setContentOffset({slot * 320.0, 0});
        pager->scrollViewDidEndDecelerating(*pager->scrollView());
        ASSERT_TRUE(loop.settle());
    }

    // Members are destroyed in reverse order: the navigation stack, then the host mapping, then
    // the server. The mapping made from the server's port therefore never outlives the server.
    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(VoteScreenTest, AllPollsShowAsCardsAndAPollsRecordIsFetchedOnceThenReadFromTheCache) {
    auto screen = present();
    ASSERT_EQ(screen->pages().size(), 5u);
    EXPECT_EQ(screen->pages()[0]->questionLable()->text(), "您最喜爱的城市公园是哪一座？");
    EXPECT_EQ(screen->pages()[0]->showViewBtn()->currentTitle(), "请您投票");
    EXPECT_EQ(pollRequests(), (std::vector<std::string>{""}));

    stopAtSlot(screen, 1);  // page 1
    stopAtSlot(screen, 1);  // page 1 again: answered from the cache
    EXPECT_EQ(screen->currTag(), 1);
    // The whole log is compared, so a surplus request fails too: "" came from opening the screen,
    // "102" from the first stop, and the second stop added nothing.
    EXPECT_EQ(pollRequests(), (std::vector<std::string>{"", "102"}));
    EXPECT_EQ(screen->pages()[1]->showViewBtn()->currentTitle(), "查看结果");
    EXPECT_EQ(screen->pages()[1]->resultLable()->text(), "感谢您投票");

    // A card loads its picture over a connection of its own, which settling
    // the main loop does not wait for: wait for the shown card's download.
    ASSERT_TRUE(loop.runUntil([&] { return screen->pages()[1]->imageView()->imageConnection() == nullptr; }));
    // Comes after the download has ended, so that the snapshot is compared with the shown card's
    // picture in place.
    settleWithPictures();
    const auto result = render::snapshotScreen("vote_cards", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

// Follows one vote from start to end: card button, panel, option, results, close. The card is
// checked after the panel has closed, since closing is the step this test holds responsible for
// marking it.
TEST_F(VoteScreenTest, AVoteFromTheCardsPanelShowsTheResultsAndClosingMarksTheCard) {
    auto screen = present();
    ASSERT_FALSE(screen->pages().empty());
    screen->pages()[0]->showViewBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    auto panel = screen->voteidShowResultView();
    ASSERT_NE(panel, nullptr);
    auto option = ui::query::find<ui::Button>(panel, "pollOption:1");
    ASSERT_NE(option, nullptr);
    option->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Waits for the results view itself, so the ticks counted below begin only once there is a
    // view for them to drive.
    ASSERT_TRUE(loop.runUntil([&] { return panel->showView() != nullptr; }));
    // The loop is moved on by eleven tick intervals before the labels are read, so the percentages
    // are checked at a fixed point of the view's progress and not at whatever moment the reply
    // arrived.
    for (int tick = 0; tick < 11; ++tick) loop.advance(VoteidShowResultView::kTickInterval);
    ASSERT_TRUE(panel->tongtaiasLable(1));
    EXPECT_EQ(panel->tongtaiasLable(0)->text(), "60%");
    // The two rows make up 100, in keeping with pollPercentages, which gives the last row what the
    // others leave: 100 - 60 = 40.
    EXPECT_EQ(panel->tongtaiasLable(1)->text(), "40%");
    // The counted vote's "+1" stands on the panel, over the results.
    auto message = ui::query::find<ui::Label>(panel, "message");
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isHidden());
    EXPECT_EQ(message->text(), "+1");
    const auto result = render::snapshotScreen("vote_result_panel", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;

    panel->btnClicked();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(screen->pages()[0]->showViewBtn()->currentTitle(), "查看结果");
    EXPECT_EQ(screen->pages()[0]->resultLable()->text(), "感谢您投票");
}

// Two things must be gone after leaving: the panel's "success" state, by which a counted vote is
// known, and the screen's subView, which points at the last card while the cards are up.
TEST_F(VoteScreenTest, LeavingForgetsTheCountedVoteSoTheNextCloseMarksNoCard) {
    auto screen = present();
    ASSERT_FALSE(screen->pages().empty());
    EXPECT_EQ(screen->subView(), screen->pages().back());
    screen->pages()[0]->showViewBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    auto panel = screen->voteidShowResultView();
    ASSERT_NE(panel, nullptr);
    auto option = ui::query::find<ui::Button>(panel, "pollOption:1");
    ASSERT_NE(option, nullptr);
    option->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Waits for the state and not for the results view, because the state is what leaving has to
    // clear. Without having seen "success" first, the later check for an empty state would prove
    // nothing.
    ASSERT_TRUE(loop.runUntil([&] { return panel->state001() == "success"; }));

    auto wrapper = screen->navigationController();
    ASSERT_NE(wrapper, nullptr);
    // Pushing an empty controller makes the screen disappear while it stays in the stack, so it
    // and its panel can still be examined afterwards.
    wrapper->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(panel->state001().empty());
    EXPECT_EQ(screen->subView(), nullptr);
}

TEST_F(VoteScreenTest, LeavingSlidesThePanelOutAndComingBackLoadsThePollsAfresh) {
    auto screen = present();
    ASSERT_FALSE(screen->pages().empty());
    screen->pages()[0]->showViewBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    ASSERT_NE(screen->voteidShowResultView(), nullptr);
    // 100 lies just above the lowest resting place of the panel, 88 on a 4-inch screen, so a
    // smaller y means that the panel has slid in.
    EXPECT_LT(screen->voteidShowResultView()->frame().origin.y, 100);

    auto wrapper = screen->navigationController();
    ASSERT_NE(wrapper, nullptr);
    wrapper->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    // A y equal to the screen's height puts the panel just below the visible area. It is still
    // held by the screen: leaving moves it out and does not discard it.
    EXPECT_DOUBLE_EQ(screen->voteidShowResultView()->frame().origin.y, kit::screenHeight());
    EXPECT_TRUE(screen->pages().empty());

    wrapper->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(screen->pages().size(), 5u);
    EXPECT_EQ(screen->currTag(), 0);
    // The second "" shows that coming back asks the backend for the list again. An answer from the
    // cache would leave a single entry.
    EXPECT_EQ(pollRequests(), (std::vector<std::string>{"", ""}));
}

TEST_F(VoteScreenTest, TheCardsComeFromTheTallInterfaceFileOnlyOnA568PointScreen) {
    struct Case {
        const char* device;
        ui::DeviceProfile profile;
        const char* used;
        const char* unused;
    };
    const Case cases[] = {
        {"3.5-inch", ui::DeviceProfile::iPhone35Inch(), VoteidShowView::kInterfaceFile,
         VoteidShowView::kTallInterfaceFile},
        {"4-inch", ui::DeviceProfile::iPhone4Inch(), VoteidShowView::kTallInterfaceFile,
         VoteidShowView::kInterfaceFile},
    };
    for (const auto& c : cases) {
        // The device is set before the screen is presented, as the screen picks its interface file
        // for the device it opens on.
        useDevice(c.profile);
        // The file this screen must not use holds no card and counts its loads.
        int unusedLoads = 0;
        ui::NibRegistry::add(c.unused, [&unusedLoads](ui::Responder*) {
            ++unusedLoads;
            return std::vector<std::shared_ptr<ui::View>>{};
        });
        auto screen = present();
        // The loader refers to unusedLoads, a local of this pass, so it must not stay registered
        // beyond it. It is removed ahead of the ASSERT below, which could otherwise leave the test
        // with the loader still in the registry.
        ui::NibRegistry::remove(c.unused);
        EXPECT_EQ(unusedLoads, 0) << c.device;
        EXPECT_TRUE(ui::NibRegistry::contains(c.used)) << c.device;
        ASSERT_EQ(screen->pages().size(), 5u) << c.device;
        EXPECT_EQ(screen->pages()[0]->questionLable()->text(), "您最喜爱的城市公园是哪一座？") << c.device;
        // A card fills the view's full height on both devices, so the right file alone is not
        // enough: the card must fit the screen too.
        EXPECT_EQ(screen->pages()[0]->frame().size.height, screen->view()->bounds().size.height) << c.device;
        EXPECT_EQ(screen->subView(), screen->pages().back()) << c.device;
    }
}

TEST_F(VoteScreenTest, AVoteIdShowsThatPollAloneCachedUnderItsIdAndAStopAsksNothingMore) {
    // The property alone turns the screen from the list to one poll: one page in place of five,
    // and a request for "104" in place of "".
    auto screen = present(base::Dictionary{{"voteId", "104"}});
    ASSERT_EQ(screen->pages().size(), 1u);
    EXPECT_EQ(screen->pages()[0]->questionLable()->text(), "周末您最常去哪里休闲？");
    EXPECT_EQ(pollRequests(), (std::vector<std::string>{"104"}));
    EXPECT_EQ(screen->list(), (std::vector<std::string>{"104"}));
    EXPECT_EQ(screen->scrollView()->pageControl()->numberOfPages(), 1);

    // The fetched record lists the poll alone: the cache holds it as it came.
    const auto cached = VotidCache().queryVotidDatas("104");
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, screen->firstPageDic());

    // One card: a stop of scrolling reports page 0, which needs no fetch.
    stopAtSlot(screen, 0);
    EXPECT_EQ(screen->currTag(), 0);
    EXPECT_EQ(pollRequests(), (std::vector<std::string>{"104"}));
}

TEST_F(VoteScreenTest, TheTitleBarReachesUnderTheStatusBarFromSystemSeven) {
    struct Case {
        const char* version;
        double offset;
    };
    for (const Case& c : {Case{"7.0", 20}, Case{"6.1", 0}}) {
        SCOPED_TRACE(c.version);
        useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion(c.version));
        auto screen = present();
        auto bar = ui::query::find<ui::ImageView>(screen->view(), "voteBar");
        ASSERT_NE(bar, nullptr);
        // The bar grows by the offset while the title and the back button keep their height of 44
        // and move down by it. For 7.0 that gives a bar 0 to 64 high with both controls starting
        // at 20; for 6.1 the bar ends at 44 and they start at 0.
        EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 320, 44 + c.offset));
        EXPECT_EQ(bar->image()->name(), "Public-NarBar-Image.png");
        auto title = ui::query::find<ui::Label>(screen->view(), "title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->frame(), ui::Rect(0, c.offset, 320, 44));
        EXPECT_EQ(title->text(), "投票");
        EXPECT_EQ(title->font().pointSize(), 20);
        auto back = ui::query::find<ui::Button>(screen->view(), "back");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->frame(), ui::Rect(0, c.offset, 50, 44));
        EXPECT_EQ(back->backgroundImageForState(ui::ControlState::Normal)->name(), "Public-BackBtn.png");
        EXPECT_EQ(back->backgroundImageForState(ui::ControlState::Highlighted)->name(), "Public-BackBtnOn.png");
        // The cards lie under the bar, which stays reachable over them.
        EXPECT_TRUE(ui::TouchDriver::tap(*back));
        ASSERT_TRUE(loop.settle());
    }
}

TEST_F(VoteScreenTest, ThePanelRestsWhereTheScreenPlacesItAndSlidesOutToTheScreensFoot) {
    struct Case {
        const char* device;
        ui::DeviceProfile profile;
        double restingY;
    };
    const Case cases[] = {
        {"4-inch", ui::DeviceProfile::iPhone4Inch(), 88},
        {"3.5-inch, system 7", ui::DeviceProfile::iPhone35Inch().withSystemVersion("7.0"), 68},
        {"3.5-inch, system 6", ui::DeviceProfile::iPhone35Inch().withSystemVersion("6.1"), 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        useDevice(c.profile);
        auto screen = present();
        ASSERT_FALSE(screen->pages().empty());
        screen->pages()[0]->showViewBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(loop.settle());
        auto panel = screen->voteidShowResultView();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->tag(), VoteidViewController::kPanelTag);
        EXPECT_EQ(panel->superview(), screen->view());
        // The height is a fixed 500 at rest, whatever the device, and becomes half the view's
        // height once the panel has slid out. A change to either place has to keep the two sizes
        // apart.
        EXPECT_EQ(panel->frame(), ui::Rect(0, c.restingY, kit::screenWidth(), 500));

        screen->dismissView("");
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(panel->frame(), ui::Rect(0, kit::screenHeight(), kit::screenWidth(),
                                           screen->view()->bounds().size.height / 2));
        EXPECT_EQ(screen->pages()[0]->showViewBtn()->currentTitle(), "请您投票") << "no vote: the card stays";
        // Closes this case's screen before the next pass switches the device and presents another.
        screen->popView();
        ASSERT_TRUE(loop.settle());
    }
}

// The news list's poll item opens the screen by its interface name, with
// or without a poll of its own; the home module and the news tab plainly.
TEST_F(VoteScreenTest, ThePollItemOpensTheScreenByItsInterfaceName) {
    struct Case {
        const char* entry;
        base::Dictionary properties;
        std::string nibName;
        std::size_t cards;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"plain", {}, "", 5, {""}},
        {"poll item without id", {{"nibName", "VoteidViewController"}}, "VoteidViewController", 5, {""}},
        {"poll item", {{"nibName", "VoteidViewController"}, {"voteId", "104"}}, "VoteidViewController", 1, {"104"}},
    };
    for (const auto& c : cases) {
        // The server keeps one log across all passes. Without clearing it before each
        // presentation, the second case would see {"", ""} and fail against its expected {""}.
        server.clearLog();
        auto screen = present(c.properties);
        EXPECT_EQ(screen->nibName(), c.nibName) << c.entry;
        EXPECT_EQ(screen->pages().size(), c.cards) << c.entry;
        EXPECT_EQ(pollRequests(), c.asked) << c.entry;
        screen->popView();
        EXPECT_TRUE(loop.settle());
    }
}

TEST_F(VoteScreenTest, AnEmptyVoteIdAsksForThatPollNotTheList) {
    present(base::Dictionary{{"voteId", ""}});
    // The optional keeps apart what pollRequests() merges: nullopt for a request without the
    // field, an empty string for one that sends it empty. The test expects exactly one request, of
    // the second kind.
    std::vector<std::optional<std::string>> asked;
    for (const auto& request : server.requests()) {
        if (request.path() != kPollListPath) continue;
        std::optional<std::string> voteId;
        for (const auto& [key, value] : request.formPairs()) {
            if (key == "voteid") voteId = value;
        }
        asked.push_back(voteId);
    }
    EXPECT_EQ(asked, (std::vector<std::optional<std::string>>{std::string()}));
}

TEST_F(VoteScreenTest, NoNetworkOrAnEmptyReplyShowsTheErrorPictureAndTouchingItLoadsAgain) {
    // Set before presenting, so the very first load meets the lost network. The screen then shows
    // the picture without sending a request at all.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = present();
    EXPECT_NE(screen->errorImageView()->superview(), nullptr);
    EXPECT_TRUE(pollRequests().empty());

    sdk::Reachability::resetSimulation();
    // With the network back, the reply itself is now the cause: the touch does send one request,
    // but "{}" lists no polls, so the picture stays and no card appears.
    server.route("host.old", "POST", kPollListPath, backend::Reply::html("{}"));
    // The picture is an image view that takes touches once it shows.
    EXPECT_TRUE(screen->errorImageView()->isUserInteractionEnabled());
    EXPECT_EQ(screen->errorImageView()->image()->name(), "error.png");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorImageView()));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(pollRequests().size(), 1u);
    EXPECT_NE(screen->errorImageView()->superview(), nullptr);
    EXPECT_TRUE(screen->pages().empty());
}

TEST_F(VoteScreenTest, ComingBackToTheErrorPictureLoadsThePollsAgain) {
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = present();
    ASSERT_NE(screen->errorImageView()->superview(), nullptr);

    sdk::Reachability::resetSimulation();
    auto wrapper = screen->navigationController();
    ASSERT_NE(wrapper, nullptr);
    wrapper->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    wrapper->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(screen->errorImageView()->superview(), nullptr);
    // A single entry, because the first presentation sent nothing without a network. The one
    // request is the load made on coming back.
    EXPECT_EQ(pollRequests(), (std::vector<std::string>{""}));
    EXPECT_EQ(screen->pages().size(), 5u);
}

TEST_F(VoteScreenTest, BackLeavesTheGridChannelAndClosesTheScreen) {
    present();
    GlobalStatus::enterGridChannel();
    auto back = ui::query::find<ui::Button>(window, "back");
    ASSERT_NE(back, nullptr);
    back->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Gives the closing half a second of loop time before the result is read.
    loop.advance(0.5);
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    EXPECT_FALSE(navigation->presentedViewController());
}

// Here the screen sits directly in a tab bar, with no navigation stack of its own, so back has
// nothing to pop and must dismiss the presented section as a whole.
TEST_F(VoteScreenTest, BackFromTheNewsSectionsTabClosesTheWholeSection) {
    auto host = ui::ViewController::create();
    window->setRootViewController(host);
    auto screen = std::dynamic_pointer_cast<VoteidViewController>(ScreenTable::makeScreen("VoteidViewController", {}));
    ASSERT_NE(screen, nullptr);
    auto section = ui::TabBarController::create();
    section->setViewControllers({ui::ViewController::create(), ui::ViewController::create(), ui::ViewController::create(),
                                 ui::ViewController::create(), screen});
    // Indexes count from 0, so 4 is the fifth tab, the vote screen. The controllers have to be set
    // before one of them can be selected.
    section->setSelectedIndex(4);
    host->presentViewController(section, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(screen->pages().size(), 5u);
    GlobalStatus::enterGridChannel();

    auto back = ui::query::find<ui::Button>(screen->view(), "back");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    loop.advance(0.5);
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    EXPECT_FALSE(host->presentedViewController());
}

// The counterpart of the back button's test: popSuperView() closes the screen just the same but
// must leave the grid channel flag set.
TEST_F(VoteScreenTest, TheOtherCloseKeepsTheGridChannel) {
    auto screen = present();
    GlobalStatus::enterGridChannel();
    screen->popSuperView();
    loop.advance(0.5);
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());
    EXPECT_FALSE(navigation->presentedViewController());
}

}  // namespace
