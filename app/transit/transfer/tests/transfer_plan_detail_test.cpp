// The transfer plan detail: the strip with the start and end places, the
// step rows by class (icons, the red line name, the grey highlight), a bus
// step opening the line search, the plan on the map (marks in step order,
// one line of the steps' points, the centring on the stored position), the
// list-or-map swap, and saving and unsaving the plan on the device.

#include <gtest/gtest.h>

#include <filesystem>

#include "TransferFixture.h"
#include "app/transit/bus/detail/ListOrMapMenu.h"
#include "app/transit/bus/search/NewSearchViewController.h"
#include "app/transit/transfer/NewTransferDetailViewConrtroller.h"
#include "app/transit/transfer/NewTransferSearchView.h"
#include "app/transit/transfer/RouteAnnotation.h"
#include "app/transit/transfer/TransferCollectDataCache.h"
#include "app/transit/transfer/TransferDetailMapView.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapProjection.h"
#include "platform/sdk/map/MapBundle.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"

using namespace transfer_test;

namespace {

// Drives the transfer plan detail screen with plans built from step texts, and checks its list,
// map, menu and saved state. planOf makes the plan, open hands it to a new screen and shows it,
// and the tests then read the views or press the menu's buttons through tapMenu. The marks and the
// line reach the map only after kMarksDelay, so the map tests advance the loop before reading
// them. A screen's saved state is there as soon as it opens, so signing in and filling the store
// come before open.
const char* const kWalk = "步行320米到鼓楼";
const char* const kBus = "乘坐801路经过6站到达火车站";
const char* const kSubway = "乘坐地铁1号线经过3站到达东门口";

// Makes a plan the way the search does: one route line with a step per text goes through
// plansFromResult, and the first plan that comes out is returned. The "detail" with the line
// names, which the saved plans are matched by, therefore comes from the texts.
base::Dictionary planOf(std::vector<std::string> instructions) {
    sdk::RouteLine line;
    double lat = 29.870;
    for (const auto& text : instructions) {
        // The line runs from the step's entrance towards the next one.
        sdk::RouteStep made = step(text, lat, 121.55);
        // Two points per step make the point counts easy to foresee: n steps give a line of 2n
        // points. The first step runs from latitude 29.870 to 29.875, where the second begins.
        made.points = {sdk::mapPointForCoordinate({lat, 121.55}), sdk::mapPointForCoordinate({lat + 0.005, 121.552})};
        line.steps.push_back(made);
        lat += 0.005;
    }
    // A plan with no steps is written by hand instead of going through the search result. It still
    // has a "steps" array and a detail, so only the missing steps set it apart.
    if (instructions.empty()) return base::Dictionary{{"steps", base::Array()}, {"detail", "801路"}};
    const base::Array plans = NewTransferSearchView::plansFromResult(routes({line}));
    // No plan gives an empty dictionary. Tests that dereference findArray("steps") rely on the
    // search result having given a plan.
    return plans.empty() ? base::Dictionary() : *plans[0].asDictionary();
}

class TransferPlanDetailTest : public TransferTest {
protected:
    // The two places supply the names for the strip, the list's start and end rows and the saved
    // entry, so a test that wants other names replaces them before open. The animation log is
    // shared, and turns left from an earlier test would be counted in this one.
    void SetUp() override {
        TransferTest::SetUp();
        record().startSearchB = place("鼓楼", 29.8759, 121.5487);
        record().endSearchB = place("宁波火车站", 29.86436, 121.54246);
        ui::AnimationLog::shared().clear();
    }

    // The screen takes the plan and its steps separately, and both are set before it is shown. A
    // plan without "steps" gets an empty array instead of a null dereference.
    std::shared_ptr<NewTransferDetailViewConrtroller> open(const base::Dictionary& plan) {
        auto screen = NewTransferDetailViewConrtroller::init();
        screen->setCollectDic(plan);
        const base::Array* steps = plan.findArray("steps");
        screen->setStepsArray(steps ? *steps : base::Array());
        showInNavigation(screen);
        return screen;
    }

