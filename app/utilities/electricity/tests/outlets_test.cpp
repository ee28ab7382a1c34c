// The payment outlets: the callout and its pin (pointer, map nudges,
// pop-in, one tap per touch), the outlet map and list (highlighted rows,
// distances, spans, the list's two sizes, locate, directions) and the
// electricity outlet screen against the backend (ranges, queued loads,
// failures, calling, back), with the golden of the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/ScreenTable.h"
#include "app/kit/widgets/PNAnnotation.h"
#include "app/network/ReachabilityManager.h"
#include "app/utilities/electricity/tests/outlet_test_support.h"
#include "app/storage/GlobalStatus.h"
#include "app/utilities/electricity/ElectricityScreens.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/outlets/CalloutMapAnnotationView.h"
#include "app/utilities/electricity/outlets/FirstShowView.h"
#include "app/utilities/electricity/outlets/PNTBHotelAnnotationView.h"
#include "app/utilities/electricity/outlets/PowerNotilViewController.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "backend/Codec.h"
#include "platform/base/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/MapItem.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/sdk/popover/Popover.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Requests are counted, read and rerouted in the tests below by this one path, so it must equal
// the path the outlet screen posts to.
constexpr const char* kOutletListPath = "/dianli/main/wangDian";

// One outlet record with the keys the map and the list read.
base::Value outletRecord(const std::string& name, double distance, long id, double lat, double lng) {
    // The same point is stored under two pairs of keys: the mark on the map is placed from "P_Lat"
    // and "P_Lng", while a row tap centres on "lat_google" and "lon_google". A test that has to
    // tell the two apart overwrites one pair after the call. An id of 1 highlights the row; 0
    // leaves it plain.
    return base::Value(base::Dictionary{{"name", base::Value(name)},
                                        {"address", base::Value(name + "路 1 号")},
                                        {"phone", base::Value("0574-8700")},
                                        {"distance", base::Value(distance)},
                                        {"id", base::Value(static_cast<std::int64_t>(id))},
                                        {"lat_google", base::Value(lat)},
                                        {"lon_google", base::Value(lng)},
                                        {"P_PointName", base::Value(name)},
                                        {"P_PointAddress", base::Value(name + "路 1 号")},
                                        {"P_Lat", base::Value(lat)},
                                        {"P_Lng", base::Value(lng)}});
}

// Hands the map one outlet pin (with its callout, as the outlet view makes
// them) and counts the callout taps it hears.
class CalloutRigDelegate : public sdk::MapViewDelegate {
public:
    // Each call replaces the held pin and callout, so a rig describes one annotation at a time,
    // and a test with several pins needs a rig for each.
    std::shared_ptr<ui::View> viewForAnnotation(sdk::MapView& map, const std::shared_ptr<sdk::Annotation>& a) override {
        pin = PNTBHotelAnnotationView::initWithAnnotation(a, FirstShowView::kPinIdentifier);
        // Moving the view up by half its height puts the pin's bottom edge, not its middle, on the
        // coordinate. mapWithSelectedPin counts on this when it turns a frame origin into a
        // coordinate.
        pin->setCenterOffset({0, -sdk::PinAnnotationView::kPinHeight / 2});
        callout = CalloutMapAnnotationView::create();
        callout->setMapView(map.sharedFromThis<sdk::MapView>());
        // The callout is told of its map and its pin before the pin takes it, so both are known by
        // the time a selection shows it.
        callout->setParentAnnotationView(std::static_pointer_cast<sdk::AnnotationView>(pin));
        // With a content height of 60 the whole callout measures 88, the height that the frame,
        // pointer and nudge numbers below are worked out from.
        callout->setContentHeight(60);
        pin->setCallout(callout);
        return pin;
    }
    // A tap on the bubble and an action of its accessory button would both arrive here, so the
    // count covers the two ways of tapping.
    void calloutAccessoryControlTapped(sdk::MapView&, sdk::AnnotationView&, ui::Control&) override { ++taps; }

    std::shared_ptr<PNTBHotelAnnotationView> pin;
    std::shared_ptr<CalloutMapAnnotationView> callout;
    int taps = 0;
};

// Gives the tests a reachable network and empty records of opened addresses, map openings and
// animations, since these are shared by the whole process and several tests compare them with
// exact lists.
class OutletsTest : public electricity_test::ElectricityTest {
protected:
    void SetUp() override {
        ElectricityTest::SetUp();
        // The screen sends no request while the network counts as unavailable, so without this the
        // waits for outlet requests would fail.
        ReachabilityManager::sharedInstance()->setStatus(true);
        sdk::LocationServices::shared().resetForTesting();
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
        sdk::MapItem::resetForTesting();
        ui::AnimationLog::shared().clear();
    }
    void TearDown() override {
        // The shared state is put back before the base fixture is torn down, in the reverse of the
        // set-up order.
        ReachabilityManager::sharedInstance()->setStatus(false);
        GlobalStatus::reset();
        // openOutlets registers the electricity screens in this shared table; emptying it keeps
        // the registration from reaching the next test.
        ScreenTable::resetForTesting();
        sdk::MapItem::resetForTesting();
        sdk::OpenURL::reset();
        ElectricityTest::TearDown();
    }

    // A 320 x 300 map with one outlet pin whose frame origin stands at
    // `origin`, selected (its callout shown and popping in).
    std::shared_ptr<sdk::MapView> mapWithSelectedPin(ui::Point origin, const std::shared_ptr<CalloutRigDelegate>& rig) {
        auto map = sdk::MapView::create({0, 0, 320, 300});
        map->setCenterCoordinate({29.87, 121.55});
        // The delegate has to be in place before the annotation is added, because it supplies the
        // pin and the callout that the rig then holds.
        map->setDelegate(rig);
        window->addSubview(map);
        // The asked-for frame origin becomes the pin's bottom centre, half a width to the right
        // and a full height down, which is the spot the delegate's centre offset ties to the
        // coordinate.
        const sdk::LocationCoordinate2D point = map->convertPoint(
            {origin.x + sdk::PinAnnotationView::kPinWidth / 2, origin.y + sdk::PinAnnotationView::kPinHeight});
        auto mark = PNAnnotation::initWithCoordinate(point);
        map->addAnnotation(mark);
        map->selectAnnotation(mark);
        // The layout is done without running the loop, so the caller finds the callout still in
        // the first step of its pop-in and can advance the time itself.
        map->layoutIfNeeded();
        return map;
    }

