/*
 * Carries out coach ticket requests and holds the order in progress, the favourite routes and the
 * station cache. An asynchronous call stores its handler, makes a verification code from the
 * joined request values and passes both to the proxy, whose answer comes back through
 * proxydidFinishLoadingData to that handler. The synchronous queries return decoded models instead
 * and leave the operator's message behind for lastMessage. Adding a favourite writes the whole
 * list in memory over the stored one, so stored routes must be loaded first to be kept.
 */
#include "app/coach/core/bus_tickets_CoreMgr.h"

#include <algorithm>

#include "app/coach/core/SoapText.h"
#include "app/coach/core/bus_tickets_BaseCoreModel.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_favorite_route.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Lock.h"

namespace {

using soap_text::textOrNull;

// What a verification code is made of: the values joined with nothing
// between them, a missing one as the "(null)" its element carries.
std::string joined(std::initializer_list<std::optional<std::string>> values) {
    // The order of the values is part of the code, and a gap still counts: "20240501", a missing
    // value and "A" give "20240501(null)A".
    std::string text;
    for (const auto& value : values) text += textOrNull(value);
    return text;
}

// A fare text times a ticket count, in exact decimals: "45.5" × 3 is
// "136.5". The fare is read as its leading decimal number (sign, digits,
// one point, digits; none at all reads 0), and the product is written
// without trailing zeros after the point.
std::string decimalTimes(std::string_view fare, std::int64_t count) {
    // Multiplies digit by digit as on paper, with the point left out and put back at the end. For
    // "45.5" × 3 the digits are "455" with one fraction digit; the product "1365" is split into
    // "136" and "5".
    std::size_t at = 0;
    while (at < fare.size() && (fare[at] == ' ' || fare[at] == '\t')) ++at;
    bool negative = false;
    if (at < fare.size() && (fare[at] == '-' || fare[at] == '+')) negative = fare[at++] == '-';
    std::string digits;
    std::size_t fractionDigits = 0;
    bool point = false;
    for (; at < fare.size(); ++at) {
        const char c = fare[at];
        // A second point falls through to the break below, so "1.2.3" is read as 1.2.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            if (point) ++fractionDigits;
        } else {
            break;
        }
    }
    // Signs are settled here and only magnitudes are multiplied: "-2" × -3 gives "6".
    if (count < 0) negative = !negative;
    // The magnitude of any int64, INT64_MIN included.
    const auto factor = static_cast<unsigned __int128>(count < 0 ? -(count + 1) : count) + (count < 0 ? 1 : 0);
    // digits × factor, from the last digit up.
    std::string product;
    // The carry stays below the factor, or at 0 when the factor is 0, so a step stays under ten
    // times 2^63 and fits in 128 bits.
    unsigned __int128 carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const unsigned __int128 step = static_cast<unsigned __int128>(*it - '0') * factor + carry;
        product.insert(product.begin(), static_cast<char>('0' + static_cast<int>(step % 10)));
        carry = step / 10;
    }
    for (; carry != 0; carry /= 10) product.insert(product.begin(), static_cast<char>('0' + static_cast<int>(carry % 10)));
    // Makes sure a digit stands before the point: ".05" × 1 gives "05", padded to "005" and split
    // into "0" and "05". A fare without digits becomes "0" here.
    if (product.size() <= fractionDigits) product.insert(0, fractionDigits + 1 - product.size(), '0');
    std::string whole = product.substr(0, product.size() - fractionDigits);
    std::string fraction = product.substr(product.size() - fractionDigits);
    // Leading zeros go, but the last digit stays: for "000" the search finds nothing and the
    // minimum limits the erasure to two characters.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string text = fraction.empty() ? whole : whole + "." + fraction;
    // A zero product carries no minus sign: "-0.00" × 2 is "0".
    return negative && text != "0" ? "-" + text : text;
}

// The texts of a stored route, in the order of its keys.
bool routeMatches(const base::Value& stored, const bus_tickets_favorite_route& route) {
    const base::Dictionary* dictionary = stored.asDictionary();
    if (!dictionary) return false;
    // The stored route is read into the model and written out again, so both sides are compared in
    // the form buildDictionary gives.
    return base::Value(bus_tickets_favorite_route::initWithDictionary(*dictionary).buildDictionary()) ==
           base::Value(route.buildDictionary());
}

}  // namespace

// ---- creation ----

std::shared_ptr<bus_tickets_CoreMgr> bus_tickets_CoreMgr::instance() {
    return rt::SharedInstance<bus_tickets_CoreMgr>::get([] { return create(); });
}

