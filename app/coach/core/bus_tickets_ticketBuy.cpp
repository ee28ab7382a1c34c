/*
 * Sends the coach operator's SOAP calls as HTTP POST requests and hands back each reply as
 * undivided text, leaving its XML to the caller. Asynchronous operations go through call(), which
 * cancels the running call, takes a new number and opens a connection whose CallDelegate gathers
 * the bytes; callFinished or callFailed then drops outdated numbers and runs the installed
 * routine. The synchronous operations build the same request but block and return the text
 * directly. The remaining code prints, archives and copies the configuration, which is separate
 * from the state of a running call.
 */
#include "app/coach/core/bus_tickets_ticketBuy.h"

#include <array>
#include <mutex>

#include "app/coach/core/SoapText.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Text.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"

namespace {

// The position in this array is the protocol number, so "Soap12" is 2. encodeWithCoder stores that
// number, so reordering the names would change the meaning of existing archives.
constexpr std::array<std::string_view, 3> kProtocolVersions = {"Default", "Soap11", "Soap12"};

// Opens the two elements that kEnvelopeEnd closes, so the soap prefix must stay the same in both.
// envelope() uses this text whatever soapVersion holds.
constexpr std::string_view kEnvelopeStart =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    R"(<soap:Envelope xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
    R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
    "<soap:Body>";
constexpr std::string_view kEnvelopeEnd = "</soap:Body></soap:Envelope>";

std::string decimal(bool flag) { return flag ? "1" : "0"; }

// Shared by the asynchronous and synchronous paths, so both decode a reply in the same way.
std::optional<std::string> utf8Text(const base::Data& bytes) {
    return fnd::stringWithData(bytes, fnd::StringEncoding::UTF8);
}

}  // namespace

// ---- ticketBuy_Enums ----

