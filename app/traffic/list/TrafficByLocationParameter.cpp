/*
 * Builds the one instance on first call, never deletes it, and resets it in place.
 */
#include "app/traffic/list/TrafficByLocationParameter.h"

TrafficByLocationParameter& TrafficByLocationParameter::getInstance() {
    static TrafficByLocationParameter* instance = new TrafficByLocationParameter();
    return *instance;
}

void TrafficByLocationParameter::reset() { *this = TrafficByLocationParameter(); }
