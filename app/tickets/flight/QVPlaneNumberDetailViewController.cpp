/*
 * Shows one ticket as a fixed table whose rows are described by data: each row names its captions
 * and the model members that hold its values. On loading, the screen sets its title, builds the
 * table and then asks for the ticket. The reply replaces planeNumberModel_ and reloads the table,
 * and the cell method looks up the row again and reads the members from the new model. Until then
 * the same rows are drawn with empty values, so the row count never depends on the reply.
 */
#include "app/tickets/flight/QVPlaneNumberDetailViewController.h"

#include <array>
#include <vector>

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPDomain.h"
#include "app/network/ServerSettings.h"
#include "app/tickets/flight/QVPlaneNumberTableViewCells.h"
#include "app/tickets/flight/TicketLook.h"
#include "platform/base/Guard.h"

namespace {

// One row of the ticket table: a caption and value pair, and for a
// two-pair row (style one) the right pair.
struct TicketRow {
    const char* leftCaption;
    // A pointer to member lets the table exist before any ticket does; valueOf applies it to
    // whichever model is current.
    std::string QVPlaneNumberModel::*leftValue;
    // A null right caption marks a row with one pair, and the cell method picks style two by it. A
    // row that sets it must set rightValue too, since both are then read.
    const char* rightCaption = nullptr;
    std::string QVPlaneNumberModel::*rightValue = nullptr;
};

using M = QVPlaneNumberModel;

// The order here is the order on screen. kTicketNumberRow counts into this list, so inserting or
// removing a row above "票号:" means changing that index as well.
const std::vector<TicketRow> kPassengerRows{
    {"旅客姓名:", &M::psgrName, "出票航空", &M::issueAirline},
    {"始发地:", &M::orgCity, "到达地:", &M::dstCity},
    {"ISI:", &M::ISI, "旅游代码:", &M::tourCode},
    {"签注信息:", &M::signingInfo, "改签信息:", &M::exchangeInfo},
    {"后续票号:", &M::followTicketNo, "票价计算信息", &M::fareCompute},
    {"货币类型:", &M::currencyType, "票价:", &M::fare},
    {"税款金额:", &M::tax, "客票总金额:", &M::totalAmount},
    {"支付方式:", &M::payMethod, "OI信息:", &M::originalIssue},
    {"票号:", &M::ticketNo, "是否已打印T4:", &M::receiptPrinted},
    {"备注:", &M::remark},
};

// Departure time has no right pair, so its value gets the full width of a style two row. "登机牌编号:"
// appears among these rows although the model reads boardingNo from the ticket's own fields, not
// from the segment.
const std::vector<TicketRow> kSegmentRows{
    {"航班编号:", &M::flightNo, "到达机场:", &M::arrAirportCode},
    {"行李重量:", &M::baggageWeight, "登机牌编号:", &M::boardingNo},
    {"舱位:", &M::cabin, "起飞机场:", &M::depAirportCode},
    {"起飞时间:", &M::depTime},
    {"订座记录:", &M::pnrNo, "客票状态", &M::ticketStatus},
};

// The position in this array is the section number. The header's numberOfSectionsInTableView
// returns a plain 2, so another section has to be added in both places.
const std::array<const std::vector<TicketRow>*, 2> kTicketSections{&kPassengerRows, &kSegmentRows};

// The row whose left value is a long ticket number.
constexpr long kTicketNumberRow = 8;

// Gives null for a path outside the tables. Negative values are refused before the casts, which
// would turn them into huge indexes.
const TicketRow* ticketRowAt(const ui::IndexPath& ip) {
    if (ip.section < 0 || ip.section >= static_cast<long>(kTicketSections.size())) return nullptr;
    const auto& rows = *kTicketSections[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= static_cast<long>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(ip.row)];
}

// Before the first reply there is no model, and each value is then "".
std::string valueOf(const std::shared_ptr<QVPlaneNumberModel>& ticket, std::string QVPlaneNumberModel::*member) {
    return ticket ? (*ticket).*member : std::string();
}

}  // namespace

