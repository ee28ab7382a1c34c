/*
 * Runs one web page inside a native screen and steers it by the addresses it asks to load.
 * viewDidLoad measures the status bar, builds the bar and the web view, and starts the first load.
 * Later requests pass shouldStartLoadWithRequest, which either turns them into a native action or
 * records them in currentRequestUrl_ and lets them load. That address then serves both signing in
 * and the retry after a failure. lognBool_ carries a pending sign-in to the next appearance, and
 * backBool_ keeps failures quiet once closing has begun.
 */
#include "app/shell/web/MutableOprationWebViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QV_KT_ErrorView.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/RequestParameterModel.h"
#include "app/network/ServerSettings.h"
#include "app/shell/web/ModulePages.h"
#include "platform/base/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLError.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/views/Button.h"

namespace {

// A page's own failure code that the module does not show.
constexpr std::int64_t kIgnoredFrameFailure = 102;

}  // namespace

// The constructor is protected, so screens are made here and are owned by a shared pointer from
// the start. viewDidLoad depends on that, because it calls sharedFromThis.
std::shared_ptr<MutableOprationWebViewController> MutableOprationWebViewController::create() {
    return std::shared_ptr<MutableOprationWebViewController>(new MutableOprationWebViewController());
}

std::string MutableOprationWebViewController::clientLoginScript(const std::string& pageAddress,
                                                                const std::string& userId,
                                                                const std::string& nickname) {
    // The client's password goes only to the health service's own pages.
    const std::string healthHost = ServerSettings::value(ServerSettings::kHealthHost);
    // The slash belongs to the test: without it, a longer host name that merely begins with the
    // configured text would match too. The comparison is by exact text, so the setting and the
    // page address must agree in case.
    if (pageAddress.rfind(healthHost + "/", 0) != 0) return {};
    using module_pages::javaScriptLiteral;
    return base::format("clientLogin(%@,%@,%@,%@);",
                        javaScriptLiteral(ServerSettings::value(ServerSettings::kHealthClientId)),
                        javaScriptLiteral(ServerSettings::value(ServerSettings::kHealthClientPassword)),
                        javaScriptLiteral(userId), javaScriptLiteral(nickname));
}

void MutableOprationWebViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    // This has to be set before the bar is built and the page is placed, as both read it as their
    // top offset.
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    if (kit::statusBarOverlaps()) root->addSubview(module_pages::makeStatusStrip());
    bulidNavBarView();

    const double height = root->bounds().size.height;
    // With a status offset of 20, type 1 starts the page at 64, below the bar; other types start
    // it at 20 and the bar stays hidden.
    const double top = navType_ == 1 ? navBarView_->frame().size.height : ios7Hight_;
    webview_ = module_pages::makeWebView(ui::Rect(0, top, 320, height - top),
                                         std::weak_ptr<web::WebViewDelegate>(
                                             sharedFromThis<MutableOprationWebViewController>()));
    root->addSubview(webview_);

    // Web views made from now on (not this page's) send the module's agent.
    fnd::UserDefaults::standardUserDefaults()->registerDefaults(base::Dictionary{{"UserAgent", kUserAgent}});
    webview_->loadRequest(net::URLRequest(net::URL::withString(requestUrl_)));
    progress_ = sdk::ProgressHUD::initWithView(root);
    progress_->setName("progress");
    root->addSubview(progress_);
}

void MutableOprationWebViewController::bulidNavBarView() {
    std::shared_ptr<ui::Button> back;
    navBarView_ = module_pages::makeSkyBar(320, ios7Hight_, back);
    back->addTarget(sharedFromThis<MutableOprationWebViewController>(),
                    &MutableOprationWebViewController::backButtonPressed, ui::ControlEvent::TouchUpInside);
    // The bar is built for every type, because didFailLoadWithError reveals it even where it
    // normally stays hidden.
    navBarView_->setHidden(navType_ != 1);
    view()->addSubview(navBarView_);
}

void MutableOprationWebViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    if (!lognBool_) return;
    // Cleared before signing, so one request for sign-in is answered at one appearance. If the
    // user came back without signing in, signPageIn finds no user and does nothing.
    lognBool_ = false;
    signPageIn(currentRequestUrl_);
}

void MutableOprationWebViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Asks for the user afresh on each call and does nothing without one. An empty script means that
// the page is not entitled to the login, so nothing is run in it.
void MutableOprationWebViewController::signPageIn(const std::string& pageAddress) {
    auto user = InforResource::signedInUser();
    if (!user || !webview_) return;
    const std::string script = clientLoginScript(pageAddress, user->userId, user->nickname.value_or(""));
    if (!script.empty()) webview_->stringByEvaluatingJavaScriptFromString(script);
}

void MutableOprationWebViewController::openSignIn() {
    // Remembers that the page is waiting; viewWillAppear picks this up when the sign-in screen has
    // gone.
    lognBool_ = true;
    account::presentSignIn(sharedFromThis<MutableOprationWebViewController>());
}

bool MutableOprationWebViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                                  web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    // Both conventions look at the end of the whole address, so "closewin.html?x=1" would load as
    // an ordinary page.
    if (module_pages::endsWith(address, "closewin.html")) {
        backButtonPressed();
        return false;
    }
    if (module_pages::endsWith(address, "login.html")) {
        if (InforResource::signedInUser()) {
            // Since "login.html" is refused before the address is recorded, currentRequestUrl_
            // still names the page that asked, and that is the page to sign in.
            signPageIn(currentRequestUrl_);
        } else {
            openSignIn();
        }
        return false;
    }
    // The new page has not loaded yet, so the script still runs in the one being left.
    webview_->stringByEvaluatingJavaScriptFromString("unload_fix()");
    currentRequestUrl_ = address;
    return true;
}

void MutableOprationWebViewController::webViewDidStartLoad(web::WebView&) { progress_->show(ui::Animated::Yes); }

void MutableOprationWebViewController::webViewDidFinishLoad(web::WebView&) {
    progress_->hide(ui::Animated::Yes);
    // Takes away the bar that an earlier failure revealed, once a load succeeds.
    if (navType_ != 1) navBarView_->setHidden(true);
}

void MutableOprationWebViewController::didFailLoadWithError(web::WebView&, const fnd::Error& error) {
    progress_->hide(ui::Animated::Yes);
    if (backBool_) return;
    // A load replaced by the next one is not a failure of the page.
    if (error.domain == net::kURLErrorDomain && error.code == net::kURLErrorCancelled) return;
    // The web view was added after the bar and may cover it, so the bar has to be raised as well
    // as shown.
    view()->bringSubviewToFront(navBarView_);
    navBarView_->setHidden(false);
    const bool online = ReachabilityManager::sharedInstance()->status();
    // The code is ignored only while online; offline, the same code still leads to the no-network
    // view.
    if (online && error.code == kIgnoredFrameFailure) return;
    // errorView_ is weak, so a view that has already gone needs no cleanup; one still showing is
    // replaced rather than covered by a second.
    if (auto shown = errorView_.lock()) shown->removeFromSuperview();
    RequestParameterModel model;
    model.navType = 0;
    // The error view receives action names, not functions; its buttons come back through
    // performAction, with this screen as the target.
    model.setErrorRefreshSelect(std::string(kRetryAction), base::Value(), std::string(kCloseAction), base::Value(),
                                std::static_pointer_cast<ActionTarget>(sharedFromThis<MutableOprationWebViewController>()));
    errorView_ = QV_displayView::displayErrorViewWhModel(model, online ? QV_KT_ErrorView::kRequestFailed
                                                                        : QV_KT_ErrorView::kNoNetwork);
}

void MutableOprationWebViewController::backButtonPressed() {
    // Set before the dismissal, so that a load failing while the screen closes raises no error
    // view.
    backBool_ = true;
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void MutableOprationWebViewController::errorRefreshCurrentRequest() {
    webview_->loadRequest(net::URLRequest(net::URL::withString(currentRequestUrl_)));
}

bool MutableOprationWebViewController::respondsToAction(std::string_view action) const {
    // The names accepted here must match the branches of performAction.
    return action == kRetryAction || action == kCloseAction;
}

void MutableOprationWebViewController::performAction(std::string_view action, const base::Value&) {
    if (action == kRetryAction) {
        errorRefreshCurrentRequest();
    } else if (action == kCloseAction) {
        backButtonPressed();
    }
}
