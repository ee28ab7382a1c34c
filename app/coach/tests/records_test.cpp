// The coach records: the two reply decoders, the records read from both
// back ends and the dictionaries they are stored as.

#include <gtest/gtest.h>

#include "app/coach/core/bus_tickets_BaseCoreModel.h"
#include "app/coach/core/bus_tickets_Site.h"
#include "app/coach/core/bus_tickets_bus_number.h"
#include "app/coach/core/bus_tickets_favorite_route.h"
#include "app/coach/core/bus_tickets_link_person.h"
#include "app/coach/core/bus_tickets_order_status.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"

namespace {

using Text = std::optional<std::string>;

// Decodes one table of raw replies and then checks the order of the decoded records. A missing
// success member counts as 0, so an absent payload and `{"other":"x"}` both succeed, while text
// that does not parse as JSON fails and leaves no message and no records.
TEST(CoachRecordsTest, OperatorPayloadsDecodeBySuccessZero) {
    // `payload` is optional because having no payload succeeds, whereas a payload that is not JSON
    // fails. `records` counts what survives decoding, which can be less than the length of the
    // "msg" array.
    struct Case {
        std::string name;
        Text payload;
        bool success;
        Text message;
        std::size_t records;
    };
    // In "records in order" the array has three elements, but the 7 is not a dictionary and is
    // dropped, so 2 records remain. "[1,2]" parses and merely has no members to read, so it
    // succeeds like an empty reply, unlike the cut-off text. The number 12 arrives as the message
    // text "12".
    const Case cases[] = {
        {"success 1 is a failure", R"({"success":1,"other":"余票不足","msg":[]})", false, "余票不足", 0},
        {"success as the text 0", R"({"success":"0","other":"ok","msg":[]})", true, "ok", 0},
        {"records in order", R"({"success":0,"msg":[{"FIELDS1":"a"},7,{"FIELDS1":"b"}]})", true, std::nullopt, 2},
        {"without success", R"({"other":"x"})", true, "x", 0},
        {"no payload at all", std::nullopt, true, std::nullopt, 0},
        {"a fault's code text", "soapenv:Server", false, std::nullopt, 0},
        {"cut-off JSON", R"({"success":0,"msg":[)", false, std::nullopt, 0},
        {"JSON that is no object", "[1,2]", true, std::nullopt, 0},
        {"a number as the message", R"({"success":0,"other":12})", true, "12", 0},
    };
    for (const Case& c : cases) {
        // Names the row in a failure's output, since the checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.name);
        const auto model = bus_tickets_BaseCoreModel::initWithRawData(c.payload);
        EXPECT_EQ(model.success, c.success);
        EXPECT_EQ(model.message, c.message);
        EXPECT_EQ(model.records().size(), c.records);
    }
    // The last record must be "b", which fixes the order that the counts above cannot show. The
    // payload also has no success member, so records are read without one.
    EXPECT_EQ(bus_tickets_BaseCoreModel::initWithRawData(R"({"msg":[{"FIELDS1":"a"},{"FIELDS1":"b"}]})")
                  .records()
                  .back()
                  .find("FIELDS1")
                  ->stringValue(),
              "b");
}

// The flag runs opposite to the operator's: here 1 means success and a missing status means
// failure. A reply of `{"msg":"?"}` therefore fails but still delivers its message, where the
// operator's decoder would report success.
TEST(CoachRecordsTest, OrderCentreRepliesDecodeByStatusOne) {
    struct Case {
        std::string name;
        Text reply;
        bool success;
        Text message;
    };
    // The status is accepted as a number or as text, so 1 and "1" both succeed. A reply that is
    // not JSON and a reply that is absent end alike, failed and without a message.
    const Case cases[] = {
        {"status 1", R"({"status":1,"msg":"成功","data":[]})", true, "成功"},
        {"status as text", R"({"status":"1","msg":"ok"})", true, "ok"},
        {"status 0", R"({"status":0,"msg":"订单不存在"})", false, "订单不存在"},
        {"without status", R"({"msg":"?"})", false, "?"},
        {"not JSON", "<html/>", false, std::nullopt},
        {"no reply", std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = bus_tickets_order_center_generic_model::initWithRawData(c.reply);
        EXPECT_EQ(model.success, c.success);
        EXPECT_EQ(model.message, c.message);
    }
}

TEST(CoachRecordsTest, OperatorRecordsReadTheirNumberedFields) {
    base::Dictionary schedule;
    // Each value carries the number of its own key, so a field read from the wrong key shows which
    // one it took: "v10" in `busNumber` would mean FIELDS10 was read instead of FIELDS2.
    for (int i = 1; i <= 18; ++i) schedule.set("FIELDS" + std::to_string(i), "v" + std::to_string(i));
    schedule.set("FIELDS10", 12);  // a number where text is expected
    const auto bus = bus_tickets_bus_number::initWithDictionary(schedule);
    EXPECT_EQ(bus.startDate, "v1");
    EXPECT_EQ(bus.busNumber, "v2");
    EXPECT_EQ(bus.level, "v9");
    EXPECT_EQ(bus.leftTicketCount, "12");
    EXPECT_EQ(bus.stopSiteCode, "v11");
    EXPECT_EQ(bus.fullPrice, "v14") << "FIELDS12 and FIELDS13 are not read";
    EXPECT_EQ(bus.contractorPerson, "v18");
    // A missing key leaves the field without a value, which differs from an empty text.
    EXPECT_EQ(bus_tickets_bus_number::initWithDictionary({}).startDate, std::nullopt);

    // The same dictionary serves a second record type, because the numbers mean different things
    // in each: FIELDS9 is the level of a bus but the seat number of an order.
    const auto order = bus_tickets_orderticketresponse::initWithDictionary(schedule);
    EXPECT_EQ(order.orderNumber, "v1");
    EXPECT_EQ(order.seatNumber, "v9");
    EXPECT_EQ(order.assuranceFee, "v13");

    // The status is held as an integer, so the text "2" becomes 2, while the notes stay text.
    const auto state = bus_tickets_order_status::initWithDictionary({{"FIELDS1", "2"}, {"FIELDS2", "已支付"}});
    EXPECT_EQ(state.status, 2);
    EXPECT_EQ(state.notes, "已支付");
    // With FIELDS1 absent the status falls back to 0 instead of to no value, so callers can't tell
    // a missing status from a real 0.
    EXPECT_EQ(bus_tickets_order_status::initWithDictionary({{"FIELDS2", base::Value()}}).status, 0);
}

TEST(CoachRecordsTest, AnOrderCentreDetailReadsNamedKeysOnly) {
    // The input mixes types on purpose: the status is text but is read as a number, and the submit
    // time is a number but is read as text. "FIELDS1" and "ordertitle" are present as keys this
    // record must ignore.
    const base::Dictionary reply{{"order_id", "DL1"},       {"ticket_password", "836152"}, {"seat_number", "3-4"},
                                 {"status", "1"},           {"total_price", "91"},         {"submit_time", 1709254800000},
                                 {"travel_number", "T123"}, {"FIELDS1", "operator"},       {"ordertitle", "x"}};
    const auto detail = bus_tickets_order_center_orderdetail::initWithDictionary(reply);
    EXPECT_EQ(detail.orderNumber, "DL1");
    EXPECT_EQ(detail.ticketPwd, "836152");
    EXPECT_EQ(detail.seatNumber, "3-4");
    EXPECT_EQ(detail.status, 1);
    EXPECT_EQ(detail.totalPrice, "91");
    EXPECT_EQ(detail.submitTime, "1709254800000");
    EXPECT_EQ(detail.travelNumber, "T123");
    EXPECT_EQ(detail.assuranceFee, std::nullopt);
    // Stays without a value although "ordertitle" is in the reply, so that spelling of the key
    // does not fill the field.
    EXPECT_EQ(detail.orderTitle, std::nullopt);
    EXPECT_EQ(bus_tickets_order_center_orderdetail::initWithDictionary({}).status, 0);
}

TEST(CoachRecordsTest, StoredDictionariesLeaveOutOnlyTheMissingValues) {
    // The members are given in the order area code, site name, address, address code. The first is
    // left without a value, and its key must then be absent from the dictionary, not stored as
    // null.
    bus_tickets_favorite_route route{std::nullopt, "宁波北站", "杭州", "D0188"};
    EXPECT_EQ(base::Value(route.buildDictionary()),
              base::Value(base::Dictionary{{"fromSiteName", "宁波北站"}, {"toAddress", "杭州"}, {"toAddressCode", "D0188"}}));
    // With the last gap filled, the dictionary holds all four keys.
    route.fromAreaCode = "0201";
    const base::Dictionary full = route.buildDictionary();
    std::vector<std::string> keys;
    for (const auto& entry : full) keys.push_back(entry.key);
    // Comparing vectors checks the iteration order as well as the names.
    EXPECT_EQ(keys, (std::vector<std::string>{"fromAreaCode", "fromSiteName", "toAddress", "toAddressCode"}));
    // Reading the dictionary back and building it again must give the same dictionary, so no field
    // is lost or renamed on the way through storage.
    EXPECT_EQ(base::Value(bus_tickets_favorite_route::initWithDictionary(full).buildDictionary()), base::Value(full));

    // No id is among the properties, so `personId` stays without a value and the dictionary built
    // below has three keys, not four.
    const auto person = bus_tickets_link_person::initWithRawProperties(
        {{"name", "张三"}, {"idcard", "210202199001011234"}, {"mobile", "13800000000"}});
    EXPECT_EQ(person.personId, std::nullopt);
    EXPECT_EQ(base::Value(person.buildDictionary()),
              base::Value(base::Dictionary{{"name", "张三"}, {"idcard", "210202199001011234"}, {"mobile", "13800000000"}}));
    // A person with no values set gives an empty dictionary, not one filled with nulls.
    EXPECT_EQ(base::Value(bus_tickets_link_person{}.buildDictionary()), base::Value(base::Dictionary{}));

    // An area is stored under the numbered keys it was read from, so a stored dictionary can go
    // through the same initializer again.
    const auto area = bus_tickets_Area::initWithDictionary({{"FIELDS1", "0201"}, {"FIELDS2", "海曙区"}});
    EXPECT_EQ(base::Value(area.buildDictionary()), base::Value(base::Dictionary{{"FIELDS1", "0201"}, {"FIELDS2", "海曙区"}}));
}

TEST(CoachRecordsTest, StationCacheEntriesCarryTheParentArea) {
    auto site = bus_tickets_Site::initWithDictionary({{"FIELDS1", "0201"}, {"FIELDS2", "海曙区"}, {"FIELDS3", "宁波北站"}});
    // Set by hand, because the numbered fields do not supply the parent's name.
    site.parentAreaName = "海曙区";
    // The index passed in is what ends up under "PARENT_AREA_SEQ", as a number.
    const base::Dictionary entry = site.buildDictionaryWithAreaIndex(3);
    EXPECT_EQ(base::Value(entry), base::Value(base::Dictionary{{"FIELDS1", "0201"},
                                                               {"FIELDS2", "海曙区"},
                                                               {"FIELDS3", "宁波北站"},
                                                               {"PARENT_AREA_NAME", "海曙区"},
                                                               {"PARENT_AREA_SEQ", 3}}));
    // The cached form needs the verbose initializer to recover the two parent values along with
    // the site's own fields.
    const auto back = bus_tickets_Site::initWithVerboseDictionary(entry);
    EXPECT_EQ(back.siteName, "宁波北站");
    EXPECT_EQ(back.parentAreaName, "海曙区");
    EXPECT_EQ(back.parentAreaSeq, 3);

    // The sequence falls back to 0 when its key is absent or null, and the text "5" is converted
    // to 5.
    const std::pair<base::Dictionary, std::int64_t> sequences[] = {
        {{{"FIELDS1", "0201"}}, 0}, {{{"PARENT_AREA_SEQ", "5"}}, 5}, {{{"PARENT_AREA_SEQ", base::Value()}}, 0}};
    for (const auto& [dictionary, seq] : sequences) {
        EXPECT_EQ(bus_tickets_Site::initWithVerboseDictionary(dictionary).parentAreaSeq, seq);
    }
}

}  // namespace
