/*
 * Shows a web page under a bar chosen by page kind and filters the links the page tries to open.
 * viewDidLoad builds the bar, the web view and the HUD; viewDidAppear then starts the load, so the
 * request is sent again on each appearance. The web view's callbacks hide the HUD, while the link
 * filter decides whether an address loads here, goes to the system or opens the login screen.
 * Kind, name and isComeFromCen shape the bar only while it is being built, so they must be set
 * before the view loads.
 */
#include "app/kit/nav/LoadingNextViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/ViewControllerCustom.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "platform/net/URLCache.h"
#include "platform/net/URLError.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The own bar is laid out for a fixed 320-point width.
constexpr double kOwnBarWidth = 320;

// The domain is compared as well as the code, because the same number can mean something else in
// another error domain.
bool isCancellation(const fnd::Error& error) {
    return error.domain == net::kURLErrorDomain && error.code == net::kURLErrorCancelled;
}

}  // namespace

std::shared_ptr<LoadingNextViewController> LoadingNextViewController::initWithNibName(std::string nibName) {
    return std::shared_ptr<LoadingNextViewController>(new LoadingNextViewController(std::move(nibName)));
}

// ---- view ----

void LoadingNextViewController::viewDidLoad() {
    // Every page of this screen is fetched fresh.
    net::URLCache::sharedURLCache().removeAllCachedResponses();
    // The cache emptied above is the shared one, so other users of that cache lose their stored
    // responses too.
    auto root = view();
    root->setBackgroundColor(ui::Color::grey255(239));

    // Either helper installs its bar and returns the room left for the page. An empty or unknown
    // kind takes the platform bar.
    const ui::Rect webFrame = differ_ == "1" || differ_ == "3" ? buildOwnBar() : usePlatformBar();

    webview_ = web::WebView::create(webFrame);
    webview_->setName("page");
    webview_->setBackgroundColor(ui::Color::grey255(239));
    webview_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    webview_->setScalesPageToFit(true);
    webview_->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<LoadingNextViewController>()));
    webview_->scrollView()->setShowsVerticalScrollIndicator(false);
    root->addSubview(webview_);

    progress_ = sdk::ProgressHUD::create(ui::Rect(0, 44, kOwnBarWidth, root->bounds().size.height - 44));
    progress_->setLabelText(kLoadingText);
    // Added after the web view so that the HUD is drawn above the page. It starts 44 points down:
    // in a root 480 points high it covers the lower 436.
    root->addSubview(progress_);

    ui::ViewController::viewDidLoad();
}

ui::Rect LoadingNextViewController::buildOwnBar() {
    auto root = view();
    const double top = kit::statusBarOffset();
    // The bar reaches up behind the status bar, while the title and back button start at top and
    // stay clear of it.
    const double barHeight = top + kit::kBarHeight;

    auto bar = ui::ImageView::create(ui::Rect(0, 0, kOwnBarWidth, barHeight));
    bar->setName("ownBar");
    if (isComeFromCen_) {
        bar->setBackgroundColor(kit::skyBlue());
    } else {
        bar->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    }
    root->addSubview(bar);

    // Kind "1" gets the same bar and back button but no title.
    if (differ_ == "3") {
        auto title = ui::Label::create(ui::Rect(0, top, kOwnBarWidth, kit::kBarHeight));
        title->setName("ownBarTitle");
        title->setText(name_);
        title->setBackgroundColor(ui::Color::clearColor());
        title->setTextColor(isComeFromCen_ ? ui::Color::whiteColor() : kit::skyBlue());
        title->setFont(ui::Font::boldSystemFontOfSize(20));
        title->setTextAlignment(ui::TextAlignment::Center);
        root->addSubview(title);
    }

    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setName("ownBarBack");
    back->setFrame(ui::Rect(0, top, 50, kit::kBarHeight));
    back->setImage(ui::Image::imageNamed(isComeFromCen_ ? "Public-BackBtn.png" : "Public_navDetailBack_Image.png"),
                   ui::ControlState::Normal);
    back->setImage(
        ui::Image::imageNamed(isComeFromCen_ ? "Public-BackBtnON.png" : "Public_navDetailBack_ImageON.png"),
        ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<LoadingNextViewController>(), &LoadingNextViewController::goUpView,
                    ui::ControlEvent::TouchUpInside);
    root->addSubview(back);

    // The page takes what the bar leaves. With a bar of 64 points in a root of 480, it starts at
    // 64 and is 416 high.
    return ui::Rect(0, barHeight, kOwnBarWidth, root->bounds().size.height - barHeight);
}

