/*
 * Tests the search for train ticket outlets in two halves: the chooser, whose province, city and
 * district come from an area list in the test bundle, and the outlets screen, which asks the
 * server and shows each outlet as a section. The area list must be written before the chooser
 * opens, so tests install the shipped one or write their own first. In the chooser a tap on one of
 * three rows decides what the picker offers, and a pick changes that row and those below it where
 * there are entries for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tickets/TicketsScreens.h"
#include "app/tickets/train/QVOnSaleTableViewCell.h"
#include "app/tickets/train/QVTrainOnSaleStationViewController.h"
#include "app/tickets/train/QVTrainOnSaleViewController.h"
#include "app/tickets/train/QVTrainViewController.h"
#include "platform/foundation/PropertyList.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "tickets_fixture.h"

using namespace tickets_test;

namespace {

using Texts = std::vector<std::string>;
using Chooser = QVTrainOnSaleViewController;

// A province entry {name: {"0": {city: districts}, …}}.
base::Value provinceEntry(const std::string& name, const std::vector<std::pair<std::string, Texts>>& cities) {
    // The cities are numbered by their position and each is wrapped in a dictionary of its own.
    // {{"丙市", {"东区", "西区"}}, {"甲市", {}}} becomes "0": {"丙市": [东区, 西区]} and "1": {"甲市": []}. The
    // numbers carry the order, since the names do not.
    base::Dictionary numbered;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        base::Array districts;
        for (const auto& district : cities[i].second) districts.push_back(base::Value(district));
        numbered.set(std::to_string(i), base::Dictionary{{cities[i].first, base::Value(std::move(districts))}});
    }
    return base::Value(base::Dictionary{{name, base::Value(std::move(numbered))}});
}

// The void helpers assert inside themselves, which ends the helper but not the test; the
// value-returning ones use EXPECT or hand back an empty result.
class TrainOutletsTest : public TicketsTest {
protected:
    std::shared_ptr<Chooser> openChooser() {
        auto chooser = Chooser::create();
        showInNavigation(chooser);
        return chooser;
    }

    void writeAreaList(const base::Dictionary& areas) {
        // Goes to the same path as the shipped list, so a test uses one or the other.
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(areas), bundlePath + "/area.plist", fnd::Atomically::Yes));
    }

    // Acts on whatever list the picker offers at that moment, so the same row number can mean a
    // province, a city or a district, depending on the area row tapped last.
    void pick(Chooser& chooser, long row) { ASSERT_TRUE(chooser.picker()->userSelectRow(row, 0)); }

    // Row 0 puts the provinces into the picker, row 1 the cities and row 2 the districts.
    void tapAreaRow(Chooser& chooser, long row) {
        ASSERT_TRUE(ui::TableDriver::tapRow(chooser.trainOnSaleT(), ui::IndexPath::forRow(row, 0)));
    }

    static std::vector<std::string> pickerTitles(Chooser& chooser) {
        std::vector<std::string> titles;
        for (long row = 0; row < chooser.picker()->numberOfRowsInComponent(0); ++row)
            titles.push_back(chooser.picker()->titleForRow(row, 0));
        return titles;
    }

    std::shared_ptr<QVTrainOnSaleStationViewController> openOutlets(const std::string& province, const std::string& city,
                                                                    const std::string& district) {
        // Skips the chooser and takes the full names, suffixes included, as the chooser hands them
        // over.
        auto outlets = QVTrainOnSaleStationViewController::create();
        outlets->setProvinceStr(province);
        outlets->setCityStr(city);
        outlets->setAreaStr(district);
        showInNavigation(outlets);
        // The indicator goes away after a failed query too, so this also serves the tests without
        // outlets.
        EXPECT_TRUE(loop.runUntil([&] { return !outlets->publicProgress()->isShowing(); }));
        EXPECT_TRUE(loop.settle());
        return outlets;
    }

    static std::vector<std::string> outletRow(QVTrainOnSaleStationViewController& outlets, long section, long row) {
        auto cell = std::dynamic_pointer_cast<QVOnSaleTableViewCell>(
            outlets.onSaleT()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
        if (!cell) return {};
        return {cell->titleLabel()->text(), cell->contentLabel()->text()};
    }
};

}  // namespace

TEST_F(TrainOutletsTest, TheRailwayQueryOpensTheChooserOnTheShippedDefaultArea) {
    installShippedAreaList();
    registerTicketsScreens();
    auto query = QVTrainViewController::create();
    showInNavigation(query);
    query->loction();
    finishTransitions();
    auto chooser = std::dynamic_pointer_cast<Chooser>(top());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->titleLabel()->text(), "火车票代售点");
    EXPECT_EQ(chooser->rowTexts(), (Texts{"省:   浙江省", "市:  宁波市", "区:  鄞州区"}));
    EXPECT_EQ(chooser->trainOnSaleT()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(chooser->selectRow(), Chooser::SelectRow::Provinces);
    // Row 7, counted from zero, is the eighth of the twelve provinces, the 浙江省 shown in the first
    // row.
    EXPECT_EQ(chooser->picker()->selectedRowInComponent(0), 7);
    EXPECT_EQ(chooser->picker()->numberOfRowsInComponent(0), 12);
    // The whole area list is kept as read: one entry per province.
    EXPECT_EQ(chooser->areaDic().size(), 12u);
    // Until a province is picked the city list holds the default city only.
    EXPECT_EQ(chooser->city(), (Texts{"宁波市"}));
    EXPECT_TRUE(render::snapshotScreen("train_outlet_chooser", goldenOptions()));
}

TEST_F(TrainOutletsTest, AProvincePickChangesAllThreeRowsWhileThePickerKeepsOfferingProvinces) {
    installShippedAreaList();
    auto chooser = openChooser();
    // Row 5 is 江苏省. City and district cannot stay at 宁波市 and 鄞州区, so they move to the first city
    // of the new province and the first district of that city.
    pick(*chooser, 5);
    EXPECT_EQ(chooser->rowTexts(), (Texts{"省:   江苏省", "市:  南京市", "区:  玄武区"}));
    EXPECT_EQ(chooser->selectRow(), Chooser::SelectRow::Provinces);
    EXPECT_EQ(pickerTitles(*chooser).size(), 12u);
    EXPECT_EQ(pickerTitles(*chooser)[5], "江苏省");

    tapAreaRow(*chooser, 1);
    EXPECT_EQ(pickerTitles(*chooser), (Texts{"南京市", "苏州市", "无锡市"}));
    // A city pick leaves the province alone and moves the district to the first one of the new
    // city, 姑苏区.
    pick(*chooser, 1);
    EXPECT_EQ(chooser->rowTexts(), (Texts{"省:   江苏省", "市:  苏州市", "区:  姑苏区"}));

    tapAreaRow(*chooser, 2);
    EXPECT_EQ(pickerTitles(*chooser), (Texts{"姑苏区", "吴中区", "相城区"}));
    pick(*chooser, 2);
    EXPECT_EQ(chooser->rowTexts(), (Texts{"省:   江苏省", "市:  苏州市", "区:  相城区"}));

    tapAreaRow(*chooser, 0);
    EXPECT_EQ(chooser->selectRow(), Chooser::SelectRow::Provinces);
    EXPECT_EQ(pickerTitles(*chooser).size(), 12u);
}

TEST_F(TrainOutletsTest, AProvinceIsTurnedToByDraggingThePickerAndACityByTappingItsWheel) {
    installShippedAreaList();
    auto chooser = openChooser();
    // Taken in screen coordinates, since the hit test, the drag and the tap below are given points
    // on the screen and not in the picker.
    const ui::Rect wheel = ui::query::screenFrame(*chooser->picker());
    const double row = ui::PickerView::kDefaultRowHeight;
    const ui::Point middle{wheel.midX(), wheel.midY()};
    // Makes sure the touch lands on the picker itself; with another view over it, the drag would
    // test something else.
    ASSERT_EQ(ui::TouchDriver::hitTest(middle), chooser->picker());
    // Dragging down brings earlier rows to the middle: from row 7, two row heights lead to row 5.
    ui::TouchDriver::drag(middle, {middle.x, middle.y + 2 * row});  // two provinces back, from 浙江省
    EXPECT_EQ(chooser->rowTexts(), (Texts{"省:   江苏省", "市:  南京市", "区:  玄武区"}));

    // The city list keeps the wheel's row where it can (the third city);
    // a tap on the row above the middle line turns to the second.
    tapAreaRow(*chooser, 1);
    // The wheel stood on row 5, but 江苏省 has only three cities, so it stops at the last one, row 2.
    // The tap one row height above the middle then turns it to row 1, 苏州市.
    ASSERT_EQ(chooser->picker()->selectedRowInComponent(0), 2);
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(middle.x, middle.y - row)));
    EXPECT_EQ(chooser->rowTexts(), (Texts{"省:   江苏省", "市:  苏州市", "区:  姑苏区"}));
}

TEST_F(TrainOutletsTest, ListsFollowTheNumbersOfTheirKeysAndAShortListStartsOnItsFirstEntries) {
    // Written out of order: the list follows the keys' numbers, not the
    // order of the file, not the text of the keys and not the names.
    base::Dictionary areas;
    areas.set("1", provinceEntry("乙省", {{"乙市", {"一区"}}}));
    areas.set("0", provinceEntry("甲省", {{"丙市", {"东区", "西区"}}, {"甲市", {}}}));
    areas.set("2", provinceEntry("丙省", {{"丁市", {"南区"}}}));
    writeAreaList(areas);
    auto chooser = openChooser();
    // The order is that of the keys "0", "1" and "2", although "1" was set first.
    EXPECT_EQ(chooser->province(), (Texts{"甲省", "乙省", "丙省"}));
    // Fewer than eight provinces and three districts: the first of each.
    EXPECT_EQ(chooser->rowTexts(), (Texts{"省:   甲省", "市:  丙市", "区:  东区"}));
    // The usual starting row, 7, does not exist among three provinces, so the wheel starts on row
    // 0.
    EXPECT_EQ(chooser->picker()->selectedRowInComponent(0), 0);

    base::Dictionary numbered;
    // Sorted as text, "10" would come before "2"; sorted as numbers, 二省 comes first. The key "x"
    // is not a number, and its province is left out of the list.
    numbered.set("10", provinceEntry("十省", {{"十市", {"十区"}}}));
    numbered.set("2", provinceEntry("二省", {{"二市", {"二区"}}}));
    numbered.set("x", provinceEntry("无号省", {{"无号市", {"无号区"}}}));
    EXPECT_EQ(tickets::TrainAreaList(numbered).provinces(), (Texts{"二省", "十省"}));
}

TEST_F(TrainOutletsTest, ACityWithoutDistrictsKeepsTheDistrictChosenBefore) {
    base::Dictionary areas;
    areas.set("0", provinceEntry("甲省", {{"丙市", {"东区", "西区"}}, {"甲市", {}}}));
    writeAreaList(areas);
    auto chooser = openChooser();
    // Needed even though 甲省 is already shown: before a province pick the city list holds only the
    // default city, and 甲市 could not be chosen.
    pick(*chooser, 0);
    tapAreaRow(*chooser, 1);
    EXPECT_EQ(pickerTitles(*chooser), (Texts{"丙市", "甲市"}));
    // 甲市 has no districts, so there is no first one to move to. The row keeps 东区 from 丙市 while the
    // district list itself is empty.
    pick(*chooser, 1);
    EXPECT_EQ(chooser->rowTexts(), (Texts{"省:   甲省", "市:  甲市", "区:  东区"}));
    EXPECT_TRUE(chooser->district().empty());
}

TEST_F(TrainOutletsTest, SearchingOpensTheOutletsOfTheChosenDistrictWithoutProvinceAndCitySuffixes) {
    installShippedAreaList();
    auto chooser = openChooser();
    ASSERT_TRUE(ui::TouchDriver::tap(*chooser->searchButton()));
    finishTransitions();
    auto outlets = std::dynamic_pointer_cast<QVTrainOnSaleStationViewController>(top());
    ASSERT_TRUE(outlets);
    // The screen keeps the full names; only the query below goes without the suffixes.
    EXPECT_EQ(outlets->provinceStr(), "浙江省");
    EXPECT_EQ(outlets->cityStr(), "宁波市");
    EXPECT_EQ(outlets->areaStr(), "鄞州区");
    // The request may still be under way when the screen is up, and the comparison below reads the
    // first one recorded.
    ASSERT_TRUE(loop.runUntil([&] { return !queriesFor(kOutletPath).empty(); }));
    const base::Dictionary expected{{"key", ServerSettings::value(ServerSettings::kProviderGeneralKey)},
                                    {"province", "浙江"}, {"city", "宁波"}, {"county", "鄞州区"}};
    EXPECT_EQ(queriesFor(kOutletPath)[0], expected);

    struct Case {
        const char *province, *city, *county, *sentProvince, *sentCity;
    };
    // The last case shows that the characters go wherever they stand, not just at the end: 省市省
    // leaves nothing and 市中市 leaves 中. A province loses 市 as well as 省, as 北京市 does, while the
    // county 市中区 is sent unchanged.
    for (const Case& c : std::vector<Case>{{"北京市", "北京市", "朝阳区", "北京", "北京"},
                                           {"江苏省", "苏州市", "姑苏区", "江苏", "苏州"},
                                           {"省市省", "市中市", "市中区", "", "中"}}) {
        // Called on the class, so the cases need neither a screen nor a request.
        const base::Dictionary query = QVTrainOnSaleStationViewController::outletQuery(c.province, c.city, c.county);
        EXPECT_EQ(*query.findString("province"), c.sentProvince) << c.province;
        EXPECT_EQ(*query.findString("city"), c.sentCity) << c.city;
        EXPECT_EQ(*query.findString("county"), c.county);
    }
}

TEST_F(TrainOutletsTest, TwoOutletsAreTwoSectionsOfFourRowsEachWithAGreyBand) {
    auto outlets = openOutlets("浙江省", "宁波市", "鄞州区");
    EXPECT_EQ(outlets->titleLabel()->text(), "火车票代售点");
    auto& table = *outlets->onSaleT();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 4);
    EXPECT_EQ(outletRow(*outlets, 0, 0), (Texts{"代售点名称:", "鄞州中河路火车票代售点"}));
    EXPECT_EQ(outletRow(*outlets, 0, 1), (Texts{"地址:", "鄞州区中河路188号"}));
    EXPECT_EQ(outletRow(*outlets, 0, 2), (Texts{"电话:", "0574-88123456"}));
    EXPECT_EQ(outletRow(*outlets, 0, 3), (Texts{"工作时间:", "08:30-11:30,13:30-17:00"}));
    EXPECT_EQ(outletRow(*outlets, 1, 3), (Texts{"工作时间:", "08:00-12:00,14:00-18:30"}));
    // Asked of the screen directly, as the band is the footer of a section and not one of its four
    // rows.
    auto band = outlets->viewForFooterInSection(table, 1);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->backgroundColor(), ui::Color::grey255(235));
    EXPECT_EQ(outlets->heightForFooterInSection(table, 1), 10);
    EXPECT_TRUE(render::snapshotScreen("train_outlets", goldenOptions()));
}

TEST_F(TrainOutletsTest, ANullResultOrAFailureLeavesAnEmptyListWithoutAMessage) {
    auto none = openOutlets("北京市", "北京市", "丰台区");
    EXPECT_TRUE(none->dataArry().empty());
    EXPECT_EQ(none->onSaleT()->numberOfSections(), 0);
    // Set only after the first screen has had its null result, so that the second meets a closed
    // connection. Both must end with no outlets, no indicator and no message.
    server.route("host.provGeneral", "GET", kOutletPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto failed = openOutlets("浙江省", "宁波市", "鄞州区");
    EXPECT_TRUE(failed->dataArry().empty());
    EXPECT_FALSE(failed->publicProgress()->isShowing());
    EXPECT_EQ(toasts(), "");
}

TEST(TrainOutletRecords, OpeningHoursJoinTheFourTimes) {
    QVTrainStationModel outlet;
    // Times come as four digits without a colon and are split after the second, so "0830" becomes
    // 08:30. A dash joins start and stop, and a comma joins morning and afternoon.
    outlet.start_time_am = "0830";
    outlet.stop_time_am = "1130";
    outlet.start_time_pm = "1330";
    outlet.stop_time_pm = "1700";
    EXPECT_EQ(outlet.openingHours(), "08:30-11:30,13:30-17:00");
    // A time too short to split is shown as it is.
    outlet.start_time_pm = "";
    outlet.stop_time_pm = "9";
    // The morning is unchanged. The afternoon joins "" and "9" with the dash, which stays even
    // with no start time, so it reads "-9" after the comma.
    EXPECT_EQ(outlet.openingHours(), "08:30-11:30,-9");
}
