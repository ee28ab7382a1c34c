/*
 * Builds a fixed payment screen with its own title bar, a grouped table and a bottom bar.
 * viewDidLoad lays the three out from top to bottom, and the table callbacks then answer by
 * section number, 0 for the vehicle and 1 for the ticket collector. A press on the bottom bar goes
 * through submitOrder to an action sheet, which reports the choice back to clickedButtonAtIndex.
 */
#include "app/tickets/ship/QVShipOrderViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/ship/QVCarInfoTableViewCell.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVShipBusSpaceViewController.h"
#include "app/tickets/ship/ShipOrderLook.h"
#include "app/util/Utility.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"

namespace {

// These heights serve both the views built here and the sizes reported to the table, so a section
// view and its reported height stay equal.
constexpr double kSampleConfirmationHeight = 150;
constexpr double kSampleGap = 10;
constexpr double kSampleSectionHeight = 30;
constexpr double kSampleNoteHeight = 44;
const ui::Color kSampleNoticeBlue = ui::Color::rgb255(88, 120, 201);

}  // namespace

std::shared_ptr<QVShipOrderViewController> QVShipOrderViewController::create() {
    // The constructor is private, so make_shared could not reach it. The screen must be held by a
    // shared_ptr before viewDidLoad, which calls sharedFromThis.
    return std::shared_ptr<QVShipOrderViewController>(new QVShipOrderViewController());
}

void QVShipOrderViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    initNav();
    view()->setBackgroundColor(ui::Color::grey255(235));
    // The table fills the space between the title bar and the bottom bar. With a top of 64 on a
    // screen 568 high, it is 568 - 64 - 49 = 455 high and ends at 519, where the bottom bar
    // begins.
    const double top = ios7Hight_ + kit::kBarHeight;
    const double width = kit::screenWidth();
    const auto self = sharedFromThis<QVShipOrderViewController>();
    shipTicketOrderT_ = KTGeneralControl::createGroupTableView(
        ui::Rect(0, top, width, kit::screenHeight() - top - kBottomBarHeight), self, self);
    shipTicketOrderT_->setName("shipTicketOrderT");
    // As on the order payment screen: a grouped table without separator lines.
    shipTicketOrderT_->registerClass(QVCarInfoTableViewCell::kReuseIdentifier,
                                     [](const std::string&) { return QVCarInfoTableViewCell::create(); });
    shipTicketOrderT_->registerClass(QVGeneralPassagerTableViewCell::kReuseIdentifier,
                                     [](const std::string&) { return QVGeneralPassagerTableViewCell::create(); });
    totalHeaderV_ = createTableHeader(width);
    shipTicketOrderT_->setTableHeaderView(totalHeaderV_);
    view()->addSubview(shipTicketOrderT_);
    createBottomBar(kit::screenHeight() - kBottomBarHeight, width);
}

void QVShipOrderViewController::initNav() {
    leftButton_->setHidden(false);
    // The back action is picked by the button's tag, so the button has to carry Pop as well as be
    // visible.
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    showWhiteBar(kTitle);
}

std::shared_ptr<ui::View> QVShipOrderViewController::createTableHeader(double width) {
    // The second gap leaves a strip below the sailing panel, before the first section starts.
    auto header = ui::View::create(
        ui::Rect(0, 0, width, kSampleConfirmationHeight + kSampleGap + ship::kSailingPanelHeight + kSampleGap));
    header->setName("totalHeaderV");
    auto panel = ui::View::create(ui::Rect(0, 0, width, kSampleConfirmationHeight));
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->addSubview(ship::ticketLabel("booked", ui::Rect(15, 10, width - 30, 22), 16, 0, ship::kDarkGrey,
                                        "您好,您的船票已预订成功!"));
    // The three lines sit 22 apart, at 38, 60 and 82. The notice below runs from 106 to 142,
    // inside the panel's 150.
    panel->addSubview(ship::confirmationLine("billId", 38, width, "订单号:", "123385595595959"));
    panel->addSubview(ship::confirmationLine("agent", 60, width, "代理商:", "123385595595959"));
    panel->addSubview(ship::confirmationLine("total", 82, width, "总价:", "$580(2人)", ship::kAccentOrange));
    auto notice = ship::ticketLabel("notice", ui::Rect(15, 106, width - 30, 36), 12, 0, kSampleNoticeBlue,
                                    "请在45分钟内完成订单支付，逾期未支付，系统自动取消订单，谢谢");
    notice->setNumberOfLines(2);
    panel->addSubview(notice);
    header->addSubview(panel);
    auto sailing = ship::sailingPanel(width, QVShipBusSpaceViewController::sampleSailing());
    // The panel is moved below the confirmation and its gap, to y = 150 + 10 = 160.
    sailing->setFrame(ui::Rect(0, kSampleConfirmationHeight + kSampleGap, width, ship::kSailingPanelHeight));
    header->addSubview(sailing);
    return header;
}