void bus_tickets_CoreMgr::releaseInstance() { rt::SharedInstance<bus_tickets_CoreMgr>::release(); }

std::shared_ptr<bus_tickets_CoreMgr> bus_tickets_CoreMgr::create() {
    std::shared_ptr<bus_tickets_CoreMgr> manager(new bus_tickets_CoreMgr());
    // The proxy gets a weak pointer to its delegate, so manager and proxy do not keep each other
    // alive through it. The pointer can be taken only once a shared_ptr owns the manager, which is
    // why this is not done in the constructor.
    manager->wsProxy_ = bus_tickets_ticketBuyProxy::initWithUrl(
        ServerSettings::value(ServerSettings::kCoachOperatorService), manager->weak_from_this());
    return manager;
}

// ---- operator calls ----

void bus_tickets_CoreMgr::expect(CompletionHandler handler) { currentHandler_ = std::move(handler); }

// The handler is stored before the request goes out, so that even an immediate answer finds it.
// There is one slot for all asynchronous calls: a new call replaces the handler of an earlier one,
// so only one should be pending at a time.
void bus_tickets_CoreMgr::queryAreaWithCompletionHandler(CompletionHandler handler) {
    expect(std::move(handler));
    wsProxy_->queryArea(std::nullopt);
}

void bus_tickets_CoreMgr::queryBusData(base::Date date, const std::optional<std::string>& areaCode,
                                       const std::optional<std::string>& siteName,
                                       const std::optional<std::string>& destName, CompletionHandler handler) {
    expect(std::move(handler));
    const std::string day = Utility::formateDate(date, "yyyyMMdd");
    // Joined in the order of the request's arguments, using the same day text that is sent; a
    // change to one list has to be made in the other.
    const auto code = bus_tickets_CommonMgr::encrypt(joined({day, areaCode, siteName, destName}));
    wsProxy_->queryBusData(day, areaCode, siteName, destName, code);
}

void bus_tickets_CoreMgr::orderTicketsWithCompletionHander(CompletionHandler handler) {
    expect(std::move(handler));
    // With no bus chosen, a default-constructed one stands in and the request is still sent.
    const bus_tickets_bus_number bus = currentBusNumber_.value_or(bus_tickets_bus_number());
    // The whole ticket count goes out as full tickets; the half-ticket count is fixed at "0".
    const std::string fullTickets = std::to_string(currentOrderedTickeCount_);
    const std::string halfTickets = "0";
    const std::string stationCode = "018";
    const std::string empty;
    const std::string insurance = "0";
    // For name Li, ID 123 and phone 456 this is "0|Li|01|123|456". A missing part reads "(null)",
    // so the number of fields stays the same.
    const std::string passenger = base::format("0|%@|01|%@|%@", textOrNull(customerName_), textOrNull(customerID_),
                                               textOrNull(customerPhone_));
    const auto code = bus_tickets_CommonMgr::encrypt(joined({bus.startDate, bus.busNumber, bus.stopSiteCode, fullTickets,
                                                             halfTickets, stationCode, empty, empty, empty, insurance,
                                                             passenger}));
    wsProxy_->orderTickets(bus.startDate, bus.busNumber, bus.stopSiteCode, fullTickets, halfTickets, stationCode, empty,
                           empty, empty, insurance, passenger, code);
}

void bus_tickets_CoreMgr::orderPayWithOrderNumber(const std::optional<std::string>& orderNumber,
                                                  CompletionHandler handler) {
    expect(std::move(handler));
    const std::string payType = "0";
    // Price and payment type are held in locals so that the code and the request carry the same
    // texts.
    const std::string price = orderPrice();
    const auto code = bus_tickets_CommonMgr::encrypt(joined({orderNumber, payType, price}));
    wsProxy_->orderPay(orderNumber, payType, price, code);
}

std::string bus_tickets_CoreMgr::fareTimesCount(std::string_view fare, std::int64_t count) {
    return decimalTimes(fare, count);
}

std::string bus_tickets_CoreMgr::orderPrice() const {
    // While this flag is set, the price is the selected order's total as it stands, not multiplied
    // again. Otherwise it is fare times count: "45.5" for 2 tickets gives "91", and a missing fare
    // gives "0".
    if (dealingMyOrderDetail_) {
        return textOrNull(mySelectedOrderDetail_ ? mySelectedOrderDetail_->totalPrice : std::nullopt);
    }
    const auto fare = currentBusNumber_ ? currentBusNumber_->fullPrice : std::nullopt;
    return decimalTimes(fare.value_or(""), currentOrderedTickeCount_);
}

