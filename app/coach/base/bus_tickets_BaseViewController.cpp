/*
 * Gives the plain screen base its load and appearance steps by handing the work to the static
 * operations in ViewControllerBusTickets, which read the screen's answers back through its hooks.
 */
#include "app/coach/base/bus_tickets_BaseViewController.h"

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/tickettabs/bus_tickets_TabBar.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/gestures/GestureRecognizer.h"

void bus_tickets_BaseViewControllerHooks::onBackButtonClicked() {
    // The hooks class does not derive from ui::ViewController, so this casts sideways within the
    // full object; if that object is not a controller, the call does nothing.
    if (auto* screen = dynamic_cast<ui::ViewController*>(this)) ViewControllerBusTickets::onBackButtonClicked(*screen);
}

std::shared_ptr<bus_tickets_BaseViewController> bus_tickets_BaseViewController::create() {
    // make_shared cannot reach the protected constructor, hence the plain new.
    return std::shared_ptr<bus_tickets_BaseViewController>(new bus_tickets_BaseViewController());
}

std::string bus_tickets_BaseViewController::navBarBGImageName() {
    if (ui::DeviceProfile::current().systemVersionFloat() < 7) return "Public-NarBar-Image.png";
    // The same see-through picture; the full-screen form names its extension.
    return wantsFullScreen() ? "bus_tickets_navbar_bg_transparentIOS7.png" : "bus_tickets_navbar_bg_transparentIOS7";
}

void bus_tickets_BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    ViewControllerBusTickets::disableFullScreen(*this);
    auto tap = ui::TapGestureRecognizer::create(sharedFromThis<bus_tickets_BaseViewController>(),
                                                &bus_tickets_BaseViewController::onBackgroundTapped);
    // Buttons and cells under the tap still get it.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
}

void bus_tickets_BaseViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Read on every appearance, so setShareBool takes effect at the next one, not on a screen
    // already visible.
    if (shareBool_) {
        ViewControllerBusTickets::customizeViewDismiss(*this);
    } else {
        ViewControllerBusTickets::customizeView(*this);
    }
}

void bus_tickets_BaseViewController::onBackgroundTapped() {
    ViewControllerBusTickets::resignAllTextInputFromRootView(view());
}
