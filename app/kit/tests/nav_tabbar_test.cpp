// The tab bar controller with the custom bar from an interface file: taps
// switch only the bar's own controller, the marker slides, the notification
// is posted once per change, and the grid channel restores a tab.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/VekTaTabBarController.h"
#include "app/kit/nav/VekTaTabBarView.h"
#include "app/kit/tests/nav_fixture.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace nav_test {
namespace {

// Drives a tab bar controller whose visible bar is built from a registered interface file. The
// fixture registers that file before each test, makeController names it, and loading the
// controller's view brings the bar in, so the tests load the view before they look up a button
// with tab(). A tap then runs from the button to the bar's tabBarSelect, and the tests compare the
// bar's index, the controller's index and the notifications posted. The notification centre is
// shared by all controllers, which is why two of them are also tested side by side.
constexpr const char* kNib = "VekTaTabBarView";

// The interface file of the custom bar: three 100-point buttons tagged 0 to
// 2, each wired to tabBarSelect, the first selected, and a marker under it.
void registerBarNib() {
    // The bar is created inside the lambda, not captured by it, so every run gives a separate bar
    // with its own buttons and marker.
    ui::NibRegistry::add(kNib, [](ui::Responder*) {
        auto bar = VekTaTabBarView::initWithCoder(ui::Rect(0, 0, 320, 49));
        for (int index = 0; index < 3; ++index) {
            // The buttons start at 10, 110 and 210, so their centres lie at 60, 160 and 260 with a
            // margin of 10 on both sides of the 320 points.
            auto button = ui::Button::create(ui::Rect(10 + 100 * index, 0, 100, 49));
            // The name is how tab() finds the button, while the tag carries its index.
            button->setName("tab" + std::to_string(index));
            button->setTag(index);
            button->addTarget(bar, &VekTaTabBarView::tabBarSelect, ui::ControlEvent::TouchUpInside);
            bar->addSubview(button);
            if (index == 0) {
                button->setSelected(true);
                bar->setFirstSelectedBarItem(button);
            }
        }
        // Centred at (60, 47): 40 plus half of 40 across, which is the middle of the first button,
        // and 45 plus half of 4 down.
        auto marker = ui::View::create(ui::Rect(40, 45, 40, 4));
        marker->setName("marker");
        bar->addSubview(marker);
        bar->setAnimatedSelectView(marker);
        // The bar has to be the first object, as the controller looks no further; buttons and
        // marker come along as its subviews.
        return std::vector<std::shared_ptr<ui::View>>{bar};
    });
}

class NavTabBarTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        registerBarNib();
    }

    static std::shared_ptr<VekTaTabBarController> makeController(const std::string& nib = kNib) {
        auto controller = VekTaTabBarController::initWithNibName();
        controller->setCustomTabBarViewNibName(nib);
        // Three controllers to match the tags 0 to 2, so that every button has a tab to select.
        controller->setViewControllers(
            {ui::ViewController::create(), ui::ViewController::create(), ui::ViewController::create()});
        return controller;
    }

    static std::shared_ptr<ui::Button> tab(const VekTaTabBarController& controller, int index) {
        return ui::query::find<ui::Button>(controller.customTabBarView(), "tab" + std::to_string(index));
    }

    static void writeAccounts(const base::Array& accounts) {
        // A fatal assertion leaves this helper but not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(fnd::writePropertyListToFile(
            base::Value(accounts), InforResource::dataFilePath(VekTaTabBarController::kElectricityUsersFile),
            fnd::Atomically::Yes));
    }
};

TEST_F(NavTabBarTest, the_custom_bar_replaces_the_system_bar_at_the_bottom) {
    auto controller = makeController();
    window->setRootViewController(controller);
    auto root = controller->view();
    auto bar = controller->customTabBarView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), root);
    // The interface file puts the bar at y 0, so the controller must have moved it: in a root view
    // 480 points high it would sit at 431.
    EXPECT_EQ(bar->frame(), ui::Rect(0, root->bounds().size.height - 49, 320, 49));
    EXPECT_EQ(bar->viewController(), controller);
    EXPECT_TRUE(controller->tabBar()->isHidden());
    EXPECT_EQ(controller->supportedInterfaceOrientations(), ui::kOrientationMaskPortrait);
    EXPECT_FALSE(controller->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
}

