// The ticket engine as the service records it: the parameters of each
// endpoint, the default and last-of-month dates, the order confirmation's
// members, the silent order list without a user, and refusals.

#include <gtest/gtest.h>

#include "CoachFixture.h"
#include "app/coach/core/QVHTTPTicketEngine.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "backend/CoachTickets.h"
#include "platform/base/Json.h"
#include "platform/foundation/DateFormatter.h"

using namespace coach_test;

namespace {

// Drives the engine against the recorded ticket service. `run` sends a request and turns the loop
// until a block has filled an `Outcome`. The helpers below it then read the server's log to show
// what was sent, and `data` reads what came back.
class TicketEngineTest : public CoachTest {
protected:
    // The test framework builds a new fixture for each test, so the service is installed before
    // each test body starts.
    TicketEngineTest() { backend::CoachTickets::install(server); }

    // The reply and the error are kept apart so that a test can assert which of the two blocks
    // ran. `done` is set by either one and ends the wait.
    struct Outcome {
        bool done = false;
        std::optional<base::Value> reply;
        std::optional<fnd::Error> error;
    };

    // The block writes through a reference, so the `Outcome` must still exist when the block is
    // called.
    QVHTTPRequestEngine::Success succeeded(Outcome& outcome) {
        return [&outcome](const QVHTTPRequestOperation::Pointer&, const QVHTTPRequestOperation::ResponseObject& reply) {
            outcome.reply = reply;
            outcome.done = true;
        };
    }
    QVHTTPRequestEngine::Failure failed(Outcome& outcome) {
        return [&outcome](const QVHTTPRequestOperation::Pointer&, const fnd::Error& error) {
            outcome.error = error;
            outcome.done = true;
        };
    }
    // Sends through the engine and waits for either block.
    template <class Send>
    Outcome run(Send send) {
        // Both blocks refer to this local, and the wait below keeps it in place until one of them
        // has run. If the wait fails, the test is marked as failed but goes on with an outcome
        // that has neither reply nor error, so callers assert before reading it.
        Outcome outcome;
        send(succeeded(outcome), failed(outcome));
        EXPECT_TRUE(loop.runUntil([&] { return outcome.done; }));
        return outcome;
    }

    backend::RecordedRequest lastNewHostRequest() const {
        const auto log = server.requests();
        // Walks from the newest entry back and skips requests to other hosts. When none matches,
        // an empty request is returned, so a later comparison of its path fails instead of reading
        // past the log.
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (it->role == "host.new") return *it;
        }
        return {};
    }
    // A parameter that was not sent gives no value, while one sent empty gives an empty text. The
    // checks for omitted parameters depend on that difference.
    std::optional<std::string> queryValue(std::string_view key) const {
        for (const auto& [name, value] : lastNewHostRequest().queryPairs()) {
            if (name == key) return value;
        }
        return std::nullopt;
    }
    // The JSON body's member names, in order.
    std::vector<std::string> bodyMembers() const {
        std::vector<std::string> names;
        const auto body = base::json::parse(lastNewHostRequest().body);
        // Null when the body does not parse or is not an object. The list is then empty and cannot
        // match an expected set of members.
        const base::Dictionary* members = body ? body->asDictionary() : nullptr;
        if (!members) return names;
        for (const auto& entry : *members) names.push_back(entry.key);
        return names;
    }
    // Dereferences the reply, so a test must first assert that there is one.
    static const base::Value& data(const Outcome& outcome) { return (*outcome.reply)["data"]; }

    // This is the shared instance, not a new engine for each test.
    std::shared_ptr<QVHTTPTicketEngine> engine = QVHTTPTicketEngine::getInstance();
};

TEST_F(TicketEngineTest, IsItsOwnEngine) {
    EXPECT_EQ(QVHTTPTicketEngine::getInstance(), engine);
    // The cast gives both pointers the same type, so the comparison is about identity: the ticket
    // engine must not be the general engine under another name. The next line asks the same of
    // their queues.
    EXPECT_NE(std::static_pointer_cast<QVHTTPRequestEngine>(engine), QVHTTPRequestEngine::getInstance());
    EXPECT_NE(engine->operationQueue(), QVHTTPRequestEngine::getInstance()->operationQueue());
}

