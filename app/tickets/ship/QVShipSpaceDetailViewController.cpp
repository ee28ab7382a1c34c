/*
 * Loads and lists the cabin classes of one sailing and passes the chosen one on to the order form.
 * The header comes straight from the sailing handed in, while the rows wait for the detail request
 * sent at the end of viewDidLoad. The reply fills customeArry_, which the row count, the cells and
 * the tap handler all read by row number. A change to that list therefore has to be followed by a
 * table reload.
 */
#include "app/tickets/ship/QVShipSpaceDetailViewController.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/tickets/ship/QVShipSpaceOrderViewController.h"
#include "app/tickets/ship/QVShipTickPriceTableViewCell.h"
#include "app/tickets/ship/ShipLook.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/text/Font.h"

namespace {

// A header line: the caption in grey (0.4), the value in dark grey (0.2).
std::shared_ptr<ui::Label> captionedLine(const std::string& name, const ui::Rect& frame, const std::string& caption,
                                         const std::string& value) {
    auto label = ship::ticketLabel(name, frame, ui::Font::kDefaultLabelSize, 0, ship::kDarkGrey);
    // The caption is passed twice: alone as the part to colour grey, and joined with the value as
    // the full text. An empty value leaves just the caption.
    label->setAttributedText(Utility::setStringdiffrentColor(caption, ship::kCaptionGrey, caption + value));
    return label;
}

}  // namespace

std::shared_ptr<QVShipSpaceDetailViewController> QVShipSpaceDetailViewController::create() {
    return std::shared_ptr<QVShipSpaceDetailViewController>(new QVShipSpaceDetailViewController());
}

// The order matters at the end: the request shows publicProgress_ at once and its reply reloads
// shipSpaceT_, so both must exist before it is sent.
void QVShipSpaceDetailViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    customeArry_.clear();
    carArry_.clear();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const auto self = sharedFromThis<QVShipSpaceDetailViewController>();
    shipSpaceT_ = KTGeneralControl::createTableView(ui::Rect(0, 0, screen.width, screen.height - 64), self, self);
    shipSpaceT_->setName("shipSpaceT");
    // The kit's table draws no separator lines; this list keeps the platform's.
    shipSpaceT_->setSeparatorStyle(ui::SeparatorStyle::SingleLine);
    // Registration has to come before the first row is asked for, since cellForRowAtIndexPath
    // dequeues by this identifier and uses the cell without a null check.
    shipSpaceT_->registerClass(QVShipTickPriceTableViewCell::kReuseIdentifier,
                               [](const std::string&) { return QVShipTickPriceTableViewCell::create(); });
    shipSpaceT_->setTableHeaderView(createTableHeader(screen.width));
    view()->addSubview(shipSpaceT_);
    // The progress view is added after the table so that it lies above it.
    publicProgress_ = sdk::ProgressHUD::initWithView(view());
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
    todayTicketRequest();
}

std::shared_ptr<ui::View> QVShipSpaceDetailViewController::createTableHeader(double width) {
    auto header = ui::View::create(ui::Rect(0, 0, width, kHeaderHeight));
    header->setName("tableHeader");
    header->setBackgroundColor(ui::Color::whiteColor());
    // Without a sailing, a default one stands in, so the header is still built from that object's
    // own field values instead of dereferencing null.
    const QVShipInfoModel sailing = model_ ? *model_ : QVShipInfoModel();
    header->addSubview(ship::ticketLabel("shipName", ui::Rect(15, 10, width - 30, 24), 18, 0, ship::kDarkGrey,
                                         sailing.SHIP_NAME));
    Util::drawDasherLine(*header, 42);
    header->addSubview(ship::ticketLabel("route", ui::Rect(15, 50, width - 30, 20), ui::Font::kDefaultLabelSize, 0,
                                         ui::Color::blackColor(),
                                         base::format("%@-%@", startCityStr_, endCityStr_)));
    header->addSubview(
        captionedLine("departureTime", ui::Rect(15, 78, width - 30, 20), "出发时间：", sailing.DEPARTURE_TIME));
    // The two ports share one line in equal halves. At a width of 320, half is 145: the first runs
    // from 15 to 160 and the second from 160 to 305.
    const double half = (width - 30) / 2;
    header->addSubview(
        captionedLine("startPort", ui::Rect(15, 106, half, 20), "出发港：", sailing.SEAROUTE_ALISE));
    header->addSubview(
        captionedLine("endPort", ui::Rect(15 + half, 106, half, 20), "目的港：", sailing.BERTH_NAME));
    header->addSubview(ship::hairline("headerLine", ui::Rect(0, kHeaderHeight - 0.5, width, 0.5)));
    return header;
}

