/*
 * Turns order-centre operations into blocking form posts and their replies into records, and
 * brings a list of orders up to date against the coach operator. Requests go through post, which
 * builds the address, waits for the answer and stores a message under the lock; postForSuccess and
 * userList reduce that reply to a yes/no or to typed records. The refresh asks bus_tickets_CoreMgr
 * for an order's state, changes the caller's list in place and can post the change back through
 * the same path. The favourite passenger is split between user defaults and keychain, so loading
 * has to join the two again.
 */
#include "app/coach/core/bus_tickets_OrderMgr.h"

#include <cmath>

#include "app/coach/core/RecordFields.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/network/ReplyText.h"
#include "app/network/ServerSettings.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLResponse.h"
#include "platform/net/http/FormDataRequest.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Lock.h"

namespace {

// A missing value is posted as an empty field: the centre reads it as absent.
std::string formValue(const std::optional<std::string>& value) { return value.value_or(std::string()); }

// The text normalised, or as given when it does not fit the pattern, so
// nothing the operator answered is lost on the way to the centre.
std::string normalizedOrGiven(const std::optional<std::string>& text,
                              std::optional<std::string> (*normalize)(std::string_view)) {
    // A missing text becomes an empty string here, the same field content formValue gives.
    if (!text) return {};
    return normalize(*text).value_or(*text);
}

// Rounded: a moment kept as a double is a hair off its millisecond.
std::string millisecondsSince1970(base::Date date) {
    // Truncation would turn a product of 1418553600122.9998 into 1418553600122; llround gives
    // 1418553600123.
    return std::to_string(std::llround(date.timeIntervalSince1970() * 1000.0));
}

// The reply body as text: in the charset its Content-Type names, else as
// UTF-8 (the centre sends JSON, which is UTF-8, also when it names none).
std::optional<std::string> replyBody(const net::FormDataRequest& request) {
    // The response object needs a URL and the optional is dereferenced below, so a request without
    // one ends here with no body.
    if (!request.url()) return std::nullopt;
    const net::HTTPURLResponse response(*request.url(), request.responseStatusCode(), request.responseHeaders());
    return replyText(&response, request.responseData());
}

}  // namespace

// ---- creation ----

std::shared_ptr<bus_tickets_OrderMgr> bus_tickets_OrderMgr::instance() {
    // The constructor is private, so the object is made with new inside this member;
    // std::make_shared could not reach it. It must be owned by a shared_ptr, because payWithToken
    // takes a weak reference to it. The favourite passenger is loaded before the manager is handed
    // out, so callers do not see it half set up.
    return rt::SharedInstance<bus_tickets_OrderMgr>::get([] {
        std::shared_ptr<bus_tickets_OrderMgr> manager(new bus_tickets_OrderMgr());
        manager->loadFavoriteLinkPerson();
        return manager;
    });
}

// Whoever still holds the old shared_ptr keeps that manager alive. The next instance() call builds
// another, with filterType back at its default and the passenger read from storage again.
void bus_tickets_OrderMgr::releaseInstance() { rt::SharedInstance<bus_tickets_OrderMgr>::release(); }

// ---- the form post ----

std::optional<bus_tickets_OrderMgr::Reply> bus_tickets_OrderMgr::post(std::string_view path, const Fields& fields) {
    // Callers pass paths with and without a leading slash: "coach/order/list" gets one added,
    // "/coach/getContacts" is appended as it is. Both end up under "/serviceapi/". The empty check
    // has to come first, since front() on an empty view is undefined.
    std::string address = ServerSettings::value(ServerSettings::kNewHost) + "/serviceapi";
    if (path.empty() || path.front() != '/') address += '/';
    address += path;
    const auto request = net::FormDataRequest::requestWithURL(net::URL::withString(address));
    // Fields is a vector of pairs, not a map, so the fields are added in the order the caller
    // wrote them.
    for (const auto& [key, value] : fields) request->addPostValue(key, value);
    request->setTimeOutSeconds(kTimeOutSeconds);
    // Blocks the calling thread until the answer or the time-out, which is why these calls belong
    // on a worker.
    request->startSynchronous();
    // Status 0 means that no HTTP answer came. Any other status, an error status such as 500
    // included, goes on to be decoded, and the body then decides about success.
    if (request->error() || request->responseStatusCode() == 0) {
        setLastMessage(std::string(kTransferFailureMessage));
        return std::nullopt;
    }
    Reply reply = Reply::initWithRawData(replyBody(*request));
    // Set after every decoded reply, successful or not, so a message from an earlier request does
    // not linger. Read lastMessage before the next request replaces it.
    setLastMessage(reply.message);
    return reply;
}