    // The screen made by name, presented over a plain screen; waits for
    // its first load unless told not to.
    std::shared_ptr<PowerNotilViewController> openOutlets(bool waitForFirstLoad = true) {
        // Kept in the fixture so that the back tests can ask it whether the outlet screen is still
        // presented.
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        // The screen is made from its class name, so the registration must come before makeScreen.
        registerElectricityScreens();
        auto screen = std::dynamic_pointer_cast<PowerNotilViewController>(
            ScreenTable::makeScreen(PowerNotilViewController::kClassName, {}));
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and null is returned; callers check the result before using it.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        home->presentViewController(screen, ui::Animated::No);
        if (waitForFirstLoad) waitForLoads(*screen, 1);
        return screen;
    }

    // Runs the loop until `count` outlet requests were answered and shown.
    void waitForLoads(PowerNotilViewController& screen, std::size_t count) {
        // The count covers all outlet requests since the test began, not those since the last
        // wait: after a first load, the second load is awaited with 2. The request is awaited
        // before the HUD because a HUD that is not yet showing would end the second wait at once.
        EXPECT_TRUE(loop.runUntil([&] { return requestsFor(kOutletListPath).size() >= count; }));
        EXPECT_TRUE(loop.runUntil([&] { return !screen.progress()->isShowing(); }));
        EXPECT_TRUE(loop.settle());
    }

    // Each outlet request's form ("?lon" is the electricity form's first
    // name: its body starts with the query's "?").
    std::vector<base::Dictionary> outletForms() const { return outlet_test::formsOf(requestsFor(kOutletListPath)); }

    // The outlet views the screen shows, back to front.
    static std::vector<std::shared_ptr<FirstShowView>> outletViews(ui::ViewController& screen) {
        std::vector<std::shared_ptr<FirstShowView>> views;
        // Only direct subviews are looked at, in drawing order, so the last element is the one the
        // user sees on top.
        for (const auto& view : screen.view()->subviews()) {
            if (auto outlets = std::dynamic_pointer_cast<FirstShowView>(view)) views.push_back(outlets);
        }
        return views;
    }

    // Makes the outlet view alone in the window, without the screen or the backend, and settles
    // the loop so that the fitting of the map and the closing of the list that follows it are over
    // when the test starts.
    std::shared_ptr<FirstShowView> outletViewWith(std::vector<base::Value> records) {
        auto view = FirstShowView::initWithFrame({0, 0, 320, 436});
        window->addSubview(view);
        view->setDatas(std::move(records));
        EXPECT_TRUE(loop.settle());
        return view;
    }

    std::shared_ptr<ui::ViewController> home;
};

// ---- the callout and its pin ----

