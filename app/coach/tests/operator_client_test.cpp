// The coach operator's service client: the envelopes and requests of the six
// operations, payloads taken out of replies, failures, synchronous calls
// and the service object's configuration.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "CoachFixture.h"
#include "app/coach/core/bus_tickets_BaseCoreModel.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/util/XmlParser.h"
#include "platform/base/Text.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/net/URLConnection.h"
#include "platform/runloop/Dispatch.h"

using namespace coach_test;

namespace {

using Answer = backend::CoachOperator::Answer;

// Joins the values without a separator and encrypts the result, so both their text and their order
// count. Callers list them in the order of the operation's own arguments: "DL202403150001", "0"
// and "136.5" are encrypted as "DL2024031500010136.5".
std::optional<std::string> code(std::initializer_list<std::string_view> values) {
    std::string text;
    for (std::string_view value : values) text += value;
    return bus_tickets_CommonMgr::encrypt(text);
}

// The golden envelope of an operation; a missing file fails the test.
// QV_UPDATE_GOLDENS=1 writes the actual body instead.
void expectGolden(const std::string& name, const std::string& actual) {
    // The ASSERT further down returns from this helper alone: a missing golden fails the test, but
    // the caller's loop still goes on to its header and report checks.
    const std::string path = std::string(QV_COACH_GOLDEN_DIR) + "/" + name + ".xml";
    // Only the exact value 1 switches to writing. The early return skips the comparison, so a run
    // with it set checks no envelope text.
    if (const char* update = std::getenv("QV_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    // Binary mode on both the write and the read keeps line endings untouched, because the
    // comparison below is byte for byte.
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing golden " << path;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "envelope differs from " << path;
}

// The operation's name is used three times: as the golden's file name, after "urn:" in the
// SOAPAction header, and as the method expected in the report. A new case needs one spelling that
// fits all three.
struct EnvelopeCase {
    std::string operation;
    std::function<void(bus_tickets_ticketBuyProxy&)> call;
};

std::vector<EnvelopeCase> envelopeCases() {
    // queryArea has no values to encrypt and goes out without a code. The other operations compute
    // theirs from the same arguments they send.
    return {
        {"queryArea", [](bus_tickets_ticketBuyProxy& p) { p.queryArea(std::nullopt); }},
        {"queryRstation", [](bus_tickets_ticketBuyProxy& p) { p.queryRstation("0201", code({"0201"})); }},
        {"queryBusData",
         [](bus_tickets_ticketBuyProxy& p) {
             // The code is made from the plain destination, not from its escaped form in the
             // envelope, and the operator accepts it that way.
             p.queryBusData("20240315", "0201", "宁波北站", "东港&杭州<快线>",
                            code({"20240315", "0201", "宁波北站", "东港&杭州<快线>"}));
         }},
        {"orderTickets",
         [](bus_tickets_ticketBuyProxy& p) {
             // Kept in one variable because the same text must go into the request and into the
             // code; a difference between the two would have the call refused.
             const std::string passenger = "0|张三|01|210202199001011234|13800000000";
             // The three empty arguments still take their places in the call but add nothing to
             // the joined text, which runs "20240315K1024D0188200180" and then the passenger.
             p.orderTickets("20240315", "K1024", "D0188", "2", "0", "018", "", "", "", "0", passenger,
                            code({"20240315", "K1024", "D0188", "2", "0", "018", "", "", "", "0", passenger}));
         }},
        {"orderPay",
         [](bus_tickets_ticketBuyProxy& p) {
             p.orderPay("DL202403150001", "0", "136.5", code({"DL202403150001", "0", "136.5"}));
         }},
        {"queryOrderStatus",
         [](bus_tickets_ticketBuyProxy& p) { p.queryOrderStatus("DL202403150001", code({"DL202403150001"})); }},
    };
}

// Adds nothing of its own: the server, the run loop, the recorder and makeProxy come from
// CoachTest.
class OperatorClientTest : public CoachTest {};

// One proxy makes all the calls in turn, so this also shows that a finished call leaves nothing
// behind that disturbs the next one.
TEST_F(OperatorClientTest, EachOperationPostsItsGoldenEnvelopeAndTheOperatorAcceptsItsCode) {
    auto proxy = makeProxy();
    for (const EnvelopeCase& c : envelopeCases()) {
        SCOPED_TRACE(c.operation);
        // Both logs are emptied before each call; otherwise awaitReports(1) would be met by the
        // previous operation's report and front() would return that one.
        server.clearLog();
        recorder->reports.clear();
        c.call(*proxy);
        ASSERT_TRUE(awaitReports(1));

        const backend::RecordedRequest request = lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/ticketGDV2Service/services/ticketBuy");
        expectGolden(c.operation, request.body);
        // The service's own headers first, in this order and spelling.
        const std::vector<std::string> names = request.headerNames();
        // Guards the range below: begin() + 4 would run past the end of a shorter list.
        ASSERT_GE(names.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
                  (std::vector<std::string>{"Host", "SOAPAction", "Content-Type", "Content-Length"}));
        EXPECT_EQ(request.header("Host"), "coach.operator.test");
        EXPECT_EQ(request.header("SOAPAction"), "urn:" + c.operation);
        EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
        // The length is that of the body in bytes, as the server received it, not a count of
        // characters.
        EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));

        const auto& report = recorder->reports.front();
        EXPECT_EQ(report.method, c.operation);
        // The message after the macro is evaluated only when the assertion fails, that is when
        // there is an error to dereference.
        ASSERT_FALSE(report.error) << report.error->localizedDescription();
        ASSERT_TRUE(report.payload);
        // This is where acceptance shows. A refused code also arrives as a payload, but as a fault
        // code that the decoder does not count as success.
        EXPECT_TRUE(bus_tickets_BaseCoreModel::initWithRawData(report.payload).success) << *report.payload;
    }
}

TEST_F(OperatorClientTest, ChineseTextCountsInBytesAndMarkupStaysCharacterData) {
    auto proxy = makeProxy();
    const std::string destination = "东港&杭州<快线>\"'";
    // No code is given here, and the envelope writes the missing value as the text "(null)"
    // instead of leaving the element out or empty.
    proxy->queryBusData("20240315", "0201", "宁波北站", destination, std::nullopt);
    ASSERT_TRUE(awaitReports(1));
    const std::string body = lastRequest().body;

    // Three bytes per Chinese character in UTF-8.
    EXPECT_EQ(lastRequest().header("Content-Length"), std::to_string(body.size()));
    // Each of these characters takes three bytes in UTF-8 but one unit in UTF-16, so each adds two
    // to the difference. The names count 4 + 2 + 2 + 2 = 10 characters, which makes the body 20
    // bytes longer than its UTF-16 length.
    EXPECT_EQ(body.size(), base::text::utf16Length(body) + 2 * 10) << "ten characters";
    // All five characters that XML has predefined entities for are replaced, quotes and
    // apostrophes included, although inside an element's text those two could stay as they are.
    EXPECT_NE(body.find("<dst_name>东港&amp;杭州&lt;快线&gt;&quot;&apos;</dst_name>"), std::string::npos) << body;
    EXPECT_NE(body.find("<verfity_code>(null)</verfity_code>"), std::string::npos);

    XmlParser parser(body);
    parser.registerNamespace("http://schemas.xmlsoap.org/soap/envelope/", "soap");
    // The wildcards step over the operation's element without naming the service's namespace. The
    // fourth child is dst_name, the fourth argument of the call; parsing turns the entities back
    // into the original text.
    EXPECT_EQ(parser.parseValue("/soap:Envelope/soap:Body/*/*[4]"), destination) << "well-formed, value intact";
}

TEST_F(OperatorClientTest, TheOperatorsAnswerVariantsReachTheDelegate) {
    // For a case without a payload the text is not looked at; for the others it is compared as a
    // prefix, so the records themselves can change without touching this test.
    struct Case {
        Answer answer;
        bool payload;
        std::string text;  // the payload itself, or how it starts
    };
    // An empty result gives a report with neither payload nor error, and a fault is reported
    // through its code as the payload. A delegate therefore can't tell success from a present
    // payload alone.
    const Case cases[] = {
        {Answer::Records, true, "{\"success\":0"},
        {Answer::EmptyResult, false, ""},
        {Answer::JsonInLineBreaks, true, "{\"success\":0"},
        {Answer::ServerFault, true, "soapenv:Server"},
    };
    auto proxy = makeProxy();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Sets the answer for this one operation before the call goes out.
        coachOperator->setAnswer("queryOrderStatus", c.answer);
        recorder->reports.clear();
        proxy->queryOrderStatus("DL202403150001", code({"DL202403150001"}));
        ASSERT_TRUE(awaitReports(1));
        const auto& report = recorder->reports.front();
        EXPECT_EQ(report.method, "queryOrderStatus");
        EXPECT_FALSE(report.error) << "an answer is never an error";
        // Fatal, because the lines after the skip dereference the payload.
        ASSERT_EQ(report.payload.has_value(), c.payload);
        if (!c.payload) continue;
        EXPECT_TRUE(base::text::hasPrefix(*report.payload, c.text)) << *report.payload;
        EXPECT_EQ(*report.payload, base::text::trimWhitespaceAndNewlines(*report.payload)) << "line breaks trimmed";
    }
}

