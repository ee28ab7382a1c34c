/*
 * Checks how an order record is read from JSON and how a fare is multiplied, with neither screen
 * nor server. The record tests parse a literal and hand the dictionary to initWithDic. The last
 * test calls ship::fareTimes directly.
 */
#include <gtest/gtest.h>

#include "app/network/NullSafe.h"
#include "app/tickets/ship/ShipOrderLook.h"
#include "app/tickets/ship/models/QVShipOrderModel.h"
#include "platform/base/Json.h"

namespace {

// Text that does not parse falls back to an empty value, so a typo in a literal shows up as failed
// field checks and not as a parse error.
base::Dictionary orderJson(const char* text) {
    return dictionaryOrEmpty(base::json::parse(text).value_or(base::Value()));
}

}  // namespace

// The fields inside BILLSTATE are read into the order itself. Null and missing keys both become
// empty text.
TEST(ShipOrderRecordTest, NumbersReadAsTheirTextNullsAsEmptyAndTheBillStateAndPassengersAsSent) {
    const auto order = QVShipOrderModel::initWithDic(orderJson(R"({
        "BILL_ID": "SO1", "BOOK_STATE": null, "COUNT": 2, "TOTAL": 560,
        "BILLSTATE": {"SEAROUTE_ALISE": "宁波", "DEPARTURE_TIME": "2027-03-02 10:30", "FACT_PRICE": null},
        "PASSENGERLISTS": [{"PASSENGER_NAME": "林海", "PERSON_CARD_ID": "1"},
                           {"PASSENGER_NAME": "周晴", "PERSON_CARD_ID": "2"},
                           {"PASSENGER_NAME": "陈帆", "PERSON_CARD_ID": "3"}]})"));
    EXPECT_EQ(order->TOTAL, "560");
    // COUNT is the number sent, not the length of the list: it stays 2 beside three passengers.
    EXPECT_EQ(order->COUNT, "2");
    EXPECT_EQ(order->BOOK_STATE, "");
    EXPECT_EQ(order->BOOKING_NAME, "") << "a missing key reads empty";
    EXPECT_EQ(order->SEAROUTE_ALISE, "宁波");
    EXPECT_EQ(order->FACT_PRICE, "");
    EXPECT_EQ(order->SHIP_NAME, "") << "a field missing from a present BILLSTATE reads empty";
    ASSERT_EQ(order->passagerListArry.size(), 3u);
    EXPECT_EQ(order->passagerListArry[0]->PASSENGER_NAME, "林海");
    EXPECT_EQ(order->passagerListArry[1]->PASSENGER_NAME, "周晴");
    EXPECT_EQ(order->passagerListArry[2]->PERSON_CARD_ID, "3");
}

// Unset and empty differ: without a BILLSTATE dictionary its fields are nullopt, whereas a key
// missing from a present one reads "". The text "x" counts as no dictionary, and {} as no list.
TEST(ShipOrderRecordTest, WithoutADictionaryBillStateItsFieldsStayUnsetAndNoListGivesNoPassengers) {
    for (const char* text : {R"({"BILL_ID": "SO2"})", R"({"BILL_ID": "SO2", "BILLSTATE": "x", "PASSENGERLISTS": {}})",
                             R"({"BILL_ID": "SO2", "PASSENGERLISTS": []})"}) {
        SCOPED_TRACE(text);
        const auto order = QVShipOrderModel::initWithDic(orderJson(text));
        EXPECT_EQ(order->BILL_ID, "SO2");
        EXPECT_EQ(order->SEAROUTE_ALISE, std::nullopt);
        EXPECT_EQ(order->PAY_BOOK_STATE, std::nullopt);
        EXPECT_TRUE(order->passagerListArry.empty());
    }
}

// The 7 and the null become records with empty texts. Dropping them would move 林海 from index 1 to
// 0.
TEST(ShipOrderRecordTest, APassengerThatIsNoObjectReadsAsEmptyTextsAndKeepsItsPlace) {
    const auto order = QVShipOrderModel::initWithDic(orderJson(
        R"({"BILL_ID": "SO3", "PASSENGERLISTS": [7, {"PASSENGER_NAME": "林海", "PERSON_CARD_ID": "1"}, null]})"));
    ASSERT_EQ(order->passagerListArry.size(), 3u);
    EXPECT_EQ(order->passagerListArry[0]->PASSENGER_NAME, "");
    EXPECT_EQ(order->passagerListArry[1]->PASSENGER_NAME, "林海");
    EXPECT_EQ(order->passagerListArry[2]->PERSON_CARD_ID, "");
}

// 0.05 × 3 must give 0.15 without binary rounding, and 280.5 × 2 = 561 loses its decimals. Leading
// digits count, so "99元" × 2 is 198; text without any, or no passengers, gives "0".
TEST(ShipOrderRecordTest, AFareTimesItsPassengersIsExactAndWholeAmountsHaveNoDecimals) {
    const struct {
        const char* fare;
        std::size_t count;
        const char* total;
    } cases[] = {
        {"280.00", 3, "840"}, {"280.50", 3, "841.50"}, {"280.5", 2, "561"},  {"0.05", 3, "0.15"},
        {"280", 0, "0"},      {"abc", 2, "0"},         {"99元", 2, "198"},   {"", 5, "0"},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(ship::fareTimes(one.fare, one.count), one.total) << one.fare << " × " << one.count;
    }
}