    // Gives null when the row has no cell or one of another class, so callers assert the result
    // before using it.
    std::shared_ptr<TransStepsTableViewCell> stepRow(NewTransferDetailViewConrtroller& screen, long row) {
        return std::dynamic_pointer_cast<TransStepsTableViewCell>(
            screen.listView()->transferTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }

    // The menu stays open after one of its buttons is pressed, and a second press of the right
    // button closes it. The right button is therefore pressed only while it is not selected. The
    // ASSERT ends just this helper: the calling test goes on after a failure here.
    void tapMenu(NewTransferDetailViewConrtroller& screen, const std::shared_ptr<ui::Button>& button) {
        if (!screen.rightButton()->isSelected()) {
            screen.rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        }
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(loop.settle());
    }

    // Lists the line names of the user's saved plans in the order the store returns them. A query
    // that gives no value is read as no rows.
    static std::vector<std::string> savedDetails(const std::string& userId) {
        std::vector<std::string> details;
        for (const auto& row : TransferCollectDataCache().queryuserHistoryMessage(userId).value_or(base::Array())) {
            details.push_back(row.get("transferClDic").get("transferDic").get("detail").description());
        }
        return details;
    }
};

TEST_F(TransferPlanDetailTest, TheStripNamesTheStartAndTheEndAndALongNameScrolls) {
    // Set before open, replacing the shorter name from SetUp, to make the strip's content wider
    // than the strip.
    record().endSearchB = place("宁波火车站南广场长途汽车客运中心北出口", 29.86, 121.54);
    auto screen = open(planOf({kWalk, kBus}));
    EXPECT_EQ(screen->titleLabel()->text(), "换乘方案");
    const auto strip = screen->topScrollerView();
    const ui::Label* start = transit_test::labelNamed(*strip, "startLabel");
    const ui::Label* end = transit_test::labelNamed(*strip, "endLabel");
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->text(), "鼓楼");
    EXPECT_EQ(end->text(), "宁波火车站南广场长途汽车客运中心北出口");
    EXPECT_EQ(start->frame().size.width, 50);  // the least width
    // The end label starts 23 points after the start label: 50 + 23 = 73.
    EXPECT_EQ(end->frame().origin.x, 50 + 23);
    EXPECT_GT(end->frame().size.width, 250);
    // The content ends 10 points after the end label. With that label wider than 250, the content
    // is wider than 73 + 250 + 10 = 333.
    EXPECT_EQ(strip->contentSize().width, end->frame().origin.x + end->frame().size.width + 10);
    EXPECT_GT(strip->contentSize().width, strip->bounds().size.width);
}

TEST_F(TransferPlanDetailTest, TheListsStartAndEndRowsNameTheirPlaceOnOneLineBetweenTheJoiningLines) {
    record().startSearchB = place("宁波火车站南广场长途汽车客运中心北出口东侧停车场", 29.86, 121.54);
    auto screen = open(planOf({kWalk, kBus}));
    // Each joining line meets its icon and the edge next to the steps. The icon covers y 12 to 37
    // of the 50 high row, so the start row's line runs from 37 to 50 and the end row's from 0 to
    // 12.
    const struct {
        std::shared_ptr<ui::View> row;
        const char* icon;
        ui::Rect line;
        const char* name;
    } rows[] = {
        {screen->listView()->headerView(), "Bus_ThransferFrom.png", ui::Rect(22, 37, 2, 13),
         "宁波火车站南广场长途汽车客运中心北出口东侧停车场"},
        {screen->listView()->footerView(), "Bus_ThransferEnd.png", ui::Rect(22, 0, 2, 12), "宁波火车站"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.row);
        EXPECT_EQ(r.row->frame().size, ui::Size(320, 50));
        std::vector<std::pair<std::string, ui::Rect>> pictures;
        // Gathers the pictures in subview order, so the comparison below also fixes their number
        // and their order, icon first. A view without an image is kept under an empty name and
        // shows up as a difference instead of being passed over.
        for (const auto& child : r.row->subviews()) {
            if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(child)) {
                pictures.emplace_back(picture->image() ? picture->image()->name() : std::string(), picture->frame());
            }
        }
        EXPECT_EQ(pictures, (std::vector<std::pair<std::string, ui::Rect>>{
                                {r.icon, ui::Rect(10, 12, 25, 25)}, {"Bus_detailLineS.png", r.line}}));
        const ui::Label* label = transit_test::labelNamed(*r.row, "placeLabel");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), r.name);
        // The label begins after the icon, which ends at x 35, and ends at 300, leaving 20 points
        // free at the right of the row.
        EXPECT_EQ(label->frame(), ui::Rect(45, 5, 255, 40));
        EXPECT_EQ(label->font(), ui::Font::systemFontOfSize(15));
        EXPECT_EQ(label->textColor(), ui::Color::blackColor());
        EXPECT_EQ(label->numberOfLines(), 1);
    }
}

