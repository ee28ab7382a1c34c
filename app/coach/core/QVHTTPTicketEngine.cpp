/*
 * Turns each ticket call into at most one GET or POST of the base engine. A method joins the
 * configured host with its fixed path, collects its parameters in a dictionary and hands both
 * blocks on; it does not look at the reply itself. Optional query values pass through setIfGiven,
 * which leaves absent ones out. The methods keep no state of their own between calls, and
 * getInstance gives callers one shared engine.
 */
#include "app/coach/core/QVHTTPTicketEngine.h"

#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/runloop/Clock.h"

namespace {

// The host setting is looked up for each request instead of being kept here. Nothing is put
// between host and path, so the path has to bring its own leading slash.
std::string ticketAddress(std::string_view path) {
    return ServerSettings::value(ServerSettings::kNewHost) + std::string(path);
}

// Only a missing value leaves the key out; a text that is present but empty still counts as given
// and is set.
void setIfGiven(base::Dictionary& parameters, std::string key, const std::optional<std::string>& value) {
    if (value) parameters.set(std::move(key), *value);
}

}  // namespace

// The shared pointer is allocated once and not deleted, so the engine is not torn down with other
// statics at exit. Callers get a copy of the pointer to the same engine.
std::shared_ptr<QVHTTPTicketEngine> QVHTTPTicketEngine::getInstance() {
    static auto* shared = new std::shared_ptr<QVHTTPTicketEngine>(std::make_shared<QVHTTPTicketEngine>());
    return *shared;
}

// ---- GET ----

void QVHTTPTicketEngine::getSendStation(Success success, Failure failure) {
    // This request has no parameters, so nullptr stands in place of a dictionary. As in the other
    // methods, the blocks are taken by value and moved on, so they must not be used after this
    // call.
    GET(ticketAddress("/serviceapi/coach/beginstation"), nullptr, std::move(success), std::move(failure));
}

void QVHTTPTicketEngine::getDestinationWithKeywords(const std::optional<std::string>& keywords, Success success,
                                                    Failure failure) {
    base::Dictionary parameters;
    setIfGiven(parameters, "keywd", keywords);
    GET(ticketAddress("/serviceapi/coach/getStations"), parameters, std::move(success), std::move(failure));
}

void QVHTTPTicketEngine::getResidueQueryWithReachStationCode(const std::optional<std::string>& reachStationCode,
                                                             const std::optional<std::string>& startStationCode,
                                                             const std::optional<base::Date>& departDate,
                                                             Success success, Failure failure) {
    // The two station codes are left out independently of each other, so without either the query
    // carries only the date. The current time comes from the run loop's clock and is read on each
    // call, even when a date is given.
    base::Dictionary parameters;
    setIfGiven(parameters, "reachstation", reachStationCode);
    setIfGiven(parameters, "startstncode", startStationCode);
    // Calendar year ("yyyy"), never the week-based year: the last days of
    // December stay in their own year.
    parameters.set("departdate", Utility::formateDate(departDate.value_or(rt::now()), "yyyy-MM-dd"));
    GET(ticketAddress("/serviceapi/coach/residueQuery"), parameters, std::move(success), std::move(failure));
}

// ---- POST ----

void QVHTTPTicketEngine::confirmOrderWithUID(const std::string& uid, const std::string& contacts,
                                             const std::string& stationCode, const std::string& reachStationCode,
                                             const std::string& reachStationName, const std::string& departDate,
                                             const std::string& scheduleCode, const std::string& seatNum,
                                             Success success, Failure failure) {
    // The names cross here: stationCode goes under "reachstation" and reachStationCode under
    // "reachstationcode", while the search sends its reachStationCode under "reachstation". All
    // eight arguments are strings, so two in the wrong order would still compile.
    const base::Dictionary parameters{{"uid", uid},
                                      {"contacts", contacts},
                                      {"reachstationcode", reachStationCode},
                                      {"reachstationName", reachStationName},
                                      {"reachstation", stationCode},
                                      {"departdate", departDate},
                                      {"schedulecode", scheduleCode},
                                      {"seatnum", seatNum}};
    POST(ticketAddress("/serviceapi/coach/confirmOrder"), parameters, std::move(success), std::move(failure));
}

void QVHTTPTicketEngine::addContacts(const std::string& uid, const std::string& name, const std::string& cardNo,
                                     const std::string& mobile, Success success, Failure failure) {
    const base::Dictionary parameters{{"uid", uid}, {"name", name}, {"cardno", cardNo}, {"mobile", mobile}};
    POST(ticketAddress("/coach/main/addContacts"), parameters, std::move(success), std::move(failure));
}

void QVHTTPTicketEngine::getContacts(const std::string& uid, Success success, Failure failure) {
    POST(ticketAddress("/coach/main/addContacts"), base::Dictionary{{"uid", uid}}, std::move(success),
         std::move(failure));
}

// Sends the same two members as getNorvektpayPurchase; only the path differs, so the path alone
// picks the payment service.
void QVHTTPTicketEngine::getPayTN(const std::string& orderSN, const std::string& orderTitle, Success success,
                                  Failure failure) {
    POST(ticketAddress("/pay/sandpay/purchase"), base::Dictionary{{"ordersn", orderSN}, {"ordertitle", orderTitle}},
         std::move(success), std::move(failure));
}

void QVHTTPTicketEngine::getBusTicketOrderList(const std::optional<std::string>& uid, Success success,
                                               Failure failure) {
    // Returns before any request exists, so a caller that shows a waiting state must end it itself
    // in this case. The dereference below relies on this check.
    if (!uid) return;
    POST(ticketAddress("/pay/main/coachorderlist"), base::Dictionary{{"uid", *uid}}, std::move(success),
         std::move(failure));
}

void QVHTTPTicketEngine::getBusTicketOrderDetail(const std::string& orderSN, Success success, Failure failure) {
    POST(ticketAddress("/pay/main/coachorder"), base::Dictionary{{"ordersn", orderSN}}, std::move(success),
         std::move(failure));
}

void QVHTTPTicketEngine::getNorvektpayPurchase(const std::string& orderSN, const std::string& orderTitle,
                                               Success success, Failure failure) {
    POST(ticketAddress("/pay/norvektpay/purchase"),
         base::Dictionary{{"ordersn", orderSN}, {"ordertitle", orderTitle}}, std::move(success), std::move(failure));
}
