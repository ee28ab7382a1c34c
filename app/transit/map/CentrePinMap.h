#pragma once

// What the map screens with a pin fixed over the map's middle share (the
// parking finder of the traffic services and the transit route map): the
// pin itself, which stays put while the map moves under it; the centring
// on a stored position one second after the screen opens; and the rounding
// of each stop of the map to the point the route map acts on.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/location/Location.h"
#include "platform/ui/geometry/Geometry.h"

class QVBaiduMapView;
namespace ui {
class ImageView;
class View;
}  // namespace ui

namespace centre_pin {

// How long after opening a screen centres its map.
inline constexpr double kCentreDelaySeconds = 1;

// The pin picture `size` big, centred on the map's middle moved by `offset`
// (points right and down), added to `parent` above the map. The map is a
// subview of `parent`.
std::shared_ptr<ui::ImageView> addFixedPin(ui::View& parent, const QVBaiduMapView& map, const std::string& imageName,
                                           ui::Size size, ui::Point offset = {});

// The position a location helper stored in the user defaults under `key`
// ({"Lat", "Lng"} as texts); nothing when the key is absent.
std::optional<sdk::LocationCoordinate2D> storedPosition(std::string_view key);

// Centres the map on `centre` with a square span of `spanDegrees`, animated,
// so the map reports it as a stop.
void centreMap(QVBaiduMapView& map, sdk::LocationCoordinate2D centre, double spanDegrees);

// Runs `step(screen)` one second from now on the main queue, unless the
// screen has gone by then.
template <class Screen, class Step>
void afterCentreDelay(const std::shared_ptr<Screen>& screen, Step step) {
    rt::DispatchQueue::main()->asyncAfter(kCentreDelaySeconds,
                                          base::guard(std::weak_ptr<Screen>(screen), std::move(step)));
}

// A centre written with six decimals ("%f") and read back.
sdk::LocationCoordinate2D roundedToSixDecimals(sdk::LocationCoordinate2D centre);

}  // namespace centre_pin
