#include "backend/WeatherService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

// The weather replies' scramble undone: every odd character XORed with the
// key again, then the Base64 decoded.
std::string unscrambled(std::string text, int key) {
    for (std::size_t i = 1; i < text.size(); i += 2) text[i] = static_cast<char>(text[i] ^ key);
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const auto at = alphabet.find(c);
        if (at == std::string::npos) continue;
        bits = (bits << 6) | static_cast<unsigned>(at);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

class WeatherServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend::WeatherService::install(server, backend::defaultDataDir()));
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    nlohmann::json forecast(const nlohmann::json& body) {
        testclient::CurlRequest request;
        request.url = "http://old.quvimarsk.test/weather/main/getweather/";
        request.method = "POST";
        request.body = body.dump();
        request.headers = {"Content-Type: application/json"};
        return nlohmann::json::parse(unscrambled(testclient::fetch(server.port(), request).body, 7), nullptr, false);
    }

    static std::vector<std::string> namesOf(const nlohmann::json& reply) {
        std::vector<std::string> names;
        for (const auto& entry : reply["data"]) names.push_back(entry["cityname"]);
        return names;
    }

    backend::Server server;
};

TEST_F(WeatherServiceTest, the_cities_asked_for_are_answered_in_order_each_with_seven_days) {
    const auto reply = forecast({{"cityids", "101211101,101010100,999,101210401"}});
    ASSERT_EQ(reply["errorCode"], 0) << reply.dump();
    EXPECT_EQ(namesOf(reply), (std::vector<std::string>{"舟山", "北京", "宁波"}));
    for (const auto& entry : reply["data"]) {
        EXPECT_EQ(entry["future"].size(), 7u) << entry["cityname"];
        EXPECT_EQ(entry["now"]["cityname"], entry["cityname"]);
        EXPECT_TRUE(entry["air"].contains("aqi"));
    }
    // The made-up city is the same on the next request.
    EXPECT_EQ(forecast({{"cityids", "101010100"}})["data"][0], reply["data"][1]);
}

TEST_F(WeatherServiceTest, a_request_without_cities_gets_the_reply_file) {
    EXPECT_EQ(namesOf(forecast(nlohmann::json::object())),
              (std::vector<std::string>{"宁波", "杭州", "上海", "舟山"}));
    EXPECT_TRUE(forecast({{"cityids", ""}})["data"].empty());
}

}  // namespace
