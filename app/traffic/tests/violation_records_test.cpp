/*
 * These tests feed small JSON replies to the readers for the city list and the violation records,
 * then check the resulting fields as text. The city tests cover key order, the lookup of the
 * service city and replies of the wrong shape. The record tests go from parsing to the display
 * texts and the expand flag, which they also set up on records built by hand. The history tests go
 * through the standard user defaults, so each one makes a temporary app root before it touches
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/traffic/violation/QVIIIegalHistory.h"
#include "app/traffic/violation/QVIIIegalRecords.h"
#include "platform/base/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

// The text must be valid JSON, because the parse result is dereferenced without a check. A typing
// error in a literal therefore breaks the test itself rather than failing an expectation.
base::Value violationJson(std::string_view text) { return *base::json::parse(text); }

// The city list as the data service sends it: the service province between
// two others, one of them without cities.
constexpr const char* kCityList = R"({"result":{
    "SH":{"province":"上海","province_code":"SH","citys":[{"city_name":"上海","city_code":"SH","abbr":"沪",
          "engine":1,"class":"0"}]},
    "ZJ":{"province":"浙江","province_code":"ZJ","citys":[
          {"city_name":"杭州","city_code":"ZJ_HZ","abbr":"浙","engine":"1","class":"0"},
          {"city_name":"宁波","city_code":"ZJ_NB","abbr":"浙","engine":"1","class":"1","engineno":6,"classno":null}]},
    "XZ":{"province":"西藏","province_code":"XZ","citys":[]}}})";

}  // namespace

// The fixture's order SH, ZJ, XZ is deliberately not alphabetical: a reader that sorted its keys
// would put XZ second and fail here. A province with an empty city list still counts, which is why
// three are expected.
TEST(ViolationCityListTest, ProvincesKeepTheReplysKeyOrderAndTheServiceCityIsFound) {
    const auto list = readViolationCityList(violationJson(kCityList), "ZJ", "宁波");
    ASSERT_EQ(list.provinces.size(), 3u);
    EXPECT_EQ(list.provinces[0]->province, "上海");
    EXPECT_EQ(list.provinces[1]->province, "浙江");
    EXPECT_EQ(list.provinces[2]->province, "西藏");
    EXPECT_TRUE(list.provinces[2]->citys.empty());
    ASSERT_EQ(list.provinces[1]->citys.size(), 2u);
    ASSERT_TRUE(list.serviceCity);
    // This compares pointers, so the service city has to be the very object held in its province's
    // list and not an equal copy.
    EXPECT_EQ(list.serviceCity, list.provinces[1]->citys[1]);
    EXPECT_EQ(list.serviceCity->city_code, "ZJ_NB");
    EXPECT_TRUE(list.serviceCity->needsFrameNumber());
    EXPECT_TRUE(list.serviceCity->needsEngineNumber());
    // The number 6 becomes "6", while the null beside it becomes an empty text.
    EXPECT_EQ(list.serviceCity->engineno, "6");
    EXPECT_EQ(list.serviceCity->classno, "");
    // A number arrives as its text.
    EXPECT_EQ(list.provinces[0]->citys[0]->engine, "1");
}

TEST(ViolationCityListTest, TheServiceCityIsOnlySoughtUnderTheServiceProvincesKey) {
    // Both keys exist in the fixture. 宁波 is listed under ZJ but not under SH, so the first search
    // must not spill over into another province. 温州 is listed nowhere, and the result is then a
    // null city, not the first one of the province.
    EXPECT_FALSE(readViolationCityList(violationJson(kCityList), "SH", "宁波").serviceCity);
    EXPECT_FALSE(readViolationCityList(violationJson(kCityList), "ZJ", "温州").serviceCity);
}

TEST(ViolationCityListTest, CityMembersAreReadAsTheirTextForm) {
    // A flag or a number as its text, null as "", a list as its text form.
    const auto list = readViolationCityList(violationJson(R"({"result":{"ZJ":{"province":"浙江","citys":[
        {"city_name":"宁波","city_code":330200,"abbr":null,"engine":true,"class":1,"classno":[6]}]}}})"),
                                            "ZJ", "宁波");
    ASSERT_TRUE(list.serviceCity);
    const QVIIIegalCityModel& city = *list.serviceCity;
    // The reply holds the bare number 330200 here, and the flag true for engine, which has to
    // become "1" and not "true".
    EXPECT_EQ(city.city_code, "330200");
    EXPECT_EQ(city.abbr, "");
    EXPECT_EQ(city.engine, "1");
    EXPECT_EQ(city.classTemp, "1");
    EXPECT_TRUE(city.needsFrameNumber());
    // Only the presence of the 6 is checked, so the exact brackets and spacing of a list's text
    // form stay free to change.
    EXPECT_NE(city.classno.find('6'), std::string::npos) << city.classno;
    // The reply has no such key at all; a missing member reads the same as a null one.
    EXPECT_EQ(city.regist, "");
}

TEST(ViolationCityListTest, AResultThatIsNoObjectGivesNoProvinces) {
    // Four shapes are tried: a null result, an array in place of the object, no result key, and a
    // reply that is itself an array. The reply is printed on failure to show which one broke.
    for (const char* reply : {R"({"result":null})", R"({"result":[1]})", R"({})", R"([])"}) {
        const auto list = readViolationCityList(violationJson(reply), "ZJ", "宁波");
        EXPECT_TRUE(list.provinces.empty()) << reply;
        EXPECT_FALSE(list.serviceCity) << reply;
    }
}

TEST(ViolationRecordsTest, ListsAreReadInOrderAndNullOrEmptyListsGiveNone) {
    const auto records = violationRecords(violationJson(R"({"hphm":"浙B12345","lists":[
        {"date":"2026-11-02 08:10","area":"中山路","act":"闯红灯","fen":"6","money":"200","handled":"1"},
        {"date":"2026-10-01","fen":0,"money":"0","handled":""},
        "2026-09-30", 7, [],
        {"date":"2026-09-09","fen":"3","money":150,"handled":"0"}]})"));
    // An element that is no object holds no violation and makes no section.
    ASSERT_EQ(records.size(), 3u);
    // The six elements yield three records, from positions 0, 1 and 5. Skipped elements leave no
    // gap, so index 2 below is the violation of 2026-09-09 with the unquoted fine 150.
    EXPECT_EQ(records[1]->fen, "0");
    EXPECT_EQ(records[0]->area, "中山路");
    EXPECT_EQ(records[2]->money, "150");
    for (const auto& record : records) EXPECT_FALSE(record->isExpanded());
    // The first text makes the whole value null, not just its list, so the reader has to cope with
    // both levels.
    for (const char* empty : {"null", R"({"lists":[]})", R"({"lists":null})", R"({"hphm":"x"})"}) {
        EXPECT_TRUE(violationRecords(violationJson(empty)).empty()) << empty;
    }
}

TEST(ViolationRecordsTest, MembersAreReadAsTheirTextForm) {
    // Every member goes through the text getter: numbers and flags as their
    // text, null and missing as "", a list as its text form rather than lost.
    const auto records = violationRecords(violationJson(R"({"lists":[
        {"hphm":"浙B12345","date":20261102,"area":["Zhongshan"],"act":null,"handled":true,"fen":6}]})"));
    ASSERT_EQ(records.size(), 1u);
    const QVIIIegalModel& record = *records[0];
    EXPECT_EQ(record.hphm, "浙B12345");
    EXPECT_EQ(record.date, "20261102");
    EXPECT_NE(record.area.find("Zhongshan"), std::string::npos) << record.area;
    EXPECT_EQ(record.act, "");
    // The flag true must turn into "1", since that is the one value the state text below accepts
    // as handled.
    EXPECT_EQ(record.handled, "1");
    EXPECT_EQ(record.handlingText(), "已处理");
    EXPECT_EQ(record.fen, "6");
    EXPECT_EQ(record.money, "");
    // The reply says nothing about this member; "0" is the collapsed state a new record starts
    // with.
    EXPECT_EQ(record.isSelect, "0");
}

TEST(ViolationRecordsTest, PointsAndFineShowFromOneUpAndOnlyOneMeansHandled) {
    struct Case {
        const char* fen;
        const char* money;
        const char* handled;
        const char* headerPoints;
        const char* points;
        const char* fine;
        const char* state;
    };
    // In the first row, 6 points give "-6分" for the header but "6分" for the detail. The later rows
    // show that zero, empty, non-numeric and negative values all give an empty text, and that "2"
    // still counts as not handled.
    const std::vector<Case> cases{
        {"6", "200", "1", "-6分", "6分", "200元", "已处理"},
        {"0", "0", "0", "", "", "", "未处理"},
        // The header and the detail agree on an unknown state.
        {"", "", "", "", "", "", "未处理"},
        {"abc", "-5", "2", "", "", "", "未处理"},
    };
    for (const Case& c : cases) {
        // The record is filled by hand, so the text methods are tested apart from the JSON reader.
        auto record = QVIIIegalModel::create();
        record->fen = c.fen;
        record->money = c.money;
        record->handled = c.handled;
        EXPECT_EQ(record->headerPointsText(), c.headerPoints) << c.fen;
        EXPECT_EQ(record->pointsText(), c.points) << c.fen;
        EXPECT_EQ(record->fineText(), c.fine) << c.money;
        EXPECT_EQ(record->handlingText(), c.state) << c.handled;
    }
}

TEST(ViolationRecordsTest, ASectionFlipsBetweenCollapsedAndExpanded) {
    auto record = QVIIIegalModel::create();
    // The flag is kept as text. A new record starts collapsed, so the first toggle gives "1" and
    // the second returns it to "0".
    record->toggle();
    EXPECT_EQ(record->isSelect, "1");
    record->toggle();
    EXPECT_EQ(record->isSelect, "0");
}

TEST(ViolationHistoryTest, NewestFirstAtMostSixAndEqualPlatesKeptTwice) {
    fnd::testing::TempAppRoot root;
    for (const char* plate : {"11111", "22222", "33333", "44444", "55555", "66666"}) QVIIIegalHistory::add(plate);
    // The list is already full with six plates, so the seventh pushes out the oldest, "11111".
    // Adding "77777" again is not merged with the first one: it takes a place of its own and
    // pushes out "22222".
    auto plates = QVIIIegalHistory::add("77777");
    EXPECT_EQ(plates, (std::vector<std::string>{"77777", "66666", "55555", "44444", "33333", "22222"}));
    plates = QVIIIegalHistory::add("77777");
    EXPECT_EQ(plates, (std::vector<std::string>{"77777", "77777", "66666", "55555", "44444", "33333"}));
    // One array of texts for the device, kept across a restart.
    fnd::UserDefaults::resetStandardUserDefaults();
    const auto stored = fnd::UserDefaults::standardUserDefaults()->arrayForKey(QVIIIegalHistory::kDefaultsKey);
    ASSERT_TRUE(stored);
    // Eight plates were added in total; six in the store shows that the limit applies to what is
    // saved and not just to the returned list.
    EXPECT_EQ(stored->size(), 6u);
    EXPECT_EQ(QVIIIegalHistory::load(), plates);
}

TEST(ViolationHistoryTest, ClearingRemovesTheKeyAndAKeyHoldingNoArrayReadsAsNoHistory) {
    fnd::testing::TempAppRoot root;
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    QVIIIegalHistory::add("11111");
    QVIIIegalHistory::clear();
    // Clearing has to remove the entry itself; an empty array left under the key would fail here.
    EXPECT_FALSE(defaults->objectForKey(QVIIIegalHistory::kDefaultsKey));
    EXPECT_TRUE(QVIIIegalHistory::load().empty());

    // The key now holds a dictionary with an array inside. The loader must not dig out the inner
    // "12345", and the next add must start a fresh list with only its own plate.
    defaults->setObject(base::Value(base::Dictionary{{"7", base::Value(base::Array{base::Value("12345")})}}),
                        QVIIIegalHistory::kDefaultsKey);
    EXPECT_TRUE(QVIIIegalHistory::load().empty());
    EXPECT_EQ(QVIIIegalHistory::add("22222"), std::vector<std::string>{"22222"});
}