TEST_F(OutletsTest, ThePointerIsHeld42PointsFromEitherEndAndTheMapBringsThePinIn) {
    // The pin starts at `origin`; a negative `pointer` marks a case in which the pointer's
    // position is not checked.
    struct Case {
        const char* name;
        ui::Point origin;
        double pointer;       // relativeParentXPositionActual before the nudge
        // The sideways cases end with the bubble flush with the map. At the left, the callout
        // begins 32 points left of the pin, so a pin at 32 puts its edge at 0. At the right, the
        // pointer moves from 42 to 251, the callout begins 241 left of the pin, and 268 - 241 +
        // 293 = 320. At the top, the callout begins 82 above the pin, so 89 leaves 7 points.
        ui::Point settled;    // the pin's origin after the nudge
    };
    // The callout is 293 wide and 88 high (content 60) over a 320 x 300 map.
    const Case cases[] = {
        {"near the left edge", {5, 150}, 42, {32, 150}},
        {"near the right edge", {300, 150}, 293 - 42, {268, 150}},
        {"near the top: the bubble ends 7 below the map's top", {150, 20}, -1, {150, 89}},
        {"near the bottom: the pin ends 10 above the map's bottom", {150, 262}, -1, {150, 258}},
        {"fitting: the map stays", {150, 150}, -1, {150, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig and map for each case, since the nudge moves the map's centre and would
        // shift the starting point of the next case.
        auto rig = std::make_shared<CalloutRigDelegate>();
        auto map = mapWithSelectedPin(c.origin, rig);
        ASSERT_TRUE(rig->callout);
        EXPECT_EQ(rig->callout->bounds().size, (ui::Size{293, 88}));
        EXPECT_EQ(rig->callout->tag(), CalloutMapAnnotationView::kCalloutTag);
        EXPECT_EQ(rig->callout->superview(), rig->pin);
        if (c.pointer >= 0) {
            EXPECT_DOUBLE_EQ(rig->callout->relativeParentXPositionActual(), c.pointer);
        }
        // Within a hundredth: a point spans a little less latitude once the
        // centre has moved north.
        EXPECT_NEAR(rig->pin->frame().origin.x, c.settled.x, 0.01);
        EXPECT_NEAR(rig->pin->frame().origin.y, c.settled.y, 0.01);
        // Taken out of the window so that the maps of earlier cases do not pile up under the next
        // one.
        map->removeFromSuperview();
    }
}

// Each step scales the bubble about its pointer's tip: the shift comes from
// the end frame (293 x 88) and the tip, here held 42 points from the left
// end by a pin near the map's left edge.
TEST_F(OutletsTest, TheCalloutPopsInOverThreeStepsAboutItsPointerAndEndsInItsLaidOutFrame) {
    auto rig = std::make_shared<CalloutRigDelegate>();
    auto map = mapWithSelectedPin({5, 150}, rig);
    ASSERT_TRUE(rig->callout);
    const auto& callout = *rig->callout;
    EXPECT_EQ(callout.endFrame().size, (ui::Size{293, 88}));
    // The tip lies 146.5 - 42 = 104.5 points left of the bubble's centre. Scaling works about the
    // centre, so at 1.1 the tip would drift 10.45 to the left, and a shift of 10.45 to the right
    // holds it in place.
    const double across = 293.0 / 2 - 42;
    // The tip lies 44 - 14 + 6 + 2 = 38 points below the centre. At 1.1 it would sink by 3.8, so
    // the vertical shift is -3.8; at 0.95 it is +1.9.
    const double down = 88.0 / 2 - 14 + 6 + 2;
    struct Step {
        double scale;
        double advance;  // seconds to the next step's middle
    };
    // The steps last 75, 100 and 75 milliseconds. Advancing 0.08 lands at 80, inside the second
    // step (75 to 175), and 0.12 more lands at 200, inside the third (175 to 250). The last
    // advance runs well past the end.
    const Step steps[] = {{1.1, 0.08}, {0.95, 0.12}, {1.0, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.scale);
        EXPECT_DOUBLE_EQ(callout.relativeParentXPositionActual(), 42);
        // The view's transform holds the target of the step under way, not a value in between,
        // which is why exact scales can be expected in the middle of an animation.
        const ui::AffineTransform t = callout.transform();
        EXPECT_DOUBLE_EQ(t.a, step.scale);
        EXPECT_DOUBLE_EQ(t.d, step.scale);
        EXPECT_DOUBLE_EQ(t.b, 0);
        EXPECT_DOUBLE_EQ(t.c, 0);
        EXPECT_NEAR(t.tx, across * step.scale - across, 1e-9);
        EXPECT_NEAR(t.ty, down - down * step.scale, 1e-9);
        loop.advance(step.advance);
    }
    ASSERT_TRUE(loop.settle());
    std::vector<std::string> started;
    for (const auto& record : ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewCommit)) {
        // A match of rfind at position 0 means that the name starts with "animateIn", which all
        // three steps share.
        if (record.name.rfind("animateIn", 0) != 0) continue;  // not the map's own move
        // The curve is kept in bits 16 and 17 of the options, so it is shifted down and masked
        // before the cast.
        const auto curve = static_cast<ui::AnimationCurve>((record.options >> 16) & 3u);
        // Adding 0.5 before the cast rounds to the nearest millisecond; plain truncation could
        // turn a 0.075 held slightly low into 74.
        started.push_back(record.name + " " + std::to_string(static_cast<int>(record.duration * 1000 + 0.5)) +
                          (curve == ui::AnimationCurve::EaseOut      ? " ease-out"
                           : curve == ui::AnimationCurve::EaseInOut ? " ease-in-out"
                                                                     : " other"));
    }
    EXPECT_EQ(started, (std::vector<std::string>{"animateIn 75 ease-out", "animateInStepTwo 100 ease-in-out",
                                                 "animateInStepThree 75 ease-in-out"}));
    EXPECT_EQ(callout.transform().a, 1);
    // A view's frame takes in its transform, so the two can agree only now that the scale is back
    // at 1.
    EXPECT_EQ(callout.endFrame(), callout.frame());
    // Laid out over the pin: the placement offset is held at 32 as the
    // pointer is held at 42; the content at (10, 3); the arrow 15 points in
    // from the right and centred on the content's height plus 3.
    EXPECT_EQ(callout.frame(), (ui::Rect{-32, 6 - 88, 293, 88}));
    EXPECT_EQ(rig->callout->contentView()->frame(), (ui::Rect{10, 3, 250, 60}));
    // In numbers, the arrow stands at x = 293 - 23 - 15 = 255 and y = (60 + 3 - 23) / 2 = 20.
    EXPECT_EQ(callout.accessory()->frame(), (ui::Rect{293 - 23 - 15, (60 + 3 - 23) / 2, 23, 23}));
}

// The tap is sent from the hit test itself, and a single touch may be hit-tested several times.
// The callout therefore reports the first test and ignores the rest until the loop has run.
TEST_F(OutletsTest, OneTouchOnTheBubbleSendsOneTapHoweverManyHitTestsAndWithoutADelegateNone) {
    auto rig = std::make_shared<CalloutRigDelegate>();
    auto map = mapWithSelectedPin({150, 150}, rig);
    ASSERT_TRUE(loop.settle());
    // The pop-in takes a quarter of a second; the bubble's frame is read once it has its final
    // size.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    // The callout is a subview of the pin, so this frame is already in the coordinates that the
    // pin's hitTest takes.
    const ui::Rect bubble = rig->callout->frame();
    const ui::Point onBubble{bubble.origin.x + 40, bubble.origin.y + 20};
    // The loop does not run between these tests, so all three belong to one touch.
    for (int test = 0; test < 3; ++test) EXPECT_EQ(rig->pin->hitTest(onBubble, nullptr), rig->callout);
    EXPECT_EQ(rig->taps, 1);
    ASSERT_TRUE(loop.settle());  // the touch is over
    // With the loop settled in between, the same point counts as a new touch and is reported
    // again.
    rig->pin->hitTest(onBubble, nullptr);
    EXPECT_EQ(rig->taps, 2);
    // Beside the bubble the pin answers as a pin.
    EXPECT_NE(rig->pin->hitTest({bubble.origin.x - 100, 0}, nullptr), rig->callout);

    // Without a delegate there is nobody to tell: neither the bubble's hit test nor the
    // accessory's own action may add to the count, which stays at 2.
    map->setDelegate({});
    ASSERT_TRUE(loop.settle());
    rig->pin->hitTest(onBubble, nullptr);
    rig->callout->accessory()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(rig->taps, 2);

    // Deselected, the callout leaves the pin.
    map->setDelegate(rig);
    // The rig is put back as delegate first, so that the deselection runs on a map in its usual
    // state.
    map->deselectAnnotation(map->annotations().front());
    EXPECT_EQ(rig->pin->viewWithTag(CalloutMapAnnotationView::kCalloutTag), nullptr);
}

// ---- the outlet map and list ----

TEST_F(OutletsTest, HighlightedRowsAreBlueAndTheListStartsAtTheLastOfThem) {
    std::vector<base::Value> six;
    for (int n = 0; n < 6; ++n) six.push_back(outletRecord("网点" + std::to_string(n), 100.0 * n, 0, 29.87, 121.55));
    // Starts from the six plain records and sets the id of the chosen rows to 1, the value that
    // highlights them.
    auto withHighlights = [&](std::vector<int> rows) {
        auto records = six;
        for (int row : rows) records[static_cast<std::size_t>(row)].asDictionary()->set("id", base::Value(std::int64_t{1}));
        return records;
    };
    // Rows are 70 points high, so starting at row 2 means an offset of 2 x 70 = 140.
    EXPECT_EQ(FirstShowView::startingOffset(withHighlights({2})), 140);
    EXPECT_EQ(FirstShowView::startingOffset(withHighlights({1, 2})), 140);   // the last one
    // Row 4 of six cannot stand at the top with a full list below it, so the list starts three
    // rows earlier, at row 1: (4 - 3) x 70 = 70.
    EXPECT_EQ(FirstShowView::startingOffset(withHighlights({4})), 70);       // one of the last two: three above
    EXPECT_EQ(FirstShowView::startingOffset(withHighlights({})), 0);
    // With fewer than three rows the list must still start at 0, not at a row before the first.
    EXPECT_EQ(FirstShowView::startingOffset({six[0], six[1]}), 0);          // two rows, none highlighted

    auto view = outletViewWith(withHighlights({2}));
    EXPECT_EQ(view->stationTableView()->contentOffset().y, 140);
    // -1 stands for no outlet chosen; the index is set once a callout's accessory is tapped.
    EXPECT_EQ(view->showIndex(), -1);
    auto cell = view->stationTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0));
    ASSERT_TRUE(cell);
    auto name = ui::query::find<ui::Label>(cell->contentView(), "outletName");
    auto distance = ui::query::find<ui::Label>(cell->contentView(), "outletDistance");
    ASSERT_TRUE(name && distance);
    EXPECT_EQ(name->textColor(), ui::Color::rgb255(0, 174, 239));
    EXPECT_EQ(distance->textColor(), ui::Color::rgb255(0, 174, 239));
    // A neighbouring row proves that the blue belongs to the highlighted record and not to the
    // whole list.
    auto plain = view->stationTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 0));
    ASSERT_TRUE(plain);
    EXPECT_EQ(ui::query::find<ui::Label>(plain->contentView(), "outletName")->textColor(),
              ui::Color::blackColor());
}

