/*
 * Fetches the flights for one query and serves them to the table in a chosen order. A usable reply
 * is kept three ways: planeArry_, which the table reads, and two ascending copies by departure
 * time and by fare. The filters replace planeArry_ from those copies and reload, so a change of
 * order needs neither a request nor a new sort. The query values must be set before
 * getPlaneSRequest is called.
 */
#include "app/tickets/flight/QVPlaneSearchV.h"

#include <algorithm>

#include "app/network/QVHTTPDomain.h"
#include "app/network/ServerSettings.h"
#include "app/tickets/flight/QVPlaneResultTableViewCell.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"

namespace {

// A stable sort by the integer value of one field, ascending; equal values
// keep their reply order.
QVPlaneSearchV::Flights sortedBy(QVPlaneSearchV::Flights flights, std::string QVPlaneInfoModel::*field) {
    std::stable_sort(flights.begin(), flights.end(), [field](const auto& a, const auto& b) {
        // Compared as numbers because the fields are strings: as text "1040" would come before
        // "980". The pointers are dereferenced, so a list must hold no null flight.
        return QVPlaneInfoModel::integerValue((*a).*field) < QVPlaneInfoModel::integerValue((*b).*field);
    });
    return flights;
}

QVPlaneSearchV::Flights reversed(QVPlaneSearchV::Flights flights) {
    // Works on its own copy, so the stored ascending list is untouched. Ties are turned round too:
    // fares A 500, B 500, C 600 become C, B, A.
    std::reverse(flights.begin(), flights.end());
    return flights;
}

}  // namespace

std::shared_ptr<QVPlaneSearchV> QVPlaneSearchV::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVPlaneSearchV(frame));
}

void QVPlaneSearchV::didCreate() {
    KTBaseRefreshView::didCreate();
    // cellForRowAtIndexPath relies on this registration to get cells of the right class.
    baseTable()->registerClass(QVPlaneResultTableViewCell::kReuseIdentifier,
                               [](const std::string&) { return QVPlaneResultTableViewCell::create(); });
    publicProgress_ = sdk::ProgressHUD::initWithView(sharedFromThis<QVPlaneSearchV>());
    publicProgress_->setName("publicProgress");
    // Added after the base has built its views, so the indicator lies over the table.
    addSubview(publicProgress_);
}

void QVPlaneSearchV::getPlaneSRequest() {
    // The test reads the displayed day while the request sends selectStr_, so a caller has to set
    // both. Returning here, before the indicator is shown, leaves nothing to hide.
    if (timeStr_.empty()) {
        sdk::Toast::show(kNoDay);
        return;
    }
    // The engine encodes each value on its own: a city code holding "&" or
    // "=" stays one value and cannot add or replace a parameter.
    const base::Dictionary parameters{
        {"key", ServerSettings::value(ServerSettings::kProviderFlightKey)},
        {"orgCity", startModel_ ? startModel_->spell : std::string()},
        {"dstCity", endModel_ ? endModel_->spell : std::string()},
        {"flightDate", selectStr_},
        {"airline", ""},
        {"direct", ""},
        {"eticket", ""},
    };
    publicProgress_->show(ui::Animated::Yes);
    const std::weak_ptr<QVPlaneSearchV> weak = sharedFromThis<QVPlaneSearchV>();
    QVHTTPDomain_New::planLineGet(
        "", &parameters,
        base::guard(weak,
                    [](QVPlaneSearchV& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        self.publicProgress_->hide(ui::Animated::Yes);
                        self.showFlights(reply.value_or(base::Value()));
                    }),
        base::guard(weak, [](QVPlaneSearchV& self, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            self.publicProgress_->hide(ui::Animated::Yes);
        }));
}

void QVPlaneSearchV::showFlights(const base::Value& reply) {
    const base::Value* result = reply.asDictionary() ? reply.find("result") : nullptr;
    // A null result leaves the list as it was.
    if (!result || result->isNull()) return;
    show(readPricedFlights(reply));
}

void QVPlaneSearchV::show(Flights flights) {
    // The sorted copies are taken first because the last assignment moves from flights. The three
    // lists share the same flight objects, and a new reply puts the table back in reply order.
    timeArry_ = sortedBy(flights, &QVPlaneInfoModel::depTime);
    priceArr_ = sortedBy(flights, &QVPlaneInfoModel::PriceFare);
    planeArry_ = std::move(flights);
    baseTable()->reloadData();
}

void QVPlaneSearchV::timeFilter(bool ascending) {
    planeArry_ = ascending ? timeArry_ : reversed(timeArry_);
    baseTable()->reloadData();
}

void QVPlaneSearchV::priceFilter(bool ascending) {
    planeArry_ = ascending ? priceArr_ : reversed(priceArr_);
    baseTable()->reloadData();
}

ui::TableViewCellPtr QVPlaneSearchV::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVPlaneResultTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVPlaneResultTableViewCell::kReuseIdentifier, ip));
    // Rows index planeArry_ directly, so a change to it must be followed by a reload before the
    // table asks for cells by the old count.
    cell->setCellContent(*planeArry_[static_cast<std::size_t>(ip.row)]);
    return cell;
}

std::optional<double> QVPlaneSearchV::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVPlaneResultTableViewCell::kHeight;
}

void QVPlaneSearchV::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // The block is optional; without one a tap just clears the selection.
    if (planeDetail_) planeDetail_(planeArry_[static_cast<std::size_t>(ip.row)]);
}
