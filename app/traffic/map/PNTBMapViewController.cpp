/*
 * Puts a map over the whole view, lays two translucent label strips on it when the screen kind is
 * 1, and fits the map's region to a set of coordinates. viewDidLoad builds the views, and
 * viewDidLayoutSubviews sets the frames again once the view has its real size. recenterMap gathers
 * the coordinates from the map and leaves the arithmetic to regionFitting, which is static and
 * touches no view.
 */
#include "app/traffic/map/PNTBMapViewController.h"

#include <algorithm>

#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/location/Location.h"
#include "platform/ui/views/Label.h"

namespace {

// Serves both as the latitude span above which a region is widened and as the number of degrees
// then added.
constexpr double kWidenAboveDegrees = 2;
constexpr double kStripAlpha = 0.7;
// Measured from the view's bottom to the strip's top edge: in a view 480 high the strip runs from
// 410 to 440.
constexpr double kPlaceStripFromBottom = 70;

std::shared_ptr<ui::Label> mapNoticeStrip(const ui::Rect& frame, const std::string& text, const ui::Color& colour,
                                       const char* name) {
    auto strip = ui::Label::create(frame);
    strip->setName(name);
    strip->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(kStripAlpha));
    strip->setTextColor(colour);
    strip->setTextAlignment(ui::TextAlignment::Center);
    strip->setText(text);
    return strip;
}

}  // namespace

std::shared_ptr<PNTBMapViewController> PNTBMapViewController::create() {
    return std::shared_ptr<PNTBMapViewController>(new PNTBMapViewController());
}

void PNTBMapViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    mMapView_ = sdk::MapView::create(view()->bounds());
    mMapView_->setName("mMapView");
    mMapView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    // The controller owns the map, so the map gets only a weak pointer back; a strong one would
    // form a cycle. sharedFromThis needs an object already held by a shared_ptr, which create()
    // provides.
    mMapView_->setDelegate(std::weak_ptr<sdk::MapViewDelegate>(sharedFromThis<PNTBMapViewController>()));
    view()->addSubview(mMapView_);
    mMapView_->setShowsUserLocation(true);
    // The strips are added after the map so that they lie above it.
    if (diffStr_ == 1) addNoticeStrips();
}

void PNTBMapViewController::addNoticeStrips() {
    const double height = view()->bounds().size.height;
    placeStrip_ = mapNoticeStrip(ui::Rect(0, height - kPlaceStripFromBottom, kStripWidth, kStripHeight),
                              base::format("%@ 所在位置", disLable_), ui::Color::redColor(), "placeStrip");
    // It keeps its distance from the bottom however the view is sized.
    placeStrip_->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    view()->addSubview(placeStrip_);
    refreshStrip_ = mapNoticeStrip(ui::Rect(0, 0, kStripWidth, kStripHeight), kRefreshNotice, ui::Color::whiteColor(),
                                "refreshStrip");
    view()->addSubview(refreshStrip_);
}

// The map fills the view and the place strip keeps its distance from the
// bottom, whatever size the navigation gives the view after it loaded.
void PNTBMapViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const ui::Rect bounds = view()->bounds();
    if (mMapView_) mMapView_->setFrame(bounds);
    // The place strip exists only for kind 1, so it stays null on other screens. The refresh strip
    // needs no new frame because it is fixed to the top.
    if (placeStrip_) {
        placeStrip_->setFrame(ui::Rect(0, bounds.size.height - kPlaceStripFromBottom, kStripWidth, kStripHeight));
    }
}

void PNTBMapViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void PNTBMapViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

sdk::CoordinateRegion PNTBMapViewController::regionFitting(const std::vector<sdk::LocationCoordinate2D>& coordinates) {
    // Each bound starts at the opposite extreme, so the first coordinate replaces all four. With
    // no coordinates the centre works out as (-90 + 90) / 2 = 0 and the spans are negative, which
    // the minimum below raises to 0.02.
    double maxLatitude = -90, minLatitude = 90, maxLongitude = -180, minLongitude = 180;
    for (const auto& c : coordinates) {
        maxLatitude = std::max(maxLatitude, c.latitude);
        minLatitude = std::min(minLatitude, c.latitude);
        maxLongitude = std::max(maxLongitude, c.longitude);
        minLongitude = std::min(minLongitude, c.longitude);
    }
    sdk::CoordinateRegion region;
    region.center.latitude = (maxLatitude + minLatitude) / 2;
    region.center.longitude = (maxLongitude + minLongitude) / 2;
    region.span.latitudeDelta = std::max(maxLatitude - minLatitude, kMinimumSpan);
    region.span.longitudeDelta = std::max(maxLongitude - minLongitude, kMinimumSpan);
    // The latitude span alone decides, but both spans grow: 3 by 1 degrees becomes 5 by 3, while 1
    // by 5 stays as it is.
    if (region.span.latitudeDelta > kWidenAboveDegrees) {
        region.span.latitudeDelta += kWidenAboveDegrees;
        region.span.longitudeDelta += kWidenAboveDegrees;
    }
    return region;
}

void PNTBMapViewController::recenterMap() {
    if (!mMapView_) return;
    std::vector<sdk::LocationCoordinate2D> coordinates;
    for (const auto& mark : mMapView_->annotations()) coordinates.push_back(mark->coordinate());
    const auto& own = mMapView_->userLocation();
    // The user's position counts only while the map shows it and a location is known.
    if (mMapView_->showsUserLocation() && own && own->location()) coordinates.push_back(own->location()->coordinate());
    mMapView_->setRegion(regionFitting(coordinates), ui::Animated::Yes);
}
