/*
 * Places three panes side by side in a paging scroll view under a segmented control and keeps
 * control and pages in step. A tap runs segmentTapped, which scrolls and hands text observation
 * from one search pane to the other; scrolling runs scrollViewDidScroll, which updates the
 * selected segment. The control has to be built before the pages, because their top is read from
 * its frame. The screen owns its panes, while the callbacks and delegates it gives out refer to it
 * weakly.
 */
#include "app/transit/bus/QVBusViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/transit/bus/BusNavigation.h"
#include "app/transit/bus/QVBusLineDetailViewController.h"
#include "app/transit/bus/QVBusSearchPanes.h"
#include "app/transit/bus/TransitDetailLayout.h"
#include "platform/base/Guard.h"
#include "platform/sdk/segment/StripeSegmentedControl.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Layer.h"

namespace {

constexpr double kControlHeight = 40;

// Serves as segment index and page position at once: page n starts at n screen widths. The order
// has to match the control's titles and the pane frames in createMainV.
enum Page : long { kLinePage = 0, kStationPage = 1, kTransferPage = 2 };

// A 0.5-point grey line across the control at `y`.
std::shared_ptr<ui::View> controlHairline(double y, double width) {
    auto line = ui::View::create(ui::Rect(0, y, width, 0.5));
    line->setBackgroundColor(ui::Color::grey255(204));
    return line;
}

// Stop and start again, so that the pane observes exactly once.
void restartObserving(QVBusSearchPane& pane) {
    pane.removeTextFNotification();
    pane.addTextFiledNotification();
}

}  // namespace

std::shared_ptr<QVBusViewController> QVBusViewController::create() {
    // std::make_shared cannot reach the protected constructor, hence the plain new.
    return std::shared_ptr<QVBusViewController>(new QVBusViewController());
}

void QVBusViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    initNav();
    createChangeControl();
    createMainV();
}

void QVBusViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    // The pane is null until createMainV has run, so an earlier appearance skips the refresh.
    if (transferView_) transferView_->setAddressContent();
}

void QVBusViewController::initNav() {
    titleLabel_->setText("公交");
    titleLabel_->setTextColor(ui::Color::whiteColor());
    transit::showBackButton(*leftButton_, 1);  // dismisses the module
    navBackView_->setBackgroundColor(transit::kModuleBlue);
}

void QVBusViewController::createChangeControl() {
    const double width = kit::screenWidth();
    segmentedCtr_ = sdk::StripeSegmentedControl::create({"线路查询", "站点查询", "公交换乘"},
                                                        ui::Rect(0, ios7Hight_ + kit::kBarHeight, width, kControlHeight));
    segmentedCtr_->setName("segmentedCtr");
    segmentedCtr_->setSelectedSegmentIndex(kLinePage);
    segmentedCtr_->setBackgroundColor(ui::Color::whiteColor());
    segmentedCtr_->setSelectionIndicatorColor(transit::kModuleBlue);
    // The control belongs to this screen, so a strong capture in its block would keep both alive.
    segmentedCtr_->setIndexChangeBlock(base::guard(std::weak_ptr<QVBusViewController>(sharedFromThis<QVBusViewController>()),
                                                   [](QVBusViewController& self, long index) {
                                                       self.segmentTapped(index);
                                                   }));
    segmentedCtr_->addSubview(controlHairline(0, width));
    // Starts at 39.5 and ends at 40, just inside the control's foot.
    segmentedCtr_->addSubview(controlHairline(kControlHeight - 0.5, width));
    view()->addSubview(segmentedCtr_);
}

