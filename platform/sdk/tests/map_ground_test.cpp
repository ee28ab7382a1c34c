/*
 * Checks the ground a map paints for a fictional or real city box: generated streets, plain land,
 * and what lies on top of them. Some tests ask MapGround for its street list directly; others put
 * an area in MapGround, show a map in a window and read pixels of the rendered screen. The area is
 * state shared by the whole process, as are the application and the location services, so the
 * fixture resets all three before a test. The area has to be set before the screen is rendered,
 * because the drawing is taken from it. The last test drives a finger drag through the map to its
 * delegate.
 */
#include "platform/sdk/map/MapGround.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapView.h"
#include "platform/sdk/map/Overlay.h"
#include "platform/sdk/map/UserLocation.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::GroundArea;
using sdk::MapGround;
using sdk::StreetKind;

// A city-sized box (80 × 120 km), as the application's service city has.
constexpr GroundArea kCity{29.5, 30.3, 121.0, 122.2};
constexpr sdk::LocationCoordinate2D kCentre{29.874556, 121.550357};

// The region changes a map reports, in order.
class RegionRecorder : public sdk::MapViewDelegate {
public:
    // Both callbacks write to one list, so a test can check the order and the number of the
    // reports together. The animated flag is ignored.
    void regionWillChangeAnimated(sdk::MapView&, bool) override { calls.push_back("will"); }
    void regionDidChangeAnimated(sdk::MapView&, bool) override { calls.push_back("did"); }
    std::vector<std::string> calls;
};

// The span is the full width, half of it on each side of the centre, and is the same number of
// degrees both ways.
sdk::CoordinateRegion around(sdk::LocationCoordinate2D centre, double span) { return {centre, {span, span}}; }

// A set drops duplicates and order, so the comparison asks which kinds occur and not how many
// streets there are.
std::set<StreetKind> kindsOf(const std::vector<sdk::Street>& streets) {
    std::set<StreetKind> kinds;
    for (const auto& s : streets) kinds.insert(s.kind);
    return kinds;
}

// Holds the window and the map as members so that they outlive shownMap() and stay on screen until
// the test ends.
class MapGroundTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the device profile is already in force when
    // the application is reset.
    MapGroundTest() {
        ui::Application::resetForTesting();
        sdk::LocationServices::shared().resetForTesting();
        MapGround::setArea(std::nullopt);
    }
    // The area is process-wide: left set, it would put streets under maps shown by later tests.
    ~MapGroundTest() override {
        MapGround::setArea(std::nullopt);
        ui::Application::resetForTesting();
    }

    // A map filling a screen of the window, centred in the city.
    std::shared_ptr<sdk::MapView> shownMap(double zoom) {
        // The order matters. The root view needs a settled layout before its bounds are read,
        // since the map takes its frame from them once, at creation. The second settle lets the
        // map itself be laid out before anyone renders or touches it.
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        auto screen = ui::ViewController::create();
        window->setRootViewController(screen);
        EXPECT_TRUE(loop.settle());
        map = sdk::MapView::create(screen->view()->bounds());
        map->setZoomLevel(zoom);
        map->setCenterCoordinate(kCentre);
        screen->view()->addSubview(map);
        EXPECT_TRUE(loop.settle());
        return map;
    }

    // Takes screen points, not pixels, and renders the whole screen anew on each call, so it shows
    // the state at that moment. At a scale of 2 the point (160, 300) reads pixel (320, 600).
    ui::Rgba pixelAt(double x, double y) {
        auto image = render::renderScreen();
        return image->pixelAt(static_cast<int>(x * image->scale()), static_cast<int>(y * image->scale()));
    }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<sdk::MapView> map;
};

}  // namespace