TEST_F(NavTabBarTest, a_tap_selects_the_tab_slides_the_marker_and_posts_once_per_change) {
    auto controller = makeController();
    window->setRootViewController(controller);
    // Created after the controller is on screen, so the counts below cover the taps alone.
    fnd::testing::NotificationRecorder posts(VekTaTabBarView::kSelectNotification);
    auto bar = controller->customTabBarView();

    // The tab already selected: nothing.
    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*controller, 0)));
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_EQ(controller->selectedIndex(), 0u);

    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*controller, 2)));
    EXPECT_EQ(posts.count(), 1u);
    EXPECT_EQ(controller->selectedIndex(), 2u);
    EXPECT_EQ(bar->selectedBarItemIndex(), 2u);
    EXPECT_EQ(bar->selectedBarItem(), tab(*controller, 2));
    EXPECT_TRUE(tab(*controller, 2)->isSelected());
    EXPECT_FALSE(tab(*controller, 0)->isSelected());
    // The marker is still on its way until this much time has passed.
    loop.advance(VekTaTabBarView::kMarkerDuration);
    // The centre of the third button, 210 + 50 = 260; the height stays at 47 because the marker
    // slides sideways only.
    EXPECT_EQ(bar->animatedSelectView()->center(), ui::Point(260, 47));

    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*controller, 2)));
    EXPECT_EQ(posts.count(), 1u);
    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*controller, 1)));
    EXPECT_EQ(posts.count(), 2u);
    EXPECT_EQ(controller->selectedIndex(), 1u);
}

TEST_F(NavTabBarTest, a_tap_on_another_controllers_bar_leaves_this_one_alone) {
    auto first = makeController();
    auto second = makeController();
    window->setRootViewController(first);
    // Loading the view gives the second controller its bar, so it would be able to react wrongly
    // to the first one's tap.
    second->view();  // loaded, not on screen
    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*first, 2)));
    EXPECT_EQ(first->selectedIndex(), 2u);
    EXPECT_EQ(second->selectedIndex(), 0u);

    // This bar is not in the window, where a touch could reach it, so the button's action is sent
    // directly.
    tab(*second, 1)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(second->selectedIndex(), 1u);
    EXPECT_EQ(first->selectedIndex(), 2u);
}

TEST_F(NavTabBarTest, a_view_loaded_again_puts_the_same_bar_back_and_observes_it_once) {
    auto controller = makeController();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    controller->view();  // loaded, not on screen
    // Taken after the first load, so it already includes whatever the controller observes;
    // observing again on the second load would raise it.
    const std::size_t observing = centre.observerCount();
    auto bar = controller->customTabBarView();
    ui::ViewController::simulateMemoryWarning();
    // If the view had survived the warning, nothing would be loaded again and the checks below
    // would prove nothing.
    ASSERT_FALSE(controller->isViewLoaded());

    window->setRootViewController(controller);
    EXPECT_EQ(controller->customTabBarView(), bar);
    EXPECT_EQ(bar->superview(), controller->view());
    EXPECT_EQ(centre.observerCount(), observing);
    ASSERT_TRUE(ui::TouchDriver::tap(*tab(*controller, 2)));
    EXPECT_EQ(controller->selectedIndex(), 2u);
}

