/*
 * Plays a ship ticket client against the server through JSON posts, from listing sailings to
 * paying an order. The fixtures build on each other: the first installs the services and posts,
 * the second prepares a valid order, the third settles payments at a gateway. An order takes a
 * sailing, a collector and passengers from earlier replies; orderPay creates the bill, orderPost
 * gives its payment string, and orderMyLists shows the state. Refusals are read from errorCode in
 * the envelope.
 */
#include "backend/ShipService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "backend/Forms.h"
#include "backend/Payments.h"
#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

class ShipServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ship service is given what the payments install returns, so payments must come
        // first. Both are in place before the server starts, so no request can arrive ahead of its
        // route.
        backend::ShipService::install(server, backend::Payments::install(server));
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    // Posts the JSON body to the ship service and reads its envelope.
    nlohmann::json post(const std::string& operation, const nlohmann::json& body) {
        testclient::CurlRequest request;
        request.url = "http://api.quvimarsk.test/systemapi_v38/ship/" + operation;
        request.method = "POST";
        request.body = body.dump();
        request.headers = {"Content-Type: application/json"};
        // Exceptions are off: a reply that is not JSON becomes a discarded value instead of
        // throwing here.
        return nlohmann::json::parse(testclient::fetch(server.port(), request).body, nullptr, false);
    }

    backend::Server server;
};

TEST_F(ShipServiceTest, three_days_in_a_row_have_different_sailings_each_named_by_its_day) {
    std::vector<std::size_t> counts;
    for (const char* day : {"2027-03-02", "2027-03-03", "2027-03-04"}) {
        const auto reply = post("shipsList", {{"starsite", "宁波"}, {"endsite", "温州"}, {"departureDate", day}});
        ASSERT_EQ(reply["errorCode"], 0);
        counts.push_back(reply["data"].size());
        // A sailing's identifier holds its day after two letters: characters 2 to 9 of
        // "SP2027030201" are "20270302", which is the requested day without its hyphens.
        EXPECT_EQ(reply["data"][0]["PLAN_ID"].get<std::string>().substr(2, 8),
                  std::string(day).substr(0, 4) + std::string(day).substr(5, 2) + std::string(day).substr(8, 2));
        EXPECT_EQ(reply["data"][0]["SEAROUTE_ALISE"], "宁波");
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3, 2}));
    // Leaving out the starting place is allowed. The third sailing has no berth key at all, rather
    // than an empty one, so a client has to check for it.
    const auto withoutBerth = post("shipsList", {{"departureDate", "2027-03-02"}, {"endsite", "温州"}});
    EXPECT_FALSE(withoutBerth["data"][2].contains("BERTH_NAME"));
    // A day not written as year-month-day is refused, as is a detail request without a sailing.
    // The number of tickets left is text, "0" for a sold-out class.
    EXPECT_EQ(post("shipsList", {{"departureDate", "3 March"}})["errorCode"], 1);
    EXPECT_EQ(post("shipsDetail", nlohmann::json::object())["errorCode"], 1);
    EXPECT_EQ(post("shipsDetail", {{"PLAN_ID", "SP2027030201"}})["data"]["GRADELIST"][1]["TICKET_LEFT"], "0");
}

