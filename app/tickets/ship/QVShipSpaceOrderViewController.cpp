/*
 * Builds a table over two lists, passagerArry_ and getTicketArry_, which are the form's real
 * state; rows, counts and the total are drawn from them again after a change. The people chooser
 * hands back a whole new list through a callback, and a cell's delete callback takes one entry
 * out, after which the table is reloaded. The opener sets the sailing, the fare and the city names
 * before the view loads, because the table header reads them just once per load. Submitting turns
 * the lists into request parameters, and the reply's data goes on to the payment screen. Callbacks
 * hold the screen weakly, since the screen owns the views that own them.
 */
#include "app/tickets/ship/QVShipSpaceOrderViewController.h"

#include <algorithm>

#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/tickets/ship/QVGeneralPassagerViewController.h"
#include "app/tickets/ship/QVPassengerTableViewCell.h"
#include "app/tickets/ship/QVShipPassageOrderViewController.h"
#include "app/tickets/ship/ShipOrderLook.h"
#include "app/tickets/ship/models/QVShipOrderModel.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"

namespace {

// The "填写乘船信息" caption takes the first 30 points and the strip with the passenger count the
// remaining 44.
constexpr double kPassengerHeaderHeight = 74;
// Height of the strip alone. The section adds a 10-point gap above it, so heightForHeaderInSection
// reports 54.
constexpr double kCollectorHeaderHeight = 44;

}  // namespace

// The constructor is private, so std::make_shared cannot reach it. The object goes straight into a
// shared_ptr because sharedFromThis, used from viewDidLoad onwards, needs an owner to exist.
std::shared_ptr<QVShipSpaceOrderViewController> QVShipSpaceOrderViewController::create() {
    return std::shared_ptr<QVShipSpaceOrderViewController>(new QVShipSpaceOrderViewController());
}

void QVShipSpaceOrderViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    // The people chosen and the number shown live as long as the screen: a
    // view loaded again (after a memory warning under the chooser or the
    // address book) shows them, and the chooser's answer, again.
    const std::string phone = phoneT_ ? phoneT_->text() : std::string();
    // Sizes come from the screen and not from view()'s bounds. The table gives up 64 points and
    // the bottom bar's 49, so on a screen 667 points high it is 554 high.
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const auto self = sharedFromThis<QVShipSpaceOrderViewController>();
    shipTicketOrderT_ = KTGeneralControl::createTableView(
        ui::Rect(0, 0, screen.width, screen.height - 64 - kBottomBarHeight), self, self);
    shipTicketOrderT_->setName("shipTicketOrderT");
    // The kit's table draws no separator lines; this list keeps the platform's.
    shipTicketOrderT_->setSeparatorStyle(ui::SeparatorStyle::SingleLine);
    // Registration has to come before the first reload, as cellForRowAtIndexPath dequeues by this
    // identifier and makes no cell of its own.
    shipTicketOrderT_->registerClass(QVPassengerTableViewCell::kReuseIdentifier,
                                     [](const std::string&) { return QVPassengerTableViewCell::create(); });
    shipTicketOrderT_->setTableHeaderView(createTableHeader(screen.width));
    // This replaces phoneT_ with a new, empty field, which is why the old field's text was read at
    // the top of the method.
    shipTicketOrderT_->setTableFooterView(createTableFooter(screen.width));
    view()->addSubview(shipTicketOrderT_);
    createBottomBar(screen);
    // Works on the field the footer has just made, so it must stay below createTableFooter.
    phoneT_->setText(phone);
    // setTotal writes to the label made in createBottomBar, so it cannot run earlier. Without
    // passengers the label keeps its initial "0".
    if (!passagerArry_.empty()) setTotal();
    // Added after the table and the bar so that it is drawn above both of them.
    publicProgress_ = sdk::ProgressHUD::initWithView(view());
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
}

// A model that was not set is replaced by a default-constructed one, so the panel is still built,
// with that model's default fields. The panel is a snapshot: a later setModel or setCustomeModel
// does not change it until the view loads again.
std::shared_ptr<ui::View> QVShipSpaceOrderViewController::createTableHeader(double width) {
    const QVShipInfoModel sailing = model_ ? *model_ : QVShipInfoModel();
    const QVShipCustomerModel fare = customeModel_ ? *customeModel_ : QVShipCustomerModel();
    auto header = ship::sailingPanel(width, {.title = sailing.SHIP_NAME,
                                             .startCity = startCityStr_,
                                             .startNote = sailing.SEAROUTE_ALISE,
                                             .departure = sailing.DEPARTURE_TIME,
                                             .endCity = endCityStr_,
                                             .endNote = sailing.BERTH_NAME,
                                             .departureLine = sailing.DEPARTURE_TIME,
                                             .gradeName = fare.BUNK_GRADE_NAME,
                                             .price = fare.PRICE});
    // The frame is 10 points taller than the panel itself, which leaves a gap before the first
    // section.
    header->setFrame(ui::Rect(0, 0, width, ship::kSailingPanelHeight + 10));
    return header;
}

