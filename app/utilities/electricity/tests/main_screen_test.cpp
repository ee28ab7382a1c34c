// The electricity main screen: its layout on both screen heights and
// systems, the entry balls, the "stop" contract, and the shake's swing on
// the virtual clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/storage/GlobalStatus.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/main/DianlinSiXinViewController.h"
#include "app/utilities/electricity/news/QVDianLiNewsListViewController.h"
#include "app/utilities/electricity/outlets/PowerNotilViewController.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/motion/Accelerometer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Runs the main screen against a simulated accelerometer, the notification centre and a test clock
// that moves only when told to. Two kinds of state decide how the screen reacts: a tap on a ball
// makes it ignore "stop" until it next appears, and diffView tells whether it counts as in front
// ("1") or left ("2"). A "stop" notification rearms the screen or silences it, and a strong enough
// sample starts a swing that moves the balls tick by tick. The accelerometer, the channel status
// and the screen table are shared between tests, so they are reset after each.
class ElectricityMainScreenTest : public electricity_test::ElectricityTest {
protected:
    // One tick of the swing.
    static constexpr double kTick = DianlinSiXinViewController::kSwingTick;

    void TearDown() override {
        GlobalStatus::reset();
        ui::Accelerometer::sharedAccelerometer().resetForTesting();
        ScreenTable::resetForTesting();
        ElectricityTest::TearDown();
    }

    // The screen made by name and presented over a plain screen.
    std::shared_ptr<DianlinSiXinViewController> openMain() {
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        registerElectricityScreens();
        auto screen = std::dynamic_pointer_cast<DianlinSiXinViewController>(
            ScreenTable::makeScreen(DianlinSiXinViewController::kClassName, {}));
        // A function that returns a value can't use ASSERT_TRUE, so a failed cast is reported here
        // and passed on as null for the caller's own ASSERT.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return screen;
    }

    // The key travels in the notification's user info as a text. The type matters, as a number in
    // its place is not recognised as the same key.
    static void postStop(const std::string& key) {
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            GridChannel::kStopNotification, {}, base::Value(base::Dictionary{{"key", base::Value(key)}}));
    }

    // Counts over the whole sound log, so a caller that wants the sounds of one tick compares the
    // counts before and after it.
    static int dings() {
        int played = 0;
        for (const auto& line : media::MediaLog::shared().lines("sound")) played += line == "play ding.wav";
        return played;
    }

    // Delivers one accelerometer sample on the main loop.
    void sample(double x, double y, double z) {
        // Only work that is already due is run; a swing started by the sample has not ticked yet
        // when this returns, and the balls can still be read at their starting points.
        ui::AccelerometerDriver::sendSample(x, y, z);
        loop.runUntilIdle();
    }

    // Centres in index order. Whole vectors are compared for exact equality, which works because
    // the positions used are multiples of an eighth and have exact binary values.
    static std::vector<double> ballXs(const DianlinSiXinViewController& screen) {
        std::vector<double> xs;
        for (std::size_t i = 0; i < 4; ++i) xs.push_back(screen.entryBall(i)->center().x);
        return xs;
    }

    std::shared_ptr<ui::ViewController> home;
};

// bianY and zhongY are the two row heights from which the small balls are placed, and largeBallY
// is the top edge of the large ball.
struct LayoutCase {
    const char* name;
    ui::DeviceProfile device;
    int bianY;
    int zhongY;
    double largeBallY;
    const char* nibName;
};

