/*
 * Turns each ticket operation into a call on one owned service object and the SOAP reply into a
 * trimmed payload text. An asynchronous call first installs a completion routine carrying the
 * operation's name, then starts the request; the reply comes back through report, which extracts
 * the payload and tells the delegate. The synchronous calls skip routine and delegate and return
 * the extracted payload to their caller. Both ways share extractResponse, which keeps no state of
 * its own.
 */
#include "app/coach/core/bus_tickets_ticketBuyProxy.h"

#include <exception>

#include "app/network/ServerSettings.h"
#include "app/util/XmlParser.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"

namespace {

// The children of the operation's response element (or of a fault).
constexpr std::string_view kResultPath = "/soap:Envelope/soap:Body/*/*";

// The operator writes its response elements in the service namespace as the
// default namespace; without that attribute they are plain names.
std::string withoutServiceNamespace(std::string_view reply) {
    // The namespace is read from the settings for each reply, so a changed setting applies from
    // the next one.
    const std::string serviceNamespace = ServerSettings::value(ServerSettings::kCoachOperatorNamespace);
    // Only the exact attribute spelling is removed, once per quote style; a prefixed declaration
    // such as xmlns:a stays, because there the equals sign doesn't follow xmlns directly.
    std::string text = base::text::replaceOccurrences(reply, "xmlns=\"" + serviceNamespace + "\"", "");
    return base::text::replaceOccurrences(text, "xmlns='" + serviceNamespace + "'", "");
}

fnd::Error responseIsNil() {
    return fnd::Error::withDescription(bus_tickets_ticketBuyProxy::kErrorDomain, 0,
                                       std::string(bus_tickets_ticketBuyProxy::kResponseIsNil));
}

}  // namespace

std::shared_ptr<bus_tickets_ticketBuyProxy> bus_tickets_ticketBuyProxy::initWithUrl(
    std::string url, std::weak_ptr<bus_tickets_Wsdl2CodeProxyDelegate> delegate) {
    // The constructor is private, so make_shared can't reach it. Shared ownership is required:
    // expect takes weak_from_this, which is empty for an object no shared_ptr owns.
    return std::shared_ptr<bus_tickets_ticketBuyProxy>(new bus_tickets_ticketBuyProxy(std::move(url), std::move(delegate)));
}

bus_tickets_ticketBuyProxy::bus_tickets_ticketBuyProxy(std::string url,
                                                       std::weak_ptr<bus_tickets_Wsdl2CodeProxyDelegate> delegate)
    : proxyDelegate_(std::move(delegate)), url_(std::move(url)), service_(bus_tickets_ticketBuy::create()) {
    // Reads the member, as the parameter has already been moved from. The service gets its own
    // address, so a later setUrl on it leaves url() unchanged.
    service_->setUrl(url_);
}

bus_tickets_ticketBuyProxy::Response bus_tickets_ticketBuyProxy::extractResponse(
    const std::optional<std::string>& reply) {
    if (!reply) return {};
    XmlParser parser(withoutServiceNamespace(*reply));
    // The path is matched by namespace address, not by the prefix the reply happens to use. Of the
    // three prefixes kResultPath needs only soap, bound here to SOAP 1.1; an envelope in another
    // namespace gives no result.
    parser.registerNamespace("http://www.w3.org/2001/XMLSchema-instance", "xsi");
    parser.registerNamespace("http://www.w3.org/2001/XMLSchema", "xsd");
    parser.registerNamespace("http://schemas.xmlsoap.org/soap/envelope/", "soap");
    const base::Array results = parser.parseArray(kResultPath);
    if (results.empty()) return {};
    Response response;
    response.found = true;
    // Only the first child counts: for a response element with the children " [1] " and "2" the
    // payload is "[1]". If the first holds no text, found stays true with no payload, which report
    // delivers as a success.
    if (const std::string* text = results.front().asString()) {
        response.payload = base::text::trimWhitespaceAndNewlines(*text);
    }
    return response;
}

// ---- asynchronous operations ----

void bus_tickets_ticketBuyProxy::expect(std::string_view method) {
    // The proxy is the service's target; a proxy that has gone hears nothing.
    service_->addTarget(weak_from_this(),
                        base::guard(weak_from_this(),
                                    [method = std::string(method)](bus_tickets_ticketBuyProxy& self,
                                                                   const std::shared_ptr<void>&, bus_tickets_ticketBuy&,
                                                                   const std::optional<std::string>& reply) {
                                        // The routine owns a string copy of the name, since it
                                        // runs after expect has returned. The delegate gets a view
                                        // of that copy and must copy it to keep it beyond the
                                        // callback.
                                        self.report(method, reply);
                                    }));
}

