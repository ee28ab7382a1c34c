/*
 * Shows the ticket outlets of a chosen area as a table with one section per outlet. Loading the
 * view builds the band and the table and then sends the one request; its reply fills dataArry_,
 * and a reload makes the table ask for sections and cells from it. The area names are read during
 * that load for both the band and the query, so setting them later changes neither. The reply
 * handlers reach the controller through a weak pointer, so a pending request does not keep the
 * screen alive.
 */
#include "app/tickets/train/QVTrainOnSaleStationViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ServerSettings.h"
#include "app/tickets/flight/QVPlaneInfoModel.h"
#include "app/tickets/flight/TicketLook.h"
#include "app/tickets/train/QVOnSaleTableViewCell.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"

namespace {

constexpr const char* kOutletTitle = "火车票代售点";
// Address and telephone start here; name and hours right after the caption.
constexpr double kShortCaptionValueLeft = 50;

// Takes the part out wherever it stands in the text, not just at the end.
std::string withoutAll(const std::string& text, const char* part) { return base::text::replaceOccurrences(text, part, ""); }

}  // namespace

// The constructor is protected, so std::make_shared cannot reach it. The shared owner is needed:
// sharedFromThis is used while the view loads.
std::shared_ptr<QVTrainOnSaleStationViewController> QVTrainOnSaleStationViewController::create() {
    return std::shared_ptr<QVTrainOnSaleStationViewController>(new QVTrainOnSaleStationViewController());
}

// For example "浙江省", "宁波市", "江北区" are sent as "浙江", "宁波", "江北区"; a province given as "北京市" becomes
// "北京".
base::Dictionary QVTrainOnSaleStationViewController::outletQuery(const std::string& province, const std::string& city,
                                                                const std::string& county) {
    // The engine encodes each value on its own: a name cannot add or
    // replace a parameter.
    return base::Dictionary{{"key", ServerSettings::value(ServerSettings::kProviderGeneralKey)},
                            {"province", withoutAll(withoutAll(province, "省"), "市")},
                            {"city", withoutAll(city, "市")},
                            {"county", county}};
}

// The leading :: picks the free function; without it this method would call itself without end.
std::string QVTrainOnSaleStationViewController::fegeTime(const std::string& time) { return ::fegeTime(time); }

void QVTrainOnSaleStationViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(235));
    publicProgress_ = sdk::ProgressHUD::initWithView(view());
    publicProgress_->setName("publicProgress");
    tickets::paintThemeBar(*this, kOutletTitle);
    createViews();
    // Added after the band and the table, so the progress view lies above them.
    view()->addSubview(publicProgress_);
    // Comes last because the request shows publicProgress_ and its reply reloads onSaleT_; both
    // must exist by then.
    getTrainSRequest();
}

void QVTrainOnSaleStationViewController::createViews() {
    const ui::Size size = view()->bounds().size;
    const double top = ios7Hight_ + kit::kBarHeight;
    auto band = ui::View::create(ui::Rect(0, top, size.width, kBandHeight));
    band->setName("areaBand");
    band->setBackgroundColor(ui::Color::whiteColor());
    band->addSubview(tickets::ticketLabel("areaL", ui::Rect(0, 0, size.width, kBandHeight), 18, 1, tickets::kThemeBlue,
                                          base::format("%@%@%@", provinceStr_, cityStr_, areaStr_)));
    view()->addSubview(band);

    // The table starts 10 points below the band, 55 under the bar, and takes the rest of the
    // height.
    const double tableTop = top + kBandHeight + 10;
    // The table gets weak pointers: the controller owns the table, and strong ones back would keep
    // both alive for good.
    auto self = sharedFromThis<QVTrainOnSaleStationViewController>();
    onSaleT_ = KTGeneralControl::createTableView(ui::Rect(0, tableTop, size.width, size.height - tableTop),
                                                 std::weak_ptr<ui::TableViewDataSource>(self),
                                                 std::weak_ptr<ui::TableViewDelegate>(self));
    onSaleT_->setName("onSaleT");
    view()->addSubview(onSaleT_);
}

void QVTrainOnSaleStationViewController::getTrainSRequest() {
    publicProgress_->show(ui::Animated::Yes);
    const base::Dictionary parameters = outletQuery(provinceStr_, cityStr_, areaStr_);
    const std::weak_ptr<QVTrainOnSaleStationViewController> weak = sharedFromThis<QVTrainOnSaleStationViewController>();
    QVHTTPDomain_New::trainServiceGet(
        "", &parameters,
        base::guard(weak,
                    [](QVTrainOnSaleStationViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // Hidden before the reply is looked at, so the early return below does not
                        // leave the progress view up.
                        self.publicProgress_->hide(ui::Animated::Yes);
                        // A missing reply, or one that is not a dictionary, ends as a null pointer
                        // here and leaves by the same way as a null result.
                        const base::Value* result = reply && reply->asDictionary() ? reply->find("result") : nullptr;
                        // Nothing found (a null result) leaves the list empty.
                        if (!result || result->isNull()) return;
                        // The reader takes the whole reply, not the result found above; that one
                        // only decides whether to go on.
                        self.dataArry_ = readTrainStations(*reply);
                        // The section count comes from dataArry_, so the table has to ask again
                        // once it changes.
                        self.onSaleT_->reloadData();
                    }),
        base::guard(weak, [](QVTrainOnSaleStationViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error&) { self.publicProgress_->hide(ui::Animated::Yes); }));
}

std::optional<double> QVTrainOnSaleStationViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath&) {
    return QVOnSaleTableViewCell::kRowHeight;
}

// Makes a new cell for each call, so the shifted value of an address or telephone row cannot turn
// up in another row.
ui::TableViewCellPtr QVTrainOnSaleStationViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPath& ip) {
    auto cell = QVOnSaleTableViewCell::create();
    // The section is the outlet's index and is not checked here: it holds as long as the table's
    // sections match dataArry_.
    const QVTrainStationModel& outlet = *dataArry_[static_cast<std::size_t>(ip.section)];
    switch (ip.row) {
        case 0:
            cell->titleLabel()->setText("代售点名称:");
            cell->contentLabel()->setText(outlet.agency_name);
            break;
        case 1:
            cell->titleLabel()->setText("地址:");
            cell->contentLabel()->setText(outlet.address);
            // The caption is short, so the value starts at 50 instead of the cell's usual 95.
            cell->startContentAt(kShortCaptionValueLeft);
            break;
        case 2:
            cell->titleLabel()->setText("电话:");
            cell->contentLabel()->setText(outlet.phone_no);
            cell->startContentAt(kShortCaptionValueLeft);
            break;
        // With four rows in a section this is row 3, the opening hours.
        default:
            cell->titleLabel()->setText("工作时间:");
            cell->contentLabel()->setText(outlet.openingHours());
            break;
    }
    return cell;
}

// The band has the height that heightForFooterInSection reports; both use kSectionGap and should
// change together.
std::shared_ptr<ui::View> QVTrainOnSaleStationViewController::viewForFooterInSection(ui::TableView&, long) {
    return tickets::greyBand(view()->bounds().size.width, kSectionGap);
}

// A tap opens nothing; the row just loses its highlight.
void QVTrainOnSaleStationViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