TEST_F(TransferPlanDetailTest, EachStepShowsTheIconOfItsClassAndAnOrdinaryBusItsLineInRed) {
    // Several classes share the bus icon, so the icon alone does not tell an ordinary bus from the
    // shuttle, express, tourist and night lines. The grey highlight and the red name do, and in
    // this table they come together.
    struct Case {
        const char* instruction;
        const char* icon;
        bool greyHighlight;
        const char* redName;  // or nullptr
    };
    const Case cases[] = {
        {kWalk, "Bus_ThransferWolk.png", false, nullptr},
        {"到达终点", "BusIcon_bus_defalut.png", false, nullptr},
        {kSubway, "BusIcon_subway_pressed.png", false, nullptr},
        {"乘坐便捷班车3号经过2站", "Bus_ThransferBus.png", false, nullptr},
        {"乘坐快线K1经过2站", "Bus_ThransferBus.png", false, nullptr},
        {"乘坐游1路经过4站", "Bus_ThransferBus.png", false, nullptr},
        {"乘坐夜2路经过5站", "Bus_ThransferBus.png", false, nullptr},
        {kBus, "Bus_ThransferBus.png", true, "801路"},
        // A walk that mentions a ride is still a walk.
        {"步行到乘坐801路经过的站", "Bus_ThransferWolk.png", false, nullptr},
    };
    std::vector<std::string> instructions;
    for (const auto& c : cases) instructions.emplace_back(c.instruction);
    auto screen = open(planOf(instructions));
    // Asserted first because the loop below asks for a cell for each case by its index.
    ASSERT_EQ(screen->listView()->transferTable()->numberOfRowsInSection(0), static_cast<long>(std::size(cases)));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(c.instruction);
        auto cell = stepRow(*screen, static_cast<long>(index));
        ASSERT_TRUE(cell);
        // The list's grey shows through every row.
        EXPECT_EQ(cell->backgroundColor(), ui::Color::clearColor());
        EXPECT_EQ(cell->iconMarkImage()->image(), ui::Image::imageNamed(c.icon));
        EXPECT_EQ(cell->selectionStyle(),
                  c.greyHighlight ? ui::CellSelectionStyle::Gray : ui::CellSelectionStyle::None);
        EXPECT_EQ(cell->contentLabel()->text(), c.instruction);
        const auto& attributed = cell->contentLabel()->attributedText();
        EXPECT_EQ(attributed.has_value(), c.redName != nullptr);
        // Stops here for rows that should have no red name. If the attributed text is missing
        // where one is due, the check above has already reported it, and the optional must not be
        // dereferenced.
        if (!c.redName || !attributed) continue;
        // "乘坐" black, the line red, the rest black.
        EXPECT_EQ(attributed->attributesAt(0).foregroundColor, ui::Color::blackColor());
        // Positions count characters, not bytes: "乘坐" takes 0 and 1, "801路" takes 2 to 5, and the
        // text after it starts at 6. Checking 2 and 5 covers both ends of the red part, while 6
        // shows that it stops there.
        EXPECT_EQ(attributed->attributesAt(2).foregroundColor, ui::Color::redColor());
        EXPECT_EQ(attributed->attributesAt(5).foregroundColor, ui::Color::redColor());
        EXPECT_EQ(attributed->attributesAt(6).foregroundColor, ui::Color::blackColor());
    }
}

