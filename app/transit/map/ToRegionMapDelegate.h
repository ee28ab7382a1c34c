#pragma once

#include "platform/sdk/location/Location.h"

namespace sdk {
class MapView;
}
namespace ui {
class Button;
}

// What the transit map view tells its owner. Every method may be left as
// it is. The region methods get the map's centre; the callout buttons'
// taps come with the button, whose tag is the mark's index in the view's
// model array.
class ToRegionMapDelegate {
public:
    virtual ~ToRegionMapDelegate() = default;
    virtual void ToRegionMapWillChangeAnimatedwMethod(sdk::LocationCoordinate2D center) {}
    virtual void ToRegionMapChangeAnimatedwMethod(sdk::LocationCoordinate2D center) {}
    virtual void rightCalloutAccessoryBTNClick(ui::Button& sender) {}
    virtual void leftCalloutAccessoryBTNClick(ui::Button& sender) {}
    // The inner map has loaded (it reached a window).
    virtual void mapViewDidFinishLoadingMap(sdk::MapView& map) {}
};
