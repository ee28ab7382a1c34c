/*
 * Fills three table pages from the replies of the water service. The two account pages share a
 * base that builds the table, runs the request and keeps the rows, while each subclass names the
 * request and draws its rows. The price page stands apart, with its own table and with its rows
 * grouped into sections. On all of them a reply handler stores the data and reloads the table,
 * whose callbacks then read what was stored. Pages come from their factories, because building one
 * needs a shared pointer to it.
 */
#include "app/utilities/water/WaterBillPages.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "app/network/ServerSettings.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/base/Format.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kRecordRowHeight = 50;
constexpr double kWaysToPayRowHeight = 465;

std::shared_ptr<ui::TableView> groupedTable(const ui::Rect& frame) {
    auto table = ui::TableView::create(frame, ui::TableViewStyle::Grouped);
    table->setBackgroundColor(water_look::background());
    // A grouped table can carry a background view of its own, which would hide the colour set
    // above.
    table->setBackgroundView(nullptr);
    table->setSeparatorColor(water_look::separatorGrey());
    return table;
}

// The table gets weak pointers because the page owns the table: strong ones back to the page would
// form a cycle and neither would be freed.
template <class Page>
void attach(ui::TableView& table, const std::shared_ptr<Page>& page) {
    table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(page));
    table.setDelegate(std::weak_ptr<ui::TableViewDelegate>(page));
}

// Gives a shared empty value for an index outside the array, so callers can read fields without a
// bounds check: with three items, both -1 and 3 give it. Otherwise the reference points into the
// array and holds only until the array changes.
const base::Value& itemAt(const base::Array& items, long index) {
    static const base::Value none;
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return none;
    return items[static_cast<std::size_t>(index)];
}

// Leaves a margin of 15 on both sides, so a table 320 wide gives a label of 290.
std::shared_ptr<ui::Label> rowText(double width, double height, const std::string& text, double size,
                                   ui::TextAlignment alignment) {
    auto label = water_look::label(15, 0, width - 30, height, text, ui::Font::systemFontOfSize(size));
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

// ---- the account pages ----

void WaterAccountPage::build() {
    setBackgroundColor(water_look::background());
    tableView_ = groupedTable(bounds());
    tableView_->setName(className());
    attach(*tableView_, std::static_pointer_cast<WaterAccountPage>(shared_from_this()));
    addSubview(tableView_);
}

// Sends whatever userId_ holds at this moment, so the account has to be set before the call.
void WaterAccountPage::starRequestData() {
    // The panel is made on the first request and reused by later ones, so panels don't pile up.
    // Being added after the table, it lies over it.
    if (!progress_) {
        progress_ = sdk::ProgressHUD::create(bounds());
        progress_->setLabelText(kLoadingText);
        addSubview(progress_);
    }
    progress_->show(ui::Animated::Yes);
    auto self = std::static_pointer_cast<WaterAccountPage>(shared_from_this());
    // A copy, so that the request and its reply keep the account that was asked for even if
    // setUserId runs in between; replied() compares this copy with the current one.
    const std::string account = userId_;
    // query() is called here, before the work starts, and the work captures only the member
    // pointer and the account by value. It therefore touches nothing of the page while it runs on
    // another thread.
    water_look::request(
        std::weak_ptr<WaterAccountPage>(self),
        [query = query(), account] {
            ShuiWuGetDataClass requests;
            return (requests.*query)(account);
        },
        [account](WaterAccountPage& page, const std::optional<base::Value>& reply) { page.replied(account, reply); });
}

void WaterAccountPage::replied(const std::string& account, const std::optional<base::Value>& reply) {
    // A reply for an account the page no longer shows is dropped: the rows
    // and the panel belong to the current account's request.
    if (account != userId_) return;
    // Hidden before the reply is judged, so that a refused one takes the panel away too. The panel
    // exists by now, since starRequestData makes it before asking.
    progress_->hide(ui::Animated::Yes);
    if (!isAcceptedWaterReply(reply)) return;
    // An accepted reply without a "data" array empties the rows, whereas a refused one has already
    // returned and leaves them standing.
    const base::Array* rows = reply->findArray("data");
    dataArray_ = rows ? *rows : base::Array{};
    tableView_->reloadData();
}

std::string WaterAccountPage::monthAndAmount(long row, std::string_view amountKey) const {
    // A record whose month reads 2014-05 and whose amount reads 32.50 gives "2014-05：    32.50". A
    // row outside the array yields the empty value, and so just the separator.
    const base::Value& record = itemAt(dataArray_, row);
    // A month or amount the record lacks (or holds as null) shows as nothing.
    return base::format("%@：    %@", stringObjectForKey(record, "ym"), stringObjectForKey(record, amountKey));
}

// ---- payments ----

std::shared_ptr<PayFeesOrderView> PayFeesOrderView::create(const ui::Rect& frame) {
    // Builds the page without asking for anything, because the account isn't known yet.
    std::shared_ptr<PayFeesOrderView> page(new PayFeesOrderView(frame));
    page->iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    page->build();
    return page;
}

WaterAccountPage::Query PayFeesOrderView::query() const { return &ShuiWuGetDataClass::getPaymentRecordData; }

// The second section has its one row even with no payments, so the ways to pay show before any
// reply has come.
long PayFeesOrderView::numberOfRowsInSection(ui::TableView&, long section) {
    return section == 0 ? static_cast<long>(dataArray().size()) : 1;
}

std::optional<double> PayFeesOrderView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.section == 0 ? kRecordRowHeight : kWaysToPayRowHeight;
}

