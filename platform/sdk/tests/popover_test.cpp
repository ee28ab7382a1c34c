/*
 * Presents popovers from an anchor view in a 320 by 568 window and checks their placement,
 * dismissal, delegate calls and drawing. Presenting computes a frame and an arrow direction from
 * the anchor, puts the panel into the window and makes the popover the visible one. Dismissing
 * clears that state at once, while the panel itself leaves only after a fade driven by the main
 * loop. The expected coordinates all follow from the fixture's anchor and the default content size
 * of 200 by 288.
 */
#include "platform/sdk/popover/Popover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::PopoverController;
using sdk::PopoverView;

// Only records the calls and closes nothing, so a popover that is about to be replaced stays open.
// The raw pointers are for comparison and own nothing; the tests hold the popovers themselves.
class RecordingPopoverDelegate : public sdk::PopoverControllerDelegate {
public:
    void presentedNewPopoverController(PopoverController&, PopoverController& visible) override {
        replaced.push_back(&visible);
    }
    void popoverControllerDidDismissPopover(PopoverController& popover) override { dismissed.push_back(&popover); }

    std::vector<PopoverController*> replaced;
    std::vector<PopoverController*> dismissed;
};

class PopoverTest : public ::testing::Test {
protected:
    PopoverTest() {
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
        // The device profile is a member and so is already in force when this body runs. The
        // full-screen window takes its size from it.
        window = ui::Window::createFullScreen();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
        // The anchor's middle is at x = 70 + 170 / 2 = 155 and its bottom edge at y = 20 + 40 =
        // 60. The positions expected in the tests are derived from these two numbers.
        anchor = ui::View::create({{70, 20}, {170, 40}});
        window->addSubview(anchor);
        content = ui::ViewController::create();
        content->setTitle("请您选择区域");
        content->view()->setBackgroundColor(ui::Color::whiteColor());
    }
    ~PopoverTest() override { ui::Application::resetForTesting(); }

    std::vector<std::string> popoverEvents() const { return sdk::StandInLog::shared().names(PopoverController::kFacility); }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> anchor;
    std::shared_ptr<ui::ViewController> content;
};

TEST_F(PopoverTest, PresentedFromAViewItHangsBelowItWithTheContentAtItsSizeAndTheTitleOnTop) {
    auto popover = PopoverController::create(content);
    popover->setTint(sdk::PopoverTint::LightGray);
    popover->setArrowDirection(sdk::kPopoverArrowAny);
    popover->presentPopoverFromView(anchor);

    ASSERT_TRUE(popover->isVisible());
    auto panel = popover->popoverView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->window(), window);
    EXPECT_EQ(panel->arrowDirection(), sdk::kPopoverArrowUp);
    // 200 × 288 content, a 6-point frame, a 30-point title, the 14-point arrow.
    EXPECT_EQ(panel->frame(), (ui::Rect{{49, 60}, {212, 344}}));
    // The width is 200 + 2 × 6 = 212, so half of it is 106 and the panel's left edge lies at 155 −
    // 106 = 49. The height is 288 + 2 × 6 + 30 + 14 = 344, counted from the anchor's bottom edge
    // at 60.
    EXPECT_DOUBLE_EQ(panel->arrowOffset(), 106);  // under the anchor's middle
    EXPECT_EQ(content->view()->frame().size, (ui::Size{200, 288}));
    // In window coordinates the content starts at x = 49 + 6 = 55 and y = 60 + 14 + 6 + 30 = 110,
    // that is, below the arrow, the frame and the title.
    EXPECT_EQ(content->view()->convertRectToView(content->view()->bounds(), window.get()),
              (ui::Rect{{55, 110}, {200, 288}}));
    EXPECT_EQ(panel->titleLabel()->text(), "请您选择区域");
    EXPECT_EQ(PopoverController::visiblePopover(), popover);

    const auto events = sdk::StandInLog::shared().events(PopoverController::kFacility);
    ASSERT_FALSE(events.empty());
    const auto& present = events.back();
    EXPECT_EQ(present.name, "present");
    EXPECT_EQ(*present.details.findString("arrow"), "up");
    EXPECT_EQ(*present.details.findString("contentSize"), "200x288");
    EXPECT_EQ(*present.details.findString("from"), "70,20,170,40");
}

