// The smart-traffic module's more menu and topic filter: the two settings
// files they write and what the road-report requests then carry, the rows'
// screens, and the back button that closes the module.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/traffic/TrafficScreens.h"
#include "app/traffic/client/RankingPostData.h"
#include "app/traffic/list/TrafficByLocationParameter.h"
#include "app/traffic/main/NorvektTrafficMainViewController.h"
#include "app/traffic/more/ScreeningMainViewController.h"
#include "app/traffic/more/SittingTopicViewController.h"
#include "app/traffic/more/TrafficSettingFiles.h"
#include "app/traffic/tabbar/TrafficTabBarViewController.h"
#include "app/traffic/tests/traffic_fixture.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"
#include "platform/sdk/speech/SpeechUtility.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"

namespace {

// Drives the more menu, the topic filter and the tab bar with taps on a virtual loop, then reads
// the outcome in three places: the settings files on disk, the values RankingPostData builds from
// them, and the navigation stack. The tests count on starting with neither settings file, because
// opening a screen is what creates its file. Both screens write a tap through to disk at once, so
// a newly opened screen or the next request sees it without any save step.
class TrafficMoreTest : public traffic_test::TrafficScreenTest {
protected:
    void SetUp() override {
        traffic_test::TrafficScreenTest::SetUp();
        registerTrafficScreens();
    }

    void resetState() override {
        traffic_test::TrafficScreenTest::resetState();
        traffic_test::resetBroadcastState();
    }

    // Builds a new menu on each call, so a second call within a test stands for a later opening
    // that reads the stored tag again.
    std::shared_ptr<ScreeningMainViewController> openMenu() {
        auto menu = ScreeningMainViewController::create();
        showInNavigation(menu);
        return menu;
    }

    std::shared_ptr<SittingTopicViewController> openFilter() {
        auto filter = SittingTopicViewController::create();
        showInNavigation(filter);
        // Laid out at once because topicSwitch looks its cells up in the table, and a table
        // returns only cells it has already built.
        filter->listTable()->layoutIfNeeded();
        return filter;
    }

    // Finds the switch by position, as the last subview of the cell's content view, so a view
    // added after it in the cell would break the lookup. Gives null when the table has no cell for
    // the row or that last view is not a button.
    static std::shared_ptr<ui::Button> topicSwitch(const SittingTopicViewController& filter, long row) {
        auto cell = filter.listTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        return cell ? std::dynamic_pointer_cast<ui::Button>(cell->contentView()->subviews().back()) : nullptr;
    }

    static bool fileExists(const std::string& path) { return fnd::FileManager::defaultManager().fileExistsAtPath(path); }

    std::string openedName() const {
        auto top = navigation->topViewController();
        auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(top);
        // A placeholder reports the name of the screen it stands in for, so a row can be checked
        // whether or not its real screen was built.
        return placeholder ? placeholder->screenClassName() : top->className();
    }
};

}  // namespace

TEST_F(TrafficMoreTest, TheFirstOpeningSwitchesDoNotDisturbOnAndTheSwitchRewritesTheFile) {
    // Has to come before openMenu, which creates the file and so turns the setting on.
    EXPECT_FALSE(RankingPostData::doNotDisturbIsOn()) << "before the first opening requests carry no \"long\"";
    auto menu = openMenu();
    EXPECT_EQ(menu->titleLabel()->text(), "更多");
    EXPECT_EQ(traffic_settings::loadOrCreateCloseTag(), "1");
    EXPECT_TRUE(RankingPostData::doNotDisturbIsOn());
    // Selected means on here, matching a stored "1"; the topic switches below work the other way
    // round.
    EXPECT_TRUE(menu->selectBtn()->isSelected());

    const auto stored = [] {
        auto file = fnd::dictionaryWithContentsOfFile(traffic_settings::doNotDisturbFilePath());
        return file && file->findString("closeTag") ? *file->findString("closeTag") : std::string("<none>");
    };
    ASSERT_TRUE(ui::TouchDriver::tap(*menu->selectBtn()));
    EXPECT_EQ(stored(), "0");
    EXPECT_FALSE(menu->selectBtn()->isSelected());
    EXPECT_FALSE(RankingPostData::doNotDisturbIsOn());
    ASSERT_TRUE(ui::TouchDriver::tap(*menu->selectBtn()));
    EXPECT_EQ(stored(), "1");

    // A stored "0" is kept at the next opening.
    ASSERT_TRUE(traffic_settings::writeCloseTag("0"));
    auto again = openMenu();
    EXPECT_FALSE(again->selectBtn()->isSelected());
    EXPECT_EQ(stored(), "0");
}

