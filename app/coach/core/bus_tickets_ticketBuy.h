#pragma once

// The coach operator's SOAP 1.1 ticket service: one envelope per operation,
// posted to the service address, the reply text handed to a completion
// routine (asynchronous calls) or returned (synchronous calls).
// bus_tickets_ticketBuyProxy takes the payload out of the reply.
//
// Asynchronous calls are started on the main thread and report on its run
// loop. Each call owns its connection and its reply buffer: starting a call
// cancels the one still in flight, whose reply is then never reported, so
// two replies can never mix. The HTTP status is not looked at; a SOAP fault
// or an error page is handed on like any other reply.
//
// Synchronous calls block their worker thread for up to 30 s and read only
// the address and the extra headers, which are set before the first call and
// never changed while a call runs; they use no call state, so they may run
// while an asynchronous call is in flight. Nothing is locked.
//
// Envelopes carry names, identity-card and mobile numbers: nothing here
// logs them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Object.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/net/URLRequest.h"

namespace net {
class URLConnection;
}

// The protocol version of the service object as text and number.
class ticketBuy_Enums {
public:
    // "Default" 0, "Soap11" 1, "Soap12" 2 in any letter case; -1 otherwise.
    static std::int32_t StringToSoapProtocolVersion(std::string_view text);
    // The names of 0, 1 and 2; the empty text for any other number.
    static std::string SoapProtocolVersionToString(std::int32_t version);
};

// The parameter elements of one operation in the order they are written;
// a missing value is written as the text "(null)".
using SoapParameters = std::vector<std::pair<std::string_view, std::optional<std::string>>>;