TEST_F(OperatorClientTest, AWrongVerificationCodeIsRefusedWithAFault) {
    auto proxy = makeProxy();
    // The request asks for station 0201 while its code is made from 0202, so the two contradict
    // each other.
    proxy->queryRstation("0201", code({"0202"}));
    ASSERT_TRUE(awaitReports(1));
    EXPECT_EQ(recorder->reports.front().payload, "soapenv:Client");
    // The fault's code is no JSON: the decoder counts it as a failure.
    EXPECT_FALSE(bus_tickets_BaseCoreModel::initWithRawData(recorder->reports.front().payload).success);
}

// Whether the transfer fails or a reply arrives that holds no result, the delegate sees one and
// the same error. The status 502 or the cause of a lost connection does not get through to it.
TEST_F(OperatorClientTest, RepliesWithoutAResultReportResponseIsNil) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no network", [] { net::URLStubs::setNetworkState(net::NetworkState::Down); }},
        {"an HTML error page",
         [this] {
             // Takes the place of the operator's own answer on this path until the routes are
             // cleared at the end of the round.
             server.route("host.coachOperator", "POST", "/ticketGDV2Service/services/ticketBuy",
                          backend::Reply::html("<html><body>502 Bad Gateway</body></html>", 502));
         }},
        {"text that is not XML",
         [this] {
             server.route("host.coachOperator", "POST", "/ticketGDV2Service/services/ticketBuy",
                          backend::Reply::text("{\"success\":0}"));
         }},
        {"a connection closed without a reply",
         [this] {
             server.route("host.coachOperator", "POST", "/ticketGDV2Service/services/ticketBuy",
                          backend::Reply{.fault = backend::Fault::CloseWithoutReply});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        recorder->reports.clear();
        auto proxy = makeProxy();
        proxy->queryArea(std::nullopt);
        ASSERT_TRUE(awaitReports(1));
        const auto& report = recorder->reports.front();
        EXPECT_EQ(report.method, "queryArea");
        EXPECT_FALSE(report.payload);
        ASSERT_TRUE(report.error);
        EXPECT_EQ(report.error->domain, "Wsdl2Code");
        EXPECT_EQ(report.error->localizedDescription(), "Response is nil");
        // Undoes whatever the case arranged: the network state first, then the routes. The
        // operator is installed again so that the next case starts from a working service and
        // fails only for its own reason.
        net::URLStubs::clear();
        server.clearRoutes();
        coachOperator = backend::CoachOperator::install(server);
    }
}