TEST_F(ShipServiceTest, each_user_keeps_lists_of_their_own_that_saves_add_to_or_change_by_identifier) {
    // A user not seen before starts with six passengers, and the fourth has no mobile key.
    const auto start = post("passengerList", {{"uid", "a"}});
    ASSERT_EQ(start["data"].size(), 6u);
    EXPECT_FALSE(start["data"][3].contains("PASSENGER_MOBILE"));
    const std::string id = start["data"][0]["PASSENGERID"];

    // No PASSENGERID, so this adds an entry. The mobile may be empty, and the card number may end
    // in X.
    const auto added = post("passengerAdd", {{"uid", "a"},
                                             {"PASSENGER_NAME", "孙舟"},
                                             {"PERSON_CARD_ID", "33020019950505123X"},
                                             {"PASSENGER_MOBILE", ""}});
    EXPECT_EQ(added["errorCode"], 0);
    // With the PASSENGERID of an existing entry the same operation changes that entry where it
    // stands. Two saves therefore take the list from six to seven, with the change at index 0 and
    // the new passenger at index 6.
    EXPECT_EQ(post("passengerAdd", {{"uid", "a"},
                                    {"PASSENGER_NAME", "林海"},
                                    {"PERSON_CARD_ID", "330200199001011001"},
                                    {"PASSENGER_MOBILE", "13911112222"},
                                    {"PASSENGERID", id}})["errorCode"],
              0);
    const auto after = post("passengerList", {{"uid", "a"}});
    ASSERT_EQ(after["data"].size(), 7u);
    EXPECT_EQ(after["data"][0]["PASSENGER_MOBILE"], "13911112222");
    EXPECT_EQ(after["data"][6]["PASSENGER_NAME"], "孙舟");
    EXPECT_EQ(post("passengerList", {{"uid", "b"}})["data"].size(), 6u) << "another user's list is untouched";

    // One reason each: an empty name, a card number that is too short, an identifier the user does
    // not have, and no user.
    const nlohmann::json refused[] = {
        {{"uid", "a"}, {"BOOKING_NAME", ""}, {"BOOKING_ID", "330200199001011001"}},
        {{"uid", "a"}, {"BOOKING_NAME", "钱渡"}, {"BOOKING_ID", "1234"}},
        {{"uid", "a"}, {"BOOKING_NAME", "钱渡"}, {"BOOKING_ID", "330200199001011001"}, {"BOOKINGID", "B999"}},
        {{"BOOKING_NAME", "钱渡"}, {"BOOKING_ID", "330200199001011001"}},
    };
    for (const auto& body : refused) EXPECT_EQ(post("ticketsAdd", body)["errorCode"], 1) << body.dump();
    // Still the two collectors from the start, so none of the refused saves left anything behind.
    EXPECT_EQ(post("ticketsLists", {{"uid", "a"}})["data"].size(), 2u);
    EXPECT_EQ(post("ticketsLists", nlohmann::json::object())["errorCode"], 1);
}

}  // namespace

