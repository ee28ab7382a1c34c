/*
 * Hosts three panes stacked in one frame under a strip of buttons and turns what they ask for into
 * pushed screens. Loading has a fixed order: location first, then the strip, then the panes, and
 * last a ButtonClick that brings the line pane forward. The chosen tab lives only in the buttons'
 * selected state, which viewWillAppear reads to refill the matching pane. The panes report back
 * through weak delegates, and the last queries come from the shared PublicBusSearchRecord.
 */
#include "app/transit/bus/main/BusMainViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/transit/bus/BusNavigation.h"
#include "app/transit/bus/TransitDetailLayout.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/bus/detail/NewStationDeatilViewConteoller.h"
#include "app/transit/bus/search/NewSearchViewController.h"
#include "app/transit/bus/service/BusPosition.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace {

struct PaneButton {
    const char* name;
    double x;
    long tag;
    const char* picture;          // not selected
    const char* selectedPicture;  // selected
};

// The order must match `slots` in buildPaneStrip, which pairs rows with members by index. The
// buttons are 60 wide and 95 apart, which leaves gaps of 35 between them and at both edges of a
// 320-point strip.
constexpr PaneButton kPaneButtons[] = {
    {"routeBtn", 35, BusMainViewController::kRouteTag, "Bus_RouteBtnOn.png", "Bus_RouteBtn.png"},
    {"stationBtn", 130, BusMainViewController::kStationTag, "Bus_StationBtnOn.png", "Bus_StationBtn.png"},
    {"TransferBtn", 225, BusMainViewController::kTransferTag, "Bus_TransferBtnOn.png", "Bus_TransferBtn.png"},
};

}  // namespace

std::shared_ptr<BusMainViewController> BusMainViewController::create() {
    return std::shared_ptr<BusMainViewController>(new BusMainViewController());
}

// The location helper stops with the screen.
BusMainViewController::~BusMainViewController() {
    // Null when location was not allowed at load or the view never loaded.
    if (locak_) locak_->stopLocationServices();
}

void BusMainViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(bus_look::kScreenGrey);
    // Comes before buildPanes because the line and station panes check the location permission and
    // ask for nearby rows while they are being created.
    startLocating();
    titleLabel_->setText("公交");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    transit::showBackButton(*leftButton_, 1);  // dismisses the screen
    navBackView_->setBackgroundColor(bus_look::kSkyBlue);
    buildPaneStrip();
    buildPanes();
    // Calls the handler directly, so the buttons and panes must all exist by now. Without it no
    // button would be selected and the transfer pane, added last, would lie in front.
    ButtonClick(*routeBtn_);
}

// Records the outcome in the shared search record either way. When location is off the screen
// still loads, with an alert and no helper.
void BusMainViewController::startLocating() {
    auto& record = PublicBusSearchRecord::getInstance();
    if (busLocationAllowed()) {
        record.locationBool = true;
        locak_ = QvbvLocalMagnder::init();
        locak_->startLocationServices();
        return;
    }
    record.locationBool = false;
    ui::AlertView::create("提示", kLocationOffMessage, {}, "确定", {})->show();
}

void BusMainViewController::buildPaneStrip() {
    auto strip = ui::View::create(ui::Rect(0, ios7Hight_ + kit::kBarHeight, kit::screenWidth(), kStripHeight));
    strip->setName("paneStrip");
    strip->setBackgroundColor(bus_look::kSkyBlue);
    auto self = sharedFromThis<BusMainViewController>();
    // Addresses of the members, so the loop can fill them; viewDidLoad and ButtonClick use the
    // members afterwards.
    std::shared_ptr<ui::Button>* slots[] = {&routeBtn_, &stationBtn_, &TransferBtn_};
    for (std::size_t i = 0; i < std::size(kPaneButtons); ++i) {
        const PaneButton& look = kPaneButtons[i];
        auto button = ui::Button::create(ui::Rect(look.x, 15, 60, 20));
        button->setName(look.name);
        button->setTag(look.tag);
        button->setBackgroundImage(ui::Image::imageNamed(look.picture), ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::imageNamed(look.selectedPicture), ui::ControlState::Selected);
        button->addTarget(self, &BusMainViewController::ButtonClick, ui::ControlEvent::TouchUpInside);
        strip->addSubview(button);
        *slots[i] = button;
    }
    // Both dividers stand in the gaps between the buttons, which run from 95 to 130 and from 190
    // to 225.
    for (double x : {109.0, 210.0}) {
        auto rule = ui::ImageView::create(ui::Rect(x, 17, 1, 15));
        rule->setImage(ui::Image::imageNamed("Bus_cut-offRule.png"));
        strip->addSubview(rule);
    }
    view()->addSubview(strip);
}