TEST_F(ElectricityMainScreenTest, StringRowsAndBallFramesFollowTheScreenHeightAndTheSystem) {
    const std::vector<LayoutCase> cases = {
        {"568, system 7", ui::DeviceProfile::iPhone4Inch(), 428, 464, 130, "DianlinSiXinNextViewController"},
        {"568, system 6", ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"), 418, 454, 110,
         "DianlinSiXinNextViewController"},
        {"480, system 7", ui::DeviceProfile::iPhone35Inch().withSystemVersion("7.0"), 368, 404, 125,
         "DianlinSiXinViewController"},
        {"480, system 6", ui::DeviceProfile::iPhone35Inch().withSystemVersion("6.1"), 318, 354, 95,
         "DianlinSiXinViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device has to be in place before the screen is made, since the nib name and the rows
        // are chosen from its height and system version.
        useDevice(c.device);
        auto screen = openMain();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->nibName(), c.nibName);
        EXPECT_EQ(screen->bianY(), c.bianY);
        EXPECT_EQ(screen->zhongY(), c.zhongY);
        // Each small ball's top lies 18 points above its row. In the first case zhongY 464 gives
        // 446 for balls 0 and 1, and bianY 428 gives 410 for balls 2 and 3.
        const double z = c.zhongY - 18;
        const double b = c.bianY - 18;
        EXPECT_EQ(screen->entryBall(0)->frame(), ui::Rect(117, z, 47, 47));
        EXPECT_EQ(screen->entryBall(1)->frame(), ui::Rect(167, z, 47, 47));
        EXPECT_EQ(screen->entryBall(2)->frame(), ui::Rect(67, b, 47, 47));
        EXPECT_EQ(screen->entryBall(3)->frame(), ui::Rect(217, b, 47, 47));
        EXPECT_EQ(screen->fireBall()->frame(), ui::Rect(70, c.largeBallY, 175, 175));
        // The last subview is drawn above its siblings.
        EXPECT_EQ(screen->view()->subviews().back(), screen->fireBall()) << "the large ball is on top";
        EXPECT_EQ(screen->entryBall(2)->tag(), 103);
        ASSERT_TRUE(screen->imageView()->image()) << "the strings are drawn";
    }
}

TEST_F(ElectricityMainScreenTest, TheScreenDrawsItsStringsBallsAndTitles) {
    auto screen = openMain();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(ui::query::findByText(screen->view(), "ruzeOstrel供电公司"));
    EXPECT_TRUE(render::snapshotScreen("electricity_main_screen", goldenOptions()));
}

TEST_F(ElectricityMainScreenTest, EachBallOpensItsEntryAndAfterATapEveryStopIsIgnoredUntilTheScreenAppears) {
    // The news: the grid channel is entered and the four channels shown.
    auto screen = openMain();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->entryBall(0)));
    loop.advance(1);
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());
    auto news = std::dynamic_pointer_cast<QVDianLiNewsListViewController>(screen->presentedViewController());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->type(), QVDianLiNewsListViewController::kNewsKind);
    EXPECT_EQ(screen->diffView(), "1");
    EXPECT_TRUE(screen->nextBool());
    // If these were heard, "0" would silence the screen and "2" would act on diffView. While
    // nextBool is set neither does anything.
    postStop("2");
    postStop("0");
    EXPECT_TRUE(screen->showShake()) << "every stop is ignored after a tap";
    screen->dismissViewControllerAnimated(ui::Animated::No);
    loop.advance(1);
    EXPECT_FALSE(screen->nextBool()) << "cleared as the screen appears again";
    EXPECT_TRUE(GlobalStatus::stayInGridChannel()) << "the news list does not leave the channel";

    // The outage notices: kind 4, and the screen counts as left.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->entryBall(1)));
    // Opening the notices sets diffView to "2", unlike opening the news above, which leaves it at
    // "1".
    loop.advance(1);
    auto notices = std::dynamic_pointer_cast<QVDianLiNewsListViewController>(screen->presentedViewController());
    ASSERT_TRUE(notices);
    EXPECT_EQ(notices->type(), QVDianLiNewsListViewController::kOutageKind);
    EXPECT_EQ(screen->diffView(), "2");
    // A "2" that was heard would turn diffView back to "1", so the unchanged "2" shows that it was
    // ignored.
    postStop("2");
    EXPECT_EQ(screen->diffView(), "2") << "the child's own stop arrives while taps are ignored";
    screen->dismissViewControllerAnimated(ui::Animated::No);
    loop.advance(1);

    // The outlets, in a navigation controller with a hidden bar.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->entryBall(3)));
    loop.advance(1);
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(std::dynamic_pointer_cast<PowerNotilViewController>(navigation->topViewController()));
    EXPECT_EQ(screen->diffView(), "2");

    // Back in front, the screen still counts as left: "stop" "1" puts the
    // balls back but no longer makes it hear the accelerometer.
    screen->dismissViewControllerAnimated(ui::Animated::No);
    loop.advance(1);
    EXPECT_FALSE(screen->nextBool());
    // nextBool is clear, so this "stop" is heard and moves the balls, but rearming also depends on
    // diffView, which still says "2".
    postStop("1");
    EXPECT_EQ(screen->diffView(), "2");
    EXPECT_FALSE(ui::Accelerometer::sharedAccelerometer().delegate());
    EXPECT_EQ(screen->entryBall(0)->center(), ui::Point(85, 428));
}

