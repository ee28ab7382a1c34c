/*
 * Fetches one day's sailings and shows them as table rows. requestSailings sends the ports and day
 * held in the fields, and the success handler replaces baseListArr_ and reloads the table. The
 * cell and tap callbacks then read that same vector by row index, so a change to the rows has to
 * be followed by a reload.
 */
#include "app/tickets/ship/QVShipDayTicketV.h"

#include "app/network/QVHTTPRequestEngine.h"
#include "app/tickets/ship/QVShipSearchDetailTableViewCell.h"
#include "platform/base/Guard.h"

void QVShipDayTicketV::didCreate() {
    KTBaseRefreshView::didCreate();
    setIsNeedHeadRefresh(false);
    baseTable()->registerClass(QVShipSearchDetailTableViewCell::kReuseIdentifier,
                               [](const std::string&) { return QVShipSearchDetailTableViewCell::create(); });
    publicProgress_ = sdk::ProgressHUD::initWithView(sharedFromThis<QVShipDayTicketV>());
    publicProgress_->setName("publicProgress");
    addSubview(publicProgress_);
}

void QVShipDayTicketV::requestSailings() {
    // The fields are read here, so the setters must run before the request.
    const base::Dictionary parameters{{"starsite", startCityStr_}, {"endsite", endCityStr_}, {"departureDate", dateStr_}};
    publicProgress_->show(ui::Animated::Yes);
    const std::weak_ptr<QVShipDayTicketV> weak = sharedFromThis<QVShipDayTicketV>();
    QVHTTPRequestEngine::getInstance()->getShipList(
        parameters,
        base::guard(weak,
                    [](QVShipDayTicketV& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // find gives a pointer into body, so body has to stay a named local until
                        // listFrom is done.
                        const base::Value body = reply.value_or(base::Value());
                        self.baseListArr_ = QVShipInfoModel::listFrom(body.find("data"));
                        self.doneLoadingTableViewData();
                        self.baseTable()->reloadData();
                        self.publicProgress_->hide(ui::Animated::Yes);
                    }),
        base::guard(weak, [](QVShipDayTicketV& self, const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            // The success path hides the HUD itself; without this line a failure would leave it
            // showing.
            self.publicProgress_->hide(ui::Animated::Yes);
        }));
}

ui::TableViewCellPtr QVShipDayTicketV::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVShipSearchDetailTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVShipSearchDetailTableViewCell::kReuseIdentifier, ip));
    // A row past the end gets its cell back unfilled: with 3 sailings, row 3 is skipped.
    if (cell && ip.row < static_cast<long>(baseListArr_.size())) {
        cell->setCellContent(*baseListArr_[static_cast<std::size_t>(ip.row)]);
    }
    return cell;
}

std::optional<double> QVShipDayTicketV::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVShipSearchDetailTableViewCell::kHeight;
}

void QVShipDayTicketV::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // Calling an empty std::function throws, so result_ is tested first.
    if (ip.row < static_cast<long>(baseListArr_.size()) && result_) result_(baseListArr_[static_cast<std::size_t>(ip.row)]);
}
