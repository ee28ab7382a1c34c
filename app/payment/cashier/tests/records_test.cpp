/*
 * Checks the cashier's data rules without a screen or a server: how a token becomes an order,
 * which pay sources are kept, and what text the WeChat signature covers. Each test parses or
 * builds a dictionary, hands it to a static function and compares the result. Input of the wrong
 * type is part of the contract: an order falls back to default values, while a pay source is not
 * made at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/network/NullSafe.h"
#include "app/payment/cashier/LMPayRecords.h"
#include "app/payment/cashier/LMPayViewController.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"

namespace {

// Keeps the amount as raw JSON, so one table can cover numbers, quoted text and null. The inner
// quotes matter: 199 is a number in the token and "199" with quotes is text, and both must show
// 1.99.
struct AmountCase {
    const char* json;  // the "total_amount" as written in the token
    const char* money;
};

TEST(LMPayOrderTest, AmountsInFenShowAsYuanWithoutTrailingZerosOrLostCents) {
    // Small amounts are padded, so 5 fen is 0.05, and the sign is kept, so -150 is -1.5. Text that
    // is no number and null both count as 0. The ten-digit 1000000001 must keep its last cent.
    const AmountCase cases[] = {
        {"250", "2.5"},          {"100", "1"},           {"199", "1.99"},   {"12345678", "123456.78"},
        {"\"199\"", "1.99"},     {"\"12345678\"", "123456.78"},             {"0", "0"},
        {"5", "0.05"},           {"1000000001", "10000000.01"},             {"250.0", "2.5"},
        {"\"abc\"", "0"},        {"null", "0"},          {"-150", "-1.5"},
    };
    for (const auto& c : cases) {
        const auto token = base::json::parse(std::string(R"({"order_title":"电影票","total_amount":)") + c.json + "}");
        ASSERT_TRUE(token) << c.json;
        const auto order = LMPayOrder::createWithDictionary(dictionaryOrEmpty(*token));
        EXPECT_EQ(order.money, c.money) << c.json;
        EXPECT_EQ(order.title, "电影票");
    }
    for (const char* title : {"12", "[\"电影票\"]", "{\"name\":\"电影票\"}", "null"}) {
        const auto token = base::json::parse(std::string(R"({"total_amount":250,"order_title":)") + title + "}");
        ASSERT_TRUE(token) << title;
        EXPECT_EQ(LMPayOrder::createWithDictionary(dictionaryOrEmpty(*token)).title, "")
            << "a title that is no text: " << title;
    }
    EXPECT_EQ(LMPayOrder::createWithDictionary(base::Dictionary{}).money, "0");
    // A value that is no dictionary is first turned into an empty one, so it ends like a token
    // without an amount.
    EXPECT_EQ(LMPayOrder::createWithDictionary(dictionaryOrEmpty(base::Value("not a dictionary"))).money, "0");
}

TEST(LMPayOrderTest, ThePlainInitialiserKeepsTheAmountAsItStands) {
    const auto token = base::json::parse(R"({"order_title":"电影票","total_amount":"250"})");
    ASSERT_TRUE(token);
    const auto order = LMPayOrder::initWithDictionary(*token);
    EXPECT_EQ(order.title, "电影票");
    // No conversion from fen here: "250" stays "250", where createWithDictionary would give "2.5".
    // The two are not interchangeable, and for a missing amount this one gives empty text instead
    // of "0".
    EXPECT_EQ(order.money, "250");
    const auto none = LMPayOrder::initWithDictionary(base::Value("not a dictionary"));
    EXPECT_EQ(none.title, "");
    EXPECT_EQ(none.money, "");
}

TEST(LMPaySourceModelTest, OnlyAlipayAmongTheSdkSourcesIsKeptAndEveryWebSourceIs) {
    struct Case {
        const char* id;
        const char* openType;
        bool kept;
    };
    // Only the exact text "sdk" is restricted, and then to id "2". The comparison respects case,
    // so id "4" is dropped as "sdk" but kept as "SDK", and an empty open type is kept as well.
    const Case cases[] = {{"2", "sdk", true}, {"4", "sdk", false}, {"9", "sdk", false},
                          {"7", "web", true}, {"4", "SDK", true},  {"8", "", true}};
    for (const auto& c : cases) {
        const auto source = LMPaySourceModel::initWithDictionary(
            base::Value(base::Dictionary{{"id", c.id}, {"bank_name", "银行"}, {"open_type", c.openType}}));
        ASSERT_TRUE(source);
        EXPECT_EQ(LMPayViewController::checkSupportSDKLMPayType(*source), c.kept) << c.id << " " << c.openType;
    }
    // A numeric id becomes the text "2", so it matches the same comparisons as an id sent as text.
    // The other fields may be missing.
    const auto numeric = LMPaySourceModel::initWithDictionary(base::Value(base::Dictionary{{"id", std::int64_t{2}}}));
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->ID, "2");
    EXPECT_FALSE(LMPaySourceModel::initWithDictionary(base::Value(base::Array{})));
}

TEST(LMPayWechatSignTest, KeysSortWithNumbersComparedAsNumbersAndTheTextIsDigested) {
    const base::Dictionary parameters{{"timestamp", std::int64_t{1765670400}},
                                      {"key10", "ten"},
                                      {"appid", "wx5e2c9a71d04b38f6"},
                                      {"key9", "nine"},
                                      {"noncestr", "5K8264ILTKCH16CQ2502SI8ZNMTM67VS"}};
    // key9 comes before key10 because 9 is less than 10; plain character order would put key10
    // first and change the digest.
    const std::string expected = "appid=wx5e2c9a71d04b38f6&key9=nine&key10=ten&"
                                 "noncestr=5K8264ILTKCH16CQ2502SI8ZNMTM67VS&timestamp=1765670400";
    EXPECT_EQ(LMPayViewController::getWechatPaySign(parameters), base::digest::sha1Hex(expected));
    EXPECT_EQ(LMPayViewController::getWechatPaySign({}), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

}  // namespace