// extractResponse is called directly on reply texts, with no proxy object, server or run loop
// involved.
TEST_F(OperatorClientTest, PayloadExtraction) {
    const std::string soap = "http://schemas.xmlsoap.org/soap/envelope/";
    const std::string ns = ServerSettings::value(ServerSettings::kCoachOperatorNamespace);
    // The envelope uses the prefix "s" where the operator's faults say "soapenv": the lookup has
    // to go by namespace, not by prefix.
    const auto reply = [&](const std::string& inner) {
        return "<?xml version='1.0' encoding='UTF-8'?><s:Envelope xmlns:s=\"" + soap + "\"><s:Body>" + inner +
               "</s:Body></s:Envelope>";
    };
    // found tells whether there was a result element at all, payload what it held. The two differ
    // for an empty element, which is found but has no payload.
    struct Case {
        std::string name;
        std::optional<std::string> reply;
        bool found;
        std::optional<std::string> payload;
    };
    // The result element is accepted in the service's namespace, with or without a prefix, and in
    // no namespace. Note the edge between two cases: white space alone is trimmed to an empty
    // string, while an element with no text gives no payload. The external entity is dropped from
    // "[&x;]", leaving "[]".
    const Case cases[] = {
        {"no reply", std::nullopt, false, std::nullopt},
        {"in the service namespace", reply("<r xmlns=\"" + ns + "\"><return>{\"a\":1}</return></r>"), true, "{\"a\":1}"},
        {"with a prefix of its own", reply("<ns:r xmlns:ns=\"" + ns + "\"><ns:return>x</ns:return></ns:r>"), true, "x"},
        {"entities replaced", reply("<r><return>{\"a\":\"&lt;&amp;\"}</return></r>"), true, "{\"a\":\"<&\"}"},
        {"only white space", reply("<r><return>\n \n</return></r>"), true, ""},
        {"empty", reply("<r><return></return></r>"), true, std::nullopt},
        {"sent as CDATA", reply("<r><return><![CDATA[{\"a\":\"<b>\"}]]></return></r>"), true, "{\"a\":\"<b>\"}"},
        {"text and CDATA joined", reply("<r><return>{\"a\":<![CDATA[\"1\"]]>}</return></r>"), true, "{\"a\":\"1\"}"},
        {"no result element", reply("<r/>"), false, std::nullopt},
        {"not SOAP", "<html><body><p>x</p></body></html>", false, std::nullopt},
        {"an external entity is not loaded",
         "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
         "<s:Envelope xmlns:s=\"" + soap + "\"><s:Body><r><return>[&x;]</return></r></s:Body></s:Envelope>",
         true, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = bus_tickets_ticketBuyProxy::extractResponse(c.reply);
        EXPECT_EQ(response.found, c.found);
        EXPECT_EQ(response.payload, c.payload);
    }
}

TEST_F(OperatorClientTest, SynchronousCallsRunOnAWorkerAndGiveNothingWithoutNetwork) {
    auto proxy = makeProxy();
    struct Result {
        std::optional<std::string> stations;
        std::optional<std::string> state;
    };
    // The calls block until their reply is there, so they run on a worker while this thread keeps
    // the loop turning in runUntil.
    const auto onWorker = [&] {
        Result result;
        std::atomic<bool> done = false;
        rt::DispatchQueue::global()->async([&] {
            result.stations = proxy->queryRstationSync("0201", code({"0201"}));
            result.state = proxy->queryOrderStatusSync("DL1", code({"DL1"}));
            // Stored after both results, so a thread that sees it true also sees them.
            done = true;
        });
        EXPECT_TRUE(loop.runUntil([&] { return done.load(); }));
        return result;
    };
    const Result answered = onWorker();
    ASSERT_TRUE(answered.stations);
    EXPECT_NE(answered.stations->find("宁波北站"), std::string::npos);
    ASSERT_TRUE(answered.state);
    EXPECT_NE(answered.state->find("已支付"), std::string::npos);

    net::URLStubs::setNetworkState(net::NetworkState::Down);
    const Result offline = onWorker();
    EXPECT_FALSE(offline.stations);
    EXPECT_FALSE(offline.state);
    // Nothing clears the recorder in this test, so the check covers the answered round as well as
    // the offline one.
    EXPECT_TRUE(recorder->reports.empty()) << "synchronous calls tell the delegate nothing";
}

TEST_F(OperatorClientTest, TheServiceObjectHandsEachReplyToItsRoutineAndKeepsOnlyTheLastFailure) {
    // Works on the service without a proxy in between, which exposes the raw replies, the last
    // error and the received data.
    auto service = bus_tickets_ticketBuy::create();
    service->setUrl(ServerSettings::value(ServerSettings::kCoachOperatorService));
    service->setRequestHeaders({{"X-Coach-Trace", "7"}});

    const net::URLRequest request = service->requestFor("queryArea", {{"verfity_code", std::nullopt}});
    EXPECT_EQ(request.httpMethod(), "POST");
    // The timeout has not been set here and a new service holds 0, yet the request carries 30
    // seconds.
    EXPECT_EQ(request.timeoutInterval(), 30) << "whatever the timeout field says";
    std::vector<std::string> names;
    for (const auto& [name, value] : request.allHTTPHeaderFields()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "SOAPAction", "Content-Type", "Content-Length", "X-Coach-Trace"}))
        << "the extra headers follow the service's own";

    struct Call {
        std::shared_ptr<void> target;
        std::optional<std::string> reply;
    };
    std::vector<Call> calls;
    auto target = std::make_shared<int>(0);
    // The service passes the registered target back to the routine, which records it next to the
    // reply so that both can be checked per call.
    service->addTarget(target, [&calls](const std::shared_ptr<void>& handed, bus_tickets_ticketBuy&,
                                        const std::optional<std::string>& reply) { calls.push_back({handed, reply}); });

    net::URLStubs::setNetworkState(net::NetworkState::Down);
    service->queryArea(std::nullopt);
    ASSERT_TRUE(loop.runUntil([&] { return calls.size() == 1; }));
    EXPECT_EQ(calls[0].target, target);
    EXPECT_FALSE(calls[0].reply) << "a failed call hands the routine no text";
    // After a failure the error stays readable on the service and no received data is kept.
    EXPECT_TRUE(service->error());
    EXPECT_TRUE(service->webData().empty());

    net::URLStubs::setNetworkState(net::NetworkState::Up);
    service->queryArea(std::nullopt);
    ASSERT_TRUE(loop.runUntil([&] { return calls.size() == 2; }));
    ASSERT_TRUE(calls[1].reply);
    // The routine gets the SOAP text as it came; taking the result out of it is the work of
    // extractResponse on the proxy.
    EXPECT_NE(calls[1].reply->find("<queryAreaResponse"), std::string::npos) << "the whole reply text";
    EXPECT_FALSE(service->error()) << "cleared when a reply arrives";
    EXPECT_EQ(lastRequest().header("X-Coach-Trace"), "7");
}

