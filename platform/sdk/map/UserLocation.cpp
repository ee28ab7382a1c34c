/*
 * Gives a user location's text form, which stays readable without a fix.
 */
#include "platform/sdk/map/UserLocation.h"

namespace sdk {

std::string UserLocation::description() const {
    return "<UserLocation " + (location_ ? location_->description() : std::string("(no fix)")) + ">";
}

}  // namespace sdk
