/*
 * Tests three parts of the map kit: the manager that takes the licence key, the service that
 * reports the user's position, and the map view with its region, marks and loading. Position data
 * comes from one shared LocationServices, which plays the device and is reset around each test.
 * Delegates that write calls down as text let a test compare whole sequences. Some calls are made
 * at once and others only when the main loop turns, so the point at which a test runs the loop is
 * part of what it checks.
 */
#include "platform/sdk/map/MapManager.h"
#include "platform/sdk/map/MapView.h"
#include "platform/sdk/map/UserLocationService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/StandInLog.h"
#include "platform/sdk/location/LocationManager.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::LocationServices;

class MapTest : public ::testing::Test {
protected:
    MapTest() {
        LocationServices::shared().resetForTesting();
        sdk::StandInLog::shared().clear();
    }
    ~MapTest() override { LocationServices::shared().resetForTesting(); }

    testkit::MainLoop loop;
};

class PermissionDelegate : public sdk::MapGeneralDelegate {
public:
    void didGetPermissionState(int error) override { states.push_back(error); }
    std::vector<int> states;
};

TEST_F(MapTest, TheManagerStartsWithTheGivenKeyAndRefusesAnEmptyOne) {
    auto delegate = std::make_shared<PermissionDelegate>();
    sdk::MapManager manager;
    EXPECT_TRUE(manager.start("licence-key-1", delegate));
    EXPECT_TRUE(manager.isStarted());
    EXPECT_EQ(manager.key(), "licence-key-1");

    // The second manager shares the delegate. Its start fails at once, yet the delegate still
    // receives a code for it on the loop, after the first manager's.
    sdk::MapManager unkeyed;
    EXPECT_FALSE(unkeyed.start("", delegate));
    EXPECT_FALSE(unkeyed.isStarted());
    EXPECT_TRUE(delegate->states.empty());  // the answers come later
    loop.runUntilIdle();
    EXPECT_EQ(delegate->states, (std::vector<int>{sdk::MapManager::kPermissionGranted,
                                                  sdk::MapManager::kPermissionMissingKey}));
    EXPECT_EQ(*sdk::StandInLog::shared().events("map")[0].details.findString("key"), "licence-key-1");
}

class UserLocationRecorder : public sdk::UserLocationServiceDelegate {
public:
    void willStartLocatingUser() override { calls.push_back("start"); }
    void didStopLocatingUser() override { calls.push_back("stop"); }
    void didUpdateUserLocation(const std::shared_ptr<sdk::UserLocation>& u) override {
        calls.push_back("fix " + std::to_string(u->location()->coordinate().latitude));
        last = u;
    }
    void didUpdateUserHeading(const std::shared_ptr<sdk::UserLocation>& u) override {
        calls.push_back("heading " + std::to_string(u->heading()->trueHeading));
    }
    void didFailToLocateUserWithError(const fnd::Error& e) override { calls.push_back("error " + std::to_string(e.code)); }
    std::vector<std::string> calls;
    std::shared_ptr<sdk::UserLocation> last;
};

TEST_F(MapTest, TheUserLocationServiceReportsTheDevicePositionUntilStopped) {
    auto service = sdk::UserLocationService::create();
    auto delegate = std::make_shared<UserLocationRecorder>();
    service->setDelegate(delegate);
    // The system location manager reads the same device.
    auto manager = sdk::LocationManager::create();
    manager->startUpdatingLocation();

    // The position is set before the service starts, so the start itself brings the first fix,
    // 30.25.
    LocationServices::shared().setCurrentLocation(sdk::Location({30.25, 120.5}));
    service->startUserLocationService();
    loop.runUntilIdle();
    LocationServices::shared().deliverHeading({10, 12, 5});
    LocationServices::shared().deliverError(sdk::locationError(sdk::kLocationErrorLocationUnknown));
    // Two receivers take this fix: the service and the system manager started above.
    EXPECT_EQ(LocationServices::shared().deliverLocation({30.75, 120.5}), 2u);
    loop.runUntilIdle();
    service->stopUserLocationService();
    // The service has stopped, so only the manager moves on to latitude 31 while the service stays
    // at 30.75.
    LocationServices::shared().deliverLocation({31, 120});
    loop.runUntilIdle();

    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"start", "fix 30.250000", "heading 12.000000", "error 0",
                                                         "fix 30.750000", "stop"}));
    ASSERT_TRUE(delegate->last);
    // The object handed out with the last fix still says it is updating, while the one the service
    // holds after the stop does not, so stopping leaves what the delegate kept unchanged.
    EXPECT_TRUE(delegate->last->isUpdating());
    // The heading came before the second fix and is still part of it, so a new position keeps the
    // last heading.
    EXPECT_EQ(delegate->last->heading()->magneticHeading, 10);
    EXPECT_DOUBLE_EQ(service->userLocation()->location()->coordinate().latitude, 30.75);
    EXPECT_FALSE(service->userLocation()->isUpdating());
    EXPECT_DOUBLE_EQ(manager->location()->coordinate().latitude, 31);
}

