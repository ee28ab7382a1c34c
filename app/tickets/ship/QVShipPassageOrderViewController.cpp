/*
 * Shows a booked passenger order and lets the user cancel it or pay for it. viewDidLoad builds the
 * header, table and bottom bar from model_, so the order, sailing, fare and city names should be
 * set before the view loads. Paying takes two steps: the service is asked for a payment string,
 * which is kept in payUrl_, and startPayment then hands that string to Alipay or UnionPay.
 * Cancelling is a single request that returns to the root screen on success. Both requests name
 * the order by the BILL_ID in model_.
 */
#include "app/tickets/ship/QVShipPassageOrderViewController.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVPassagerInfoTableViewCell.h"
#include "app/tickets/ship/ShipOrderLook.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"

namespace {

// The header and footer heights are used twice, for the views and for the sizes given to the
// table, so they should be changed here and not at one of the uses.
constexpr double kConfirmationHeight = 150;
constexpr double kPanelGap = 10;
constexpr double kSectionHeaderHeight = 30;
constexpr double kNoteHeight = 44;
const ui::Color kNoticeBlue = ui::Color::rgb255(88, 120, 201);

// A grey section heading.
std::shared_ptr<ui::View> sectionHeading(const std::string& name, double width, std::shared_ptr<ui::Label> label) {
    auto header = ui::View::create(ui::Rect(0, 0, width, kSectionHeaderHeight));
    header->setName(name);
    // Callers pass a label with an empty frame, and its place is set here. At a width of 320 it
    // starts at 15 and is 290 wide, leaving 15 free on each side.
    label->setFrame(ui::Rect(15, 0, width - 30, kSectionHeaderHeight));
    header->addSubview(label);
    return header;
}

}  // namespace

std::shared_ptr<QVShipPassageOrderViewController> QVShipPassageOrderViewController::create() {
    // The screen is owned by a shared_ptr from the start, which the sharedFromThis calls in the
    // other methods depend on.
    return std::shared_ptr<QVShipPassageOrderViewController>(new QVShipPassageOrderViewController());
}

void QVShipPassageOrderViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    // An empty order stands in when none was set. The header, the table callbacks and the requests
    // use model_ without a null check, so this has to come before the header is built.
    if (!model_) model_ = std::make_shared<QVShipOrderModel>();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const auto self = sharedFromThis<QVShipPassageOrderViewController>();
    // The height subtracts the same 64 and bar height as createBottomBar does for the bar's top.
    // On a screen 568 high the table ends at 568 - 64 - 49 = 455 and the bar starts there, so the
    // two sums must change together.
    shipTicketOrderT_ = KTGeneralControl::createGroupTableView(
        ui::Rect(0, 0, screen.width, screen.height - 64 - kBottomBarHeight), self, self);
    shipTicketOrderT_->setName("shipTicketOrderT");
    shipTicketOrderT_->registerClass(QVPassagerInfoTableViewCell::kReuseIdentifier,
                                     [](const std::string&) { return QVPassagerInfoTableViewCell::create(); });
    shipTicketOrderT_->registerClass(QVGeneralPassagerTableViewCell::kReuseIdentifier,
                                     [](const std::string&) { return QVGeneralPassagerTableViewCell::create(); });
    // The header's texts are read from the models once, at this point; a table reload does not
    // build them again.
    totalHeaderV_ = createTableHeader(screen.width);
    shipTicketOrderT_->setTableHeaderView(totalHeaderV_);
    view()->addSubview(shipTicketOrderT_);
    createBottomBar(screen);
    // The HUD is added last, so it lies above both the table and the bottom bar while a payment
    // request runs.
    publicProgress_ = sdk::ProgressHUD::initWithView(view());
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
}

std::shared_ptr<ui::View> QVShipPassageOrderViewController::createConfirmationPanel(double width) {
    auto panel = ui::View::create(ui::Rect(0, 0, width, kConfirmationHeight));
    panel->setName("confirmationPanel");
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->addSubview(ship::ticketLabel("booked", ui::Rect(15, 10, width - 30, 22), 16, 0, ship::kDarkGrey,
                                        "您好,您的船票已预订成功!"));
    panel->addSubview(ship::confirmationLine("billId", 38, width, "订单号:", model_->BILL_ID));
    panel->addSubview(ship::confirmationLine("agent", 60, width, "代理商:", kAgent));
    // The total line joins two fields of the order: a TOTAL of 580 and a COUNT of 2 give
    // "￥580(2人)".
    panel->addSubview(ship::confirmationLine("total", 82, width, "总价:",
                                       base::format("￥%@(%@人)", model_->TOTAL, model_->COUNT), ship::kAccentOrange));
    auto notice = ship::ticketLabel("notice", ui::Rect(15, 106, width - 30, 36), 12, 0, kNoticeBlue,
                                    "请在45分钟内完成订单支付，逾期未支付，系统自动取消订单，谢谢");
    notice->setNumberOfLines(2);
    panel->addSubview(notice);
    return panel;
}

