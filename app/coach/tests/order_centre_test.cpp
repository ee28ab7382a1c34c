// The order centre's client: every form post as sent, its results for
// answers, refusals and transfer failures, the order refresh against the
// operator, the favourite passenger and the UnionPay plug-in.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <functional>

#include "CoachFixture.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "backend/CoachTickets.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/controllers/ViewController.h"

using namespace coach_test;

namespace {

constexpr std::string_view kUser = "8801";
// Compared with the whole header, so the charset and its spelling are part of what is checked.
constexpr std::string_view kFormType = "application/x-www-form-urlencoded; charset=utf-8";

// Adds the order centre to the server of CoachTest, so a test can let both services answer and
// tell their requests apart.
class OrderCentreTest : public CoachTest {
protected:
    OrderCentreTest() { backend::CoachTickets::install(server); }
    // The manager and the payment client are shared objects that outlive a test. Releasing one and
    // resetting the other keeps a filter, a message, a delegate or old transactions from showing
    // up in the next test.
    ~OrderCentreTest() override {
        bus_tickets_OrderMgr::releaseInstance();
        sdk::UnionPayClient::shared().resetForTesting();
    }

    using CoachTest::onWorker;
    // Lets calls that answer with a bool go without a template argument. The using declaration
    // above is needed because this overload would otherwise hide the inherited template; the
    // explicit bool selects that template, so the function does not call itself.
    bool onWorker(const std::function<bool()>& request) { return onWorker<bool>(request); }

    // The requests to the host.new paths under "/serviceapi/coach/", in order.
    std::vector<backend::RecordedRequest> centreRequests() const {
        // The filter goes by the server role alone. Requests to the operator are left out, and a
        // test that wants one particular path still has to compare it.
        std::vector<backend::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.role == "host.new") found.push_back(request);
        }
        return found;
    }

    // A departure `hours` from now, as the order centre writes it.
    static std::pair<std::string, std::string> departureIn(double hours) {
        // Negative hours give a departure in the past: -24 is 86400 seconds ago. The time is
        // written to the minute, so the seconds are lost.
        const base::Date when = rt::now() + hours * 3600.0;
        return {fnd::DateFormatter("yyyy-MM-dd").stringFromDate(when), fnd::DateFormatter("HH:mm").stringFromDate(when)};
    }

    // Member initialisers run before the constructor's body, so both managers are fetched before
    // the order centre is installed on the server.
    std::shared_ptr<bus_tickets_OrderMgr> manager = bus_tickets_OrderMgr::instance();
    std::shared_ptr<bus_tickets_CoreMgr> operatorClient = bus_tickets_CoreMgr::instance();
};

// The values match what the bodies below expect: two tickets at 45.5 make 91, gate becomes
// door_number and ticketWindow becomes ticket_number. The status and the travel number are not
// set; they come with a later update.
bus_tickets_order_center_orderdetail placedOrder() {
    bus_tickets_order_center_orderdetail order;
    order.orderNumber = "DL202403150001";
    order.ticketPwd = "836152";
    order.busNumber = "K1024";
    order.fromSite = "宁波北站";
    order.startSite = "宁波北站";
    order.startDate = "2024-03-05";
    order.destName = "杭州";
    // The hour has a single digit, which makes the normalising visible: the create request has to
    // say 08:30.
    order.startTime = "8:30";
    order.seatNumber = "3-4";
    order.price = "45.5";
    order.gate = "5";
    order.ticketWindow = "2";
    order.totalPrice = "91";
    order.totalTicket = "2";
    order.userName = "张三";
    order.userIdCard = "21020219900101123X";
    order.userTell = "13800000000";
    return order;
}

// The id is optional because a new passenger gets one only from the centre. The name contains
// spaces and an ampersand, which would break a form body if they were not encoded.
bus_tickets_link_person passenger(std::optional<std::string> id) {
    bus_tickets_link_person person;
    person.personId = std::move(id);
    person.name = "李四 & 王五";
    person.idcard = "210202198805051234";
    person.mobile = "13900000000";
    return person;
}

// ---- the form posts ----