class MapRecorder : public sdk::MapViewDelegate {
public:
    // The size matters to the placement test: for a 20 by 40 view the bottom centre is 10 to the
    // right of its origin and 40 below it.
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView&, const std::shared_ptr<sdk::Annotation>& a) override {
        calls.push_back("view " + a->title());
        return ui::View::create({0, 0, 20, 40});
    }
    void regionWillChangeAnimated(sdk::MapView&, bool animated) override {
        calls.push_back(animated ? "will animated" : "will");
    }
    void regionDidChangeAnimated(sdk::MapView&, bool animated) override {
        calls.push_back(animated ? "did animated" : "did");
    }
    void didFinishLoadingMap(sdk::MapView&) override { calls.push_back("loaded"); }
    void didSelectAnnotation(sdk::MapView&, const std::shared_ptr<sdk::Annotation>& a) override {
        calls.push_back("select " + a->title());
    }
    void didDeselectAnnotation(sdk::MapView&, const std::shared_ptr<sdk::Annotation>& a) override {
        calls.push_back("deselect " + a->title());
    }
    std::vector<std::string> calls;
};

class MapViewTest : public MapTest {
protected:
    MapViewTest() { map->setDelegate(delegate); }
    std::shared_ptr<sdk::MapView> map = sdk::MapView::create({0, 0, 320, 480});
    std::shared_ptr<MapRecorder> delegate = std::make_shared<MapRecorder>();
};

TEST_F(MapViewTest, ASetRegionShowsAtLeastTheAskedSpanAroundItsCentre) {
    struct Case {
        double latDelta, lngDelta;
    };
    // The three spans are even, tall and wide, so that either direction can be the one that limits
    // the zoom. The margin of 1e-12 below only absorbs rounding.
    for (const Case& c : {Case{0.02, 0.02}, Case{0.5, 0.01}, Case{0.001, 0.3}}) {
        map->setRegion(sdk::coordinateRegionMake({30.6, 114.3}, sdk::coordinateSpanMake(c.latDelta, c.lngDelta)));
        const sdk::CoordinateRegion shown = map->region();
        EXPECT_EQ(shown.center, (sdk::LocationCoordinate2D{30.6, 114.3}));
        EXPECT_GE(shown.span.latitudeDelta, c.latDelta - 1e-12);
        EXPECT_GE(shown.span.longitudeDelta, c.lngDelta - 1e-12);
        // The tightest fit: one level closer would cut the span off.
        if (map->zoomLevel() < sdk::MapView::kMaxZoomLevel) {
            // Each level closer halves the shown span, so at the tightest fit at least one half
            // must fall short of what was asked. At the highest level there is no closer one and
            // the check does not apply.
            EXPECT_TRUE(shown.span.latitudeDelta / 2 < c.latDelta || shown.span.longitudeDelta / 2 < c.lngDelta);
        }
    }
    // Out-of-range spans clamp the zoom level; an invalid centre changes nothing.
    map->setRegion({{30, 114}, {0, 0}});
    // A span of zero would need endless zoom and ends at the maximum; 170 by 350 degrees, tried
    // next, ends at the minimum.
    EXPECT_EQ(map->zoomLevel(), sdk::MapView::kMaxZoomLevel);
    map->setRegion({{30, 114}, {170, 350}});
    EXPECT_EQ(map->zoomLevel(), sdk::MapView::kMinZoomLevel);
    // Latitude 95 is out of range, so the region is dropped and the centre stays at 30, 114 from
    // the call before.
    map->setRegion({{95, 114}, {1, 1}});
    EXPECT_EQ(map->centerCoordinate(), (sdk::LocationCoordinate2D{30, 114}));
}

