/*
 * Feeds JSON texts through the parser into QVSubWayModel::linesOfReply, once with a usable line
 * list and then with replies that break off on the way to it.
 */
#include <gtest/gtest.h>

#include "app/transit/subway/QVSubWayModel.h"
#include "platform/base/Json.h"

namespace {

TEST(SubWayModelTest, TheLinesComeFromDataListWithTheirStationsInOrder) {
    // The station orders come once as a number and once as text, and the second line has a null
    // end and no stations.
    const auto reply = base::json::parse(R"({"errorCode":0,"errorMsg":"","data":{"dataList":[
        {"linename":"1号线","startsite":"高塘桥","endsite":"霞浦","starttime":"6:00","endtime":"22:30",
         "lists":[{"name":"高塘桥","orders":1},{"name":"海晏北路","orders":"2"}]},
        {"linename":"2号线","endsite":null}]}})");
    ASSERT_TRUE(reply);
    const auto lines = QVSubWayModel::linesOfReply(*reply);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].startsite, "高塘桥");
    EXPECT_EQ(lines[0].endtime, "22:30");
    ASSERT_EQ(lines[0].lists.size(), 2u);
    EXPECT_EQ(lines[0].lists[0].orders, "1");
    EXPECT_EQ(lines[0].lists[1].name, "海晏北路");
    EXPECT_EQ(lines[1].endsite, "");
    EXPECT_TRUE(lines[1].lists.empty());
}

TEST(SubWayModelTest, AReplyWithoutDataListGivesNoLines) {
    // Each text fails at another point: no "dataList", a "data" that is a list, and a null
    // "dataList".
    for (const char* text : {R"({"errorCode":0,"data":{}})", R"({"data":[1]})", R"({"data":{"dataList":null}})"}) {
        SCOPED_TRACE(text);
        const auto reply = base::json::parse(text);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(QVSubWayModel::linesOfReply(*reply).empty());
    }
}

}  // namespace
