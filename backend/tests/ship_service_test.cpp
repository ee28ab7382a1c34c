#include "backend/ShipService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

class ShipServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend::ShipService::install(server);
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    // Posts the JSON body to the ship service and reads its envelope.
    nlohmann::json post(const std::string& operation, const nlohmann::json& body) {
        testclient::CurlRequest request;
        request.url = "http://api.quvimarsk.test/systemapi_v38/ship/" + operation;
        request.method = "POST";
        request.body = body.dump();
        request.headers = {"Content-Type: application/json"};
        return nlohmann::json::parse(testclient::fetch(server.port(), request).body, nullptr, false);
    }

    backend::Server server;
};

TEST_F(ShipServiceTest, three_days_in_a_row_have_different_sailings_each_named_by_its_day) {
    std::vector<std::size_t> counts;
    for (const char* day : {"2027-03-02", "2027-03-03", "2027-03-04"}) {
        const auto reply = post("shipsList", {{"starsite", "Marsk"}, {"endsite", "Nordby"}, {"departureDate", day}});
        ASSERT_EQ(reply["errorCode"], 0);
        counts.push_back(reply["data"].size());
        EXPECT_EQ(reply["data"][0]["PLAN_ID"].get<std::string>().substr(2, 8),
                  std::string(day).substr(0, 4) + std::string(day).substr(5, 2) + std::string(day).substr(8, 2));
        EXPECT_EQ(reply["data"][0]["SEAROUTE_ALISE"], "Marsk");
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3, 2}));
    const auto withoutBerth = post("shipsList", {{"departureDate", "2027-03-02"}, {"endsite", "Nordby"}});
    EXPECT_FALSE(withoutBerth["data"][2].contains("BERTH_NAME"));
    EXPECT_EQ(post("shipsList", {{"departureDate", "3 March"}})["errorCode"], 1);
    EXPECT_EQ(post("shipsDetail", nlohmann::json::object())["errorCode"], 1);
    EXPECT_EQ(post("shipsDetail", {{"PLAN_ID", "SP2027030201"}})["data"]["GRADELIST"][1]["TICKET_LEFT"], "0");
}

TEST_F(ShipServiceTest, each_user_keeps_lists_of_their_own_that_saves_add_to_or_change_by_identifier) {
    const auto start = post("passengerList", {{"uid", "a"}});
    ASSERT_EQ(start["data"].size(), 6u);
    EXPECT_FALSE(start["data"][3].contains("PASSENGER_MOBILE"));
    const std::string id = start["data"][0]["PASSENGERID"];

    const auto added = post("passengerAdd", {{"uid", "a"},
                                             {"PASSENGER_NAME", "孙舟"},
                                             {"PERSON_CARD_ID", "33020019950505123X"},
                                             {"PASSENGER_MOBILE", ""}});
    EXPECT_EQ(added["errorCode"], 0);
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

    const nlohmann::json refused[] = {
        {{"uid", "a"}, {"BOOKING_NAME", ""}, {"BOOKING_ID", "330200199001011001"}},
        {{"uid", "a"}, {"BOOKING_NAME", "钱渡"}, {"BOOKING_ID", "1234"}},
        {{"uid", "a"}, {"BOOKING_NAME", "钱渡"}, {"BOOKING_ID", "330200199001011001"}, {"BOOKINGID", "B999"}},
        {{"BOOKING_NAME", "钱渡"}, {"BOOKING_ID", "330200199001011001"}},
    };
    for (const auto& body : refused) EXPECT_EQ(post("ticketsAdd", body)["errorCode"], 1) << body.dump();
    EXPECT_EQ(post("ticketsLists", {{"uid", "a"}})["data"].size(), 2u);
    EXPECT_EQ(post("ticketsLists", nlohmann::json::object())["errorCode"], 1);
}

}  // namespace
