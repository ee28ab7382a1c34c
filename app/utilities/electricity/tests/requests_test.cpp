/*
 * Runs the grid queries end to end against a scripted server. A test gives a request object a
 * parameter map, the fixture's query sends it, and the test then looks at both sides: the requests
 * the server recorded for /Json, and the Outcome with its models, error and callback count. Four
 * list classes share that one endpoint and differ in the method and appVersion they put in the
 * query and in the record class they build. Replies are chosen by user_id, so a test picks its
 * reply through the account number it sends. The last two tests call getDataWithParameters
 * themselves, because they must act while a reply is still held back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/utilities/electricity/models/ElectricityModels.h"
#include "app/utilities/electricity/requests/ElectricityRequests.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "backend/Codec.h"
#include "backend/testing/ReplyGate.h"
#include "platform/net/URLError.h"
#include "platform/net/http/HTTPRequest.h"

namespace {

using electricity_test::ElectricityTest;
using electricity_test::Outcome;

// Adds nothing to the shared fixture; the name of its own keeps these tests in a suite that can be
// run apart from the screen tests.
class GridRequestsTest : public ElectricityTest {};

// The caller's pair comes first and the class's own method and appVersion follow it. The whole
// target is compared, so a map that sorted its keys would fail here: appVersion would then lead.
TEST_F(GridRequestsTest, TheArrearsQueryIsAGetOfTheGridJsonEndpointWithThePairsInTheMapsOrder) {
    auto request = ElectricityArrearList::create();
    const Outcome outcome = query(*request, base::Dictionary{{"user_id", "3302001234"}});

    const auto sent = requestsFor("/Json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].role, "host.grid");
    EXPECT_EQ(sent[0].target, "/Json?user_id=3302001234&method=GetElectricityArrears&appVersion=2.0");
    EXPECT_EQ(sent[0].header("User-Agent"), "QuviMarsk 2.1 rv:2.1.0.1 (iPhone; iPhone OS 7.0; zh_CN)");
    // The literal above fixes the text and this line ties it to the client's default. A changed
    // default breaks only the literal, while a different agent set by the query breaks both.
    EXPECT_EQ(sent[0].header("User-Agent"), net::HTTPRequest::defaultUserAgentString());
    EXPECT_EQ(sent[0].header("Accept-Encoding"), "gzip");

    ASSERT_EQ(outcome.calls, 1);
    // Has to be an ASSERT: models[0] is indexed next, and going on with an empty vector would be
    // undefined behaviour.
    ASSERT_EQ(outcome.models.size(), 3u);
    auto first = std::dynamic_pointer_cast<ElectricityArrearModel>(outcome.models[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->fee_need, 86.4f);
    EXPECT_EQ(first->owe_damage, 2);
    EXPECT_EQ(first->time, "2015-03-01");
}

// 12.5 owed plus a penalty of 3 gives 15.5. The sum has to come out the same through the accessor
// and through the lookup by field name, or two places showing one month could disagree.
TEST_F(GridRequestsTest, AnArrearsMonthWhoseTotalIsZeroReadsTheFeeOwedPlusThePenaltyEverywhere) {
    auto request = ElectricityArrearList::create();
    const Outcome outcome = query(*request, base::Dictionary{{"user_id", "3302001234"}});
    ASSERT_EQ(outcome.models.size(), 3u);
    auto month = std::dynamic_pointer_cast<ElectricityArrearModel>(outcome.models[1]);
    ASSERT_NE(month, nullptr);
    EXPECT_FLOAT_EQ(month->fee_need, 12.5f);
    EXPECT_EQ(month->owe_damage, 3);
    EXPECT_FLOAT_EQ(month->owe_sum(), 15.5f);
    EXPECT_DOUBLE_EQ(electricityFieldValue(*month, "owe_sum").doubleValue(), 15.5);
    // A total the server gave stands as it is.
    auto given = std::dynamic_pointer_cast<ElectricityArrearModel>(outcome.models[2]);
    EXPECT_FLOAT_EQ(given->owe_sum(), 104.25f);
    // An unknown field name gives a null value instead of failing, so a lookup by name needs no
    // check beforehand.
    EXPECT_TRUE(electricityFieldValue(*month, "no_such_field").isNull());
}

TEST_F(GridRequestsTest, EachQueryNamesItsMethodAndVersionAndFillsItsOwnRecords) {
    struct Case {
        // Held by the base type so that one loop can run four different list classes.
        std::shared_ptr<HttpModelObject> request;
        std::string expectedQuery;
        std::string recordClass;
    };
    const std::vector<Case> cases = {
        {ElectrictyBillList::create(), "user_id=1&method=GetElectrictyBills&appVersion=2.0", "ElectrictyBillModel"},
        {ElectricityArrearList::create(), "user_id=1&method=GetElectricityArrears&appVersion=2.0",
         "ElectricityArrearModel"},
        {ElectricityPayRecordList::create(), "user_id=1&method=GetElectricityBillRecord&appVersion=3.0",
         "ElectricityPayRecordModel"},
        {ElectricitySubChannels::create(), "user_id=1&method=GetElectricitySubChannels&appVersion=2.0",
         "ChannelModel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordClass);
        // The server's record keeps growing through the loop. Comparing with the count taken here
        // shows that this case sent exactly one request, and that back() is that request.
        const auto before = requestsFor("/Json").size();
        const Outcome outcome = query(*c.request, base::Dictionary{{"user_id", "1"}});
        const auto sent = requestsFor("/Json");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().query(), c.expectedQuery);
        ASSERT_FALSE(outcome.models.empty());
        EXPECT_EQ(outcome.models[0]->className(), c.recordClass);
    }
}

// An overwritten key keeps the place the caller gave it: method stays first, user_id second,
// appVersion last. Removing the caller's pairs and appending the class's own would put user_id=7
// in front.
TEST_F(GridRequestsTest, ACallersOwnMethodAndVersionAreReplacedInTheirPlaces) {
    auto request = ElectrictyBillList::create();
    query(*request, base::Dictionary{{"method", "DropAccounts"}, {"user_id", "7"}, {"appVersion", "9.9"}});
    const auto sent = requestsFor("/Json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query(), "method=GetElectrictyBills&user_id=7&appVersion=2.0");
}

TEST_F(GridRequestsTest, ValuesAreEscapedSoThatATypedValueCannotAddParameters) {
    struct Case {
        std::string value;
        std::string escaped;
    };
    // Text is escaped byte by byte in its UTF-8 form, so 国 turns into the three escapes %E5%9B%BD.
    // A space becomes %20, not a plus sign, and a real plus becomes %2B, so the two stay apart.
    // The last case lists the punctuation that passes through unchanged.
    const std::vector<Case> cases = {
        {"330100123456", "330100123456"},
        {"a b", "a%20b"},
        {"国网", "%E5%9B%BD%E7%BD%91"},
        {"1/2+3=4", "1%2F2%2B3%3D4"},
        {";?@$,{}<>", "%3B%3F%40%24%2C%7B%7D%3C%3E"},
        {"1&user_id=2", "1%26user_id%3D2"},
        {"50%#top", "50%25%23top"},
        {"-_.!~*'()", "-_.!~*'()"},
    };
    // The base class is enough here, since the strings are built without sending anything.
    auto request = HttpModelObject::create();
    for (const Case& c : cases) {
        EXPECT_EQ(HttpModelObject::encodeString(c.value), c.escaped) << c.value;
        // Only the value is escaped. The key "k y" keeps its space in the result, so a key has to
        // be given in the form in which it should appear in the URL.
        EXPECT_EQ(request->queryStringWithBase("http://h/Json", base::Dictionary{{"k y", c.value}},
                                               HttpModelObject::Prefixed::Yes),
                  "http://h/Json?k y=" + c.escaped);
    }
    EXPECT_EQ(request->queryStringWithBase("http://h/Json", {}, HttpModelObject::Prefixed::Yes), "http://h/Json");
    // Prefixed tells how the first pair is joined. Yes puts a question mark before it, and No an
    // ampersand, for a base that already carries a query such as ?a=1.
    EXPECT_EQ(request->queryStringWithBase("http://h/Json?a=1", base::Dictionary{{"b", "2"}, {"c", "3"}},
                                           HttpModelObject::Prefixed::No),
              "http://h/Json?a=1&b=2&c=3");
}

// With the ampersand sent as %26, the typed text stays inside user_id, and the only method pair is
// the one the class sets. Left unescaped, the same text would give the server two method pairs.
TEST_F(GridRequestsTest, AnAccountNumberHoldingAnAmpersandReachesTheServerAsOneValue) {
    auto request = ElectricityArrearList::create();
    query(*request, base::Dictionary{{"user_id", "1&method=GetElectrictyBills"}});
    const auto sent = requestsFor("/Json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target,
              "/Json?user_id=1%26method%3DGetElectrictyBills&method=GetElectricityArrears&appVersion=2.0");
    // The target above is the raw text on the wire, while these are the decoded pairs: the typed
    // value comes back exactly as it was entered.
    const auto pairs = queriesFor("/Json");
    EXPECT_EQ(*pairs[0].findString("user_id"), "1&method=GetElectrictyBills");
    EXPECT_EQ(*pairs[0].findString("method"), "GetElectricityArrears");
}

// Uses the base class and getResourceWithParameters, so no method or appVersion pair is added and
// the map really is empty when the URL is built.
TEST_F(GridRequestsTest, AnEmptyParameterMapSendsNoQueryMark) {
    auto request = HttpModelObject::create();
    request->setPath("/Json");
    HttpModelObject::setBaseURL("http://grid.quvimarsk.test");
    // The callbacks share ownership of the counter, so it stays valid even if one of them runs
    // after this test body has returned.
    auto done = std::make_shared<int>(0);
    // Both callbacks raise the same counter: the test only needs to know that the exchange is
    // over, since what it checks is the target that was sent.
    request->getResourceWithParameters({}, [done](const HttpModelObject::Models&) { ++*done; },
                                       [done](const fnd::Error&) { ++*done; });
    ASSERT_TRUE(loop.runUntil([&] { return *done > 0; }));
    const auto sent = requestsFor("/Json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/Json");
}

TEST_F(GridRequestsTest, AnObjectMadeFromAPathSendsItsQueriesToTheBaseFollowedByThatPath) {
    // The path is given at creation instead of through setPath. The object is still a full
    // ElectricityArrearList, so its own method and appVersion pairs must follow the query as
    // usual.
    auto request = HttpModelObject::modelObjectFromPath<ElectricityArrearList>("/Json");
    EXPECT_EQ(request->path(), "/Json");
    HttpModelObject::setBaseURL("http://grid.quvimarsk.test");
    const Outcome outcome = query(*request, base::Dictionary{{"user_id", "3302001234"}});
    EXPECT_EQ(outcome.calls, 1);
    const auto sent = requestsFor("/Json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/Json?user_id=3302001234&method=GetElectricityArrears&appVersion=2.0");
}

// These replies do arrive but yield no model. Each ends in one failure callback with the domain
// kErrorDomain, code 0 and the reply's text as the description, which keeps them apart from a
// failed transfer.
TEST_F(GridRequestsTest, RepliesWithoutUsableRowsFailWithTheReplyTextAsTheDescription) {
    // A route that names only user_id also answers the longer query that is really sent, with
    // method and appVersion behind it.
    server.route("host.grid", "GET", "/Json?user_id=notjson", backend::Reply::html("<html>维护中</html>"));
    server.route("host.grid", "GET", "/Json?user_id=blank", backend::Reply::html(""));
    server.route("host.grid", "GET", "/Json?user_id=object", backend::Reply::json(R"({"list":{"fee":1}})"));
    server.route("host.grid", "GET", "/Json?user_id=scalars", backend::Reply::json(R"({"list":[1,"x",null]})"));
    // Bytes that are no text in the charset the reply is read in.
    server.route("host.grid", "GET", "/Json?user_id=undecodable",
                 backend::Reply{.contentType = "application/json",
                                .body = "{\"list\":[{\"time\":\"2015-03-01\",\"pay_type\":\"\xFF\xFE\"}]}"});
    struct Case {
        std::string account;
        std::string description;
    };
    // The accounts empty and refused have no route above; their replies come from the fixture.
    // Descriptions are compared byte for byte, down to the newline that ends those two bodies. The
    // undecodable body cannot be turned into text, so its description is empty, just as for the
    // blank one.
    const std::vector<Case> cases = {
        {"empty", "{\"errorCode\":0,\"list\":[]}\n"},
        {"refused", "{\"errorCode\":1,\"errorMessage\":\"户号不存在，请核对后再查询\",\"list\":[]}\n"},
        {"notjson", "<html>维护中</html>"},
        {"blank", ""},
        {"object", R"({"list":{"fee":1}})"},
        {"scalars", R"({"list":[1,"x",null]})"},
        {"undecodable", ""},
    };
    // One object runs the queries one after another. The callback count is checked for each, so an
    // answer delivered twice would show.
    auto request = ElectricityArrearList::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        const Outcome outcome = query(*request, base::Dictionary{{"user_id", c.account}});
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.models.empty());
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->domain, HttpModelObject::kErrorDomain);
        EXPECT_EQ(outcome.error->code, 0);
        EXPECT_EQ(outcome.error->localizedDescription(), c.description);
    }
}

// Of the four elements, 7 and "x" are passed over and the two objects keep their order, so an
// index in the models need not match the index in the server's list.
TEST_F(GridRequestsTest, ListElementsThatAreNotObjectsAreSkipped) {
    server.route("host.grid", "GET", "/Json?user_id=mixed",
                 backend::Reply::json(R"({"list":[7,{"fee_all":"3.5","pay_type":"现金"},"x",{"fee_all":1}]})"));
    auto request = ElectricityPayRecordList::create();
    const Outcome outcome = query(*request, base::Dictionary{{"user_id", "mixed"}});
    ASSERT_EQ(outcome.models.size(), 2u);
    auto first = std::dynamic_pointer_cast<ElectricityPayRecordModel>(outcome.models[0]);
    // The server sent this amount as the string "3.5"; numbers in quotes are read as numbers.
    EXPECT_FLOAT_EQ(first->fee_all, 3.5f);
    EXPECT_EQ(first->pay_type, "现金");
    // Missing keys stay empty.
    auto second = std::dynamic_pointer_cast<ElectricityPayRecordModel>(outcome.models[1]);
    EXPECT_EQ(second->pay_type, "");
    EXPECT_FLOAT_EQ(second->fee, 0);
}

// The domain tells the two kinds of failure apart: the client's own here, kErrorDomain for a reply
// without usable rows. The screens rely on the difference to choose between the network toast and
// the server's reason.
TEST_F(GridRequestsTest, ATransportFailureGivesTheClientsOwnError) {
    server.route("host.grid", "GET", "/Json?user_id=dropped", backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto request = ElectricityArrearList::create();
    const Outcome outcome = query(*request, base::Dictionary{{"user_id", "dropped"}});
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->domain, net::kURLErrorDomain);
    EXPECT_NE(outcome.error->code, 0);
}

// The request offers gzip in Accept-Encoding, so a compressed body is a proper answer. The date
// can be read only if the body is unpacked before the JSON is parsed.
TEST_F(GridRequestsTest, AGzipReplyIsInflatedBeforeItIsRead) {
    auto request = ElectricityArrearList::create();
    const Outcome outcome = query(*request, base::Dictionary{{"user_id", "gzip"}});
    ASSERT_EQ(outcome.models.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ElectricityArrearModel>(outcome.models[0])->time, "2015-06-01");
}

TEST_F(GridRequestsTest, AReplyNamingNoCharsetIsReadAsUtf8AndANamedCharsetIsHonoured) {
    auto request = ElectricityPayRecordList::create();
    Outcome outcome = query(*request, base::Dictionary{{"user_id", "1"}});
    ASSERT_EQ(outcome.models.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<ElectricityPayRecordModel>(outcome.models[1])->pay_type, "支付宝交费");

    backend::Reply latin;
    latin.contentType = "application/json; charset=iso-8859-1";
    // In ISO-8859-1 the byte E9 is é, but before a quote it is no valid UTF-8, so the right text
    // can come out only if the charset in the content type is used. The backslash after it also
    // ends the hex escape; a hex digit there would become part of it.
    latin.body = "{\"list\":[{\"pay_type\":\"caf\xE9\"}]}";
    server.route("host.grid", "GET", "/Json?user_id=latin", latin);
    outcome = query(*request, base::Dictionary{{"user_id", "latin"}});
    ASSERT_EQ(outcome.models.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ElectricityPayRecordModel>(outcome.models[0])->pay_type, "caf\u00e9");

    // A refusal in Chinese keeps its text too.
    server.route("host.grid", "GET", "/Json?user_id=busy",
                 backend::Reply{.status = 500, .contentType = "text/html",
                                .body = R"({"errorMessage":"系统繁忙"})"});
    // A status of 500 does not count as a transport failure: the body is still read, as UTF-8
    // since no charset is named, and becomes the description.
    outcome = query(*request, base::Dictionary{{"user_id", "busy"}});
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->localizedDescription(), R"({"errorMessage":"系统繁忙"})");
}

TEST_F(GridRequestsTest, ASecondQueryBeforeTheFirstAnswersSupersedesItWithOneCallback) {
    // The first answer is held back until the second query has been asked for.
    backend::testing::ReplyGate gate;
    server.handle("host.grid", "GET", "/Json?user_id=slow",
                  gate.handler(backend::Reply{.contentType = "application/json",
                                              .body = R"({"list":[{"time":"2000-01-01"}]})"}));
    auto request = ElectricityArrearList::create();
    int firstCalls = 0;
    int secondCalls = 0;
    HttpModelObject::Models seen;
    // Called directly rather than through the fixture's query, because the second query has to be
    // issued while this one is unanswered. Success and failure raise the same counter, so either
    // kind of stray callback would be noticed.
    request->getDataWithParameters(
        base::Dictionary{{"user_id", "slow"}}, [&](const HttpModelObject::Models&) { ++firstCalls; },
        [&](const fnd::Error&) { ++firstCalls; });
    // The first is on its way when the second is asked for.
    loop.runUntilIdle();
    // Without a request in flight there would be nothing to supersede, and the checks below would
    // pass without showing anything.
    ASSERT_NE(request->request(), nullptr);
    // Held weakly so that the test does not prolong the request's life. It may be destroyed as
    // soon as it is replaced, and then the check for cancellation below is skipped.
    std::weak_ptr<net::HTTPRequest> first = request->request();
    request->getDataWithParameters(
        base::Dictionary{{"user_id", "2"}},
        [&](const HttpModelObject::Models& models) {
            ++secondCalls;
            seen = models;
        },
        [&](const fnd::Error&) { ++secondCalls; });
    if (auto cancelled = first.lock()) {
        EXPECT_TRUE(cancelled->isCancelled());
    }
    // Opened only now, so the first answer cannot have arrived before the second query was made.
    gate.open();
    ASSERT_TRUE(loop.runUntil([&] { return secondCalls > 0; }));
    // The second answer alone is not enough to stop at: settling gives a late callback of the
    // first query its chance to run before the counts are read.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    // The held-back reply has a single row, so three rows show that the models belong to the
    // second query.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GridRequestsTest, ARequestObjectThatIsReleasedCallsNothingBack) {
    // The answer is held back until the request object has been released.
    backend::testing::ReplyGate gate;
    server.handle("host.grid", "GET", "/Json?user_id=slow",
                  gate.handler(backend::Reply{.contentType = "application/json",
                                              .body = R"({"list":[{"time":"2000-01-01"}]})"}));
    auto request = ElectricityArrearList::create();
    int calls = 0;
    request->getDataWithParameters(
        base::Dictionary{{"user_id", "slow"}}, [&](const HttpModelObject::Models&) { ++calls; },
        [&](const fnd::Error&) { ++calls; });
    loop.runUntilIdle();
    std::weak_ptr<net::HTTPRequest> inFlight = request->request();
    ASSERT_FALSE(inFlight.expired());
    // Drops the test's owning reference while the query is unanswered. The object must go at once
    // and cancel its HTTP request, so the query must not keep its own request object alive.
    request.reset();
    if (auto cancelled = inFlight.lock()) {
        EXPECT_TRUE(cancelled->isCancelled());
    }
    gate.open();
    ASSERT_TRUE(loop.settle());
    // Another second of loop time after settling lets anything scheduled with a delay run before
    // the count is read.
    loop.advance(1.0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