namespace {

// Builds the order body from live replies, so the passenger and collector identifiers are ones the
// server gave to user "a".
class ShipOrderServiceTest : public ShipServiceTest {
protected:
    // Three of user "a"'s passengers in the business class of a listed
    // sailing of 2 March 2027.
    nlohmann::json order() {
        post("shipsList", {{"starsite", "宁波"}, {"endsite", "梅山岛"}, {"departureDate", "2027-03-02"}});
        const auto passengers = post("passengerList", {{"uid", "a"}})["data"];
        const auto collectors = post("ticketsLists", {{"uid", "a"}})["data"];
        // The order takes its passengers as one comma-separated text; the three identifiers here
        // have to agree with ticketNum below.
        const std::string ids = passengers[0]["PASSENGERID"].get<std::string>() + "," +
                                passengers[1]["PASSENGERID"].get<std::string>() + "," +
                                passengers[2]["PASSENGERID"].get<std::string>();
        return {{"type", "1"}, {"uid", "a"}, {"BOOKINGID", collectors[0]["BOOKINGID"]}, {"ticketNum", "3"},
                {"planId", "SP2027030202"}, {"PASSENGERID", ids}, {"gradeId", "G1"}};
    }
};

TEST_F(ShipOrderServiceTest, an_order_names_its_sailing_collector_passengers_count_and_total) {
    const auto reply = post("orderPay", order());
    ASSERT_EQ(reply["errorCode"], 0) << reply.dump();
    // A reference into reply, which therefore has to outlive it. The count goes in as the text "3"
    // and comes back as a number.
    const auto& made = reply["data"];
    EXPECT_EQ(made["BOOK_STATE"], "未支付");
    EXPECT_EQ(made["COUNT"], 3);
    EXPECT_EQ(made["TOTAL"], 780) << "260 times three";
    EXPECT_EQ(made["BOOKING_NAME"], "林海");
    ASSERT_EQ(made["PASSENGERLISTS"].size(), 3u);
    EXPECT_EQ(made["PASSENGERLISTS"][1]["PASSENGER_NAME"], "周晴");
    EXPECT_EQ(made["BILLSTATE"]["SHIP_NAME"], "海鸥号");
    EXPECT_EQ(made["BILLSTATE"]["SEAROUTE_ALISE"], "宁波");
    EXPECT_EQ(made["BILLSTATE"]["DEPARTURE_TIME"], "2027-03-02 10:30");
    EXPECT_EQ(made["BILLSTATE"]["BUNK_GRADE_NAME"], "贵宾舱");
}

TEST_F(ShipOrderServiceTest, an_order_of_someone_elses_people_or_a_wrong_count_is_refused) {
    const auto good = order();
    // Each row changes one field of an otherwise valid order, so a refusal can be put down to that
    // field. With uid "b" the passengers and the collector belong to someone else; with ticketNum
    // "2" the count disagrees with three passengers.
    const std::pair<const char*, nlohmann::json> changes[] = {
        {"uid", "b"}, {"ticketNum", "2"}, {"PASSENGERID", ""}, {"gradeId", "G9"}, {"planId", "SP2027030209"},
        {"BOOKINGID", "B1"},
    };
    for (const auto& [key, value] : changes) {
        // A fresh copy each round, so that changes do not add up.
        auto body = good;
        body[key] = value;
        EXPECT_EQ(post("orderPay", body)["errorCode"], 1) << key;
    }
}

class ShipPaymentTest : public ShipOrderServiceTest {
protected:
    // Settles a payment at a provider's gateway, as the payment clients do.
    bool settleAt(const std::string& gateway, const std::string& field, const std::string& value) {
        testclient::CurlRequest request;
        request.url = "http://gateway.payment.test/" + gateway;
        request.method = "POST";
        // The value is encoded because a signed payment text may hold "&" or "=", which would
        // otherwise split it into further form fields.
        request.body = field + "=" + backend::percentEncode(value) + "&mode=00";
        request.headers = {"Content-Type: application/x-www-form-urlencoded"};
        const auto reply = nlohmann::json::parse(testclient::fetch(server.port(), request).body, nullptr, false);
        // Accepts either of two success forms, result "success" or resultStatus "9000"; a missing
        // field reads as empty and so counts as not settled.
        return reply.value("result", "") == "success" || reply.value("resultStatus", "") == "9000";
    }
};

// Asking for the payment string pays nothing: the order turns paid when a
// gateway settles the payment the string names (UnionPay's number or the
// signed Alipay text), and then has nothing left to pay.
TEST_F(ShipPaymentTest, an_order_turns_paid_only_when_a_gateway_settles_the_payment_its_string_names) {
    const struct {
        const char* payType;
        const char* gateway;
        const char* field;
    } cases[] = {{"2", "unionpay/pay", "tn"}, {"1", "alipay/pay", "order"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gateway);
        // Each gateway gets an order of its own. The checks read index 0 of the list, which works
        // in the second round only because the newest order comes first: the one from the first
        // round is already paid.
        const std::string bill = post("orderPay", order())["data"]["BILL_ID"];
        const auto first = post("orderPost", {{"payType", c.payType}, {"BILL_ID", bill}});
        // The shape of sign depends on the pay type: for "2" it is an object with the number in
        // sn, for "1" it is the text itself.
        const std::string payment = std::string(c.payType) == "2" ? first["data"]["sign"]["sn"] : first["data"]["sign"];
        ASSERT_FALSE(payment.empty()) << first.dump();
        // Asking again must not open a second payment, or one bill could be settled twice.
        EXPECT_EQ(post("orderPost", {{"payType", c.payType}, {"BILL_ID", bill}}), first) << "the same open payment";
        EXPECT_EQ(post("orderMyLists", {{"uid", "a"}})["data"][0]["BOOK_STATE"], "未支付") << "asking paid nothing";

        ASSERT_TRUE(settleAt(c.gateway, c.field, payment));
        EXPECT_EQ(post("orderMyLists", {{"uid", "a"}})["data"][0]["BOOK_STATE"], "已支付");
        EXPECT_TRUE(post("orderMyLists", {{"uid", "b"}})["data"].empty());
        // The answer is an empty sign even when the other pay type is asked for, so paying through
        // one gateway closes the bill for both.
        EXPECT_EQ(post("orderPost", {{"payType", "1"}, {"BILL_ID", bill}})["data"]["sign"], "") << "nothing left to pay";
        EXPECT_EQ(post("orderQuxiao", {{"uid", "a"}, {"BILL_ID", bill}})["errorCode"], 1) << "a paid order stays";
    }
}

TEST_F(ShipOrderServiceTest, only_the_owner_cancels_an_unpaid_order_which_then_cannot_be_paid) {
    const std::string bill = post("orderPay", order())["data"]["BILL_ID"];
    // The refused attempt comes first, so the owner's cancel after it also shows that the order
    // was left open.
    EXPECT_EQ(post("orderQuxiao", {{"uid", "b"}, {"BILL_ID", bill}})["errorCode"], 1);
    EXPECT_EQ(post("orderQuxiao", {{"uid", "a"}, {"BILL_ID", bill}})["errorCode"], 0);
    // A cancelled order stays in its owner's list with a new state instead of disappearing.
    EXPECT_EQ(post("orderMyLists", {{"uid", "a"}})["data"][0]["BOOK_STATE"], "已取消");
    EXPECT_EQ(post("orderPost", {{"payType", "1"}, {"BILL_ID", bill}})["errorCode"], 1);
    EXPECT_EQ(post("orderPost", {{"payType", "3"}, {"BILL_ID", bill}})["errorCode"], 1);
}

}  // namespace
