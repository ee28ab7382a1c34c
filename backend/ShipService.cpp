#include "backend/ShipService.h"

#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Envelope.h"
#include "backend/RecordedRequest.h"
#include "backend/Reply.h"
#include "backend/Server.h"

namespace backend {

namespace {

using Json = nlohmann::json;

constexpr const char* kShipPath = "/systemapi_v38/ship/";

std::string shipBodyText(const Json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

Reply shipData(const Json& data) { return Reply::json(envelope(data.dump())); }
Reply shipRefusal(std::string_view message) { return Reply::json(errorEnvelope(1, message)); }

// ---- sailings ----

struct Sailing {
    const char* ship;
    const char* time;
    bool namesBerth;
};

// Three timetables in turn by the day of the month.
const std::vector<Sailing>& timetableFor(int dayOfMonth) {
    static const std::vector<std::vector<Sailing>> timetables = {
        {{"海鸥号", "07:30", true}, {"远航一号", "12:00", true}, {"东海明珠", "16:40", true}},
        {{"远航二号", "08:15", true}, {"海燕号", "14:20", true}},
        {{"东海明珠", "06:50", true}, {"海鸥号", "10:30", true}, {"夜航快线", "21:10", false}},
    };
    return timetables[static_cast<std::size_t>(dayOfMonth % 3)];
}

Reply sailings(const RecordedRequest& request) {
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) return shipRefusal("参数错误");
    const std::string day = shipBodyText(body, "departureDate");
    static const std::regex dayForm(R"(\d{4}-\d{2}-(\d{2}))");
    std::smatch parts;
    if (!std::regex_match(day, parts, dayForm)) return shipRefusal("出发日期有误");
    const int dayOfMonth = std::stoi(parts[1].str());
    const std::string compact = day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2);
    Json list = Json::array();
    int number = 0;
    for (const auto& sailing : timetableFor(dayOfMonth)) {
        ++number;
        Json entry = {{"SHIP_NAME", sailing.ship},
                      {"DEPARTURE_TIME", day + " " + sailing.time},
                      {"SEAROUTE_ALISE", shipBodyText(body, "starsite")},
                      {"PLAN_ID", "SP" + compact + "0" + std::to_string(number)}};
        if (sailing.namesBerth) entry["BERTH_NAME"] = shipBodyText(body, "endsite");
        list.push_back(std::move(entry));
    }
    return shipData(list);
}

Reply sailingDetail(const RecordedRequest& request) {
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object() || shipBodyText(body, "PLAN_ID").empty()) return shipRefusal("航班不存在");
    const Json grades = Json::array({
        {{"BUNK_GRADE_NAME", "经济舱"}, {"PRICE", "120"}, {"BUNK_GRADE_ID", "G3"}, {"ORI_PRICE", "140"},
         {"TICKET_LEFT", "36"}, {"HALF_PRICE", "60"}, {"CHILD_PRICE", "60"}},
        {{"BUNK_GRADE_NAME", "二等舱"}, {"PRICE", "180"}, {"BUNK_GRADE_ID", "G2"}, {"ORI_PRICE", "200"},
         {"TICKET_LEFT", "0"}, {"HALF_PRICE", "90"}, {"CHILD_PRICE", "90"}},
        {{"BUNK_GRADE_NAME", "贵宾舱"}, {"PRICE", "260"}, {"BUNK_GRADE_ID", "G1"}, {"ORI_PRICE", "280"},
         {"TICKET_LEFT", "8"}, {"HALF_PRICE", "130"}, {"CHILD_PRICE", "130"}},
    });
    const Json cars = Json::array({
        {{"STATIST_NAME", "小型客车"}, {"PRICE", "300"}, {"CAR_LENGTH_TO", "5"}, {"CAR_GRADE_ID", "C1"},
         {"PLAN_CAR_PRICE_ID", "PC1"}, {"ORI_PRICE", "320"}},
        {{"STATIST_NAME", "中型客车"}, {"PRICE", "450"}, {"CAR_LENGTH_TO", "9"}, {"CAR_GRADE_ID", "C2"},
         {"PLAN_CAR_PRICE_ID", "PC2"}, {"ORI_PRICE", "480"}},
    });
    return shipData(Json{{"GRADELIST", grades}, {"CARLIST", cars}});
}

// ---- frequent passengers and ticket collectors ----

// One kind of list: its reply keys and the key of its identifier.
struct PeopleKind {
    const char* nameKey;
    const char* cardKey;
    const char* phoneKey;
    const char* idKey;
    const char* idPrefix;
};

