/*
 * Chooses a table screen's bar picture by system version, then by the full-screen hook, and puts
 * on the shared navigation look each time the screen is about to appear.
 */
#include "app/coach/base/bus_tickets_BasetTableViewController.h"

#include "app/coach/base/ViewControllerBusTickets.h"
#include "platform/ui/app/DeviceProfile.h"

std::shared_ptr<bus_tickets_BasetTableViewController> bus_tickets_BasetTableViewController::create(
    ui::TableViewStyle style) {
    // std::make_shared could not reach the protected constructor.
    return std::shared_ptr<bus_tickets_BasetTableViewController>(new bus_tickets_BasetTableViewController(style));
}

std::string bus_tickets_BasetTableViewController::navBarBGImageName() {
    // Below 7 full screen makes no difference: 6.1 gets this picture either way.
    if (ui::DeviceProfile::current().systemVersionFloat() < 7) return "bus_tickets_navbar_bg.png";
    return wantsFullScreen() ? "bus_tickets_navbar_bg_transparentIOS7.png" : "bus_tickets_navbar_bgIOS7.png";
}

void bus_tickets_BasetTableViewController::viewWillAppear(bool animated) {
    ui::TableViewController::viewWillAppear(animated);
    ViewControllerBusTickets::customizeView(*this);
}