TEST_F(TicketEngineTest, StationsAndDestinations) {
    auto outcome = run([&](auto ok, auto fail) { engine->getSendStation(ok, fail); });
    ASSERT_TRUE(outcome.reply);
    // The whole target is compared, not just the path, so an added query string would fail here.
    EXPECT_EQ(lastNewHostRequest().target, "/serviceapi/coach/beginstation");
    EXPECT_EQ(data(outcome)[0]["name"].stringValue(), "宁波北站");

    // Clearing the log keeps the checks below from passing on the previous request if the next one
    // never reaches the server.
    server.clearLog();
    // Without a keyword the parameter is left out altogether and the service answers with all four
    // destinations. The call with a keyword further down narrows them to one.
    outcome = run([&](auto ok, auto fail) { engine->getDestinationWithKeywords(std::nullopt, ok, fail); });
    EXPECT_EQ(lastNewHostRequest().path(), "/serviceapi/coach/getStations");
    EXPECT_FALSE(queryValue("keywd")) << lastNewHostRequest().target;
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(data(outcome).asArray()->size(), 4u);

    server.clearLog();
    outcome = run([&](auto ok, auto fail) { engine->getDestinationWithKeywords("杭", ok, fail); });
    EXPECT_EQ(queryValue("keywd"), "杭");
    ASSERT_TRUE(outcome.reply);
    ASSERT_EQ(data(outcome).asArray()->size(), 1u);
    EXPECT_EQ(data(outcome)[0]["stationcode"].stringValue(), "DD01");
}

TEST_F(TicketEngineTest, TheResidueQuerySendsTheDayAsGiven) {
    struct Case {
        std::string name;
        std::optional<base::Date> date;
        std::string sent;
    };
    // The two fixed times lie a minute from either end of their day, so a shift between time zones
    // would change the date sent. 2024-12-31 belongs to the first ISO week of 2025, so formatting
    // with the week-based year would send 2025-12-31. The default day is taken from the loop's
    // clock.
    const Case cases[] = {
        {"no date: today", std::nullopt, fnd::DateFormatter("yyyy-MM-dd").stringFromDate(loop.now())},
        {"the last day of a month", bus_tickets_CommonMgr::dateFromDisplayDate("2024-02-29", "23:59"), "2024-02-29"},
        {"the last day of a year", bus_tickets_CommonMgr::dateFromDisplayDate("2024-12-31", "00:01"), "2024-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        const auto outcome = run([&](auto ok, auto fail) {
            engine->getResidueQueryWithReachStationCode("DD01", std::nullopt, c.date, ok, fail);
        });
        EXPECT_EQ(queryValue("departdate"), c.sent);
        EXPECT_EQ(queryValue("reachstation"), "DD01");
        // The start station was passed without a value and must not appear in the query.
        EXPECT_FALSE(queryValue("startstncode"));
        ASSERT_TRUE(outcome.reply);
        EXPECT_EQ(data(outcome)[0]["departdate"].stringValue(), c.sent);
    }
}

