#pragma once

// The coach module's client of the maker's order centre: it records the
// orders placed with the coach operator, changes their state, deletes and
// lists them, has a ticket mailed, and keeps the user's passenger book. It
// also refreshes a list of orders against the operator for the order
// screens, remembers the passenger of the last order, and starts the
// UnionPay plug-in for a transaction number.
//
// Every request is a blocking form post (fields URL-encoded as UTF-8, in a
// fixed order, 10 s time-out) to the new host under "/serviceapi/coach/";
// screens call them on a worker and take the result back to the main thread.
// A refusal leaves the centre's "msg" in lastMessage, a transfer failure
// "网络连接失败". The centre knows the user by "uid" alone; callers pass the
// signed-in user's own id (InforResource::signedInUserId).
//
// Threads: the requests and the refresh run on workers; lastMessage is
// guarded by a lock (a screen reads it on the main thread while a worker may
// write it), filterType is atomic. The favourite passenger, the delegate and
// the UnionPay plug-in belong to the main thread.
//
// The favourite passenger's identity-card number is a secret of the user:
// it lives in the keychain stand-in, and the user defaults (a file others
// may read) keep only "id", "name" and "mobile".

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/coach/core/bus_tickets_BaseCoreModel.h"
#include "app/coach/core/bus_tickets_link_person.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"
#include "platform/base/Date.h"
#include "platform/base/Value.h"
#include "platform/sdk/payment/UnionPayClient.h"

namespace ui {
class ViewController;
}

// Told the UnionPay outcome: 1 success, 2 failure, 3 cancelled, -1 anything
// else.
class bus_tickets_OrderMgrDelegate {
public:
    virtual ~bus_tickets_OrderMgrDelegate() = default;
    virtual void PayPluginResult(std::int32_t result) = 0;
};

class bus_tickets_OrderMgr : public sdk::UnionPayDelegate, public std::enable_shared_from_this<bus_tickets_OrderMgr> {
public:
    static constexpr std::string_view kFavoriteLinkPersonKey = "bus_tickets_favorite_linkperson";
    // The keychain item (service, account) of the favourite passenger's
    // identity-card number.
    static constexpr std::string_view kFavoriteIdCardService = "bus_tickets_favorite_linkperson";
    static constexpr std::string_view kFavoriteIdCardAccount = "idcard";
    static constexpr std::string_view kTransferFailureMessage = "网络连接失败";
    static constexpr double kTimeOutSeconds = 10.0;
    static constexpr std::string_view kUnionPayMode = "00";

    // filterType bits: bit 0 keeps finished orders (state 3, paid ones that
    // have left become finished), bit 1 unpaid ones (state 0).
    static constexpr std::int32_t kFilterFinished = 1;
    static constexpr std::int32_t kFilterUnpaid = 2;
    static constexpr std::int32_t kFilterAll = 3;

    // Whether the refresh tells the centre of the states it changed.
    enum class NeedUpdateStatus { No, Yes };

    // The shared instance, made on first use with filterType 3 and the
    // favourite passenger loaded.
    static std::shared_ptr<bus_tickets_OrderMgr> instance();
    // Forgets the shared instance (tests: a fresh start).
    static void releaseInstance();

    // ---- the order centre (workers) ----
    bool createOrder(const bus_tickets_order_center_orderdetail& order, const std::optional<std::string>& userId);
    bool updateOrderWithOrderId(const std::optional<std::string>& orderId,
                                const std::optional<std::string>& travelNumber, std::int32_t status);
    bool deleteOrderByOrderId(const std::optional<std::string>& orderId, const std::optional<std::string>& userId);
    // The user's orders in reply order; empty when refused, none after a
    // transfer failure.
    std::optional<std::vector<bus_tickets_order_center_orderdetail>> loadOrdersWithUserId(
        const std::optional<std::string>& userId);
    bool sendmailWithUserId(const std::optional<std::string>& userId, const std::optional<std::string>& orderId,
                            const std::optional<std::string>& mailTo);

