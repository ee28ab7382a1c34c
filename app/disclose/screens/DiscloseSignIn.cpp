#include "app/disclose/screens/DiscloseSignIn.h"

#include "app/account/signin/NewLoginViewController.h"
#include "platform/ui/controllers/NavigationController.h"

void presentDiscloseSignIn(ui::ViewController& presenter, DiscloseSignInLayout layout) {
    auto login = NewLoginViewController::init();
    // A navigation controller of this call's own making, so that nothing
    // but the presentation holds the pair.
    login->leaveOwnNavigationController();
    if (layout == DiscloseSignInLayout::Presented) {
        login->setIsComeFromTraffic(true);
        const ui::Size size = presenter.view()->bounds().size;
        login->view()->setFrame(ui::Rect(0, 0, size.width, size.height));
    }
    login->setBackType(NewLoginViewController::kBackDismiss);
    auto navigation = ui::NavigationController::create(login);
    navigation->setNavigationBarHidden(true);
    presenter.presentViewController(navigation, ui::Animated::Yes);
}