// A failed call is not reported: the pending handler is not called and the
// error is dropped; the handler stays pending for the next answer.
void bus_tickets_CoreMgr::proxyRecievedError(const fnd::Error&, std::string_view) {}

void bus_tickets_CoreMgr::proxydidFinishLoadingData(const std::optional<std::string>& data, std::string_view) {
    // Runs a copy, so a handler may start the next call and replace currentHandler_ while it is
    // still running. The slot is not emptied afterwards, and the data may be missing.
    if (const CompletionHandler handler = currentHandler_) handler(data);
}

// ---- synchronous queries ----

std::optional<std::vector<bus_tickets_Site>> bus_tickets_CoreMgr::querySitesWithAreaCode(
    const std::optional<std::string>& areaCode, const std::optional<std::string>& areaName) {
    // The code is made from the area code alone. Without one, encrypt returns none, unlike joined,
    // which would write "(null)".
    const auto payload = wsProxy_->queryRstationSync(areaCode, bus_tickets_CommonMgr::encrypt(areaCode));
    // A missing payload decodes as a success, so the caller gets an empty list then; none is
    // returned only for a decoded failure.
    const auto answer = bus_tickets_BaseCoreModel::initWithRawData(payload);
    setLastMessage(answer.message);
    if (!answer.success) return std::nullopt;
    std::vector<bus_tickets_Site> sites;
    for (const base::Dictionary& record : answer.records()) {
        bus_tickets_Site site = bus_tickets_Site::initWithDictionary(record);
        // Set after decoding, so the caller's name replaces one the record may have supplied.
        // Loading the cache takes an area's name from its first station.
        site.parentAreaName = areaName;
        sites.push_back(std::move(site));
    }
    return sites;
}

std::optional<bus_tickets_order_status> bus_tickets_CoreMgr::queryOrderStatus(
    const std::optional<std::string>& orderNumber) {
    const auto payload = wsProxy_->queryOrderStatusSync(orderNumber, bus_tickets_CommonMgr::encrypt(orderNumber));
    // Checked before decoding, because a missing payload would count as a success. The last
    // message keeps its earlier text in this case.
    if (!payload) return std::nullopt;
    const auto answer = bus_tickets_BaseCoreModel::initWithRawData(payload);
    setLastMessage(answer.message);
    const auto records = answer.records();
    // A success without records also gives none, which keeps the front() below valid. Further
    // records are ignored.
    if (!answer.success || records.empty()) return std::nullopt;
    return bus_tickets_order_status::initWithDictionary(records.front());
}

std::optional<std::string> bus_tickets_CoreMgr::lastMessage() const {
    // The text is copied while the lock is held, so a query storing a new message on another
    // thread cannot change it during the read.
    std::lock_guard lock(lastMessageMutex_);
    return lastMessage_;
}

void bus_tickets_CoreMgr::setLastMessage(std::optional<std::string> message) {
    std::lock_guard lock(lastMessageMutex_);
    lastMessage_ = std::move(message);
}

// ---- favourite routes ----

void bus_tickets_CoreMgr::loadFavoriteRoutes() {
    // Cleared before the read, so the list ends up empty when nothing is stored.
    favoriteRoutes_.clear();
    const auto stored = fnd::UserDefaults::standardUserDefaults()->arrayForKey(kFavoriteRoutesKey);
    if (!stored) return;
    for (const base::Value& route : *stored) {
        if (route.isDictionary()) favoriteRoutes_.push_back(route);
    }
}

void bus_tickets_CoreMgr::addFavoriteRouteFromAreaCode(const std::optional<std::string>& fromAreaCode,
                                                       const std::optional<std::string>& fromSiteName,
                                                       const std::optional<std::string>& toAddr,
                                                       const std::optional<std::string>& toAddrCode) {
    const bus_tickets_favorite_route route{fromAreaCode, fromSiteName, toAddr, toAddrCode};
    const auto kept = std::find_if(favoriteRoutes_.begin(), favoriteRoutes_.end(),
                                   [&route](const base::Value& stored) { return routeMatches(stored, route); });
    if (kept != favoriteRoutes_.end()) {
        // Moves the match to the front and shifts those before it back by one: A, B, C with C
        // matched becomes C, A, B. The length stays the same, so nothing is dropped.
        std::rotate(favoriteRoutes_.begin(), kept, kept + 1);
    } else {
        favoriteRoutes_.insert(favoriteRoutes_.begin(), route.buildDictionary());
        // A new route pushes the oldest one out.
        if (favoriteRoutes_.size() > kMaximumFavoriteRoutes) favoriteRoutes_.pop_back();
    }
    // Saved in both cases, since a mere change of order has to survive a restart too.
    const auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(favoriteRoutes_, kFavoriteRoutesKey);
    defaults->synchronize();
}

