/*
 * Shows a vehicle order form filled with sample content. viewDidLoad builds a table with the
 * sailing panel above its sections and the phone field below them, then puts the total bar on the
 * screen. The section headings are built on request, and their buttons, like those of the footer
 * and the bar, lead to the small handler methods here. Those push another screen or open the
 * contact picker, and none of the pushed screens is given anything entered on this form.
 */
#include "app/tickets/ship/QVShipBusSpaceViewController.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/ship/QVCarInfoTableViewCell.h"
#include "app/tickets/ship/QVGeneralCarViewController.h"
#include "app/tickets/ship/QVGeneralPassagerViewController.h"
#include "app/tickets/ship/QVPassengerTableViewCell.h"
#include "app/tickets/ship/QVShipOrderViewController.h"
#include "app/tickets/ship/ShipLook.h"
#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"

namespace {

// 30 points for the caption line plus 44 for the strip with the vehicle heading.
constexpr double kVehicleHeaderHeight = 74;
// A 10-point gap plus the 44-point strip of the collector heading.
constexpr double kSampleCollectorHeaderHeight = 54;
// The phone strip lies 10 points into the footer and is 44 high.
constexpr double kPhoneLineTop = 10 + 7;
// The strip runs from 10 to 54 and the line from 17 to 47, which leaves 7 points above and below
// it.
constexpr double kPhoneLineHeight = 30;

}  // namespace

std::shared_ptr<QVShipBusSpaceViewController> QVShipBusSpaceViewController::create() {
    return std::shared_ptr<QVShipBusSpaceViewController>(new QVShipBusSpaceViewController());
}

ship::SailingPanelText QVShipBusSpaceViewController::sampleSailing() {
    return {.title = "泰坦尼克号",
            .startCity = "Marsk",
            .startNote = "Marsk港",
            .departure = "09:00",
            .endCity = "Marsk",
            .endNote = "Marsk港",
            .departureLine = "2016-3-20",
            .gradeName = "一等舱",
            .price = "980"};
}

void QVShipBusSpaceViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    const auto self = sharedFromThis<QVShipBusSpaceViewController>();
    // The button handlers are held by views that this screen owns. Capturing the screen weakly
    // keeps them from holding it alive in a cycle.
    const std::weak_ptr<QVShipBusSpaceViewController> weak = self;
    // The height leaves out kBottomBarHeight, so the last rows can scroll clear of the total bar.
    shipTicketOrderT_ = KTGeneralControl::createTableView(
        ui::Rect(0, 0, screen.width, screen.height - 64 - kBottomBarHeight), self, self);
    shipTicketOrderT_->setName("shipTicketOrderT");
    // The kit's table draws no separator lines; this list keeps the platform's.
    shipTicketOrderT_->setSeparatorStyle(ui::SeparatorStyle::SingleLine);
    // cellForRowAtIndexPath dequeues by these two identifiers, so both have to be registered
    // before the table asks for rows.
    shipTicketOrderT_->registerClass(QVCarInfoTableViewCell::kReuseIdentifier,
                                     [](const std::string&) { return QVCarInfoTableViewCell::create(); });
    shipTicketOrderT_->registerClass(QVPassengerTableViewCell::kReuseIdentifier,
                                     [](const std::string&) { return QVPassengerTableViewCell::create(); });
    auto header = ship::sailingPanel(screen.width, sampleSailing());
    // The frame is 10 points taller than the panel's own height, which leaves a gap before the
    // first section.
    header->setFrame(ui::Rect(0, 0, screen.width, ship::kSailingPanelHeight + 10));
    shipTicketOrderT_->setTableHeaderView(header);
    // The field has to exist before the footer is built, because phoneFooter takes it as an
    // argument. It is kept as a member so that the screen can still reach it later.
    phoneT_ = ui::TextField::create();
    auto footer = ship::phoneFooter(screen.width, phoneT_,
                                    base::guard(weak, [](QVShipBusSpaceViewController& self) { self.selectContact(); }));
    // A hairline parts the phone field from the address-book button.
    footer->addSubview(ship::hairline("phoneLine", ui::Rect(screen.width - 60, kPhoneLineTop, 0.5, kPhoneLineHeight)));
    shipTicketOrderT_->setTableFooterView(footer);
    view()->addSubview(shipTicketOrderT_);
    // Created before the bar, which takes the label as an argument. The amount is the fixed
    // kSampleTotal; nothing in this method works out a total.
    totalPriceContentL_ = ship::ticketLabel("totalPriceContentL", {}, 18, 0, ship::kAccentOrange, kSampleTotal);
    view()->addSubview(
        ship::totalBar(screen, kBottomBarHeight, totalPriceContentL_,
                       base::guard(weak, [](QVShipBusSpaceViewController& self) { self.submitOrder(); })));
}