TEST_F(TicketEngineTest, AnOrderIsConfirmedWithEightMembersAndListed) {
    // The passenger has to be added first, because the confirmation below refers to them by the id
    // the service returns here.
    auto outcome = run([&](auto ok, auto fail) { engine->addContacts("8801", "张三", "21020219900101123X", "138", ok, fail); });
    ASSERT_TRUE(outcome.reply) << outcome.error.value_or(fnd::Error{}).code;
    EXPECT_EQ(bodyMembers(), (std::vector<std::string>{"uid", "name", "cardno", "mobile"}));
    // `description` gives the id as text whichever type the reply holds, which is the form the
    // confirmation is called with.
    const std::string passengerId = data(outcome)["id"].description();

    server.clearLog();
    outcome = run([&](auto ok, auto fail) {
        engine->confirmOrderWithUID("8801", passengerId, "DD01", "DD01", "杭州", "2024-03-05", "K1024", "2", ok, fail);
    });
    EXPECT_EQ(lastNewHostRequest().path(), "/serviceapi/coach/confirmOrder");
    EXPECT_EQ(lastNewHostRequest().header("Content-Type"), "application/json");
    // The comparison covers the order of the members as well as their names.
    EXPECT_EQ(bodyMembers(), (std::vector<std::string>{"uid", "contacts", "reachstationcode", "reachstationName",
                                                       "reachstation", "departdate", "schedulecode", "seatnum"}));
    ASSERT_TRUE(outcome.reply);
    const std::string orderSN = data(outcome)["ordersn"].stringValue();
    EXPECT_FALSE(orderSN.empty());
    // Two seats were ordered, yet the value is 45.5 and not 91, so a total has to be worked out
    // from the seat count.
    EXPECT_EQ(data(outcome)["fullprice"].stringValue(), "45.5") << "one ticket's fare";

    // The list holds exactly the order just confirmed, and its number ties the confirmation, the
    // list, the detail and the payments together.
    outcome = run([&](auto ok, auto fail) { engine->getBusTicketOrderList("8801", ok, fail); });
    ASSERT_TRUE(outcome.reply);
    ASSERT_EQ(data(outcome).asArray()->size(), 1u);
    EXPECT_EQ(data(outcome)[0]["order_sn"].stringValue(), orderSN);
    EXPECT_EQ(data(outcome)[0]["contacts"][0]["name"].stringValue(), "张三");

    outcome = run([&](auto ok, auto fail) { engine->getBusTicketOrderDetail(orderSN, ok, fail); });
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(data(outcome)["routename"].stringValue(), "宁波北站-杭州");

    // Both payment calls use the same order, so the second must still get a "tn" after the first
    // has been answered. The log is cleared on each pass so that the path checked belongs to that
    // pass.
    for (const bool cashier : {false, true}) {
        server.clearLog();
        outcome = run([&](auto ok, auto fail) {
            if (cashier) {
                engine->getNorvektpayPurchase(orderSN, "汽车票", ok, fail);
            } else {
                engine->getPayTN(orderSN, "汽车票", ok, fail);
            }
        });
        EXPECT_EQ(lastNewHostRequest().path(), cashier ? "/pay/norvektpay/purchase" : "/pay/sandpay/purchase");
        EXPECT_EQ(bodyMembers(), (std::vector<std::string>{"ordersn", "ordertitle"}));
        ASSERT_TRUE(outcome.reply);
        EXPECT_FALSE(data(outcome)["tn"].stringValue().empty());
    }
}

TEST_F(TicketEngineTest, ARefusalCarriesTheServersMessage) {
    const auto outcome = run([&](auto ok, auto fail) {
        // Passenger "404" was never added in this test, so the service refuses the order. The
        // refusal reaches the failure block, with the server's text under "errorMsg" in
        // `userInfo`.
        engine->confirmOrderWithUID("8801", "404", "DD01", "DD01", "杭州", "2024-03-05", "K1024", "1", ok, fail);
    });
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, QVHTTPRequestOperation::kReplyErrorCode);
    EXPECT_EQ(outcome.error->userInfo["errorMsg"].stringValue(), "乘客不存在");

    // The list request of the contacts goes to the address of addContacts.
    run([&](auto ok, auto fail) { engine->getContacts("8801", ok, fail); });
    EXPECT_EQ(lastNewHostRequest().path(), "/coach/main/addContacts");
    // The single member tells this request apart from adding a contact, which sends four members
    // to its address.
    EXPECT_EQ(bodyMembers(), std::vector<std::string>{"uid"});
}

TEST_F(TicketEngineTest, TheOrderListWithoutAUserSendsNothing) {
    bool called = false;
    // Sent without `run`, which waits for one of the blocks, and here neither is called. Both set
    // the same flag, so a call to either fails the test.
    engine->getBusTicketOrderList(
        std::nullopt, [&](const auto&, const auto&) { called = true; }, [&](const auto&, const auto&) { called = true; });
    // The loop is given the chance to finish pending work before the checks, since a late request
    // or callback would otherwise go unnoticed.
    ASSERT_TRUE(loop.settle());
    loop.runUntilIdle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