TEST_F(OperatorClientTest, ANewCallCancelsTheOneInFlightSoRepliesNeverMix) {
    // queryArea is held by the server; queryRstation is answered at once.
    server.handle("host.coachOperator", "POST", "/ticketGDV2Service/services/ticketBuy",
                  [responder = coachOperator](const backend::RecordedRequest& request) {
                      if (request.header("SOAPAction") == "urn:queryArea") {
                          return backend::Reply{.fault = backend::Fault::Hang};
                      }
                      return responder->respond(request);
                  });
    auto proxy = makeProxy();
    proxy->queryArea(std::nullopt);
    // Waits until the first request has reached the server. Without this the second call could
    // overtake it, and nothing would be in flight to cancel.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // Held here so that the first connection can still be examined after the second call has
    // begun.
    const auto first = proxy->service()->wsConnection();
    ASSERT_TRUE(first);
    proxy->queryRstation("0201", code({"0201"}));
    // Checked before the loop runs again: the cancelling happens within the second call itself,
    // not some time later.
    EXPECT_TRUE(first->isCancelled());
    ASSERT_TRUE(awaitReports(1));
    // Gives a late report of the held call the chance to arrive before the reports are counted.
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(recorder->reports.size(), 1u);
    EXPECT_EQ(recorder->reports.front().method, "queryRstation");
    EXPECT_NE(recorder->reports.front().payload.value_or("").find("宁波北站"), std::string::npos);
}