TEST_F(OutletsTest, ARecordWithoutAddressOrPhoneShowsTheCaptionsWithNothingAfterThem) {
    auto record = outletRecord("网点", 100, 0, 29.87, 121.55);
    // The two ways a value can be absent are both covered: here the key is gone, and on the next
    // line it is there with a null value.
    record.asDictionary()->erase("address");
    record.asDictionary()->set("phone", base::Value());
    auto view = outletViewWith({record});
    auto cell = view->stationTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(ui::query::find<ui::Label>(cell->contentView(), "outletAddress")->text(), "地址：");
    EXPECT_EQ(ui::query::find<ui::Label>(cell->contentView(), "outletPhone")->text(), "电话：");
}

TEST_F(OutletsTest, DistancesAreWholeMetresInKilometres) {
    // The fraction of a metre is cut off, not rounded: 1234.9 becomes 1234 metres and so 1.234,
    // where rounding would give 1.235.
    EXPECT_EQ(FirstShowView::distanceText(base::Value(1234.9)), "1.234公里");
    // The distance may also come as text, which is read as a number first.
    EXPECT_EQ(FirstShowView::distanceText(base::Value("356.2")), "0.356公里");
    // Three decimals are kept even when they are all zero.
    EXPECT_EQ(FirstShowView::distanceText(base::Value(std::int64_t{2000})), "2.000公里");
}

TEST_F(OutletsTest, TheMapIsFittedWithSpansOfAtLeastAFiveThousandthAndHalfADegreeMoreBeyondTwo) {
    // A single point has an extent of zero, which would leave the map without a usable span, so
    // both sides are raised to 0.005.
    const sdk::CoordinateRegion single = FirstShowView::fittedRegion({{29.87, 121.55}});
    EXPECT_EQ(single.span, (sdk::CoordinateSpan{0.005, 0.005}));
    EXPECT_EQ(single.center, (sdk::LocationCoordinate2D{29.87, 121.55}));
    // The points are 0.002 and 0.001 degrees apart, still under the least span, so the result is
    // the same as for one point.
    const sdk::CoordinateRegion close = FirstShowView::fittedRegion({{29.870, 121.550}, {29.872, 121.551}});
    EXPECT_EQ(close.span, (sdk::CoordinateSpan{0.005, 0.005}));
    // The extent is 3 by 1 degrees. Latitude exceeds two, and the extra half degree goes to both
    // sides: 3.5 and 1.5. The centre is the middle of the extremes, (28 + 31) / 2 = 29.5.
    const sdk::CoordinateRegion wide = FirstShowView::fittedRegion({{28.0, 120.0}, {31.0, 121.0}});
    EXPECT_DOUBLE_EQ(wide.span.latitudeDelta, 3.5);
    EXPECT_DOUBLE_EQ(wide.span.longitudeDelta, 1.5);
    EXPECT_DOUBLE_EQ(wide.center.latitude, 29.5);
    // No points at all must still give a region with finite numbers, here around the coordinate 0,
    // 0.
    const sdk::CoordinateRegion none = FirstShowView::fittedRegion({});
    EXPECT_EQ(none.center, (sdk::LocationCoordinate2D{0, 0}));
    EXPECT_EQ(none.span, (sdk::CoordinateSpan{0.005, 0.005}));
}