std::shared_ptr<ui::View> PayFeesOrderView::viewForHeaderInSection(ui::TableView& table, long section) {
    return water_look::sectionHeader(table.bounds().size.width,
                                     section == 0 ? "  收款金额（元）" : "  你可以选择以下方式进行缴费");
}

ui::TableViewCellPtr PayFeesOrderView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // A new cell is made on each call, so the subviews added below never land on top of those of
    // an earlier row.
    auto cell = ui::TableViewCell::create();
    const double width = table.bounds().size.width;
    if (ip.section == 0) {
        // A payment row shows no highlight; the ways-to-pay row keeps the
        // table's own.
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        cell->contentView()->addSubview(
            rowText(width, kRecordRowHeight, monthAndAmount(ip.row, "skje"), 17, ui::TextAlignment::Left));
        // The 23-point mark is centred in the row at y (50 - 23) / 2 = 13.5 and ends 17 points
        // short of the right edge.
        cell->contentView()->addSubview(water_look::picture(width - 40, (kRecordRowHeight - 23) / 2, 23, 23,
                                                            "ShuiWu_PushMark_Image.png"));
    } else {
        cell->contentView()->addSubview(
            water_look::picture(0, 0, width, kWaysToPayRowHeight, "ShuiWu_Bank_Image.png"));
    }
    return cell;
}

void PayFeesOrderView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The ways-to-pay picture only lets go of the selection; a payment goes
    // to the delegate.
    if (ip.section != 0) {
        table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
        return;
    }
    // Without this check, itemAt would hand the delegate an empty record for a row outside the
    // array.
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= dataArray().size()) return;
    if (auto delegate = delegate_.lock()) delegate->ToPushFeesOrderDetailView(itemAt(dataArray(), ip.row));
}

// ---- arrears ----

std::shared_ptr<ArrearageDetailView> ArrearageDetailView::create(const ui::Rect& frame) {
    std::shared_ptr<ArrearageDetailView> page(new ArrearageDetailView(frame));
    page->build();
    return page;
}

void ArrearageDetailView::build() {
    // Has to come first: it creates the table that the finished footer is attached to at the end.
    WaterAccountPage::build();
    const double width = bounds().size.width - 30;
    // The notes start 40 points apart at 0, 40 and 80, which leaves the last one 50 of the 130
    // points.
    footView_ = ui::View::create({0, 0, bounds().size.width, 130});
    footView_->addSubview(water_look::greyNote(15, 0, width, "请您按照水费卡上约定时间及时缴纳水费，共筑和谐用水环境。"));
    footView_->addSubview(
        water_look::greyNote(15, 40, width, "注：1.由于滞纳金为实时计算，当前显示的欠费总额不包含滞纳金。"));
    footView_->addSubview(water_look::greyNote(
        15, 80, width,
        "       2.如有相关疑问，请致电客服热线" + ServerSettings::value(ServerSettings::kWaterServicePhone) + "咨询"));
    tableView()->setTableFooterView(footView_);
}

WaterAccountPage::Query ArrearageDetailView::query() const { return &ShuiWuGetDataClass::getParrearageRecordData; }

std::shared_ptr<ui::View> ArrearageDetailView::viewForHeaderInSection(ui::TableView& table, long) {
    return water_look::sectionHeader(table.bounds().size.width, "  欠费总额（元）");
}

ui::TableViewCellPtr ArrearageDetailView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::create();
    cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
    cell->contentView()->addSubview(rowText(table.bounds().size.width, kRecordRowHeight,
                                            monthAndAmount(ip.row, "charge"), 17, ui::TextAlignment::Left));
    return cell;
}

