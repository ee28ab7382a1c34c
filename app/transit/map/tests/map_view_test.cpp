/*
 * Drives the transit map view on a test screen and checks its marks, callout buttons, region
 * reports, own-position mark and walking routes. Tests hand in models through the view, or put
 * route marks straight on the inner map, then read the result back from that map's annotations,
 * mark views and overlays. What the view tells its owner is collected as strings in MapOwner.
 * Search replies and animated region changes are checked after the loop has run until idle. The
 * search table and the log are shared by all tests, so the fixture empties them before each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/tests/kit_test_support.h"
#include "app/kit/widgets/ImageRotation.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/network/ServerSettings.h"
#include "app/transit/map/BikeAnnotation.h"
#include "app/transit/map/QVBaiduMapView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/TreeDump.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapBundle.h"
#include "platform/ui/views/Button.h"

namespace {

// Writes each call down as a short string, so one vector comparison checks the kind of call, the
// order and the button's tag together. The callback for a loaded map is not overridden and so
// leaves no entry.
class MapOwner : public ToRegionMapDelegate {
public:
    void ToRegionMapWillChangeAnimatedwMethod(sdk::LocationCoordinate2D) override { calls.push_back("will"); }
    void ToRegionMapChangeAnimatedwMethod(sdk::LocationCoordinate2D c) override {
        calls.push_back("did");
        lastCentre = c;
    }
    void rightCalloutAccessoryBTNClick(ui::Button& sender) override {
        calls.push_back("right " + std::to_string(sender.tag()));
    }
    void leftCalloutAccessoryBTNClick(ui::Button& sender) override {
        calls.push_back("left " + std::to_string(sender.tag()));
    }
    std::vector<std::string> calls;
    sdk::LocationCoordinate2D lastCentre;
};

// The position is taken as floats, so a test that compares it with a map coordinate must widen the
// same float: 29.80f as a double is not 29.80. The left button's picture name is filled in even
// when `left` is false, which lets the tests show that the flag decides and not the name.
std::shared_ptr<QVBaiduMapModel> model(float lag, float lng, std::string imageName = {}, int colorTag = 0,
                                       bool right = false, bool left = false) {
    auto m = std::make_shared<QVBaiduMapModel>();
    m->lag = lag;
    m->lng = lng;
    m->title = "标题";
    m->subtitle = "副标题";
    m->imageName = std::move(imageName);
    m->colorTag = colorTag;
    m->canShowRightBTN = right;
    m->canShowLeftBTN = left;
    m->leftBTNName = "seach";
    return m;
}

// The map view on the screen, over the repository's bundle (its map
// bundle icons and the callout button's picture).
class TransitMapViewTest : public kit_test::ScreenTest {
protected:
    // The shared tables are emptied before the screen and the view are built. Centring the map may
    // itself report region changes, so the loop is run dry and the owner's list cleared last; a
    // test then sees just the calls it caused.
    void SetUp() override {
        ServerSettings::resetToDefaults();
        sdk::SearchTable::shared().resetForTesting();
        sdk::StandInLog::shared().clear();
        openAppScreen(QV_RESOURCES_DIR);
        mapView = QVBaiduMapView::initWithMyFrame(window->bounds());
        mapView->setDelegate(owner);
        window->addSubview(mapView);
        mapView->setMapCenterCoordinate({29.87, 121.55});
        loop.runUntilIdle();
        owner->calls.clear();
    }
    // Detaches the view from the map before letting it go, and leaves the base class's teardown to
    // the end. It calls through `mapView`, so a test that drops the view has to put another one in
    // its place.
    void TearDown() override {
        mapView->clearMapDelegate();
        mapView.reset();
        sdk::SearchTable::shared().resetForTesting();
        ScreenTest::TearDown();
    }

    sdk::MapView& map() { return *mapView->mapView(); }
    // The index counts the inner map's annotations in the order they were added. It equals the
    // model index only when the models went into an empty map. An index past the end throws; a
    // view of another type comes back null.
    std::shared_ptr<sdk::AnnotationView> viewOf(std::size_t index) {
        return std::dynamic_pointer_cast<sdk::AnnotationView>(map().viewForAnnotation(map().annotations().at(index)));
    }
    // Null when the annotation is not a BikeAnnotation. markTypes() dereferences the result
    // unchecked, so it suits maps that hold nothing else.
    std::shared_ptr<BikeAnnotation> markOf(std::size_t index) {
        return std::dynamic_pointer_cast<BikeAnnotation>(map().annotations().at(index));
    }
    // Goes past the view's model array and adds to the inner map directly, so the mark's look can
    // come only from its type and degree.
    void addRouteMark(std::int32_t type, std::int32_t degree) {
        auto mark = std::make_shared<BikeAnnotation>(sdk::LocationCoordinate2D{29.87, 121.55}, "路");
        mark->setType(type);
        mark->setDegree(degree);
        map().addAnnotation(mark);
    }
    // Both positions of the step are `at`, and its points run north from there in steps of 0.001
    // degrees: three points from latitude 29.870 lie at 29.870, 29.871 and 29.872. With `points` 0
    // the step has no geometry.
    static sdk::RouteStep step(std::string instruction, sdk::LocationCoordinate2D at, int direction, int points) {
        sdk::RouteStep s{std::move(instruction), at, at, direction, {}};
        for (int i = 0; i < points; ++i) {
            s.points.push_back(sdk::mapPointForCoordinate({at.latitude + 0.001 * i, at.longitude}));
        }
        return s;
    }
    // Asks for a walking route from "A" to "B" answered with `result`.
    void walk(sdk::RouteResult result) {
        // The answer and the delegate are both in place before the request goes out, and the loop
        // then delivers the reply. A second call for the same pair replaces the answer and
        // attaches the delegate again, so a test of the detached state cannot use this helper.
        sdk::SearchTable::shared().setWalkingRoute("A", "B", std::move(result));
        mapView->setRoutesDelegate();
        mapView->baiduMapLookOutWalkRoute("A", {29.87, 121.55}, "B", {29.86, 121.56});
        loop.runUntilIdle();
    }
    std::vector<std::int32_t> markTypes() {
        std::vector<std::int32_t> types;
        for (std::size_t i = 0; i < map().annotations().size(); ++i) types.push_back(markOf(i)->type());
        return types;
    }

    std::shared_ptr<MapOwner> owner = std::make_shared<MapOwner>();
    std::shared_ptr<QVBaiduMapView> mapView;
};

// The start and end icons have their bottom edge on the coordinate, while a route node is centred
// on it.
TEST_F(TransitMapViewTest, RouteMarksShowTheBundlesIconsWithTheirOffsets) {
    struct Case {
        std::int32_t type;
        std::int32_t degree;
        const char* reuse;
        const char* icon;
        bool standsOnFoot;
    };
    const std::vector<Case> cases = {
        {BikeAnnotation::kWalkStart, 0, "start_node", QVBaiduMapView::kStartImage, true},
        {BikeAnnotation::kWalkEnd, 0, "end_node", QVBaiduMapView::kEndImage, true},
        {BikeAnnotation::kRouteNode, 0, "route_node", QVBaiduMapView::kRouteNodeImage, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].reuse);
        addRouteMark(cases[i].type, cases[i].degree);
        auto view = viewOf(i);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->reuseIdentifier(), cases[i].reuse);
        auto icon = sdk::mapBundleImage(cases[i].icon);
        ASSERT_TRUE(icon);
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->size(), icon->size());
        EXPECT_TRUE(view->canShowCallout());
        const double height = icon->size().height;
        // A negative y moves the view up: an icon 40 points high that stands on its foot gets -20.
        EXPECT_EQ(view->centerOffset(), (ui::Point{0, cases[i].standsOnFoot ? -height / 2 : 0}));
    }
}

// Comparing with imageRotatedByDegrees alone would also pass if that helper turned the wrong way,
// so single pixels are looked at too.
TEST_F(TransitMapViewTest, ARouteNodeOfNinetyDegreesTurnsTheArrowAQuarterClockwise) {
    addRouteMark(BikeAnnotation::kRouteNode, 90);
    auto arrow = sdk::mapBundleImage(QVBaiduMapView::kRouteNodeImage);
    auto shown = viewOf(0)->image();
    ASSERT_TRUE(arrow && shown);
    EXPECT_EQ(shown->pixels().pixels, imageRotatedByDegrees(*arrow, 90)->pixels().pixels);
    // The arrow's white head points up in the icon and right on the mark.
    const int w = arrow->pixelWidth();
    const int h = arrow->pixelHeight();
    EXPECT_EQ(arrow->pixelAt(w / 2, h / 4).b, 255);
    EXPECT_EQ(arrow->pixelAt(w / 2, h / 4).r, 255);
    // A quarter turn clockwise takes the head from the top middle (w/2, h/4) to the right middle
    // (3w/4, h/2). With no turn, or a turn to the left, the white would be elsewhere.
    EXPECT_EQ(shown->pixelAt(w * 3 / 4, h / 2).r, 255);
    // Close to where the head was before the turn, the mark must now be dark.
    EXPECT_LT(shown->pixelAt(w / 2, h / 5).r, 100);
}

// Walks through the choices made for a model: pin or picture, pin colour, callout and buttons. All
// cases go into one array, so the case number is also the mark's index and the tag expected on its
// buttons.
TEST_F(TransitMapViewTest, ModelMarksArePinsByColourTagOrPicturesWithTheirButtons) {
    struct Case {
        const char* what;
        std::shared_ptr<QVBaiduMapModel> model;
        const char* reuse;
        // No value means that the model is shown as a picture and not as a pin.
        std::optional<sdk::PinColor> pin;
        bool callout, right, left;
    };
    // Tags 1 and 2 give purple and green; 0 and the unlisted 3 give red. A pin opens a callout
    // only with its right button and has no left one, even when asked for both, as with tag 1. A
    // picture opens its callout in every case, but its left button needs the right flag as well:
    // "left only" ends up with no buttons.
    const std::vector<Case> cases = {
        {"tag 0", model(29.87f, 121.55f, "", 0, true), "myAnnotation", sdk::PinColor::Red, true, true, false},
        {"tag 1", model(29.87f, 121.55f, "", 1, true, true), "myAnnotation", sdk::PinColor::Purple, true, true, false},
        {"tag 2", model(29.87f, 121.55f, "", 2), "myAnnotation", sdk::PinColor::Green, false, false, false},
        {"tag 3", model(29.87f, 121.55f, "", 3), "myAnnotation", sdk::PinColor::Red, false, false, false},
        {"picture", model(29.87f, 121.55f, "bus"), "bike_node", std::nullopt, true, false, false},
        {"picture, left only", model(29.87f, 121.55f, "bus", 0, false, true), "bike_node", std::nullopt, true, false, false},
        {"picture, both", model(29.87f, 121.55f, "bus", 0, true, true), "bike_node", std::nullopt, true, true, true},
    };
    std::vector<std::shared_ptr<QVBaiduMapModel>> models;
    for (const auto& c : cases) models.push_back(c.model);
    models[0]->imageName.reset();  // none and empty both ask for a pin
    mapView->setTrafficModelArray(models);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        auto view = viewOf(i);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->reuseIdentifier(), cases[i].reuse);
        // The cast is null for a plain picture view, so it tells the two kinds apart even if the
        // reuse identifiers were mixed up.
        auto pin = std::dynamic_pointer_cast<sdk::PinAnnotationView>(view);
        EXPECT_EQ(pin != nullptr, cases[i].pin.has_value());
        if (pin) {
            EXPECT_EQ(pin->pinColor(), *cases[i].pin);
            EXPECT_TRUE(pin->animatesDrop());
            EXPECT_FALSE(pin->isDraggable());
            // Raised by half its height, the pin has its bottom edge on the coordinate; a picture
            // stays centred on it.
            EXPECT_EQ(pin->centerOffset(), (ui::Point{0, -pin->bounds().size.height / 2}));
        } else {
            EXPECT_EQ(view->image(), ui::Image::imageNamed("bus"));
            EXPECT_EQ(view->centerOffset(), (ui::Point{0, 0}));
        }
        EXPECT_EQ(view->canShowCallout(), cases[i].callout);
        auto right = std::dynamic_pointer_cast<ui::Button>(view->rightCalloutAccessoryView());
        ASSERT_EQ(right != nullptr, cases[i].right);
        if (right) {
            EXPECT_EQ(right->tag(), static_cast<long>(i));
            EXPECT_EQ(right->bounds().size, (ui::Size{23, 23}));
            EXPECT_EQ(right->backgroundImageForState(ui::ControlState::Normal),
                      ui::Image::imageNamed(QVBaiduMapView::kRightButtonImage));
        }
        auto left = std::dynamic_pointer_cast<ui::Button>(view->leftCalloutAccessoryView());
        ASSERT_EQ(left != nullptr, cases[i].left);
        if (left) {
            EXPECT_EQ(left->tag(), static_cast<long>(i));
            EXPECT_EQ(left->bounds().size, (ui::Size{30, 30}));
            EXPECT_EQ(left->backgroundImageForState(ui::ControlState::Normal), ui::Image::imageNamed("seach"));
        }
    }

    // A picture without buttons still opens its callout with its texts.
    map().selectAnnotation(map().annotations().at(4));
    ASSERT_TRUE(viewOf(4)->callout());
    EXPECT_EQ(viewOf(4)->callout()->titleLabel()->text(), "标题");
    EXPECT_EQ(viewOf(4)->callout()->subtitleLabel()->text(), "副标题");
}

// The route types run from 2 to 4, so 1 and 5 are the values just outside on either side.
TEST_F(TransitMapViewTest, OnlyRouteTypesGetRouteViewsAndAnyOtherTypeShowsItsModel) {
    mapView->setTrafficModelArray({model(29.87f, 121.55f, "bus")});
    for (std::int32_t type : {1, 5}) {
        SCOPED_TRACE(type);
        auto mark = std::make_shared<BikeAnnotation>(sdk::LocationCoordinate2D{29.87, 121.56}, "路");
        mark->setType(type);
        // For a type that is not a route type the tag picks the model: 0 is the "bus" model placed
        // above, whose picture is expected although the mark has a position and title of its own.
        mark->setTag(0);
        map().addAnnotation(mark);
        // The model's own mark already holds index 0, so the mark just added is the last one.
        auto view = viewOf(map().annotations().size() - 1);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->reuseIdentifier(), QVBaiduMapView::kPictureReuse);
        EXPECT_EQ(view->image(), ui::Image::imageNamed("bus"));
    }
}

// Sends the touch events themselves, so the whole way from button to view to owner is covered, for
// a picture's two buttons and a pin's right one.
TEST_F(TransitMapViewTest, TheButtonsOfModelFiveSendItsIndexToTheOwner) {
    std::vector<std::shared_ptr<QVBaiduMapModel>> models;
    // The marks lie 0.001 degrees of latitude apart. Only number 5 is a picture, because a pin
    // would have no left button to tap; the rest are pins.
    for (int i = 0; i < 6; ++i) models.push_back(model(29.87f + 0.001f * i, 121.55f, i == 5 ? "bus" : "", 0, true, true));
    mapView->setTrafficModelArray(models);
    auto picture = viewOf(5);
    std::dynamic_pointer_cast<ui::Button>(picture->rightCalloutAccessoryView())
        ->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    std::dynamic_pointer_cast<ui::Button>(picture->leftCalloutAccessoryView())
        ->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    std::dynamic_pointer_cast<ui::Button>(viewOf(2)->rightCalloutAccessoryView())
        ->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"right 5", "left 5", "right 2"}));
}

// The first batch leaves a purple pin with a button and a picture with two. The second batch asks
// for the same two kinds in the opposite order and with no buttons, so anything left over from the
// first use would show.
TEST_F(TransitMapViewTest, AReusedMarkViewIsSetUpAsANewOne) {
    mapView->setTrafficModelArray({model(29.87f, 121.55f, "", 1, true), model(29.87f, 121.56f, "bus", 0, true, true)});
    // Both views are held here while the marks are removed. Equal pointers further down therefore
    // mean real reuse and not a new view that happens to get a freed address.
    auto pin = viewOf(0);
    auto picture = viewOf(1);
    mapView->removeAllAnnotation();
    EXPECT_TRUE(map().annotations().empty());

    mapView->setTrafficModelArray({model(29.88f, 121.55f, "bus"), model(29.88f, 121.56f, "", 3)});
    // Views are found again by kind and not by position: the old picture view now serves index 0
    // and the old pin index 1.
    EXPECT_EQ(viewOf(0), picture);
    EXPECT_EQ(viewOf(1), pin);
    EXPECT_FALSE(picture->rightCalloutAccessoryView());
    EXPECT_FALSE(picture->leftCalloutAccessoryView());
    // The pin was purple with a callout and a button. Colour tag 3 must bring back red, and the
    // missing right flag must take both the callout and the button away.
    EXPECT_EQ(std::dynamic_pointer_cast<sdk::PinAnnotationView>(pin)->pinColor(), sdk::PinColor::Red);
    EXPECT_FALSE(pin->canShowCallout());
    EXPECT_FALSE(pin->rightCalloutAccessoryView());
    // Tags follow the new array and do not count on from the removed marks.
    EXPECT_EQ(markOf(1)->tag(), 1);
}

// Two ways of placing models are compared: both tag the marks by array index, but only
// setModelArray moves the map.
TEST_F(TransitMapViewTest, PlacingModelsTagsThemInOrderAndOnlySetModelArrayCentresTheMap) {
    mapView->setModelArray({model(29.80f, 121.50f), model(29.81f, 121.51f), model(29.82f, 121.52f)});
    ASSERT_EQ(map().annotations().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(markOf(i)->tag(), static_cast<std::int32_t>(i));
    EXPECT_EQ(markOf(1)->title(), "标题");
    // The centre is the first model's position, and the expected value is widened from the same
    // floats because 29.80 written as a double would differ.
    EXPECT_EQ(map().centerCoordinate(), (sdk::LocationCoordinate2D{static_cast<double>(29.80f), static_cast<double>(121.50f)}));
    EXPECT_EQ(mapView->modelArray().size(), 3u);

    mapView->removeAllAnnotation();
    // The centre is remembered and the calls cleared after setModelArray has moved the map, so the
    // checks below concern setTrafficModelArray alone.
    const auto centre = map().centerCoordinate();
    owner->calls.clear();
    // An empty array is accepted: it replaces the three models kept from before, places no marks
    // and leaves the centre as it was.
    mapView->setTrafficModelArray({});
    EXPECT_TRUE(map().annotations().empty());
    EXPECT_TRUE(mapView->modelArray().empty());
    EXPECT_EQ(map().centerCoordinate(), centre);
    mapView->setTrafficModelArray({model(29.9f, 121.6f)});
    EXPECT_EQ(map().centerCoordinate(), centre);
    EXPECT_TRUE(owner->calls.empty());
}

// Goes through attached, detached and attached again, with region changes made both by panning and
// by code.
TEST_F(TransitMapViewTest, WhileDetachedTheViewReportsNoRegionChangesAndSuppliesNoMarkViews) {
    // This pan is checked without running the loop, so both reports have to arrive within the
    // call.
    map().panBy({40, 0});
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"will", "did"}));
    EXPECT_EQ(owner->lastCentre, map().centerCoordinate());

    owner->calls.clear();
    mapView->clearMapDelegate();
    map().panBy({40, 0});
    mapView->setRegion({{29.9, 121.6}, {0.05, 0.05}}, ui::Animated::Yes);
    mapView->setTrafficModelArray({model(29.87f, 121.55f, "bus")});
    // An animated change can report late. Without this run the empty list would prove nothing.
    loop.runUntilIdle();
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(viewOf(0)->reuseIdentifier(), "");  // the map's own pin

    mapView->setMapDelegate();
    // One animated change gives exactly one "will" and one "did", which also shows that nothing
    // held back while detached is delivered afterwards.
    mapView->setRegion({{29.8, 121.5}, {0.05, 0.05}}, ui::Animated::Yes);
    loop.runUntilIdle();
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"will", "did"}));
    mapView->setMapEnable(false);
    // A disabled map refuses the pan and says so through the return value.
    EXPECT_FALSE(map().panBy({40, 0}));
}

TEST_F(TransitMapViewTest, TheInnerMapCoversTheViewAndShowsTheOwnPositionWithoutFollowingIt) {
    auto small = QVBaiduMapView::initWithMyFrame({10, 20, 200, 150});
    const auto& inner = small->mapView();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->superview().get(), small.get());
    // The inner frame is in the outer view's own coordinates, so it starts at (0, 0) although the
    // view itself sits at (10, 20).
    EXPECT_EQ(inner->frame(), (ui::Rect{0, 0, 200, 150}));
    EXPECT_EQ(inner->zoomLevel(), QVBaiduMapView::kInitialZoomLevel);
    EXPECT_TRUE(inner->showsUserLocation());
    EXPECT_EQ(inner->userTrackingMode(), sdk::UserTrackingMode::None);
    // The route search answers only once asked to (setRoutesDelegate).
    EXPECT_FALSE(small->routesearch()->delegate());
    // This view is not the fixture's, so TearDown does not detach it; the test has to.
    small->clearMapDelegate();
}

// The note is handled while it is being posted, which is why no loop run stands between posting
// and checking.
TEST_F(TransitMapViewTest, ALocationNoteMovesTheOwnMarkButNotTheMap) {
    const auto centre = map().centerCoordinate();
    auto fix = std::make_shared<sdk::UserLocation>(std::make_shared<sdk::Location>(sdk::LocationCoordinate2D{29.871, 121.551}),
                                                   std::nullopt, true);
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        QvbvLocalMagnder::kNotification, base::Value(),
        base::Value(base::Dictionary{{std::string(QvbvLocalMagnder::kNotificationUserLocationKey), base::Value(fix)}}));
    // Compares pointers: the map holds the very object that travelled in the note's dictionary.
    EXPECT_EQ(map().userLocation(), fix);
    ASSERT_TRUE(map().userLocationView());
    EXPECT_EQ(map().userLocationView()->center(), map().convertCoordinate({29.871, 121.551}));
    EXPECT_EQ(map().centerCoordinate(), centre);
    EXPECT_EQ(map().zoomLevel(), QVBaiduMapView::kInitialZoomLevel);

    // A note without the location object gives the map none: the mark goes.
    fnd::NotificationCenter::defaultCenter().postNotificationName(QvbvLocalMagnder::kNotification);
    EXPECT_EQ(map().userLocation(), nullptr);
    // The mark's view still exists after the position is gone and is only hidden, so it can be
    // dereferenced here.
    EXPECT_TRUE(map().userLocationView()->isHidden());
}

// Follows a reply from the search table to the marks and the line, then repeats the request with
// an error. The model's mark placed first must be gone as soon as the route is shown.
TEST_F(TransitMapViewTest, AWalkingRouteGetsStartNodesEndAndOneLineAndAnErrorLeavesTheMapEmpty) {
    mapView->setTrafficModelArray({model(29.87f, 121.55f)});
    sdk::RouteResult result;
    result.error = sdk::SearchErrorCode::NoError;
    result.routes.push_back({{29.87, 121.55},
                             {29.86, 121.56},
                             900,
                             600,
                             {step("向东", {29.87, 121.55}, 3, 2), step("右转", {29.87, 121.555}, 6, 3),
                              step("到达", {29.865, 121.555}, 4, 1)}});
    // A second route in the same reply. Only the first one is drawn, so this step must add neither
    // a mark nor a line.
    result.routes.push_back({{0, 0}, {0, 0}, 0, 0, {step("另一条", {29, 121}, 0, 2)}});
    walk(result);

    EXPECT_EQ(*sdk::StandInLog::shared().events("map").back().details.findString("city"), "Marsk市");
    // Start is 2, end 3 and a node 4. Each step gives a node, and the end mark is added just
    // before the last step's node, so three steps give 2, 4, 4, 3, 4 and the last node sits at
    // index 4.
    EXPECT_EQ(markTypes(), (std::vector<std::int32_t>{2, 4, 4, 3, 4}));
    EXPECT_EQ(markOf(0)->title(), "起点");
    EXPECT_EQ(markOf(3)->title(), "终点");
    // The end mark takes the route's own end, not the last step's position, which is (29.865,
    // 121.555).
    EXPECT_EQ(markOf(3)->coordinate(), (sdk::LocationCoordinate2D{29.86, 121.56}));
    EXPECT_EQ(markOf(2)->title(), "右转");
    EXPECT_EQ(markOf(2)->coordinate(), (sdk::LocationCoordinate2D{29.87, 121.555}));
    // A step's direction counts in units of 30 degrees: 3, 6 and 4 become 90, 180 and 120.
    EXPECT_EQ((std::vector<std::int32_t>{markOf(1)->degree(), markOf(2)->degree(), markOf(4)->degree()}),
              (std::vector<std::int32_t>{90, 180, 120}));
    ASSERT_EQ(map().overlays().size(), 1u);
    auto line = std::dynamic_pointer_cast<sdk::Polyline>(map().overlays()[0]);
    ASSERT_TRUE(line);
    // The steps' points are joined in step order into one line: 2 + 3 + 1 gives six points.
    std::vector<sdk::MapPoint> expected;
    for (const auto& s : result.routes[0].steps) expected.insert(expected.end(), s.points.begin(), s.points.end());
    EXPECT_EQ(line->points(), expected);

    // The delegate is still attached, so the error reply is heard; it removes the earlier route
    // and draws nothing new.
    result.error = sdk::SearchErrorCode::ResultNotFound;
    walk(result);
    EXPECT_TRUE(map().annotations().empty());
    EXPECT_TRUE(map().overlays().empty());
}

// With a single step the first step is also the last. It is treated as the start, so the end mark
// is left out.
TEST_F(TransitMapViewTest, AOneStepWalkHasAStartAndANodeButNoEndAndResultsNeedTheRouteDelegate) {
    sdk::RouteResult result;
    result.error = sdk::SearchErrorCode::NoError;
    result.routes.push_back({{29.87, 121.55}, {29.86, 121.56}, 100, 60, {step("直走", {29.87, 121.55}, 0, 2)}});
    walk(result);
    EXPECT_EQ(markTypes(), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(map().overlays().size(), 1u);

    // A step without points still gets the route's one line, through nothing.
    result.routes[0].steps[0].points.clear();
    walk(result);
    // Still one overlay after the second walk: the earlier line was taken away before the new one
    // was added.
    ASSERT_EQ(map().overlays().size(), 1u);
    auto line = std::dynamic_pointer_cast<sdk::Polyline>(map().overlays()[0]);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->points().empty());

    // An error that is heard empties the map, as the test before this one shows, so marks that
    // stay prove that the reply went to nobody. The request is made by hand because walk() would
    // attach the delegate again.
    mapView->clearRoutesDelegate();
    result.error = sdk::SearchErrorCode::StartEndTooNear;
    sdk::SearchTable::shared().setWalkingRoute("A", "B", result);
    mapView->baiduMapLookOutWalkRoute("A", {29.87, 121.55}, "B", {29.86, 121.56});
    loop.runUntilIdle();
    EXPECT_EQ(markTypes(), (std::vector<std::int32_t>{2, 4}));  // nobody listened
}

// The view is let go between the request and its reply, and the late reply must then do no harm.
TEST_F(TransitMapViewTest, AWalkingReplyThatComesAfterTheViewHasGoneIsDropped) {
    sdk::SearchTable::shared().setWalkingRoute("A", "B", {sdk::SearchErrorCode::NoError, {}});
    mapView->setRoutesDelegate();
    mapView->baiduMapLookOutWalkRoute("A", {29.87, 121.55}, "B", {29.86, 121.56});
    std::weak_ptr<QVBaiduMapView> gone = mapView;
    // The window holds the view too, so it has to leave its superview before the test's own
    // pointer is dropped.
    mapView->clearMapDelegate();
    mapView->removeFromSuperview();
    mapView.reset();
    // Shows that neither the waiting request nor the inner map keeps the view alive.
    EXPECT_TRUE(gone.expired());
    loop.runUntilIdle();
    mapView = QVBaiduMapView::initWithMyFrame(window->bounds());  // for TearDown
}

// Both conversions are expected to hand back the numbers they were given, without any shift
// between coordinate systems.
TEST_F(TransitMapViewTest, TheConversionsKeepGpsPositionsAndTheBundlePathNeedsANameButNotAText) {
    EXPECT_EQ(mapView->retunConvertBaiduCoorFromGPS(29.87, 121.55), (sdk::LocationCoordinate2D{29.87, 121.55}));
    EXPECT_EQ(mapView->retunConvertBaiduCoorFromCOMMON(29.87, 121.55), (sdk::LocationCoordinate2D{29.87, 121.55}));
    EXPECT_FALSE(QVBaiduMapView::getMyBundlePath1(std::nullopt));
    EXPECT_EQ(QVBaiduMapView::getMyBundlePath1(""), std::string(QV_RESOURCES_DIR) + "/MapSDK.bundle");
    EXPECT_EQ(QVBaiduMapView::getMyBundlePath1("images/icon_nav_end.png"),
              std::string(QV_RESOURCES_DIR) + "/MapSDK.bundle/images/icon_nav_end.png");
}

// Background, centre and zoom are fixed so that the picture comes out the same on each run.
TEST_F(TransitMapViewTest, GoldenPinsOfThreeColoursAPictureWithItsCalloutAndAWalkingRoute) {
    map().setBackgroundColor(ui::Color::rgb255(242, 239, 233));
    mapView->setMapCenterCoordinate({29.87, 121.55});
    mapView->setMapZoonLevel(15);
    sdk::RouteResult result;
    result.error = sdk::SearchErrorCode::NoError;
    result.routes.push_back({{29.874, 121.546},
                             {29.866, 121.553},
                             900,
                             600,
                             {step("向东步行", {29.874, 121.546}, 3, 0), step("右转", {29.874, 121.553}, 6, 0),
                              step("直行", {29.870, 121.553}, 6, 0)}});
    // The steps were made without points and get them here, so the line has one clear bend: east
    // along latitude 29.874 to 121.553, then south to 29.866.
    result.routes[0].steps[0].points = {sdk::mapPointForCoordinate({29.874, 121.546})};
    result.routes[0].steps[1].points = {sdk::mapPointForCoordinate({29.874, 121.553})};
    result.routes[0].steps[2].points = {sdk::mapPointForCoordinate({29.870, 121.553}),
                                        sdk::mapPointForCoordinate({29.866, 121.553})};
    // The walk comes before the models because its reply clears the marks already on the map.
    walk(result);

    mapView->setTrafficModelArray({model(29.867f, 121.5445f, "", 0), model(29.8645f, 121.5465f, "", 1),
                                   model(29.867f, 121.5485f, "", 2), model(29.8705f, 121.5485f, "bus", 0, true, true)});
    // The last mark added is the "bus" picture with both buttons, so its callout is the one that
    // opens.
    map().selectAnnotation(map().annotations().back());
    loop.runUntilIdle();
    const std::string dump = render::dumpScreen();
    // A failure prints the whole tree, which shows what was on the screen in place of the callout.
    EXPECT_NE(dump.find("CalloutView"), std::string::npos) << dump;
    auto snapshot = render::snapshotScreen("transit_map_view", goldenOptions(), {1});
    EXPECT_TRUE(snapshot) << snapshot.message;
}

}  // namespace