TEST_F(TransferPlanDetailTest, ABusStepOpensTheLineSearchWithItsNameAndOtherRowsOpenNothing) {
    auto screen = open(planOf({kWalk, kBus, kSubway, "乘坐快线K1经过2站到达东门口"}));
    settleWithPictures();
    // Taken before any row is selected, while the plan's list is still the top screen.
    EXPECT_TRUE(render::snapshotScreen("transit_transfer_plan_list", goldenOptions()));
    // The walk, the subway and the express line. All three are selected before the count is read,
    // so a push from any of them would make it more than 1.
    for (long row : {0L, 2L, 3L}) {
        screen->listView()->didSelectRowAtIndexPath(*screen->listView()->transferTable(), ui::IndexPath::forRow(row, 0));
    }
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    screen->listView()->didSelectRowAtIndexPath(*screen->listView()->transferTable(), ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto search = std::dynamic_pointer_cast<NewSearchViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    // The search opens in its route mode with the bare line name, the same part of
    // "乘坐801路经过6站到达火车站" that the row shows in red.
    EXPECT_TRUE(search->isRouteSeach());
    EXPECT_EQ(search->searchContent(), "801路");
}

TEST_F(TransferPlanDetailTest, TheMapMarksTheStepsInOrderWithOneLineAfterASecondCentredOnTheStoredPosition) {
    // Stored before the screen opens. It differs from each step's coordinates, so the centre
    // checked at the end cannot have come from the plan.
    storePosition("29.8760000000", "121.5530000000");
    const base::Dictionary plan = planOf({kWalk, kBus, kSubway});
    auto screen = open(plan);
    const auto map = screen->mapView()->mapView();
    // Read before the delay has passed, to show later that the centre did move along with the
    // marks.
    const sdk::LocationCoordinate2D centreBefore = map->centerCoordinate();
    EXPECT_TRUE(map->annotations().empty());
    loop.advance(TransferDetailMapView::kMarksDelay);
    ASSERT_TRUE(loop.settle());

    std::vector<std::string> titles;
    std::vector<int> types;
    for (const auto& mark : map->annotations()) {
        titles.push_back(mark->title());
        // Each mark has to be a RouteAnnotation, since the cast is dereferenced at once. Type 0 is
        // the start, 1 the end and 3 a step.
        types.push_back(std::dynamic_pointer_cast<RouteAnnotation>(mark)->type());
    }
    // The end mark comes before the last step's own mark, not after it. The tests below that pick
    // marks by index depend on this order: 2 is the bus step and 3 the end.
    EXPECT_EQ(titles, (std::vector<std::string>{"起点", kWalk, kBus, "终点", kSubway}));
    EXPECT_EQ(types, (std::vector<int>{0, 3, 3, 1, 3}));
    // Single precision, as the plan's text is read.
    EXPECT_EQ(map->annotations()[0]->coordinate().latitude, static_cast<double>(29.870f));

    ASSERT_EQ(map->overlays().size(), 1u);
    auto line = std::dynamic_pointer_cast<sdk::Polyline>(map->overlays()[0]);
    ASSERT_TRUE(line);
    // Rebuilds the line from the plan itself, step by step and point by point. Three steps of two
    // points give the 6 points expected below.
    std::vector<sdk::MapPoint> expected;
    for (const auto& step : *plan.findArray("steps")) {
        for (const auto& point : *step.get("pointArray").asArray()) {
            expected.push_back({point.get("x").doubleValue(), point.get("y").doubleValue()});
        }
    }
    EXPECT_EQ(line->points(), expected);
    EXPECT_EQ(line->pointCount(), 6u);
    EXPECT_EQ(map->viewForOverlay(line)->lineWidth(), 3);
    // The line ends at the end mark, not past it: the mark stands on the
    // line's last point, the last step's start keeps only its step mark.
    const auto end = sdk::mapPointForCoordinate(map->annotations()[3]->coordinate());
    // The mark holds a coordinate and the line holds map points, so the mark is projected first
    // and compared with a small tolerance.
    EXPECT_NEAR(end.x, expected.back().x, 1e-3);
    EXPECT_NEAR(end.y, expected.back().y, 1e-3);

    struct Look {
        int type;
        const char* reuseIdentifier;
        const char* image;
        bool raised;
    };
    // Holds each type that the marks can have here, because the find_if result below is
    // dereferenced without a check against the end.
    const Look looks[] = {{0, "start_node", "images/icon_nav_start.png", true},
                          {1, "end_node", "images/icon_nav_end.png", true},
                          {3, "rail_node", "images/icon_nav_rail.png", false}};
    for (std::size_t index = 0; index < map->annotations().size(); ++index) {
        auto view = std::dynamic_pointer_cast<sdk::AnnotationView>(map->viewForAnnotation(map->annotations()[index]));
        ASSERT_TRUE(view);
        const Look& look = *std::find_if(std::begin(looks), std::end(looks),
                                         [&](const Look& l) { return l.type == types[index]; });
        EXPECT_EQ(view->reuseIdentifier(), look.reuseIdentifier);
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->size(), sdk::mapBundleImage(look.image)->size());
        EXPECT_TRUE(view->canShowCallout());
        // The start and end pictures are moved up by half their height, which puts their lower
        // edge on the coordinate. A step's picture is centred on its point.
        EXPECT_EQ(view->centerOffset().y, look.raised ? -view->bounds().size.height / 2 : 0);
    }
    // Centred on the device, not on the plan.
    EXPECT_NE(map->centerCoordinate(), centreBefore);
    // The tolerance is finer than single precision near 29.876, where neighbouring values lie
    // about 2e-6 apart. The stored position is thus read in double precision, unlike the marks'
    // coordinates.
    EXPECT_NEAR(map->centerCoordinate().latitude, 29.876, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, 121.553, 1e-9);

    tapMenu(*screen, screen->mapBtn());
    // tapMenu leaves the menu open, so this press closes it and keeps it out of the picture.
    screen->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(screen->rightView()->isHidden());
    // Selects the bus step's mark, so the picture shows the map with one mark selected.
    map->selectAnnotation(map->annotations()[2]);
    settleWithPictures();
    EXPECT_TRUE(render::snapshotScreen("transit_transfer_plan_map", goldenOptions()));
}

