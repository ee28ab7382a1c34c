/*
 * Supports choosing a place on a map with a pin fixed over its centre: it lays the pin, reads a
 * stored position, moves the map to a position and rounds coordinates. The functions keep no state
 * of their own.
 */
#include "app/transit/map/CentrePinMap.h"

#include <cstdlib>

#include "app/transit/map/QVBaiduMapView.h"
#include "platform/base/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

namespace centre_pin {

namespace {

// "%f" writes six decimals, so the value is rounded as text and read back: 29.87591234 becomes
// "29.875912".
double sixDecimals(double value) { return std::strtod(base::format("%f", value).c_str(), nullptr); }

}  // namespace

std::shared_ptr<ui::ImageView> addFixedPin(ui::View& parent, const QVBaiduMapView& map, const std::string& imageName,
                                           ui::Size size, ui::Point offset) {
    const ui::Rect frame = map.frame();
    // The map's frame is in its superview's coordinates, so the parent must use the same ones.
    // With a map at (0, 64) of 320 by 400, a 20 by 30 pin and an offset of (0, -15), the middle is
    // (160, 249) and the pin's origin (150, 234).
    const ui::Point middle{frame.origin.x + frame.size.width / 2 + offset.x,
                           frame.origin.y + frame.size.height / 2 + offset.y};
    auto pin = ui::ImageView::create({middle.x - size.width / 2, middle.y - size.height / 2, size.width, size.height});
    pin->setName("centrePin");
    pin->setImage(ui::Image::imageNamed(imageName));
    // The pin only marks the place: touches go to the map below it.
    pin->setUserInteractionEnabled(false);
    parent.addSubview(pin);
    return pin;
}

std::optional<sdk::LocationCoordinate2D> storedPosition(std::string_view key) {
    const auto stored = fnd::UserDefaults::standardUserDefaults()->objectForKey(key);
    if (!stored || !stored->asDictionary()) return std::nullopt;
    return sdk::LocationCoordinate2D{stored->get("Lat").doubleValue(), stored->get("Lng").doubleValue()};
}

void centreMap(QVBaiduMapView& map, sdk::LocationCoordinate2D centre, double spanDegrees) {
    map.setRegion({centre, {spanDegrees, spanDegrees}}, ui::Animated::Yes);
}

sdk::LocationCoordinate2D roundedToSixDecimals(sdk::LocationCoordinate2D centre) {
    return {sixDecimals(centre.latitude), sixDecimals(centre.longitude)};
}

}  // namespace centre_pin
