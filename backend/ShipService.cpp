#include "backend/ShipService.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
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

// The cabin classes every sailing offers.
const Json& cabinGrades() {
    static const Json grades = Json::array({
        {{"BUNK_GRADE_NAME", "经济舱"}, {"PRICE", "120"}, {"BUNK_GRADE_ID", "G3"}, {"ORI_PRICE", "140"},
         {"TICKET_LEFT", "36"}, {"HALF_PRICE", "60"}, {"CHILD_PRICE", "60"}},
        {{"BUNK_GRADE_NAME", "二等舱"}, {"PRICE", "180"}, {"BUNK_GRADE_ID", "G2"}, {"ORI_PRICE", "200"},
         {"TICKET_LEFT", "0"}, {"HALF_PRICE", "90"}, {"CHILD_PRICE", "90"}},
        {{"BUNK_GRADE_NAME", "贵宾舱"}, {"PRICE", "260"}, {"BUNK_GRADE_ID", "G1"}, {"ORI_PRICE", "280"},
         {"TICKET_LEFT", "8"}, {"HALF_PRICE", "130"}, {"CHILD_PRICE", "130"}},
    });
    return grades;
}

Reply sailingDetail(const RecordedRequest& request) {
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object() || shipBodyText(body, "PLAN_ID").empty()) return shipRefusal("航班不存在");
    const Json& grades = cabinGrades();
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

    // The entry of a user's list with the identifier; null when there is none.
    Json entry(const PeopleKind& kind, const std::string& uid, const std::string& id) {
        std::lock_guard lock(mutex_);
        for (const auto& candidate : listOf(kind, userLists(uid))) {
            if (shipBodyText(candidate, kind.idKey) == id) return candidate;
        }
        return nullptr;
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


// ---- orders ----

// The states an order shows, as the service writes them.
constexpr const char* kUnpaidState = "未支付";
constexpr const char* kPaidState = "已支付";
constexpr const char* kCancelledState = "已取消";

// A fare times a count, as a whole number when it is one.
Json amount(double fare, std::size_t count) {
    const double total = fare * static_cast<double>(count);
    const auto whole = static_cast<long long>(total);
    if (static_cast<double>(whole) == total) return whole;
    return total;
}

std::string bookingTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Orders per user. An order is made from the user's own collector and
// passengers and one of the cabin classes; its payment string is issued
// once: the service then counts it as paid (the payment clients finish it),
// so a second payment request gets an empty string. Cancelled or paid
// orders cannot be cancelled.
class ShipOrderStore {
public:
    explicit ShipOrderStore(std::shared_ptr<ShipPeopleStore> people) : people_(std::move(people)) {}

    // The ports a day's sailings were listed for, so an order names them.
    void rememberPorts(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return;
        std::string day = shipBodyText(body, "departureDate");
        std::erase(day, '-');
        std::lock_guard lock(mutex_);
        ports_[day] = {shipBodyText(body, "starsite"), shipBodyText(body, "endsite")};
    }

    Reply submit(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return shipRefusal("参数错误");
        const std::string uid = shipBodyText(body, "uid");
        if (uid.empty()) return shipRefusal("请先登录");
        const Json collector = people_->entry(kCollectors, uid, shipBodyText(body, "BOOKINGID"));
        if (collector.is_null()) return shipRefusal("取票人不存在");
        Json passengers = Json::array();
        for (const std::string& id : splitIds(shipBodyText(body, "PASSENGERID"))) {
            const Json passenger = people_->entry(kPassengers, uid, id);
            if (passenger.is_null()) return shipRefusal("乘客不存在");
            passengers.push_back({{"PASSENGER_NAME", passenger["PASSENGER_NAME"]},
                                  {"PERSON_CARD_ID", passenger["PERSON_CARD_ID"]}});
        }
        if (passengers.empty() || passengers.size() > 5 ||
            shipBodyText(body, "ticketNum") != std::to_string(passengers.size())) {
            return shipRefusal("乘客人数有误");
        }
        const Json* grade = gradeOf(shipBodyText(body, "gradeId"));
        if (!grade) return shipRefusal("舱位不存在");
        const std::string planId = shipBodyText(body, "planId");
        const Json sailing = sailingOf(planId);
        if (sailing.is_null()) return shipRefusal("航班不存在");

        std::lock_guard lock(mutex_);
        Json order = {
            {"BILL_ID", "SO" + std::to_string(++lastBill_)},
            {"BOOK_TIME", bookingTime()},
            {"BOOKING_NAME", collector["BOOKING_NAME"]},
            {"BOOKING_PHONE", collector["BOOKING_PHONE"]},
            {"BOOKING_ID", collector["BOOKING_ID"]},
            {"BOOK_STATE", kUnpaidState},
            {"COUNT", passengers.size()},
            {"TOTAL", amount(std::strtod(shipBodyText(*grade, "PRICE").c_str(), nullptr), passengers.size())},
            {"payType", ""},
            {"PLAN_ID", planId},
            {"MARK_CODE", ""},
            {"BILLSTATE",
             {{"SEAROUTE_ALISE", sailing["SEAROUTE_ALISE"]}, {"BERTH_NAME", sailing["BERTH_NAME"]},
              {"SHIP_NAME", sailing["SHIP_NAME"]}, {"DEPARTURE_TIME", sailing["DEPARTURE_TIME"]},
              {"BUNK_GRADE_NAME", (*grade)["BUNK_GRADE_NAME"]}, {"BUNK_CODE", ""}, {"BUNK_IFWINDOW", "0"},
              {"BUNK_POS", ""}, {"FACT_PRICE", (*grade)["PRICE"]},
              {"PASSENGER_NAME", passengers.front()["PASSENGER_NAME"]},
              {"PERSON_CARD_ID", passengers.front()["PERSON_CARD_ID"]},
              {"BUNK_GRADE_ID", (*grade)["BUNK_GRADE_ID"]}, {"TICKET_BARCODE", ""}, {"TICKET_ID", ""},
              {"PAY_BOOK_STATE", "0"}}},
            {"PASSENGERLISTS", passengers},
        };
        orders_.push_back({uid, order});
        return shipData(order);
    }

    // payType "1" gives the Alipay order string as "sign", "2" the UnionPay
    // transaction number as "sign" {"sn"}; empty for an order already paid.
    Reply pay(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return shipRefusal("参数错误");
        const std::string payType = shipBodyText(body, "payType");
        if (payType != "1" && payType != "2") return shipRefusal("支付方式有误");
        std::lock_guard lock(mutex_);
        Json* order = find(shipBodyText(body, "BILL_ID"));
        if (!order) return shipRefusal("订单不存在");
        const std::string state = shipBodyText(*order, "BOOK_STATE");
        if (state == kCancelledState) return shipRefusal("订单已取消");
        std::string sign;
        if (state == kUnpaidState) {
            const std::string bill = shipBodyText(*order, "BILL_ID");
            sign = payType == "1" ? "partner=\"qvmarsk\"&out_trade_no=\"" + bill + "\"&total_fee=\"" +
                                        shipBodyText(*order, "TOTAL") + "\"&sign=\"stand-in\""
                                  : "TN" + bill;
            (*order)["BOOK_STATE"] = kPaidState;
            (*order)["payType"] = payType;
        }
        if (payType == "2") return shipData(Json{{"sign", {{"sn", sign}}}});
        return shipData(Json{{"sign", sign}});
    }

    Reply cancel(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return shipRefusal("参数错误");
        std::lock_guard lock(mutex_);
        Json* order = find(shipBodyText(body, "BILL_ID"), shipBodyText(body, "uid"));
        if (!order) return shipRefusal("订单不存在");
        if (shipBodyText(*order, "BOOK_STATE") != kUnpaidState) return shipRefusal("订单不能取消");
        (*order)["BOOK_STATE"] = kCancelledState;
        return shipData(nullptr);
    }

    // The user's orders, newest first.
    Reply list(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        const std::string uid = body.is_object() ? shipBodyText(body, "uid") : std::string();
        if (uid.empty()) return shipRefusal("请先登录");
        std::lock_guard lock(mutex_);
        Json list = Json::array();
        for (auto order = orders_.rbegin(); order != orders_.rend(); ++order) {
            if (order->first == uid) list.push_back(order->second);
        }
        return shipData(list);
    }

private:
    static std::vector<std::string> splitIds(const std::string& text) {
        std::vector<std::string> ids;
        std::size_t start = 0;
        while (start <= text.size() && !text.empty()) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            ids.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
        return ids;
    }

    static const Json* gradeOf(const std::string& gradeId) {
        for (const auto& grade : cabinGrades()) {
            if (shipBodyText(grade, "BUNK_GRADE_ID") == gradeId) return &grade;
        }
        return nullptr;
    }

    // The sailing a plan identifier names ("SP" yyyyMMdd "0" number), with
    // the ports its day was listed for; null when it names none.
    Json sailingOf(const std::string& planId) {
        static const std::regex planForm(R"(SP(\d{4})(\d{2})(\d{2})0(\d))");
        std::smatch parts;
        if (!std::regex_match(planId, parts, planForm)) return nullptr;
        const auto& timetable = timetableFor(std::stoi(parts[3].str()));
        const auto number = static_cast<std::size_t>(std::stoi(parts[4].str()));
        if (number < 1 || number > timetable.size()) return nullptr;
        const Sailing& sailing = timetable[number - 1];
        std::lock_guard lock(mutex_);
        const auto& [from, to] = ports_[planId.substr(2, 8)];
        return Json{{"SHIP_NAME", sailing.ship},
                    {"DEPARTURE_TIME", parts[1].str() + "-" + parts[2].str() + "-" + parts[3].str() + " " + sailing.time},
                    {"SEAROUTE_ALISE", from},
                    {"BERTH_NAME", sailing.namesBerth ? to : std::string()}};
    }

    // The order with the number (of the user, when one is named).
    Json* find(const std::string& billId, const std::string& uid = {}) {
        for (auto& [owner, order] : orders_) {
            if (shipBodyText(order, "BILL_ID") == billId && (uid.empty() || owner == uid)) return &order;
        }
        return nullptr;
    }

    std::shared_ptr<ShipPeopleStore> people_;
    std::mutex mutex_;
    std::map<std::string, std::pair<std::string, std::string>> ports_;
    std::vector<std::pair<std::string, Json>> orders_;
    long lastBill_ = 20270000;
};

}  // namespace

