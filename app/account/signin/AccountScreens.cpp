/*
 * Connects class names with functions that make the account screens, so that an opener needs only
 * a name and a set of properties. registerAccountScreens() enters one maker for each name in the
 * ScreenTable, and has to run before those names are looked up. A maker creates its screen, copies
 * the properties it knows through flagOf() and textOf() or straight from the value, and returns
 * the screen as a plain view controller. Properties that a maker does not read have no effect.
 */
#include "app/account/signin/AccountScreens.h"

#include "app/account/signin/ChangeDataViewController.h"
#include "app/account/signin/ClauseWebViewController.h"
#include "app/account/signin/MyCollectingViewController.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/account/signin/PersonalDataViewController.h"
#include "app/account/signin/RegisterOneViewController.h"
#include "app/account/signin/ThirdBindController.h"
#include "app/account/signin/UserBindingMobileViewController.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/security/AccountSafety.h"
#include "app/account/signin/security/ChangePayPasswordViewController.h"
#include "app/account/signin/security/EndSefetyPassViewController.h"
#include "app/account/signin/security/OneSefetViewController.h"
#include "app/account/signin/security/PayPasswordViewController.h"
#include "app/account/signin/security/SeekBackPassWord.h"
#include "app/kit/nav/ScreenTable.h"

namespace {

// A missing key reads as false, so a screen cannot tell a flag left out from one set to false.
bool flagOf(const ScreenTable::Properties& properties, std::string_view key) {
    const base::Value* value = properties.find(key);
    return value != nullptr && value->boolValue();
}

// Missing and null both become no text, while any other value is given as its description, so a
// number arrives as its digits. This is wider than account_reply::textOf(), which gives no text
// for containers.
std::optional<std::string> textOf(const ScreenTable::Properties& properties, std::string_view key) {
    const base::Value* value = properties.find(key);
    if (value == nullptr || value->isNull()) return std::nullopt;
    return value->description();
}

// The opener puts the screen into a navigation controller of its own
// choosing, so it leaves the one init made.
std::shared_ptr<ui::ViewController> makeLoginScreen(const ScreenTable::Properties& properties) {
    auto screen = NewLoginViewController::init();
    screen->leaveOwnNavigationController();
    // Set only when the opener gives it; otherwise the screen keeps the value it has after init.
    // The flag below is written in either case, as false when it is absent.
    if (const base::Value* backType = properties.find("backType")) {
        screen->setBackType(static_cast<unsigned>(backType->intValue()));
    }
    screen->setIsComeFromTraffic(flagOf(properties, "isComeFromTraffic"));
    return screen;
}

std::shared_ptr<ui::ViewController> makeUserCentre(const ScreenTable::Properties&) {
    return UserCenterViewController::init();
}

std::shared_ptr<ui::ViewController> makeRegistration(const ScreenTable::Properties& properties) {
    auto screen = RegisterOneViewController::init();
    screen->setIsComeFromTraffic(flagOf(properties, "isComeFromTraffic"));
    screen->setIsComeFromThirdLogin(flagOf(properties, "isComeFromThirdLogin"));
    // Without a social sign-in these two are set to no text rather than to empty text, so the
    // screen can tell the cases apart.
    screen->setOpen_id(textOf(properties, "open_id"));
    screen->setBind_type(textOf(properties, "bind_type"));
    return screen;
}

std::shared_ptr<ui::ViewController> makeMobileBinding(const ScreenTable::Properties& properties) {
    auto screen = UserBindingMobileViewController::init();
    // As with "backType", a missing "loginType" leaves the screen's own value alone instead of
    // forcing it to 0.
    if (const base::Value* loginType = properties.find("loginType")) {
        screen->setLoginType(static_cast<int>(loginType->intValue()));
    }
    // The openers send different keys, and all three are written each time: those left out arrive
    // as no text or false.
    screen->setCheckUser(textOf(properties, "checkUser"));
    screen->setIsComeFromLogin(flagOf(properties, "isComeFromLogin"));
    screen->setStr_head_url(textOf(properties, "str_head_url"));
    return screen;
}

std::shared_ptr<ui::ViewController> makePayPasswordSetup(const ScreenTable::Properties& properties) {
    auto screen = PayPasswordViewController::init();
    screen->setIsfilm(flagOf(properties, "isfilm"));
    return screen;
}

std::shared_ptr<ui::ViewController> makePayPasswordChange(const ScreenTable::Properties& properties) {
    auto screen = ChangePayPasswordViewController::init();
    // Goes through textOf(), so the number may come as text or as a numeric value; without one the
    // screen gets no text.
    screen->setStr_mobilePhone(textOf(properties, "str_mobilePhone"));
    return screen;
}

std::shared_ptr<ui::ViewController> makePayPasswordRecovery(const ScreenTable::Properties& properties) {
    auto screen = SeekBackPassWord::init();
    screen->setStr_mobilePhone(textOf(properties, "str_mobilePhone"));
    return screen;
}

}  // namespace

// The names are the keys openers use, so changing one here cuts off whoever opens the screen by
// it. The makers that read several properties are named functions above; most of the others are
// written in place.
void registerAccountScreens() {
    ScreenTable::registerMaker("NewLoginViewController", makeLoginScreen);
    // The same text that popToFirstUserCentre() compares with a screen's class name, so the two
    // have to change together.
    ScreenTable::registerMaker("UserCenterViewController", makeUserCentre);
    ScreenTable::registerMaker("RegisterOneViewController", makeRegistration);
    // The stated return type turns the concrete pointer from init() into the base pointer, which
    // gives the lambda the same signature as the named makers. The lambdas below do the same.
    ScreenTable::registerMaker("PersonalDataViewController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return PersonalDataViewController::init();
                               });
    ScreenTable::registerMaker("ThirdBindController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   // Made with an empty nib name, where the other makers call
                                   // init().
                                   return ThirdBindController::initWithNibName({});
                               });
    ScreenTable::registerMaker("ClauseWebViewController",
                               [](const ScreenTable::Properties& properties) -> std::shared_ptr<ui::ViewController> {
                                   auto screen = ClauseWebViewController::init();
                                   // Here a missing or null address becomes the empty text, unlike
                                   // the other text properties, which are passed on as no text.
                                   screen->setUrl_string(textOf(properties, "url_string").value_or(""));
                                   return screen;
                               });
    ScreenTable::registerMaker("ChangeDataViewController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return ChangeDataViewController::init();
                               });
    ScreenTable::registerMaker("UserBindingMobileViewController", makeMobileBinding);
    ScreenTable::registerMaker("PayPasswordViewController", makePayPasswordSetup);
    ScreenTable::registerMaker("ChangePayPasswordViewController", makePayPasswordChange);
    ScreenTable::registerMaker("EndSefetyPassViewController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return EndSefetyPassViewController::init();
                               });
    ScreenTable::registerMaker("AccountSafety", [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
        return AccountSafety::init();
    });
    ScreenTable::registerMaker("OneSefetViewController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return OneSefetViewController::init();
                               });
    // Takes the same "str_mobilePhone" key as the pay-password change, but through a maker of its
    // own, since the two create different screens.
    ScreenTable::registerMaker("SeekBackPassWord", makePayPasswordRecovery);
    ScreenTable::registerMaker("MyCollectingViewController",
                               [](const ScreenTable::Properties&) -> std::shared_ptr<ui::ViewController> {
                                   return MyCollectingViewController::init();
                               });
}
