/*
 * Shows one place as a pin on the base class's map, with a drawn title bar and two buttons, one
 * for locating the user and one for directions. viewDidLoad builds everything in order, and the
 * buttons then call back into this object. The stored latitude and longitude feed the pin, the
 * first region and the route, while the user's position is read from the map each time it is
 * needed. Locating takes two steps: locationButPressed moves the map at once and schedules
 * showLocationForMapAgain on the main queue.
 */
#include "app/traffic/map/TrafficMapViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/widgets/PNAnnotation.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapItem.h"
#include "platform/sdk/map/UserLocation.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<TrafficMapViewController> TrafficMapViewController::create() {
    return std::shared_ptr<TrafficMapViewController>(new TrafficMapViewController());
}

void TrafficMapViewController::viewDidLoad() {
    // The base call comes first because it creates the map that mMapView() returns, and the lines
    // below use it without a check.
    PNTBMapViewController::viewDidLoad();
    // Must be set before initNavigationView, which makes the bar 20 points taller and moves the
    // title and back button 20 points down from system 7 on.
    ios7Hight_ = ui::DeviceProfile::current().systemVersionFloat() >= 7 ? 20 : 0;
    initNavigationView();

    // The pin and the region take the coordinates as they are now. Setting them later does not
    // move the pin, yet lookOutRoute would use the new values.
    placeAnnotation_ = PNAnnotation::initWithCoordinate({latitude_, longitude_});
    mMapView()->addAnnotation(placeAnnotation_);
    mMapView()->setRegion({{latitude_, longitude_}, {kSpan, kSpan}}, ui::Animated::Yes);
    // The pin has to be on the map before it can be selected; selecting it opens the callout that
    // viewForAnnotation allows.
    mMapView()->selectAnnotation(placeAnnotation_, ui::Animated::Yes);

    auto self = sharedFromThis<TrafficMapViewController>();
    const ui::Rect bounds = view()->bounds();
    directionsButton_ = ui::Button::create(
        ui::Rect(0, bounds.size.height - kDirectionsHeight, bounds.size.width, kDirectionsHeight));
    directionsButton_->setName("directionsButton");
    // Both buttons keep their distance from the bottom however the view is
    // sized after it loaded.
    directionsButton_->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin | ui::AutoresizingMask::FlexibleWidth);
    directionsButton_->setBackgroundImage(ui::Image::imageNamed("Accident-DaoHang-DownBTN-.png"), ui::ControlState::Normal);
    directionsButton_->addTarget(self, &TrafficMapViewController::lookOutRoute, ui::ControlEvent::TouchUpInside);
    view()->addSubview(directionsButton_);

    // The button starts 100 points above the bottom and is 48 high, so it ends 52 above it,
    // exactly where the directions button begins. A change to kDirectionsHeight needs a matching
    // change to the 100 here.
    locationButton_ = ui::Button::create(ui::Rect(11, bounds.size.height - 100, 48, 48));
    locationButton_->setName("locationButton");
    locationButton_->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    locationButton_->setImage(ui::Image::imageNamed("Traffic_location_Image.png"), ui::ControlState::Normal);
    locationButton_->setImage(ui::Image::imageNamed("Traffic_location_ImageON.png"), ui::ControlState::Highlighted);
    locationButton_->addTarget(self, &TrafficMapViewController::locationButPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(locationButton_);
}

