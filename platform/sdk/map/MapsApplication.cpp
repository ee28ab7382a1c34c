/*
 * Shows a list of map items full screen: a map with a pin for each placemark, under a bar that
 * names the kind of route asked for and holds a back button. showOverKeyWindow builds the
 * controller through create and presents it; the items and launch options wait in the controller
 * until viewDidLoad reads them. viewDidLoad adds the pins first, then frames the map around them,
 * then builds the bar. The back button ends the presentation through back. routeText depends on
 * the launch options alone, so it can be asked for before the view has loaded.
 */
#include "platform/sdk/map/MapsApplication.h"

#include <algorithm>
#include <cmath>

#include "platform/sdk/map/Annotation.h"
#include "platform/sdk/map/MapItem.h"
#include "platform/sdk/map/MapView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace sdk {

namespace {

// Used both as the bar's height and as the map's top edge, so the two meet without a gap or an
// overlap.
constexpr double kBarHeight = 64;
// The least span shown around the places, in degrees.
constexpr double kLeastSpan = 0.02;

}  // namespace

std::shared_ptr<MapsApplicationViewController> MapsApplicationViewController::create(
    std::vector<std::shared_ptr<MapItem>> items, base::Dictionary launchOptions) {
    // The constructor is protected, which std::make_shared could not call, hence the plain new.
    return std::shared_ptr<MapsApplicationViewController>(
        new MapsApplicationViewController(std::move(items), std::move(launchOptions)));
}

MapsApplicationViewController::MapsApplicationViewController(std::vector<std::shared_ptr<MapItem>> items,
                                                             base::Dictionary launchOptions)
    : items_(std::move(items)), launchOptions_(std::move(launchOptions)) {}

bool MapsApplicationViewController::showOverKeyWindow(std::vector<std::shared_ptr<MapItem>> items,
                                                      base::Dictionary launchOptions) {
    auto window = ui::Application::shared().keyWindow();
    std::shared_ptr<ui::ViewController> front = window ? window->rootViewController() : nullptr;
    if (!front) return false;
    while (front->presentedViewController()) front = front->presentedViewController();
    front->presentViewController(create(std::move(items), std::move(launchOptions)), ui::Animated::Yes);
    return true;
}

// Without a directions mode the text names just a place. Walking is the one mode compared; every
// other value reads as driving. Traffic is appended independently of the mode, so a place without
// a route can carry it too.
std::string MapsApplicationViewController::routeText() const {
    const std::string* mode = launchOptions_.findString(MapItem::kLaunchOptionsDirectionsModeKey);
    std::string text = !mode ? "位置"
                       : *mode == MapItem::kLaunchOptionsDirectionsModeWalking ? "步行路线"
                                                                               : "驾车路线";
    const base::Value* traffic = launchOptions_.find(MapItem::kLaunchOptionsShowsTrafficKey);
    if (traffic && traffic->boolValue()) text += " · 显示路况";
    return text;
}

void MapsApplicationViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    const ui::Size size = root->bounds().size;
    root->setBackgroundColor(ui::Color::whiteColor());

    mapView_ = MapView::create(ui::Rect(0, kBarHeight, size.width, size.height - kBarHeight));
    mapView_->setName("mapsApplicationMap");
    mapView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    root->addSubview(mapView_);
    std::vector<LocationCoordinate2D> places;
    for (const auto& item : items_) {
        if (!item) continue;
        // The current location switches on the map's own-position dot and gets no pin. It also
        // stays out of the places, so it has no influence on the region chosen below.
        if (item->isCurrentLocation()) {
            mapView_->setShowsUserLocation(true);
            continue;
        }
        if (!item->placemark()) continue;
        const LocationCoordinate2D place = item->placemark()->coordinate;
        places.push_back(place);
        mapView_->addAnnotation(std::make_shared<PointAnnotation>(place, item->name().empty() ? "目的地" : item->name()));
    }
    // With no placemark to frame, the map keeps the region it was created with, and places[0] is
    // not touched.
    if (!places.empty()) {
        double south = places[0].latitude, north = south, west = places[0].longitude, east = west;
        for (const auto& place : places) {
            south = std::min(south, place.latitude);
            north = std::max(north, place.latitude);
            west = std::min(west, place.longitude);
            east = std::max(east, place.longitude);
        }
        // The centre is the middle of the bounding box, and the span is 1.5 times its extent,
        // which leaves a margin so pins do not sit on the edge. Latitudes 30.0 and 30.2 give
        // centre 30.1 and span 0.3. A single place has extent 0, so kLeastSpan applies and keeps
        // the span from collapsing to nothing.
        mapView_->setRegion({{(south + north) / 2, (west + east) / 2},
                             {std::max(kLeastSpan, (north - south) * 1.5), std::max(kLeastSpan, (east - west) * 1.5)}});
    }

    auto bar = ui::View::create(ui::Rect(0, 0, size.width, kBarHeight));
    bar->setName("mapsApplicationBar");
    bar->setBackgroundColor(ui::Color::grey255(247));
    root->addSubview(bar);
    // An inset of 70 on both sides keeps the text centred in the bar and clear of the back button,
    // which ends at x = 8 + 60 = 68.
    auto title = ui::Label::create(ui::Rect(70, 20, size.width - 140, 24));
    title->setText(kTitle);
    title->setFont(ui::Font::boldSystemFontOfSize(17));
    title->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(title);
    routeLabel_ = ui::Label::create(ui::Rect(70, 42, size.width - 140, 18));
    routeLabel_->setName("mapsApplicationRoute");
    routeLabel_->setText(routeText());
    routeLabel_->setFont(ui::Font::systemFontOfSize(12));
    routeLabel_->setTextColor(ui::Color::grey255(102));
    routeLabel_->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(routeLabel_);
    backButton_ = ui::Button::create(ui::Rect(8, 20, 60, 44));
    backButton_->setName("mapsApplicationBack");
    backButton_->setTitle(std::string(kBackTitle), ui::ControlState::Normal);
    backButton_->setTitleColor(ui::Color::rgb255(0, 122, 255), ui::ControlState::Normal);
    // sharedFromThis needs the controller to be owned by a shared_ptr already, which create
    // ensures and which would not hold inside the constructor.
    backButton_->addTarget(sharedFromThis<MapsApplicationViewController>(), &MapsApplicationViewController::back,
                           ui::ControlEvent::TouchUpInside);
    bar->addSubview(backButton_);
}

void MapsApplicationViewController::back() { dismissViewControllerAnimated(ui::Animated::Yes); }

}  // namespace sdk
