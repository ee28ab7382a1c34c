/*
 * Sends hand-built SOAP requests straight to CoachOperator::respond, with no socket, and checks
 * the status, the XML around the result and the JSON inside it. soapRequest wraps the parameters
 * in an envelope, code works out the value for the verfity_code parameter, and payloadOf turns the
 * result element back into JSON. A request meant to succeed has to give code the same values in
 * the same order as its parameters, but unescaped. Each test makes its own responder, so answers
 * changed with setAnswer stay within one test.
 */
#include "backend/CoachOperator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using backend::CoachOperator;

// A request as the coach client sends it.
backend::RecordedRequest soapRequest(const std::string& action, const std::string& operation,
                                     const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                       "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                       operation + " xmlns=\"" + std::string(CoachOperator::kDefaultNamespace) + "\">";
    // Values go in as they are, without XML escaping. The caller writes "&amp;" where it means
    // "&", and can also send a reference that XML does not define.
    for (const auto& [name, value] : parameters) body += "<" + name + ">" + value + "</" + name + ">";
    body += "</" + operation + "></soap:Body></soap:Envelope>";
    backend::RecordedRequest request;
    request.method = "POST";
    request.target = std::string(CoachOperator::kServicePath);
    // The action is passed separately from the operation element in the body, so a test can make
    // the two disagree.
    request.headers = {{"SOAPAction", action}};
    request.body = body;
    return request;
}

std::string code(const std::vector<std::string>& values) {
    return CoachOperator::verificationCode(CoachOperator::kDefaultKey, values).value_or("");
}

// The JSON payload inside the result element, as character data.
nlohmann::json payloadOf(const backend::Reply& reply) {
    // Eight is the length of "<return>", so start is the first character of the payload. The reply
    // has to contain a return element.
    const auto start = reply.body.find("<return>") + 8;
    std::string text = reply.body.substr(start, reply.body.find("</return>") - start);
    // "&amp;" is decoded last. If it came first, "&amp;lt;" would turn into "&lt;" and then
    // wrongly into "<". The first pair names its type, and the other two take theirs from it.
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        // The search goes on one character past the replacement, so a decoded "&" is not read
        // again: "&amp;amp;" becomes "&amp;" and stays so.
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), c);
        }
    }
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(CoachOperator, answers_each_operation_whose_code_matches_inside_its_result_element) {
    const CoachOperator responder;
    const auto reply = responder.respond(
        soapRequest("urn:queryRstation", "queryRstation", {{"areaCode", "0201"}, {"verfity_code", code({"0201"})}}));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/xml; charset=UTF-8");
    EXPECT_NE(reply.body.find("<queryRstationResponse xmlns=\"" + std::string(CoachOperator::kDefaultNamespace) + "\">"),
              std::string::npos);
    const auto payload = payloadOf(reply);
    EXPECT_EQ(payload["success"], 0);
    EXPECT_EQ(payload["msg"][0]["FIELDS1"], "0201");
    EXPECT_EQ(payload["msg"][0]["FIELDS3"], "宁波北站");

    // A quoted action is the same action; queryArea carries no code.
    EXPECT_EQ(responder.respond(soapRequest("\"urn:queryArea\"", "queryArea", {{"verfity_code", "(null)"}})).status, 200);
}

TEST(CoachOperator, the_code_covers_the_unescaped_values_in_order) {
    const CoachOperator responder;
    // The last value holds a plain "&", while the request below carries "&amp;". The code is
    // computed from the plain text, so status 200 means the responder decoded the reference before
    // checking the code.
    const std::vector<std::string> values = {"20240315", "0201", "宁波北站", "东港&杭州"};
    const auto reply = responder.respond(soapRequest(
        "urn:queryBusData", "queryBusData",
        {{"drive_date", values[0]}, {"unit_code", values[1]}, {"rst_name", values[2]}, {"dst_name", "东港&amp;杭州"},
         {"verfity_code", code(values)}}));
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(payloadOf(reply)["msg"][0]["FIELDS5"], "东港&杭州");
    // Two common characters are four GB18030 bytes: one block.
    EXPECT_EQ(code({"大连"}).size(), 32u);
    // Values are joined without a separator, so where one ends and the next begins does not change
    // the code. The size check above rules out that two empty fallbacks are being compared.
    EXPECT_EQ(code({"大", "连"}), code({"大连"}));
    // A key that cannot be used gives an empty optional rather than a code.
    EXPECT_FALSE(CoachOperator::verificationCode("short", {"x"}));
}

TEST(CoachOperator, refuses_with_a_client_fault) {
    const CoachOperator responder;
    struct Case {
        std::string name;
        backend::RecordedRequest request;
    };
    // Each request is wrong in its own way. The orderPay case has a code that matches the one
    // value it sends, but payType and ticket_price are absent. The case named "no SOAPAction"
    // still sends the header, with an empty value.
    const Case cases[] = {
        {"a wrong code", soapRequest("urn:queryOrderStatus", "queryOrderStatus",
                                     {{"orderno", "DL1"}, {"verfity_code", code({"DL2"})}})},
        {"no code", soapRequest("urn:queryOrderStatus", "queryOrderStatus", {{"orderno", "DL1"}})},
        {"a missing parameter", soapRequest("urn:orderPay", "orderPay", {{"orderid", "DL1"}, {"verfity_code", code({"DL1"})}})},
        {"an unknown operation", soapRequest("urn:cancelOrder", "cancelOrder", {{"verfity_code", "x"}})},
        {"a body of another operation", soapRequest("urn:queryArea", "queryRstation", {{"verfity_code", "x"}})},
        {"no SOAPAction", soapRequest("", "queryArea", {{"verfity_code", "x"}})},
        {"a broken reference", soapRequest("urn:queryRstation", "queryRstation",
                                           {{"areaCode", "&bogus;"}, {"verfity_code", "x"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = responder.respond(c.request);
        // SOAP 1.1 sends faults over HTTP with status 500, whoever is to blame, so the faultcode
        // is what tells a refused request from a server fault.
        EXPECT_EQ(reply.status, 500);
        EXPECT_NE(reply.body.find("<faultcode>soapenv:Client</faultcode>"), std::string::npos) << reply.body;
    }
}

TEST(CoachOperator, answers_as_set_per_operation) {
    CoachOperator responder;
    const auto request = soapRequest("urn:queryArea", "queryArea", {{"verfity_code", "(null)"}});
    responder.setAnswer("queryArea", CoachOperator::Answer::EmptyResult);
    EXPECT_NE(responder.respond(request).body.find("<return></return>"), std::string::npos);
    // A later setAnswer for the same operation replaces the earlier one, and the same request then
    // gets the new answer.
    responder.setAnswer("queryArea", CoachOperator::Answer::JsonInLineBreaks);
    EXPECT_NE(responder.respond(request).body.find("<return>\r\n{\"success\":0"), std::string::npos);
    responder.setAnswer("queryArea", CoachOperator::Answer::ServerFault);
    const auto fault = responder.respond(request);
    EXPECT_EQ(fault.status, 500);
    EXPECT_NE(fault.body.find("<faultcode>soapenv:Server</faultcode>"), std::string::npos);
    // Other operations keep their records.
    EXPECT_EQ(responder.respond(soapRequest("urn:orderPay", "orderPay",
                                            {{"orderid", "DL1"}, {"payType", "0"}, {"ticket_price", "91"},
                                             {"verfity_code", code({"DL1", "0", "91"})}}))
                  .status,
              200);
}

}  // namespace