TEST_F(OutletsTest, TheListOpensToHalfTheViewWhenDraggedAndClosesWhenTheMapMoves) {
    auto view = outletViewWith({outletRecord("甲", 10, 0, 29.87, 121.55), outletRecord("乙", 20, 0, 29.88, 121.56)});
    // Fitting the map closed the list formally: a quarter of 436.
    EXPECT_TRUE(view->bottomHidden());
    // A quarter of 436 is 109. The bar above the list stands 2 points over it, at 327, and the
    // locate button 32 points over the bar, at 295.
    EXPECT_EQ(view->stationTableView()->frame(), (ui::Rect{0, 329, 320, 109}));
    EXPECT_EQ(view->myView()->frame().origin.y, 327);
    EXPECT_EQ(view->showSelfBtn()->frame().origin.y, 295);

    // Opening the view has already logged moves of its own; clearing them lets the test expect
    // exactly one.
    ui::AnimationLog::shared().clear();
    // The drag is reported straight to the view, as the table would do at the start of a drag,
    // without moving the table's content.
    view->scrollViewWillBeginDragging(*view->stationTableView());
    EXPECT_FALSE(view->bottomHidden());
    // Half of 436 is 218. The bar keeps its 2 points above the list, while the button is now 12
    // points above the bar instead of 32.
    EXPECT_EQ(view->stationTableView()->frame(), (ui::Rect{0, 200, 320, 218}));
    EXPECT_EQ(view->myView()->frame().origin.y, 198);
    EXPECT_EQ(view->showSelfBtn()->frame().origin.y, 186);
    const auto moves = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewCommit);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].name, "showTable");
    EXPECT_DOUBLE_EQ(moves[0].duration, 0.5);

    // Moving the map by hand closes the list through the same path as the fitting did, back to the
    // frame of the start.
    view->mMapView()->panBy({10, 0});
    EXPECT_TRUE(view->bottomHidden());
    EXPECT_EQ(view->stationTableView()->frame(), (ui::Rect{0, 329, 320, 109}));
}

TEST_F(OutletsTest, NewRecordsReplaceTheMarksAndARowTapClosesTheListOverItsOutlet) {
    auto view = outletViewWith({outletRecord("甲", 10, 0, 29.87, 121.55), outletRecord("乙", 20, 0, 29.88, 121.56)});
    auto record = outletRecord("丙", 30, 0, 30.1, 120.2);
    // The google pair now differs from the "P_" pair, so the checks below show which of the two
    // each centring used.
    record.asDictionary()->set("lat_google", base::Value(30.25));
    record.asDictionary()->set("lon_google", base::Value(120.5));
    view->setDatas({record});
    ASSERT_TRUE(loop.settle());
    const auto marks = view->mMapView()->annotations();
    // One mark, not three: the marks of the earlier records were removed before the new one was
    // added.
    ASSERT_EQ(marks.size(), 1u);
    auto mark = std::dynamic_pointer_cast<PNAnnotation>(marks[0]);
    ASSERT_TRUE(mark);
    // The tag is the record's index in the list, which leads from a mark back to its record.
    EXPECT_EQ(mark->tag(), 0);
    EXPECT_EQ(mark->title(), "丙");
    EXPECT_EQ(mark->subtitle(), "地址：丙路 1 号");
    EXPECT_EQ(mark->coordinate(), (sdk::LocationCoordinate2D{30.1, 120.2}));
    // With a single record the fitted region is centred on that record's mark.
    EXPECT_EQ(view->mMapView()->centerCoordinate(), (sdk::LocationCoordinate2D{30.1, 120.2}));
    EXPECT_EQ(view->stationTableView()->numberOfRowsInSection(0), 1);

    // The row's own point ("lat_google", "lon_google"), not its mark's.
    view->scrollViewWillBeginDragging(*view->stationTableView());
    ASSERT_FALSE(view->bottomHidden());
    view->didSelectRowAtIndexPath(*view->stationTableView(), ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(loop.settle());
    // Closing is checked together with the centre, as the tap must do both; the list was opened
    // above so that the change can be seen.
    EXPECT_TRUE(view->bottomHidden());
    EXPECT_EQ(view->mMapView()->centerCoordinate(), (sdk::LocationCoordinate2D{30.25, 120.5}));
}

TEST_F(OutletsTest, LocateWithoutAPositionDoesNothingAndWithOneCentresOnIt) {
    auto view = outletViewWith({outletRecord("甲", 10, 0, 29.87, 121.55)});
    // The centre left by the fitting is kept, since a tap without a known position has to leave it
    // untouched.
    const sdk::LocationCoordinate2D before = view->mMapView()->centerCoordinate();
    ASSERT_TRUE(ui::TouchDriver::tap(*view->showSelfBtn()));
    EXPECT_EQ(view->mMapView()->centerCoordinate(), before);

    // The device's fix reaches the map's own position.
    sdk::LocationServices::shared().deliverLocation({29.9, 121.6});
    ASSERT_TRUE(loop.settle());
    // The position has to have reached the map before the button is tapped, because the button
    // centres on the map's own user location.
    ASSERT_TRUE(view->mMapView()->userLocation());
    ASSERT_TRUE(ui::TouchDriver::tap(*view->showSelfBtn()));
    EXPECT_EQ(view->mMapView()->centerCoordinate(), (sdk::LocationCoordinate2D{29.9, 121.6}));
}

TEST_F(OutletsTest, TheCalloutOffersDrivingDirectionsInMapsAndBeforeSystemSixTheWebPage) {
    auto view = outletViewWith({outletRecord("甲", 10, 0, 29.87, 121.55), outletRecord("乙", 20, 0, 29.88, 121.56)});
    // The second outlet is used so that its index, 1, differs from both the initial -1 and a
    // default of 0.
    auto mark = view->mMapView()->annotations().at(1);
    auto pin = std::dynamic_pointer_cast<PNTBHotelAnnotationView>(view->mMapView()->viewForAnnotation(mark));
    ASSERT_TRUE(pin && pin->callout());
    EXPECT_EQ(pin->pinColor(), sdk::PinColor::Green);
    view->mMapView()->selectAnnotation(mark);
    ASSERT_TRUE(loop.settle());

    // "取消" does nothing.
    pin->callout()->calloutAccessoryTapped();
    // The index is noted when the alert is shown, before any button is chosen; the alert's answer
    // needs it to find the outlet.
    EXPECT_EQ(view->showIndex(), 1);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "您将离开QuviMarsk查看乘车路线");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"取消", "查看"}));
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    EXPECT_TRUE(sdk::MapItem::openingsForTesting().empty());

    pin->callout()->calloutAccessoryTapped();
    ASSERT_TRUE(ui::AlertDriver::tapButton("查看"));
    auto openings = sdk::MapItem::openingsForTesting();
    ASSERT_EQ(openings.size(), 1u);
    // The first item is where the route starts, the current location, and the second is the
    // outlet, so their order matters.
    ASSERT_EQ(openings[0].items.size(), 2u);
    EXPECT_TRUE(openings[0].items[0]->isCurrentLocation());
    EXPECT_EQ(openings[0].items[1]->description(), "29.880000,121.560000 乙路 1 号");
    EXPECT_EQ(openings[0].launchOptions.get(sdk::MapItem::kLaunchOptionsDirectionsModeKey).description(),
              sdk::MapItem::kLaunchOptionsDirectionsModeDriving);
    EXPECT_TRUE(openings[0].launchOptions.get(sdk::MapItem::kLaunchOptionsShowsTrafficKey).boolValue());

    // A copy of the current profile with only the system version changed, so nothing else about
    // the device affects the outcome.
    ui::DeviceProfile older = ui::DeviceProfile::current();
    older.systemVersion = "5.1";
    // The older profile is in force until this object goes out of scope at the end of the test.
    ui::ScopedDeviceProfile system5(older);
    auto fix = std::make_shared<sdk::Location>(sdk::LocationCoordinate2D{29.5, 121.25});
    // The web address has to spell out its starting point, unlike the map item for the current
    // location, so the map is given a position first.
    view->mMapView()->updateLocationData(std::make_shared<sdk::UserLocation>(fix, std::nullopt, true));
    pin->callout()->calloutAccessoryTapped();
    ASSERT_TRUE(ui::AlertDriver::tapButton("查看"));
    EXPECT_EQ(sdk::OpenURL::openedURLs(),
              std::vector<std::string>{"http://maps.quvimarsk.test/maps?daddr=29.880000,121.560000&saddr=29.500000,121.250000"});
    // Still the one opening from before: on the older system the route went to the web page
    // instead of to Maps.
    EXPECT_EQ(sdk::MapItem::openingsForTesting().size(), 1u);
}