// False covers both a refusal and a transfer failure; only lastMessage tells them apart.
bool bus_tickets_OrderMgr::postForSuccess(std::string_view path, const Fields& fields) {
    const auto reply = post(path, fields);
    return reply && reply->success;
}

// Gives copies, so the records outlive the reply. A refused reply, a missing "data" or one that is
// not a list gives an empty result, and list items that are not dictionaries are skipped.
std::vector<base::Dictionary> bus_tickets_OrderMgr::dataRecords(const Reply& reply) {
    std::vector<base::Dictionary> records;
    const base::Value* data = reply.rawDict ? reply.rawDict->find("data") : nullptr;
    const base::Array* items = data ? data->asArray() : nullptr;
    if (!reply.success || !items) return records;
    for (const base::Value& item : *items) {
        if (const base::Dictionary* record = item.asDictionary()) records.push_back(*record);
    }
    return records;
}

// The definition can stay in this source file because the member is private and is instantiated
// only by the two list calls below. The make function turns one dictionary into one record.
template <class Record>
std::optional<std::vector<Record>> bus_tickets_OrderMgr::userList(std::string_view path,
                                                                  const std::optional<std::string>& userId,
                                                                  Record (*make)(const base::Dictionary&)) {
    const auto reply = post(path, {{"uid", formValue(userId)}});
    // Keeps a transfer failure distinct from an empty list: none here, while a refusal falls
    // through to dataRecords and gives an empty vector.
    if (!reply) return std::nullopt;
    std::vector<Record> records;
    for (const auto& record : dataRecords(*reply)) records.push_back(make(record));
    return records;
}

// Returns a copy made under the lock; a reference would let the caller read the text while a
// worker replaces it.
std::optional<std::string> bus_tickets_OrderMgr::lastMessage() const {
    std::lock_guard lock(lastMessageMutex_);
    return lastMessage_;
}

void bus_tickets_OrderMgr::setLastMessage(std::optional<std::string> message) {
    std::lock_guard lock(lastMessageMutex_);
    lastMessage_ = std::move(message);
}

// ---- the order centre ----

bool bus_tickets_OrderMgr::createOrder(const bus_tickets_order_center_orderdetail& order,
                                       const std::optional<std::string>& userId) {
    // Only the start date and time are normalised; the other order fields go out as they are held.
    // The submit time is the moment of this call, not a value of the order. The travel number is
    // not part of this post and reaches the centre through updateOrderWithOrderId.
    return postForSuccess(
        "coach/order/create",
        {{"uid", formValue(userId)},
         {"order_id", formValue(order.orderNumber)},
         {"ticket_password", formValue(order.ticketPwd)},
         {"bus_number", formValue(order.busNumber)},
         {"station_code", formValue(order.fromSite)},
         {"start_code", formValue(order.startSite)},
         {"start_date", normalizedOrGiven(order.startDate, bus_tickets_CommonMgr::normalizeBusDate)},
         {"finish_code", formValue(order.destName)},
         {"start_time", normalizedOrGiven(order.startTime, bus_tickets_CommonMgr::normalizeBusTime)},
         {"seat_number", formValue(order.seatNumber)},
         {"price", formValue(order.price)},
         {"door_number", formValue(order.gate)},
         {"ticket_number", formValue(order.ticketWindow)},
         {"total_price", formValue(order.totalPrice)},
         {"total_ticket", formValue(order.totalTicket)},
         {"submit_time", millisecondsSince1970(rt::now())},
         {"user_name", formValue(order.userName)},
         {"user_idcard", formValue(order.userIdCard)},
         {"user_tell", formValue(order.userTell)}});
}

bool bus_tickets_OrderMgr::updateOrderWithOrderId(const std::optional<std::string>& orderId,
                                                  const std::optional<std::string>& travelNumber,
                                                  std::int32_t status) {
    return postForSuccess("coach/order/update", {{"order_id", formValue(orderId)},
                                                 {"travel_number", formValue(travelNumber)},
                                                 {"status", std::to_string(status)}});
}

bool bus_tickets_OrderMgr::deleteOrderByOrderId(const std::optional<std::string>& orderId,
                                                const std::optional<std::string>& userId) {
    return postForSuccess("coach/order/delete", {{"order_id", formValue(orderId)}, {"uid", formValue(userId)}});
}