// The arrow's direction is opposite to the side on which the panel lies: an arrow pointing up
// means a panel below the anchor. The second anchor ends at y = 540, so 288 points of content
// cannot follow within 568, and the panel goes above. In the last case the content would run to
// 440 + 288 = 728, yet the mask allows nothing else and wins over the lack of room.
TEST_F(PopoverTest, ThePlacementFollowsTheMaskAndTheRoomAroundTheAnchor) {
    struct Case {
        const char* what;
        ui::Rect anchor;
        unsigned mask;
        unsigned direction;
    };
    const ui::Size panel = PopoverController::panelSize({200, 288}, true);
    const ui::Rect screen{{0, 0}, {320, 568}};
    const Case cases[] = {
        {"room below", {{70, 20}, {170, 40}}, sdk::kPopoverArrowAny, sdk::kPopoverArrowUp},
        {"no room below: above", {{70, 500}, {170, 40}}, sdk::kPopoverArrowAny, sdk::kPopoverArrowDown},
        {"only left or right allowed", {{0, 200}, {40, 40}}, sdk::kPopoverArrowLeft | sdk::kPopoverArrowRight,
         sdk::kPopoverArrowLeft},
        {"only up allowed though cramped", {{70, 400}, {170, 40}}, sdk::kPopoverArrowUp, sdk::kPopoverArrowUp},
    };
    // Whatever the direction, the panel must stay between the left and right edges of the screen.
    for (const auto& c : cases) {
        auto placement = PopoverController::place(panel, c.anchor, screen, c.mask);
        EXPECT_EQ(placement.direction, c.direction) << c.what;
        EXPECT_GE(placement.frame.minX(), 0) << c.what;
        EXPECT_LE(placement.frame.maxX(), 320) << c.what;
    }
    // Near the right edge the panel is pushed in and the arrow still points
    // at the anchor's middle.
    auto edge = PopoverController::place(panel, {{250, 20}, {40, 40}}, screen, sdk::kPopoverArrowAny);
    // The anchor's middle is at 250 + 20 = 270, and a panel centred there would reach past 320. It
    // is shifted left until just the margin remains, and the arrow's offset, counted from the
    // panel's left edge, grows to make up for the shift.
    EXPECT_DOUBLE_EQ(edge.frame.maxX(), 320 - PopoverController::kScreenMargin);
    EXPECT_DOUBLE_EQ(edge.frame.minX() + edge.arrowOffset, 270);
}

TEST_F(PopoverTest, AnAnimatedDismissFadesThenLeavesTheWindowAndTheContentDisappears) {
    auto popover = PopoverController::create(content);
    popover->presentPopoverFromView(anchor);
    EXPECT_EQ(content->appearanceState(), ui::AppearanceState::Appeared);
    // Held here because the test goes on asking the panel for its window after the popover has
    // been dismissed.
    auto panel = popover->popoverView();

    popover->dismissPopoverAnimated(ui::Animated::Yes);
    // The popover stops counting as visible right away, so a new one could be presented while the
    // old panel is still fading.
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(PopoverController::visiblePopover(), nullptr);
    EXPECT_NE(panel->window(), nullptr);  // still fading
    // The extra 0.05 seconds carry the loop safely past the end of the fade, so the completion has
    // run before the checks.
    loop.advance(PopoverController::kFadeDuration + 0.05);
    EXPECT_EQ(panel->window(), nullptr);
    EXPECT_EQ(content->view()->window(), nullptr);
    EXPECT_EQ(content->appearanceState(), ui::AppearanceState::Disappeared);
    EXPECT_EQ(popoverEvents(), (std::vector<std::string>{"present", "dismiss"}));

    // Dismissing again does nothing.
    popover->dismissPopoverAnimated(ui::Animated::Yes);
    // Still the two events from before: a repeated dismissal is neither carried out nor logged.
    EXPECT_EQ(popoverEvents().size(), 2U);
}