std::shared_ptr<ui::View> QVShipPassageOrderViewController::createTableHeader(double width) {
    auto header = ui::View::create(
        ui::Rect(0, 0, width, kConfirmationHeight + kPanelGap + ship::kSailingPanelHeight + kPanelGap));
    header->setName("totalHeaderV");
    header->addSubview(createConfirmationPanel(width));
    // The sailing and the fare may be unset. Default models take their place, so the panel below
    // can read the fields without checks.
    const QVShipInfoModel sailing = shipInfoModel_ ? *shipInfoModel_ : QVShipInfoModel();
    const QVShipCustomerModel fare = customeModel_ ? *customeModel_ : QVShipCustomerModel();
    // The panel mixes three sources. The title and departure line come from the order, the notes
    // and departure time from the sailing, and the grade and price from the fare. SEAROUTE_ALISE
    // is read twice on purpose: the order's is the title, the sailing's is the note for the start
    // city. An absent optional becomes an empty string.
    auto panel = ship::sailingPanel(width, {.title = model_->SEAROUTE_ALISE.value_or(""),
                                            .startCity = startCityStr_,
                                            .startNote = sailing.SEAROUTE_ALISE,
                                            .departure = sailing.DEPARTURE_TIME,
                                            .endCity = endCityStr_,
                                            .endNote = sailing.BERTH_NAME,
                                            .departureLine = model_->DEPARTURE_TIME.value_or(""),
                                            .gradeName = fare.BUNK_GRADE_NAME,
                                            .price = fare.ORI_PRICE});
    // Placed below the confirmation panel and one gap, at y = 160; the header's height counts a
    // second gap beneath it.
    panel->setFrame(ui::Rect(0, kConfirmationHeight + kPanelGap, width, ship::kSailingPanelHeight));
    header->addSubview(panel);
    return header;
}

void QVShipPassageOrderViewController::createBottomBar(const ui::Size& screen) {
    // The buttons share the bar without a gap: at a width of 320 one covers 0 to 160 and the other
    // 160 to 320.
    const double half = screen.width / 2;
    auto bar = ui::View::create(ui::Rect(0, screen.height - 64 - kBottomBarHeight, screen.width, kBottomBarHeight));
    bar->setName("bottomBar");
    // The callbacks hold the screen weakly, since the screen's view owns the buttons and a strong
    // pointer would close a cycle.
    const std::weak_ptr<QVShipPassageOrderViewController> weak = sharedFromThis<QVShipPassageOrderViewController>();
    auto cancel = ship::barButton("cancelOrderRequest", ui::Rect(0, 0, half, kBottomBarHeight), "取消订单", 17,
                                  ui::Color::whiteColor(),
                                  base::guard(weak, [](QVShipPassageOrderViewController& self) { self.cancelOrderRequest(); }));
    cancel->setTitleColor(ship::kCaptionGrey, ui::ControlState::Normal);
    bar->addSubview(cancel);
    auto pay = ship::barButton("submitOrder", ui::Rect(half, 0, screen.width - half, kBottomBarHeight), "提交订单", 17,
                               ship::kAccentOrange,
                               base::guard(weak, [](QVShipPassageOrderViewController& self) { self.submitOrder(); }));
    pay->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    bar->addSubview(pay);
    bar->addSubview(ship::hairline("bottomBarLine", ui::Rect(0, 0, screen.width, 0.5)));
    view()->addSubview(bar);
}

// ---- cancelling ----