void ArrearageDetailView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // An arrears row opens nothing, so its grey highlight is simply released.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}

// ---- the water price ----

std::shared_ptr<WaterPriceView> WaterPriceView::create(const ui::Rect& frame) {
    std::shared_ptr<WaterPriceView> page(new WaterPriceView(frame));
    page->build();
    // Can start here because the price needs no account. It follows build() because the reply
    // handler reloads the table that build() creates.
    page->starRequestData();
    return page;
}

void WaterPriceView::build() {
    setBackgroundColor(water_look::background());
    waterTableView_ = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    waterTableView_->setName("WaterPriceView");
    waterTableView_->setBackgroundColor(water_look::background());
    waterTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    attach(*waterTableView_, std::static_pointer_cast<WaterPriceView>(shared_from_this()));
    addSubview(waterTableView_);
}

void WaterPriceView::starRequestData() {
    water_look::request(std::weak_ptr<WaterPriceView>(std::static_pointer_cast<WaterPriceView>(shared_from_this())),
                        [] { return ShuiWuGetDataClass().getWaterPriceData(); },
                        [](WaterPriceView& page, const std::optional<base::Value>& reply) {
                            // Returning here skips the reload as well, so a refused reply leaves
                            // the groups already shown in place.
                            if (!isAcceptedWaterReply(reply)) return;
                            if (const base::Array* groups = reply->findArray("data")) {
                                for (const base::Value& group : *groups) page.dataArray_.push_back(group);
                            }
                            page.waterTableView_->reloadData();
                        });
}

// A group without a "detail" array counts as having no lines, so it still gets its header but no
// rows. The static array gives the returned reference something lasting to point to in that case.
const base::Array& WaterPriceView::linesOf(long section) const {
    static const base::Array none;
    const base::Array* lines = itemAt(dataArray_, section).findArray("detail");
    return lines ? *lines : none;
}

long WaterPriceView::numberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(linesOf(section).size());
}

std::optional<double> WaterPriceView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // With three lines, rows 0 and 1 are 41 high and row 2 is 66. cellForRowAtIndexPath makes the
    // same distinction when it draws, so the two tests must change together.
    const bool last = ip.row + 1 == static_cast<long>(linesOf(ip.section).size());
    return last ? kLastLineRowHeight : kLineRowHeight;
}

std::shared_ptr<ui::View> WaterPriceView::viewForHeaderInSection(ui::TableView& table, long section) {
    const double width = table.bounds().size.width;
    const base::Value& group = itemAt(dataArray_, section);
    // The height must match the 60 that heightForHeaderInSection returns: 59 points of text and
    // the one-point line at y 59.
    auto header = ui::View::create({0, 0, width, 60});
    header->setBackgroundColor(water_look::background());
    header->addSubview(
        water_look::label(15, 0, width / 2, 59, water_look::plainText(group, "name"), ui::Font::boldSystemFontOfSize(20)));
    auto unit = water_look::label(width / 2, 0, width / 2 - 15, 59, water_look::plainText(group, "unit"),
                                  ui::Font::systemFontOfSize(17));
    unit->setTextAlignment(ui::TextAlignment::Right);
    header->addSubview(unit);
    header->addSubview(water_look::picture(0, 59, width, 1, "Public-segmentationLine.png"));
    return header;
}

ui::TableViewCellPtr WaterPriceView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::create();
    cell->setBackgroundColor(water_look::background());
    const double width = table.bounds().size.width;
    const base::Array& lines = linesOf(ip.section);
    const base::Value& line = itemAt(lines, ip.row);
    const ui::Color textGrey = ui::Color::rgb255(80, 80, 80);
    // Name and value use the same frame across the row and are kept apart only by their alignment,
    // left and right.
    auto name = rowText(width, 40, water_look::plainText(line, "name"), 15, ui::TextAlignment::Left);
    name->setTextColor(textGrey);
    auto value = rowText(width, 40, water_look::plainText(line, "value"), 15, ui::TextAlignment::Right);
    value->setTextColor(textGrey);
    cell->contentView()->addSubview(name);
    cell->contentView()->addSubview(value);
    // The dotted line at y 40 ends at 41, and the gap picture runs from 41 to 66; each ends
    // exactly at the row height chosen for that case.
    if (ip.row + 1 < static_cast<long>(lines.size())) {
        cell->contentView()->addSubview(water_look::picture(0, 40, width, 1, "Public_dottedLine_Image.png"));
    } else {
        cell->contentView()->addSubview(water_look::picture(0, 41, width, 25, "Disclose-Interval.png"));
    }
    return cell;
}

void WaterPriceView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