// Reads ios7Hight_, and adds the views from back to front: bar image, title, back button.
void TrafficMapViewController::initNavigationView() {
    auto bar = ui::ImageView::create(ui::Rect(0, 0, 320, ios7Hight_ + kit::kBarHeight));
    bar->setName("navBar");
    bar->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(bar);

    titleLabel_ = ui::Label::create(ui::Rect(0, ios7Hight_, 320, kit::kBarHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setText(kTitle);
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
    titleLabel_->setTextColor(ui::Color::blackColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(titleLabel_);

    backButton_ = ui::Button::create(ui::Rect(0, ios7Hight_, 50, kit::kBarHeight));
    backButton_->setName("backButton");
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(sharedFromThis<TrafficMapViewController>(), &TrafficMapViewController::popSuperView,
                           ui::ControlEvent::TouchUpInside);
    // Added last because the title label covers the full 320 points, including the 50 on the left
    // that the button needs.
    view()->addSubview(backButton_);
}

void TrafficMapViewController::viewDidAppear(bool animated) {
    PNTBMapViewController::viewDidAppear(animated);
    // The base class still reports its own page name from viewWillAppear and viewWillDisappear, so
    // one visit is logged under both names.
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void TrafficMapViewController::viewDidDisappear(bool animated) {
    PNTBMapViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

void TrafficMapViewController::popSuperView() {
    // Without a navigation controller there is nothing to pop and the tap does nothing.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

std::shared_ptr<sdk::Location> TrafficMapViewController::userPosition() const {
    // Two things can be missing, the map's user object and its location; callers see null for
    // both.
    const auto& user = mMapView()->userLocation();
    return user ? user->location() : nullptr;
}

void TrafficMapViewController::lookOutRoute() {
    // The texts carry six decimals, so 31.23041678 becomes "31.230417". Both branches below start
    // from these texts and so aim at the same rounded point.
    const std::string destinationLatitude = base::format("%f", latitude_);
    const std::string destinationLongitude = base::format("%f", longitude_);
    if (ui::DeviceProfile::current().systemVersionFloat() < 6) {
        sdk::LocationCoordinate2D start{0, 0};
        if (auto position = userPosition()) start = position->coordinate();
        // Gives, for example, "saddr=31.200000,121.400000&daddr=31.230417,121.473700". Only this
        // query is percent-escaped, not the host or the path in front of it.
        const std::string query = base::format("saddr=%.6f,%.6f&daddr=%@,%@", start.latitude, start.longitude,
                                               destinationLatitude, destinationLongitude);
        ui::Application::shared().openURL(ServerSettings::value(ServerSettings::kWebDirectionsHost) + "/maps?" +
                                          base::text::addingPercentEscapes(query));
        return;
    }
    // The texts are parsed back into numbers, which keeps the six-decimal rounding of the web
    // query.
    const sdk::LocationCoordinate2D destination{base::Value(destinationLatitude).doubleValue(),
                                                base::Value(destinationLongitude).doubleValue()};
    sdk::MapItem::openMapsWithItems(
        {sdk::MapItem::mapItemForCurrentLocation(), sdk::MapItem::create(sdk::Placemark{destination, std::nullopt})},
        base::Dictionary{{sdk::MapItem::kLaunchOptionsDirectionsModeKey,
                          base::Value(sdk::MapItem::kLaunchOptionsDirectionsModeDriving)},
                         {sdk::MapItem::kLaunchOptionsShowsTrafficKey, base::Value(true)}});
}

void TrafficMapViewController::locationButPressed() {
    auto position = userPosition();
    if (!position) return;
    mMapView()->setRegion({position->coordinate(), {0, 0}}, ui::Animated::Yes);
    // The weak pointer keeps the waiting call from holding the screen alive when it is popped
    // within the delay.
    rt::DispatchQueue::main()->asyncAfter(
        kRegionWidenDelay, base::guard(std::weak_ptr<TrafficMapViewController>(sharedFromThis<TrafficMapViewController>()),
                                       [](TrafficMapViewController& self) { self.showLocationForMapAgain(); }));
}

void TrafficMapViewController::showLocationForMapAgain() {
    // The position is read afresh, so the wider region follows a user who has moved since the tap.
    // If it is no longer known, the map stays where the first step left it.
    auto position = userPosition();
    if (!position) return;
    mMapView()->setRegion({position->coordinate(), {kSpan, kSpan}}, ui::Animated::Yes);
}

std::shared_ptr<ui::View> TrafficMapViewController::viewForAnnotation(sdk::MapView& map,
                                                                      const std::shared_ptr<sdk::Annotation>& annotation) {
    // The cast gives null both when the queue is empty and when it returns another kind of view;
    // either way a new pin is created.
    auto reused = std::dynamic_pointer_cast<sdk::PinAnnotationView>(map.dequeueReusableAnnotationView(kPinReuseIdentifier));
    auto pin = reused ? reused : sdk::PinAnnotationView::create(annotation, kPinReuseIdentifier);
    // A reused pin may still carry the mark it served before, so the current one is assigned each
    // time.
    pin->setAnnotation(annotation);
    pin->setPinColor(sdk::PinColor::Red);
    pin->setAnimatesDrop(true);
    pin->setCanShowCallout(true);
    pin->setUserInteractionEnabled(true);
    return pin;
}