void QVShipPassageOrderViewController::cancelOrderRequest() {
    const auto uid = signedInUserOrSignIn();
    // Without a user id no request goes out, and the order is untouched until the button is
    // pressed again.
    if (!uid) return;
    const std::weak_ptr<QVShipPassageOrderViewController> weak = sharedFromThis<QVShipPassageOrderViewController>();
    QVHTTPRequestEngine::getInstance()->cancelOrder(
        base::Dictionary{{"uid", *uid}, {"BILL_ID", model_->BILL_ID}},
        base::guard(weak,
                    [](QVShipPassageOrderViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject&) {
                        // The reply can arrive when the screen is no longer in a navigation stack,
                        // hence the check. Popping to the root also removes the screens that led
                        // to this order, not just this one.
                        if (auto navigation = self.navigationController()) {
                            navigation->popToRootViewControllerAnimated(ui::Animated::Yes);
                        }
                    }),
        // A refused cancel leaves the order and the screen as they are.
        nullptr);
}

// ---- paying ----

void QVShipPassageOrderViewController::submitOrder() {
    // The order of the two titles matters: clickedButtonAtIndex maps index 0 to Alipay and index 1
    // to UnionPay. A new payment way needs a title here and a branch there.
    auto sheet = ui::ActionSheet::create(std::nullopt, sharedFromThis<QVShipPassageOrderViewController>(),
                                         std::string("取消"), std::nullopt, {"支付宝", "银联支付"});
    sheet->showInView(view());
}

// An index other than 0 or 1 falls through, so dismissing the sheet sends nothing.
void QVShipPassageOrderViewController::clickedButtonAtIndex(ui::ActionSheet&, long index) {
    if (index == 0) {
        aliPayRequest(kAlipayType);
    } else if (index == 1) {
        aliPayRequest(kUnionPayType);
    }
}

// Serves both payment ways in spite of its name. payType goes to the service and is also captured
// by the success handler, because the reply has a different shape for each way and must be read as
// the way that was asked for.
void QVShipPassageOrderViewController::aliPayRequest(const std::string& payType) {
    const base::Dictionary parameters{{"payType", payType}, {"BILL_ID", model_->BILL_ID}};
    publicProgress_->show(ui::Animated::Yes);
    const std::weak_ptr<QVShipPassageOrderViewController> weak = sharedFromThis<QVShipPassageOrderViewController>();
    QVHTTPRequestEngine::getInstance()->payOrder(
        parameters,
        base::guard(weak,
                    [payType](QVShipPassageOrderViewController& self, const QVHTTPRequestOperation::Pointer&,
                              const QVHTTPRequestOperation::ResponseObject& reply) {
                        // Hidden before startPayment runs, so the HUD is gone when a toast or the
                        // payment client appears.
                        self.publicProgress_->hide(ui::Animated::Yes);
                        const base::Value data = reply ? *reply : base::Value();
                        // find points into data, which therefore has to be a named local. A
                        // missing reply or a missing "data" entry both end as an empty Value, so
                        // the reading below needs no separate branch for them.
                        const base::Value* found = data.find("data");
                        const base::Value payment = found ? *found : base::Value();
                        // For UnionPay the string lies one level deeper: {"data": {"sign": {"sn":
                        // "abc"}}} gives "abc", while Alipay's is "sign" itself, as in {"data":
                        // {"sign": "abc"}}.
                        self.payUrl_ = payType == kUnionPayType
                                           ? stringObjectForKey(dictionaryObjectForKey(payment, "sign"), "sn")
                                           : stringObjectForKey(payment, "sign");
                        self.startPayment(payType);
                    }),
        base::guard(weak, [](QVShipPassageOrderViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            // The failure path must hide the HUD too. payUrl_ keeps its earlier value here, but
            // startPayment is not called, so that value is not used.
            self.publicProgress_->hide(ui::Animated::Yes);
            sdk::Toast::show(error.localizedDescription());
        }));
}

void QVShipPassageOrderViewController::startPayment(const std::string& payType) {
    // Expects payUrl_ to be filled from the reply just received. An empty string stops here,
    // before either payment client is started.
    if (payUrl_.empty()) {
        sdk::Toast::show(kEmptyPayment);
        return;
    }
    if (payType == kAlipayType) {
        const std::weak_ptr<QVShipPassageOrderViewController> weak = sharedFromThis<QVShipPassageOrderViewController>();
        // The scheme lets the Alipay app switch back to this app when it is done. The result comes
        // through the callback, which holds the screen weakly because the user may be away for a
        // while.
        sdk::AlipayClient::defaultService().payOrder(
            payUrl_, kAlipayScheme,
            base::guard(weak, [](QVShipPassageOrderViewController& self, const base::Dictionary& result) {
                self.alipayFinished(result);
            }));
        return;
    }
    // A type other than Alipay's ends up here. UnionPay is given the screen itself, where Alipay
    // was given a callback.
    sdk::UnionPayClient::shared().startPay(payUrl_, kUnionPayScheme, kUnionPayMode,
                                           sharedFromThis<QVShipPassageOrderViewController>());
}

