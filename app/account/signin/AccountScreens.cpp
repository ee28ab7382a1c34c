#include "app/account/signin/AccountScreens.h"

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/ScreenTable.h"

namespace {

// The opener puts the screen into a navigation controller of its own
// choosing, so it leaves the one init made.
std::shared_ptr<ui::ViewController> makeLoginScreen(const ScreenTable::Properties& properties) {
    auto screen = NewLoginViewController::init();
    screen->leaveOwnNavigationController();
    if (const base::Value* backType = properties.find("backType")) {
        screen->setBackType(static_cast<unsigned>(backType->intValue()));
    }
    if (const base::Value* fromFeature = properties.find("isComeFromTraffic")) {
        screen->setIsComeFromTraffic(fromFeature->boolValue());
    }
    return screen;
}

}  // namespace

void registerAccountScreens() { ScreenTable::registerMaker("NewLoginViewController", makeLoginScreen); }
