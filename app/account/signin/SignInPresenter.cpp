/*
 * Creates the sign-in screen, applies the caller's options and only then presents it, so they are
 * in force when it appears.
 */
#include "app/account/signin/SignInPresenter.h"

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/ModalNavigation.h"

namespace account {

std::shared_ptr<NewLoginViewController> presentSignIn(const std::shared_ptr<ui::ViewController>& presenter,
                                                      SignInPresentation how) {
    if (!presenter) return nullptr;
    auto login = NewLoginViewController::init();
    // The presentation's navigation controller holds the screen; it lives
    // in one stack at a time.
    login->leaveOwnNavigationController();
    login->setBackType(NewLoginViewController::kBackDismiss);
    login->setIsComeFromTraffic(how.featureLayout);
    if (how.sizedToPresenter) {
        // Only the size is taken: a presenter's view of 320 by 504 gives the frame (0, 0, 320,
        // 504), wherever that view lies.
        const ui::Size size = presenter->view()->bounds().size;
        login->view()->setFrame(ui::Rect(0, 0, size.width, size.height));
    }
    // An empty function is not handed over, so the screen's own setting stays.
    if (how.afterSignIn) login->setRefershWeb(std::move(how.afterSignIn));
    kit::presentInNavigation(login, presenter);
    return login;
}

}  // namespace account