std::optional<std::vector<bus_tickets_order_center_orderdetail>> bus_tickets_OrderMgr::loadOrdersWithUserId(
    const std::optional<std::string>& userId) {
    return userList("coach/order/list", userId, bus_tickets_order_center_orderdetail::initWithDictionary);
}

bool bus_tickets_OrderMgr::sendmailWithUserId(const std::optional<std::string>& userId,
                                              const std::optional<std::string>& orderId,
                                              const std::optional<std::string>& mailTo) {
    return postForSuccess("coach/order/sendmail",
                          {{"order_id", formValue(orderId)}, {"uid", formValue(userId)}, {"email", formValue(mailTo)}});
}

// ---- the passenger book ----

std::optional<std::string> bus_tickets_OrderMgr::createLinkPersonWithName(const std::optional<std::string>& name,
                                                                          const std::optional<std::string>& mobile,
                                                                          const std::optional<std::string>& idCard,
                                                                          const std::optional<std::string>& userId) {
    const auto reply = post("/coach/addContacts", {{"uid", formValue(userId)},
                                                   {"name", formValue(name)},
                                                   {"mobile", formValue(mobile)},
                                                   {"cardno", formValue(idCard)}});
    // Unlike the list calls, "data" is a single object here. A successful reply without that
    // object also gives none.
    if (!reply || !reply->success || !reply->rawDict) return std::nullopt;
    const base::Value* data = reply->rawDict->find("data");
    const base::Dictionary* created = data ? data->asDictionary() : nullptr;
    return created ? record_fields::text(*created, "id") : std::nullopt;
}

bool bus_tickets_OrderMgr::deleteLinkPersonWithPersonId(const std::optional<std::string>& personId,
                                                        const std::optional<std::string>& userId) {
    return postForSuccess("/coach/deleteContacts", {{"ids", formValue(personId)}, {"uid", formValue(userId)}});
}

std::optional<std::vector<bus_tickets_link_person>> bus_tickets_OrderMgr::loadLinkPersonsByUserId(
    const std::optional<std::string>& userId) {
    return userList("/coach/getContacts", userId, bus_tickets_link_person::initWithRawProperties);
}

// Every field is sent even when the person lacks the value: a missing mobile is posted as an empty
// "mobile" field, not left out.
bool bus_tickets_OrderMgr::updateLinkPerson(const bus_tickets_link_person& person,
                                            const std::optional<std::string>& userId) {
    return postForSuccess("/coach/updateContacts", {{"id", formValue(person.personId)},
                                                    {"name", formValue(person.name)},
                                                    {"cardno", formValue(person.idcard)},
                                                    {"mobile", formValue(person.mobile)},
                                                    {"uid", formValue(userId)}});
}

// ---- the refresh ----

bool bus_tickets_OrderMgr::keeps(std::int32_t status) const {
    // filterType is atomic and may be set from another thread, so it is read once and the tests
    // below work on the same value.
    const std::int32_t type = filterType();
    // With both bits set, every state is kept, also those that neither bit stands for. With one
    // bit, only its own state passes: type 1 keeps state 3 and drops 0 and 1, type 2 keeps state 0
    // and drops 1 and 3.
    if (type == kFilterAll) return true;
    if (status == 3) return (type & kFilterFinished) != 0;
    if (status == 0) return (type & kFilterUnpaid) != 0;
    return false;
}

void bus_tickets_OrderMgr::refreshFromOperator(bus_tickets_order_center_orderdetail& order,
                                               NeedUpdateStatus needUpdateStatus) {
    const auto answer = bus_tickets_CoreMgr::instance()->queryOrderStatus(order.orderNumber);
    // Without an answer the order keeps the state it had. An unchanged state ends here too, so the
    // centre is posted to only for real changes.
    if (!answer || answer->status == order.status) return;
    order.status = answer->status;
    // The order is already changed when this is sent and the result is not looked at, so a failed
    // post leaves the new state in the list. The post also overwrites lastMessage.
    if (needUpdateStatus == NeedUpdateStatus::Yes) updateOrderWithOrderId(order.orderNumber, order.travelNumber, order.status);
}