void bus_tickets_ticketBuyProxy::report(std::string_view method, const std::optional<std::string>& reply) {
    Response response;
    try {
        response = extractResponse(reply);
    } catch (const std::exception&) {
        // A reply that could not be read is reported like one without a
        // result, under the operation's name.
        response = {};
    }
    // The lock holds the delegate alive until its callback returns; if it has already gone, the
    // outcome is dropped silently.
    const auto delegate = proxyDelegate();
    if (!delegate) return;
    if (!response.found) {
        delegate->proxyRecievedError(responseIsNil(), method);
        return;
    }
    delegate->proxydidFinishLoadingData(response.payload, method);
}

void bus_tickets_ticketBuyProxy::queryArea(const std::optional<std::string>& verfity_code) {
    // The routine goes in before the call starts, here and in the operations below, so an outcome
    // can't be reported under the previous operation's name. The service holds a single routine,
    // so one proxy follows one asynchronous call at a time.
    expect("queryArea");
    service_->queryArea(verfity_code);
}

void bus_tickets_ticketBuyProxy::queryRstation(const std::optional<std::string>& areaCode,
                                               const std::optional<std::string>& verfity_code) {
    expect("queryRstation");
    service_->queryRstation(areaCode, verfity_code);
}

void bus_tickets_ticketBuyProxy::queryBusData(const std::optional<std::string>& drive_date,
                                              const std::optional<std::string>& unit_code,
                                              const std::optional<std::string>& rst_name,
                                              const std::optional<std::string>& dst_name,
                                              const std::optional<std::string>& verfity_code) {
    expect("queryBusData");
    service_->queryBusData(drive_date, unit_code, rst_name, dst_name, verfity_code);
}

void bus_tickets_ticketBuyProxy::orderTickets(
    const std::optional<std::string>& drive_date, const std::optional<std::string>& bus_code,
    const std::optional<std::string>& busPK, const std::optional<std::string>& full_tickets,
    const std::optional<std::string>& half_tickets, const std::optional<std::string>& sa_st_code,
    const std::optional<std::string>& sa_p_code, const std::optional<std::string>& buyName,
    const std::optional<std::string>& buyTel, const std::optional<std::string>& bxFlag,
    const std::optional<std::string>& tbInfo, const std::optional<std::string>& verfity_code) {
    expect("orderTickets");
    // All twelve arguments have the same type, so the compiler can't catch a swapped pair; keep
    // this order in step with the service's declaration.
    service_->orderTickets(drive_date, bus_code, busPK, full_tickets, half_tickets, sa_st_code, sa_p_code, buyName,
                           buyTel, bxFlag, tbInfo, verfity_code);
}

void bus_tickets_ticketBuyProxy::orderPay(const std::optional<std::string>& orderid,
                                          const std::optional<std::string>& payType,
                                          const std::optional<std::string>& ticket_price,
                                          const std::optional<std::string>& verfity_code) {
    expect("orderPay");
    service_->orderPay(orderid, payType, ticket_price, verfity_code);
}

void bus_tickets_ticketBuyProxy::queryOrderStatus(const std::optional<std::string>& orderno,
                                                  const std::optional<std::string>& verfity_code) {
    // Called while orderPay is still waiting, this replaces its routine and cancels its
    // connection: the delegate hears nothing of the payment, though the request may already have
    // reached the operator.
    expect("queryOrderStatus");
    service_->queryOrderStatus(orderno, verfity_code);
}

// ---- synchronous operations ----

std::optional<std::string> bus_tickets_ticketBuyProxy::queryRstationSync(
    const std::optional<std::string>& areaCode, const std::optional<std::string>& verfity_code) const {
    // Blocks the caller until the reply or a failure. It installs no routine, so an asynchronous
    // call in flight keeps its own.
    return extractRstationResponse(service_->queryRstationSync(areaCode, verfity_code));
}

std::optional<std::string> bus_tickets_ticketBuyProxy::queryOrderStatusSync(
    const std::optional<std::string>& orderno, const std::optional<std::string>& verfity_code) const {
    return extractOrderStatusResponse(service_->queryOrderStatusSync(orderno, verfity_code));
}

std::optional<std::string> bus_tickets_ticketBuyProxy::extractRstationResponse(
    const std::optional<std::string>& reply) {
    // The found flag is dropped here, so a caller can't tell a missing result element from one
    // without text.
    return extractResponse(reply).payload;
}

std::optional<std::string> bus_tickets_ticketBuyProxy::extractOrderStatusResponse(
    const std::optional<std::string>& reply) {
    return extractResponse(reply).payload;
}