void QVShipOrderViewController::createBottomBar(double top, double width) {
    const double half = width / 2;
    auto bar = ui::View::create(ui::Rect(0, top, width, kBottomBarHeight));
    bar->setName("bottomBar");
    const std::weak_ptr<QVShipOrderViewController> weak = sharedFromThis<QVShipOrderViewController>();
    // The buttons belong to the screen's own view, so a strong pointer in their callback would
    // form a cycle and keep the screen alive. One weak callback serves both buttons.
    const auto pay = base::guard(weak, [](QVShipOrderViewController& self) { self.submitOrder(); });
    auto cancel = ship::barButton("cancelOrder", ui::Rect(0, 0, half, kBottomBarHeight), "取消订单", 17,
                                  ui::Color::whiteColor(), pay);
    cancel->setTitleColor(ship::kCaptionGrey, ui::ControlState::Normal);
    bar->addSubview(cancel);
    auto submit = ship::barButton("submitOrder", ui::Rect(half, 0, width - half, kBottomBarHeight), "提交订单", 17,
                                  ship::kAccentOrange, pay);
    submit->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    bar->addSubview(submit);
    // Added after the buttons, which also start at y = 0, so that they do not cover the line.
    bar->addSubview(ship::hairline("bottomBarLine", ui::Rect(0, 0, width, 0.5)));
    view()->addSubview(bar);
}

void QVShipOrderViewController::submitOrder() {
    // "取消" is passed apart from the two payment titles, whose order in the list gives the index
    // that clickedButtonAtIndex tests: 0 for "支付宝", 1 for "银联支付".
    auto sheet = ui::ActionSheet::create(std::nullopt, sharedFromThis<QVShipOrderViewController>(), std::string("取消"),
                                         std::nullopt, {"支付宝", "银联支付"});
    sheet->showInView(view());
}

void QVShipOrderViewController::clickedButtonAtIndex(ui::ActionSheet&, long index) {
    // The sample order has no payment string: "支付宝" starts nothing, and
    // "银联支付" says so.
    if (index == 1 && payUrl_.empty()) sdk::Toast::show(kEmptyPayment);
}

ui::TableViewCellPtr QVShipOrderViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The vehicle row goes out as dequeued; its content is not set here.
    if (ip.section == 0) return table.dequeueReusableCellWithIdentifier(QVCarInfoTableViewCell::kReuseIdentifier, ip);
    auto cell = table.dequeueReusableCellWithIdentifier(QVGeneralPassagerTableViewCell::kReuseIdentifier, ip);
    // The collector is shown, not chosen: no mark circle.
    if (auto collector = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(cell)) {
        collector->circleImageV()->setHidden(true);
    }
    return cell;
}

std::optional<double> QVShipOrderViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.section == 0 ? QVCarInfoTableViewCell::kHeight : QVGeneralPassagerTableViewCell::kHeight;
}

std::optional<double> QVShipOrderViewController::heightForHeaderInSection(ui::TableView&, long) {
    return kSampleSectionHeight;
}

std::optional<double> QVShipOrderViewController::heightForFooterInSection(ui::TableView&, long section) {
    // Section 0 gets a footer too thin to notice, while section 1 gets the 44 that
    // viewForFooterInSection fills with its note.
    return section == 1 ? kSampleNoteHeight : 0.01;
}

std::shared_ptr<ui::View> QVShipOrderViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    const double width = table.bounds().size.width;
    auto header = ui::View::create(ui::Rect(0, 0, width, kSampleSectionHeight));
    // The label is made without text because the sections fill it differently: attributed text for
    // the vehicle, plain text and a grey colour for the collector.
    auto title = ship::ticketLabel(section == 0 ? "vehicleTitle" : "collectorTitle",
                                   ui::Rect(15, 0, width - 30, kSampleSectionHeight), 15, 0, ship::kDarkGrey);
    if (section == 0) {
        title->setAttributedText(Utility::setStringdiffrentColor("轿车", ship::kCaptionGrey, "轿车1辆"));
    } else {
        title->setText("取票人");
        title->setTextColor(ship::kCaptionGrey);
    }
    header->addSubview(title);
    return header;
}

std::shared_ptr<ui::View> QVShipOrderViewController::viewForFooterInSection(ui::TableView& table, long section) {
    if (section != 1) return nullptr;
    const double width = table.bounds().size.width;
    auto footer = ui::View::create(ui::Rect(0, 0, width, kSampleNoteHeight));
    // The note is inset by 4 above and below, which leaves 44 - 8 = 36 for its two lines of size
    // 12.
    auto note = ship::ticketLabel("collectorNote", ui::Rect(15, 4, width - 30, kSampleNoteHeight - 8), 12, 0,
                                  kSampleNoticeBlue, "完成订单支付，系统会向取票人预留号码发送取票信息,请注意查收。");
    note->setNumberOfLines(2);
    footer->addSubview(note);
    return footer;
}
