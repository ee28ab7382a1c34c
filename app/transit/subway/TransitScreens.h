#pragma once

// Registers the makers of the transit screens that others open by name.
// It lives in the topmost transit library, which links the lower ones.
void registerTransitScreens();
// The bus service's screens ("BusMainViewController", reachable only by
// name, the line and stop search, the line and stop details, the error
// report);
// registerTransitScreens() registers them too.
void registerBusServiceScreens();
