#pragma once

// The proxy of the coach operator's ticket service: it calls the service
// object, takes the payload (the JSON text the operator puts in the result
// element of its reply) out of the reply and tells its delegate.
//
// Replies are parsed with XmlParser (no external entities, DTDs or network
// access). A reply without a result element (no reply at all, a failed
// connection, text that is not XML) is reported as the "Wsdl2Code" error
// "Response is nil"; a SOAP fault's first child, its fault code, counts as
// the result, so its code text is reported as the payload.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/coach/core/bus_tickets_ticketBuy.h"
#include "platform/foundation/Error.h"

// The proxy's delegate, told on the main thread.
class bus_tickets_Wsdl2CodeProxyDelegate {
public:
    virtual ~bus_tickets_Wsdl2CodeProxyDelegate() = default;
    // proxyRecievedError:InMethod: the call failed.
    virtual void proxyRecievedError(const fnd::Error& error, std::string_view method) = 0;
    // proxydidFinishLoadingData:InMethod: the payload; none when the result
    // element holds no text.
    virtual void proxydidFinishLoadingData(const std::optional<std::string>& data, std::string_view method) = 0;
};

class bus_tickets_ticketBuyProxy : public std::enable_shared_from_this<bus_tickets_ticketBuyProxy> {
public:
    static constexpr std::string_view kErrorDomain = "Wsdl2Code";
    static constexpr std::string_view kResponseIsNil = "Response is nil";

    // What a reply holds: whether a result element was found, and its text
    // (trimmed; none when it has no text).
    struct Response {
        bool found = false;
        std::optional<std::string> payload;
    };

    // initWithUrl:AndDelegate: a new service object at the address; the
    // delegate is held weakly.
    static std::shared_ptr<bus_tickets_ticketBuyProxy> initWithUrl(std::string url,
                                                                   std::weak_ptr<bus_tickets_Wsdl2CodeProxyDelegate> delegate);

    const std::string& url() const { return url_; }
    const std::shared_ptr<bus_tickets_ticketBuy>& service() const { return service_; }
    std::shared_ptr<bus_tickets_Wsdl2CodeProxyDelegate> proxyDelegate() const { return proxyDelegate_.lock(); }
    void setProxyDelegate(std::weak_ptr<bus_tickets_Wsdl2CodeProxyDelegate> delegate) {
        proxyDelegate_ = std::move(delegate);
    }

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

    // ---- synchronous operations (worker threads) ----
    // The payload; none after any failure, and when the result has no text.
    std::optional<std::string> queryRstationSync(const std::optional<std::string>& areaCode,
                                                 const std::optional<std::string>& verfity_code) const;
    std::optional<std::string> queryOrderStatusSync(const std::optional<std::string>& orderno,
                                                    const std::optional<std::string>& verfity_code) const;

    // The payload of a reply text, in the service namespace of the settings.
    static Response extractResponse(const std::optional<std::string>& reply);
    // The payload text of the two synchronous replies; none on a failure.
    static std::optional<std::string> extractRstationResponse(const std::optional<std::string>& reply);
    static std::optional<std::string> extractOrderStatusResponse(const std::optional<std::string>& reply);

private:
    bus_tickets_ticketBuyProxy(std::string url, std::weak_ptr<bus_tickets_Wsdl2CodeProxyDelegate> delegate);

    // Installs this operation's completion routine on the service.
    void expect(std::string_view method);
    void report(std::string_view method, const std::optional<std::string>& reply);

    std::weak_ptr<bus_tickets_Wsdl2CodeProxyDelegate> proxyDelegate_;
    std::string url_;
    std::shared_ptr<bus_tickets_ticketBuy> service_;
};