TEST_F(PopoverTest, ATapOutsideThePanelClosesItAndTellsTheDelegateWhileATapInsideReachesTheContent) {
    auto delegate = std::make_shared<RecordingPopoverDelegate>();
    auto button = ui::View::create({{0, 0}, {200, 44}});
    content->view()->addSubview(button);
    auto popover = PopoverController::create(content, delegate);
    popover->presentPopoverFromView(anchor);

    // The button lies in the content's top left corner. That the hit test finds it shows that
    // nothing in the popover covers the content.
    EXPECT_EQ(ui::TouchDriver::hitTest(ui::TouchDriver::centerOf(*button)), button);
    // The panel reaches to x = 49 + 212 = 261 and y = 60 + 344 = 404, so this point is outside it
    // but still on the screen.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point{300, 540}));
    EXPECT_FALSE(popover->isVisible());
    // The delegate has heard of the dismissal as soon as the tap returns, before the fade has been
    // given any time.
    EXPECT_EQ(delegate->dismissed, (std::vector<PopoverController*>{popover.get()}));
    loop.advance(1);
    EXPECT_EQ(popover->popoverView(), nullptr);
}

// The question of what happens to the old popover goes to the delegate of the new one. Without a
// delegate the old one is dismissed; with one, the delegate is told and nothing is closed on its
// behalf.
TEST_F(PopoverTest, ANewPopoverClosesTheVisibleOneUnlessItsDelegateDecides) {
    auto first = PopoverController::create(content);
    first->presentPopoverFromView(anchor);
    auto second = PopoverController::create(ui::ViewController::create());
    second->presentPopoverFromView(anchor);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    auto delegate = std::make_shared<RecordingPopoverDelegate>();
    auto third = PopoverController::create(ui::ViewController::create(), delegate);
    third->presentPopoverFromView(anchor);
    EXPECT_EQ(delegate->replaced, (std::vector<PopoverController*>{second.get()}));
    EXPECT_TRUE(second->isVisible());  // the delegate chose to keep it
    EXPECT_TRUE(third->isVisible());
    // Two popovers are open now, and the one presented last is reported as the visible one.
    EXPECT_EQ(PopoverController::visiblePopover(), third);
}

TEST_F(PopoverTest, APopoverReleasedWhileShownLeavesTheWindow) {
    auto popover = PopoverController::create(content);
    popover->presentPopoverFromView(anchor);
    // A weak pointer, because a strong one would keep the panel alive and hide a leak. After the
    // reset the panel must be gone at once, without the loop running.
    std::weak_ptr<PopoverView> panel = popover->popoverView();
    popover.reset();
    EXPECT_EQ(panel.lock(), nullptr);
    EXPECT_EQ(content->view()->window(), nullptr);
}

TEST_F(PopoverTest, TheRendererDrawsTheFrameInTheTintAndTheArrowTowardsTheAnchor) {
    auto popover = PopoverController::create(content);
    popover->setTint(sdk::PopoverTint::Black);
    popover->presentPopoverFromView(anchor);
    // At scale 1 a point is one pixel, so the layout's coordinates can be used to read the image.
    auto image = render::renderScreen({.scale = 1});
    ASSERT_NE(image, nullptr);
    auto pixel = [&](double x, double y) { return image->pixelAt(static_cast<int>(x), static_cast<int>(y)); };
    // The colour of the frame under the black tint. The strip left of the content covers x from 49
    // to 55, and the arrow occupies y from 60 to 74 around x = 155.
    const ui::Rgba frame{40, 40, 40, 255};
    // The left frame strip, beside the content.
    EXPECT_EQ(pixel(52, 200), frame);
    // The arrow's body just under the anchor, and white on either side of its tip.
    EXPECT_EQ(pixel(155, 70), frame);
    // Two points below the tip the arrow is still narrow. Both samples lie 35 points from its
    // middle, so they must show the white window.
    EXPECT_EQ(pixel(120, 62).r, 255);
    EXPECT_EQ(pixel(190, 62).r, 255);
    // The content's white inside the frame.
    EXPECT_EQ(pixel(155, 250).r, 255);
    // Below the panel the window shows through the clear layer.
    EXPECT_EQ(pixel(155, 450).r, 255);
}

}  // namespace
