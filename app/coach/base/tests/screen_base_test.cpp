/*
 * Tests what the plain and table bases share: title, back button, bar look, scroll sizing,
 * keyboard events, background tap and spinner. A screen's hook answers are set first; then it is
 * either presented, so that its appearance code applies the look, or handed straight to one
 * helper. Results are read from the navigation item, the bars, view frames and the animation log.
 * The registered tab container, device profile and animation log are shared state, so tests set,
 * scope or clear them before relying on them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/base/bus_tickets_BasetTableViewController.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "base_fixture.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace coach_base_test;

namespace {

using Ops = ViewControllerBusTickets;

// Adds the two things these tests need beyond the shared fixture: a screen inside a registered tab
// container, and a way to get at its back button.
class ScreenBaseTest : public BaseTest {
protected:
    // A container registered as the module root, on screen, whose one tab
    // is a navigation controller around `screen`.
    std::shared_ptr<bus_tickets_TabBarViewController> showInModule(const std::shared_ptr<ui::ViewController>& screen) {
        // The container is registered before it becomes the window's root, so it can already be
        // found when the screen's appearance code runs. finish() then lets that appearance end
        // before the caller reads the bars.
        auto container = bus_tickets_TabBarViewController::create();
        container->setViewControllers({ui::NavigationController::create(screen)});
        container->setSelectedIndex(0);
        bus_tickets_ThemeMgr::instance()->setRootTabVC(container);
        window->setRootViewController(container);
        finish();
        return container;
    }

    // Null both when there is no left item and when the item holds no button as its custom view,
    // as with an item made from a title only.
    std::shared_ptr<ui::Button> backButton(ui::ViewController& screen) {
        auto item = screen.navigationItem()->leftBarButtonItem();
        return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    }
};

}  // namespace

TEST_F(ScreenBaseTest, ATextTitleWinsOverAnImageAndAScreenWithoutEitherShowsAnEmptyImage) {
    auto screen = HookScreen::create();
    screen->titleText = "舱位";
    screen->titleImage = "bus_tickets_orderdashboard_title.png";
    presentInNavigation(screen);
    auto label = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "舱位");
    EXPECT_EQ(label->textColor(), ui::Color::whiteColor());
    EXPECT_TRUE(screen->navigationItem()->hidesBackButton());

    screen->titleText.reset();
    // The screen has already appeared, so the look is applied again by hand. This also shows that
    // a second pass replaces the label from the first one instead of keeping it.
    Ops::customizeView(*screen);
    auto image = std::dynamic_pointer_cast<ui::ImageView>(screen->navigationItem()->titleView());
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->image());
    EXPECT_EQ(image->image(), ui::Image::imageNamed("bus_tickets_orderdashboard_title.png"));
    EXPECT_TRUE(screen->navigationController()->navigationBar()->backgroundImage(ui::BarMetrics::Default))
        << "the bar shows the base's picture";
}

TEST_F(ScreenBaseTest, AModuleRootClosesTheModuleAndAnyOtherScreenPops) {
    struct Case {
        std::optional<std::string> titleImage;
        bool shareBool;
        bool closes;
    };
    // The title picture decides whether a screen counts as a module root. The first three names
    // close the module; the detail picture and a missing one merely pop, unless shareBool is set.
    const Case cases[] = {
        {"bus_tickets_orderdashboard_title.png", false, true},
        {"bus_tickets_myorders_ordermgr_title.png", false, true},
        {"bus_tickets_kb_title.png", false, true},
        {"bus_tickets_kbdetail_title.png", false, false},
        {std::nullopt, false, false},
        // Presented in a navigation controller of its own: always closes.
        {"bus_tickets_kbdetail_title.png", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titleImage.value_or("(none)") + (c.shareBool ? " shared" : ""));
        auto first = HookScreen::create();
        auto navigation = presentInNavigation(first);
        auto screen = HookScreen::create();
        screen->backImage = "bus_tickets_navbar_leftarrow_white.png";
        screen->titleImage = c.titleImage;
        screen->setShareBool(c.shareBool);
        // The screen is pushed over another one so that the two outcomes leave different traces: a
        // pop uncovers the first screen in a navigation that is still presented, while a close
        // takes the navigation away whole.
        navigation->pushViewController(screen, ui::Animated::No);
        finish();
        auto back = backButton(*screen);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->frame().size, ui::Size(12, 21));
        ASSERT_TRUE(ui::TouchDriver::tap(*back));
        finish();
        if (c.closes) {
            EXPECT_FALSE(root->presentedViewController()) << "the module closed";
            // Both screens are still in the stack, so the module was dismissed without popping
            // anything first.
            EXPECT_EQ(navigation->viewControllers().size(), 2u);
        } else {
            EXPECT_EQ(root->presentedViewController(), navigation);
            EXPECT_EQ(navigation->topViewController(), first) << "popped one screen";
        }
    }
}

TEST_F(ScreenBaseTest, AScreensOwnBackAnswerReplacesThePopButNotTheModuleClose) {
    struct Case {
        std::optional<std::string> titleImage;
        bool shareBool;
        int ownBacks;
    };
    // The screen's own answer is reached only when neither the title picture nor shareBool asks
    // for a close; in the last two cases the close wins and the counter stays 0.
    const Case cases[] = {
        {std::nullopt, false, 1},
        {"bus_tickets_orderdashboard_title.png", false, 0},
        {std::nullopt, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titleImage.value_or("(none)") + (c.shareBool ? " shared" : ""));
        auto first = HookScreen::create();
        auto navigation = presentInNavigation(first);
        auto screen = HookScreen::create();
        screen->backImage = "bus_tickets_navbar_leftarrow_white.png";
        screen->titleImage = c.titleImage;
        screen->setShareBool(c.shareBool);
        screen->ownBack = true;
        navigation->pushViewController(screen, ui::Animated::No);
        finish();
        ASSERT_TRUE(backButton(*screen));
        ASSERT_TRUE(ui::TouchDriver::tap(*backButton(*screen)));
        finish();
        EXPECT_EQ(screen->ownBacks, c.ownBacks);
        EXPECT_EQ(navigation->viewControllers().size(), 2u) << "nothing popped";
        // Compares two truths: the navigation must still be presented exactly when the screen
        // answered the tap itself, and be gone when it did not.
        EXPECT_EQ(root->presentedViewController() == navigation, c.ownBacks == 1);
    }
}

TEST_F(ScreenBaseTest, ALeftItemAlreadyThereIsKeptAndBeforeSystem7TheBackButtonIsWider) {
    auto screen = HookScreen::create();
    screen->backImage = "bus_tickets_navbar_leftarrow_white.png";
    // The screen also names a back picture, so without the check for an existing item this one
    // would be replaced.
    auto own = ui::BarButtonItem::createWithTitle("mine");
    screen->navigationItem()->setLeftBarButtonItem(own);
    presentInNavigation(screen);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), own);

    auto current = HookScreen::create();
    current->backImage = "bus_tickets_navbar_leftarrow_white.png";
    // Called on a screen that is in no navigation controller: the back button is still made, since
    // it goes on the screen's own navigation item.
    Ops::customizeView(*current);
    ASSERT_TRUE(backButton(*current));
    EXPECT_EQ(backButton(*current)->frame(), ui::Rect(0, 10, 12, 21));

    // The profile stays in force until the end of the test, so the system 7 button above has to be
    // made before this line.
    ui::ScopedDeviceProfile old(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    auto older = HookScreen::create();
    older->backImage = "bus_tickets_navbar_leftarrow_white.png";
    Ops::customizeView(*older);
    auto back = backButton(*older);
    ASSERT_TRUE(back);
    // The extra width is the left inset: 10 + 12 = 22, which leaves the picture its 12 points and
    // widens only the area that takes taps.
    EXPECT_EQ(back->frame(), ui::Rect(10, 10, 22, 21));
    EXPECT_EQ(back->imageEdgeInsets(), ui::EdgeInsets(0, 10, 0, 0));
}

TEST_F(ScreenBaseTest, TranslucencyAndTheTabBarBorderFollowTheFullScreenHooks) {
    struct Case {
        bool fullScreen;
        std::optional<bool> tabBarTransparent;
        bool translucent;
        double borderAlpha;
    };
    // With no value set, the tab bar hook of HookScreen repeats the full-screen answer. The second
    // case splits the two: the tab bar border goes to 0.9 while the navigation bar stays opaque,
    // so each must follow its own hook.
    const Case cases[] = {
        {true, std::nullopt, true, 0.9},
        {false, true, false, 0.9},
        {false, false, false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fullScreen << " " << c.tabBarTransparent.value_or(false));
        auto screen = HookScreen::create();
        screen->fullScreen = c.fullScreen;
        screen->tabBarTransparent = c.tabBarTransparent;
        // Each round registers a new container in place of the last one, and the lookup at the end
        // of the round must find this one.
        auto container = showInModule(screen);
        EXPECT_EQ(screen->navigationController()->navigationBar()->isTranslucent(), c.translucent);
        // The colour is optional, so this has to stop the test before the next line dereferences
        // it.
        ASSERT_TRUE(container->tabBar()->borderBackgroundColor());
        EXPECT_EQ(*container->tabBar()->borderBackgroundColor(),
                  ui::Color::whiteColor().colorWithAlphaComponent(c.borderAlpha));
        EXPECT_EQ(screen->edgesForExtendedLayout(), c.fullScreen ? ui::RectEdge::All : ui::RectEdge::None);
        EXPECT_EQ(bus_tickets_TabBarViewController::bus_tickets_tabBarViewController(*screen), container);
    }

    // On an ordinary navigation stack, with no container registered, the bar
    // still follows the screen.
    bus_tickets_ThemeMgr::instance()->setRootTabVC(nullptr);
    for (const bool fullScreen : {true, false}) {
        auto screen = HookScreen::create();
        screen->fullScreen = fullScreen;
        auto navigation = presentInNavigation(screen);
        EXPECT_EQ(navigation->navigationBar()->isTranslucent(), fullScreen);
    }
}

TEST_F(ScreenBaseTest, TheScrollContainerIsSizedToTheDeviceTheBarsAndTheExtraBottom) {
    struct Case {
        const char* what;
        ui::DeviceProfile device;
        bool fullScreen;
        bool showsTabBar;
        long extraBottom;
        long contentHeight;
        ui::Rect frame;
        ui::Size content;
    };
    const auto tall = ui::DeviceProfile::iPhone4Inch();
    const auto small = ui::DeviceProfile::iPhone35Inch();
    // On system 7 without full screen, 64 points come off the height: 568 - 64 = 504 in the third
    // case. In the second, 480 - 64 - 49 for the tab bar - 50 extra = 317. Before system 7 a full
    // screen still loses 20: 480 - 20 = 460. Content heights of 0 and -5 both end as 460, while
    // 700 is kept.
    const Case cases[] = {
        {"full screen, tall, system 7: the tab bar is not taken off", tall, true, true, 0, 0, {0, 0, 320, 568}, {320, 460}},
        {"3.5-inch, tab bar, extra bottom 50", small, false, true, 50, 0, {0, 0, 320, 317}, {320, 460}},
        {"tall without the tab bar", tall, false, false, 0, 700, {0, 0, 320, 504}, {320, 700}},
        {"full screen before system 7", small.withSystemVersion("6.1"), true, false, 0, -5, {0, 0, 320, 460}, {320, 460}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be in place before the helper runs, because the sizes come from the current device;
        // it is undone at the end of each round.
        ui::ScopedDeviceProfile device(c.device);
        auto screen = HookScreen::create();
        // The small starting frame matches no expected one, so a helper that did nothing would
        // fail in each case.
        screen->scroll = ui::ScrollView::create(ui::Rect(0, 0, 10, 10));
        screen->fullScreen = c.fullScreen;
        screen->showsTabBar = c.showsTabBar;
        screen->extraBottom = c.extraBottom;
        screen->contentHeight = c.contentHeight;
        // The screen is never shown here, so the result cannot come from a laid-out view; it rests
        // on the hooks and the device profile.
        Ops::autoAdjustScrollView(*screen);
        EXPECT_EQ(screen->scroll->frame(), c.frame);
        EXPECT_EQ(screen->scroll->contentSize(), c.content);
        EXPECT_EQ(screen->scroll->scrollIndicatorFlashes(), 1);
    }
}

TEST_F(ScreenBaseTest, KeyboardEventsReachTheScreenUntilItUnregisters) {
    auto screen = HookScreen::create();
    Ops::registerKeyboardEvents(screen);
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // 352 + 216 = 568, a keyboard resting on the bottom edge of the tall screen.
    const ui::Rect end(0, 352, 320, 216);
    centre.postNotificationName(ui::kKeyboardDidShowNotification, {},
                                base::Dictionary{{ui::kKeyboardFrameEndUserInfoKey,
                                                  base::Value(std::make_shared<ui::RectValue>(end))}});
    centre.postNotificationName(ui::kKeyboardWillShowNotification);
    centre.postNotificationName(ui::kKeyboardWillChangeFrameNotification);
    centre.postNotificationName(ui::kKeyboardWillHideNotification);
    // Four events are posted but three arrive. Despite its name, the keyboardWillShow hook hears
    // did-show and will-change-frame, and the will-show event is not passed on at all.
    EXPECT_EQ(screen->shown, (std::vector<std::string>{ui::kKeyboardDidShowNotification,
                                                        ui::kKeyboardWillChangeFrameNotification}));
    EXPECT_EQ(screen->hidden, (std::vector<std::string>{ui::kKeyboardWillHideNotification}));

    fnd::Notification withFrame{ui::kKeyboardDidShowNotification, {},
                                base::Dictionary{{ui::kKeyboardFrameEndUserInfoKey,
                                                  base::Value(std::make_shared<ui::RectValue>(end))}}};
    EXPECT_EQ(Ops::currentKeyboardFrameByNotification(withFrame), end);

    // The counts below must stay at 2 and 1, the values reached before unregistering, although
    // both kinds of event are posted again.
    Ops::unregisterKeyboardEvents(screen);
    centre.postNotificationName(ui::kKeyboardDidShowNotification);
    centre.postNotificationName(ui::kKeyboardWillHideNotification);
    EXPECT_EQ(screen->shown.size(), 2u);
    EXPECT_EQ(screen->hidden.size(), 1u);
}

TEST_F(ScreenBaseTest, ABackgroundTapEndsTextEntryInFieldsButNotInTextViewsAndCellsAreFoundFromInside) {
    auto screen = HookScreen::create();
    presentInNavigation(screen);
    auto box = ui::View::create(ui::Rect(0, 100, 320, 200));
    auto field = ui::TextField::create(ui::Rect(10, 10, 200, 30));
    auto text = ui::TextView::create(ui::Rect(10, 50, 200, 60));
    box->addSubview(field);
    box->addSubview(text);
    screen->view()->addSubview(box);
    ASSERT_TRUE(field->becomeFirstResponder());
    // Both inputs end at x 210 inside the box, so a tap at x 300 lands beside them and counts as a
    // background tap.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(300, 140)));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(field->isFirstResponder());

    ASSERT_TRUE(text->becomeFirstResponder());
    // Called directly with the root view. The text view sits in the same box as the field did, so
    // it keeps its focus because of its type, not its place.
    Ops::resignAllTextInputFromRootView(screen->view());
    EXPECT_TRUE(text->isFirstResponder()) << "text views are left alone";

    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "cell");
    auto inner = ui::View::create();
    cell->contentView()->addSubview(inner);
    // The inner view is two levels below the cell, under its content view, so the search has to
    // climb through the parents. The field has no cell above it and gives null.
    EXPECT_EQ(Ops::getCellFromInnerView(inner), cell);
    EXPECT_FALSE(Ops::getCellFromInnerView(field));
}

TEST_F(ScreenBaseTest, TheSpinnerTurnsAQuarterEveryStepJumpsBackAndEndsWithOneEaseOutStep) {
    using Record = ui::AnimationRecord;
    auto screen = HookScreen::create();
    screen->spinner = true;
    auto wheel = ui::View::create(ui::Rect(0, 200, 20, 20));
    auto shadow = ui::View::create(ui::Rect(0, 0, 30, 6));
    wheel->setHidden(true);
    shadow->setHidden(true);
    // The log is shared by the whole process; clearing it makes the step counts below belong to
    // this spinner alone.
    ui::AnimationLog::shared().clear();
    auto steps = [] { return ui::AnimationLog::shared().recordsOf(Record::Source::ViewBlock); };

    // The first step is started within the call, and the centre already reads as the step's end
    // value, so the checks below need no time to pass.
    Ops::startSpin(*screen, wheel, shadow);
    EXPECT_FALSE(wheel->isHidden());
    EXPECT_FALSE(shadow->isHidden());
    EXPECT_TRUE(screen->animating());
    // Placed at x 80 (centre 90) and moved 15 right by the first step.
    EXPECT_DOUBLE_EQ(wheel->center().x, 105);
    EXPECT_DOUBLE_EQ(shadow->center().x, 105);
    // The wheel's centre at 210, plus half its height of 20, plus half the shadow's height of 6,
    // gives 223.
    EXPECT_DOUBLE_EQ(shadow->center().y, 210 + 10 + 3) << "right under the wheel";
    Ops::startSpin(*screen, wheel, shadow);
    ASSERT_EQ(steps().size(), 1u) << "a second start is ignored";
    EXPECT_DOUBLE_EQ(steps()[0].duration, 0.08);
    EXPECT_EQ(steps()[0].options, ui::animation_option::kCurveEaseIn);

    // Centres 105 … 240 in ten steps, then back by 160.
    for (int i = 0; i < 9; ++i) loop.advance(0.08);
    EXPECT_DOUBLE_EQ(wheel->center().x, 240);
    loop.advance(0.08);
    EXPECT_DOUBLE_EQ(wheel->center().x, 80);
    EXPECT_DOUBLE_EQ(shadow->center().x, 80);
    // Eleven quarter turns: one from the start and ten from the advances. The jump back turns the
    // wheel as well, otherwise there would be only ten.
    const auto turned = ui::AffineTransform::identity().rotated(std::numbers::pi / 2 * 11);
    EXPECT_NEAR(wheel->transform().a, turned.a, 1e-9);
    EXPECT_NEAR(wheel->transform().b, turned.b, 1e-9);
    EXPECT_EQ(steps().back().options, ui::animation_option::kCurveLinear);

    // Stopping hides both views at once, but the step under way still ends and is followed by one
    // closing step.
    Ops::stopSpin(*screen, wheel, shadow);
    EXPECT_TRUE(wheel->isHidden());
    EXPECT_TRUE(shadow->isHidden());
    const auto before = steps().size();
    // A full second has room for twelve steps of 0.08, so a single new record proves that the
    // chain has ended and is not just slow.
    loop.advance(1);
    ASSERT_EQ(steps().size(), before + 1) << "one last step";
    EXPECT_EQ(steps().back().options, ui::animation_option::kCurveEaseOut);
}

TEST_F(ScreenBaseTest, TheWheelMovesFifteenRightOrOneHundredSixtyBack) {
    // The position before the move decides, and 240 itself already jumps: 239 goes on to 254,
    // while 240 goes back to 80.
    const std::pair<double, double> cases[] = {{100, 115}, {239, 254}, {240, 80}, {300, 140}};
    for (const auto& [from, to] : cases) {
        auto wheel = ui::View::create(ui::Rect(from - 10, 0, 20, 20));
        // The shadow is half as wide as the wheel but has the same centre, so equal results show
        // that the move goes by centres and not by left edges.
        auto shadow = ui::View::create(ui::Rect(from - 5, 30, 10, 4));
        Ops::moveSpinView(*wheel, *shadow);
        EXPECT_DOUBLE_EQ(wheel->center().x, to) << from;
        EXPECT_DOUBLE_EQ(shadow->center().x, to) << from;
    }
}

TEST_F(ScreenBaseTest, WithoutTheSpinnerEnabledNothingStartsOrStops) {
    // The spinner answer of HookScreen is false unless a test changes it.
    auto screen = HookScreen::create();
    auto wheel = ui::View::create(ui::Rect(0, 0, 20, 20));
    auto shadow = ui::View::create(ui::Rect(0, 0, 20, 4));
    ui::AnimationLog::shared().clear();
    Ops::startSpin(*screen, wheel, shadow);
    Ops::stopSpin(*screen, wheel, shadow);
    EXPECT_FALSE(screen->animating());
    // The wheel was visible from the start, so this checks the stop call: had it acted, the wheel
    // would be hidden now.
    EXPECT_FALSE(wheel->isHidden());
    EXPECT_TRUE(ui::AnimationLog::shared().records().empty());
}

namespace {

// The two bases as they come, with only the full-screen answer changed.
class FullPlainScreen : public bus_tickets_BaseViewController {
public:
    bool full = false;
    bool wantsFullScreen() override { return full; }
};

class FullTableScreen : public bus_tickets_BasetTableViewController {
public:
    // The base constructor is protected; this public one lets std::make_shared build the screen.
    FullTableScreen() : bus_tickets_BasetTableViewController(ui::TableViewStyle::Plain) {}
    bool full = false;
    bool wantsFullScreen() override { return full; }
};

}  // namespace

TEST_F(ScreenBaseTest, EachBaseAnswersItsOwnBarPictureAndSeeThroughTabBar) {
    struct Case {
        const char* system;
        bool table;
        bool full;
        const char* picture;
        bool tabBarTransparent;
    };
    // On 7.0 both bases pick the same transparent picture when full, but only the plain base then
    // makes its tab bar see-through. On 6.1 the table base gives its older picture even to a full
    // screen.
    const Case cases[] = {
        {"7.0", false, true, "bus_tickets_navbar_bg_transparentIOS7.png", true},
        {"7.0", false, false, "bus_tickets_navbar_bg_transparentIOS7", false},
        {"6.1", false, false, "Public-NarBar-Image.png", false},
        {"7.0", true, true, "bus_tickets_navbar_bg_transparentIOS7.png", false},
        {"7.0", true, false, "bus_tickets_navbar_bgIOS7.png", false},
        {"6.1", true, true, "bus_tickets_navbar_bg.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.system << (c.table ? " table" : " plain") << (c.full ? " full" : ""));
        ui::ScopedDeviceProfile device(ui::DeviceProfile::iPhone4Inch().withSystemVersion(c.system));
        // Both bases implement this interface, so one set of checks serves them. The pointer
        // shares ownership of the whole screen and keeps it alive after the branch that made it
        // ends.
        std::shared_ptr<bus_tickets_BaseViewControllerHooks> hooks;
        if (c.table) {
            auto screen = std::make_shared<FullTableScreen>();
            screen->full = c.full;
            hooks = screen;
        } else {
            auto screen = std::make_shared<FullPlainScreen>();
            screen->full = c.full;
            hooks = screen;
        }
        EXPECT_EQ(hooks->navBarBGImageName(), c.picture);
        EXPECT_EQ(hooks->wantsTabBarTransparent(), c.tabBarTransparent);
        EXPECT_TRUE(hooks->showTabBar());
        EXPECT_FALSE(hooks->spinnerEnabled());
        EXPECT_EQ(hooks->scrollContentHeight(), 0);
        EXPECT_EQ(hooks->extraBottomHeight(), 0);
        EXPECT_FALSE(hooks->backImageName());
        EXPECT_FALSE(hooks->titleNav());
    }
}

TEST_F(ScreenBaseTest, TheTableBaseAppliesTheLookOnAppearanceWithoutTheBackgroundTap) {
    auto screen = std::make_shared<FullTableScreen>();
    // Has to be set before presenting, because the look is applied while the screen appears and
    // would otherwise use the answer for a screen that is not full.
    screen->full = true;
    auto navigation = presentInNavigation(screen);
    EXPECT_TRUE(screen->navigationItem()->hidesBackButton());
    EXPECT_EQ(navigation->navigationBar()->backgroundImage(ui::BarMetrics::Default),
              ui::Image::imageNamed("bus_tickets_navbar_bg_transparentIOS7.png"));
    EXPECT_TRUE(navigation->navigationBar()->isTranslucent());
    // Counts tap recognizers only, so recognizers of other kinds on the view do not affect the
    // result.
    const auto taps = [](ui::View& view) {
        return std::ranges::count_if(view.gestureRecognizers(), [](const auto& recognizer) {
            return std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer) != nullptr;
        });
    };
    EXPECT_EQ(taps(*screen->view()), 0) << "no background tap";

    // The counterpart to the zero above: the same count finds one tap on a plain screen, so the
    // zero is not due to a search that finds nothing.
    auto plain = HookScreen::create();
    presentInNavigation(plain);
    EXPECT_EQ(taps(*plain->view()), 1);
}