// The constructor is protected, so std::make_shared cannot reach it. The screen must be owned by a
// shared_ptr, because loading calls sharedFromThis.
std::shared_ptr<QVPlaneNumberDetailViewController> QVPlaneNumberDetailViewController::create() {
    return std::shared_ptr<QVPlaneNumberDetailViewController>(new QVPlaneNumberDetailViewController());
}

// The order matters: the reply handler reloads planeNumBT_ without a null check, so the table is
// created before the request starts. The ticket number must be set before this runs, as both the
// title and the request use it.
void QVPlaneNumberDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    initNav();
    createPlaneQT();
    getPlaneNumberRequest();
}

void QVPlaneNumberDetailViewController::initNav() { tickets::paintThemeBar(*this, ticketNumStr_); }

void QVPlaneNumberDetailViewController::createPlaneQT() {
    const ui::Size size = view()->bounds().size;
    // The table starts 10 points under the bar and fills the rest. With the bar ending at 64 in a
    // view 568 high, it starts at 74 and is 494 high.
    const double top = ios7Hight_ + kit::kBarHeight + 10;
    auto self = sharedFromThis<QVPlaneNumberDetailViewController>();
    // The screen owns the table, so the table is given weak pointers back; strong ones would form
    // a cycle that keeps both alive.
    planeNumBT_ = KTGeneralControl::createTableView(ui::Rect(0, top, size.width, size.height - top),
                                                    std::weak_ptr<ui::TableViewDataSource>(self),
                                                    std::weak_ptr<ui::TableViewDelegate>(self));
    planeNumBT_->setName("planeNumBT");
    planeNumBT_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(planeNumBT_);
}

void QVPlaneNumberDetailViewController::getPlaneNumberRequest() {
    // The engine encodes the number as one value: whatever was typed cannot
    // add or replace a parameter.
    const base::Dictionary parameters{{"key", ServerSettings::value(ServerSettings::kProviderFlightKey)},
                                      {"ticketNo", ticketNumStr_}};
    // The handler holds the screen weakly, so a request still under way does not keep a closed
    // screen alive.
    const std::weak_ptr<QVPlaneNumberDetailViewController> weak = sharedFromThis<QVPlaneNumberDetailViewController>();
    QVHTTPDomain_New::planNumberGet(
        "", &parameters,
        base::guard(weak,
                    [](QVPlaneNumberDetailViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        const base::Value* result =
                            reply && reply->asDictionary() ? reply->find("result") : nullptr;
                        // A reply without a usable "result" still stores a model, one with every
                        // field "", so values from an earlier ticket cannot remain.
                        self.planeNumberModel_ =
                            QVPlaneNumberModel::initWithDic(dictionaryOrEmpty(result ? *result : base::Value::null()));
                        self.planeNumBT_->reloadData();
                    }),
        // A failed lookup keeps the captions with empty values, no message.
        nullptr);
}

long QVPlaneNumberDetailViewController::numberOfRowsInSection(ui::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(kTicketSections.size())) return 0;
    return static_cast<long>(kTicketSections[static_cast<std::size_t>(section)]->size());
}

ui::TableViewCellPtr QVPlaneNumberDetailViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const TicketRow* row = ticketRowAt(ip);
    // The table needs a cell for any path it asks about, so an unknown one gets a blank row rather
    // than null.
    if (!row) return QVPlaneNumberStyleTwoTableViewCell::create();
    // The table has fifteen fixed rows: a new cell for each keeps the moved
    // labels of the ticket-number row out of the others.
    if (!row->rightCaption) {
        auto cell = QVPlaneNumberStyleTwoTableViewCell::create();
        cell->titleLabel()->setText(row->leftCaption);
        cell->contentLabel()->setText(valueOf(planeNumberModel_, row->leftValue));
        return cell;
    }
    auto cell = QVPlaneNumberStyleOneTableViewCell::create();
    // The section is tested too, because row numbers restart in each section.
    if (ip.section == 0 && ip.row == kTicketNumberRow) cell->widenForTicketNumber();
    cell->leftLabel()->setText(row->leftCaption);
    cell->leftContentLabel()->setText(valueOf(planeNumberModel_, row->leftValue));
    cell->rightLabel()->setText(row->rightCaption);
    cell->rightContentLabel()->setText(valueOf(planeNumberModel_, row->rightValue));
    return cell;
}

void QVPlaneNumberDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