TEST_F(ElectricityMainScreenTest, TheComingSoonAndLargeBallsOpenNothingAndLeaveStopIgnoredWhileInFront) {
    auto screen = openMain();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->entryBall(2)));
    ASSERT_TRUE(loop.settle());
    // The alert is looked up from the window, not from the screen's own view.
    auto alert = ui::query::find<QVAlertView>(window);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), "提示");
    EXPECT_EQ(alert->messageLabel()->text(), "敬请期待");
    ASSERT_EQ(alert->buttons().size(), 1u);
    EXPECT_EQ(alert->buttons()[0]->currentTitle(), "确定");
    EXPECT_FALSE(screen->presentedViewController());
    // diffView changes although no screen was opened: the tap alone makes this screen count as
    // left.
    EXPECT_EQ(screen->diffView(), "2");
    ASSERT_TRUE(ui::TouchDriver::tap(*alert->buttons()[0]));
    ASSERT_TRUE(loop.settle());

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->fireBall()));
    postStop("2");
    EXPECT_EQ(screen->diffView(), "2") << "ignored while the screen stays in front";
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());

    // The appearance is called by hand, because nothing covered the screen and so nothing would
    // make it appear again. It lifts the ignoring of "stop", after which "2" is heard and turns
    // diffView to "1".
    screen->viewWillAppear(false);
    postStop("2");
    EXPECT_EQ(screen->diffView(), "1") << "after appearing, key 2 marks the screen in front again";
}

TEST_F(ElectricityMainScreenTest, StopOneRearmsTheScreenOtherKeysStopItAndBackLeavesTheChannel) {
    auto screen = openMain();
    ASSERT_TRUE(screen);
    auto& accelerometer = ui::Accelerometer::sharedAccelerometer();
    EXPECT_EQ(accelerometer.delegate(), screen) << "the screen in front hears the accelerometer";

    postStop("0");
    EXPECT_FALSE(accelerometer.delegate());
    // A sample this strong starts a swing when the screen is listening, as the swing tests below
    // show; here it has nobody to reach.
    sample(2, 0, 0);
    EXPECT_FALSE(screen->isSwinging());

    // The key is a text: the number 1 is no "1" and stops the screen again.
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        GridChannel::kStopNotification, {}, base::Value(base::Dictionary{{"key", base::Value(1)}}));
    // The delegate was already gone after "0", so what this shows is that the number did not rearm
    // the screen as the text "1" does next.
    EXPECT_FALSE(accelerometer.delegate());

    postStop("1");
    EXPECT_EQ(accelerometer.delegate(), screen);
    EXPECT_TRUE(screen->showShake());
    // The rest points differ from the places the balls load in. With rows at 428 and 464, ball 0
    // loads centred at (140.5, 469.5) and rests at (85, 428).
    EXPECT_EQ(screen->entryBall(0)->center(), ui::Point(85, 428)) << "balls at the swing's rest points";
    EXPECT_EQ(screen->entryBall(2)->center(), ui::Point(185, 464));
    EXPECT_EQ(screen->entryBall(3)->center(), ui::Point(235, 428));

    // The channel is entered by hand, since no ball was tapped here, so that the back button has a
    // channel to leave.
    GlobalStatus::enterGridChannel();
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(screen->view(), "backButton")));
    loop.advance(1);
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    EXPECT_FALSE(home->presentedViewController());
    EXPECT_FALSE(accelerometer.delegate()) << "a screen that went stops listening";
    // Once the test drops its own reference the weak pointer has to expire; an observer, a timer
    // or the accelerometer holding the screen strongly would keep it alive.
    std::weak_ptr<DianlinSiXinViewController> gone = screen;
    screen.reset();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(gone.expired());
    postStop("1");  // nobody observes any more, and nothing breaks
}

TEST_F(ElectricityMainScreenTest, AViewLoadedAgainObservesStopAgainAndHearsTheAccelerometerAgain) {
    auto screen = openMain();
    ASSERT_TRUE(screen);
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Taken with the view loaded, so the count already includes the observation made by the first
    // load.
    const std::size_t observers = centre.observerCount();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->entryBall(0)));
    loop.advance(1);
    ASSERT_TRUE(screen->presentedViewController());
    // The view can be unloaded because the news list covers the screen; dismissing that list then
    // loads the view a second time.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    screen->dismissViewControllerAnimated(ui::Animated::No);
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(screen->isViewLoaded());

    EXPECT_EQ(centre.observerCount(), observers + 1) << "each load observes stop";
    EXPECT_EQ(screen->diffView(), "1");
    auto& accelerometer = ui::Accelerometer::sharedAccelerometer();
    EXPECT_EQ(accelerometer.delegate(), screen);

    // Heard once per load, each "stop" still leaves one outcome.
    postStop("0");
    EXPECT_FALSE(accelerometer.delegate());
    postStop("1");
    EXPECT_EQ(accelerometer.delegate(), screen);
    EXPECT_TRUE(screen->showShake());
    sample(2, 0, 0);
    EXPECT_TRUE(screen->isSwinging());
}