// ---- the electricity outlet screen ----

TEST_F(OutletsTest, TheFirstLoadAsks2000MetresFromTheDefaultPositionAndShowsTheOutlets) {
    // The screen is opened without waiting, so that the title, the disabled buttons and the HUD
    // can be seen while the load is under way.
    auto screen = openOutlets(false);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->showTitleLable()->text(), "附近2000米 ▼");
    EXPECT_FALSE(screen->hidenBtn()->isEnabled());  // until the first load ends
    EXPECT_FALSE(screen->refreBtn()->isEnabled());
    EXPECT_TRUE(screen->progress()->isShowing());
    waitForLoads(*screen, 1);

    const auto forms = outletForms();
    ASSERT_EQ(forms.size(), 1u);
    // The range is sent as its row number plus one: rows 0, 1 and 2 (500, 1000 and 2000 metres) go
    // out as "1", "2" and "3".
    EXPECT_EQ(forms[0].get("distance").description(), "3");
    EXPECT_EQ(forms[0].get("platform").description(), "1");
    // The default position is written with six decimals, unlike a stored one, which keeps its own
    // text.
    EXPECT_EQ(forms[0].get("?lon").description(), "121.543990");
    EXPECT_EQ(forms[0].get("lat").description(), "29.868336");
    EXPECT_TRUE(screen->hidenBtn()->isEnabled());
    EXPECT_TRUE(screen->refreBtn()->isHidden());
    ASSERT_EQ(screen->datas01().size(), 5u);
    auto views = outletViews(*screen);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->tag(), PaymentOutletsViewController::kOutletViewTag);
    EXPECT_EQ(views[0]->datas().size(), 5u);
    EXPECT_EQ(views[0]->mMapView()->annotations().size(), 5u);
    // The highlighted outlet (the second of five) starts the list.
    EXPECT_EQ(views[0]->stationTableView()->contentOffset().y, 70);

    // The visit record went out without a stored position: "0" and "0".
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/api/statistic/home/writelog").empty(); }));
    // The visit record's body is sent compressed, so it has to be inflated before it can be parsed
    // as JSON.
    const auto inflated = backend::inflate(requestsFor("/api/statistic/home/writelog").at(0).body);
    ASSERT_TRUE(inflated);
    const auto visit = base::json::parse(*inflated);
    ASSERT_TRUE(visit && visit->isDictionary());
    EXPECT_EQ(visit->asDictionary()->get("nid").description(), "21");
    EXPECT_EQ(visit->asDictionary()->get("lat").description(), "0");
    EXPECT_EQ(visit->asDictionary()->get("Lng").description(), "0");
}

TEST_F(OutletsTest, AStoredPositionIsSentAsItStands) {
    // The position must be stored before the screen is opened, since the first load reads it.
    fnd::UserDefaults::standardUserDefaults()->setObject(
        base::Value(base::Dictionary{{"Lat", base::Value("29.8800000000")}, {"Lng", base::Value("121.5500000000")}}),
        QvbvLocalMagnder::kStoreKey);
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    const auto forms = outletForms();
    ASSERT_EQ(forms.size(), 1u);
    // All ten decimals are still there, which shows that the stored text was not turned into a
    // number and formatted again.
    EXPECT_EQ(forms[0].get("lat").description(), "29.8800000000");
    EXPECT_EQ(forms[0].get("?lon").description(), "121.5500000000");
}