TEST_F(TransferPlanDetailTest, AOneStepPlanHasNoEndMarkAndAnEmptyPlanNothingWithoutAStoredPositionNoMove) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> titles;
        std::size_t lines;
    };
    // A single step has a start mark and its own mark, and its two points still make a line.
    // Without steps there is neither a mark nor a line.
    const Case cases[] = {
        {"one step", {kBus}, {"起点", kBus}, 1},
        {"no steps", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new screen, so the marks of the first cannot be counted in the second.
        // No position is stored in this test, which is why the centre must stay where it was.
        auto screen = open(planOf(c.steps));
        const auto map = screen->mapView()->mapView();
        const sdk::LocationCoordinate2D centreBefore = map->centerCoordinate();
        loop.advance(TransferDetailMapView::kMarksDelay);
        ASSERT_TRUE(loop.settle());
        std::vector<std::string> titles;
        for (const auto& mark : map->annotations()) titles.push_back(mark->title());
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(map->overlays().size(), c.lines);
        EXPECT_EQ(map->centerCoordinate(), centreBefore);
        EXPECT_EQ(screen->listView()->transferTable()->numberOfRowsInSection(0), static_cast<long>(c.steps.size()));
    }
}

TEST_F(TransferPlanDetailTest, AStepCountingMorePointsThanItHoldsDrawsThePointsItHasAndAllItsMarks) {
    base::Dictionary plan = planOf({kWalk, kBus});
    base::Array steps = *plan.findArray("steps");
    base::Dictionary first = *steps[0].asDictionary();
    // The count says 9 while the step's "pointArray" still holds 2. Trusting the count would read
    // past the end of the array.
    first.set("pointsCount", "9");
    // The step and the array were taken out as separate values, so both are written back, inner
    // one first, for the plan to have the change.
    steps[0] = base::Value(first);
    plan.set("steps", steps);

    auto screen = open(plan);
    const auto map = screen->mapView()->mapView();
    loop.advance(TransferDetailMapView::kMarksDelay);
    ASSERT_TRUE(loop.settle());
    std::vector<std::string> titles;
    for (const auto& mark : map->annotations()) titles.push_back(mark->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"起点", kWalk, "终点", kBus}));
    ASSERT_EQ(map->overlays().size(), 1u);
    auto line = std::dynamic_pointer_cast<sdk::Polyline>(map->overlays()[0]);
    ASSERT_TRUE(line);
    // Two points from each of the two steps, not 9 + 2.
    EXPECT_EQ(line->pointCount(), 4u);
}