ui::Rect LoadingNextViewController::usePlatformBar() {
    // Kinds other than "2" keep whatever title the navigation item already has; only the back
    // button is set for them.
    if (differ_ == "2") ViewControllerCustom::customTitle(*this, kTipsTitle);
    navigationItem()->setLeftBarButtonItem(ViewControllerCustom::leftBarItemNewSyleButtonTarget(
        BarTarget(sharedFromThis<LoadingNextViewController>(), &LoadingNextViewController::popView)));
    return view()->bounds();
}

void LoadingNextViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void LoadingNextViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Loading waits until the screen is visible, by which time viewDidLoad has made the web view
    // and the HUD.
    loadRequest();
}

void LoadingNextViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

// ---- loading ----

void LoadingNextViewController::loadRequest() {
    // A link takes precedence over a request set by the caller and replaces it. The request is
    // rebuilt from the untouched link_ on each call, so a reload signs the plain link afresh and
    // does not add to an address that is already signed.
    if (link_) urlRequest_ = net::URLRequest(net::URL::withString(WebLinkPolicy::signedLink(*link_)));
    // Nothing to load: no HUD that no finished load would ever hide.
    if (!urlRequest_ || !webview_) return;
    webview_->loadRequest(*urlRequest_);
    // Needs no check of its own: progress_ is created in viewDidLoad together with webview_, which
    // was tested above.
    progress_->show(ui::Animated::Yes);
}

void LoadingNextViewController::webViewDidFinishLoad(web::WebView&) {
    if (progress_) progress_->hide(ui::Animated::Yes);
}

void LoadingNextViewController::didFailLoadWithError(web::WebView&, const fnd::Error& error) {
    // A cancelled load was replaced by another one (or handed off), whose
    // end hides the HUD; any other failure ends the waiting here.
    if (isCancellation(error)) return;
    if (progress_) progress_->hide(ui::Animated::Yes);
}

// ---- leaving ----

void LoadingNextViewController::popView() {
    // A screen that was pushed has a navigation controller to pop from; one that was presented
    // alone skips this and relies on the dismissal below.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void LoadingNextViewController::goUpView() {
    // Changes the flag only. The bar's colours and images were chosen in buildOwnBar and are not
    // redrawn.
    isComeFromCen_ = false;
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- the link filter ----

bool LoadingNextViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                           web::NavigationType) {
    // A request without a URL is treated as an empty address, so the tests below always have a
    // string to work on. Their order matters, as the first match decides.
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    // Tested before the hand-off, so an App Store address loads in the web view and never reaches
    // the allow-list.
    if (WebLinkPolicy::isAppStoreAddress(address)) return true;
    // A match ends the load in either case: an address that the allow-list refuses is neither
    // opened by the system nor shown in the page.
    if (auto target = WebLinkPolicy::handOffAddress(address)) {
        // Only allow-listed schemes reach the system; the page stays either way.
        if (WebLinkPolicy::mayHandOff(*target)) ui::Application::shared().openURL(*target);
        return false;
    }
    // Searching backwards from position 0 can match only at the start, so an address that merely
    // contains the marker further on loads as an ordinary page.
    if (address.rfind(WebLinkPolicy::kLoginMarker, 0) == 0) {
        openLoginScreen();
        return false;
    }
    return true;
}

void LoadingNextViewController::openLoginScreen() {
    auto navigation = navigationController();
    // Without a navigation controller there is nowhere to push the login screen. The caller still
    // refuses the load, so the current page stays.
    if (!navigation) return;
    // The sign-in screen lives above the kit: it comes from the screen table,
    // told to pop itself when done (backType 1).
    navigation->pushViewController(ScreenTable::makeScreen("NewLoginViewController", {{"backType", std::int64_t{1}}}),
                                   ui::Animated::Yes);
}