// Each case pairs a zoom level with a span that shrinks as the zoom grows, and expects the exact
// set of kinds, so a kind that appears too early fails just like one that is missing.
TEST_F(MapGroundTest, StreetKindsAppearAsTheMapZoomsIn) {
    struct Case {
        double zoom;
        double span;
        std::set<StreetKind> kinds;
    };
    const std::vector<Case> cases{
        {8, 1.0, {StreetKind::Arterial}},
        {11, 0.2, {StreetKind::Arterial, StreetKind::Main}},
        {14, 0.05, {StreetKind::Arterial, StreetKind::Main, StreetKind::Minor}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        const auto streets = MapGround::streets(kCity, around(kCentre, c.span), c.zoom);
        EXPECT_EQ(kindsOf(streets), c.kinds);
        // In drawing order: no larger road before a smaller one.
        for (std::size_t i = 1; i < streets.size(); ++i) EXPECT_LE(streets[i].kind, streets[i - 1].kind) << i;
    }
}

// The view deliberately hangs over the corner of the area: 30.28 ± 0.05 and 121.02 ± 0.05 give
// 30.23 to 30.33 and 120.97 to 121.07. Cut to the area, that leaves 30.23 to 30.30 and 121.00 to
// 121.07.
TEST_F(MapGroundTest, StreetsStayInsideTheAreaAndTheViewAndAreTheSameEachTime) {
    const auto visible = around({30.28, 121.02}, 0.1);  // the area's north-west corner
    const auto streets = MapGround::streets(kCity, visible, 14);
    ASSERT_FALSE(streets.empty());
    for (const auto& s : streets) {
        for (const auto& p : {s.from, s.to}) {
            // The southern limit comes from the view (30.28 - 0.05), the northern one from the
            // area, because the view reaches past it to 30.33.
            EXPECT_GE(p.latitude, 30.23);
            EXPECT_LE(p.latitude, kCity.north);
            EXPECT_GE(p.longitude, kCity.west);
            // Here the view is the tighter limit, 121.02 + 0.05, while in the west the area's edge
            // at 121.0 cuts in first.
            EXPECT_LE(p.longitude, 121.07);
        }
    }
    // Same input, same list, with exactly equal end points in the same order. Streets that varied
    // between calls would jump about whenever the map is drawn again.
    const auto again = MapGround::streets(kCity, visible, 14);
    ASSERT_EQ(again.size(), streets.size());
    for (std::size_t i = 0; i < streets.size(); ++i) {
        EXPECT_EQ(again[i].from, streets[i].from);
        EXPECT_EQ(again[i].to, streets[i].to);
    }
    // Far from the area there are no streets, and a bad box has none.
    EXPECT_TRUE(MapGround::streets(kCity, around({39.9, 116.4}, 0.1), 14).empty());
    // South (30.3) lies above north (29.5) here, which makes the box invalid although its west and
    // east are in order.
    EXPECT_TRUE(MapGround::streets(GroundArea{30.3, 29.5, 121, 122}, visible, 14).empty());
}

TEST_F(MapGroundTest, AnInvalidAreaIsRefusedAndClearsTheGround) {
    // A valid area goes in first, so that the empty result below proves the refused one cleared it
    // and did not just leave an unset area unset.
    MapGround::setArea(kCity);
    EXPECT_EQ(MapGround::area(), kCity);
    MapGround::setArea(GroundArea{30.3, 29.5, 121.0, 122.2});  // south above north
    EXPECT_FALSE(MapGround::area());
}

TEST_F(MapGroundTest, WithoutAnAreaTheMapDrawsNothingOfItsOwn) {
    shownMap(14);
    // With no ground the background colour must reach the screen unchanged, which is why the pixel
    // is compared exactly.
    map->setBackgroundColor(ui::Color::rgb255(10, 20, 30));
    EXPECT_FALSE(map->drawsContent());
    EXPECT_EQ(pixelAt(160, 300), (ui::Rgba{10, 20, 30, 255}));
}

TEST_F(MapGroundTest, TheGroundMovesWithTheMapAndLandLiesOutsideTheArea) {
    MapGround::setArea(kCity);
    shownMap(14);
    auto before = render::renderScreen();
    // The whole pixel buffers are compared. Nothing but the ground is on the map, so a difference
    // means the ground itself moved.
    map->panBy({37, 0});
    auto after = render::renderScreen();
    EXPECT_NE(before->pixels().pixels, after->pixels().pixels);

    // Beyond the area's eastern edge only plain land shows.
    map->setCenterCoordinate({29.9, 122.3});
    // The centre is now 0.1 degrees east of the area's edge at 122.2. Two points far apart having
    // the same colour stands for a plain surface.
    const ui::Rgba land = pixelAt(160, 300);
    EXPECT_EQ(land, pixelAt(100, 200));
    map->setCenterCoordinate(kCentre);
    bool sawOtherColour = false;
    // Samples one row every 3 points and stops at the first colour that is not land. Each step
    // renders the screen again, so the early stop saves time.
    for (double x = 0; x < 320 && !sawOtherColour; x += 3) sawOtherColour = pixelAt(x, 300) != land;
    EXPECT_TRUE(sawOtherColour);
}

TEST_F(MapGroundTest, TheMapDrawsStreetsRoutesCirclesMarksAndTheOwnPosition) {
    MapGround::setArea(kCity);
    shownMap(14);
    // The order of adding fixes the positions in overlays(): the route is 0 and the circle is 1,
    // which the cast further down relies on.
    map->addOverlay(sdk::Polyline::polylineWithCoordinates(
        {{29.8780, 121.5460}, {29.8760, 121.5500}, {29.8720, 121.5530}}));
    map->addOverlay(sdk::Circle::circleWithCenterCoordinate({29.8700, 121.5470}, 300));
    map->addAnnotation(std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{29.8800, 121.5520}, "天一广场"));
    map->setShowsUserLocation(true);
    // The fix equals the map's centre, so the own-position mark falls in the middle of the
    // picture.
    map->updateLocationData(std::make_shared<sdk::UserLocation>(std::make_shared<sdk::Location>(kCentre),
                                                                std::nullopt, true));
    ASSERT_TRUE(loop.settle());
    // Checked before the snapshot, so a circle given the wrong kind of view is told apart from a
    // mere difference in the picture.
    ASSERT_TRUE(std::dynamic_pointer_cast<sdk::CircleView>(map->viewForOverlay(map->overlays()[1])));
    render::SnapshotOptions options;
    options.goldenDir = QV_RENDER_GOLDEN_DIR;
    options.outputDir = QV_RENDER_OUTPUT_DIR;
    EXPECT_TRUE(render::snapshotScreen("map_ground", options));
}

