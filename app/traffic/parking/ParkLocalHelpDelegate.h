#pragma once

// What the parking finder's location manager asks of its screen when the
// user taps "帮助" on the location-off alert: show the page that explains
// how to switch location services on.
class ParkLocalHelpDelegate {
public:
    virtual ~ParkLocalHelpDelegate() = default;
    virtual void pushParkHelpController() = 0;
};