// Makes a new phoneT_ on each call and hands it to the footer. addGetTicketPeople and the address
// book write to the field through the member, so the member and the field on screen have to be the
// same object.
std::shared_ptr<ui::View> QVShipSpaceOrderViewController::createTableFooter(double width) {
    const std::weak_ptr<QVShipSpaceOrderViewController> weak = sharedFromThis<QVShipSpaceOrderViewController>();
    phoneT_ = ui::TextField::create();
    // Shown only: the number is neither typed nor sent.
    phoneT_->setEnabled(false);
    return ship::phoneFooter(width, phoneT_,
                             base::guard(weak, [](QVShipSpaceOrderViewController& self) { self.selectContact(); }));
}

// Creates totalPriceContentL_, which setTotal writes to; nothing may call setTotal before this has
// run. The bar's button goes through submitOrder.
void QVShipSpaceOrderViewController::createBottomBar(const ui::Size& screen) {
    const std::weak_ptr<QVShipSpaceOrderViewController> weak = sharedFromThis<QVShipSpaceOrderViewController>();
    totalPriceContentL_ = ship::ticketLabel("totalPriceContentL", {}, 18, 0, ship::kAccentOrange, "0");
    view()->addSubview(ship::totalBar(screen, kBottomBarHeight, totalPriceContentL_,
                                      base::guard(weak, [](QVShipSpaceOrderViewController& self) { self.submitOrder(); })));
}

// ---- people ----

void QVShipSpaceOrderViewController::addPassenger() {
    // The chooser is given the present passengers, and its answer is the complete new choice.
    // Someone missing from the answer is therefore dropped from the form.
    auto chooser = QVGeneralPassagerViewController::create();
    chooser->setSourceStr(QVGeneralPassagerViewController::kPassengerMode);
    chooser->setSelectPassagerArry(passagerArry_);
    const std::weak_ptr<QVShipSpaceOrderViewController> weak = sharedFromThis<QVShipSpaceOrderViewController>();
    chooser->setReturnSelectPassager(base::guard(
        weak, [](QVShipSpaceOrderViewController& self, const QVGeneralPassagerViewController::Chosen& chosen) {
            // Replaces the list and does not append to it; appending would duplicate the people
            // who were already chosen before the chooser opened.
            self.passagerArry_ = chosen.passengers;
            self.reloadPeople();
        }));
    pushScreen(chooser);
}

// Uses the same chooser screen as addPassenger, told apart by the source string. In this mode the
// current collectors go in and the collectors part of the answer comes out; the passengers are
// left alone, so the total stays the same.
void QVShipSpaceOrderViewController::addGetTicketPeople() {
    auto chooser = QVGeneralPassagerViewController::create();
    chooser->setSourceStr(QVGeneralPassagerViewController::kCollectorMode);
    chooser->setSelectGetTicketArry(getTicketArry_);
    const std::weak_ptr<QVShipSpaceOrderViewController> weak = sharedFromThis<QVShipSpaceOrderViewController>();
    chooser->setReturnSelectPassager(base::guard(
        weak, [](QVShipSpaceOrderViewController& self, const QVGeneralPassagerViewController::Chosen& chosen) {
            self.getTicketArry_ = chosen.collectors;
            // The reload comes first, but the phone field is in the table's footer and not in a
            // row, so it has to be set separately below.
            self.reloadPeople();
            // An empty choice leaves the number that was there.
            if (!chosen.collectors.empty()) self.phoneT_->setText(chosen.collectors.front()->BOOKING_PHONE);
        }));
    pushScreen(chooser);
}

// The fare stays a string and ship::fareTimes does the multiplying. Without a cabin class an empty
// fare is passed. Call this after a change to passagerArry_, as the label does not follow the list
// by itself.
void QVShipSpaceOrderViewController::setTotal() {
    const std::string fare = customeModel_ ? customeModel_->PRICE : std::string();
    totalPriceContentL_->setText(ship::fareTimes(fare, passagerArry_.size()));
}