TEST_F(MapViewTest, PointsAndCoordinatesConvertBothWays) {
    map->setCenterCoordinate({30.6, 114.3});
    map->setZoomLevel(15);
    const ui::Point centre = map->convertCoordinate({30.6, 114.3});
    EXPECT_DOUBLE_EQ(centre.x, 160);
    EXPECT_DOUBLE_EQ(centre.y, 240);
    const sdk::LocationCoordinate2D northEast{30.601, 114.302};
    const ui::Point p = map->convertCoordinate(northEast);
    EXPECT_GT(p.x, 160);
    EXPECT_LT(p.y, 240);  // north is up
    const sdk::LocationCoordinate2D back = map->convertPoint(p);
    EXPECT_NEAR(back.latitude, northEast.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, northEast.longitude, 1e-9);
}

TEST_F(MapViewTest, RegionChangesTellTheDelegateAndAnimatedOnesEndOnTheNextTurn) {
    map->setCenterCoordinate({31, 121});
    map->setCenterCoordinate({31, 121});  // no change, no calls
    // An animated change reports its start within the call and its end when the loop turns, so the
    // closing call is still missing from the list checked next.
    map->setCenterCoordinate({32, 121}, ui::Animated::Yes);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will", "did", "will animated"}));
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls.back(), "did animated");

    // A user's drag moves the centre against the finger; off when scrolling is.
    delegate->calls.clear();
    const double lng = map->centerCoordinate().longitude;
    // Dragging 50 to the right pulls the map along, so the centre moves west and its longitude
    // falls.
    EXPECT_TRUE(map->panBy({50, 0}));
    EXPECT_LT(map->centerCoordinate().longitude, lng);
    map->setScrollEnabled(false);
    // With scrolling off the drag is refused and makes no calls; the single pair below belongs to
    // the first drag.
    EXPECT_FALSE(map->panBy({50, 0}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will", "did"}));
}

TEST_F(MapViewTest, MarksGetTheirViewsAtTheirCoordinatesAndOneIsSelectedAtATime) {
    map->setCenterCoordinate({30, 114});
    auto a = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30, 114}, "A", "first");
    auto b = std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{30.001, 114.001}, "B");
    // The first mark is given twice but is kept once, and its view is asked for once.
    map->addAnnotations({a, b, a});
    ASSERT_EQ(map->annotations().size(), 2u);
    auto viewA = map->viewForAnnotation(a);
    ASSERT_TRUE(viewA);
    // The mark's bottom centre stands on the coordinate.
    EXPECT_DOUBLE_EQ(viewA->frame().origin.x + 10, 160);
    EXPECT_DOUBLE_EQ(viewA->frame().origin.y + 40, 240);

    map->selectAnnotation(a);
    map->selectAnnotation(b);
    // The selected mark's view moves to the end of subviews, which puts it on top of the others.
    EXPECT_EQ(map->subviews().back(), map->viewForAnnotation(b));
    EXPECT_EQ(map->selectedAnnotations(), (std::vector<std::shared_ptr<sdk::Annotation>>{b}));

    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(viewA->superview(), nullptr);
    // Selecting the second mark deselects the first beforehand. Removing a selected mark empties
    // the selection without a deselect call, so the list ends with select B.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will", "did", "view A", "view B", "select A", "deselect A",
                                                         "select B"}));
}

TEST_F(MapViewTest, LoadingFinishesOnceAfterTheMapEntersAWindowAndFollowsTheOwnPosition) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->addSubview(map);
    // The map enters the window twice before the loop turns, and loading must still be reported
    // once.
    map->removeFromSuperview();
    window->addSubview(map);
    loop.runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"loaded"}));

    map->setShowsUserLocation(true);
    auto fix = std::make_shared<sdk::UserLocation>(std::make_shared<sdk::Location>(sdk::LocationCoordinate2D{22, 113}),
                                                   std::nullopt, true);
    map->updateLocationData(fix);
    // With tracking not yet switched on a fix leaves the centre alone; in Follow mode the same fix
    // moves it.
    EXPECT_NE(map->centerCoordinate(), (sdk::LocationCoordinate2D{22, 113}));
    map->setUserTrackingMode(sdk::UserTrackingMode::Follow);
    map->updateLocationData(fix);
    EXPECT_EQ(map->centerCoordinate(), (sdk::LocationCoordinate2D{22, 113}));
    EXPECT_EQ(map->userLocation(), fix);

    map->viewWillDisappear();
    EXPECT_TRUE(map->isPaused());
    map->viewWillAppear();
    EXPECT_FALSE(map->isPaused());
}

}  // namespace
