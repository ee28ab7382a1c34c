/*
 * Sets up a fresh login screen completely before presenting it, so its way back and its callback
 * are in place once it shows.
 */
#include "app/news/detail/SignInPrompt.h"

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/ModalNavigation.h"

void presentSignIn(const std::shared_ptr<ui::ViewController>& presenter, std::function<void()> afterSignIn) {
    auto login = NewLoginViewController::init();
    login->setBackType(NewLoginViewController::kBackDismiss);
    login->setIsComeFromTraffic(true);
    if (afterSignIn) login->setRefershWeb(std::move(afterSignIn));
    kit::presentInNavigation(login, presenter);
}
