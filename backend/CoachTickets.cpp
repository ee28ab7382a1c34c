/*
 * Answers the coach ticket endpoints on host.new in two envelopes: the order centre's
 * status/msg/data for form posts, and the ticket endpoints' errorCode/errorMsg/data for the rest.
 * CoachTickets::install binds each route either to a free function that replies from the fixed
 * tables or to a method of one shared Store. The Store reads the request, opens a StateStore
 * transaction, turns documents into Order or Passenger values and back, and commits only when it
 * has changed something. Both envelopes work on the same orders, so an order made by confirmOrder
 * also shows up in the centre's list. Payment runs through the ledger: purchase opens a payment
 * with a callback, and state 0 becomes 1 either in that callback or the next time the order is
 * read.
 */
#include "backend/CoachTickets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Payments.h"
#include "backend/Server.h"
#include "backend/StateStore.h"

namespace backend {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kNewRole = "host.new";

// ---- request values ----

std::string pairValue(const FormPairs& pairs, std::string_view key) {
    // The first pair with the name wins. A missing key and an empty value both come back as "", so
    // the handlers' empty() checks cover both cases.
    for (const auto& [name, value] : pairs) {
        if (name == key) return value;
    }
    return {};
}

// A JSON body's member as text (numbers as their digits); "" when missing.
std::string memberText(const Json& body, const char* key) {
    // A client may send 2 or "2" for the same member, and both come back as the text 2. Callers
    // can therefore run atoi or atol on the result without looking at the JSON type.
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return {};
    if (found->is_string()) return found->get<std::string>();
    return found->dump();
}

Json jsonBody(const RecordedRequest& request) {
    // With exceptions switched off, a malformed body parses to a discarded value, which is not an
    // object. It is replaced by {}, so memberText finds nothing and the handler gives its own
    // refusal, such as the one for a missing uid, instead of throwing.
    auto body = Json::parse(request.body, nullptr, false);
    return body.is_object() ? body : Json::object();
}

// ---- replies ----

// The order centre's envelope.
Reply centre(bool success, std::string_view message, Json data = Json::object()) {
    // List handlers pass a Json::array() as data, so a list without entries goes out as [] and not
    // as null or {}. A reply without data carries {}.
    Json body{{"status", success ? 1 : 0}, {"msg", message}, {"data", std::move(data)}};
    return Reply::json(body.dump());
}

// The ticket endpoints' envelope.
Reply engine(int code, std::string_view message, Json data = Json::object()) {
    // The code runs the other way from the centre's status: 0 is success here, while the centre
    // uses 1.
    Json body{{"errorCode", code}, {"errorMsg", message}, {"data", std::move(data)}};
    return Reply::json(body.dump());
}

// ---- fixed data ----

struct Station {
    const char* code;
    const char* name;
};
// The order of both tables matters. The first departure and the first destination are the
// fallbacks in residue, and confirmOrder books from the first departure.
constexpr Station kDepartures[] = {{"DL01", "宁波北站"}, {"DL02", "汽车东站"}};
constexpr Station kDestinations[] = {{"DD01", "杭州"}, {"ZH01", "温州"}, {"JZ01", "台州"}, {"SY01", "上海南"}};

// Looks through departures first, then destinations. An empty or unknown code matches neither
// table, so the caller's fallback name comes back.
std::string stationName(std::string_view code, std::string_view fallback) {
    for (const auto& station : kDepartures) {
        if (code == station.code) return station.name;
    }
    for (const auto& station : kDestinations) {
        if (code == station.code) return station.name;
    }
    return std::string(fallback);
}

// The fare is held in whole cents so that multiplying it by the ticket count stays exact; yuan
// turns it into text only at the end.
struct Schedule {
    const char* code;
    const char* time;
    const char* level;
    long fareCents;
    int seatsLeft;  // -1: the service gives null
};
// Seats left around the few-seats mark (10, 9) and one the service leaves
// null; the last class has five characters, one more than a row shows.
constexpr Schedule kSchedules[] = {{"K1024", "08:30", "大型高级", 4550, 10},
                                   {"K1036", "13:10", "中型中级", 3800, 9},
                                   {"K1052", "17:40", "大型高级车", 4550, -1}};
// The day of the month ("dd" of "yyyy-MM-dd") on which no coach runs.
constexpr std::string_view kDayWithoutCoaches = "15";

// The pointer refers to the constant table and stays valid for the whole run. It is null for an
// unknown or empty code, so callers must test it before use.
const Schedule* findSchedule(std::string_view code) {
    for (const auto& schedule : kSchedules) {
        if (code == schedule.code) return &schedule;
    }
    return nullptr;
}

// 4550 → "45.5", 9100 → "91".
std::string yuan(long cents) {
    // Whole yuan and the rest are written separately. The rest is padded to two digits before a
    // trailing zero is dropped, which keeps 4505 as "45.05"; without the padding it would read
    // "45.5", the text for 4550.
    std::string text = std::to_string(cents / 100);
    const long rest = cents % 100;
    if (rest == 0) return text;
    // Large enough for two digits and the terminator, since the rest of a non-negative amount is
    // at most 99.
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02ld", rest);
    std::string digits = fraction;
    if (digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

// ---- the store ----

enum class PaymentForm { TransactionNumber, CashierToken };

// The passenger does not hold its owner. The uid is kept only in the stored document, where
// findPassenger compares it.
struct Passenger {
    long id = 0;
    std::string name;
    std::string cardno;
    std::string mobile;
};

// The number is the key in the state store, and prices are kept as yuan text. State 0 means
// unpaid, and only from there do purchase and markPaid go on. The preset ticketPassword, gate and
// window are what an order from confirmOrder keeps, while createOrder overwrites them with the
// form's values, even empty ones.
struct Order {
    std::string uid;
    std::string number;
    std::string title;
    std::string stationCode;
    std::string startCode;
    std::string from;
    std::string to;
    std::string reachCode;
    std::string scheduleCode;
    std::string date;
    std::string time;
    std::string tickets;
    std::string seats;
    std::string price;
    std::string totalPrice;
    std::string ticketPassword = "836152";
    std::string gate = "5";
    std::string window = "2";
    std::string submitTime;
    std::string travelNumber;
    int state = 0;
    Passenger passenger;
};

// What a coach order and a passenger are kept as in the state store.
Json coachPassengerDocument(const std::string& uid, const Passenger& passenger) {
    // The uid must stay a top-level member: listPassengers selects by it and findPassenger checks
    // it.
    return Json{{"uid", uid}, {"id", passenger.id}, {"name", passenger.name}, {"cardno", passenger.cardno},
                {"mobile", passenger.mobile}};
}

Passenger coachPassengerOf(const Json& kept) {
    return {kept.value("id", 0L), kept.value("name", ""), kept.value("cardno", ""), kept.value("mobile", "")};
}

// Must name the same members as coachOrderOf. A field added to only one of the two is lost on the
// next read and write, because updateOrder and markPaid load the whole order and store it again.
// The top-level uid is what ordersOf selects by.
Json coachOrderDocument(const Order& order) {
    return Json{{"uid", order.uid},
                {"number", order.number},
                {"title", order.title},
                {"stationCode", order.stationCode},
                {"startCode", order.startCode},
                {"from", order.from},
                {"to", order.to},
                {"reachCode", order.reachCode},
                {"scheduleCode", order.scheduleCode},
                {"date", order.date},
                {"time", order.time},
                {"tickets", order.tickets},
                {"seats", order.seats},
                {"price", order.price},
                {"totalPrice", order.totalPrice},
                {"ticketPassword", order.ticketPassword},
                {"gate", order.gate},
                {"window", order.window},
                {"submitTime", order.submitTime},
                {"travelNumber", order.travelNumber},
                {"state", order.state},
                {"passenger", {{"id", order.passenger.id},
                               {"name", order.passenger.name},
                               {"cardno", order.passenger.cardno},
                               {"mobile", order.passenger.mobile}}}};
}

Order coachOrderOf(const std::string& document) {
    const Json kept = Json::parse(document, nullptr, false);
    Order order;
    // A document that cannot be parsed gives a default Order with an empty number and uid, not an
    // error.
    if (!kept.is_object()) return order;
    // A member missing from the document becomes "", which also replaces the presets that Order
    // gives ticketPassword, gate and window.
    const auto text = [&kept](const char* key) { return kept.value(key, std::string()); };
    order.uid = text("uid");
    order.number = text("number");
    order.title = text("title");
    order.stationCode = text("stationCode");
    order.startCode = text("startCode");
    order.from = text("from");
    order.to = text("to");
    order.reachCode = text("reachCode");
    order.scheduleCode = text("scheduleCode");
    order.date = text("date");
    order.time = text("time");
    order.tickets = text("tickets");
    order.seats = text("seats");
    order.price = text("price");
    order.totalPrice = text("totalPrice");
    order.ticketPassword = text("ticketPassword");
    order.gate = text("gate");
    order.window = text("window");
    order.submitTime = text("submitTime");
    order.travelNumber = text("travelNumber");
    order.state = kept.value("state", 0);
    if (kept.contains("passenger") && kept["passenger"].is_object()) order.passenger = coachPassengerOf(kept["passenger"]);
    return order;
}

// This kind names both the stored orders and the counter from which confirmOrder draws its serial,
// so changing it would cut the program off from orders already stored. The passenger kind serves
// in the same two ways.
constexpr const char* kCoachOrderKind = "coach_order";
constexpr const char* kCoachPassengerKind = "coach_passenger";

// The passenger book and the orders live in the server's state store, one
// transaction per request, so they outlive the program. An order turns paid
// when the ledger settles its payment: the ledger tells the store at once,
// and an order read later (after a restart, when no one is left to be told)
// is brought up to the ledger's word first.
class Store : public std::enable_shared_from_this<Store> {
public:
    // Neither pointer may be null, as the methods use them untested; install sees to the ledger.
    // The object must also be owned by a shared_ptr, or weak_from_this in purchase yields an empty
    // pointer and a settlement never reaches the order.
    Store(std::shared_ptr<PaymentLedger> ledger, std::shared_ptr<StateStore> state)
        : ledger_(std::move(ledger)), state_(std::move(state)) {}

    // ---- the order centre ----

    Reply createOrder(const FormPairs& form) {
        // Here the client brings the order number. The title, reachCode and travelNumber stay
        // empty and the state stays 0, so the order counts as unpaid until updateOrder or a
        // settled payment changes it.
        Order order;
        order.uid = pairValue(form, "uid");
        order.number = pairValue(form, "order_id");
        if (order.uid.empty()) return centre(false, "缺少用户");
        if (order.number.empty()) return centre(false, "缺少订单号");
        order.ticketPassword = pairValue(form, "ticket_password");
        order.scheduleCode = pairValue(form, "bus_number");
        order.stationCode = pairValue(form, "station_code");
        // The form's station_code fills both fields: centreRecord returns stationCode, while
        // engineRecord shows from as the begin station and purchase uses it for a title.
        order.from = order.stationCode;
        order.startCode = pairValue(form, "start_code");
        order.date = pairValue(form, "start_date");
        order.to = pairValue(form, "finish_code");
        order.time = pairValue(form, "start_time");
        order.seats = pairValue(form, "seat_number");
        order.price = pairValue(form, "price");
        order.gate = pairValue(form, "door_number");
        order.window = pairValue(form, "ticket_number");
        order.totalPrice = pairValue(form, "total_price");
        order.tickets = pairValue(form, "total_ticket");
        order.submitTime = pairValue(form, "submit_time");
        // The passenger is copied from the form and has no entry in the passenger book, hence the
        // id 0.
        order.passenger = {0, pairValue(form, "user_name"), pairValue(form, "user_idcard"), pairValue(form, "user_tell")};
        StateStore::Transaction transaction(*state_);
        // The look-up and the write share one transaction. Without this test a repeated order_id
        // would replace the earlier order, including its state. Numbers given out by confirmOrder
        // live under the same kind and are refused here as well.
        if (transaction.get(kCoachOrderKind, order.number)) return centre(false, "订单已存在");
        keep(transaction, order);
        transaction.commit();
        return centre(true, "订单已保存");
    }

    Reply updateOrder(const FormPairs& form) {
        StateStore::Transaction transaction(*state_);
        auto order = findOrder(transaction, pairValue(form, "order_id"));
        if (!order) return centre(false, "订单不存在");
        order->travelNumber = pairValue(form, "travel_number");
        order->state = std::atoi(pairValue(form, "status").c_str());
        keep(transaction, *order);
        transaction.commit();
        return centre(true, "订单已更新");
    }

    Reply deleteOrder(const FormPairs& form) {
        const std::string uid = pairValue(form, "uid");
        const std::string number = pairValue(form, "order_id");
        if (uid.empty()) return centre(false, "缺少用户");
        StateStore::Transaction transaction(*state_);
        const auto order = findOrder(transaction, number);
        // An order of another user gets the same answer as one that does not exist.
        if (!order || order->uid != uid) return centre(false, "订单不存在");
        transaction.remove(kCoachOrderKind, number);
        transaction.commit();
        return centre(true, "订单已删除");
    }

    Reply listOrders(const FormPairs& form) {
        const std::string uid = pairValue(form, "uid");
        if (uid.empty()) return centre(false, "缺少用户");
        Json list = Json::array();
        for (const auto& order : ordersOf(uid)) list.push_back(centreRecord(order));
        return centre(true, "获取成功", std::move(list));
    }

    // The one reply whose Content-Type names no charset, as the service
    // sends it: the body is UTF-8 all the same.
    Reply sendMail(const FormPairs& form) {
        const std::string email = pairValue(form, "email");
        // Only the order's existence is needed, so the transaction ends with this block and the
        // reply is built after it.
        bool known = false;
        {
            StateStore::Transaction transaction(*state_);
            known = findOrder(transaction, pairValue(form, "order_id")).has_value();
        }
        Reply reply;
        if (!known) {
            reply = centre(false, "订单不存在");
        } else if (email.find('@') == std::string::npos) {
            reply = centre(false, "邮箱地址不正确");
        } else {
            reply = centre(true, "车票已发送至 " + email);
        }
        // Set last because each branch above assigns a whole new Reply, which would overwrite a
        // content type set earlier.
        reply.contentType = "application/json";
        return reply;
    }

    // ---- the passenger book ----

    Reply addPassenger(std::string uid, std::string name, std::string cardno, std::string mobile,
                       Reply (*answer)(bool, std::string_view, Json)) {
        // Two endpoints share this method and differ only in their envelope, which arrives as the
        // answer function. Default arguments do not work through a function pointer, so even the
        // refusals pass an empty object for the data.
        if (uid.empty()) return answer(false, "缺少用户", Json::object());
        if (name.empty()) return answer(false, "姓名不能为空", Json::object());
        StateStore::Transaction transaction(*state_);
        const Passenger passenger{static_cast<long>(transaction.next(kCoachPassengerKind, 1001)), std::move(name),
                                  std::move(cardno), std::move(mobile)};
        // The key is the id in decimal text. Look-up, update and removal build it the same way
        // with to_string, so the format has to change in all of them together.
        transaction.put(kCoachPassengerKind, std::to_string(passenger.id), coachPassengerDocument(uid, passenger).dump());
        transaction.commit();
        return answer(true, "添加成功", Json{{"id", passenger.id}});
    }

    Reply deletePassenger(const FormPairs& form) {
        const std::string uid = pairValue(form, "uid");
        const long id = std::atol(pairValue(form, "ids").c_str());
        StateStore::Transaction transaction(*state_);
        // The owner is checked before the removal, since the store's key holds the id alone and
        // would match another user's passenger too.
        if (!findPassenger(transaction, uid, id)) return centre(false, "乘客不存在");
        transaction.remove(kCoachPassengerKind, std::to_string(id));
        transaction.commit();
        return centre(true, "删除成功");
    }

    Reply listPassengers(const FormPairs& form) {
        const std::string uid = pairValue(form, "uid");
        if (uid.empty()) return centre(false, "缺少用户");
        StateStore::Transaction transaction(*state_);
        Json list = Json::array();
        for (const auto& [key, document] : transaction.allWith(kCoachPassengerKind, "uid", uid)) {
            const Passenger passenger = coachPassengerOf(Json::parse(document, nullptr, false));
            // The centre's list gives the id as text and calls the card number idcard, although
            // the document and the update form call it cardno. The reply to addPassenger, by
            // contrast, gives the id as a number.
            list.push_back({{"id", std::to_string(passenger.id)},
                            {"name", passenger.name},
                            {"idcard", passenger.cardno},
                            {"mobile", passenger.mobile}});
        }
        return centre(true, "获取成功", std::move(list));
    }

    Reply updatePassenger(const FormPairs& form) {
        const std::string uid = pairValue(form, "uid");
        StateStore::Transaction transaction(*state_);
        auto passenger = findPassenger(transaction, uid, std::atol(pairValue(form, "id").c_str()));
        if (!passenger) return centre(false, "乘客不存在");
        // All three fields are replaced by what the form holds, so a field left out of the form is
        // stored as "". The id and the owner stay as they were.
        passenger->name = pairValue(form, "name");
        passenger->cardno = pairValue(form, "cardno");
        passenger->mobile = pairValue(form, "mobile");
        transaction.put(kCoachPassengerKind, std::to_string(passenger->id), coachPassengerDocument(uid, *passenger).dump());
        transaction.commit();
        return centre(true, "修改成功");
    }

    // ---- the ticket endpoints ----

    Reply confirmOrder(const Json& body) {
        const std::string uid = memberText(body, "uid");
        if (uid.empty()) return engine(1, "请先登录");
        const Schedule* schedule = findSchedule(memberText(body, "schedulecode"));
        if (!schedule) return engine(1, "班次不存在");
        // Text that is not a number reads as 0 and is refused by the range test that follows, so a
        // missing seatnum needs no check of its own.
        const int count = std::atoi(memberText(body, "seatnum").c_str());
        if (count < 1 || count > 5) return engine(1, "购票数量不正确");
        StateStore::Transaction transaction(*state_);
        // The contacts member holds a single passenger id. The passenger must belong to this uid,
        // whatever the number of tickets.
        const auto passenger = findPassenger(transaction, uid, std::atol(memberText(body, "contacts").c_str()));
        if (!passenger) return engine(1, "乘客不存在");

        Order order;
        order.uid = uid;
        order.date = memberText(body, "departdate");
        // Only the digits of the date go into the two numbers: "2030-05-20" gives 20300520. The
        // date itself is stored as it was sent.
        std::string digits;
        for (const char c : order.date) {
            if (c >= '0' && c <= '9') digits += c;
        }
        // At least four digits, zero-padded.
        std::string serial = std::to_string(transaction.next(kCoachOrderKind, 1));
        // Serial 7 becomes 0007, while 12345 stays whole. With the date 2030-05-20, serial 7 gives
        // the order number CO203005200007 and the travel number DL203005208800000701.
        if (serial.size() < 4) serial.insert(0, 4 - serial.size(), '0');
        order.number = "CO" + digits + serial;
        order.travelNumber = "DL" + digits + "8800" + serial + "01";
        order.from = kDepartures[0].name;
        order.stationCode = kDepartures[0].code;
        order.to = memberText(body, "reachstationName");
        order.reachCode = memberText(body, "reachstationcode");
        order.scheduleCode = schedule->code;
        order.time = schedule->time;
        order.tickets = std::to_string(count);
        // Seats are numbered from 3 upwards and joined with dashes, so three tickets give "3-4-5"
        // and one gives "3".
        for (int seat = 3; seat < 3 + count; ++seat) order.seats += (seat > 3 ? "-" : "") + std::to_string(seat);
        order.price = yuan(schedule->fareCents);
        // The multiplication is done in cents before formatting: two tickets at 4550 make 9100,
        // stored as "91", while price stays "45.5".
        order.totalPrice = yuan(schedule->fareCents * count);
        order.title = "汽车票 " + order.from + "-" + order.to;
        // The order takes its own copy, so later changes to the passenger book, or a removal
        // there, leave it as it was booked.
        order.passenger = *passenger;
        keep(transaction, order);
        transaction.commit();
        return engine(0, "",
                      Json{{"ordersn", order.number},
                           {"ordertitle", order.title},
                           {"beginstation", order.from},
                           {"schedulecode", order.scheduleCode},
                           {"departdate", order.date},
                           {"endstation", order.to},
                           {"departtime", order.time},
                           {"ticketnum", count},
                           {"seatno", order.seats},
                           // One ticket's fare: the client multiplies it by the count.
                           {"fullprice", order.price}});
    }

    // The order's payment in the ledger: UnionPay's transaction number is
    // the payment's number, the cashier takes the order token.
    Reply purchase(const Json& body, PaymentForm form) {
        // Reads the order through settledOrder, so one whose payment the ledger already holds as
        // paid is refused by the state test below and no second payment is opened for it.
        const auto order = settledOrder(memberText(body, "ordersn"));
        if (!order) return engine(1, "订单不存在");
        if (order->state != 0) return engine(1, "订单已支付");
        // The total is stored as text and may come straight from the createOrder form, so it has
        // to convert to an amount above zero before a payment is opened.
        const auto total = fenOfYuan(order->totalPrice);
        if (!total || *total <= 0) return engine(1, "订单金额无效");
        const std::string number = order->number;
        // Orders from createOrder have no title, so one is put together in the same pattern that
        // confirmOrder uses.
        const std::string title = order->title.empty() ? "汽车票 " + order->from + "-" + order->to : order->title;
        // The callback may run long after this request. It holds the Store weakly, because the
        // Store already owns the ledger and a strong pointer kept there would tie the two into a
        // cycle. The number is captured by value for the same reason of lifetime.
        const std::weak_ptr<Store> weak = weak_from_this();
        const std::string paySn = ledger_->open(number, title, *total, [weak, number] {
            if (auto store = weak.lock()) store->markPaid(number);
        });
        return engine(0, "", Json{{"tn", form == PaymentForm::CashierToken ? ledger_->cashierToken(paySn) : paySn}});
    }

    void markPaid(const std::string& number) {
        StateStore::Transaction transaction(*state_);
        auto order = findOrder(transaction, number);
        // Both the ledger's callback and settled can call this for one payment; the second call
        // finds state 1 and writes nothing. A state set through updateOrder is not overwritten
        // either, and an order deleted in the meantime is skipped.
        if (!order || order->state != 0) return;
        order->state = 1;
        keep(transaction, *order);
        transaction.commit();
    }

    Reply listEngineOrders(const Json& body) {
        const std::string uid = memberText(body, "uid");
        if (uid.empty()) return engine(1, "请先登录");
        Json list = Json::array();
        for (const auto& order : ordersOf(uid)) list.push_back(engineRecord(order));
        return engine(0, "获取成功", std::move(list));
    }

    Reply engineOrder(const Json& body) {
        const auto order = settledOrder(memberText(body, "ordersn"));
        if (!order) return engine(1, "订单不存在");
        Json record = engineRecord(*order);
        // Only the single-order reply carries routename; the list sends the plain engineRecord.
        record["routename"] = order->from + "-" + order->to;
        return engine(0, "获取成功", std::move(record));
    }

private:
    static void keep(StateStore::Transaction& transaction, const Order& order) {
        // Writes the whole order under its number, replacing what was there. The caller still has
        // to commit.
        transaction.put(kCoachOrderKind, order.number, coachOrderDocument(order).dump());
    }

    static std::optional<Order> findOrder(StateStore::Transaction& transaction, const std::string& number) {
        // A request without an order number ends here as not found, before the store is asked.
        if (number.empty()) return std::nullopt;
        const auto document = transaction.get(kCoachOrderKind, number);
        if (!document) return std::nullopt;
        return coachOrderOf(*document);
    }

    static std::optional<Passenger> findPassenger(StateStore::Transaction& transaction, const std::string& uid,
                                                  long id) {
        const auto document = transaction.get(kCoachPassengerKind, std::to_string(id));
        if (!document) return std::nullopt;
        const Json kept = Json::parse(*document, nullptr, false);
        // A document with another uid counts as missing, so callers report both cases alike.
        if (!kept.is_object() || kept.value("uid", "") != uid) return std::nullopt;
        return coachPassengerOf(kept);
    }

    // An unpaid order whose payment the ledger holds as settled is marked
    // paid before it is shown: the settlement may have come while no one
    // was listening (the program restarted between the payment's opening
    // and its settlement).
    Order settled(Order order) {
        // Only state 0 is compared with the ledger. Any other state stands as stored, and the
        // ledger is not asked.
        if (order.state != 0) return order;
        const auto payment = ledger_->findByOrder(order.number);
        if (!payment || !payment->paid) return order;
        markPaid(order.number);
        // markPaid changes the stored order, while this copy was read earlier; it needs the new
        // state too, or the reply would still show the order as unpaid.
        order.state = 1;
        return order;
    }

    std::optional<Order> settledOrder(const std::string& number) {
        // The order is read in a block of its own so that the transaction has ended before settled
        // runs, because markPaid opens another one on the same store.
        std::optional<Order> order;
        {
            StateStore::Transaction transaction(*state_);
            order = findOrder(transaction, number);
        }
        if (order) order = settled(std::move(*order));
        return order;
    }

    std::vector<Order> ordersOf(const std::string& uid) {
        std::vector<Order> orders;
        {
            StateStore::Transaction transaction(*state_);
            for (const auto& [number, document] : transaction.allWith(kCoachOrderKind, "uid", uid)) {
                orders.push_back(coachOrderOf(document));
            }
        }
        // Runs after the block above for the same reason as in settledOrder: each order that turns
        // out to be paid is written in its own transaction.
        for (auto& order : orders) order = settled(std::move(order));
        return orders;
    }

    static Json centreRecord(const Order& order) {
        // The names mirror the createOrder form, so a client gets its values back under the names
        // it sent: finish_code is the order's to, door_number its gate and ticket_number its
        // window. For an order from confirmOrder, finish_code therefore holds the station's name.
        return Json{{"order_id", order.number},        {"ticket_password", order.ticketPassword},
                    {"bus_number", order.scheduleCode}, {"station_code", order.stationCode},
                    {"start_code", order.startCode},    {"start_date", order.date},
                    {"finish_code", order.to},          {"start_time", order.time},
                    {"seat_number", order.seats},       {"price", order.price},
                    {"door_number", order.gate},        {"ticket_number", order.window},
                    {"status", order.state},            {"total_price", order.totalPrice},
                    {"total_ticket", order.tickets},    {"submit_time", order.submitTime},
                    {"user_name", order.passenger.name}, {"user_idcard", order.passenger.cardno},
                    {"user_tell", order.passenger.mobile}, {"travel_number", order.travelNumber}};
    }

    // "fullprice" is one ticket's fare (the client multiplies it by
    // "seatnum"); an order recorded without a passenger has no "contacts".
    static Json engineRecord(const Order& order) {
        Json record{{"order_sn", order.number},
                    {"fullprice", order.price},
                    {"seatnum", order.tickets},
                    {"schedulecode", order.scheduleCode},
                    {"ordertitle", order.title},
                    {"departdate", order.date},
                    {"departtime", order.time},
                    {"beginstation", order.from},
                    {"endstation", order.to}};
        if (!order.passenger.name.empty()) {
            // The explicit array call keeps contacts a list with one object in it; the client gets
            // a list even though an order has a single passenger.
            record["contacts"] = Json::array({{{"name", order.passenger.name},
                                               {"cardno", order.passenger.cardno},
                                               {"mobile", order.passenger.mobile}}});
        }
        // orderno is the travel number, not the order's own number, which goes out as order_sn and
        // is what purchase and engineOrder expect as ordersn.
        record["orderno"] = order.travelNumber;
        record["verificationcode"] = order.ticketPassword;
        record["ticketentrance"] = order.gate + "号检票口";
        record["seatno"] = order.seats;
        record["state"] = order.state;
        return record;
    }

    std::shared_ptr<PaymentLedger> ledger_;
    std::shared_ptr<StateStore> state_;
};

Reply centreAnswer(bool success, std::string_view message, Json data) { return centre(success, message, std::move(data)); }
// The ticket endpoints say nothing on success: any other "errorMsg" than ""
// or "获取成功" counts as a refusal on the client.
Reply engineAnswer(bool success, std::string_view message, Json data) {
    return engine(success ? 0 : 1, success ? "" : message, std::move(data));
}

// ---- the ticket endpoints without state ----

Reply departures(const RecordedRequest&) {
    Json list = Json::array();
    for (const auto& station : kDepartures) list.push_back({{"stationcode", station.code}, {"name", station.name}});
    return engine(0, "获取成功", std::move(list));
}

Reply destinations(const RecordedRequest& request) {
    const std::string keywords = pairValue(request.queryPairs(), "keywd");
    Json list = Json::array();
    for (const auto& station : kDestinations) {
        // An empty keyword is found at position 0 of any name, so a request without keywd lists
        // all the destinations. Otherwise any part of the name matches: "州" gives 杭州, 温州 and 台州
        // but not 上海南.
        if (std::string_view(station.name).find(keywords) == std::string_view::npos) continue;
        list.push_back({{"stationcode", station.code}, {"name", station.name}});
    }
    return engine(0, "获取成功", std::move(list));
}

Reply residue(const RecordedRequest& request) {
    const FormPairs query = request.queryPairs();
    const std::string date = pairValue(query, "departdate");
    if (date.empty()) return engine(1, "缺少日期");
    const std::string from = stationName(pairValue(query, "startstncode"), kDepartures[0].name);
    const std::string reach = pairValue(query, "reachstation");
    const std::string to = stationName(reach, kDestinations[0].name);
    Json list = Json::array();
    // The length test comes first because substr(8) throws on a text shorter than eight
    // characters. "2030-05-15" leaves "15" and gets a successful reply with an empty list.
    if (date.size() == 10 && std::string_view(date).substr(8) == kDayWithoutCoaches) {
        return engine(0, "获取成功", std::move(list));
    }
    for (const auto& schedule : kSchedules) {
        // The seats start as null and are replaced below only when the table has a count, so -1
        // never reaches the client. Since the JSON type keeps insertion order, the member holds
        // its place among the others either way.
        Json record{{"beginstation", from},
                    {"endstation", to},
                    {"departdate", date},
                    {"departtime", schedule.time},
                    {"remainseats", nullptr},
                    {"vehiclelvl", schedule.level},
                    {"fullprice", yuan(schedule.fareCents)},
                    {"schedulecode", schedule.code},
                    {"reachstationcode", reach.empty() ? kDestinations[0].code : reach}};
        if (schedule.seatsLeft >= 0) record["remainseats"] = schedule.seatsLeft;
        list.push_back(std::move(record));
    }
    return engine(0, "获取成功", std::move(list));
}

// The coach orders' server clock: the backend's own time, in whole seconds
// since 1970.
Reply serverTime(const RecordedRequest&) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return engine(0, "", Json{{"time", seconds.count()}});
}

}  // namespace

// Without a ledger from the caller, one is made on the server's own state store, the same store
// that holds the orders. The handlers capture the Store by shared_ptr, which keeps it alive after
// this function returns.
void CoachTickets::install(Server& server, std::shared_ptr<PaymentLedger> ledger) {
    auto store = std::make_shared<Store>(ledger ? std::move(ledger) : std::make_shared<PaymentLedger>(server.state()),
                                         server.state());
    // Binds a form endpoint to a Store method through a member pointer. The server reference is
    // used only while the routes are being registered; the inner handler captures just the store
    // and the method.
    const auto form = [&server, store](const char* path, Reply (Store::*answer)(const FormPairs&)) {
        server.handle(kNewRole, "POST", std::string("/serviceapi/coach/") + path,
                      [store, answer](const RecordedRequest& request) { return ((*store).*answer)(request.formPairs()); });
    };
    form("order/create", &Store::createOrder);
    form("order/update", &Store::updateOrder);
    form("order/delete", &Store::deleteOrder);
    form("order/list", &Store::listOrders);
    form("order/sendmail", &Store::sendMail);
    form("deleteContacts", &Store::deletePassenger);
    form("getContacts", &Store::listPassengers);
    form("updateContacts", &Store::updatePassenger);
    // Registered apart from the form helper because addPassenger takes separate values and an
    // envelope function, not the form pairs.
    server.handle(kNewRole, "POST", "/serviceapi/coach/addContacts", [store](const RecordedRequest& request) {
        const FormPairs pairs = request.formPairs();
        return store->addPassenger(pairValue(pairs, "uid"), pairValue(pairs, "name"), pairValue(pairs, "cardno"),
                                   pairValue(pairs, "mobile"), centreAnswer);
    });

    server.handle(kNewRole, "GET", "/serviceapi/coach/beginstation", departures);
    server.handle(kNewRole, "GET", "/serviceapi/coach/getStations", destinations);
    server.handle(kNewRole, "GET", "/serviceapi/coach/residueQuery", residue);
    server.handle(kNewRole, "POST", "/serviceapi/coach/confirmOrder",
                  [store](const RecordedRequest& request) { return store->confirmOrder(jsonBody(request)); });
    server.handle(kNewRole, "POST", "/coach/main/addContacts", [store](const RecordedRequest& request) {
        const Json body = jsonBody(request);
        return store->addPassenger(memberText(body, "uid"), memberText(body, "name"), memberText(body, "cardno"),
                                   memberText(body, "mobile"), engineAnswer);
    });
    // The two purchase routes differ only in what tn holds: the payment's number here, a cashier
    // token made from that number on the next route.
    server.handle(kNewRole, "POST", "/pay/sandpay/purchase",
                  [store](const RecordedRequest& request) { return store->purchase(jsonBody(request), PaymentForm::TransactionNumber); });
    server.handle(kNewRole, "POST", "/pay/norvektpay/purchase",
                  [store](const RecordedRequest& request) { return store->purchase(jsonBody(request), PaymentForm::CashierToken); });
    server.handle(kNewRole, "POST", "/pay/main/coachorderlist",
                  [store](const RecordedRequest& request) { return store->listEngineOrders(jsonBody(request)); });
    server.handle(kNewRole, "POST", "/pay/main/coachorder",
                  [store](const RecordedRequest& request) { return store->engineOrder(jsonBody(request)); });

    // The coach order form's server clock.
    server.handle(kNewRole, "POST", "/serviceapi/coach/servertime", serverTime);
}

}  // namespace backend
