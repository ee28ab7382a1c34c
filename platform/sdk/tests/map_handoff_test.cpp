// The map's callout-accessory tap, its conversions between coordinates and
// view rectangles, a pin subclass's own selection, and the hand-off to the
// platform's Maps application.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapItem.h"
#include "platform/sdk/map/MapView.h"
#include "platform/sdk/map/MapsApplication.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Window.h"

namespace {

// Gives every mark a pin with a button as its right accessory, and counts
// the accessory taps the map reports.
class AccessoryTapCounter : public sdk::MapViewDelegate {
public:
    // The accessory is a button because the report under test names a control; its frame is set by
    // hand to give it a size.
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView&, const std::shared_ptr<sdk::Annotation>& a) override {
        auto pin = sdk::PinAnnotationView::create(a, "pin");
        pin->setCanShowCallout(true);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame({0, 0, 23, 23});
        pin->setRightCalloutAccessoryView(button);
        return pin;
    }
    void calloutAccessoryControlTapped(sdk::MapView&, sdk::AnnotationView& view, ui::Control& control) override {
        taps.push_back(view.annotation()->title());
        // Only the address is kept, for comparing with the button. It does not keep the control
        // alive, so it should not be dereferenced later.
        lastControl = &control;
    }
    std::vector<std::string> taps;
    const ui::Control* lastControl = nullptr;
};

// A pin that remembers the selections the map gave it.
class RecordingPin : public sdk::PinAnnotationView {
public:
    // Calls the constructor directly and not the base class's create(), so the pin's size has to
    // be set here. The second argument is the reuse identifier.
    static std::shared_ptr<RecordingPin> make(std::shared_ptr<sdk::Annotation> a) {
        auto pin = adopt(new RecordingPin(std::move(a), "recording"));
        pin->setBounds({0, 0, kPinWidth, kPinHeight});
        return pin;
    }
    // The base class runs first so the pin still behaves as selected or deselected, then the value
    // is noted. This override would hide other inherited functions of the same name, which the
    // using line below brings back.
    void setSelected(bool selected) override {
        sdk::PinAnnotationView::setSelected(selected);
        changes.push_back(selected);
    }
    using sdk::AnnotationView::setSelected;
    std::vector<bool> changes;

private:
    using sdk::PinAnnotationView::PinAnnotationView;
};

// Works on a map without a window by default. The map is 320 × 480 and centred on {30, 114}, so
// that coordinate falls on its point (160, 240).
class MapHandoffTest : public ::testing::Test {
protected:
    MapHandoffTest() {
        // The log and the recorded openings are shared by the process. The tests count their
        // entries exactly, so leftovers from an earlier test would break them.
        sdk::StandInLog::shared().clear();
        sdk::MapItem::resetForTesting();
        map->setCenterCoordinate({30, 114});
    }
    ~MapHandoffTest() override { sdk::MapItem::resetForTesting(); }

    // Declared first, so it is set up before the loop and the map and is torn down after them.
    fnd::testing::TempAppRoot root;
    testkit::MainLoop loop;
    std::shared_ptr<sdk::MapView> map = sdk::MapView::create({0, 0, 320, 480});
};

TEST_F(MapHandoffTest, AButtonInACalloutReachesTheDelegateAndWithoutADelegateNothingHappens) {
    auto counter = std::make_shared<AccessoryTapCounter>();
    map->setDelegate(counter);
    auto mark = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30, 114}, "counter");
    map->addAnnotation(mark);
    // The callout exists while the mark is selected, so this must come before the pin's callout is
    // asked for.
    map->selectAnnotation(mark);
    auto pin = std::dynamic_pointer_cast<sdk::AnnotationView>(map->viewForAnnotation(mark));
    ASSERT_TRUE(pin && pin->callout());
    auto button = std::dynamic_pointer_cast<ui::Button>(pin->rightCalloutAccessoryView());
    ASSERT_TRUE(button);
    // Sends the control event straight to the button, which needs no window and no touch. The
    // route from button to map to delegate is what is being tested.
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(counter->taps, std::vector<std::string>{"counter"});
    EXPECT_EQ(counter->lastControl, button.get());

    // Selecting again wires the button once, not twice.
    map->deselectAnnotation(mark);
    map->selectAnnotation(mark);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // One tap before and one after the second selection make 2. A button wired twice would report
    // the last tap twice and give 3.
    EXPECT_EQ(counter->taps.size(), 2u);

    // The callout is still open and its button still wired, so the map has to cope with an event
    // when nobody is there to receive it. The count stays at 2.
    map->setDelegate({});
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(counter->taps.size(), 2u);
}