TEST_F(TransferPlanDetailTest, MapOrListTwiceTurnsTheCubeTwiceAndReturnsToTheList) {
    auto screen = open(planOf({kWalk, kBus}));
    const auto& faces = screen->baseContentView()->subviews();
    // A later subview is drawn over an earlier one, so the face further along the list is the one
    // in front. The list is searched again at each call because a turn changes the order.
    auto mapInFront = [&] {
        return std::find(faces.begin(), faces.end(), screen->mapView()) >
               std::find(faces.begin(), faces.end(), screen->listView());
    };
    EXPECT_FALSE(mapInFront());
    tapMenu(*screen, screen->mapBtn());
    EXPECT_TRUE(mapInFront());
    tapMenu(*screen, screen->mapBtn());
    EXPECT_FALSE(mapInFront());
    // Choosing map or list does not close the menu, which is why tapMenu looks at the right button
    // before pressing it.
    EXPECT_FALSE(screen->rightView()->isHidden());
    std::vector<std::string> turns;
    for (const auto& record : ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::LayerAnimation)) {
        // Other layer animations may be in the shared log, so only the turn's own type and name
        // are kept. The subtype is the direction: from the right to the map, from the left back to
        // the list.
        if (record.transition == list_or_map::kTurnType && record.name == "animation") turns.push_back(record.subtype);
    }
    EXPECT_EQ(turns, (std::vector<std::string>{"fromRight", "fromLeft"}));
}

TEST_F(TransferPlanDetailTest, TheMenuHangsUnderTheBarsRightEndWithItsTwoButtonsOnTheTopPictureAndOneRow) {
    auto screen = open(planOf({kWalk, kBus}));
    const ui::Rect menu = screen->rightView()->frame();
    // The height is that of the two pictures, 47 + 44 = 91. The right edge is at 205 + 109 = 314,
    // 6 points inside the 320 wide screen.
    EXPECT_EQ(menu, ui::Rect(205, screen->baseContentView()->frame().origin.y, 109, 91));
    // The map button starts 3 points down and ends at 47, the lower edge of the top picture. The
    // save button covers the second picture exactly.
    EXPECT_EQ(screen->mapBtn()->frame(), ui::Rect(0, 3, 109, 44));
    EXPECT_EQ(screen->saveBtn()->frame(), ui::Rect(0, 47, 109, 44));
    std::vector<ui::Rect> pictures;
    for (const auto& child : screen->rightView()->subviews()) {
        if (std::dynamic_pointer_cast<ui::ImageView>(child)) pictures.push_back(child->frame());
    }
    EXPECT_EQ(pictures, (std::vector<ui::Rect>{ui::Rect(0, 0, 109, 47), ui::Rect(0, 47, 109, 44)}));
}

TEST_F(TransferPlanDetailTest, OnAWiderScreenTheMenuStaysAtItsFixedX) {
    // Declared before the screen is opened so that it is laid out for the wider device. The
    // profile holds until the end of the test.
    ui::ScopedDeviceProfile wide(ui::DeviceProfile::iPhone47Inch());
    ASSERT_EQ(ui::Screen::mainScreen().bounds().size.width, 375);
    auto screen = open(planOf({kWalk, kBus}));
    // The menu does not follow the right edge: it still ends at 314, now 61 points short of 375.
    EXPECT_EQ(screen->rightView()->frame().origin.x, 205);
    EXPECT_EQ(screen->rightView()->frame().size, ui::Size(109, 91));
}