void QVShipBusSpaceViewController::addCar() {
    pushScreen(QVGeneralCarViewController::create());
}

void QVShipBusSpaceViewController::addGetTicketPeople() {
    auto chooser = QVGeneralPassagerViewController::create();
    // Set before the push, so that the chooser already has its mode when it comes on screen.
    chooser->setSourceStr(QVGeneralPassagerViewController::kCollectorMode);
    // No handler: the sample form takes nothing back.
    pushScreen(chooser);
}

void QVShipBusSpaceViewController::selectContact() {
    openContactPicker(sharedFromThis<QVShipBusSpaceViewController>());
}

// The form is neither read nor sent here: the order screen is created and pushed as it is.
void QVShipBusSpaceViewController::submitOrder() {
    pushScreen(QVShipOrderViewController::create());
}

ui::TableViewCellPtr QVShipBusSpaceViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& ip) {
    // Both rows keep their own sample content.
    if (ip.section == 0) return table.dequeueReusableCellWithIdentifier(QVCarInfoTableViewCell::kReuseIdentifier, ip);
    // Neither of the cell's setters is called for this row, so it holds no record and its delete
    // button has no effect.
    return table.dequeueReusableCellWithIdentifier(QVPassengerTableViewCell::kReuseIdentifier, ip);
}

std::optional<double> QVShipBusSpaceViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.section == 0 ? QVCarInfoTableViewCell::kHeight : QVPassengerTableViewCell::kHeight;
}

std::optional<double> QVShipBusSpaceViewController::heightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? kVehicleHeaderHeight : kSampleCollectorHeaderHeight;
}

// Builds a new view on each call and keeps none. Section 1 is the collector heading, and any other
// section gets the vehicle heading. The heights must agree with heightForHeaderInSection, which is
// why both use the same constants.
std::shared_ptr<ui::View> QVShipBusSpaceViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    const double width = table.bounds().size.width;
    const std::weak_ptr<QVShipBusSpaceViewController> weak = sharedFromThis<QVShipBusSpaceViewController>();
    if (section == 1) {
        // The outer view takes the full 54 points and the strip sits 10 lower inside it, so the
        // gap above the strip belongs to the heading.
        auto header = ui::View::create(ui::Rect(0, 0, width, kSampleCollectorHeaderHeight));
        header->addSubview(ship::peopleHeader(
            "collectorHeader", ui::Rect(0, 10, width, kSampleCollectorHeaderHeight - 10), "取票人",
            base::guard(weak, [](QVShipBusSpaceViewController& self) { self.addGetTicketPeople(); })));
        return header;
    }
    auto header = ui::View::create(ui::Rect(0, 0, width, kVehicleHeaderHeight));
    header->setName("vehicleSection");
    header->addSubview(
        ship::ticketLabel("fillIn", ui::Rect(15, 0, width - 30, 30), 13, 0, ship::kCaptionGrey, "填写乘船信息"));
    // The strip starts where the 30-point caption line ends and fills the remaining 74 - 30 = 44
    // points.
    auto strip = ship::peopleHeader("vehicleHeader", ui::Rect(0, 30, width, kVehicleHeaderHeight - 30), "轿车",
                                    base::guard(weak, [](QVShipBusSpaceViewController& self) { self.addCar(); }));
    // The note runs from 115 to 60 points before the right edge, so on a 320-point screen it is
    // 145 wide and ends at 260. It is added to the strip, not the outer view, so its y of 0 is the
    // top of the strip.
    strip->addSubview(
        ship::ticketLabel("limitNote", ui::Rect(115, 0, width - 175, 44), 12, 0, ship::kNoteGrey, "单次预定限票5张"));
    header->addSubview(strip);
    return header;
}
