/*
 * Drives the map searches for routes, places, bus lines and addresses against answers planted in a
 * shared table. A test fills the table, creates a search, gives it the recorder as delegate and
 * asks; the call returns at once with whether the request was accepted, and the answer reaches the
 * recorder when the main loop runs. Checks of an answer therefore come after a turn of the loop.
 * The last test uses neither searches nor loop: it loads the table from a JSON file and queries it
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/testing/MainLoop.h"

namespace {

// One object serves as delegate for all four searches. Each callback files its result in a list
// for its kind and adds the code to the common list, so errors shows the order in which answers
// arrived across kinds.
class SearchRecorder : public sdk::RouteSearchDelegate,
                       public sdk::PoiSearchDelegate,
                       public sdk::BusLineSearchDelegate,
                       public sdk::GeoCodeSearchDelegate {
public:
    void onGetWalkingRouteResult(sdk::RouteSearch&, const sdk::RouteResult& r, sdk::SearchErrorCode e) override {
        walking.push_back(r);
        errors.push_back(static_cast<int>(e));
    }
    void onGetTransitRouteResult(sdk::RouteSearch&, const sdk::RouteResult& r, sdk::SearchErrorCode e) override {
        transit.push_back(r);
        errors.push_back(static_cast<int>(e));
    }
    void onGetPoiResult(sdk::PoiSearch&, const sdk::PoiResult& r, sdk::SearchErrorCode e) override {
        pois.push_back(r);
        errors.push_back(static_cast<int>(e));
    }
    void onGetBusDetailResult(sdk::BusLineSearch&, const sdk::BusLineResult& r, sdk::SearchErrorCode e) override {
        lines.push_back(r);
        errors.push_back(static_cast<int>(e));
    }
    void onGetReverseGeoCodeResult(sdk::GeoCodeSearch&, const sdk::ReverseGeoCodeResult& r,
                                   sdk::SearchErrorCode e) override {
        places.push_back(r);
        errors.push_back(static_cast<int>(e));
    }
    std::vector<sdk::RouteResult> walking, transit;
    std::vector<sdk::PoiResult> pois;
    std::vector<sdk::BusLineResult> lines;
    std::vector<sdk::ReverseGeoCodeResult> places;
    std::vector<int> errors;
};

class MapSearchTest : public ::testing::Test {
protected:
    MapSearchTest() {
        sdk::SearchTable::shared().resetForTesting();
        sdk::StandInLog::shared().clear();
    }
    ~MapSearchTest() override { sdk::SearchTable::shared().resetForTesting(); }

    // Builds a result with one route of one step and puts the given code on it. The route is there
    // even for a failure code, so a test that plants NotSupportBus plants a route as well.
    static sdk::RouteResult oneStepRoute(sdk::SearchErrorCode error) {
        sdk::RouteResult result;
        result.error = error;
        result.routes.push_back({{30, 114}, {30.01, 114}, 1000, 600, {{"向北步行1000米", {30, 114}, {30.01, 114}, 0, {}}}});
        return result;
    }

    fnd::testing::TempAppRoot root;
    testkit::MainLoop loop;
    std::shared_ptr<SearchRecorder> recorder = std::make_shared<SearchRecorder>();
};

TEST_F(MapSearchTest, RoutesAnswerOnTheMainLoopWithTheTablesCodes) {
    auto& table = sdk::SearchTable::shared();
    table.setWalkingRoute("家", "公司", oneStepRoute(sdk::SearchErrorCode::NoError));
    table.setTransitRoute("Marsk市", "家", "远方", oneStepRoute(sdk::SearchErrorCode::NotSupportBus));
    table.setTransitRoute("Marsk市", "家", "隔壁", {sdk::SearchErrorCode::StartEndTooNear, {}});
    auto search = sdk::RouteSearch::create();
    search->setDelegate(recorder);

    EXPECT_TRUE(search->walkingSearch({"家", {}, "Marsk市"}, {"公司", {}, "Marsk市"}));
    // This end has a point but no name, which is enough for the request to be accepted; no planted
    // walk matches it, so its answer is code 5 with no routes.
    EXPECT_TRUE(search->walkingSearch({"家", {}, "Marsk市"}, {"", sdk::LocationCoordinate2D{30, 114}, "Marsk市"}));
    EXPECT_TRUE(search->transitSearch("Marsk市", {"家", {}, {}}, {"远方", {}, {}}));
    EXPECT_TRUE(search->transitSearch("Marsk市", {"家", {}, {}}, {"隔壁", {}, {}}));
    EXPECT_FALSE(search->walkingSearch({"", {}, {}}, {"公司", {}, {}}));  // an end with neither name nor point
    EXPECT_TRUE(recorder->errors.empty());  // nothing before the main loop turns

    loop.runUntilIdle();
    // One code per accepted request, in request order: 0 for the planted walk, 5 for the walk the
    // table lacks, 3 for NotSupportBus and 6 for StartEndTooNear.
    EXPECT_EQ(recorder->errors, (std::vector<int>{0, 5, 3, 6}));
    ASSERT_EQ(recorder->walking.size(), 2u);
    ASSERT_EQ(recorder->walking[0].routes.size(), 1u);
    EXPECT_EQ(recorder->walking[0].routes[0].steps[0].instruction, "向北步行1000米");
    EXPECT_TRUE(recorder->walking[1].routes.empty());
    EXPECT_EQ(sdk::StandInLog::shared().names("map"),
              (std::vector<std::string>{"walkingSearch", "walkingSearch", "transitSearch", "transitSearch"}));
}

// A transit pair the table was not given is planned on its bus lines: the
// stations a line stops at, by the ends' names or points.
TEST_F(MapSearchTest, ATransitPairNotGivenIsPlannedOnABusLineThatStopsAtBothEnds) {
    auto& table = sdk::SearchTable::shared();
    sdk::BusLineResult line;
    line.uid = "line-801";
    line.busLineName = "801路(鼓楼-火车站)";
    // The order of the stations sets the stop counts. By index 鼓楼 is 0, 中山广场 1, 天一广场 2 and 火车站 3,
    // so a ride from 天一广场 to 鼓楼 takes 2 stops, and the line serves it although it runs against the
    // list.
    line.stations = {{"鼓楼", {29.8759, 121.5487}}, {"中山广场", {29.8735, 121.5530}},
                     {"天一广场", {29.870812, 121.557915}}, {"火车站", {29.86436, 121.54246}}};
    table.setBusLine(line);
    struct Case {
        const char* name;
        sdk::PlanNode from, to;
        std::vector<std::string> steps;  // empty: nothing found
    };
    const std::vector<Case> cases = {
        {"two stops by name", {"天一广场", {}, {}}, {"鼓楼", {}, {}}, {"乘坐801路经过2站到达鼓楼"}},
        {"a place naming its stop", {"鼓楼", {}, {}}, {"宁波火车站", {}, {}}, {"乘坐801路经过3站到达火车站"}},
        {"a point beside a stop, walked to",
         {"我的位置", sdk::LocationCoordinate2D{29.8745, 121.5503}, {}}, {"中山广场", {}, {}},
         {"步行219米到达鼓楼站", "乘坐801路经过1站到达中山广场"}},
        {"an end far from every stop", {"鼓楼", {}, {}}, {"远郊", sdk::LocationCoordinate2D{30.5, 122.5}, {}}, {}},
        {"both ends at one stop", {"鼓楼", {}, {}}, {"鼓楼", {}, {}}, {}},
    };
    auto search = sdk::RouteSearch::create();
    search->setDelegate(recorder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->transit.clear();
        ASSERT_TRUE(search->transitSearch("Marsk市", c.from, c.to));
        loop.runUntilIdle();
        ASSERT_EQ(recorder->transit.size(), 1u);
        const auto& result = recorder->transit[0];
        if (c.steps.empty()) {
            EXPECT_EQ(result.error, sdk::SearchErrorCode::ResultNotFound);
            EXPECT_TRUE(result.routes.empty());
            continue;
        }
        EXPECT_EQ(result.error, sdk::SearchErrorCode::NoError);
        ASSERT_EQ(result.routes.size(), 1u);
        std::vector<std::string> steps;
        for (const auto& step : result.routes[0].steps) steps.push_back(step.instruction);
        EXPECT_EQ(steps, c.steps);
        EXPECT_GT(result.routes[0].distance, 0);
        EXPECT_GT(result.routes[0].duration, 0);
    }
}

TEST_F(MapSearchTest, AnAnswerForASearchThatHasGoneReachesNobody) {
    sdk::SearchTable::shared().setWalkingRoute("家", "公司", oneStepRoute(sdk::SearchErrorCode::NoError));
    auto search = sdk::RouteSearch::create();
    search->setDelegate(recorder);
    search->walkingSearch({"家", {}, {}}, {"公司", {}, {}});
    // The request is already under way when its search is destroyed. The recorder is still alive,
    // so the silence comes from the search being gone and not from a lost delegate.
    search.reset();
    loop.runUntilIdle();
    EXPECT_TRUE(recorder->errors.empty());
}

TEST_F(MapSearchTest, PlaceSearchesPageTheCitysMatchesByNameOrAddress) {
    auto& table = sdk::SearchTable::shared();
    // With the bus line whose address contains 广场 this makes six matches in the city; the entry in
    // 别的市 has a matching name but must not count.
    for (int i = 0; i < 5; ++i) table.addPoi("Marsk市", {"广场" + std::to_string(i), "p" + std::to_string(i), "东路", "", "", sdk::PoiKind::Place, {30, 114}});
    table.addPoi("Marsk市", {"801路", "line", "广场-车站", "", "", sdk::PoiKind::BusLine, {30, 114}});
    table.addPoi("别的市", {"广场X", "x", "", "", "", sdk::PoiKind::Place, {30, 114}});
    auto search = sdk::PoiSearch::create();
    search->setDelegate(recorder);

    struct Case {
        std::string keyword;
        int page, capacity;
        int error, total, pages, current;
        std::string first;
    };
    // Six matches at four per page make two pages, of 4 and 2 entries. Page numbers start at 0, so
    // page 2 is past the end: it answers with code 5 and no entries but still reports the total of
    // 6 and the 2 pages.
    const std::vector<Case> cases = {
        {"广场", 0, 4, 0, 6, 2, 4, "广场0"},
        {"广场", 1, 4, 0, 6, 2, 2, "广场4"},   // the line's address matches too
        {"广场", 2, 4, 5, 6, 2, 0, ""},        // past the last page
        {"机场", 0, 10, 5, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(search->poiSearchInCity({"Marsk市", c.keyword, c.page, c.capacity}));
    }
    // A missing city and a capacity of zero are refused in the call itself, so they add no answer
    // and the recorded ones still line up with cases by index.
    EXPECT_FALSE(search->poiSearchInCity({"", "广场", 0, 10}));
    EXPECT_FALSE(search->poiSearchInCity({"Marsk市", "广场", 0, 0}));
    loop.runUntilIdle();
    ASSERT_EQ(recorder->pois.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = recorder->pois[i];
        EXPECT_EQ(recorder->errors[i], cases[i].error);
        EXPECT_EQ(r.totalPoiNum, cases[i].total);
        EXPECT_EQ(r.pageNum, cases[i].pages);
        EXPECT_EQ(r.currPoiNum, cases[i].current);
        if (!cases[i].first.empty()) {
            EXPECT_EQ(r.poiInfoList.at(0).name, cases[i].first);
        }
    }
    EXPECT_EQ(recorder->pois[1].poiInfoList.at(1).kind, sdk::PoiKind::BusLine);
}

TEST_F(MapSearchTest, BusLinesComeByUidAndAddressesFromTheNearestPlaceEvenFromAWorker) {
    auto& table = sdk::SearchTable::shared();
    sdk::BusLineResult line;
    line.error = sdk::SearchErrorCode::NoError;
    line.uid = "line-801";
    line.busLineName = "801路";
    line.stations = {{"鼓楼", {29.8759, 121.5487}}};
    table.setBusLine(line);
    sdk::ReverseGeoCodeResult near;
    near.error = sdk::SearchErrorCode::NoError;
    near.location = {29.87, 121.55};
    near.addressDetail = {"浙江省", "宁波市", "海曙区", "中山西路", "2号"};
    near.poiList = {{"鼓楼", "poi-gulou", "公园路", "", "", sdk::PoiKind::Place, {29.8759, 121.5487}}};
    table.addPlace(near);
    // The copy differs in location and district alone, so the district in the answer tells which
    // of the two places was chosen.
    sdk::ReverseGeoCodeResult far = near;
    far.location = {30.5, 122};
    far.addressDetail.district = "远区";
    table.addPlace(far);

    auto lines = sdk::BusLineSearch::create();
    lines->setDelegate(recorder);
    EXPECT_TRUE(lines->busLineSearch("Marsk市", "line-801"));
    EXPECT_TRUE(lines->busLineSearch("Marsk市", "line-0"));
    EXPECT_FALSE(lines->busLineSearch("Marsk市", ""));
    auto geocoder = sdk::GeoCodeSearch::create();
    geocoder->setDelegate(recorder);
    EXPECT_FALSE(geocoder->reverseGeoCode({95, 0}));
    // Reverse geocoding is started from a worker thread by its screens.
    std::thread worker([&] { EXPECT_TRUE(geocoder->reverseGeoCode({29.874, 121.551})); });
    // The join makes sure that the request has been made, and that the thread has finished with
    // the captured locals, before the main thread turns the loop to collect the answer.
    worker.join();
    EXPECT_TRUE(loop.runUntil([&] { return recorder->places.size() == 1; }));
    loop.runUntilIdle();

    ASSERT_EQ(recorder->lines.size(), 2u);
    EXPECT_EQ(recorder->lines[0].stations.at(0).title, "鼓楼");
    EXPECT_EQ(recorder->lines[1].error, sdk::SearchErrorCode::ResultNotFound);
    const auto& address = recorder->places.at(0);
    EXPECT_EQ(address.error, sdk::SearchErrorCode::NoError);
    EXPECT_EQ(address.addressDetail.district + address.addressDetail.streetName + address.addressDetail.streetNumber,
              "海曙区中山西路2号");
    // The answer carries the point that was asked about, not the stored place's own 29.87, 121.55.
    EXPECT_EQ(address.location, (sdk::LocationCoordinate2D{29.874, 121.551}));
    EXPECT_EQ(address.poiList.at(0).name, "鼓楼");
}

TEST_F(MapSearchTest, TheDataFileFillsEveryKindOfAnswerAndADamagedOneIsRefused) {
    const std::string path = root.path() + "/search.json";
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before loadFile opens the same path.
    std::ofstream(path) << R"({
      "walking": [{"from": "A", "to": "B", "error": 0, "routes": [{"starting": [30, 114], "terminal": [30.01, 114],
        "steps": [{"instruction": "走", "entrance": [30, 114], "direction": 3, "points": [[30, 114], [30.01, 114]]}]}]}],
      "pois": [{"city": "C", "name": "天一广场", "address": "中山东路", "kind": 0, "location": [29.87, 121.55]}],
      "busLines": [{"uid": "u1", "name": "1路", "stations": [{"title": "S", "location": [30, 114]}]}],
      "places": [{"location": [30, 114], "district": "海曙区"}]
    })";
    auto& table = sdk::SearchTable::shared();
    ASSERT_TRUE(table.loadFile(path));
    const sdk::RouteResult walk = table.walkingRoute({"A", {}, {}}, {"B", {}, {}});
    ASSERT_EQ(walk.routes.size(), 1u);
    EXPECT_EQ(walk.routes[0].steps[0].direction, 3);
    ASSERT_EQ(walk.routes[0].steps[0].points.size(), 2u);
    // The file gives latitude and longitude pairs while the table holds step points as map points,
    // so the expected value goes through the same conversion.
    EXPECT_EQ(walk.routes[0].steps[0].points[1], sdk::mapPointForCoordinate({30.01, 114}));
    EXPECT_EQ(table.poiSearch({"C", "广场", 0, 10}).poiInfoList.at(0).pt, (sdk::LocationCoordinate2D{29.87, 121.55}));
    EXPECT_EQ(table.busLine("C", "u1").busLineName, "1路");
    EXPECT_EQ(table.reverseGeoCode({30, 114}).addressDetail.district, "海曙区");

    std::ofstream(path) << "{ not json";
    EXPECT_FALSE(table.loadFile(path));
    EXPECT_FALSE(table.loadFile(root.path() + "/missing.json"));
}

}  // namespace