TEST_F(OrderCentreTest, EveryRequestIsAFormPostInTableOrder) {
    // Stops the clock at a known instant, because the create request carries the time of sending:
    // 1710000000.123 seconds is expected as submit_time=1710000000123, in milliseconds.
    loop.setNow(base::Date::fromTimeIntervalSince1970(1710000000.123));
    struct Case {
        std::string name;
        std::function<void()> send;
        std::string path;
        std::string body;
    };
    const std::string uid(kUser);
    const Case cases[] = {
        {"create", [&] { manager->createOrder(placedOrder(), uid); }, "/serviceapi/coach/order/create",
         "uid=8801&order_id=DL202403150001&ticket_password=836152&bus_number=K1024"
         "&station_code=%E5%AE%81%E6%B3%A2%E5%8C%97%E7%AB%99&start_code=%E5%AE%81%E6%B3%A2%E5%8C%97%E7%AB%99"
         "&start_date=2024-03-05&finish_code=%E6%9D%AD%E5%B7%9E&start_time=08%3A30&seat_number=3-4&price=45.5"
         "&door_number=5&ticket_number=2&total_price=91&total_ticket=2&submit_time=1710000000123"
         "&user_name=%E5%BC%A0%E4%B8%89&user_idcard=21020219900101123X&user_tell=13800000000"},
        {"update", [&] { manager->updateOrderWithOrderId("DL202403150001", "DL2024031588000101", 3); },
         "/serviceapi/coach/order/update", "order_id=DL202403150001&travel_number=DL2024031588000101&status=3"},
        {"delete", [&] { manager->deleteOrderByOrderId("DL202403150001", uid); }, "/serviceapi/coach/order/delete",
         "order_id=DL202403150001&uid=8801"},
        {"list", [&] { manager->loadOrdersWithUserId(uid); }, "/serviceapi/coach/order/list", "uid=8801"},
        {"mail", [&] { manager->sendmailWithUserId(uid, "DL202403150001", "a+b@mail.test"); },
         "/serviceapi/coach/order/sendmail", "order_id=DL202403150001&uid=8801&email=a%2Bb%40mail.test"},
        {"add passenger",
         [&] { manager->createLinkPersonWithName("李四 & 王五", "13900000000", "210202198805051234", uid); },
         "/serviceapi/coach/addContacts",
         "uid=8801&name=%E6%9D%8E%E5%9B%9B%20%26%20%E7%8E%8B%E4%BA%94&mobile=13900000000&cardno=210202198805051234"},
        {"delete passenger", [&] { manager->deleteLinkPersonWithPersonId("1001", uid); },
         "/serviceapi/coach/deleteContacts", "ids=1001&uid=8801"},
        {"passengers", [&] { manager->loadLinkPersonsByUserId(uid); }, "/serviceapi/coach/getContacts", "uid=8801"},
        {"update passenger", [&] { manager->updateLinkPerson(passenger("1001"), uid); },
         "/serviceapi/coach/updateContacts",
         "id=1001&name=%E6%9D%8E%E5%9B%9B%20%26%20%E7%8E%8B%E4%BA%94&cardno=210202198805051234"
         "&mobile=13900000000&uid=8801"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        // The result of the call is ignored; only the request it sends is of interest, whether or
        // not the centre accepts it.
        onWorker([&] {
            c.send();
            return true;
        });
        const auto sent = centreRequests();
        // Exactly one request per operation: none of them asks the centre for anything before or
        // after its post.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].target, c.path);
        EXPECT_EQ(sent[0].header("Content-Type"), kFormType);
        EXPECT_EQ(sent[0].body, c.body);
    }
}

// The counterpart of the create case above, where 8:30 was turned into 08:30. Slashes in the date
// and seconds in the time do not fit the expected forms, and the values are passed on instead of
// being dropped or emptied.
TEST_F(OrderCentreTest, ADepartureThatCannotBeNormalisedIsSentAsTheOperatorGaveIt) {
    auto order = placedOrder();
    order.startDate = "2024/03/15";
    order.startTime = "08:05:30";
    server.clearLog();
    ASSERT_TRUE(onWorker([&] { return manager->createOrder(order, std::string(kUser)); }));
    const auto sent = centreRequests();
    ASSERT_EQ(sent.size(), 1u);
    // The ampersands on both sides make sure the whole value is matched and not just the start of
    // a longer one.
    EXPECT_NE(sent[0].body.find("&start_date=2024%2F03%2F15&"), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[0].body.find("&start_time=08%3A05%3A30&"), std::string::npos) << sent[0].body;
}

TEST_F(OrderCentreTest, WithoutNetworkEveryRequestFailsWithTheNetworkMessage) {
    net::URLStubs::setNetworkState(net::NetworkState::Down);
    const std::string uid(kUser);
    EXPECT_FALSE(onWorker([&] { return manager->deleteOrderByOrderId("DL202403150001", uid); }));
    EXPECT_EQ(manager->lastMessage(), "网络连接失败");

    // Cleared first, so that the check after the next call can't be met by the message the delete
    // left behind.
    manager->setLastMessage(std::nullopt);
    // A failed transfer gives no list at all, whereas a refusal by the centre gives an empty one.
    // Callers can tell the two apart by that.
    EXPECT_FALSE(onWorker<std::optional<std::vector<bus_tickets_order_center_orderdetail>>>(
        [&] { return manager->loadOrdersWithUserId(uid); }));
    EXPECT_EQ(manager->lastMessage(), "网络连接失败");
    EXPECT_FALSE(onWorker<std::optional<std::vector<bus_tickets_link_person>>>(
        [&] { return manager->loadLinkPersonsByUserId(uid); }));
    EXPECT_FALSE(onWorker<std::optional<std::string>>(
        [&] { return manager->createLinkPersonWithName("李四", "139", "2102", uid); }));
    // The requests failed before anything reached the server.
    EXPECT_TRUE(centreRequests().empty());
}

TEST_F(OrderCentreTest, ARefusalLeavesTheCentresMessage) {
    const std::string uid(kUser);
    EXPECT_FALSE(onWorker([&] { return manager->deleteOrderByOrderId("NOPE", uid); }));
    EXPECT_EQ(manager->lastMessage(), "订单不存在");

    // A refused list is empty, not missing; a refused passenger has no id.
    const auto orders = onWorker<std::optional<std::vector<bus_tickets_order_center_orderdetail>>>(
        [&] { return manager->loadOrdersWithUserId(std::nullopt); });
    // Fatal, because the next line dereferences the list.
    ASSERT_TRUE(orders);
    EXPECT_TRUE(orders->empty());
    EXPECT_EQ(manager->lastMessage(), "缺少用户");
    EXPECT_FALSE(onWorker<std::optional<std::string>>(
        [&] { return manager->createLinkPersonWithName(std::nullopt, "139", "2102", uid); }));
    EXPECT_EQ(manager->lastMessage(), "姓名不能为空");

    // A body that is not JSON is a refusal without a message.
    server.route("host.new", "POST", "/serviceapi/coach/order/update", backend::Reply::html("<html>维护中</html>"));
    EXPECT_FALSE(onWorker([&] { return manager->updateOrderWithOrderId("DL1", "T1", 1); }));
    // The previous refusal had set a message. Finding none here shows that a reply without one
    // clears the old text, so a screen does not show the reason of an earlier call.
    EXPECT_EQ(manager->lastMessage(), std::nullopt);
}

TEST_F(OrderCentreTest, AReplyWithoutACharsetIsReadAsUtf8) {
    const std::string uid(kUser);
    // Both mails name this order, so it is placed first and the first mail can be refused for its
    // address alone.
    ASSERT_TRUE(onWorker([&] { return manager->createOrder(placedOrder(), uid); }));
    // The mail replies name no charset; their Chinese message arrives as sent.
    EXPECT_FALSE(onWorker([&] { return manager->sendmailWithUserId(uid, "DL202403150001", "no address"); }));
    EXPECT_EQ(manager->lastMessage(), "邮箱地址不正确");
    EXPECT_TRUE(onWorker([&] { return manager->sendmailWithUserId(uid, "DL202403150001", "zs@mail.test"); }));
    // The message is stored after a success as well, not only after a refusal.
    EXPECT_EQ(manager->lastMessage(), "车票已发送至 zs@mail.test");
    ASSERT_FALSE(centreRequests().empty());
}

// Follows one order and one passenger from creation to deletion. Each step builds on what the
// centre stored in the step before, so the order of the calls matters.
TEST_F(OrderCentreTest, OrdersAndPassengersGoThroughTheCentre) {
    const std::string uid(kUser);
    ASSERT_TRUE(onWorker([&] { return manager->createOrder(placedOrder(), uid); }));
    ASSERT_TRUE(onWorker([&] { return manager->updateOrderWithOrderId("DL202403150001", "DL2024031588000101", 1); }));
    auto orders = onWorker<std::optional<std::vector<bus_tickets_order_center_orderdetail>>>(
        [&] { return manager->loadOrdersWithUserId(uid); });
    ASSERT_TRUE(orders);
    ASSERT_EQ(orders->size(), 1u);
    EXPECT_EQ(orders->front().orderNumber, "DL202403150001");
    // The status and the travel number come from the update, the other fields from the create
    // request; the list has to show both together.
    EXPECT_EQ(orders->front().status, 1);
    EXPECT_EQ(orders->front().startDate, "2024-03-05");
    EXPECT_EQ(orders->front().userName, "张三");
    EXPECT_EQ(orders->front().travelNumber, "DL2024031588000101");
    EXPECT_TRUE(onWorker([&] { return manager->deleteOrderByOrderId("DL202403150001", uid); }));
    orders = onWorker<std::optional<std::vector<bus_tickets_order_center_orderdetail>>>(
        [&] { return manager->loadOrdersWithUserId(uid); });
    ASSERT_TRUE(orders);
    // After the last order is deleted the list is present but empty, the same form a refusal
    // takes; lastMessage is what holds the reason in that case.
    EXPECT_TRUE(orders->empty());

    const auto id = onWorker<std::optional<std::string>>(
        [&] { return manager->createLinkPersonWithName("李四", "13900000000", "210202198805051234", uid); });
    ASSERT_TRUE(id);
    // The passenger was created as "李四" and is now given a longer name with an ampersand, so
    // reading it back shows both that the update took effect and that the encoding survives the
    // round trip.
    auto changed = passenger(id);
    EXPECT_TRUE(onWorker([&] { return manager->updateLinkPerson(changed, uid); }));
    auto book = onWorker<std::optional<std::vector<bus_tickets_link_person>>>(
        [&] { return manager->loadLinkPersonsByUserId(uid); });
    ASSERT_TRUE(book);
    ASSERT_EQ(book->size(), 1u);
    EXPECT_EQ(book->front().personId, id);
    EXPECT_EQ(book->front().name, "李四 & 王五");
    EXPECT_EQ(book->front().idcard, "210202198805051234");
    // The id handed out on creation is the key for the update and the deletion.
    EXPECT_TRUE(onWorker([&] { return manager->deleteLinkPersonWithPersonId(*id, uid); }));
    book = onWorker<std::optional<std::vector<bus_tickets_link_person>>>(
        [&] { return manager->loadLinkPersonsByUserId(uid); });
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->empty());
}