// ---- the station cache ----

std::string bus_tickets_CoreMgr::areaSitesCachePath() {
    return fnd::stringByAppendingPathComponent(bus_tickets_CommonMgr::documentPath(), kAreaSitesCacheFile);
}

void bus_tickets_CoreMgr::archiveAreaSitesCacheWithAreaList(const std::vector<bus_tickets_Area>& areas) {
    base::Dictionary cache;
    for (std::size_t index = 0; index < areas.size(); ++index) {
        // An area without a code has no key to be stored under. The index still advances, so later
        // areas keep their place in the list.
        if (!areas[index].code) continue;
        const std::string& code = *areas[index].code;
        base::Array stations;
        if (const auto found = areaSitesDict_.find(code); found != areaSitesDict_.end()) {
            for (const bus_tickets_Site& site : found->second) {
                stations.push_back(site.buildDictionaryWithAreaIndex(static_cast<std::int64_t>(index)));
            }
        }
        // An area with no known stations is stored with an empty list, so its code is still there
        // on loading.
        cache.set(code, std::move(stations));
    }
    fnd::writePropertyListToFile(cache, areaSitesCachePath(), fnd::Atomically::No);
}

std::vector<bus_tickets_Area> bus_tickets_CoreMgr::loadAreaSitesFromCacheWithSitesData(AreaSites& sitesData) const {
    // The out dictionary holds the cache's stations alone: what it held
    // before is gone, also when there is no cache to read.
    sitesData.clear();
    std::vector<bus_tickets_Area> areas;
    const auto cache = fnd::dictionaryWithContentsOfFile(areaSitesCachePath());
    if (!cache) return areas;
    for (const auto& [code, entries] : *cache) {
        std::vector<bus_tickets_Site> stations;
        if (const base::Array* list = entries.asArray()) {
            for (const base::Value& entry : *list) {
                if (const base::Dictionary* station = entry.asDictionary()) {
                    stations.push_back(bus_tickets_Site::initWithVerboseDictionary(*station));
                }
            }
        }
        bus_tickets_Area area;
        area.code = code;
        // Name and position are kept only in the station entries, so an area without stations
        // comes back with its code alone.
        if (!stations.empty()) {
            area.name = stations.front().parentAreaName;
            area.seq = stations.front().parentAreaSeq;
        }
        areas.push_back(std::move(area));
        // The stations are moved out last, because the area's name and position are read from the
        // first of them above.
        sitesData[code] = std::move(stations);
    }
    // The cache is walked in the dictionary's order; sorting by the stored index restores the list
    // order, so 2, 0, 1 becomes 0, 1, 2. Areas with equal indexes keep the order they were read
    // in.
    std::stable_sort(areas.begin(), areas.end(),
                     [](const bus_tickets_Area& a, const bus_tickets_Area& b) { return a.seq < b.seq; });
    return areas;
}

// ---- order state and texts ----

void bus_tickets_CoreMgr::resetOrderInformation() {
    // The order fields are cleared together because they are read together: with
    // dealingMyOrderDetail_ left set and the detail gone, orderPrice would return "(null)".
    // Favourite routes, the station cache and the pending handler are not touched.
    currentBusNumber_.reset();
    customerID_.reset();
    customerName_.reset();
    customerPhone_.reset();
    currentOrderResponse_.reset();
    currentTravelNumber_.reset();
    mySelectedOrderDetail_.reset();
    currentOrderedTickeCount_ = 0;
    dealingMyOrderDetail_ = false;
    orderPaid_ = false;
}

std::string bus_tickets_CoreMgr::getBarcodeByTravelNumber(std::string_view travelNumber) {
    // Keeps the last twelve UTF-16 units: "1234567890123456" has sixteen, so it is cut from index
    // 4 to "567890123456". Shorter numbers are returned unpadded.
    const std::size_t length = base::text::utf16Length(travelNumber);
    return length <= 12 ? std::string(travelNumber) : base::text::substringFromIndex(travelNumber, length - 12);
}

std::string bus_tickets_CoreMgr::formatDisplaySeatsByRawData(std::string_view seats) {
    // Each dash closes one seat and the suffix closes the last: "12-13" becomes "12号 13   号".
    return base::format("%@   号", base::text::replaceOccurrences(seats, "-", "号 "));
}
