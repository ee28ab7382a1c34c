/*
 * Answers whether a user is signed in and moves between screens for the coach order flow. It keeps
 * no state of its own: the user comes from InforResource and the sign-in screen from the screen
 * table by name.
 */
#include "app/coach/screens/CoachSignIn.h"

#include "app/account/record/InforResource.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "platform/ui/controllers/NavigationController.h"

namespace coach {

bool signedIn() { return InforResource::signedInUser() != nullptr; }

void presentSignIn(const std::shared_ptr<ui::ViewController>& screen) {
    auto signIn = ScreenTable::makeScreen(kSignInScreen,
                                          base::Dictionary{{"isComeFromTraffic", true}, {"backType", std::int64_t{0}}});
    kit::presentInNavigation(signIn, screen);
}

void pushFrom(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& next, BottomBar bottomBar) {
    // Set before the push, so the setting is in place when the navigation controller takes the
    // screen.
    next->setHidesBottomBarWhenPushed(bottomBar == BottomBar::Hidden);
    if (auto navigation = screen.navigationController()) navigation->pushViewController(next, ui::Animated::Yes);
}

}  // namespace coach
