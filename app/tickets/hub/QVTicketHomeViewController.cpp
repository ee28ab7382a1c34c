/*
 * Builds the hub's screen in two steps as the view loads: the inherited bar is filled in, then a
 * background picture and a scroll view with two entries go below it. Both entries come from one
 * builder, which receives the member function that the button's tap runs. That function records
 * its event and pushes a fresh query screen on the navigation controller. The ship module takes
 * another path: it is presented over the hub and then registered with the theme manager.
 */
#include "app/tickets/hub/QVTicketHomeViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/flight/QVPlaneQueryViewController.h"
#include "app/tickets/flight/TicketLook.h"
#include "app/tickets/hub/ShipTicketModule.h"
#include "app/tickets/train/QVTrainViewController.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "app/tickettabs/bus_tickets_ThemeMgr.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace {

constexpr double kPlaneEntryTop = 48;
// Both tops are measured inside the scroll view. The first button covers 48 to 114 and its caption
// 124 to 149, so a second entry at 198 leaves 49 points free between them.
constexpr double kRailwayEntryTop = 198;
constexpr double kCaptionGap = 10;
constexpr double kCaptionHeight = 25;

}  // namespace

// The screen has to be owned by a shared_ptr before its view loads, because addEntry calls
// sharedFromThis; the protected constructor keeps outside callers to this way in.
std::shared_ptr<QVTicketHomeViewController> QVTicketHomeViewController::create() {
    return std::shared_ptr<QVTicketHomeViewController>(new QVTicketHomeViewController());
}

void QVTicketHomeViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    initNav();
    initMainV();
}

void QVTicketHomeViewController::initNav() {
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    // Tag 1: back dismisses the navigation controller the hub came in, and
    // every query pushed on it with it.
    leftButton_->setTag(1);
    leftButton_->setHidden(false);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    navBackView_->setBackgroundColor(tickets::kThemeBlue);
}

void QVTicketHomeViewController::initMainV() {
    const ui::Size size = view()->bounds().size;
    const double top = ios7Hight_ + kit::kBarHeight;
    const ui::Rect below(0, top, size.width, size.height - top);
    auto background = KTGeneralControl::createImageView(below, "Ticketbg");
    background->setName("Ticketbg");
    view()->addSubview(background);
    // Has the same frame as the picture and is added after it, so the entries scroll over a
    // background that stays still.
    auto scroll = ui::ScrollView::create(below);
    scroll->setName("entries");
    view()->addSubview(scroll);
    planeButton_ = addEntry(*scroll, kPlaneEntryTop, "airPlane", kPlaneEntry, &QVTicketHomeViewController::comeinPlaneTicket);
    railwayButton_ = addEntry(*scroll, kRailwayEntryTop, "reilwaySatation", kRailwayEntry,
                              &QVTicketHomeViewController::comeinRailwayTicket);
}

std::shared_ptr<ui::Button> QVTicketHomeViewController::addEntry(ui::ScrollView& scroll, double top,
                                                                 const std::string& image, const std::string& caption,
                                                                 void (QVTicketHomeViewController::*action)()) {
    const double width = view()->bounds().size.width;
    // Centres the square button: in a view 320 wide, x is (320 - 66) / 2 = 127.
    auto button = KTGeneralControl::createButton(ui::Rect((width - kEntrySize) / 2, top, kEntrySize, kEntrySize), 18,
                                                 ui::Color::grey255(51), std::nullopt, image, std::nullopt);
    button->setName(image);
    // The screen owns the button, so the action holds the screen weakly; a strong pointer would
    // close a cycle and keep both alive.
    button->addAction(image,
                      base::guard(std::weak_ptr<QVTicketHomeViewController>(
                                      sharedFromThis<QVTicketHomeViewController>()),
                                  [action](QVTicketHomeViewController& self, ui::Control&, const ui::Event*) {
                                      (self.*action)();
                                  }),
                      ui::ControlEvent::TouchUpInside);
    scroll.addSubview(button);
    // The caption spans the full width below the button, outside its frame, so the button's action
    // does not cover the text.
    scroll.addSubview(tickets::ticketLabel(caption, ui::Rect(0, top + kEntrySize + kCaptionGap, width, kCaptionHeight),
                                           18, 1, ui::Color::grey255(51), caption));
    return button;
}

void QVTicketHomeViewController::comeinPlaneTicket() {
    sdk::EventAnalytics::event(kPlaneEntry, kEventLabel);
    // The event is already recorded here, so it counts the tap even when there is no navigation
    // controller and nothing is pushed.
    if (auto navigation = navigationController()) {
        navigation->pushViewController(QVPlaneQueryViewController::create(), ui::Animated::Yes);
    }
}

void QVTicketHomeViewController::comeinRailwayTicket() {
    sdk::EventAnalytics::event(kRailwayEntry, kEventLabel);
    if (auto navigation = navigationController()) {
        navigation->pushViewController(QVTrainViewController::create(), ui::Animated::Yes);
    }
}

void QVTicketHomeViewController::shipTicket() {
    auto module = tickets::makeShipTicketModule();
    presentViewController(module, ui::Animated::Yes);
    bus_tickets_ThemeMgr::instance()->setRootTabVC(module);
}
