#include "app/ScreenMakers.h"

#include "app/account/NewLoginViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/news/NewsScreens.h"
#include "app/shell/ShellScreens.h"
#include "app/video/VideoScreens.h"

namespace {

// The sign-in screen with "backType" (0 dismisses, 1 pops, 2 removes its
// view). The opener puts it into a navigation controller of its own
// choosing, so it leaves the one init made.
std::shared_ptr<ui::ViewController> makeLoginScreen(const ScreenTable::Properties& properties) {
    auto screen = NewLoginViewController::init();
    screen->leaveOwnNavigationController();
    if (const base::Value* backType = properties.find("backType")) {
        screen->setBackType(static_cast<unsigned>(backType->intValue()));
    }
    return screen;
}

}  // namespace

void registerScreenMakers() {
    ScreenTable::registerMaker("NewLoginViewController", makeLoginScreen);
    registerShellScreens();
    registerNewsScreens();
    registerVideoScreens();
}
