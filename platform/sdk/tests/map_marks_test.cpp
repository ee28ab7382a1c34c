/*
 * Checks what a map shows on top of its ground: annotation views and their callouts, lines, the
 * user's own dot, and also the projection and the resource bundle behind them. A shared delegate
 * supplies the views, and switches on it let a test choose a styled line or a button accessory
 * before the map asks for one. Marks are placed on or near the map's centre at {30, 114}, which is
 * point (160, 240) of the 320 × 480 view, so expected positions can be worked out by hand. Most
 * tests need no window; the one that taps the screen builds its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapBundle.h"
#include "platform/sdk/map/MapProjection.h"
#include "platform/sdk/map/MapView.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

// Gives every mark an annotation view from the map's reuse queue, counting
// the views it had to make.
class MarkViewMaker : public sdk::MapViewDelegate {
public:
    // Follows the usual reuse pattern: ask the queue first, make a view only if it has none, then
    // set everything up again. The set-up is shared by both branches because a view from the queue
    // comes back without its image, offset and callout flag.
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView& map, const std::shared_ptr<sdk::Annotation>& a) override {
        auto view = map.dequeueReusableAnnotationView("mark");
        if (!view) {
            view = sdk::AnnotationView::create(a, "mark");
            ++made;
        } else {
            // Noted before any setter below runs, so the text shows the state in which the queue
            // handed the view over.
            reusedStates.push_back(view->describeContent() + (view->image() ? " image" : " no-image"));
            // A reused view last stood for another mark and must be tied to the new one, or its
            // callout would show the old title.
            view->setAnnotation(a);
        }
        view->setImage(ui::Image::filled(20, 10, ui::Color::blackColor()));
        // Moves the view up by half the image's height of 10, so its lower edge sits on the
        // coordinate.
        view->setCenterOffset({0, -5});
        view->setCanShowCallout(true);
        // A button is a control and can report taps to the delegate. The plain view in the other
        // branch just fills the place of an accessory.
        if (buttonAccessory) {
            auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
            button->setFrame({0, 0, 23, 23});
            view->setRightCalloutAccessoryView(button);
        } else {
            view->setRightCalloutAccessoryView(ui::View::create({0, 0, 23, 23}));
        }
        return view;
    }
    void calloutAccessoryControlTapped(sdk::MapView&, sdk::AnnotationView& view, ui::Control&) override {
        accessoryTaps.push_back(view.annotation()->title());
    }
    std::shared_ptr<sdk::OverlayView> viewForOverlay(sdk::MapView&, const std::shared_ptr<sdk::Overlay>& o) override {
        // Returning null leaves the line to the map, which then draws it with a view of its own.
        if (!styleLines) return nullptr;
        auto view = sdk::PolylineView::create(std::dynamic_pointer_cast<sdk::Polyline>(o));
        view->setStrokeColor(ui::Color::rgb255(255, 0, 0));
        view->setLineWidth(6);
        return view;
    }
    // Counts new views only. Together with reusedStates it tells whether a mark was served from
    // the queue.
    int made = 0;
    bool styleLines = false;
    bool buttonAccessory = false;
    std::vector<std::string> accessoryTaps;
    std::vector<std::string> reusedStates;
};

// Gives each test a map with the delegate already attached, so marks added in the test get their
// views from the maker unless the test replaces it.
class MapMarksTest : public ::testing::Test {
protected:
    MapMarksTest() {
        sdk::LocationServices::shared().resetForTesting();
        sdk::StandInLog::shared().clear();
        map->setCenterCoordinate({30, 114});
        map->setDelegate(maker);
    }
    // One test points the main bundle into the temporary folder. The reset runs in this body,
    // before the members and with them that folder are torn down.
    ~MapMarksTest() override { fnd::Bundle::resetMainBundle(); }

    fnd::testing::TempAppRoot root;
    testkit::MainLoop loop;
    std::shared_ptr<sdk::MapView> map = sdk::MapView::create({0, 0, 320, 480});
    std::shared_ptr<MarkViewMaker> maker = std::make_shared<MarkViewMaker>();
};

TEST_F(MapMarksTest, AnnotationViewsStandOnTheirOffsetAndComeBackFromTheQueueAsNew) {
    auto a = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30, 114}, "A", "sub");
    map->addAnnotation(a);
    auto view = std::dynamic_pointer_cast<sdk::AnnotationView>(map->viewForAnnotation(a));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frame(), (ui::Rect{150, 230, 20, 10}));  // centre (160, 240) moved up by 5

    map->selectAnnotation(a);
    // Selecting the mark is what opens the callout. Its labels come from the annotation's title
    // and subtitle.
    ASSERT_TRUE(view->callout());
    EXPECT_EQ(view->callout()->titleLabel()->text(), "A");
    EXPECT_EQ(view->callout()->subtitleLabel()->text(), "sub");
    EXPECT_EQ(view->callout()->rightAccessory(), view->rightCalloutAccessoryView());
    // The callout's frame is measured in the mark's own view, whose top is 0, so a lower edge
    // below zero means it floats above the mark.
    EXPECT_LT(view->callout()->frame().maxY(), 0);  // over the mark

    // Removing a selected mark has to do two things: close its callout and put its view back in
    // the queue for the next mark.
    map->removeAnnotation(a);
    EXPECT_FALSE(view->callout());
    auto b = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30, 114}, "B");
    map->addAnnotation(b);
    // The very same object is expected, not an equal one, and the count below confirms that no
    // second view was made.
    EXPECT_EQ(map->viewForAnnotation(b), view);
    EXPECT_EQ(maker->made, 1);
    // The reuse identifier survives, as the queue needs it to find the view. The offset, the
    // callout flag and the image are back to their defaults.
    EXPECT_EQ(maker->reusedStates, (std::vector<std::string>{"reuse=mark offset=0,0 callout=no no-image"}));
    EXPECT_EQ(view->annotation(), b);
}

TEST_F(MapMarksTest, ATappedMarkOpensItsCalloutWhoseAccessoryAnswersAndATapBesideClosesIt) {
    // The application is process-wide, so windows of earlier tests must be gone before touches are
    // sent to this one.
    ui::Application::resetForTesting();
    auto window = ui::Window::createFullScreen();
    // The map sits at the window's origin, so window points and map points are the same.
    window->addSubview(map);
    window->makeKeyAndVisible();
    // Set before the marks are added, because the maker reads it while it builds their views.
    maker->buttonAccessory = true;
    auto a = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30, 114}, "事故 A", "东大街");
    // A little to the north, and so higher on the screen, to keep its view clear of the first
    // mark.
    auto untitled = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30.01, 114}, "", "");
    map->addAnnotations({a, untitled});
    auto view = std::dynamic_pointer_cast<sdk::AnnotationView>(map->viewForAnnotation(a));
    ASSERT_TRUE(view);

    ASSERT_TRUE(ui::TouchDriver::tap(*view));
    EXPECT_EQ(map->selectedAnnotations(), (std::vector<std::shared_ptr<sdk::Annotation>>{a}));
    ASSERT_TRUE(view->callout()) << "a tap on the mark opened nothing";
    EXPECT_EQ(view->callout()->titleLabel()->text(), "事故 A");
    EXPECT_EQ(view->callout()->subtitleLabel()->text(), "东大街");
    // The accessory stands in the callout, above the mark's own bounds.
    ASSERT_TRUE(ui::TouchDriver::tap(*view->callout()->rightAccessory()));
    // The accessory lies outside the mark's bounds, so this report arrives only if hit testing
    // also looks into the callout. A tap that missed it would have gone to the map below.
    EXPECT_EQ(maker->accessoryTaps, std::vector<std::string>{"事故 A"});
    // A tap on the callout's text keeps it open.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::TouchDriver::centerOf(*view->callout()->titleLabel())));
    EXPECT_TRUE(view->callout());

    // A point 120 to the left of the first mark and 180 below it, away from both marks and the
    // callout. Touching bare map ends the selection.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point{40, 420}));
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_FALSE(view->callout());

    // A mark without a title is selected but opens no empty bubble.
    auto bare = std::dynamic_pointer_cast<sdk::AnnotationView>(map->viewForAnnotation(untitled));
    ASSERT_TRUE(bare);
    ASSERT_TRUE(ui::TouchDriver::tap(*bare));
    // Selection and callout are separate: the mark counts as selected even though it has no title
    // to show.
    EXPECT_EQ(map->selectedAnnotations(), (std::vector<std::shared_ptr<sdk::Annotation>>{untitled}));
    EXPECT_FALSE(bare->callout());
    // The window is local to the test while the map belongs to the fixture, so the window is taken
    // off screen and the application reset before it goes out of scope.
    window->setHidden(true);
    ui::Application::resetForTesting();
}

TEST_F(MapMarksTest, APlainPinIsMadeWithoutADelegateAndADroppingPinAnimatesIn) {
    // Without a delegate the map must supply a view itself, and this test pins down its defaults:
    // a red pin with no drop.
    map->setDelegate({});
    auto a = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30, 114});
    map->addAnnotation(a);
    auto pin = std::dynamic_pointer_cast<sdk::PinAnnotationView>(map->viewForAnnotation(a));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->pinColor(), sdk::PinColor::Red);
    // The lower edge of the pin meets y 240, the centre of a map 480 high. The pin's middle
    // therefore lies above the coordinate.
    EXPECT_DOUBLE_EQ(pin->frame().maxY(), 240);  // the needle's tip on the point
    EXPECT_FALSE(pin->layer().animationForKey(sdk::PinAnnotationView::kDropAnimationKey));

    class DroppingPins : public sdk::MapViewDelegate {
    public:
        std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView&, const std::shared_ptr<sdk::Annotation>& a) override {
            auto pin = sdk::PinAnnotationView::create(a, "pin");
            pin->setAnimatesDrop(true);
            pin->setPinColor(sdk::PinColor::Purple);
            return pin;
        }
    };
    auto dropping = std::make_shared<DroppingPins>();
    // The mark added earlier already has its view, so the new delegate is asked about the one
    // added next.
    map->setDelegate(dropping);
    auto b = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30.001, 114});
    map->addAnnotation(b);
    // Looked up straight after adding, without running the loop, so the animation has had no time
    // to finish and be removed.
    EXPECT_TRUE(map->viewForAnnotation(b)->layer().animationForKey(sdk::PinAnnotationView::kDropAnimationKey));
}

TEST_F(MapMarksTest, PolylinesLieUnderTheMarksAndFollowTheRegion) {
    auto mark = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30, 114});
    // The mark goes in before the lines. If views were simply stacked in the order of adding, the
    // line would cover it.
    map->addAnnotation(mark);
    auto line = sdk::Polyline::polylineWithCoordinates({{30, 114}, {30, 114.01}});
    map->addOverlay(line);
    map->addOverlay(line);  // once only
    ASSERT_EQ(map->overlays().size(), 1u);
    auto view = std::dynamic_pointer_cast<sdk::PolylineView>(map->viewForOverlay(line));
    ASSERT_TRUE(view);
    // The first subview is the lowest one, so the line lies beneath the mark.
    EXPECT_EQ(map->subviews().front(), view);
    EXPECT_TRUE(view->strokeColor());  // the map's own line
    ASSERT_EQ(view->screenPoints().size(), 2u);
    // The line starts at the map's centre, hence at (160, 240).
    EXPECT_NEAR(view->screenPoints()[0].x, 160, 1e-6);
    EXPECT_NEAR(view->screenPoints()[0].y, 240, 1e-6);

    map->setCenterCoordinate({30, 114.01});
    // The line's points are worked out again at layout. With the centre moved to the line's end,
    // its second point must now be at x 160.
    map->layoutIfNeeded();
    EXPECT_NEAR(view->screenPoints()[1].x, 160, 1e-6);

    maker->styleLines = true;
    // A separate object with the same points. It is accepted as a second overlay, so it is the
    // object that may not be added twice, not its shape.
    auto styled = sdk::Polyline::polylineWithPoints(line->points());
    map->addOverlay(styled);
    EXPECT_EQ(map->viewForOverlay(styled)->lineWidth(), 6);
    EXPECT_EQ(map->subviews()[1], map->viewForOverlay(styled));  // above the first line, under the mark
    map->removeOverlays(map->overlays());
    EXPECT_TRUE(map->overlays().empty());
    // The test's own pointer keeps the view alive, which lets it check that the map has let go of
    // it.
    EXPECT_EQ(view->superview(), nullptr);
}

TEST_F(MapMarksTest, TheOwnPositionDotStandsOnTheLastFixWhileItIsShown) {
    auto fix = std::make_shared<sdk::UserLocation>(std::make_shared<sdk::Location>(sdk::LocationCoordinate2D{30, 114}),
                                                   std::nullopt, true);
    // The fix arrives while the dot is switched off. No view is made for it, but the map remembers
    // the position.
    map->updateLocationData(fix);
    EXPECT_FALSE(map->userLocationView());
    map->setShowsUserLocation(true);
    ASSERT_TRUE(map->userLocationView());
    // No new fix was sent after switching on, so this position comes from the remembered one.
    EXPECT_EQ(map->userLocationView()->center(), (ui::Point{160, 240}));
    map->updateLocationData(std::make_shared<sdk::UserLocation>(
        std::make_shared<sdk::Location>(sdk::LocationCoordinate2D{30.001, 114}), std::nullopt, true));
    // Further north means higher on the screen, and y grows downwards.
    EXPECT_LT(map->userLocationView()->center().y, 240);
    map->setShowsUserLocation(false);
    // Switching off hides the dot but keeps its view, so the pointer is still valid here.
    EXPECT_TRUE(map->userLocationView()->isHidden());
}

TEST_F(MapMarksTest, TheProjectionIsFixedAndGpsPositionsNeedNoShift) {
    // Saved plans keep map points: these numbers must never change.
    const sdk::MapPoint origin = sdk::mapPointForCoordinate({0, 0});
    // The world is a square with latitude 0, longitude 0 in its middle. The x value is compared as
    // a double, while y is allowed a small rounding error.
    EXPECT_DOUBLE_EQ(origin.x, sdk::kMapWorldSize / 2);
    EXPECT_NEAR(origin.y, sdk::kMapWorldSize / 2, 1e-6);
    const sdk::MapPoint ningbo = sdk::mapPointForCoordinate({29.874556, 121.550357});
    // Written out as fixed numbers because a round trip alone would still succeed if both
    // directions changed in the same way.
    EXPECT_NEAR(ningbo.x, 224852243.30, 0.01);
    EXPECT_NEAR(ningbo.y, 110857755.19, 0.01);
    const sdk::LocationCoordinate2D back = sdk::coordinateForMapPoint(ningbo);
    EXPECT_NEAR(back.latitude, 29.874556, 1e-9);
    EXPECT_NEAR(back.longitude, 121.550357, 1e-9);
    // Compared exactly: a GPS position passes through with no change at all.
    EXPECT_EQ(sdk::coordinateFromGPS({29.8, 121.5}), (sdk::LocationCoordinate2D{29.8, 121.5}));
}

TEST_F(MapMarksTest, TheResourceBundleGivesPathsAndDoubleSizedIconsOnlyWhenItExists) {
    const std::string resources = root.path() + "/bundle";
    std::filesystem::create_directories(resources);
    fnd::Bundle::setMainBundlePath(resources);
    // The main bundle folder exists at this point but the map's bundle inside it does not, and
    // then there is no path to give.
    EXPECT_FALSE(sdk::mapBundleFilePath("images/icon.png"));

    const std::string images = resources + "/" + std::string(sdk::kMapBundleName) + "/images";
    std::filesystem::create_directories(images);
    auto png = ui::Image::filled(8, 4, ui::Color::blackColor())->pngRepresentation();
    ASSERT_TRUE(png);
    // The file on disk has the @2x suffix, while the lookups below ask for the plain name.
    std::FILE* out = std::fopen((images + "/icon@2x.png").c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(png->data(), 1, png->size(), out);
    // Closing writes out what is still buffered. Reading the image before that could find an
    // incomplete file.
    std::fclose(out);

    // An empty relative path gives the bundle's folder itself, with no slash at the end.
    EXPECT_EQ(sdk::mapBundleFilePath(""), resources + "/" + std::string(sdk::kMapBundleName));
    // There is no file of exactly this name, only the @2x one. The path depends on the bundle
    // being there, not on the file.
    EXPECT_EQ(sdk::mapBundleFilePath("images/icon.png"),
              resources + "/" + std::string(sdk::kMapBundleName) + "/images/icon.png");
    auto icon = sdk::mapBundleImage("images/icon.png");
    ASSERT_TRUE(icon);
    // The stored picture is 8 × 4 pixels. At double size that makes 4 × 2 points.
    EXPECT_EQ(icon->size(), (ui::Size{4, 2}));
    // Unlike the path, an image needs a real file, so a missing one gives an empty result.
    EXPECT_FALSE(sdk::mapBundleImage("images/missing.png"));
}

}  // namespace