TEST_F(TrafficMoreTest, TheTopicFilterCreatesTheNamedTopicsAndFlipsOneAtATime) {
    // With no file the codes come out as "0", not as an empty string.
    EXPECT_EQ(RankingPostData::topicCodes(), "0");
    auto filter = openFilter();
    EXPECT_EQ(filter->titleLabel()->text(), "话题过滤");
    EXPECT_EQ(RankingPostData::topicCodes(), "1,2,3,4,5,6,7") << "code 0 is not in the new file";
    // Eight rows against seven codes: row 0 stands for code 0, which has no entry until its switch
    // is tapped.
    EXPECT_EQ(filter->listTable()->numberOfRowsInSection(0), 8);

    auto accidents = topicSwitch(*filter, 2);
    ASSERT_TRUE(accidents);
    // A selected switch means the topic is filtered out, so an unselected one is shown and its
    // code is sent. Row and code share a number: tapping row 2 takes 2 out of the list.
    EXPECT_FALSE(accidents->isSelected()) << "shown";
    ASSERT_TRUE(ui::TouchDriver::tap(*accidents));
    EXPECT_TRUE(accidents->isSelected());
    EXPECT_EQ(RankingPostData::topicCodes(), "1,3,4,5,6,7");

    // The first row's switch adds code 0 to the file: off, then on.
    auto none = topicSwitch(*filter, 0);
    ASSERT_TRUE(ui::TouchDriver::tap(*none));
    // The missing entry counted as shown, so the first tap stores "0" and the second stores "1".
    EXPECT_EQ(*fnd::dictionaryWithContentsOfFile(traffic_settings::topicFilePath())->findString("0"), "0");
    ASSERT_TRUE(ui::TouchDriver::tap(*none));
    EXPECT_EQ(*fnd::dictionaryWithContentsOfFile(traffic_settings::topicFilePath())->findString("0"), "1");
    // Code 0 comes last although it is the lowest, because it entered the file after the others
    // and the list is not sorted.
    EXPECT_EQ(RankingPostData::topicCodes(), "1,3,4,5,6,7,0");

    // Every topic off: requests send "0".
    for (long row = 0; row < 8; ++row) {
        auto toggle = topicSwitch(*filter, row);
        // A tap flips, so rows already off are passed over; tapping row 2 again would bring it
        // back.
        if (!toggle->isSelected()) {
            ASSERT_TRUE(ui::TouchDriver::tap(*toggle));
        }
    }
    EXPECT_EQ(RankingPostData::topicCodes(), "0");

    // A new filter shows the stored state.
    auto reopened = openFilter();
    EXPECT_TRUE(topicSwitch(*reopened, 5)->isSelected());
}

// A tap changes an existing file only. The file is removed after openFilter, since the opening
// itself would create it again.
TEST_F(TrafficMoreTest, ASwitchTapWithTheFileGoneLeavesNoFileBehind) {
    auto filter = openFilter();
    ASSERT_TRUE(fnd::FileManager::defaultManager().removeItemAtPath(traffic_settings::topicFilePath()));
    ASSERT_TRUE(ui::TouchDriver::tap(*topicSwitch(*filter, 3)));
    EXPECT_FALSE(fileExists(traffic_settings::topicFilePath()));
}

TEST_F(TrafficMoreTest, TheRowsOpenTheirScreensAndMyTopicsAsksForTheUser) {
    auto menu = openMenu();
    struct Case {
        long section;
        const char* opens;
    };
    for (const Case c : {Case{1, "RankingViewController"}, Case{2, "SittingTopicViewController"}}) {
        ASSERT_TRUE(ui::TableDriver::tapRow(menu->listTable(), ui::IndexPath::forRow(0, c.section)));
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(openedName(), c.opens);
        // Back to the menu before the next case, whose tap needs the menu's table on screen.
        navigation->popViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }

    // Nobody signed in: the sign-in screen, presented.
    ASSERT_TRUE(ui::TableDriver::tapRow(menu->listTable(), ui::IndexPath::forRow(0, 0)));
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    // The sign-in screen comes in a navigation controller of its own and is presented, which is
    // why the menu's stack still holds one screen below.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(presented->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->isComeFromTraffic()) << "the sign-in screen keeps its own layout";
    EXPECT_EQ(login->backType(), 0u);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    menu->dismissViewControllerAnimated(ui::Animated::No);
    loop.advance(1);
    ASSERT_TRUE(loop.settle());

    // The same row is tapped again, so being signed in is the only difference between the two
    // outcomes.
    signIn("5001");
    ASSERT_TRUE(ui::TableDriver::tapRow(menu->listTable(), ui::IndexPath::forRow(0, 0)));
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(openedName(), "TrafficMyTopicController");
}

TEST_F(TrafficMoreTest, BackClosesTheModuleAndTheMainScreenStopsItsVoiceAndTimers) {
    sdk::SpeechUtility::createUtility("appid=test,timeout=20000");
    // The plain screen only serves to present the module, so the last check can tell that the
    // module's whole stack went and not just its top screen.
    showInNavigation(ui::ViewController::create());
    auto module = TrafficTabBarViewController::create();
    auto stack = ui::NavigationController::create(module);
    stack->setNavigationBarHidden(true);
    navigation->presentViewController(stack, ui::Animated::No);
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    auto main = std::dynamic_pointer_cast<NorvektTrafficMainViewController>(module->viewControllers()[0]);
    ASSERT_TRUE(main);
    // The map must be ticking now, or finding it stopped at the end would prove nothing.
    ASSERT_TRUE(main->trafficMapView()->isTicking());

    ASSERT_TRUE(ui::TouchDriver::tap(*module->barButtons()[1]));
    ASSERT_TRUE(loop.settle());
    auto menu = std::dynamic_pointer_cast<ScreeningMainViewController>(module->selectedViewController());
    ASSERT_TRUE(menu);
    // Listening starts before the tap so the notification cannot be missed. The name has to match
    // the posted one letter for letter, odd spelling included.
    fnd::testing::NotificationRecorder closing("dissmisNorvektTraffic");
    ASSERT_TRUE(ui::TouchDriver::tap(*menu->leftButton()));
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(closing.count(), 1u);
    // The test still holds the main screen, so its map stopped because the module closed and not
    // because it was destroyed.
    EXPECT_FALSE(main->trafficMapView()->isTicking());
    EXPECT_FALSE(navigation->presentedViewController()) << "the whole module is gone";
}