TEST_F(OutletsTest, TheRangeInForceOnlyClosesThePopoverAndAnotherLoadsItsOutlets) {
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->hidenBtn()));
    ASSERT_TRUE(loop.settle());
    auto popover = screen->PF();
    ASSERT_TRUE(popover && popover->isVisible());
    EXPECT_EQ(popover->contentSize(), (ui::Size{200, 288}));
    EXPECT_EQ(popover->tint(), sdk::PopoverTint::LightGray);
    auto chooser = screen->controller();
    EXPECT_EQ(chooser->title(), "请您选择距离");
    EXPECT_EQ(chooser->rowText(0), "附近500米");

    // Row 2 is the 2000 metres already in force, so the choice may close the popover but must not
    // start a load.
    ASSERT_TRUE(ui::TableDriver::tapRow(chooser->tableView(), ui::IndexPath::forRow(2, 0)));
    EXPECT_FALSE(popover->isVisible());
    ASSERT_TRUE(loop.settle());
    // The count still being 1 after the loop has settled proves that no second request was sent.
    EXPECT_EQ(requestsFor(kOutletListPath).size(), 1u);
    EXPECT_EQ(screen->showTitleLable()->text(), "附近2000米 ▼");

    // The choice is handed straight to the screen, as the chooser would do, without opening the
    // popover again.
    screen->cellSelectedIndex(1);
    EXPECT_EQ(screen->showTitleLable()->text(), "附近1000米 ▼");
    EXPECT_TRUE(outletViews(*screen).empty());  // the old outlets go at once
    waitForLoads(*screen, 2);
    EXPECT_EQ(outletForms().back().get("distance").description(), "2");
    ASSERT_EQ(outletViews(*screen).size(), 1u);
    EXPECT_EQ(outletViews(*screen)[0]->datas().size(), 2u);
}

TEST_F(OutletsTest, AnotherRangeDuringALoadQueuesASecondAndBothAreShownTheLaterOnTop) {
    auto screen = openOutlets(false);
    ASSERT_TRUE(screen);
    // This load is queued, not dropped and not put in place of the first. The first load's views
    // do not exist yet, so there is nothing for it to remove.
    screen->cellSelectedIndex(1);  // the first load has not ended
    waitForLoads(*screen, 2);
    // Both replies add a view of their own, so the test waits for two views and not just for two
    // requests.
    ASSERT_TRUE(loop.runUntil([&] { return outletViews(*screen).size() == 2; }));
    const auto forms = outletForms();
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0].get("distance").description(), "3");
    EXPECT_EQ(forms[1].get("distance").description(), "2");
    const auto views = outletViews(*screen);
    EXPECT_EQ(views[0]->datas().size(), 5u);
    EXPECT_EQ(views[1]->datas().size(), 2u);  // on top
    // The screen's own records are those of the later reply, matching the view on top.
    EXPECT_EQ(screen->datas01().size(), 2u);

    // The next load takes both away.
    screen->cellSelectedIndex(2);
    // Starting a load removes all the outlet views, not just the topmost one.
    EXPECT_TRUE(outletViews(*screen).empty());
    waitForLoads(*screen, 3);
    EXPECT_EQ(outletViews(*screen).size(), 1u);
}

TEST_F(OutletsTest, ARangeWithoutOutletsHidesRefreshAndAFailedRequestOffersIt) {
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    screen->cellSelectedIndex(0);  // 500 metres: an empty list
    waitForLoads(*screen, 2);
    ASSERT_TRUE(outlet_test::messageText(*screen));
    EXPECT_EQ(*outlet_test::messageText(*screen), "该范围没有缴费网点,请您选择其它范围");
    EXPECT_TRUE(screen->refreBtn()->isHidden());
    EXPECT_FALSE(screen->refreBtn()->isEnabled());
    EXPECT_TRUE(screen->hidenBtn()->isEnabled());
    EXPECT_TRUE(outletViews(*screen).empty());

    // `refreshShown` separates a failure, which can be tried again, from an answer that simply
    // holds no outlets, where asking again for the same range would bring nothing new.
    struct Case {
        const char* name;
        backend::Reply reply;
        const char* message;
        bool refreshShown;
    };
    const Case cases[] = {
        {"a server fault", backend::Reply::json(R"({"errorCode":1})", 500), "网络请求失败,请重试", true},
        {"data that is an object with entries", backend::Reply::json(R"({"data":{"n":1}})"), "网络请求失败,请重试", true},
        {"a reply without data", backend::Reply::json(R"({"errorCode":0})"), "该范围没有缴费网点,请您选择其它范围", false},
    };
    // Two requests have gone out so far, the first load and the 500-metre one; waitForLoads takes
    // the running total, so each case adds one.
    std::size_t sent = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outlet path now answers with this case's reply until it is routed again or the
        // routes are cleared.
        server.route("host.new", "POST", kOutletListPath, c.reply);
        screen->reload();
        waitForLoads(*screen, ++sent);
        ASSERT_TRUE(outlet_test::messageText(*screen));
        EXPECT_EQ(*outlet_test::messageText(*screen), c.message);
        EXPECT_EQ(screen->refreBtn()->isHidden(), !c.refreshShown);
    }

    // Refresh repeats the load with the range in force.
    server.clearRoutes();
    // The last case left the refresh button hidden, so a failure is shown directly to bring it
    // back for the tap.
    screen->requestError(PaymentOutletsViewController::kRequestFailedMessage);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->refreBtn()));
    // The message goes as soon as the new load starts, before its reply is there.
    EXPECT_EQ(outlet_test::messageText(*screen), nullptr);
    waitForLoads(*screen, ++sent);
    // Row 0 was chosen at the start and is still in force after all the failures, so "1" is sent
    // again.
    EXPECT_EQ(outletForms().back().get("distance").description(), "1");
}

TEST_F(OutletsTest, WithoutANetworkNothingIsSentAndTheMessageSaysSo) {
    // The fixture's set-up made the network reachable, so it is switched off here, before the
    // screen starts its first load.
    ReachabilityManager::sharedInstance()->setStatus(false);
    // Waiting for the first load would fail, as no request is going to be sent.
    auto screen = openOutlets(false);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(outlet_test::messageText(*screen));
    EXPECT_EQ(*outlet_test::messageText(*screen), "当前网络不可用,请在网络可用后再试");
    EXPECT_TRUE(requestsFor(kOutletListPath).empty());
    EXPECT_FALSE(screen->refreBtn()->isHidden());
    // The range button is enabled here too, although no load took place; otherwise the user could
    // not pick another range.
    EXPECT_TRUE(screen->hidenBtn()->isEnabled());
}