void ShipService::install(Server& server) {
    const std::string base = kShipPath;
    auto store = std::make_shared<ShipPeopleStore>();
    auto orders = std::make_shared<ShipOrderStore>(store);
    server.handle("host.new", "POST", base + "shipsList", [orders](const RecordedRequest& request) {
        orders->rememberPorts(request);
        return sailings(request);
    });
    server.handle("host.new", "POST", base + "shipsDetail", sailingDetail);
    server.handle("host.new", "POST", base + "passengerList",
                  [store](const RecordedRequest& request) { return store->list(kPassengers, request); });
    server.handle("host.new", "POST", base + "ticketsLists",
                  [store](const RecordedRequest& request) { return store->list(kCollectors, request); });
    server.handle("host.new", "POST", base + "passengerAdd",
                  [store](const RecordedRequest& request) { return store->save(kPassengers, request); });
    server.handle("host.new", "POST", base + "ticketsAdd",
                  [store](const RecordedRequest& request) { return store->save(kCollectors, request); });
    // Orders: made, paid, cancelled and listed.
    server.handle("host.new", "POST", base + "orderPay",
                  [orders](const RecordedRequest& request) { return orders->submit(request); });
    server.handle("host.new", "POST", base + "orderPost",
                  [orders](const RecordedRequest& request) { return orders->pay(request); });
    server.handle("host.new", "POST", base + "orderQuxiao",
                  [orders](const RecordedRequest& request) { return orders->cancel(request); });
    server.handle("host.new", "POST", base + "orderMyLists",
                  [orders](const RecordedRequest& request) { return orders->list(request); });
}

}  // namespace backend