// Shared by the changes that can affect the passenger count. The reload asks for the rows and
// section headers again, and that is how the count in the passenger header is renewed. Both the
// total label and the table must exist, so the view has to be loaded.
void QVShipSpaceOrderViewController::reloadPeople() {
    setTotal();
    shipTicketOrderT_->reloadData();
}

// ---- table ----

long QVShipSpaceOrderViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // Section 1 is the collectors. The counts are read from the lists at the time of the call, so
    // a list changed without a reload leaves the table out of step with them.
    return static_cast<long>(section == 0 ? passagerArry_.size() : getTicketArry_.size());
}

ui::TableViewCellPtr QVShipSpaceOrderViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVPassengerTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVPassengerTableViewCell::kReuseIdentifier, ip));
    // A failed cast gives a null pointer, returned as it is before anything below can dereference
    // it.
    if (!cell) return cell;
    const auto row = static_cast<std::size_t>(ip.row);
    const std::weak_ptr<QVShipSpaceOrderViewController> weak = sharedFromThis<QVShipSpaceOrderViewController>();
    // The row is checked against the list before indexing. A row past the end gets the dequeued
    // cell without new content or a new delete callback.
    if (ip.section == 0 && row < passagerArry_.size()) {
        cell->setCellContent(passagerArry_[row]);
        cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
        // The callback is given the model and not the row number. Row numbers shift when an
        // earlier entry is removed, so a stored index could point to the wrong person.
        cell->setDeletePassager(base::guard(
            weak, [](QVShipSpaceOrderViewController& self, const std::shared_ptr<QVPassagerInfoModel>& passenger) {
                // Compares shared pointers, so it removes this very object. Another passenger with
                // equal fields but a separate object stays in the list.
                std::erase(self.passagerArry_, passenger);
                self.reloadPeople();
            }));
    } else if (ip.section == 1 && row < getTicketArry_.size()) {
        cell->setContentCell(getTicketArry_[row]);
        cell->setAccessoryType(ui::CellAccessoryType::None);
        cell->setDeleteGetTicket(base::guard(
            weak, [](QVShipSpaceOrderViewController& self, const std::shared_ptr<QVGetTicketPeopleModel>& collector) {
                std::erase(self.getTicketArry_, collector);
                // The total depends on the passengers alone, so a reload is enough here. The phone
                // field keeps the removed collector's number.
                self.shipTicketOrderT_->reloadData();
            }));
    }
    return cell;
}

std::optional<double> QVShipSpaceOrderViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVPassengerTableViewCell::kHeight;
}

// Must agree with the frames built in viewForHeaderInSection: 74 for the passengers, 44 + 10 = 54
// for the collector.
std::optional<double> QVShipSpaceOrderViewController::heightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? kPassengerHeaderHeight : kCollectorHeaderHeight + 10;
}

// Builds a new header for each request and keeps none, so the texts reflect the lists at that
// moment. The section number decides which chooser the header's button opens.
std::shared_ptr<ui::View> QVShipSpaceOrderViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    const double width = table.bounds().size.width;
    const std::weak_ptr<QVShipSpaceOrderViewController> weak = sharedFromThis<QVShipSpaceOrderViewController>();
    if (section == 1) {
        // The strip starts at y = 10 inside this view, so the gap above it belongs to the header.
        auto header = ui::View::create(ui::Rect(0, 0, width, kCollectorHeaderHeight + 10));
        header->addSubview(ship::peopleHeader(
            "collectorHeader", ui::Rect(0, 10, width, kCollectorHeaderHeight), "取票人",
            base::guard(weak, [](QVShipSpaceOrderViewController& self) { self.addGetTicketPeople(); })));
        return header;
    }
    auto header = ui::View::create(ui::Rect(0, 0, width, kPassengerHeaderHeight));
    header->setName("passengerSection");
    header->addSubview(ship::ticketLabel("fillIn", ui::Rect(15, 0, width - 30, 30), 13, 0, ship::kCaptionGrey,
                                         "填写乘船信息"));
    // The title is left empty because the count label added below takes its place at the left of
    // the strip.
    auto strip = ship::peopleHeader("passengerHeader", ui::Rect(0, 30, width, kPassengerHeaderHeight - 30), "",
                              base::guard(weak, [](QVShipSpaceOrderViewController& self) { self.addPassenger(); }));
    // The member follows the newest header. A pointer taken from passengerCountL() before a reload
    // may belong to a header that is no longer shown.
    passengerCountL_ = ship::ticketLabel("passengerCountL", ui::Rect(15, 0, 100, 44), 15, 0, ship::kAccentOrange);
    // With nobody chosen the label is a plain grey caption; otherwise the attributed text carries
    // the count, so two passengers pass "2".
    if (passagerArry_.empty()) {
        passengerCountL_->setText("乘船人");
        passengerCountL_->setTextColor(ship::kCaptionGrey);
    } else {
        passengerCountL_->setAttributedText(ship::passengerCountText(std::to_string(passagerArry_.size())));
    }
    strip->addSubview(passengerCountL_);
    // Starts at 115, where the count label ends (15 + 100), and stops 60 points short of the right
    // edge. On a width of 375 it is 200 wide and ends at 315.
    strip->addSubview(ship::ticketLabel("limitNote", ui::Rect(115, 0, width - 175, 44), 12, 0, ship::kNoteGrey,
                                        "单次预定限票5张"));
    header->addSubview(strip);
    return header;
}

