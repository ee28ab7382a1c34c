/*
 * Feeds small literal replies to QVBusLineModel::linesOfReply and checks the lines that come back.
 * Together the tests pin down how lenient the reading is: a null or absent text becomes empty, and
 * a reply with no list under "data" becomes an empty vector.
 */
#include <gtest/gtest.h>

#include "app/transit/bus/QVBusLineModel.h"
#include "platform/base/Json.h"

namespace {

TEST(BusLineModelTest, ALineReadsItsTextsAndItsStopsInReplyOrder) {
    const auto reply = base::json::parse(R"({"errorCode":0,"errorMsg":"","data":[
        {"linenumber":"202","price":2,"starttime":"6:00","endtime":null,"direction":"A-C",
         "lists":[{"linename":"A","orders":"1"},{"linename":"B","orders":2},{"orders":"3"}]},
        {"linenumber":"202支"}]})");
    ASSERT_TRUE(reply);
    const auto lines = QVBusLineModel::linesOfReply(*reply);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].linenumber, "202");
    // The price is an unquoted 2 in the reply and still reads as text, as does the second stop's
    // orders beside the quoted "1".
    EXPECT_EQ(lines[0].price, "2");
    EXPECT_EQ(lines[0].endtime, "");  // null
    EXPECT_EQ(lines[0].direction, "A-C");
    ASSERT_EQ(lines[0].lists.size(), 3u);
    EXPECT_EQ(lines[0].lists[1].linename, "B");
    EXPECT_EQ(lines[0].lists[1].orders, "2");
    EXPECT_EQ(lines[0].lists[2].linename, "");
    EXPECT_TRUE(lines[1].lists.empty());  // no "lists"
    EXPECT_EQ(lines[1].price, "");
}

TEST(BusLineModelTest, AReplyWithoutADataListGivesNoLines) {
    // These are "data" absent, an object, null, and an array at the top level. Each one parses, so
    // the empty result comes from linesOfReply.
    for (const char* text : {R"({"errorCode":0})", R"({"data":{"a":1}})", R"({"data":null})", R"([1,2])"}) {
        SCOPED_TRACE(text);
        const auto reply = base::json::parse(text);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(QVBusLineModel::linesOfReply(*reply).empty());
    }
}

}  // namespace