std::int32_t ticketBuy_Enums::StringToSoapProtocolVersion(std::string_view text) {
    // Case is ignored and the matching index is the result: "soap11" gives 1. An unknown name
    // gives -1, which SoapProtocolVersionToString accepts and turns into an empty string.
    for (std::size_t i = 0; i < kProtocolVersions.size(); ++i) {
        if (base::text::equalsIgnoringCase(text, kProtocolVersions[i])) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::string ticketBuy_Enums::SoapProtocolVersionToString(std::int32_t version) {
    if (version < 0 || static_cast<std::size_t>(version) >= kProtocolVersions.size()) return {};
    return std::string(kProtocolVersions[static_cast<std::size_t>(version)]);
}

// ---- one asynchronous call ----

// The delegate of one call's connection: it owns that call's reply bytes
// and reports to the service only while the service lives; the service
// drops reports of a call it has replaced.
class bus_tickets_ticketBuy::CallDelegate : public net::URLConnectionDelegate {
public:
    CallDelegate(std::weak_ptr<bus_tickets_ticketBuy> service, std::uint64_t call)
        : service_(std::move(service)), call_(call) {}

    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<const net::URLResponse>&) override {
        // A new response starts a new body, so bytes gathered before it must not end up in front
        // of the reply.
        webData_.clear();
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        // Chunks are only joined here and decoded at the end, because a chunk may stop in the
        // middle of a multi-byte UTF-8 character.
        webData_.insert(webData_.end(), data.begin(), data.end());
    }
    void didFinishLoading(net::URLConnection&) override {
        // The locked pointer keeps the service alive until callFinished returns, even if the
        // routine it runs releases the last outside reference.
        if (auto service = service_.lock()) service->callFinished(call_, utf8Text(webData_));
    }
    void didFailWithError(net::URLConnection&, const fnd::Error& error) override {
        // A partial body is dropped: a failed call passes on its error and no text.
        webData_.clear();
        if (auto service = service_.lock()) service->callFailed(call_, error);
    }

    // Refers to the live buffer, which grows with further chunks; the service's own webData()
    // hands out a copy instead.
    const base::Data& webData() const { return webData_; }

private:
    // Weak because the service owns the connection: a strong pointer would close a cycle for as
    // long as the connection holds this delegate.
    std::weak_ptr<bus_tickets_ticketBuy> service_;
    std::uint64_t call_;
    base::Data webData_;
};

// ---- creation and configuration ----

std::shared_ptr<bus_tickets_ticketBuy> bus_tickets_ticketBuy::create() {
    registerArchivableClass();
    std::shared_ptr<bus_tickets_ticketBuy> service(new bus_tickets_ticketBuy());
    // Sets url explicitly, whereas initWithTarget leaves it at the default of Configuration.
    service->configuration_.url = std::string();
    return service;
}

std::shared_ptr<bus_tickets_ticketBuy> bus_tickets_ticketBuy::initWithTarget(std::weak_ptr<void> target,
                                                                     TargetAction action) {
    registerArchivableClass();
    std::shared_ptr<bus_tickets_ticketBuy> service(new bus_tickets_ticketBuy());
    service->addTarget(std::move(target), std::move(action));
    return service;
}

void bus_tickets_ticketBuy::addTarget(std::weak_ptr<void> target, TargetAction action) {
    // There is one target and one routine, so a second addTarget replaces the first. The pair is
    // read when a call ends, so a change made while a call is running also applies to that call's
    // reply.
    actionDelegate_ = std::move(target);
    targetAction_ = std::move(action);
}

std::string bus_tickets_ticketBuy::toString(bool wrapped) const {
    const Configuration& c = configuration_;
    std::string out;
    const auto element = [&out](std::string_view name, std::string_view text) {
        out += soap_text::element(name, text);
    };
    element("SoapVersion", ticketBuy_Enums::SoapProtocolVersionToString(c.soapVersion));
    element("AllowAutoRedirect", decimal(c.allowAutoRedirect));
    element("EnableDecompression", decimal(c.enableDecompression));
    // Unset texts leave out their element, while the flags, the version and the timeout are
    // written in every case.
    if (c.userAgent) element("UserAgent", *c.userAgent);
    element("UnsafeAuthenticatedConnectionSharing", decimal(c.unsafeAuthenticatedConnectionSharing));
    element("UseDefaultCredentials", decimal(c.useDefaultCredentials));
    if (c.connectionGroupName) element("ConnectionGroupName", *c.connectionGroupName);
    element("PreAuthenticate", decimal(c.preAuthenticate));
    if (c.url) element("Url", *c.url);
    element("Timeout", std::to_string(c.timeout));
    return wrapped ? "<ticketBuy>" + out + "</ticketBuy>" : out;
}

// ---- archiving and copying ----

void bus_tickets_ticketBuy::encodeWithCoder(fnd::KeyedArchiver& coder) const {
    const Configuration& c = configuration_;
    // An unset text is archived as an empty Value under its key rather than skipped; initWithCoder
    // finds no string in it and restores the field as unset.
    const auto text = [](const std::optional<std::string>& value) { return value ? base::Value(*value) : base::Value(); };
    coder.encodeInt(c.soapVersion, "soapVersion");
    // Flags are archived as integers and read back as "not 0". The key strings must match those in
    // initWithCoder exactly.
    coder.encodeInt(c.allowAutoRedirect, "allowAutoRedirect");
    coder.encodeInt(c.enableDecompression, "enableDecompression");
    coder.encodeObject(text(c.userAgent), "userAgent");
    coder.encodeInt(c.unsafeAuthenticatedConnectionSharing, "unsafeAuthenticatedConnectionSharing");
    coder.encodeInt(c.useDefaultCredentials, "useDefaultCredentials");
    coder.encodeObject(text(c.connectionGroupName), "connectionGroupName");
    coder.encodeInt(c.preAuthenticate, "preAuthenticate");
    coder.encodeObject(text(c.url), "url");
    coder.encodeInt(c.timeout, "timeout");
}

std::shared_ptr<base::Object> bus_tickets_ticketBuy::initWithCoder(const fnd::KeyedUnarchiver& coder) {
    const auto text = [&coder](std::string_view key) -> std::optional<std::string> {
        const base::Value value = coder.decodeObjectForKey(key);
        // Anything other than a string, whatever the reason, leaves the field unset instead of
        // failing the whole decoding.
        if (const std::string* string = value.asString()) return *string;
        return std::nullopt;
    };
    Configuration c;
    c.soapVersion = coder.decodeIntForKey("soapVersion");
    c.allowAutoRedirect = coder.decodeIntForKey("allowAutoRedirect") != 0;
    c.enableDecompression = coder.decodeIntForKey("enableDecompression") != 0;
    c.userAgent = text("userAgent");
    c.unsafeAuthenticatedConnectionSharing = coder.decodeIntForKey("unsafeAuthenticatedConnectionSharing") != 0;
    c.useDefaultCredentials = coder.decodeIntForKey("useDefaultCredentials") != 0;
    c.connectionGroupName = text("connectionGroupName");
    c.preAuthenticate = coder.decodeIntForKey("preAuthenticate") != 0;
    c.url = text("url");
    c.timeout = coder.decodeIntForKey("timeout");
    // Only the configuration is restored. The service has no routine yet, so addTarget must come
    // before an asynchronous call or its reply is dropped in runTargetAction.
    std::shared_ptr<bus_tickets_ticketBuy> service(new bus_tickets_ticketBuy());
    service->configuration_ = std::move(c);
    return service;
}

std::shared_ptr<bus_tickets_ticketBuy> bus_tickets_ticketBuy::copyWithZone() const {
    std::shared_ptr<bus_tickets_ticketBuy> service(new bus_tickets_ticketBuy());
    // The copy gets the settings but not the target, the routine or the running call, so a reply
    // to the original does not reach it.
    service->configuration_ = configuration_;
    return service;
}

void bus_tickets_ticketBuy::registerArchivableClass() {
    static std::once_flag once;
    // Ties kClassName to the decoding function, which must happen before an archive naming the
    // class is decoded. Both create and initWithTarget come through here, and call_once keeps it
    // to one registration per process.
    std::call_once(once, [] { fnd::ArchivableClasses::registerClass(kClassName, &bus_tickets_ticketBuy::initWithCoder); });
}

// ---- the messages ----

std::string bus_tickets_ticketBuy::envelope(std::string_view operation, const SoapParameters& parameters,
                                            std::string_view serviceNamespace) {
    // The operation becomes the element name without escaping, so it must be a valid XML name; the
    // callers here pass literals. The namespace is escaped because it lands inside a quoted
    // attribute.
    std::string body(kEnvelopeStart);
    body += "<";
    body += operation;
    body += " xmlns=\"" + soap_text::escaped(serviceNamespace) + "\">";
    for (const auto& [name, value] : parameters) {
        // An unset parameter is not skipped: its element is still written, with whatever
        // textOrNull gives for it.
        body += soap_text::element(name, soap_text::textOrNull(value));
    }
    body += "</";
    body += operation;
    body += ">";
    body += kEnvelopeEnd;
    return body;
}

net::URLRequest bus_tickets_ticketBuy::requestFor(std::string_view operation, const SoapParameters& parameters) const {
    const Configuration& c = configuration_;
    // A missing url gives no address, yet the request is still built; that is why the Host line
    // below tests address before asking for its host.
    const auto address = c.url ? net::URL::withString(*c.url) : std::nullopt;
    // No cache is consulted: the loader keeps no reply and has no policy for
    // remote caches, so the strictest policy it knows sends every request on.
    net::URLRequest request(address, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kRequestTimeout);
    request.setHTTPMethod("POST");
    const std::string body =
        envelope(operation, parameters, ServerSettings::value(ServerSettings::kCoachOperatorNamespace));
    request.setValue(address && address->host() ? *address->host() : std::string(), "Host");
    // Derived from the operation name: queryArea is announced as "urn:queryArea".
    request.setValue("urn:" + std::string(operation), "SOAPAction");
    request.setValue("text/xml; charset=utf-8", "Content-Type");
    // size() counts bytes, as Content-Length requires, not characters: two Chinese characters of
    // three UTF-8 bytes each add 6, not 2. The body must therefore be complete before this line.
    request.setValue(std::to_string(body.size()), "Content-Length");
    // Applied after the fixed headers, so an entry with the same name as one of them is set last.
    for (const auto& [name, value] : requestHeaders()) {
        request.setValue(value, name);
    }
    request.setHTTPBody(body);
    return request;
}

// ---- asynchronous operations ----

void bus_tickets_ticketBuy::queryArea(const std::optional<std::string>& verfity_code) {
    // The strings in these lists are sent as element names exactly as spelled, so tidying up
    // "verfity_code" would change the message the operator receives.
    call("queryArea", {{"verfity_code", verfity_code}});
}

void bus_tickets_ticketBuy::queryRstation(const std::optional<std::string>& areaCode,
                                          const std::optional<std::string>& verfity_code) {
    call("queryRstation", {{"areaCode", areaCode}, {"verfity_code", verfity_code}});
}

void bus_tickets_ticketBuy::queryBusData(const std::optional<std::string>& drive_date,
                                         const std::optional<std::string>& unit_code,
                                         const std::optional<std::string>& rst_name,
                                         const std::optional<std::string>& dst_name,
                                         const std::optional<std::string>& verfity_code) {
    call("queryBusData", {{"drive_date", drive_date},
                          {"unit_code", unit_code},
                          {"rst_name", rst_name},
                          {"dst_name", dst_name},
                          {"verfity_code", verfity_code}});
}

void bus_tickets_ticketBuy::orderTickets(
    const std::optional<std::string>& drive_date, const std::optional<std::string>& bus_code,
    const std::optional<std::string>& busPK, const std::optional<std::string>& full_tickets,
    const std::optional<std::string>& half_tickets, const std::optional<std::string>& sa_st_code,
    const std::optional<std::string>& sa_p_code, const std::optional<std::string>& buyName,
    const std::optional<std::string>& buyTel, const std::optional<std::string>& bxFlag,
    const std::optional<std::string>& tbInfo, const std::optional<std::string>& verfity_code) {
    // drive_date, bus_code and busPK take startDate, busNumber and stopSiteCode of the chosen
    // bus_tickets_bus_number. All twelve arguments have the same type, so the compiler will not
    // notice two that are swapped.
    call("orderTickets", {{"drive_date", drive_date},
                          {"bus_code", bus_code},
                          {"busPK", busPK},
                          {"full_tickets", full_tickets},
                          {"half_tickets", half_tickets},
                          {"sa_st_code", sa_st_code},
                          {"sa_p_code", sa_p_code},
                          {"buyName", buyName},
                          {"buyTel", buyTel},
                          {"bxFlag", bxFlag},
                          {"tbInfo", tbInfo},
                          {"verfity_code", verfity_code}});
}

void bus_tickets_ticketBuy::orderPay(const std::optional<std::string>& orderid,
                                     const std::optional<std::string>& payType,
                                     const std::optional<std::string>& ticket_price,
                                     const std::optional<std::string>& verfity_code) {
    // ticket_price goes out as the text given; nothing here computes it or compares it with the
    // order.
    call("orderPay", {{"orderid", orderid},
                      {"payType", payType},
                      {"ticket_price", ticket_price},
                      {"verfity_code", verfity_code}});
}

void bus_tickets_ticketBuy::queryOrderStatus(const std::optional<std::string>& orderno,
                                             const std::optional<std::string>& verfity_code) {
    call("queryOrderStatus", {{"orderno", orderno}, {"verfity_code", verfity_code}});
}

void bus_tickets_ticketBuy::cancelConnection() {
    // Does nothing without a connection. It neither runs the routine nor changes error_, so
    // whoever cancels gets no notice from here.
    if (wsConnection_) wsConnection_->cancel();
    wsConnection_.reset();
}

void bus_tickets_ticketBuy::call(std::string_view operation, const SoapParameters& parameters) {
    // The call in flight belongs to a caller that has moved on: its reply
    // must not reach the routine of this one.
    cancelConnection();
    // Gives the new call its identity: if call 4 was running, this one is 5, and a late report
    // carrying 4 fails the comparison in callFinished or callFailed.
    const std::uint64_t call = ++currentCall_;
    // weak_from_this needs a service already held by a shared_ptr, as the factories return it;
    // otherwise the delegate's lock fails and the reply is lost.
    auto delegate = std::make_shared<CallDelegate>(weak_from_this(), call);
    // Must precede the std::move below, which empties the local pointer. callDelegate_ only
    // observes the delegate, so webData() can look at its bytes without keeping it alive.
    callDelegate_ = delegate;
    wsConnection_ = net::URLConnection::create(requestFor(operation, parameters), std::move(delegate));
}

base::Data bus_tickets_ticketBuy::webData() const {
    // Gives the bytes received so far by the running call. It is already empty when the routine
    // runs, because the connection is released first; the routine gets the text as its argument.
    if (!wsConnection_) return {};
    const auto delegate = callDelegate_.lock();
    return delegate ? delegate->webData() : base::Data();
}

void bus_tickets_ticketBuy::callFinished(std::uint64_t call, const std::optional<std::string>& reply) {
    if (call != currentCall_) return;
    // The connection and the old error are cleared before the routine runs, since it may start the
    // next call; a reset afterwards would throw away that call's new connection.
    wsConnection_.reset();
    error_.reset();
    runTargetAction(reply);
}

void bus_tickets_ticketBuy::callFailed(std::uint64_t call, const fnd::Error& error) {
    if (call != currentCall_) return;
    wsConnection_.reset();
    // Stored before the routine runs, so that the cause is in place when the routine receives an
    // absent reply.
    error_ = error;
    runTargetAction(std::nullopt);
}

void bus_tickets_ticketBuy::runTargetAction(const std::optional<std::string>& reply) {
    if (!targetAction_) return;
    // The routine may install another one or start the next call.
    const TargetAction action = targetAction_;
    // The routine runs even if its target is gone, and then receives a null pointer it must check.
    // A living target is held until the routine returns.
    const std::shared_ptr<void> target = actionDelegate_.lock();
    action(target, *this, reply);
}

// ---- synchronous operations ----

std::optional<std::string> bus_tickets_ticketBuy::queryRstationSync(const std::optional<std::string>& areaCode,
                                                                    const std::optional<std::string>& verfity_code) const {
    // Blocks the calling thread until the reply is in. The numbering and connection of an
    // asynchronous call are not touched, so one may be running meanwhile.
    return callSynchronously("queryRstation", {{"areaCode", areaCode}, {"verfity_code", verfity_code}});
}

std::optional<std::string> bus_tickets_ticketBuy::queryOrderStatusSync(
    const std::optional<std::string>& orderno, const std::optional<std::string>& verfity_code) const {
    // Sends the same operation and parameter names as queryOrderStatus; a change to one belongs in
    // the other too.
    return callSynchronously("queryOrderStatus", {{"orderno", orderno}, {"verfity_code", verfity_code}});
}

std::optional<std::string> bus_tickets_ticketBuy::callSynchronously(std::string_view operation,
                                                                    const SoapParameters& parameters) const {
    const net::SynchronousReply reply = net::URLConnection::sendSynchronousRequest(requestFor(operation, parameters));
    // An error wins over any data that came with it. The cause is not kept: the function is const
    // and leaves error_ alone, so the caller only learns that there is no text.
    if (reply.error || !reply.data) return std::nullopt;
    return utf8Text(*reply.data);
}
