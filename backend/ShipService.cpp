/*
 * Answers a ferry booking client: it lists sailings from fixed timetables, keeps each user's
 * passengers and ticket collectors, and makes, pays, cancels and lists orders. install binds the
 * routes to one shared ShipStore, whose handlers parse the JSON body, refuse bad input with a
 * message, and work inside a state store transaction that they commit before a successful reply
 * that changed something. A listing records the ports of its day, and a later order finds them
 * again through the day inside its plan identifier. Payment status comes from the ledger:
 * findOrder compares an unpaid order with it on each read, so the handlers that load an order
 * through it see a settlement already applied.
 */
#include "backend/ShipService.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Envelope.h"
#include "backend/Payments.h"
#include "backend/RecordedRequest.h"
#include "backend/Reply.h"
#include "backend/Server.h"
#include "backend/StateStore.h"

namespace backend {

namespace {

using Json = nlohmann::json;

constexpr const char* kShipPath = "/systemapi_v38/ship/";

// Reads a field as text whatever its JSON type, so a client may send ticketNum as 2 or "2" and
// both compare equal to "2". A missing key and a null both give an empty string, which the callers
// treat as not given.
std::string shipBodyText(const Json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// The data goes into the envelope as already serialized JSON text, so a null value, as cancel
// passes, arrives there as the text null.
Reply shipData(const Json& data) { return Reply::json(envelope(data.dump())); }
Reply shipRefusal(std::string_view message) { return Reply::json(errorEnvelope(1, message)); }

// ---- sailings ----

struct Sailing {
    const char* ship;
    const char* time;
    // When false, the listing leaves out the "BERTH_NAME" key altogether, while an order for the
    // same sailing carries it as an empty string.
    bool namesBerth;
};

// Three timetables in turn by the day of the month.
const std::vector<Sailing>& timetableFor(int dayOfMonth) {
    static const std::vector<std::vector<Sailing>> timetables = {
        {{"海鸥号", "07:30", true}, {"远航一号", "12:00", true}, {"东海明珠", "16:40", true}},
        {{"远航二号", "08:15", true}, {"海燕号", "14:20", true}},
        {{"东海明珠", "06:50", true}, {"海鸥号", "10:30", true}, {"夜航快线", "21:10", false}},
    };
    // Day 5 gives 5 % 3 = 2 and so the third timetable. The callers pass two parsed digits, so the
    // index is never negative. sailingOf relies on this same choice to find a listed sailing
    // again; changing the rule or the order of the rows makes plan identifiers already handed out
    // name other ships.
    return timetables[static_cast<std::size_t>(dayOfMonth % 3)];
}

Reply sailings(const RecordedRequest& request) {
    // With exceptions turned off, malformed JSON gives a discarded value instead of throwing. That
    // value is not an object, so the check that follows refuses it together with arrays and plain
    // values; the other handlers depend on the same pairing.
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) return shipRefusal("参数错误");
    const std::string day = shipBodyText(body, "departureDate");
    static const std::regex dayForm(R"(\d{4}-\d{2}-(\d{2}))");
    std::smatch parts;
    if (!std::regex_match(day, parts, dayForm)) return shipRefusal("出发日期有误");
    const int dayOfMonth = std::stoi(parts[1].str());
    // Cuts the dashes out by position, which holds because the pattern has fixed the layout:
    // "2027-03-05" becomes "20270305".
    const std::string compact = day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2);
    Json list = Json::array();
    int number = 0;
    for (const auto& sailing : timetableFor(dayOfMonth)) {
        ++number;
        // The second sailing listed for 2027-03-05 gets the plan identifier "SP2027030502": the
        // day, a literal 0 and the position counted from 1. sailingOf takes this form apart again
        // with one digit for the position, so a timetable must not grow beyond nine sailings and
        // both places must change together.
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
    // Static because shipGradeOf hands out pointers into this array, which have to stay valid
    // after the call. The prices are strings, so submit converts them before it multiplies.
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

// The plan identifier only has to be present here: the cabin classes and vehicle fares are the
// same for every sailing, so nothing is looked up in the store.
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
    // The key both finds an existing entry and tells savePerson what to do: with a value it
    // changes that entry, without one it adds a new entry.
    const char* idKey;
    const char* idPrefix;
};

// listOf tells the two kinds apart by the address of this object and not by its content, so
// handlers must pass these constants by reference. A copy of kPassengers would select the
// collectors.
constexpr PeopleKind kPassengers{"PASSENGER_NAME", "PERSON_CARD_ID", "PASSENGER_MOBILE", "PASSENGERID", "P"};
constexpr PeopleKind kCollectors{"BOOKING_NAME", "BOOKING_ID", "BOOKING_PHONE", "BOOKINGID", "B"};

struct UserLists {
    Json passengers = Json::array();
    Json collectors = Json::array();
};

// These strings are the keys under which records and number series lie in the state store, which
// outlives the program. Changing one leaves the records saved under the old name unfound.
constexpr const char* kShipPeopleKind = "ship_people";
constexpr const char* kShipPersonSeries = "ship_person";
constexpr const char* kShipPortsKind = "ship_ports";
// Serves both as the record kind of the orders and as the name of the series their numbers are
// drawn from.
constexpr const char* kShipOrderKind = "ship_order";

// The states an order shows, as the service writes them.
constexpr const char* kUnpaidState = "未支付";
constexpr const char* kPaidState = "已支付";
constexpr const char* kCancelledState = "已取消";

// A fare times a count, as a whole number when it is one.
Json amount(double fare, std::size_t count) {
    // 120 times 3 gives 360.0, which equals its whole part and is returned as an integer, so the
    // JSON reads 360 and not 360.0. A total with a fraction stays a double.
    const double total = fare * static_cast<double>(count);
    const auto whole = static_cast<long long>(total);
    if (static_cast<double>(whole) == total) return whole;
    return total;
}

// The moment an order is made, on the service city's wall clock.
std::string bookingTime(const ServiceClock& clock) {
    const CityTime now = cityTime(timeOf(clock));
    // The text takes 19 characters and the terminating zero, as in "2027-03-05 08:09:10".
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

// Splits at commas: "P1,P2" gives "P1" and "P2". Empty text gives no identifiers, which submit
// refuses as a wrong count, while a trailing comma gives a last empty identifier, which matches no
// passenger and is refused as unknown.
std::vector<std::string> shipPassengerIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        // find returns npos after the last comma; min turns that into the end of the text, so the
        // last piece is cut correctly and start then passes the size and ends the loop.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        ids.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

// Returns a pointer into the static array of cabinGrades, which the caller does not own, or null
// for an unknown class.
const Json* shipGradeOf(const std::string& gradeId) {
    for (const auto& grade : cabinGrades()) {
        if (shipBodyText(grade, "BUNK_GRADE_ID") == gradeId) return &grade;
    }
    return nullptr;
}

// What the ship service keeps, in the server's state store, one transaction
// per request: per user ("uid") the frequent passengers and ticket
// collectors and the orders, and the ports each day's sailings were listed
// for, so an order names them.
//
// An order is made from the user's own collector and passengers and one of
// the cabin classes. Its payment is a payment of the ledger: the payment
// string names it, and the order turns paid only when a payment gateway
// settles it (an order read later is brought up to the ledger's word, so a
// settlement after a restart counts too); a paid order's payment string is
// empty. Cancelled or paid orders cannot be cancelled.
class ShipStore : public std::enable_shared_from_this<ShipStore> {
public:
    ShipStore(std::shared_ptr<PaymentLedger> ledger, ServiceClock clock)
        : ledger_(std::move(ledger)), state_(ledger_->state()), clock_(std::move(clock)) {}

    // ---- frequent passengers and ticket collectors ----

    Reply listPeople(const PeopleKind& kind, const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        const std::string uid = body.is_object() ? shipBodyText(body, "uid") : std::string();
        if (uid.empty()) return shipRefusal("请先登录");
        StateStore::Transaction transaction(*state_);
        // Reading may write: a user seen for the first time gets starting entries here, so even
        // this listing has to commit, or the identifiers it replies with would not be kept.
        UserLists lists = userLists(transaction, uid);
        transaction.commit();
        return shipData(listOf(kind, lists));
    }

    Reply savePerson(const PeopleKind& kind, const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return shipRefusal("参数错误");
        const std::string uid = shipBodyText(body, "uid");
        if (uid.empty()) return shipRefusal("请先登录");
        const std::string name = shipBodyText(body, kind.nameKey);
        const std::string card = shipBodyText(body, kind.cardKey);
        if (name.empty()) return shipRefusal("姓名不能为空");
        static const std::regex cardForm(R"(\d{17}[\dX])");
        // regex_match must cover the whole text, so exactly 18 characters pass, and a lower-case x
        // at the end is refused.
        if (!std::regex_match(card, cardForm)) return shipRefusal("证件号码有误");

        StateStore::Transaction transaction(*state_);
        UserLists lists = userLists(transaction, uid);
        Json& entries = listOf(kind, lists);
        const std::string id = shipBodyText(body, kind.idKey);
        // Points into the array inside lists, so changes through it reach what keepLists writes.
        // For a new entry it is taken only after push_back, since growing the array can move its
        // elements.
        Json* entry = nullptr;
        if (!id.empty()) {
            for (auto& candidate : entries) {
                if (shipBodyText(candidate, kind.idKey) == id) entry = &candidate;
            }
            if (!entry) return shipRefusal("记录不存在");
        } else {
            // Passengers and collectors draw from the same series and differ in the prefix, "P" or
            // "B".
            entries.push_back({{kind.idKey, kind.idPrefix + std::to_string(transaction.next(kShipPersonSeries, 101))}});
            entry = &entries.back();
        }
        (*entry)[kind.nameKey] = name;
        (*entry)[kind.cardKey] = card;
        (*entry)[kind.phoneKey] = shipBodyText(body, kind.phoneKey);
        const Json saved{{kind.idKey, (*entry)[kind.idKey]}};
        keepLists(transaction, uid, lists);
        transaction.commit();
        return shipData(saved);
    }

    // ---- sailings ----

    Reply listSailings(const RecordedRequest& request) {
        // The timetable reply is built first and returned unchanged when it is a refusal, so ports
        // are recorded only for a date that sailings accepted.
        Reply reply = sailings(request);
        const Json body = Json::parse(request.body, nullptr, false);
        if (reply.status != 200 || !body.is_object() || !isRefusalFree(reply)) return reply;
        std::string day = shipBodyText(body, "departureDate");
        // The key becomes the bare eight digits, "20270305", the same text sailingOf cuts out of a
        // plan identifier.
        std::erase(day, '-');
        StateStore::Transaction transaction(*state_);
        transaction.put(kShipPortsKind, day,
                        Json{{"from", shipBodyText(body, "starsite")}, {"to", shipBodyText(body, "endsite")}}.dump());
        transaction.commit();
        return reply;
    }

    // ---- orders ----

    Reply submit(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return shipRefusal("参数错误");
        const std::string uid = shipBodyText(body, "uid");
        if (uid.empty()) return shipRefusal("请先登录");
        StateStore::Transaction transaction(*state_);
        UserLists lists = userLists(transaction, uid);
        // The collector and the passengers are looked up in this user's lists alone, so an
        // identifier belonging to another user counts as unknown. The order stores copies of their
        // details, and later changes to the lists leave it as it was.
        const Json collector = entryOf(lists.collectors, kCollectors, shipBodyText(body, "BOOKINGID"));
        if (collector.is_null()) return shipRefusal("取票人不存在");
        Json passengers = Json::array();
        for (const std::string& id : shipPassengerIds(shipBodyText(body, "PASSENGERID"))) {
            const Json passenger = entryOf(lists.passengers, kPassengers, id);
            if (passenger.is_null()) return shipRefusal("乘客不存在");
            passengers.push_back({{"PASSENGER_NAME", passenger["PASSENGER_NAME"]},
                                  {"PERSON_CARD_ID", passenger["PERSON_CARD_ID"]}});
        }
        // The count is compared as text: two passengers need ticketNum 2 or "2", while "02" is
        // refused.
        if (passengers.empty() || passengers.size() > 5 ||
            shipBodyText(body, "ticketNum") != std::to_string(passengers.size())) {
            return shipRefusal("乘客人数有误");
        }
        const Json* grade = shipGradeOf(shipBodyText(body, "gradeId"));
        if (!grade) return shipRefusal("舱位不存在");
        const std::string planId = shipBodyText(body, "planId");
        // Last of the checks. All of them come before the order number is drawn, so a refused
        // request returns without taking one.
        const Json sailing = sailingOf(transaction, planId);
        if (sailing.is_null()) return shipRefusal("航班不存在");

        Json order = {
            {"BILL_ID", "SO" + std::to_string(transaction.next(kShipOrderKind, 20270001))},
            {"BOOK_TIME", bookingTime(clock_)},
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
        keepLists(transaction, uid, lists);
        keepOrder(transaction, uid, order);
        transaction.commit();
        return shipData(order);
    }

    // payType "1" gives the Alipay order text of the order's payment as
    // "sign", "2" the payment's number (UnionPay's transaction number) as
    // "sign" {"sn"}; empty for an order already paid.
    Reply pay(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return shipRefusal("参数错误");
        const std::string payType = shipBodyText(body, "payType");
        if (payType != "1" && payType != "2") return shipRefusal("支付方式有误");
        std::string paySn;
        {
            // The inner block ends the transaction before the ledger is asked for the Alipay text;
            // only the payment number is carried out of it.
            StateStore::Transaction transaction(*state_);
            auto found = findOrder(transaction, shipBodyText(body, "BILL_ID"));
            if (!found) return shipRefusal("订单不存在");
            auto& [owner, order] = *found;
            const std::string state = shipBodyText(order, "BOOK_STATE");
            if (state == kCancelledState) return shipRefusal("订单已取消");
            // A paid order skips this branch and leaves paySn empty, which gives "sign" as an
            // empty string for payType "1" and {"sn": ""} for "2".
            if (state == kUnpaidState) {
                const std::string bill = shipBodyText(order, "BILL_ID");
                // The ledger takes hundredths: a total of 360 becomes 36000. Rounding matters for
                // fractions, since 0.29 * 100 is slightly below 29 in floating point and a cast
                // would give 28.
                const auto fen = std::llround(order.value("TOTAL", 0.0) * 100);
                // The store owns the ledger, so a callback holding a shared pointer to the store
                // could keep both alive in a circle. The weak pointer avoids that, and the
                // callback does nothing once the store is gone. weak_from_this needs the store to
                // be owned by a shared_ptr, as install arranges.
                const std::weak_ptr<ShipStore> weak = weak_from_this();
                paySn = ledger_->open(transaction, bill, "船票 " + shipBodyText(order["BILLSTATE"], "SHIP_NAME"), fen,
                                      [weak, bill] {
                                          if (auto store = weak.lock()) store->markPaid(bill);
                                      });
                order["payType"] = payType;
                // Written in the same transaction that opened the payment, so one commit covers
                // both the payment and the order's payType.
                keepOrder(transaction, owner, order);
                transaction.commit();
            }
        }
        if (payType == "2") return shipData(Json{{"sign", {{"sn", paySn}}}});
        return shipData(Json{{"sign", paySn.empty() ? std::string() : ledger_->alipayOrderText(paySn)}});
    }

    // Sets no state itself: findOrder already turns the order paid when the ledger holds the
    // payment as settled, and the commit keeps that. Calling it again for a paid order changes
    // nothing.
    void markPaid(const std::string& bill) {
        StateStore::Transaction transaction(*state_);
        if (findOrder(transaction, bill)) transaction.commit();
    }

    Reply cancel(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return shipRefusal("参数错误");
        StateStore::Transaction transaction(*state_);
        auto found = findOrder(transaction, shipBodyText(body, "BILL_ID"));
        // An order of another user gets the same message as an unknown number, so the reply does
        // not tell the two apart.
        if (!found || found->first != shipBodyText(body, "uid")) return shipRefusal("订单不存在");
        auto& [owner, order] = *found;
        // findOrder has compared the order with the ledger by now, so one whose payment was
        // settled in the meantime already reads as paid and is refused here.
        if (shipBodyText(order, "BOOK_STATE") != kUnpaidState) return shipRefusal("订单不能取消");
        order["BOOK_STATE"] = kCancelledState;
        keepOrder(transaction, owner, order);
        transaction.commit();
        return shipData(nullptr);
    }

    // The user's orders, newest first.
    Reply listOrders(const RecordedRequest& request) {
        const Json body = Json::parse(request.body, nullptr, false);
        const std::string uid = body.is_object() ? shipBodyText(body, "uid") : std::string();
        if (uid.empty()) return shipRefusal("请先登录");
        StateStore::Transaction transaction(*state_);
        const auto kept = transaction.allWith(kShipOrderKind, "uid", uid);
        Json list = Json::array();
        // Walks the records backwards, which gives newest first as long as allWith returns them in
        // the order they were made. Each is read again through findOrder, so settled payments
        // show, and the commit after the loop keeps those changes.
        for (auto entry = kept.rbegin(); entry != kept.rend(); ++entry) {
            if (auto found = findOrder(transaction, entry->first)) list.push_back(std::move(found->second));
        }
        transaction.commit();
        return shipData(list);
    }

private:
    static bool isRefusalFree(const Reply& reply) {
        const Json body = Json::parse(reply.body, nullptr, false);
        // A missing errorCode defaults to 1 and so counts as a refusal.
        return body.is_object() && body.value("errorCode", 1) == 0;
    }

    static Json& listOf(const PeopleKind& kind, UserLists& lists) {
        return &kind == &kPassengers ? lists.passengers : lists.collectors;
    }

    // Returns a copy of the first match, or JSON null when there is none; callers must test
    // is_null before reading fields.
    static Json entryOf(const Json& entries, const PeopleKind& kind, const std::string& id) {
        for (const auto& candidate : entries) {
            if (shipBodyText(candidate, kind.idKey) == id) return candidate;
        }
        return nullptr;
    }

    // A user's lists, made with the starting entries on first use (kept by
    // the caller's commit).
    static UserLists userLists(StateStore::Transaction& transaction, const std::string& uid) {
        // A stored document that does not parse to an object is treated like a missing one, and
        // the user gets the starting entries again.
        UserLists lists;
        if (const auto kept = transaction.get(kShipPeopleKind, uid)) {
            const Json document = Json::parse(*kept, nullptr, false);
            if (document.is_object()) {
                lists.passengers = document.value("passengers", Json::array());
                lists.collectors = document.value("collectors", Json::array());
                return lists;
            }
        }
        const char* names[] = {"林海", "周晴", "陈帆", "王岛", "李渡", "赵航"};
        // The 14 fixed digits and 1001 + i make 18, the length savePerson asks for. The loop count
        // has to match the number of names.
        for (std::size_t i = 0; i < 6; ++i) {
            Json entry = {{"PASSENGER_NAME", names[i]},
                          {"PERSON_CARD_ID", "33020019900101" + std::to_string(1001 + i)},
                          {"PASSENGERID", "P" + std::to_string(transaction.next(kShipPersonSeries, 101))}};
            // The fourth passenger gave no mobile.
            if (i != 3) entry["PASSENGER_MOBILE"] = "1380000000" + std::to_string(i);
            lists.passengers.push_back(std::move(entry));
        }
        lists.collectors.push_back({{"BOOKING_NAME", "林海"}, {"BOOKING_PHONE", "13800000000"},
                                    {"BOOKING_ID", "330200199001011001"},
                                    {"BOOKINGID", "B" + std::to_string(transaction.next(kShipPersonSeries, 101))}});
        lists.collectors.push_back({{"BOOKING_NAME", "周晴"}, {"BOOKING_PHONE", "13800000001"},
                                    {"BOOKING_ID", "330200199001011002"},
                                    {"BOOKINGID", "B" + std::to_string(transaction.next(kShipPersonSeries, 101))}});
        // Stored at once, so that after the caller's commit later requests find the same
        // identifiers instead of drawing new ones.
        keepLists(transaction, uid, lists);
        return lists;
    }

    static void keepLists(StateStore::Transaction& transaction, const std::string& uid, const UserLists& lists) {
        transaction.put(kShipPeopleKind, uid, Json{{"passengers", lists.passengers}, {"collectors", lists.collectors}}.dump());
    }

    // Wraps the order with its owner. listOrders selects by the outer "uid" and findOrder reads
    // both keys, so this shape must change in all three together.
    static void keepOrder(StateStore::Transaction& transaction, const std::string& uid, const Json& order) {
        transaction.put(kShipOrderKind, shipBodyText(order, "BILL_ID"), Json{{"uid", uid}, {"order", order}}.dump());
    }

    // The order with the number and its owner, paid when the ledger holds
    // its payment as settled (and kept so, by the caller's commit).
    static std::optional<std::pair<std::string, Json>> findOrder(StateStore::Transaction& transaction,
                                                                 const std::string& billId) {
        if (billId.empty()) return std::nullopt;
        const auto kept = transaction.get(kShipOrderKind, billId);
        if (!kept) return std::nullopt;
        Json document = Json::parse(*kept, nullptr, false);
        if (!document.is_object() || !document.contains("order")) return std::nullopt;
        std::pair found{document.value("uid", ""), document["order"]};
        // Reading can therefore write to the transaction; a caller that wants the paid state
        // stored has to commit.
        settle(transaction, found.first, found.second);
        return found;
    }

    // An unpaid order whose payment the ledger holds as settled turns paid.
    static void settle(StateStore::Transaction& transaction, const std::string& owner, Json& order) {
        // Only unpaid orders are checked against the ledger; paid and cancelled ones are returned
        // as they stand.
        if (shipBodyText(order, "BOOK_STATE") != kUnpaidState) return;
        const auto payment = PaymentLedger::findByOrder(transaction, shipBodyText(order, "BILL_ID"));
        if (!payment || !payment->paid) return;
        order["BOOK_STATE"] = kPaidState;
        keepOrder(transaction, owner, order);
    }

    // The sailing a plan identifier names ("SP" yyyyMMdd "0" number), with
    // the ports its day was listed for; null when it names none.
    static Json sailingOf(StateStore::Transaction& transaction, const std::string& planId) {
        // "SP2027030502" splits into 2027, 03, 05 and 2. Day 5 selects the third timetable and
        // position 2 its second row, the 10:30 sailing, so no sailing has to be stored.
        static const std::regex planForm(R"(SP(\d{4})(\d{2})(\d{2})0(\d))");
        std::smatch parts;
        if (!std::regex_match(planId, parts, planForm)) return nullptr;
        const auto& timetable = timetableFor(std::stoi(parts[3].str()));
        const auto number = static_cast<std::size_t>(std::stoi(parts[4].str()));
        // Positions count from 1, so 0 and numbers past the end of that day's timetable name no
        // sailing. The check also protects the subtraction in the index that follows.
        if (number < 1 || number > timetable.size()) return nullptr;
        const Sailing& sailing = timetable[number - 1];
        // A day without recorded ports reads as an empty object, and the order is then made with
        // empty port names.
        const Json ports = Json::parse(transaction.get(kShipPortsKind, planId.substr(2, 8)).value_or("{}"), nullptr, false);
        const std::string from = ports.is_object() ? ports.value("from", "") : "";
        const std::string to = ports.is_object() ? ports.value("to", "") : "";
        return Json{{"SHIP_NAME", sailing.ship},
                    {"DEPARTURE_TIME", parts[1].str() + "-" + parts[2].str() + "-" + parts[3].str() + " " + sailing.time},
                    {"SEAROUTE_ALISE", from},
                    {"BERTH_NAME", sailing.namesBerth ? to : std::string()}};
    }

    // Must stay declared before state_: members are initialised in declaration order, and state_
    // is taken from ledger_. The ledger must not be null, which install makes sure of.
    std::shared_ptr<PaymentLedger> ledger_;
    std::shared_ptr<StateStore> state_;
    ServiceClock clock_;
};

}  // namespace

void ShipService::install(Server& server, std::shared_ptr<PaymentLedger> ledger, ServiceClock clock) {
    const std::string base = kShipPath;
    // Without a ledger from the caller, one is made over the server's own state store, so orders
    // and payments share the same store and can share a transaction.
    if (!ledger) ledger = std::make_shared<PaymentLedger>(server.state());
    auto store = std::make_shared<ShipStore>(std::move(ledger), std::move(clock));
    // server and base are captured by reference because this helper runs only during install. The
    // registered handler outlives it and therefore holds its own copy of the shared pointer, which
    // keeps the store alive.
    const auto route = [&server, &base, store](const char* name, auto answer) {
        server.handle("host.new", "POST", base + name,
                      [store, answer](const RecordedRequest& request) { return answer(*store, request); });
    };
    route("shipsList", [](ShipStore& ships, const RecordedRequest& request) { return ships.listSailings(request); });
    // Registered directly because its reply needs nothing from the store.
    server.handle("host.new", "POST", base + "shipsDetail", sailingDetail);
    route("passengerList",
          [](ShipStore& ships, const RecordedRequest& request) { return ships.listPeople(kPassengers, request); });
    route("ticketsLists",
          [](ShipStore& ships, const RecordedRequest& request) { return ships.listPeople(kCollectors, request); });
    route("passengerAdd",
          [](ShipStore& ships, const RecordedRequest& request) { return ships.savePerson(kPassengers, request); });
    route("ticketsAdd",
          [](ShipStore& ships, const RecordedRequest& request) { return ships.savePerson(kCollectors, request); });
    // Orders: made, paid, cancelled and listed.
    route("orderPay", [](ShipStore& ships, const RecordedRequest& request) { return ships.submit(request); });
    // The route names are easily mixed up: orderPay makes the order, and orderPost starts its
    // payment.
    route("orderPost", [](ShipStore& ships, const RecordedRequest& request) { return ships.pay(request); });
    route("orderQuxiao", [](ShipStore& ships, const RecordedRequest& request) { return ships.cancel(request); });
    route("orderMyLists", [](ShipStore& ships, const RecordedRequest& request) { return ships.listOrders(request); });
}

}  // namespace backend