void QVBusViewController::createMainV() {
    const double width = kit::screenWidth();
    const double top = segmentedCtr_->frame().maxY();
    // The pages take the rest of the screen: with the control ending at 104 on a 568-point screen
    // they are 464 high.
    const double height = kit::screenHeight() - top;
    busScrollView_ = ui::ScrollView::create(ui::Rect(0, top, width, height));
    busScrollView_->setName("busScrollView");
    // Three pages wide but only as high as the view itself, which leaves sideways movement alone.
    busScrollView_->setContentSize(ui::Size(width * 3, height));
    busScrollView_->setPagingEnabled(true);
    busScrollView_->setBackgroundColor(ui::Color::clearColor());
    auto self = sharedFromThis<QVBusViewController>();
    busScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    view()->addSubview(busScrollView_);

    // Frames are in the scroll view's content coordinates: on a 320-point screen the pages start
    // at 0, 320 and 640.
    busLineV_ = QVBusLineV::initWithFrame(ui::Rect(0, 0, width, height));
    stationV_ = QVBusStationV::initWithFrame(ui::Rect(width, 0, width, height));
    transferView_ = TransferSearchPane::make(ui::Rect(width * 2, 0, width, height),
                                             std::weak_ptr<TransferSearchViewDelegate>(self));
    busScrollView_->addSubview(busLineV_);
    busScrollView_->addSubview(stationV_);
    busScrollView_->addSubview(transferView_);
    // The control starts on the line segment, so the line pane is the one set observing.
    restartObserving(*busLineV_);

    // One handler serves both panes. It holds the screen weakly because the screen owns the panes
    // that store it.
    auto openLine = base::guard(std::weak_ptr<QVBusViewController>(sharedFromThis<QVBusViewController>()),
                                [](QVBusViewController& screen, const QVBusLineModel& line) {
                                    screen.pushLineDetail(line);
                                });
    busLineV_->setResult(openLine);
    stationV_->setResult(openLine);
}

void QVBusViewController::segmentTapped(long index) {
    const auto& frame = busScrollView_->frame();
    // The target is one page wide: index 2 on a 320-point screen asks for x from 640 to 960.
    busScrollView_->scrollRectToVisible(
        ui::Rect(static_cast<double>(index) * kit::screenWidth(), frame.origin.y, frame.size.width, frame.size.height),
        ui::Animated::Yes);
    // The other pane stops first, so an edit is not picked up by two panes at once. Tapping the
    // current segment again is harmless, as restartObserving removes before it adds.
    if (index == kLinePage) {
        stationV_->removeTextFNotification();
        restartObserving(*busLineV_);
    } else if (index == kStationPage) {
        busLineV_->removeTextFNotification();
        restartObserving(*stationV_);
    }
}

void QVBusViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Ignores other scroll views, and a width of zero, which would make the division below
    // infinite or undefined before the cast to long.
    if (&scrollView != busScrollView_.get() || scrollView.bounds().size.width <= 0) return;
    // Moves the stripe only: setting the index in code runs no tap handling.
    segmentedCtr_->setSelectedSegmentIndex(
        static_cast<long>(scrollView.contentOffset().x / scrollView.bounds().size.width));
}

void QVBusViewController::leftButtonPressed(ui::Button& sender) {
    // Both panes are stopped whichever page is showing, before the base class acts on the press.
    busLineV_->removeTextFNotification();
    stationV_->removeTextFNotification();
    BaseOfBelvoViewController::leftButtonPressed(sender);
}

// ---- pushes ----

void QVBusViewController::pushLineDetail(const QVBusLineModel& line) {
    auto detail = QVBusLineDetailViewController::create();
    // The model is set before the push, so the detail has its line by the time it is shown. With
    // no navigation controller the new screen is simply released.
    detail->setBusLineModel(line);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}

void QVBusViewController::pushWithRipple(const std::shared_ptr<ui::ViewController>& screen) {
    bus_navigation::pushWithRipple(navigationController().get(), screen);
}

// The two addresses are not used here; only the flag telling which field is being edited goes on.
void QVBusViewController::TransferSearchView(const std::string&, const std::string&, bool fromBool) {
    bus_navigation::openTransferPlaceSearch(navigationController().get(), fromBool);
}

void QVBusViewController::pushDetailTransferView(const base::Dictionary& plan) {
    bus_navigation::openTransferPlan(navigationController().get(), plan);
}

void QVBusViewController::pushLocationViewContro() { bus_navigation::openTransferMap(navigationController().get()); }

void QVBusViewController::RouteSearchView(const std::string& query) {
    // Screen name and keys are plain strings the compiler cannot check, so their spelling has to
    // stay exactly as it is, odd or not.
    pushWithRipple(ScreenTable::makeScreen("NewSearchViewController",
                                           {{"isRouteSeach", true}, {"searchContent", query}}));
}

void QVBusViewController::pushDetailStationView(const std::string& noteGuid, const base::Dictionary& stationDic) {
    // Built by name like the route search, but pushed directly, without the ripple.
    auto detail = ScreenTable::makeScreen("NewStationDeatilViewConteoller",
                                          {{"noteGuid", noteGuid}, {"stationDic", base::Value(stationDic)}});
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