TEST_F(MapHandoffTest, RegionsAndRectanglesConvertBothWaysInAnotherViewsCoordinates) {
    auto holder = ui::View::create({0, 0, 320, 600});
    // The offset of 100 inside the holder makes the two coordinate systems differ; at the origin,
    // a conversion that ignored the other view would pass unnoticed.
    map->setFrame({0, 100, 320, 480});
    holder->addSubview(map);
    const sdk::CoordinateRegion region = map->region();
    // The visible region must come back as the map's own frame in the holder: x 0, y 100, 320 wide
    // and 480 high.
    const ui::Rect whole = map->convertRegionToRectToView(region, holder.get());
    EXPECT_NEAR(whole.origin.x, 0, 1e-6);
    EXPECT_NEAR(whole.origin.y, 100, 1e-6);
    EXPECT_NEAR(whole.size.width, 320, 1e-6);
    EXPECT_NEAR(whole.size.height, 480, 1e-6);

    // In the map's own coordinates this rectangle starts at (40, 40), as the holder's y of 140
    // includes the offset of 100. Going to a region and back must restore all four numbers.
    const sdk::CoordinateRegion back = map->convertRectToRegionFromView({40, 140, 80, 60}, holder.get());
    const ui::Rect again = map->convertRegionToRectToView(back, holder.get());
    EXPECT_NEAR(again.origin.x, 40, 1e-6);
    EXPECT_NEAR(again.origin.y, 140, 1e-6);
    EXPECT_NEAR(again.size.width, 80, 1e-6);
    EXPECT_NEAR(again.size.height, 60, 1e-6);
    const ui::Point centre = map->convertCoordinateToPointToView(map->centerCoordinate(), holder.get());
    EXPECT_NEAR(centre.x, 160, 1e-6);
    // The middle of the map in the holder is 100 + 480 / 2 = 340.
    EXPECT_NEAR(centre.y, 340, 1e-6);
    const sdk::LocationCoordinate2D point = map->convertPointToCoordinateFromView({160, 340}, holder.get());
    // The tolerance is tighter here because these are degrees, not view points.
    EXPECT_NEAR(point.latitude, 30, 1e-9);
    EXPECT_NEAR(point.longitude, 114, 1e-9);
}

TEST_F(MapHandoffTest, ThePinSubclassHearsTheMapsSelectionAndDeselection) {
    class PinMaker : public sdk::MapViewDelegate {
    public:
        std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView&, const std::shared_ptr<sdk::Annotation>& a) override {
            // Keeps the pin it made so the test can read its list afterwards. With one mark there
            // is one pin to remember.
            pin = RecordingPin::make(a);
            return pin;
        }
        std::shared_ptr<RecordingPin> pin;
    };
    auto maker = std::make_shared<PinMaker>();
    map->setDelegate(maker);
    auto mark = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30, 114});
    map->addAnnotation(mark);
    map->selectAnnotation(mark);
    map->deselectAnnotation(mark);
    ASSERT_TRUE(maker->pin);
    // The whole list is compared, so a repeated call, or an extra deselection before the first
    // selection, fails too.
    EXPECT_EQ(maker->pin->changes, (std::vector<bool>{true, false}));
}