TEST_F(TransferPlanDetailTest, APlanSavedThenUnsavedLeavesNoRowAndSavesAnewAfterwards) {
    signIn("u1");
    auto screen = open(planOf({kWalk, kBus}));
    EXPECT_FALSE(screen->saveBtn()->isSelected());
    // The pid is the id of the saved row, so an unsaved plan has none. It goes along with the
    // button's selected state through the whole test.
    EXPECT_FALSE(screen->pid());
    tapMenu(*screen, screen->saveBtn());
    EXPECT_TRUE(screen->saveBtn()->isSelected());
    EXPECT_EQ(screen->pid(), std::optional<std::string>("1"));
    const auto rows = TransferCollectDataCache().queryuserHistoryMessage("u1").value_or(base::Array());
    ASSERT_EQ(rows.size(), 1u);
    // The entry holds the whole plan together with the place names, which come from the search
    // record and not from the plan.
    const base::Value& entry = rows[0].get("transferClDic");
    EXPECT_EQ(entry.get("startAddress"), base::Value("鼓楼"));
    EXPECT_EQ(entry.get("endAddress"), base::Value("宁波火车站"));
    EXPECT_EQ(entry.get("transferDic"), base::Value(screen->collectDic()));

    tapMenu(*screen, screen->saveBtn());
    EXPECT_FALSE(screen->saveBtn()->isSelected());
    EXPECT_FALSE(screen->pid());
    EXPECT_TRUE(savedDetails("u1").empty());

    tapMenu(*screen, screen->saveBtn());
    EXPECT_TRUE(screen->saveBtn()->isSelected());
    // The row with id 1 is gone, but its id is not used again. The screen has to take the id of
    // the new row and not keep the old one.
    EXPECT_EQ(screen->pid(), std::optional<std::string>("2"));
}

TEST_F(TransferPlanDetailTest, APlanOfTheSameLinesAsEarlierSavedOnesOpensAsSavedAndUnsavingRemovesTheFirst) {
    signIn("u1");
    TransferCollectDataCache store;
    const base::Dictionary other = planOf({kSubway});
    const base::Dictionary earlier = planOf({kBus});  // the same lines, other steps
    // The ids run across users in the order of saving: 1 is the subway plan, 2 the first copy of
    // the 801 plan, 3 the copy of the other user and 4 the second copy.
    ASSERT_TRUE(store.cacheDeptmentList(base::Dictionary{{"transferDic", other}}, "u1"));
    ASSERT_TRUE(store.cacheDeptmentList(base::Dictionary{{"transferDic", earlier}}, "u1"));
    ASSERT_TRUE(store.cacheDeptmentList(base::Dictionary{{"transferDic", earlier}}, "u2"));
    // Saved twice: the first of the two counts as the saved copy.
    ASSERT_TRUE(store.cacheDeptmentList(base::Dictionary{{"transferDic", earlier}}, "u1"));
    auto screen = open(planOf({kWalk, kBus}));
    // The opened plan has a walk that the saved one lacks, yet both have the detail "801路". The
    // match goes by the lines, not by the steps.
    EXPECT_TRUE(screen->saveBtn()->isSelected());
    EXPECT_EQ(screen->pid(), std::optional<std::string>("2"));
    tapMenu(*screen, screen->saveBtn());
    EXPECT_FALSE(screen->saveBtn()->isSelected());
    // Only row 2 is removed. Rows 1 and 4 stay for this user, and the other user's row 3 is not
    // touched.
    EXPECT_EQ(savedDetails("u1"), (std::vector<std::string>{"地铁1号线", "801路"}));
    EXPECT_EQ(savedDetails("u2"), std::vector<std::string>{"801路"});
}

TEST_F(TransferPlanDetailTest, APlanWithoutDetailMatchesNoSavedPlanNotEvenOneWithoutDetail) {
    signIn("u1");
    // Saves a plan without "detail". Were two missing details taken as equal, the screen opened
    // below would show as saved.
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(
        base::Dictionary{{"transferDic", base::Dictionary{{"steps", base::Array()}}}}, "u1"));
    auto screen = open(base::Dictionary{{"steps", base::Array()}});
    EXPECT_FALSE(screen->saveBtn()->isSelected());
    EXPECT_FALSE(screen->pid());
    tapMenu(*screen, screen->saveBtn());
    EXPECT_TRUE(screen->saveBtn()->isSelected());
    // The plan is saved and the button selected, but there is still no pid, as a plan without
    // detail matches no saved row.
    EXPECT_FALSE(screen->pid());
}