constexpr PeopleKind kPassengers{"PASSENGER_NAME", "PERSON_CARD_ID", "PASSENGER_MOBILE", "PASSENGERID", "P"};
constexpr PeopleKind kCollectors{"BOOKING_NAME", "BOOKING_ID", "BOOKING_PHONE", "BOOKINGID", "B"};

struct UserLists {
    Json passengers = Json::array();
    Json collectors = Json::array();
};

class ShipPeopleStore {
public:
    Reply list(const PeopleKind& kind, const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        const std::string uid = body.is_object() ? shipBodyText(body, "uid") : std::string();
        if (uid.empty()) return shipRefusal("请先登录");
        std::lock_guard lock(mutex_);
        return shipData(listOf(kind, userLists(uid)));
    }

    Reply save(const PeopleKind& kind, const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return shipRefusal("参数错误");
        const std::string uid = shipBodyText(body, "uid");
        if (uid.empty()) return shipRefusal("请先登录");
        const std::string name = shipBodyText(body, kind.nameKey);
        const std::string card = shipBodyText(body, kind.cardKey);
        if (name.empty()) return shipRefusal("姓名不能为空");
        static const std::regex cardForm(R"(\d{17}[\dX])");
        if (!std::regex_match(card, cardForm)) return shipRefusal("证件号码有误");

        std::lock_guard lock(mutex_);
        Json& entries = listOf(kind, userLists(uid));
        const std::string id = shipBodyText(body, kind.idKey);
        Json* entry = nullptr;
        if (!id.empty()) {
            for (auto& candidate : entries) {
                if (shipBodyText(candidate, kind.idKey) == id) entry = &candidate;
            }
            if (!entry) return shipRefusal("记录不存在");
        } else {
            entries.push_back({{kind.idKey, kind.idPrefix + std::to_string(++lastId_)}});
            entry = &entries.back();
        }
        (*entry)[kind.nameKey] = name;
        (*entry)[kind.cardKey] = card;
        (*entry)[kind.phoneKey] = shipBodyText(body, kind.phoneKey);
        return shipData(Json{{kind.idKey, (*entry)[kind.idKey]}});
    }

private:
    static Json& listOf(const PeopleKind& kind, UserLists& lists) {
        return &kind == &kPassengers ? lists.passengers : lists.collectors;
    }

    // A user's lists, made with the starting entries on first use.
    UserLists& userLists(const std::string& uid) {
        auto [found, added] = users_.try_emplace(uid);
        if (!added) return found->second;
        UserLists& lists = found->second;
        const char* names[] = {"林海", "周晴", "陈帆", "王岛", "李渡", "赵航"};
        for (std::size_t i = 0; i < 6; ++i) {
            Json entry = {{"PASSENGER_NAME", names[i]},
                          {"PERSON_CARD_ID", "33020019900101" + std::to_string(1001 + i)},
                          {"PASSENGERID", "P" + std::to_string(++lastId_)}};
            // The fourth passenger gave no mobile.
            if (i != 3) entry["PASSENGER_MOBILE"] = "1380000000" + std::to_string(i);
            lists.passengers.push_back(std::move(entry));
        }
        lists.collectors.push_back({{"BOOKING_NAME", "林海"}, {"BOOKING_PHONE", "13800000000"},
                                    {"BOOKING_ID", "330200199001011001"}, {"BOOKINGID", "B" + std::to_string(++lastId_)}});
        lists.collectors.push_back({{"BOOKING_NAME", "周晴"}, {"BOOKING_PHONE", "13800000001"},
                                    {"BOOKING_ID", "330200199001011002"}, {"BOOKINGID", "B" + std::to_string(++lastId_)}});
        return lists;
    }

    std::mutex mutex_;
    std::map<std::string, UserLists> users_;
    long lastId_ = 100;
};

}  // namespace

void ShipService::install(Server& server) {
    const std::string base = kShipPath;
    server.handle("host.new", "POST", base + "shipsList", sailings);
    server.handle("host.new", "POST", base + "shipsDetail", sailingDetail);
    auto store = std::make_shared<ShipPeopleStore>();
    server.handle("host.new", "POST", base + "passengerList",
                  [store](const RecordedRequest& request) { return store->list(kPassengers, request); });
    server.handle("host.new", "POST", base + "ticketsLists",
                  [store](const RecordedRequest& request) { return store->list(kCollectors, request); });
    server.handle("host.new", "POST", base + "passengerAdd",
                  [store](const RecordedRequest& request) { return store->save(kPassengers, request); });
    server.handle("host.new", "POST", base + "ticketsAdd",
                  [store](const RecordedRequest& request) { return store->save(kCollectors, request); });
}

}  // namespace backend