// The screen stays as it is whatever the answer: "9000" says nothing.
void QVShipPassageOrderViewController::alipayFinished(const base::Dictionary& result) {
    // Only the success status stays silent: a result of "6001", for example, differs from it and
    // shows the toast.
    if (stringObjectForKey(result, "resultStatus") != sdk::kAlipayResultSuccess) sdk::Toast::show(kAlipayFailed);
}

// ---- table ----

long QVShipPassageOrderViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // Section 0 has a row for each passenger and section 1 a single row for the collector: three
    // passengers give 3 and 1.
    return section == 0 ? static_cast<long>(model_->passagerListArry.size()) : 1;
}

ui::TableViewCellPtr QVShipPassageOrderViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<QVPassagerInfoTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVPassagerInfoTableViewCell::kReuseIdentifier, ip));
        if (cell) {
            // The row is used as an index without a check, relying on the count from
            // numberOfRowsInSection. The passenger list must therefore not shrink without a table
            // reload, and its entries must not be null.
            const QVShipPassagerModel& passenger = *model_->passagerListArry[static_cast<std::size_t>(ip.row)];
            cell->nameL()->setText(passenger.PASSENGER_NAME);
            cell->IDL()->setText(passenger.PERSON_CARD_ID);
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVGeneralPassagerTableViewCell::kReuseIdentifier, ip));
    if (cell) {
        cell->setCellTicketContent(model_->collector());
        // This row only displays the collector, so the mark and the select button are hidden. It
        // is done on each pass, which covers cells that the table reuses.
        cell->circleImageV()->setHidden(true);
        cell->selectButton()->setHidden(true);
    }
    return cell;
}

std::optional<double> QVShipPassageOrderViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& ip) {
    return ip.section == 0 ? QVPassagerInfoTableViewCell::kHeight : QVGeneralPassagerTableViewCell::kHeight;
}

std::optional<double> QVShipPassageOrderViewController::heightForHeaderInSection(ui::TableView&, long) {
    return kSectionHeaderHeight;
}

std::optional<double> QVShipPassageOrderViewController::heightForFooterInSection(ui::TableView&, long section) {
    // Only the collector section has a note below it; the passenger section gets a sliver of 0.01
    // in place of a visible footer.
    return section == 1 ? kNoteHeight : 0.01;
}

std::shared_ptr<ui::View> QVShipPassageOrderViewController::viewForHeaderInSection(ui::TableView& table,
                                                                                   long section) {
    const double width = table.bounds().size.width;
    if (section == 1) {
        return sectionHeading("collectorSection", width,
                              ship::ticketLabel("collectorTitle", {}, 15, 0, ship::kCaptionGrey, "取票人"));
    }
    auto count = ship::ticketLabel("passengerCount", {}, 15, 0, ship::kAccentOrange);
    // The number comes from the order's COUNT and not from the size of the passenger list, so the
    // heading and the rows below it are filled independently.
    count->setAttributedText(ship::passengerCountText(model_->COUNT));
    return sectionHeading("passengerSection", width, count);
}

std::shared_ptr<ui::View> QVShipPassageOrderViewController::viewForFooterInSection(ui::TableView& table,
                                                                                   long section) {
    // Returning no view here goes with the 0.01 height reported for section 0.
    if (section != 1) return nullptr;
    const double width = table.bounds().size.width;
    auto footer = ui::View::create(ui::Rect(0, 0, width, kNoteHeight));
    // Insets of 4 above and below leave 36 of the 44 for two lines of text.
    auto note = ship::ticketLabel("collectorNote", ui::Rect(15, 4, width - 30, kNoteHeight - 8), 12, 0, kNoticeBlue,
                                  "完成订单支付，系统会向取票人预留号码发送取票信息,请注意查收。");
    note->setNumberOfLines(2);
    footer->addSubview(note);
    return footer;
}

void QVShipPassageOrderViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Rows lead nowhere; a tap only has its highlight cleared, which would otherwise stay on the
    // row.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