TEST_F(TransferPlanDetailTest, WithoutAUserTheSaveButtonAsksForTheSignInAndSavesNothing) {
    auto screen = open(planOf({kWalk, kBus}));
    tapMenu(*screen, screen->saveBtn());
    // The sign-in comes as a navigation controller presented over the current one, with the login
    // screen as its first. It is not pushed, so the plan's screen stays where it was.
    auto signInScreen = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(signInScreen);
    EXPECT_EQ(signInScreen->viewControllers().front()->className(), "NewLoginViewController");
    EXPECT_FALSE(screen->saveBtn()->isSelected());
    EXPECT_EQ(TransferCollectDataCache().hasCached(), 0);
}

TEST_F(TransferPlanDetailTest, TheSaveButtonStaysAsItWasWhenTheStoreFails) {
    signIn("u1");
    ASSERT_TRUE(TransferCollectDataCache().cacheDeptmentList(base::Dictionary{{"transferDic", planOf({kBus})}}, "u1"));
    auto saved = open(planOf({kBus}));
    // Pushed over the first screen so that both are alive at once, one saved and one not, and a
    // failing store can be tried on both the removing and the adding side.
    auto unsaved = NewTransferDetailViewConrtroller::create();
    unsaved->setCollectDic(planOf({kSubway}));
    navigation->pushViewController(unsaved, ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(saved->saveBtn()->isSelected());
    ASSERT_FALSE(unsaved->saveBtn()->isSelected());

    // The store's file can no longer be opened.
    const std::string file = TransferCollectDataCache().filePath();
    std::filesystem::remove(file);
    // A directory at the same path makes opening the store's file fail. This is done only after
    // both screens have read their saved state, which they need the working store for.
    std::filesystem::create_directory(file);
    tapMenu(*saved, saved->saveBtn());
    EXPECT_TRUE(saved->saveBtn()->isSelected());
    // The pid stays too: the row was not removed, and a later press still needs its id.
    EXPECT_EQ(saved->pid(), std::optional<std::string>("1"));
    tapMenu(*unsaved, unsaved->saveBtn());
    EXPECT_FALSE(unsaved->saveBtn()->isSelected());
    // Also deletes an empty directory, which leaves the path free for the store to make its file
    // again.
    std::filesystem::remove(file);
}

TEST_F(TransferPlanDetailTest, TheScreenTableMakesThePlanDetailWithItsPlanAndSteps) {
    const base::Dictionary plan = planOf({kWalk, kBus});
    // The screen is made from its class name and a dictionary keyed by property names. Both values
    // must be given, since the steps are not taken from the plan here.
    auto made = std::dynamic_pointer_cast<NewTransferDetailViewConrtroller>(ScreenTable::makeScreen(
        "NewTransferDetailViewConrtroller", {{"collectDic", plan}, {"stepsArray", *plan.findArray("steps")}}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->collectDic(), plan);
    EXPECT_EQ(made->stepsArray(), *plan.findArray("steps"));
}

}  // namespace

TEST_F(TransferPlanDetailTest, InstructionsOfAnotherKindShowEmptyInTheRowAndTheMark) {
    struct Case {
        const char* kind;
        base::Value value;
    };
    // One value of each kind that is not text. None may be turned into text: the number 12 must
    // not show as "12".
    const Case cases[] = {{"number", base::Value(12)},
                          {"list", base::Value(base::Array{base::Value(12)})},
                          {"object", base::Value(base::Dictionary{{"a", 1}})},
                          {"null", base::Value()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        base::Dictionary plan = planOf({kBus});
        base::Dictionary step = *(*plan.findArray("steps"))[0].asDictionary();
        // Replaced after planOf has built the plan, so the step keeps its valid points and only
        // the instruction is of the wrong kind.
        step["stepInstruction"] = c.value;
        plan["steps"] = base::Array{base::Value(step)};
        auto screen = open(plan);
        auto cell = stepRow(*screen, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->contentLabel()->text(), "");
        EXPECT_FALSE(cell->contentLabel()->attributedText().has_value());
        loop.advance(TransferDetailMapView::kMarksDelay);
        ASSERT_TRUE(loop.settle());
        std::vector<std::string> titles;
        for (const auto& mark : screen->mapView()->mapView()->annotations()) titles.push_back(mark->title());
        // The step still gets its mark, with an empty title, so a bad text does not cost the map a
        // point. There is no end mark because the plan has one step.
        EXPECT_EQ(titles, (std::vector<std::string>{"起点", ""}));
    }
}