void BusMainViewController::buildPanes() {
    const double top = ios7Hight_ + kit::kBarHeight + kStripHeight;
    // Shared by all three panes, so switching tabs only changes which one is in front; nothing is
    // hidden or rebuilt.
    const ui::Rect frame(0, top, 320, view()->bounds().size.height - top);
    auto self = sharedFromThis<BusMainViewController>();
    routeView_ = NewRouteSearchView::initWithFrame(frame);
    routeView_->setDelegate(std::weak_ptr<RouteSearchViewDelegate>(self));
    stationView_ = NewStationSearchView::initWithFrame(frame);
    stationView_->setDelegate(std::weak_ptr<StationSearchViewDelegate>(self));
    transferView_ = TransferSearchPane::make(frame, std::weak_ptr<TransferSearchViewDelegate>(self));
    view()->addSubview(routeView_);
    view()->addSubview(stationView_);
    view()->addSubview(transferView_);
}

void BusMainViewController::ButtonClick(ui::Button& sender) {
    const long tag = sender.tag();
    // An unknown tag is ignored before anything changes, so exactly one button stays selected and
    // it agrees with the front pane.
    if (tag != kRouteTag && tag != kStationTag && tag != kTransferTag) return;
    routeBtn_->setSelected(tag == kRouteTag);
    stationBtn_->setSelected(tag == kStationTag);
    TransferBtn_->setSelected(tag == kTransferTag);
    const auto& record = PublicBusSearchRecord::getInstance();
    if (tag == kRouteTag) {
        view()->bringSubviewToFront(routeView_);
        // The field shows the recorded query, or nothing if there is none yet.
        routeView_->searchField()->setText(record.routeLastSearch.value_or(""));
    } else if (tag == kStationTag) {
        view()->bringSubviewToFront(stationView_);
        stationView_->searchField()->setText(record.stationLastSearch.value_or(""));
    } else {
        view()->bringSubviewToFront(transferView_);
    }
}

// Covers the return from a pushed screen, during which the record may have changed. It relies on
// viewDidLoad having built the buttons and panes.
void BusMainViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    const auto& record = PublicBusSearchRecord::getInstance();
    if (stationBtn_->isSelected()) {
        stationView_->searchField()->setText(record.stationLastSearch.value_or(""));
    } else if (routeBtn_->isSelected()) {
        routeView_->searchField()->setText(record.routeLastSearch.value_or(""));
    } else if (TransferBtn_->isSelected()) {
        transferView_->setAddressContent();
    }
}

std::shared_ptr<ui::View> BusMainViewController::frontPane() {
    // Later subviews are drawn above earlier ones, so the first pane met from the back of the list
    // is the front one; the strip and other subviews are skipped.
    for (auto it = view()->subviews().rbegin(); it != view()->subviews().rend(); ++it) {
        if (*it == routeView_ || *it == stationView_ || *it == transferView_) return *it;
    }
    return nullptr;
}

// ---- what the panes ask for ----

void BusMainViewController::openSearch(bool route, const std::string& query) {
    auto search = NewSearchViewController::create();
    search->setIsRouteSeach(route);
    search->setSearchContent(query);
    bus_navigation::pushWithRipple(navigationController().get(), search);
}

void BusMainViewController::RouteSearchView(const std::string& query) { openSearch(true, query); }

void BusMainViewController::StationSearchView(const std::string& query) { openSearch(false, query); }

void BusMainViewController::pushDetailRouteView(const std::string& lineId) {
    if (auto navigation = navigationController()) {
        // Built by name through the screen table, with the line id as its parameter. Without a
        // navigation controller nothing is made or pushed.
        navigation->pushViewController(ScreenTable::makeScreen("NewRouteDetailViewController", {{"routeGuid", lineId}}),
                                       ui::Animated::Yes);
    }
}

void BusMainViewController::pushDetailStationView(const std::string& stationId, const base::Dictionary& row) {
    auto detail = NewStationDeatilViewConteoller::create();
    // The id and the row are both set before the push, so the detail screen has them when it loads
    // its view.
    detail->setNoteGuid(stationId);
    detail->setStationDic(row);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}

// Only the flag goes on to the place search; the two texts are not passed along.
void BusMainViewController::TransferSearchView(const std::string&, const std::string&, bool fromBool) {
    bus_navigation::openTransferPlaceSearch(navigationController().get(), fromBool);
}

void BusMainViewController::pushDetailTransferView(const base::Dictionary& plan) {
    bus_navigation::openTransferPlan(navigationController().get(), plan);
}

void BusMainViewController::pushLocationViewContro() {
    bus_navigation::openTransferMap(navigationController().get());
}