TEST_F(ElectricityMainScreenTest, AShakeSwingsTheBallsEightyTicksWithTwoDingsAndThenAcceptsShakesAgain) {
    auto screen = openMain();
    ASSERT_TRUE(screen);
    // The axes are judged one by one, not by the length of the vector: this sample is about 1.57 g
    // long and is refused, while 1.5 g on z alone is accepted at the end of the test.
    sample(0.2, 1.2, -1.0);
    EXPECT_FALSE(screen->isSwinging()) << "1.2 g is not over the threshold";
    // The sign doesn't matter, so -1.3 on one axis is enough. The -1.0 on z stays below the
    // threshold.
    sample(0.2, -1.3, -1.0);
    ASSERT_TRUE(screen->isSwinging());
    EXPECT_EQ(ballXs(*screen), (std::vector<double>{85, 135, 185, 235}));
    EXPECT_EQ(screen->pos1(), ui::Point(6.75, 0)) << "the first left speed";
    EXPECT_EQ(screen->pos44(), ui::Point(9, 0)) << "the last right speed";

    std::vector<int> restTicks;
    std::vector<int> dingTicks;
    int tick = 0;
    // The bound of 200 ends the loop if the swing never stops, and the check for 80 ticks then
    // fails instead of the test hanging.
    while (screen->isSwinging() && tick < 200) {
        const int before = dings();
        loop.advance(kTick);
        ++tick;
        if (dings() > before) dingTicks.push_back(tick);
        // A swing ends when all four balls are back at their rest points, so the gaps between the
        // recorded ticks are the lengths of the swings.
        if (ballXs(*screen) == std::vector<double>{85, 135, 185, 235}) restTicks.push_back(tick);
        if (tick == 30) {
            sample(3, 0, 0);  // a shake mid-swing changes nothing
        }
    }
    // 12 + 12 + 12 + 12 + 16 + 16 = 80. The extra shake at tick 30 would lengthen this if it
    // restarted the swing.
    EXPECT_EQ(tick, 80);
    EXPECT_EQ(restTicks, (std::vector<int>{12, 24, 36, 48, 64, 80})) << "swings of 12, 12, 12, 12, 16 and 16 ticks";
    // Ticks 6 and 18 are the middles of the first two swings; the later swings are silent.
    EXPECT_EQ(dingTicks, (std::vector<int>{6, 18}));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(screen->leftSpeed(i), 0.0f) << i;
    EXPECT_TRUE(screen->showShake());
    EXPECT_EQ(screen->S(), 3.0f);

    sample(0, 0, 1.5);
    EXPECT_TRUE(screen->isSwinging()) << "shakes are accepted again";
}

TEST_F(ElectricityMainScreenTest, ATapMidSwingStopsTheBallsWhereTheyAreAndTheNextShakePutsThemBackFirst) {
    auto screen = openMain();
    ASSERT_TRUE(screen);
    sample(2, 0, 0);
    for (int i = 0; i < 3; ++i) loop.advance(kTick);
    const auto stopped = ballXs(*screen);
    // Each ball has its own speed, growing to the right: 6.75, 9.375, 12 and 14.625 points a tick.
    // After three ticks ball 0 is at 85 - 20.25 = 64.75 and ball 3 at 235 - 43.875 = 191.125.
    EXPECT_EQ(stopped, (std::vector<double>{64.75, 106.875, 149, 191.125}));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->fireBall()));
    EXPECT_FALSE(screen->isSwinging());
    loop.advance(1);
    // The clock has moved far beyond one tick, so a timer left running would have changed the
    // positions.
    EXPECT_EQ(ballXs(*screen), stopped);
    EXPECT_TRUE(screen->showShake());

    sample(2, 0, 0);
    EXPECT_EQ(ballXs(*screen), (std::vector<double>{85, 135, 185, 235}));
    EXPECT_EQ(screen->entryBall(0)->center().y, 428);
    loop.advance(kTick);
    // The first step starts from the rest point: 85 - 6.75 = 78.25. Had the balls gone on from
    // where they stopped, ball 0 would be at 58.
    EXPECT_EQ(screen->entryBall(0)->center().x, 78.25);
}

}  // namespace
