#pragma once

#include <optional>
#include <string>

#include "platform/base/Object.h"

// One mark as an owner of the transit map view describes it. The position
// is kept in single precision, as owners hand it over; the map widens it
// when it places the mark (within about a metre of the owner's position).
// A model without an image name (none or empty) shows as a standard pin
// coloured by colorTag: 1 purple, 2 green, anything else red.
class QVBaiduMapModel : public base::Object {
public:
    std::string className() const override { return "QVBaiduMapModel"; }

    float lag = 0;  // latitude
    float lng = 0;  // longitude
    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    std::optional<std::string> imageName;
    int colorTag = 0;
    // The callout carries a right button; image marks may add a left one.
    bool canShowRightBTN = false;
    bool canShowLeftBTN = false;
    std::optional<std::string> leftBTNName;

    bool showsPin() const { return !imageName || imageName->empty(); }
};
