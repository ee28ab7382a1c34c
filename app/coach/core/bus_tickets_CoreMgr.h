#pragma once

// The coach module's shared state and its way to the coach operator: the
// search (date, departure, destination), the chosen schedule and the order
// being placed or paid, favourite routes and the cache of areas and
// stations. It sends the operator's operations with their verification
// codes through the one proxy it owns and is that proxy's delegate.
//
// Threads: screens use it on the main thread, and the completion handlers
// run there. The synchronous queries (querySitesWithAreaCode,
// queryOrderStatus) run on worker threads; they touch neither the pending
// handler nor any other state but lastMessage, which a lock guards.
//
// One asynchronous call is pending at a time: a new call replaces the
// pending handler and cancels the call in flight. The handler hears of every
// answer (with its payload, or none when the answer had none); a failed call
// (no network, time-out, no reply) calls nothing.
//
// Names, identity-card and mobile numbers pass through here; nothing is
// logged.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/coach/core/bus_tickets_Site.h"
#include "app/coach/core/bus_tickets_bus_number.h"
#include "app/coach/core/bus_tickets_order_status.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"
#include "app/coach/core/bus_tickets_ticketBuyProxy.h"
#include "platform/base/Date.h"
#include "platform/base/Value.h"

class bus_tickets_CoreMgr : public bus_tickets_Wsdl2CodeProxyDelegate,
                            public std::enable_shared_from_this<bus_tickets_CoreMgr> {
public:
    // User-defaults key of the favourite routes, newest first.
    static constexpr std::string_view kFavoriteRoutesKey = "bus_tickets_favorite_routes";
    static constexpr std::size_t kMaximumFavoriteRoutes = 10;
    // The station cache in the documents folder: a property list from area
    // code to station cache entries.
    static constexpr std::string_view kAreaSitesCacheFile = "bus_tickets_areasites_cache.data";

    // The payload of the operator's answer; none when the answer had none.
    using CompletionHandler = std::function<void(const std::optional<std::string>& payload)>;
    // Area code → its stations.
    using AreaSites = std::map<std::string, std::vector<bus_tickets_Site>>;

    // The shared instance, made on first use with the service address of
    // the settings.
    static std::shared_ptr<bus_tickets_CoreMgr> instance();
    // Forgets the shared instance (tests: a fresh start).
    static void releaseInstance();

    // ---- operator calls (main thread) ----
    // queryArea without a verification value.
    void queryAreaWithCompletionHandler(CompletionHandler handler);
    // queryBusData for the day ("yyyyMMdd" in the device's time zone), the
    // departure area and station and the destination.
    void queryBusData(base::Date date, const std::optional<std::string>& areaCode,
                      const std::optional<std::string>& siteName, const std::optional<std::string>& destName,
                      CompletionHandler handler);
    // orderTickets for the chosen schedule, the ticket count and the
    // passenger of the current state.
    void orderTicketsWithCompletionHander(CompletionHandler handler);
    // orderPay of the order: the selected order's total, or the ticket count
    // times the schedule's full fare, in exact decimals.
    void orderPayWithOrderNumber(const std::optional<std::string>& orderNumber, CompletionHandler handler);

    // ---- synchronous operator queries (worker threads) ----
    // The stations of an area, each with the area's name as its parent;
    // none when the operator refuses, empty without records (also when no
    // answer came at all).
    std::optional<std::vector<bus_tickets_Site>> querySitesWithAreaCode(const std::optional<std::string>& areaCode,
                                                                        const std::optional<std::string>& areaName);
    // The order's state; none without an answer, on a refusal and without a
    // record.
    std::optional<bus_tickets_order_status> queryOrderStatus(const std::optional<std::string>& orderNumber);
    // The operator's message of the last synchronous query that was answered.
    std::optional<std::string> lastMessage() const;
    void setLastMessage(std::optional<std::string> message);

    // ---- favourite routes ----
    // Reads the stored routes (none stored: an empty list).
    void loadFavoriteRoutes();
    // Puts the route first (moving it when it is already kept), keeps at
    // most ten and stores the list.
    void addFavoriteRouteFromAreaCode(const std::optional<std::string>& fromAreaCode,
                                      const std::optional<std::string>& fromSiteName,
                                      const std::optional<std::string>& toAddr,
                                      const std::optional<std::string>& toAddrCode);

    // ---- the station cache ----
    // Writes the stations areaSitesDict holds for each area of the list (an
    // area's index becomes its stations' parent sequence) over the cache
    // file in place.
    void archiveAreaSitesCacheWithAreaList(const std::vector<bus_tickets_Area>& areas);
    // The cached areas by sequence, smallest first, each named after its
    // first station's parent area; `sitesData` becomes their stations. A
    // missing or damaged file gives no areas and an empty `sitesData`.
    std::vector<bus_tickets_Area> loadAreaSitesFromCacheWithSitesData(AreaSites& sitesData) const;

    // Clears the order state (schedule, passenger, answers, selected order,
    // count and flags); the search and the favourites stay.
    void resetOrderInformation();
    // The last 12 characters of a travel number (all of a shorter one).
    static std::string getBarcodeByTravelNumber(std::string_view travelNumber);
    // A fare text times a ticket count in exact decimals ("45.5" × 2 is
    // "91"), as orderPay sends the amount.
    static std::string fareTimesCount(std::string_view fare, std::int64_t count);
    // "3-4" → "3号 4   号": each "-" becomes "号 ", then "   号" follows.
    static std::string formatDisplaySeatsByRawData(std::string_view seats);

    // ---- the proxy's reports ----
    void proxyRecievedError(const fnd::Error& error, std::string_view method) override;
    void proxydidFinishLoadingData(const std::optional<std::string>& data, std::string_view method) override;

    // ---- state (main thread) ----
    const CompletionHandler& currentHandler() const { return currentHandler_; }
    // Replaces the pending handler without sending anything.
    void setCurrentHandler(CompletionHandler handler) { currentHandler_ = std::move(handler); }
    bool orderPaid() const { return orderPaid_; }
    void setOrderPaid(bool paid) { orderPaid_ = paid; }
    bool dealingMyOrderDetail() const { return dealingMyOrderDetail_; }
    void setDealingMyOrderDetail(bool dealing) { dealingMyOrderDetail_ = dealing; }
    const std::shared_ptr<bus_tickets_ticketBuyProxy>& wsProxy() const { return wsProxy_; }
    void setWsProxy(std::shared_ptr<bus_tickets_ticketBuyProxy> proxy) { wsProxy_ = std::move(proxy); }
    const std::vector<bus_tickets_Area>& areaList() const { return areaList_; }
    void setAreaList(std::vector<bus_tickets_Area> list) { areaList_ = std::move(list); }
    const AreaSites& areaSitesDict() const { return areaSitesDict_; }
    void setAreaSitesDict(AreaSites sites) { areaSitesDict_ = std::move(sites); }
    const std::optional<base::Date>& selectedBusDate() const { return selectedBusDate_; }
    void setSelectedBusDate(std::optional<base::Date> date) { selectedBusDate_ = date; }
    const std::optional<std::string>& selectedFromAreaCode() const { return selectedFromAreaCode_; }
    void setSelectedFromAreaCode(std::optional<std::string> code) { selectedFromAreaCode_ = std::move(code); }
    const std::optional<std::string>& selectedFromSiteName() const { return selectedFromSiteName_; }
    void setSelectedFromSiteName(std::optional<std::string> name) { selectedFromSiteName_ = std::move(name); }
    const std::optional<std::string>& selectedDstName() const { return selectedDstName_; }
    void setSelectedDstName(std::optional<std::string> name) { selectedDstName_ = std::move(name); }
    const std::vector<bus_tickets_bus_number>& currentBusNumbers() const { return currentBusNumbers_; }
    void setCurrentBusNumbers(std::vector<bus_tickets_bus_number> list) { currentBusNumbers_ = std::move(list); }
    const std::optional<bus_tickets_bus_number>& currentBusNumber() const { return currentBusNumber_; }
    void setCurrentBusNumber(std::optional<bus_tickets_bus_number> bus) { currentBusNumber_ = std::move(bus); }
    std::int64_t currentOrderedTickeCount() const { return currentOrderedTickeCount_; }
    void setCurrentOrderedTickeCount(std::int64_t count) { currentOrderedTickeCount_ = count; }
    const std::optional<std::string>& customerName() const { return customerName_; }
    void setCustomerName(std::optional<std::string> name) { customerName_ = std::move(name); }
    const std::optional<std::string>& customerPhone() const { return customerPhone_; }
    void setCustomerPhone(std::optional<std::string> phone) { customerPhone_ = std::move(phone); }
    const std::optional<std::string>& customerID() const { return customerID_; }
    void setCustomerID(std::optional<std::string> id) { customerID_ = std::move(id); }
    const std::optional<bus_tickets_orderticketresponse>& currentOrderResponse() const { return currentOrderResponse_; }
    void setCurrentOrderResponse(std::optional<bus_tickets_orderticketresponse> response) {
        currentOrderResponse_ = std::move(response);
    }
    const std::optional<std::string>& currentTravelNumber() const { return currentTravelNumber_; }
    void setCurrentTravelNumber(std::optional<std::string> number) { currentTravelNumber_ = std::move(number); }
    const std::optional<bus_tickets_order_center_orderdetail>& mySelectedOrderDetail() const {
        return mySelectedOrderDetail_;
    }
    void setMySelectedOrderDetail(std::optional<bus_tickets_order_center_orderdetail> order) {
        mySelectedOrderDetail_ = std::move(order);
    }
    // Route dictionaries ("fromAreaCode", "fromSiteName", "toAddress",
    // "toAddressCode"), newest first.
    const base::Array& favoriteRoutes() const { return favoriteRoutes_; }
    // The list in memory only; addFavoriteRouteFromAreaCode stores it.
    void setFavoriteRoutes(base::Array routes) { favoriteRoutes_ = std::move(routes); }
    const std::optional<bus_tickets_Site>& selectedFromSite() const { return selectedFromSite_; }
    void setSelectedFromSite(std::optional<bus_tickets_Site> site) { selectedFromSite_ = std::move(site); }
    const std::optional<std::string>& selectedDstCode() const { return selectedDstCode_; }
    void setSelectedDstCode(std::optional<std::string> code) { selectedDstCode_ = std::move(code); }

private:
    bus_tickets_CoreMgr() = default;
    static std::shared_ptr<bus_tickets_CoreMgr> create();

    // Replaces the pending handler.
    void expect(CompletionHandler handler);
    // What orderPay sends as the price.
    std::string orderPrice() const;
    static std::string areaSitesCachePath();

    CompletionHandler currentHandler_;
    bool orderPaid_ = false;
    bool dealingMyOrderDetail_ = false;
    mutable std::mutex lastMessageMutex_;
    std::optional<std::string> lastMessage_;
    std::shared_ptr<bus_tickets_ticketBuyProxy> wsProxy_;
    std::vector<bus_tickets_Area> areaList_;
    AreaSites areaSitesDict_;
    std::optional<base::Date> selectedBusDate_;
    std::optional<std::string> selectedFromAreaCode_;
    std::optional<std::string> selectedFromSiteName_;
    std::optional<std::string> selectedDstName_;
    std::vector<bus_tickets_bus_number> currentBusNumbers_;
    std::optional<bus_tickets_bus_number> currentBusNumber_;
    std::int64_t currentOrderedTickeCount_ = 0;
    std::optional<std::string> customerName_;
    std::optional<std::string> customerPhone_;
    std::optional<std::string> customerID_;
    std::optional<bus_tickets_orderticketresponse> currentOrderResponse_;
    std::optional<std::string> currentTravelNumber_;
    std::optional<bus_tickets_order_center_orderdetail> mySelectedOrderDetail_;
    base::Array favoriteRoutes_;
    std::optional<bus_tickets_Site> selectedFromSite_;
    std::optional<std::string> selectedDstCode_;
};