// Shows the progress view, asks for the detail and lets either callback hide it again. A success
// replaces the whole list, so a repeated call does not append duplicates.
void QVShipSpaceDetailViewController::todayTicketRequest() {
    // With no sailing set, the request still goes out, carrying an empty PLAN_ID.
    const base::Dictionary parameters{{"PLAN_ID", model_ ? model_->PLAN_ID : std::string()}};
    publicProgress_->show(ui::Animated::Yes);
    // Both callbacks hold the screen weakly, so a pending request does not keep it alive after it
    // has been closed.
    const std::weak_ptr<QVShipSpaceDetailViewController> weak = sharedFromThis<QVShipSpaceDetailViewController>();
    QVHTTPRequestEngine::getInstance()->getShipSpaceSelect(
        parameters,
        base::guard(weak,
                    [](QVShipSpaceDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        self.publicProgress_->hide(ui::Animated::Yes);
                        // A reply without a body is treated as a default value, and a missing
                        // "data" hands a null list to listFrom, so neither case dereferences a
                        // null pointer here.
                        const base::Value body = reply.value_or(base::Value());
                        const base::Value* data = body.find("data");
                        // The vehicle fares are not offered here.
                        self.carArry_.clear();
                        self.customeArry_ = QVShipCustomerModel::listFrom(data ? data->find("GRADELIST") : nullptr);
                        // The reload follows the assignment because the table takes its row count
                        // from customeArry_.
                        self.shipSpaceT_->reloadData();
                    }),
        base::guard(weak,
                    [](QVShipSpaceDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const fnd::Error&) { self.publicProgress_->hide(ui::Animated::Yes); }));
}

std::shared_ptr<ui::View> QVShipSpaceDetailViewController::viewForHeaderInSection(ui::TableView& table, long) {
    // The width is taken from the table, not the screen, so the section header matches the table
    // it sits in.
    const double width = table.bounds().size.width;
    auto header = ui::View::create(ui::Rect(0, 0, width, kSectionHeaderHeight));
    header->setName("passengerSection");
    header->setBackgroundColor(backgroundGrey());
    header->addSubview(ship::ticketLabel("sectionTitle", ui::Rect(15, 0, width - 30, kSectionHeaderHeight), 15, 0,
                                         ui::Color::blackColor(), kPassengerSection));
    header->addSubview(ship::hairline("sectionLine", ui::Rect(0, kSectionHeaderHeight - 0.5, width, 0.5)));
    return header;
}

ui::TableViewCellPtr QVShipSpaceDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVShipTickPriceTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVShipTickPriceTableViewCell::kReuseIdentifier, ip));
    // The row is used as an index without a range check. It stays in range because
    // numberOfRowsInSection reports the size of this same vector.
    cell->setContentCell(*customeArry_[static_cast<std::size_t>(ip.row)]);
    return cell;
}

std::optional<double> QVShipSpaceDetailViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath&) {
    return QVShipTickPriceTableViewCell::kHeight;
}

void QVShipSpaceDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // Every class opens the order form, whatever its tickets left say.
    auto form = QVShipSpaceOrderViewController::create();
    // The index is the one the cell was filled from, so the form receives the class shown in the
    // tapped row. The sailing is passed on as it is, even when it is null.
    form->setCustomeModel(customeArry_[static_cast<std::size_t>(ip.row)]);
    form->setModel(model_);
    form->setStartCityStr(startCityStr_);
    form->setEndCityStr(endCityStr_);
    pushScreen(form);
}