// The orders are walked by reference, so the caller's list takes the new states, while the
// returned vector holds copies of the kept ones. An order dropped by the filter still has its
// refreshed state in the caller's list.
std::vector<bus_tickets_order_center_orderdetail> bus_tickets_OrderMgr::filterredOrders(
    std::vector<bus_tickets_order_center_orderdetail>& orders, NeedUpdateStatus needUpdateStatus) {
    std::vector<bus_tickets_order_center_orderdetail> kept;
    for (auto& order : orders) {
        // The shortcut by departure time applies only when finished orders are wanted. With
        // filterType 2, a paid order goes to the operator even after its departure.
        if (order.status == 1 && (filterType() & kFilterFinished) != 0) {
            // A departure that does not parse says nothing about the order:
            // the operator is asked like for any other paid order.
            const auto departure = bus_tickets_CommonMgr::dateFromDisplayDate(order.startDate.value_or(std::string()),
                                                                              order.startTime.value_or(std::string()));
            // A departure at exactly the current time counts as left. The order is kept at once,
            // since the finished bit was tested above, and the change stays local: the centre is
            // not told, whatever needUpdateStatus says.
            if (departure && rt::now().timeIntervalSince1970() >= departure->timeIntervalSince1970()) {
                order.status = 3;
                kept.push_back(order);
                continue;
            }
        }
        // Only states 0 and 1 are asked about; others are filtered as they stand. The filter has
        // to follow the refresh: with filterType 2, an unpaid order the operator now reports as
        // paid goes from 0 to 1 and is left out.
        if (order.status == 0 || order.status == 1) refreshFromOperator(order, needUpdateStatus);
        if (keeps(order.status)) kept.push_back(order);
    }
    return kept;
}

// ---- the favourite passenger ----

void bus_tickets_OrderMgr::loadFavoriteLinkPerson() {
    const auto stored = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(kFavoriteLinkPersonKey);
    // The user defaults decide whether there is a favourite; without an entry there, the keychain
    // is not read.
    if (!stored) {
        selectedPerson_ = bus_tickets_link_person();
        return;
    }
    selectedPerson_ = bus_tickets_link_person::initWithRawProperties(*stored);
    // The stored dictionary carries no card number, so it is put back from the keychain. If there
    // is none, the passenger is still loaded, just without it.
    if (auto idcard = fnd::Keychain::password(kFavoriteIdCardService, kFavoriteIdCardAccount)) {
        selectedPerson_.idcard = std::move(idcard);
    }
}

void bus_tickets_OrderMgr::setFavoriteLinkPerson(const bus_tickets_link_person& person) {
    base::Dictionary stored = person.buildDictionary();
    // The number must be removed before the dictionary reaches the user defaults. Only this local
    // dictionary changes; the person passed in keeps its number, which the next step reads.
    // selectedPerson_ is not touched by this method.
    stored.erase("idcard");
    if (person.idcard) {
        fnd::Keychain::setPassword(*person.idcard, kFavoriteIdCardService, kFavoriteIdCardAccount);
    } else {
        // No number now: the last passenger's number must not stay behind.
        fnd::Keychain::deletePassword(kFavoriteIdCardService, kFavoriteIdCardAccount);
    }
    const auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(base::Value(std::move(stored)), kFavoriteLinkPersonKey);
    defaults->synchronize();
}

base::Date bus_tickets_OrderMgr::dateFromSubmitTime(std::string_view submitTime) {
    const std::int64_t milliseconds = base::Value(std::string(submitTime)).integerValue();
    // The division is done on integers, before the conversion to double, and so cuts off the
    // milliseconds: 1418553600999 / 1000 is 1418553600. Dividing as double would keep the .999.
    return base::Date::fromTimeIntervalSince1970(static_cast<double>(milliseconds / 1000));
}

// ---- UnionPay ----

void bus_tickets_OrderMgr::payWithToken(const std::string& transactionNumber,
                                        const std::shared_ptr<ui::ViewController>& from) {
    // The plug-in gets a weak reference, so a payment in progress does not keep this manager
    // alive. weak_from_this gives a usable one only because instance() puts the manager in a
    // shared_ptr.
    sdk::UnionPayClient::shared().startPay(transactionNumber, std::string(kUnionPayMode), from,
                                                  std::weak_ptr<sdk::UnionPayDelegate>(weak_from_this()));
}

std::int32_t bus_tickets_OrderMgr::pluginResultCode(std::string_view result) {
    if (result == sdk::kUnionPayResultSuccess) return 1;
    if (result == sdk::kUnionPayResultFail) return 2;
    if (result == sdk::kUnionPayResultCancel) return 3;
    return -1;
}

void bus_tickets_OrderMgr::paymentResult(const std::string& result) {
    // The delegate is held weakly, and locking it keeps the receiver alive for the length of the
    // call. If its owner has let it go, the outcome is dropped without a report.
    if (auto receiver = delegate()) receiver->PayPluginResult(pluginResultCode(result));
}
