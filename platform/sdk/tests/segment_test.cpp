/*
 * Drives a three-part segmented control through simulated taps and direct calls, then checks the
 * chosen index, the notifications and the painted stripe. The fixture puts the control in a
 * full-screen window, since taps are sent to screen points, and records both the index block and
 * the ValueChanged action. Changing the index in code must leave the block silent, while a tap
 * that moves the choice reaches both listeners.
 */
#include "platform/sdk/segment/StripeSegmentedControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::StripeSegmentedControl;

class StripeSegmentedControlTest : public ::testing::Test {
protected:
    StripeSegmentedControlTest() {
        ui::Application::resetForTesting();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        // Three titles share 300 points, so each segment is 100 wide: 0 to 100, 100 to 200 and 200
        // to 300.
        control = StripeSegmentedControl::create({"线路查询", "站点查询", "公交换乘"}, {0, 100, 300, 40});
        window->addSubview(control);
        control->setIndexChangeBlock([this](long index) { blockCalls.push_back(index); });
        control->addAction("v", [this](ui::Control&, const ui::Event*) { ++valueChanged; },
                           ui::ControlEvent::ValueChanged);
    }
    ~StripeSegmentedControlTest() override { ui::Application::resetForTesting(); }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<StripeSegmentedControl> control;
    std::vector<long> blockCalls;
    int valueChanged = 0;
};

TEST_F(StripeSegmentedControlTest, ATapChoosesAnotherSegmentAndRunsTheBlockButCodeAndTheChosenSegmentDoNot) {
    EXPECT_EQ(control->selectedSegmentIndex(), 0);

    control->setSelectedSegmentIndex(2);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_TRUE(blockCalls.empty());

    // Taps use window coordinates: x 150 falls in 100 to 200, giving index 1, and y 120 is 20
    // below the control's top edge at 100.
    ui::TouchDriver::tap({150, 120});  // the middle segment
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    ui::TouchDriver::tap({160, 120});  // the same segment again
    ui::TouchDriver::tap({20, 120});
    EXPECT_EQ(blockCalls, (std::vector<long>{1, 0}));
    EXPECT_EQ(valueChanged, 2);

    control->setSelectedSegmentIndex(7);  // out of range: nothing chosen
    EXPECT_EQ(control->selectedSegmentIndex(), StripeSegmentedControl::kNoSegment);
}

TEST_F(StripeSegmentedControlTest, TheStripeSpansTheChosenSegmentAlongTheBottomEdge) {
    const ui::Color blue = ui::Color::rgb255(88, 120, 201);
    control->setSelectionIndicatorColor(blue);
    control->setSelectedSegmentIndex(1);
    // The rectangle is relative to the control, so its y starts from the height of 40 and not from
    // the window offset of 100.
    EXPECT_EQ(control->selectionIndicatorRect(),
              ui::Rect(100, 40 - StripeSegmentedControl::kDefaultStripeHeight, 100,
                       StripeSegmentedControl::kDefaultStripeHeight));

    auto canvas = ui::Canvas::create({300, 40});
    control->drawRect(*canvas, control->bounds());
    const ui::Rgba stripe{88, 120, 201, 255};
    EXPECT_EQ(canvas->pixelAt(101, 39), stripe);
    EXPECT_EQ(canvas->pixelAt(198, 38), stripe);
    EXPECT_NE(canvas->pixelAt(99, 39), stripe);   // the first segment has none
    EXPECT_NE(canvas->pixelAt(201, 39), stripe);  // nor the third
    EXPECT_NE(canvas->pixelAt(150, 30), stripe);  // above the stripe
}

}  // namespace
