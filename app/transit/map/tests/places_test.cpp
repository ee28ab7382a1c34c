/*
 * Checks the district a place derives from its area code, its text form, and the search record
 * that the transit forms share. The main bundle path and the record both outlive a single test, so
 * the fixture sets them up before each test and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/transit/map/POI.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "platform/foundation/Bundle.h"

namespace {

class PlacesTest : public ::testing::Test {
protected:
    PlacesTest() {
        fnd::Bundle::setMainBundlePath(QV_RESOURCES_DIR);
        PublicBusSearchRecord::getInstance().resetForTesting();
    }
    ~PlacesTest() override {
        PublicBusSearchRecord::getInstance().resetForTesting();
        fnd::Bundle::resetMainBundle();
    }

    // `x` carries the latitude and `y` the longitude, as the position test below relies on.
    static std::shared_ptr<POI> place(std::string name, double x = 0, double y = 0) {
        auto poi = std::make_shared<POI>();
        poi->name = std::move(name);
        poi->x = x;
        poi->y = y;
        return poi;
    }
};

TEST_F(PlacesTest, TheDistrictComesFromTheFirstFourCharactersOfTheAreaCode) {
    struct Case {
        std::optional<std::string> code;
        const char* district;
    };
    // "330203" is cut to "3302" and gives 宁波市, while "3301" is used whole. A code that is missing,
    // unknown or too short falls back to 中国.
    const Case cases[] = {
        {std::nullopt, "中国"}, {"330203", "宁波市"}, {"3301", "杭州市"}, {"990000", "中国"},
        {"", "中国"},
        // Shorter than four characters: the whole code is looked up.
        {"330", "中国"}, {"3", "中国"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.value_or("(none)"));
        POI poi;
        poi.code = c.code;
        EXPECT_EQ(poi.district(), c.district);
    }
}

TEST_F(PlacesTest, APlaceDescribesItsNameAndItsPositionLatitudeFirst) {
    auto poi = place("天一广场", 29.87, 121.55);
    EXPECT_EQ(poi->description(), "name:天一广场,position:{29.87, 121.55}");
    EXPECT_EQ(poi->position(), (ui::Point{29.87, 121.55}));
    EXPECT_EQ(POI().description(), "name:(null),position:{0, 0}");
}

// The last write to a slot wins.
TEST_F(PlacesTest, TheSharedRecordKeepsItsSlotsAndTheParkingDestinationTakesTheTransferOne) {
    auto& record = PublicBusSearchRecord::getInstance();
    EXPECT_EQ(&record, &PublicBusSearchRecord::getInstance());
    EXPECT_FALSE(record.endSearchA);
    EXPECT_FALSE(record.routeLastSearch);
    record.routeLastSearch = "801";
    record.stationLastSearch = "鼓楼";
    record.startSearchA = place("当前位置");

    // The transfer form's destination, then the parking finder's.
    record.endSearchA = place("火车站");
    record.endSearchA = place("天一停车场");
    record.startSearchB = record.startSearchA;
    record.endSearchB = record.endSearchA;

    const auto& again = PublicBusSearchRecord::getInstance();
    EXPECT_EQ(again.endSearchA->name, "天一停车场");
    // Compares pointers: the B slot shares the A slot's place object and holds no copy of it.
    EXPECT_EQ(again.endSearchB, again.endSearchA);
    EXPECT_EQ(again.startSearchB->name, "当前位置");
    EXPECT_EQ(again.routeLastSearch, "801");
    EXPECT_EQ(again.stationLastSearch, "鼓楼");
    EXPECT_FALSE(again.locationBool);
}

}  // namespace
