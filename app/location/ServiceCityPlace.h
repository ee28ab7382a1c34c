#pragma once

// Where the simulated device and the maps stand in a run of the
// application: the device's position is the service city's default
// position (settings "city.defaultLatitude" and "city.defaultLongitude"),
// so every screen that waits for a fix gets one at once, and the maps lay
// their streets over the service city's area box (settings
// "city.areaSouth/North/West/East"). The application calls it once at
// start-up; tests do not, so their devices keep the fixes they script.
//
// A setting that is not a number leaves that part as it was: no position
// (clients wait for one) or no streets. A position already set on the
// device is kept. Main thread only.

void placeDeviceInServiceCity();