class bus_tickets_ticketBuy : public base::Object,
                              public fnd::Coding,
                              public std::enable_shared_from_this<bus_tickets_ticketBuy> {
public:
    static constexpr const char* kClassName = "bus_tickets_ticketBuy";
    // Every request waits this long without progress, whatever `timeout` says.
    static constexpr double kRequestTimeout = 30;

    // The completion routine of the asynchronous calls: the target (none
    // when none was given or it has gone), the service object and the reply
    // text, none after a failure.
    using TargetAction = std::function<void(const std::shared_ptr<void>& target, bus_tickets_ticketBuy& service,
                                            const std::optional<std::string>& reply)>;

    // What toString writes and archives and copies carry. The flags, the
    // version, the time-out and the texts travel for the caller; requests
    // use none of them.
    struct Configuration {
        bool allowAutoRedirect = false;
        bool enableDecompression = false;
        bool unsafeAuthenticatedConnectionSharing = false;
        bool useDefaultCredentials = false;
        bool preAuthenticate = false;
        std::int32_t soapVersion = 0;
        std::int32_t timeout = 0;
        std::optional<std::string> userAgent;
        std::optional<std::string> connectionGroupName;
        std::optional<std::string> url;
    };

    // init: the address is the empty text.
    static std::shared_ptr<bus_tickets_ticketBuy> create();
    // initWithTarget:AndAction: the target and the routine; the address
    // stays unset.
    static std::shared_ptr<bus_tickets_ticketBuy> initWithTarget(std::weak_ptr<void> target, TargetAction action);
    // addTarget:AndAction: replaces the target and the routine.
    void addTarget(std::weak_ptr<void> target, TargetAction action);
    // The target handed to the routine; held weakly.
    std::shared_ptr<void> actionDelegate() const { return actionDelegate_.lock(); }
    // The routine of the asynchronous calls; empty when none was given.
    const TargetAction& targetAction() const { return targetAction_; }

    std::string className() const override { return kClassName; }

    // ---- configuration (set on the main thread before the calls) ----
    const Configuration& configuration() const { return configuration_; }
    void setConfiguration(Configuration configuration) { configuration_ = std::move(configuration); }
    const std::optional<std::string>& url() const { return configuration_.url; }
    void setUrl(std::optional<std::string> url) { configuration_.url = std::move(url); }
    // The configuration's values one by one.
    bool allowAutoRedirect() const { return configuration_.allowAutoRedirect; }
    void setAllowAutoRedirect(bool value) { configuration_.allowAutoRedirect = value; }
    bool enableDecompression() const { return configuration_.enableDecompression; }
    void setEnableDecompression(bool value) { configuration_.enableDecompression = value; }
    bool unsafeAuthenticatedConnectionSharing() const { return configuration_.unsafeAuthenticatedConnectionSharing; }
    void setUnsafeAuthenticatedConnectionSharing(bool value) {
        configuration_.unsafeAuthenticatedConnectionSharing = value;
    }
    bool useDefaultCredentials() const { return configuration_.useDefaultCredentials; }
    void setUseDefaultCredentials(bool value) { configuration_.useDefaultCredentials = value; }
    bool preAuthenticate() const { return configuration_.preAuthenticate; }
    void setPreAuthenticate(bool value) { configuration_.preAuthenticate = value; }
    std::int32_t soapVersion() const { return configuration_.soapVersion; }
    void setSoapVersion(std::int32_t value) { configuration_.soapVersion = value; }
    // Carried only: every request waits kRequestTimeout.
    std::int32_t timeout() const { return configuration_.timeout; }
    void setTimeout(std::int32_t value) { configuration_.timeout = value; }
    const std::optional<std::string>& userAgent() const { return configuration_.userAgent; }
    void setUserAgent(std::optional<std::string> value) { configuration_.userAgent = std::move(value); }
    const std::optional<std::string>& connectionGroupName() const { return configuration_.connectionGroupName; }
    void setConnectionGroupName(std::optional<std::string> value) {
        configuration_.connectionGroupName = std::move(value);
    }
    // Extra headers sent after the service's own, in order.
    const net::HTTPHeaderFields& requestHeaders() const { return requestHeaders_; }
    void setRequestHeaders(net::HTTPHeaderFields headers) { requestHeaders_ = std::move(headers); }

    // The configuration as element text: SoapVersion, AllowAutoRedirect,
    // EnableDecompression, UserAgent (when set),
    // UnsafeAuthenticatedConnectionSharing, UseDefaultCredentials,
    // ConnectionGroupName (when set), PreAuthenticate, Url (when set),
    // Timeout; with `wrapped` inside <ticketBuy>…</ticketBuy>. The texts are
    // escaped as character data.
    std::string toString(bool wrapped) const;

    // ---- archiving and copying (the configuration only) ----
    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder);
    // copyWithZone: a new service object with the same configuration and
    // no routine.
    std::shared_ptr<bus_tickets_ticketBuy> copyWithZone() const;
    std::shared_ptr<bus_tickets_ticketBuy> copy() const { return copyWithZone(); }
    // Makes the class known to the archiver (once); create() does it.
    static void registerArchivableClass();

    // ---- asynchronous operations (main thread) ----
    void queryArea(const std::optional<std::string>& verfity_code);
    void queryRstation(const std::optional<std::string>& areaCode, const std::optional<std::string>& verfity_code);
    void queryBusData(const std::optional<std::string>& drive_date, const std::optional<std::string>& unit_code,
                      const std::optional<std::string>& rst_name, const std::optional<std::string>& dst_name,
                      const std::optional<std::string>& verfity_code);
    void orderTickets(const std::optional<std::string>& drive_date, const std::optional<std::string>& bus_code,
                      const std::optional<std::string>& busPK, const std::optional<std::string>& full_tickets,
                      const std::optional<std::string>& half_tickets, const std::optional<std::string>& sa_st_code,
                      const std::optional<std::string>& sa_p_code, const std::optional<std::string>& buyName,
                      const std::optional<std::string>& buyTel, const std::optional<std::string>& bxFlag,
                      const std::optional<std::string>& tbInfo, const std::optional<std::string>& verfity_code);
    void orderPay(const std::optional<std::string>& orderid, const std::optional<std::string>& payType,
                  const std::optional<std::string>& ticket_price, const std::optional<std::string>& verfity_code);
    void queryOrderStatus(const std::optional<std::string>& orderno, const std::optional<std::string>& verfity_code);
    // Stops the call in flight; it reports nothing.
    void cancelConnection();

    // The connection of the call in flight; none when no call is.
    std::shared_ptr<net::URLConnection> wsConnection() const { return wsConnection_; }
    // The failure of the last asynchronous call; cleared when a reply arrives.
    const std::optional<fnd::Error>& error() const { return error_; }
    // The reply bytes the call in flight has received so far; empty when no
    // call is in flight.
    base::Data webData() const;

    // ---- synchronous operations (worker threads) ----
    // The reply text; none when the transfer failed.
    std::optional<std::string> queryRstationSync(const std::optional<std::string>& areaCode,
                                                 const std::optional<std::string>& verfity_code) const;
    std::optional<std::string> queryOrderStatusSync(const std::optional<std::string>& orderno,
                                                    const std::optional<std::string>& verfity_code) const;

    // ---- the messages ----
    // The one-line envelope of an operation in the service namespace.
    static std::string envelope(std::string_view operation, const SoapParameters& parameters,
                                std::string_view serviceNamespace);
    // The POST of an operation to the address: headers Host, SOAPAction,
    // Content-Type, Content-Length, then the extra headers.
    net::URLRequest requestFor(std::string_view operation, const SoapParameters& parameters) const;

protected:
    bus_tickets_ticketBuy() = default;

private:
    class CallDelegate;

    void call(std::string_view operation, const SoapParameters& parameters);
    std::optional<std::string> callSynchronously(std::string_view operation, const SoapParameters& parameters) const;
    void callFinished(std::uint64_t call, const std::optional<std::string>& reply);
    void callFailed(std::uint64_t call, const fnd::Error& error);
    void runTargetAction(const std::optional<std::string>& reply);
    Configuration configuration_;
    net::HTTPHeaderFields requestHeaders_;

    // Main thread only.
    TargetAction targetAction_;
    std::weak_ptr<void> actionDelegate_;
    std::shared_ptr<net::URLConnection> wsConnection_;
    std::weak_ptr<CallDelegate> callDelegate_;
    std::uint64_t currentCall_ = 0;
    std::optional<fnd::Error> error_;
};