TEST_F(MapHandoffTest, OpeningMapsRecordsTheItemsAndTheLaunchOptions) {
    auto destination = sdk::MapItem::create(sdk::Placemark{{29.8745, 121.5562}, std::nullopt});
    destination->setName("百丈路 66 号");
    // The launch options go in through the named constants and are read back below, so both the
    // keys and the values are covered.
    EXPECT_TRUE(sdk::MapItem::openMapsWithItems(
        {sdk::MapItem::mapItemForCurrentLocation(), destination},
        base::Dictionary{{sdk::MapItem::kLaunchOptionsDirectionsModeKey,
                          base::Value(sdk::MapItem::kLaunchOptionsDirectionsModeDriving)},
                         {sdk::MapItem::kLaunchOptionsShowsTrafficKey, base::Value(true)}}));
    const auto openings = sdk::MapItem::openingsForTesting();
    // Two items handed over together count as one opening, in the order given: the current
    // location first, then the destination.
    ASSERT_EQ(openings.size(), 1u);
    ASSERT_EQ(openings[0].items.size(), 2u);
    EXPECT_TRUE(openings[0].items[0]->isCurrentLocation());
    EXPECT_FALSE(openings[0].items[1]->isCurrentLocation());
    // The description prints both coordinates with six decimals, so 29.8745 becomes 29.874500,
    // followed by a space and the name.
    EXPECT_EQ(openings[0].items[1]->description(), "29.874500,121.556200 百丈路 66 号");
    // The key and value are spelled out here in place of the constants, so a change to the text of
    // either constant fails.
    EXPECT_EQ(openings[0].launchOptions.get("MKLaunchOptionsDirectionsModeKey").description(),
              "MKLaunchOptionsDirectionsModeDriving");
    EXPECT_EQ(sdk::StandInLog::shared().names("map"), std::vector<std::string>{"openMaps"});
}

// The Maps application comes to the front over the application's screen,
// says what it was asked, pins the destination, and "返回" goes back.
TEST_F(MapHandoffTest, OpeningMapsBringsTheMapsScreenToTheFrontAndItsBackButtonReturns) {
    // The Maps screen is presented over a view controller, so this test needs a key window with a
    // settled root, unlike the one before.
    auto window = ui::Window::createFullScreen();
    window->makeKeyAndVisible();
    auto front = ui::ViewController::create();
    window->setRootViewController(front);
    loop.settle();

    auto destination = sdk::MapItem::create(sdk::Placemark{{29.8745, 121.5562}, std::nullopt});
    ASSERT_TRUE(sdk::MapItem::openMapsWithItems(
        {sdk::MapItem::mapItemForCurrentLocation(), destination},
        base::Dictionary{{sdk::MapItem::kLaunchOptionsDirectionsModeKey,
                          base::Value(sdk::MapItem::kLaunchOptionsDirectionsModeDriving)},
                         {sdk::MapItem::kLaunchOptionsShowsTrafficKey, base::Value(true)}}));
    // Moving the clock on between two settles gives the presentation time to run before the
    // presented controller is examined. Closing it below takes the same three steps.
    loop.settle();
    loop.advance(1);
    loop.settle();
    // The cast yields null both when nothing is presented and when it is some other controller, so
    // one assertion covers the two cases.
    auto maps = std::dynamic_pointer_cast<sdk::MapsApplicationViewController>(front->presentedViewController());
    ASSERT_TRUE(maps) << "nothing came to the front";
    // The text combines the two launch options: the driving mode gives the first half, the traffic
    // flag the second.
    EXPECT_EQ(maps->routeText(), "驾车路线 · 显示路况");
    // Two items went in but one mark comes out, because the current location is shown as the
    // user's position and not as a pin.
    ASSERT_EQ(maps->mapView()->annotations().size(), 1u);
    // This destination was given no name, so the mark carries the general title.
    EXPECT_EQ(maps->mapView()->annotations()[0]->title(), "目的地");
    EXPECT_TRUE(maps->mapView()->showsUserLocation());

    ASSERT_TRUE(ui::TouchDriver::tap(*maps->backButton()));
    loop.settle();
    loop.advance(1);
    loop.settle();
    // Once back, the front controller presents nothing, so the application's own screen is on top
    // again.
    EXPECT_FALSE(front->presentedViewController());
}

}  // namespace