TEST_F(OperatorClientTest, AReplyForAProxyThatHasGoneIsDropped) {
    auto proxy = makeProxy();
    proxy->queryArea(std::nullopt);
    // Dropped straight after the call, before the test runs the loop. The request still reaches
    // the server, as the next line requires, so there is an answer that could be reported.
    proxy.reset();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    EXPECT_TRUE(loop.settle());
    EXPECT_TRUE(recorder->reports.empty());
}

TEST(TicketBuyEnumsTest, ProtocolVersionsAsTextAndNumber) {
    // Reading ignores case, as "soap11" and "SOAP12" show. A version that is not known and an
    // empty text both give -1.
    const std::pair<std::string, std::int32_t> cases[] = {
        {"Default", 0}, {"soap11", 1}, {"SOAP12", 2}, {"Soap13", -1}, {"", -1}};
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(ticketBuy_Enums::StringToSoapProtocolVersion(text), number) << text;
    }
    // Writing uses one fixed spelling, so "SOAP12" comes back as "Soap12". Numbers outside the
    // known versions, the -1 of a failed reading included, give an empty text.
    EXPECT_EQ(ticketBuy_Enums::SoapProtocolVersionToString(0), "Default");
    EXPECT_EQ(ticketBuy_Enums::SoapProtocolVersionToString(2), "Soap12");
    EXPECT_EQ(ticketBuy_Enums::SoapProtocolVersionToString(3), "");
    EXPECT_EQ(ticketBuy_Enums::SoapProtocolVersionToString(-1), "");
}