// ---- the refresh ----

TEST_F(OrderCentreTest, TheRefreshChecksOrdersAgainstTheOperator) {
    // One order as it goes in, together with what the operator would say about it if asked.
    struct Order {
        std::string number;
        std::int32_t status;
        double departsInHours;         // NaN: a departure that does not parse
        std::optional<int> operatorSays;  // none: the operator refuses the query
    };
    struct Case {
        std::string name;
        std::int32_t filterType;
        bus_tickets_OrderMgr::NeedUpdateStatus update;
        std::vector<Order> orders;
        std::vector<std::string> kept;
        // The states of all orders put in, in their original order, not just of those that are
        // kept.
        std::vector<std::int32_t> statesAfter;
        std::vector<std::string> updatesSent;  // the update bodies told to the centre
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto kKeep = bus_tickets_OrderMgr::NeedUpdateStatus::No;
    constexpr auto kTell = bus_tickets_OrderMgr::NeedUpdateStatus::Yes;
    // In these cases filter 1 keeps orders in state 3, filter 2 those in state 0 and filter 3
    // keeps them all, each judged after the check. LEFT goes in as 1 and departed a day ago, so it
    // becomes 3 although the operator still says 1. PAIDNOW goes from 0 to 1 and so falls out of
    // the unpaid list. For CHANGED one update is sent, for SAME none.
    const std::vector<Case> cases = {
        {"paid: the one that left yesterday is finished, tomorrow's still paid is left out",
         1, kKeep,
         {{"LEFT", 1, -24, 1}, {"TOMORROW", 1, 24, 1}},
         {"LEFT"}, {3, 1}, {}},
        {"unpaid: only state 0 after the check", 2, kKeep,
         {{"STILL", 0, 24, 0}, {"PAIDNOW", 0, 24, 1}, {"PAID", 1, 24, 1}, {"DONE", 3, -24, 3}},
         {"STILL"}, {0, 1, 1, 3}, {}},
        {"a failed operator query leaves the state", 3, kKeep,
         {{"UNKNOWN", 0, 24, std::nullopt}, {"FINE", 1, 24, 1}},
         {"UNKNOWN", "FINE"}, {0, 1}, {}},
        {"with the update flag the centre is told of a change", 3, kTell,
         {{"CHANGED", 0, 24, 1}, {"SAME", 1, 24, 1}},
         {"CHANGED", "SAME"}, {1, 1}, {"order_id=CHANGED&travel_number=T-CHANGED&status=1"}},
        {"a departure that does not parse is checked, not taken as gone", 1, kKeep,
         {{"GARBLED", 1, nan, 3}},
         {"GARBLED"}, {3}, {}},
        {"a departure that does not parse keeps a paid state", 1, kKeep,
         {{"GARBLED2", 1, nan, 1}},
         {}, {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bus_tickets_order_center_orderdetail> orders;
        for (const Order& o : c.orders) {
            bus_tickets_order_center_orderdetail order;
            order.orderNumber = o.number;
            // Gives each order a travel number that can be recognised in the update body expected
            // above.
            order.travelNumber = "T-" + o.number;
            order.status = o.status;
            // NaN marks the unreadable departure and has to be tested with isnan, as it does not
            // compare equal even to itself. The two texts below match neither the date nor the
            // time format.
            if (std::isnan(o.departsInHours)) {
                order.startDate = "明天";
                order.startTime = "8点半";
            } else {
                const auto [date, time] = departureIn(o.departsInHours);
                order.startDate = date;
                order.startTime = time;
            }
            // An empty optional makes the operator refuse the query for this order, which must
            // leave its state as it was.
            coachOperator->setOrderState(o.number, o.operatorSays);
            orders.push_back(order);
        }
        manager->setFilterType(c.filterType);
        // Cleared after the set-up, so that only requests made by the refresh are counted.
        server.clearLog();
        // The orders are handed over by reference and their states are changed in place. That is
        // why the states are read from the vector passed in and the kept numbers from the result.
        const auto kept = onWorker<std::vector<bus_tickets_order_center_orderdetail>>(
            [&] { return manager->filterredOrders(orders, c.update); });

        std::vector<std::string> keptNumbers;
        for (const auto& order : kept) keptNumbers.push_back(*order.orderNumber);
        EXPECT_EQ(keptNumbers, c.kept);
        std::vector<std::int32_t> states;
        for (const auto& order : orders) states.push_back(order.status);
        EXPECT_EQ(states, c.statesAfter);
        std::vector<std::string> updates;
        // The centre's other paths are skipped; only the updates matter here, and their number and
        // order are compared as well.
        for (const auto& request : centreRequests()) {
            if (request.path() == "/serviceapi/coach/order/update") updates.push_back(request.body);
        }
        EXPECT_EQ(updates, c.updatesSent);
    }
}

TEST_F(OrderCentreTest, AnOrderThatLeftIsNotAskedAbout) {
    bus_tickets_order_center_orderdetail order;
    order.orderNumber = "LEFT";
    order.status = 1;
    // One hour in the past is enough: the order need not be from an earlier day to count as
    // departed.
    std::tie(order.startDate, order.startTime) = departureIn(-1);
    std::vector<bus_tickets_order_center_orderdetail> orders{order};
    manager->setFilterType(bus_tickets_OrderMgr::kFilterFinished);
    // The update flag is set, and still the change from 1 to 3 is not passed on: a state that
    // follows from the clock stays local, unlike one the operator reported.
    onWorker<std::vector<bus_tickets_order_center_orderdetail>>([&] { return manager->filterredOrders(orders, bus_tickets_OrderMgr::NeedUpdateStatus::Yes); });
    EXPECT_EQ(orders.front().status, 3);
    // Looks at all requests on the server and not just the centre's, so a query to the operator
    // would show up too.
    EXPECT_TRUE(server.requests().empty()) << "neither the operator nor the centre hears of it";
}

// ---- the favourite passenger ----

TEST_F(OrderCentreTest, TheFavouritePassengerIsKeptWithItsCardNumberInTheKeychain) {
    // A first start: a passenger without values, never none.
    EXPECT_FALSE(manager->selectedPerson().name);
    // selectedPerson can be used without a check for a missing passenger; only its single fields
    // may be empty.
    EXPECT_FALSE(manager->selectedPerson().idcard);
    EXPECT_FALSE(manager->selectedPerson().mobile);

    manager->setFavoriteLinkPerson(passenger("1001"));
    const auto stored =
        fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(bus_tickets_OrderMgr::kFavoriteLinkPersonKey);
    ASSERT_TRUE(stored);
    // The whole dictionary is compared, so this also shows that the card number was not written to
    // the user defaults.
    EXPECT_EQ(base::Value(*stored),
              base::Value(base::Dictionary{{"id", "1001"}, {"name", "李四 & 王五"}, {"mobile", "13900000000"}}));
    EXPECT_EQ(fnd::Keychain::password(bus_tickets_OrderMgr::kFavoriteIdCardService,
                                      bus_tickets_OrderMgr::kFavoriteIdCardAccount),
              "210202198805051234");

    // Read back by a fresh start.
    bus_tickets_OrderMgr::releaseInstance();
    // Drops the defaults object held in memory, so the passenger has to come from what was stored.
    fnd::UserDefaults::resetStandardUserDefaults();
    // The fixture's manager pointer was taken before the release, so the checks from here on go
    // through the instance returned now.
    const auto restarted = bus_tickets_OrderMgr::instance();
    EXPECT_EQ(restarted->filterType(), bus_tickets_OrderMgr::kFilterAll);
    // The rebuilt passenger is complete again: id, name and mobile from the defaults, the card
    // number from the keychain.
    EXPECT_EQ(base::Value(restarted->selectedPerson().buildDictionary()),
              base::Value(passenger("1001").buildDictionary()));

    // A passenger without a card number leaves none of the last one behind.
    auto withoutCard = passenger("1002");
    withoutCard.idcard.reset();
    restarted->setFavoriteLinkPerson(withoutCard);
    // Loads again from storage, because the passenger in memory has no card number anyway. A
    // number left in the keychain would come back here, attached to the wrong person.
    restarted->loadFavoriteLinkPerson();
    EXPECT_FALSE(restarted->selectedPerson().idcard);
}

TEST_F(OrderCentreTest, ASubmitTimeCountsWholeSeconds) {
    // The milliseconds are cut off, not rounded: 999 of them still belong to second 1710000000 and
    // do not lead to 1710000001.
    EXPECT_EQ(bus_tickets_OrderMgr::dateFromSubmitTime("1710000000999"),
              bus_tickets_OrderMgr::dateFromSubmitTime("1710000000000"));
    EXPECT_EQ(bus_tickets_OrderMgr::dateFromSubmitTime("1710000000999").timeIntervalSince1970(), 1710000000.0);
}

// ---- UnionPay ----

class PluginResults : public bus_tickets_OrderMgrDelegate {
public:
    void PayPluginResult(std::int32_t result) override { results.push_back(result); }
    // Kept in the order of arrival, so a missing, doubled or swapped result shows in the
    // comparison.
    std::vector<std::int32_t> results;
};

TEST_F(OrderCentreTest, TheUnionPayOutcomeReachesTheDelegate) {
    // Held by the test for its whole length, so the delegate is there when the results come in.
    auto results = std::make_shared<PluginResults>();
    manager->setDelegate(results);
    const auto screen = ui::ViewController::create();
    // The log is shared between tests; cleared here, its first event belongs to this test's first
    // payment.
    sdk::StandInLog::shared().clear();
    for (const char* outcome : {"success", "fail", "cancel", "unknown"}) {
        sdk::UnionPayClient::shared().setNextResult(outcome);
        manager->payWithToken("201403150001", screen);
        // Compares the results with the client's own count of transactions. Each payment is waited
        // for before the next outcome is set, so the results keep the order of the loop.
        ASSERT_TRUE(loop.runUntil([&] { return results->results.size() == sdk::UnionPayClient::shared().transactions().size(); }));
    }
    // Success, failure and cancelling have numbers of their own; an outcome the manager does not
    // know becomes -1 and is still reported, so the delegate is not left waiting.
    EXPECT_EQ(results->results, (std::vector<std::int32_t>{1, 2, 3, -1}));

    const auto events = sdk::StandInLog::shared().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, "unionPayStart");
    EXPECT_EQ(events.front().details["mode"].stringValue(), "00");
    // The token is passed to the plug-in unchanged as the transaction number.
    EXPECT_EQ(events.front().details["tn"].stringValue(), "201403150001");
}

}  // namespace
