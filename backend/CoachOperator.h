#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/RecordedRequest.h"
#include "backend/Reply.h"

namespace backend {

class Server;

// The coach operator's SOAP 1.1 ticket service on host.coachOperator:
// POST /ticketGDV2Service/services/ticketBuy. It picks the operation by the
// SOAPAction header ("urn:queryArea" …), reads the operation's parameter
// elements, checks the verification code and answers with the operator's
// JSON payload {"success", "other", "msg"} inside the operation's result
// element:
//
//   <queryAreaResponse xmlns="<namespace>"><return>{"success":0,…}</return></queryAreaResponse>
//
// The verification code is lower-case hex of AES-128 (ECB, PKCS#7) under
// the shared key, over the GB18030 bytes of every other parameter's text
// joined in order. queryArea carries none and is answered unchecked. A
// wrong code, an unknown operation or a missing parameter gets a SOAP fault
// (status 500, fault code "soapenv:Client").
//
// Tests choose other answers per operation with setAnswer, and the state
// queryOrderStatus gives for an order number with setOrderState.
class CoachOperator {
public:
    static constexpr std::string_view kRole = "host.coachOperator";
    static constexpr std::string_view kServicePath = "/ticketGDV2Service/services/ticketBuy";
    // The operator's copies of what the application's settings hold.
    static constexpr std::string_view kDefaultKey = "c0ach7Vk2m9QxTz4";
    static constexpr std::string_view kDefaultNamespace = "http://ticketbuy.service.coach.operator.test";

    enum class Answer {
        Records,           // the operation's records
        EmptyResult,       // the result element holds no text
        JsonInLineBreaks,  // the records' JSON between line breaks
        ServerFault,       // a SOAP fault "soapenv:Server"
    };

    struct Options {
        std::string key = std::string(kDefaultKey);
        std::string serviceNamespace = std::string(kDefaultNamespace);
    };

    CoachOperator();
    explicit CoachOperator(Options options);

    // Registers a new responder for the service on the server.
    static std::shared_ptr<CoachOperator> install(Server& server);
    static std::shared_ptr<CoachOperator> install(Server& server, Options options);

    // From now on the operation ("queryArea", …) is answered this way.
    void setAnswer(std::string_view operation, Answer answer);
    // From now on queryOrderStatus answers this state for the order; none:
    // the operator refuses the query ("success" 1, no record). Orders not
    // set are in state 1.
    void setOrderState(std::string orderNumber, std::optional<int> state);
    Reply respond(const RecordedRequest& request) const;

    // The code the operator expects for these values; none when the key is
    // not 16 bytes or a value has no GB18030 form.
    static std::optional<std::string> verificationCode(std::string_view key, const std::vector<std::string>& values);

private:
    Answer answerFor(std::string_view operation) const;
    // The payload of a scripted order state; none for an order not set.
    std::optional<std::string> scriptedOrderState(std::string_view orderNumber) const;

    Options options_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer, std::less<>> answers_;
    std::map<std::string, std::optional<int>, std::less<>> orderStates_;
};

}  // namespace backend