TEST(TicketBuyConfigurationTest, ToStringArchivingAndCopyCarryTheConfiguration) {
    auto service = bus_tickets_ticketBuy::create();
    EXPECT_EQ(service->url(), "") << "init sets the empty address";
    // Made this way the service has no address at all, which differs from the empty one: toString
    // writes an empty element for "" and leaves out strings that are unset.
    EXPECT_EQ(bus_tickets_ticketBuy::initWithTarget({}, {})->url(), std::nullopt);
    auto target = std::make_shared<int>(0);
    auto withTarget = bus_tickets_ticketBuy::initWithTarget(target, {});
    EXPECT_EQ(withTarget->actionDelegate(), target);
    // The test held the only strong reference, so the delegate is gone at once. Whoever passes a
    // target has to keep it alive.
    target.reset();
    EXPECT_EQ(withTarget->actionDelegate(), nullptr) << "the target is not retained";

    // With false the fields come without the enclosing ticketBuy element; flags are written as 0
    // or 1 and the version by its name.
    EXPECT_EQ(service->toString(false),
              "<SoapVersion>Default</SoapVersion><AllowAutoRedirect>0</AllowAutoRedirect>"
              "<EnableDecompression>0</EnableDecompression><UnsafeAuthenticatedConnectionSharing>0"
              "</UnsafeAuthenticatedConnectionSharing><UseDefaultCredentials>0</UseDefaultCredentials>"
              "<PreAuthenticate>0</PreAuthenticate><Url></Url><Timeout>0</Timeout>");

    service->setAllowAutoRedirect(true);
    service->setSoapVersion(1);
    service->setTimeout(30);
    service->setUserAgent("QV&Coach");
    service->setUrl("http://coach.operator.test:8083/x");
    EXPECT_TRUE(service->allowAutoRedirect());
    EXPECT_FALSE(service->preAuthenticate());
    EXPECT_EQ(service->soapVersion(), 1);
    EXPECT_EQ(service->timeout(), 30);
    EXPECT_EQ(service->userAgent(), "QV&Coach");
    EXPECT_EQ(service->connectionGroupName(), std::nullopt);
    // Taken once, after the last setter, and used below as the reference for both the restored
    // object and the copy.
    const std::string wrapped = service->toString(true);
    EXPECT_TRUE(base::text::hasPrefix(wrapped, "<ticketBuy><SoapVersion>Soap11</SoapVersion><AllowAutoRedirect>1"));
    EXPECT_NE(wrapped.find("<UserAgent>QV&amp;Coach</UserAgent>"), std::string::npos);
    EXPECT_EQ(wrapped.find("ConnectionGroupName"), std::string::npos) << "left out while unset";
    EXPECT_TRUE(base::text::hasSuffix(wrapped, "<Timeout>30</Timeout></ticketBuy>"));

    const auto archived = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(service));
    ASSERT_TRUE(archived);
    const auto restored = fnd::KeyedUnarchiver::unarchiveObjectWithData(*archived);
    ASSERT_TRUE(restored);
    const auto back = restored->asObject<bus_tickets_ticketBuy>();
    // Empty if the archive gave back an object of another class, so it is checked before use.
    ASSERT_TRUE(back);
    // The comparison goes through the text form, which covers the fields toString writes, the
    // escaped user agent among them.
    EXPECT_EQ(back->toString(true), wrapped);
    EXPECT_EQ(service->copyWithZone()->toString(true), wrapped);
}

}  // namespace