    // ---- the passenger book (workers) ----
    // The new passenger's id; none when refused or after a transfer failure.
    std::optional<std::string> createLinkPersonWithName(const std::optional<std::string>& name,
                                                        const std::optional<std::string>& mobile,
                                                        const std::optional<std::string>& idCard,
                                                        const std::optional<std::string>& userId);
    bool deleteLinkPersonWithPersonId(const std::optional<std::string>& personId,
                                      const std::optional<std::string>& userId);
    // The user's passengers; empty when refused, none after a transfer failure.
    std::optional<std::vector<bus_tickets_link_person>> loadLinkPersonsByUserId(const std::optional<std::string>& userId);
    bool updateLinkPerson(const bus_tickets_link_person& person, const std::optional<std::string>& userId);

    // ---- the refresh (a worker: one blocking operator query per order) ----
    // Brings the orders' states up to date in place and returns those that
    // filterType keeps. A paid order (state 1) that has left becomes
    // finished without asking the operator; unpaid and paid orders take the
    // operator's state when it answers, and with NeedUpdateStatus::Yes the
    // centre is told of each change.
    std::vector<bus_tickets_order_center_orderdetail> filterredOrders(
        std::vector<bus_tickets_order_center_orderdetail>& orders, NeedUpdateStatus needUpdateStatus);

    // ---- the favourite passenger (main thread) ----
    // selectedPerson becomes the stored passenger; without one, a passenger
    // with no values.
    void loadFavoriteLinkPerson();
    // Stores the passenger and synchronises the user defaults.
    void setFavoriteLinkPerson(const bus_tickets_link_person& person);

    // The whole seconds of a millisecond count since 1970 ("1418553600999"
    // is the second of "1418553600000"); the text's leading number, 0
    // without one.
    static base::Date dateFromSubmitTime(std::string_view submitTime);

    // ---- UnionPay (main thread) ----
    // Starts the plug-in in mode "00" with this manager as its delegate.
    void payWithToken(const std::string& transactionNumber, const std::shared_ptr<ui::ViewController>& from);
    // The plug-in's outcome, passed on to the delegate.
    void paymentResult(const std::string& result) override;
    // "success" 1, "fail" 2, "cancel" 3, anything else -1.
    static std::int32_t pluginResultCode(std::string_view result);

    // ---- state ----
    std::int32_t filterType() const { return filterType_.load(); }
    void setFilterType(std::int32_t type) { filterType_.store(type); }
    std::optional<std::string> lastMessage() const;
    void setLastMessage(std::optional<std::string> message);
    const bus_tickets_link_person& selectedPerson() const { return selectedPerson_; }
    void setSelectedPerson(bus_tickets_link_person person) { selectedPerson_ = std::move(person); }
    std::shared_ptr<bus_tickets_OrderMgrDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<bus_tickets_OrderMgrDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using Reply = bus_tickets_order_center_generic_model;

    bus_tickets_OrderMgr() = default;

    // Posts the fields to "/serviceapi" + path and decodes the reply; sets
    // lastMessage. None after a transfer failure.
    std::optional<Reply> post(std::string_view path, const Fields& fields);
    bool postForSuccess(std::string_view path, const Fields& fields);
    // The "data" list's objects of a successful reply.
    static std::vector<base::Dictionary> dataRecords(const Reply& reply);
    // The user's records of a list request: empty when refused, none after
    // a transfer failure.
    template <class Record>
    std::optional<std::vector<Record>> userList(std::string_view path, const std::optional<std::string>& userId,
                                                Record (*make)(const base::Dictionary&));
    // Whether the refresh keeps an order in this state.
    bool keeps(std::int32_t status) const;
    // Asks the operator and takes its state; tells the centre when asked to.
    void refreshFromOperator(bus_tickets_order_center_orderdetail& order, NeedUpdateStatus needUpdateStatus);

    std::atomic<std::int32_t> filterType_ = kFilterAll;
    mutable std::mutex lastMessageMutex_;
    std::optional<std::string> lastMessage_;
    bus_tickets_link_person selectedPerson_;
    std::weak_ptr<bus_tickets_OrderMgrDelegate> delegate_;
};