TEST_F(NavTabBarTest, without_a_custom_bar_it_is_a_system_tab_bar_controller_with_its_bar_hidden) {
    auto controller = makeController("");
    window->setRootViewController(controller);
    EXPECT_EQ(controller->customTabBarView(), nullptr);
    EXPECT_TRUE(controller->tabBar()->isHidden());
    // With no buttons to tap, the selection is made on the controller itself.
    controller->setSelectedIndex(1);
    EXPECT_EQ(controller->selectedIndex(), 1u);

    // An unknown interface file gives no bar either, nor does one whose
    // first object is not a bar (a bar further down is not looked for).
    ui::NibRegistry::add("BarSecond", [](ui::Responder*) {
        return std::vector<std::shared_ptr<ui::View>>{ui::View::create(ui::Rect(0, 0, 320, 49)),
                                                      VekTaTabBarView::initWithCoder(ui::Rect(0, 0, 320, 49))};
    });
    for (const char* nib : {"NoSuchNib", "BarSecond"}) {
        SCOPED_TRACE(nib);
        auto unknown = makeController(nib);
        unknown->view();
        EXPECT_EQ(unknown->customTabBarView(), nullptr);
        EXPECT_TRUE(unknown->tabBar()->isHidden());
    }

    // The initialiser keeps the name it is given; the views are built all the same.
    auto named = VekTaTabBarController::initWithNibName("VekTaTabBarController");
    EXPECT_EQ(named->nibName(), "VekTaTabBarController");
    named->view();
    EXPECT_TRUE(named->tabBar()->isHidden());
}

TEST_F(NavTabBarTest, the_first_selected_button_takes_over_an_index_of_minus_one) {
    auto bar = VekTaTabBarView::initWithFrame(ui::Rect(0, 0, 320, 49));
    auto button = ui::Button::create();
    button->setTag(3);
    bar->setFirstSelectedBarItem(button);
    // A new bar starts at index 0, not -1, so the button's tag of 3 is not taken over.
    EXPECT_EQ(bar->selectedBarItemIndex(), 0u);

    auto other = ui::Button::create();
    other->setTag(4);
    // The index is unsigned, so -1 is written as the largest 32-bit value. Starting from it, the
    // bar adopts the button's tag, here 4.
    bar->setSelectedBarItemIndex(0xFFFFFFFFu);  // -1 as a 32-bit value
    bar->setFirstSelectedBarItem(other);
    EXPECT_EQ(bar->selectedBarItemIndex(), 4u);
    EXPECT_EQ(bar->firstSelectedBarItem(), other);

    // The same button again still takes over an index of -1.
    bar->setSelectedBarItemIndex(0xFFFFFFFFu);
    bar->setFirstSelectedBarItem(other);
    EXPECT_EQ(bar->selectedBarItemIndex(), 4u);

    // No button at all reads as tag 0.
    bar->setSelectedBarItemIndex(0xFFFFFFFFu);
    bar->setFirstSelectedBarItem(nullptr);
    EXPECT_EQ(bar->selectedBarItemIndex(), 0u);
}

TEST_F(NavTabBarTest, coming_back_in_the_grid_channel_restores_the_tab_when_accounts_are_bound) {
    struct Case {
        const char* name;
        bool inGrid;
        // Optional, to keep a missing file apart from a file that holds an empty list.
        std::optional<base::Array> accounts;  // nothing: no file
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"grid with an account", true, base::Array{base::Value("0101")}, 1},
        {"grid with no file", true, std::nullopt, 0},
        {"grid with an empty list", true, base::Array{}, 0},
        {"outside the grid", false, base::Array{base::Value("0101")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid channel and the accounts file both outlast a pass of the loop. Without these
        // two lines the first case would leave its account behind for "grid with no file", and the
        // last case would still be in the grid.
        GlobalStatus::reset();
        std::filesystem::remove(InforResource::dataFilePath(VekTaTabBarController::kElectricityUsersFile));
        auto controller = makeController();
        window->setRootViewController(controller);
        // The tab to come back to is given as its button; the one tagged 1 leads to the expected
        // index of 1.
        controller->setNextIndex(tab(*controller, 1));
        // Set after the controller is already on screen, so a restored tab must come from the
        // return below and not from the first appearance.
        if (c.inGrid) GlobalStatus::enterGridChannel();
        if (c.accounts) writeAccounts(*c.accounts);

        // Another screen covers the tabs and goes away again.
        controller->presentViewController(ui::ViewController::create(), ui::Animated::No);
        controller->dismissViewControllerAnimated(ui::Animated::No);
        // Tab 1 needs both the grid and at least one account; with either missing the selection
        // stays at 0.
        EXPECT_EQ(controller->selectedIndex(), c.expected);
    }
}

}  // namespace
}  // namespace nav_test
