/*
 * Shows a single web page below a title bar with a back button. viewDidLoad() builds the bar and
 * the web view and loads urlString_ at once, so the address has to be set before the view loads.
 */
#include "app/account/signin/ClauseWebViewController.h"

#include "app/account/signin/AccountScreenFrame.h"
#include "platform/net/URLRequest.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/web/WebView.h"

std::shared_ptr<ClauseWebViewController> ClauseWebViewController::init() {
    return std::shared_ptr<ClauseWebViewController>(new ClauseWebViewController());
}

void ClauseWebViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // buildBar() draws the screen's own bar, so the navigation controller's bar is hidden to avoid
    // showing two.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildBar();
    const double height = view()->bounds().size.height;
    // The top moves down by the bar's height and the height shrinks by the same amount, so the
    // page ends at the view's bottom edge.
    iWebView_ = web::WebView::create(ui::Rect(0, kBarHeight, kBarWidth, height - kBarHeight));
    iWebView_->setName("iWebView");
    view()->addSubview(iWebView_);
    iWebView_->loadRequest(net::URLRequest(net::URL::withString(urlString_)));
}

void ClauseWebViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void ClauseWebViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void ClauseWebViewController::buildBar() {
    account_frame::buildOrderTitleBar(*view(), kTitle, 20)
        ->addTarget(sharedFromThis<ClauseWebViewController>(), &ClauseWebViewController::backButtonPressed,
                    ui::ControlEvent::TouchUpInside);
}

void ClauseWebViewController::backButtonPressed(ui::Button&) {
    // Without a navigation controller the tap does nothing.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}