// A tap on a row has no action of its own; it just clears the highlight.
void QVShipSpaceOrderViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}

// ---- address book ----

void QVShipSpaceOrderViewController::selectContact() {
    // The picking code comes from ShipContactPicking. This class gives it the screen and the phone
    // field through contactScreen() and contactPhoneField(), and the latter dereferences phoneT_,
    // so the footer must have been built.
    openContactPicker(sharedFromThis<QVShipSpaceOrderViewController>());
}

// ---- submitting ----

void QVShipSpaceOrderViewController::submitOrder() { submitOrderRequest(); }

// Checks the user, then the collector, then the passengers, and stops at the first that is
// missing, so one message shows at a time. Nothing is sent and no list is changed on those early
// returns.
void QVShipSpaceOrderViewController::submitOrderRequest() {
    const auto uid = signedInUserOrSignIn();
    if (!uid) return;
    // This check also protects the front() call in the parameters below, which needs at least one
    // collector.
    if (getTicketArry_.empty()) {
        sdk::Toast::show(kNoCollector);
        return;
    }
    if (passagerArry_.empty()) {
        sdk::Toast::show(kNoPassenger);
        return;
    }
    // Joins the passenger ids with commas and no trailing comma: the ids "7" and "12" become
    // "7,12". ticketNum is taken from the same list, so it equals the number of ids joined.
    std::string passengerIds;
    for (std::size_t index = 0; index < passagerArry_.size(); ++index) {
        if (index > 0) passengerIds += ",";
        passengerIds += passagerArry_[index]->PASSENGERID;
    }
    // Of the collectors, the first one's BOOKINGID is sent. An unset sailing or cabin class sends
    // an empty planId or gradeId.
    const base::Dictionary parameters{
        {"type", "1"},
        {"uid", *uid},
        {"BOOKINGID", getTicketArry_.front()->BOOKINGID},
        {"ticketNum", std::to_string(passagerArry_.size())},
        {"planId", model_ ? model_->PLAN_ID : std::string()},
        {"PASSENGERID", passengerIds},
        {"gradeId", customeModel_ ? customeModel_->BUNK_GRADE_ID : std::string()},
    };
    // Shown before the request starts, and hidden by the success handler as well as the failure
    // handler. A new way out of the request has to hide it too.
    publicProgress_->show(ui::Animated::Yes);
    const std::weak_ptr<QVShipSpaceOrderViewController> weak = sharedFromThis<QVShipSpaceOrderViewController>();
    QVHTTPRequestEngine::getInstance()->submitOrder(
        parameters,
        base::guard(weak,
                    [](QVShipSpaceOrderViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        self.publicProgress_->hide(ui::Animated::Yes);
                        // The reply may be null or lack "data"; in both cases a default Value is
                        // passed on in place of a dereferenced null.
                        const base::Value* data = reply ? reply->find("data") : nullptr;
                        self.openPayment(data ? *data : base::Value());
                    }),
        base::guard(weak, [](QVShipSpaceOrderViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            // The lists stay as they were, so the same order can be submitted again without
            // choosing the people anew.
            self.publicProgress_->hide(ui::Animated::Yes);
            sdk::Toast::show(error.localizedDescription());
        }));
}

// Everything is set before the push, so the payment screen has its data when its view loads. The
// sailing and the fare are shared pointers to the form's own models, while the order model is
// built here from the reply, with dictionaryOrEmpty between the raw value and the model.
void QVShipSpaceOrderViewController::openPayment(const base::Value& order) {
    auto payment = QVShipPassageOrderViewController::create();
    payment->setStartCityStr(startCityStr_);
    payment->setEndCityStr(endCityStr_);
    payment->setModel(QVShipOrderModel::initWithDic(dictionaryOrEmpty(order)));
    payment->setCustomeModel(customeModel_);
    payment->setShipInfoModel(model_);
    pushScreen(payment);
}