TEST_F(OutletsTest, CallingAnOutletOpensItsNumberAsATelephoneAddressAfterTheSecondButton) {
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    auto view = outletViews(*screen).at(0);
    auto cell = view->stationTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);
    auto call = ui::query::find<ui::Button>(cell->contentView(), "outletCall");
    ASSERT_TRUE(call);
    call->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "0574-87001002");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"取消", "拨打"}));
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    // "取消" closes the alert without opening anything; the number is dialled only after the second
    // button.
    EXPECT_TRUE(sdk::OpenURL::openedURLs().empty());

    // Each call alert's "拨打" dials its own title, the earlier one too.
    screen->firstSelectedBtnIndex(0);
    screen->firstSelectedBtnIndex(1);
    // The second alert lies over the first, and both stay open, so the number to dial cannot be
    // kept in a single place that the later alert overwrites.
    ASSERT_EQ(ui::AlertDriver::visible().size(), 2u);
    // The visible alerts are listed from the top down, so index 1 is the alert that was shown
    // first. Its title is read now, while it still shows.
    const std::string earlier = "tel://" + ui::AlertDriver::visible().at(1).title;
    ASSERT_TRUE(ui::AlertDriver::tapButton("拨打"));
    ASSERT_TRUE(ui::AlertDriver::tapButton("拨打"));
    // The topmost alert is answered first, so the later outlet's number comes before the earlier
    // one's.
    EXPECT_EQ(sdk::OpenURL::openedURLs(), (std::vector<std::string>{"tel://0574-87001002", earlier}));
    // A number from the server stays one component of the address.
    EXPECT_EQ(PaymentOutletsViewController::telephoneAddress("0574 8700&x=1/2"), "tel://0574%208700%26x%3D1%2F2");
    // A record without a number gives an alert without a title.
    EXPECT_EQ(PaymentOutletsViewController::callTitle(base::Value(base::Dictionary{{"phone", base::Value()}}), "phone"),
              "");
    // A missing key gives the same empty title as a null value.
    EXPECT_EQ(PaymentOutletsViewController::callTitle(base::Value(base::Dictionary{}), "P_PointTel"), "");
}

TEST_F(OutletsTest, BackLeavesTheGridChannelReportsStopAndClosesEndingThePageView) {
    // Pages left open by other tests would spoil the exact lists expected below.
    sdk::AppAnalytics::resetForTesting();
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"PowerNotilViewController"});
    // Entered by hand, so that the check after the tap shows a real change of state.
    GlobalStatus::enterGridChannel();
    // The recorder has to exist before the tap, as it can only catch notifications posted after it
    // was made.
    fnd::testing::NotificationRecorder stops(GridChannel::kStopNotification);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    // Gives the closing of the screen time to finish before its results are checked.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    ASSERT_EQ(stops.records().size(), 1u);
    EXPECT_EQ(stops.records()[0].notification.userInfo.get(GridChannel::kKey).description(), "2");
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
}

TEST_F(OutletsTest, AnUnloadedScreenLetsItsHeaderGoAndLoadingTheViewAgainLoadsAgain) {
    auto screen = openOutlets(false);
    ASSERT_TRUE(screen);
    // Holding the old label keeps its memory in use, so the comparison after the reload cannot be
    // fooled by a new label at the same address.
    const auto oldTitle = screen->showTitleLable();
    // Covered by another screen during its first load, the screen's view
    // goes at a memory warning.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    // The covered screen gives up its view while its first load is still running, the state this
    // test is about.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->showTitleLable());
    EXPECT_FALSE(screen->hidenBtn());
    EXPECT_FALSE(screen->refreBtn());
    EXPECT_FALSE(screen->backButton());
    // The request goes on without the view, and its reply arrives at a screen that has nothing to
    // show it in.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kOutletListPath).size() == 1; }));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(screen->isViewLoaded()) << "the load that ended meanwhile loads no view";

    // Uncovering the screen needs its view again; loading it makes a new header and starts another
    // load.
    screen->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_TRUE(screen->showTitleLable());
    EXPECT_NE(screen->showTitleLable(), oldTitle);
    // The total is 2: the load that ended without a view and the one started by loading the view
    // again.
    waitForLoads(*screen, 2);
    EXPECT_EQ(screen->showTitleLable()->text(), "附近2000米 ▼");
    EXPECT_TRUE(screen->hidenBtn()->isEnabled());
    // One view, not two: the reply that came while the screen had no view left nothing behind.
    ASSERT_EQ(outletViews(*screen).size(), 1u);
    EXPECT_EQ(outletViews(*screen)[0]->datas().size(), 5u);
}

TEST_F(OutletsTest, BackDuringALoadClosesTheScreenAndTheLateReplyIsDropped) {
    auto screen = openOutlets(false);
    ASSERT_TRUE(screen);
    // A weak pointer lets the test see the screen's end without keeping it alive.
    std::weak_ptr<PowerNotilViewController> gone = screen;
    // The loading HUD covers the screen, so back comes as the button's action.
    screen->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The test's own reference is dropped, so from here on the screen lives only as long as
    // something else holds it.
    screen.reset();
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(home->presentedViewController(), nullptr);
    // The request still reaches the server after the screen has closed, so the late reply is
    // really delivered and not just absent.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kOutletListPath).size() == 1; }));
    ASSERT_TRUE(loop.settle());
    // Neither the request nor its reply may keep the closed screen alive once the loop has
    // settled.
    EXPECT_TRUE(gone.expired());
}

TEST_F(OutletsTest, TheOutletsWithTheListHalfOpenAndACalloutLookRight) {
    auto screen = openOutlets();
    ASSERT_TRUE(screen);
    auto view = outletViews(*screen).at(0);
    auto map = view->mMapView();
    map->selectAnnotation(map->annotations().at(1));
    // The callout's pop-in has to be over before the picture is taken, or its scale would depend
    // on the moment.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    // The list is opened after the selection, because a move of the map caused by the callout
    // would close it again.
    view->showBottomView();
    // The list takes half a second to open, so a full second brings it to its final frame for the
    // snapshot.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(render::snapshotScreen("electricity_payment_outlets", goldenOptions()));
}

}  // namespace
