#pragma once

// The coach module's client of the maker's JSON ticket endpoints on the new
// host: departure stations, destinations by keyword, the seats left on a
// day's schedules, order confirmation, the passenger book, the payment
// tokens and the user's coach orders.
//
// A request engine of its own (its own operation queue), separate from the
// shared one: GET parameters go into the query, POST parameters into a JSON
// body with exactly the members listed, and no common parameters or sign
// are added. The reply check is the engine's: a transfer failure, an
// "errorCode" other than 0 or an "errorMsg" other than "" and "获取成功"
// reach the failure block, the server's text under "errorMsg" in the
// error's user information. Both blocks run on the main queue.
//
// The endpoints know the user by "uid" alone and the purchase and detail
// requests name an order by its number only, as the service speaks; callers
// pass the signed-in user's own id. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/network/QVHTTPRequestEngine.h"
#include "platform/base/Date.h"

class QVHTTPTicketEngine : public QVHTTPRequestEngine {
public:
    // The shared ticket engine, made on first use.
    static std::shared_ptr<QVHTTPTicketEngine> getInstance();

    // ---- GET ----
    void getSendStation(Success success, Failure failure);
    // "keywd" only when there are keywords.
    void getDestinationWithKeywords(const std::optional<std::string>& keywords, Success success, Failure failure);
    // "reachstation" and "startstncode" only when given; "departdate" always,
    // as "yyyy-MM-dd" in the device's time zone, today without a date.
    void getResidueQueryWithReachStationCode(const std::optional<std::string>& reachStationCode,
                                             const std::optional<std::string>& startStationCode,
                                             const std::optional<base::Date>& departDate, Success success,
                                             Failure failure);

    // ---- POST ----
    // "reachstation" is the destination code the search used; the stop code
    // and name are the chosen schedule's.
    void confirmOrderWithUID(const std::string& uid, const std::string& contacts, const std::string& stationCode,
                             const std::string& reachStationCode, const std::string& reachStationName,
                             const std::string& departDate, const std::string& scheduleCode,
                             const std::string& seatNum, Success success, Failure failure);
    void addContacts(const std::string& uid, const std::string& name, const std::string& cardNo,
                     const std::string& mobile, Success success, Failure failure);
    // Posts only "uid" to the address of addContacts.
    void getContacts(const std::string& uid, Success success, Failure failure);
    // The UnionPay transaction number of an order.
    void getPayTN(const std::string& orderSN, const std::string& orderTitle, Success success, Failure failure);
    // Without a user id nothing is sent and neither block runs.
    void getBusTicketOrderList(const std::optional<std::string>& uid, Success success, Failure failure);
    void getBusTicketOrderDetail(const std::string& orderSN, Success success, Failure failure);
    // The cashier's purchase token of an order.
    void getNorvektpayPurchase(const std::string& orderSN, const std::string& orderTitle, Success success,
                               Failure failure);
};
