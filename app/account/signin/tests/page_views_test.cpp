// The screens of this folder report their analytics page views under their
// class names: begun as each comes into sight, ended as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/ChangeDataViewController.h"
#include "app/account/signin/ClauseWebViewController.h"
#include "app/account/signin/MyCollectingViewController.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/account/signin/PersonalDataViewController.h"
#include "app/account/signin/RegisterOneViewController.h"
#include "app/account/signin/ThirdBindController.h"
#include "app/account/signin/UserBindingMobileViewController.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/UserRegisterViewController.h"
#include "app/account/signin/security/AccountSafety.h"
#include "app/account/signin/security/ChangeLoginPassWord.h"
#include "app/account/signin/security/ChangePayPasswordViewController.h"
#include "app/account/signin/security/EndSefetyPassViewController.h"
#include "app/account/signin/security/NextPasswordViewController.h"
#include "app/account/signin/security/OneSefetViewController.h"
#include "app/account/signin/security/OthetTwoSeftyViewController.h"
#include "app/account/signin/security/PayPasswordViewController.h"
#include "app/account/signin/security/SeekBackPassWord.h"
#include "app/account/signin/security/SeekBackPassWordNext.h"
#include "app/account/signin/security/SeekBackQuesViewController.h"
#include "app/account/signin/security/TwoSefetyPassWordeViewController.h"
#include "app/account/signin/tests/account_fixture.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"

using namespace account_test;

namespace {

// Pushes each listed account screen onto a fresh navigation controller, pops it again, and checks
// that a page view under its class name is open in between and closed afterwards. A table pairs
// the expected name with a function that makes the screen, and one loop takes all entries through
// the same steps. The analytics record is reached through static calls and so is shared between
// passes, which is why it is reset before each push. The fixture adds nothing to AccountTest but a
// suite name.
class AccountPageViewTest : public AccountTest {};

// Looks for the exact name among the pages begun and not yet ended; other pages that happen to be
// open do not disturb the answer.
bool pageIsOpen(const std::string& name) {
    const auto pages = sdk::AppAnalytics::openPages();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

TEST_F(AccountPageViewTest, EachScreensPageViewLastsWhileItIsInSight) {
    // Holds makers and not finished screens, so a screen comes into being when its turn comes,
    // after the analytics reset. The list is kept by hand: a new screen is covered once its class
    // name and maker are added here.
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens = {
        {"ChangeDataViewController", [] { return ChangeDataViewController::init(); }},
        {"ClauseWebViewController", [] { return ClauseWebViewController::init(); }},
        {"MyCollectingViewController", [] { return MyCollectingViewController::init(); }},
        {"NewLoginViewController",
         [] {
             // Pushed as a feature pushes it: out of the navigation controller it makes for itself.
             auto screen = NewLoginViewController::init();
             screen->leaveOwnNavigationController();
             screen->setBackType(NewLoginViewController::kBackPop);
             return screen;
         }},
        {"PersonalDataViewController", [] { return PersonalDataViewController::init(); }},
        {"RegisterOneViewController", [] { return RegisterOneViewController::init(); }},
        {"ThirdBindController", [] { return ThirdBindController::init(); }},
        {"UserBindingMobileViewController", [] { return UserBindingMobileViewController::init(); }},
        {"UserCenterViewController", [] { return UserCenterViewController::init(); }},
        {"UserRegisterViewController", [] { return UserRegisterViewController::init(); }},
        {"AccountSafety", [] { return AccountSafety::init(); }},
        {"ChangeLoginPassWord", [] { return ChangeLoginPassWord::init(); }},
        {"ChangePayPasswordViewController", [] { return ChangePayPasswordViewController::init(); }},
        {"EndSefetyPassViewController", [] { return EndSefetyPassViewController::init(); }},
        {"NextPasswordViewController", [] { return NextPasswordViewController::init(); }},
        {"OneSefetViewController", [] { return OneSefetViewController::init(); }},
        {"OthetTwoSeftyViewController", [] { return OthetTwoSeftyViewController::init(); }},
        {"PayPasswordViewController", [] { return PayPasswordViewController::init(); }},
        {"SeekBackPassWord", [] { return SeekBackPassWord::init(); }},
        {"SeekBackPassWordNext", [] { return SeekBackPassWordNext::init(); }},
        {"SeekBackQuesViewController", [] { return SeekBackQuesViewController::init(); }},
        {"TwoSefetyPassWordeViewController", [] { return TwoSefetyPassWordeViewController::init(); }},
    };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        // Without the reset, a page left open by an earlier pass or test could be taken for one
        // begun by this push.
        sdk::AppAnalytics::resetForTesting();
        // The plain root gives the pop somewhere to return to; a screen that was itself the root
        // could not be popped.
        auto navigation = ui::NavigationController::create(ui::ViewController::create());
        window->setRootViewController(navigation);
        navigation->pushViewController(make(), ui::Animated::No);
        // The page view is looked for after the appearance has run its course, and again after the
        // pop below has done so.
        settleWithPictures();
        EXPECT_TRUE(pageIsOpen(name));

        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleWithPictures();
        EXPECT_FALSE(pageIsOpen(name)) << "the page view ends as the screen goes";
        // Takes the stack off the window and lets the loop run out before the next pass, so that
        // late work of this screen does not fall into the following one.
        window->setRootViewController(nullptr);
        settleWithPictures();
    }
}

}  // namespace
