/*
 * Keeps a chosen point in step with a moving map. When the map stops,
 * ToRegionMapChangeAnimatedwMethod rounds the centre, stores it in latFloat_ and lngFloat_ and
 * starts a lookup on a detached thread; onGetReverseGeoCodeResult then turns the answer into one
 * mark at the stored point. viewDidLoad makes the map, the search and the indicator, and has to
 * run before the appear and disappear methods, which use them without a null test. Those two
 * methods attach and detach the callbacks, so answers are taken while the screen is up.
 */
#include "app/transit/transfer/TransferMapViewController.h"

#include "app/location/QvbvLocalMagnder.h"
#include "app/transit/bus/detail/BusLook.h"
#include "app/transit/map/QVBaiduMapModel.h"
#include "app/transit/map/QVBaiduMapView.h"
#include "platform/base/Format.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// Counted from the map's left edge: 273 + 45 = 318, which leaves 2 points on a map 320 points
// wide.
constexpr double kRefreshButtonX = 273;
constexpr double kRefreshButtonSide = 45;
// Runs from the map's bottom edge up to the button's top, so 70 - 45 = 25 points stay free below
// the button.
constexpr double kRefreshButtonBottomGap = 70;

}  // namespace

std::shared_ptr<TransferMapViewController> TransferMapViewController::init() {
    return std::shared_ptr<TransferMapViewController>(new TransferMapViewController());
}

std::shared_ptr<TransferMapViewController> TransferMapViewController::create() { return init(); }

// The location helper stops with the screen; the map and the search hear
// nothing more from it.
TransferMapViewController::~TransferMapViewController() {
    // viewDidLoad makes these members, so a screen dropped before its view loads still holds null
    // pointers here.
    if (locak_) locak_->stopLocationServices();
    if (geoSearch_) geoSearch_->setDelegate({});
    if (mapView_) mapView_->clearMapDelegate();
}

void TransferMapViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    auto self = sharedFromThis<TransferMapViewController>();
    view()->setBackgroundColor(ui::Color::rgb255(238, 238, 238));
    initNav();

    mapView_ = QVBaiduMapView::initWithMyFrame(baseContentView_->bounds());
    mapView_->setName("mapView");
    // Passed as a weak pointer: the screen owns the map, and a strong one would keep both alive in
    // a cycle.
    mapView_->setDelegate(std::weak_ptr<ToRegionMapDelegate>(self));
    baseContentView_->addSubview(mapView_);

    locak_ = QvbvLocalMagnder::init();
    locak_->startLocationServices();
    geoSearch_ = sdk::GeoCodeSearch::create();

    pinView_ = centre_pin::addFixedPin(*baseContentView_, *mapView_, kPinImage, {kPinWidth, kPinHeight});

    progressLoad_ = sdk::ProgressHUD::initWithView(view());
    view()->addSubview(progressLoad_);

    // The button becomes a subview of the map, so its frame is in the map's coordinates. A map 460
    // points high puts the button's top at 460 - 70 = 390.
    const double mapHeight = mapView_->bounds().size.height;
    refreshButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    refreshButton_->setName("refreshMapButton");
    refreshButton_->setFrame(
        {kRefreshButtonX, mapHeight - kRefreshButtonBottomGap, kRefreshButtonSide, kRefreshButtonSide});
    refreshButton_->setImage(ui::Image::imageNamed("Car_refreshMap_Image.png"), ui::ControlState::Normal);
    refreshButton_->setImage(ui::Image::imageNamed("Car_refreshMap_Image_On.png"), ui::ControlState::Highlighted);
    refreshButton_->addTarget(self, &TransferMapViewController::refreshMapButton, ui::ControlEvent::TouchUpInside);
    mapView_->addSubview(refreshButton_);

    // The lambda receives the screen as an argument and captures nothing, so it adds no strong
    // reference of its own.
    centre_pin::afterCentreDelay(self, [](TransferMapViewController& screen) { screen.showLocationForMap(); });
}

void TransferMapViewController::initNav() {
    titleLabel_->setText("");
    bus_look::styleDetailBar(*titleLabel_, *navBackView_, *leftButton_);
}

void TransferMapViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    auto self = sharedFromThis<TransferMapViewController>();
    // Set on each appearance because viewWillDisappear clears it; without this line
    // onGetReverseGeoCodeResult would stay silent after a return to the screen.
    geoSearch_->setDelegate(std::weak_ptr<sdk::GeoCodeSearchDelegate>(self));
    mapView_->setDelegate(std::weak_ptr<ToRegionMapDelegate>(self));
    mapView_->setMapDelegate();
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void TransferMapViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    geoSearch_->setDelegate({});
    mapView_->clearMapDelegate();
    sdk::AppAnalytics::endLogPageView(kClassName);
}

void TransferMapViewController::showLocationForMap() {
    const auto stored = centre_pin::storedPosition(QvbvLocalMagnder::kStoreKey);
    if (!stored) return;
    centre_pin::centreMap(*mapView_, *stored, kSpanDegrees);
}

void TransferMapViewController::refreshMapButton(ui::Button&) { showLocationForMap(); }

void TransferMapViewController::ToRegionMapChangeAnimatedwMethod(sdk::LocationCoordinate2D center) {
    // Rounding comes first, so the stored fields, the lookup's texts and the mark all start from
    // the same value.
    const auto stop = centre_pin::roundedToSixDecimals(center);
    latFloat_ = stop.latitude;
    lngFloat_ = stop.longitude;
    progressLoad_->show(ui::Animated::Yes);
    // "%f" writes six decimals, as many as the rounding keeps: 29.870812 becomes "29.870812".
    base::Dictionary point{{"lat", base::format("%f", latFloat_)}, {"lng", base::format("%f", lngFloat_)}};
    // The thread gets its own copy of the point and a share in the search, and never touches the
    // screen, whose fields may change or vanish while it runs.
    rt::Thread::detach([point = std::move(point), search = geoSearch_] { getMapAddress(point, search); });
}

void TransferMapViewController::getMapAddress(const base::Dictionary& point,
                                              const std::shared_ptr<sdk::GeoCodeSearch>& search) {
    const base::Value* lat = point.find("lat");
    const base::Value* lng = point.find("lng");
    sdk::LocationCoordinate2D location{0, 0};
    // Near 121.5, neighbouring single-precision values lie about 0.0000076 apart, so the sixth
    // decimal may shift a little.
    if (lat && lng) location = {lat->floatValue(), lng->floatValue()};
    search->reverseGeoCode(location);
}

void TransferMapViewController::onGetReverseGeoCodeResult(sdk::GeoCodeSearch&, const sdk::ReverseGeoCodeResult& result,
                                                          sdk::SearchErrorCode) {
    progressLoad_->hide(ui::Animated::Yes);
    mapView_->removeAllAnnotation();
    const sdk::AddressComponent& parts = result.addressDetail;
    // An empty part adds nothing: without a district the title is the street name and number
    // alone.
    addShopAnnotation(parts.district + parts.streetName + parts.streetNumber);
}

void TransferMapViewController::addShopAnnotation(const std::string& address) {
    auto model = std::make_shared<QVBaiduMapModel>();
    model->colorTag = 0;
    model->canShowRightBTN = true;
    model->title = address;
    // lag takes the latitude. The mark stands at the point stored by the latest stop, not at a
    // position read from the answer.
    model->lag = static_cast<float>(latFloat_);
    model->lng = static_cast<float>(lngFloat_);
    mapView_->setModelArray({model});
}