TEST_F(MapGroundTest, AFingerDragMovesTheMapWithItAndTellsTheDelegateOnce) {
    MapGround::setArea(kCity);
    shownMap(14);
    auto recorder = std::make_shared<RegionRecorder>();
    map->setDelegate(recorder);
    // The map fills the screen, so a point in the map and a touch on the screen have the same
    // numbers.
    const sdk::LocationCoordinate2D under = map->convertPoint({160, 300});
    ui::TouchDriver::drag({160, 300}, {60, 250}, 8);
    ASSERT_TRUE(loop.settle());
    // What was under the finger is under it again where it let go.
    const ui::Point now = map->convertCoordinateToPointToView(under, nullptr);
    // The drag runs 100 points left and 50 up, so the coordinate first seen at (160, 300) must now
    // be at (60, 250), within half a point.
    EXPECT_NEAR(now.x, 60, 0.5);
    EXPECT_NEAR(now.y, 250, 0.5);
    // One pair for the whole drag, not one per finger move. The recorder was attached after
    // shownMap(), so the zoom and centre set there are not in the list.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "did"}));

    // With scrolling off a drag moves nothing and is not reported.
    recorder->calls.clear();
    map->setScrollEnabled(false);
    // The centre is compared exactly later on, without a tolerance: a disabled drag may not shift
    // it even by a rounding error.
    const sdk::LocationCoordinate2D held = map->centerCoordinate();
    ui::TouchDriver::drag({160, 300}, {60, 250}, 8);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(map->centerCoordinate(), held);
    EXPECT_TRUE(recorder->calls.empty());
}
