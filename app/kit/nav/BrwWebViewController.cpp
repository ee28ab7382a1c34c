/*
 * Shows one web page in a navigation controller and keeps the surrounding controls in step with
 * it. loadView creates the web view, starts the request and sets up the bar; the web view's
 * callbacks then switch the network indicator and rebuild the toolbar. Toolbar buttons act on the
 * web view, and their effect on the page comes back through the same callbacks. The page kind and
 * the address are read in loadView, so they must be set before the view is first loaded.
 */
#include "app/kit/nav/BrwWebViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ViewControllerCustom.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"

namespace {

// The indicator belongs to the whole application, not to this screen, so each path that ends a
// load here has to turn it off again.
void setActivityIndicator(bool visible) { ui::Application::shared().setNetworkActivityIndicatorVisible(visible); }

}  // namespace

std::shared_ptr<BrwWebViewController> BrwWebViewController::initWithAddress(std::string_view address) {
    return initWithURL(net::URL::withString(address));
}

std::shared_ptr<BrwWebViewController> BrwWebViewController::initWithURL(std::optional<net::URL> url) {
    std::shared_ptr<BrwWebViewController> screen(new BrwWebViewController());
    // An address that could not be parsed arrives here as an empty optional and is kept that way;
    // loadView still builds a request from it.
    screen->url_ = std::move(url);
    // The field itself starts at 0. Any value other than 0 makes updateToolbarItems lead with a
    // fixed 45-point space instead of a flexible one.
    screen->availableActions_ = 3;
    return screen;
}

BrwWebViewController::~BrwWebViewController() {
    // The web view is shared and may outlive this screen, so it is detached first. The indicator
    // is cleared as well, because a load still running would have no delegate left to report its
    // end.
    if (mainWebView_) mainWebView_->setDelegate({});
    setActivityIndicator(false);
}

std::string BrwWebViewController::titleForPage(std::int32_t isComeWhere) {
    // isComeWhere_ starts at 0, so a screen whose caller sets no kind gets the default title.
    switch (isComeWhere) {
        case 1: return "产品公告";
        case 2: return "找回密码";
        case 3: return "阅读条款";
        default: return "车险计算";
    }
}

// ---- view ----

void BrwWebViewController::loadView() {
    mainWebView_ = web::WebView::create(ui::Screen::mainScreen().bounds());
    // Needs the screen to be owned by a shared_ptr already, which both factories ensure. The
    // delegate is weak, so the web view does not keep its own screen alive.
    mainWebView_->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<BrwWebViewController>()));
    mainWebView_->setScalesPageToFit(true);
    mainWebView_->loadRequest(net::URLRequest(url_));
    setView(mainWebView_);

    auto navigation = navigationController();
    if (navigation) navigation->toolbar()->setTintColor(kit::houseBlue());
    ViewControllerCustom::customTitleSubway(*this, titleForPage(isComeWhere_));
    // The house tint is applied only where the status bar overlaps; backPressed tests the same
    // condition when it hands the bar back to the other screens.
    if (navigation && kit::statusBarOverlaps()) navigation->navigationBar()->setTintColor(kit::houseBlue());
    navigationItem()->setLeftBarButtonItem(
        ViewControllerCustom::leftBarItemDetailSyleButtonTarget(
            BarTarget(sharedFromThis<BrwWebViewController>(), &BrwWebViewController::backPressed)));
}

void BrwWebViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    updateToolbarItems();
}

void BrwWebViewController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    // Drops the web view and the cached items together. The item getters create new ones on the
    // next call, and the actions do nothing while there is no web view.
    mainWebView_.reset();
    backItem_.reset();
    forwardItem_.reset();
    refreshItem_.reset();
    stopItem_.reset();
}

void BrwWebViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
    // The toolbar belongs to the navigation controller and is shared with its other screens, so it
    // is shown here and hidden again in viewWillDisappear. On other idioms this screen leaves its
    // visibility alone.
    if (ui::DeviceProfile::current().idiom == ui::UserInterfaceIdiom::Phone) {
        if (auto navigation = navigationController()) {
            navigation->setToolbarHidden(false, animated ? ui::Animated::Yes : ui::Animated::No);
        }
    }
}

void BrwWebViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
    if (ui::DeviceProfile::current().idiom == ui::UserInterfaceIdiom::Phone) {
        if (auto navigation = navigationController()) {
            navigation->setToolbarHidden(true, animated ? ui::Animated::Yes : ui::Animated::No);
        }
    }
}

// ---- toolbar ----

ui::BarButtonItemPtr BrwWebViewController::makeArrowItem(const char* imageName,
                                                         void (BrwWebViewController::*action)()) {
    auto item = ui::BarButtonItem::createWithImage(ui::Image::imageNamed(imageName), ui::BarButtonItemStyle::Plain);
    item->setTarget(sharedFromThis<BrwWebViewController>(), action);
    // Equal and opposite insets move the image 2 points down without changing its height: the top
    // edge goes down by 2 and so does the bottom.
    item->setImageInsets(ui::EdgeInsets{2, 0, -2, 0});
    item->setWidth(kArrowWidth);
    return item;
}

ui::BarButtonItemPtr BrwWebViewController::backBarButtonItem() {
    // Cached so that updateToolbarItems can enable or disable the same button each time it
    // rebuilds the toolbar.
    if (!backItem_) backItem_ = makeArrowItem("back.png", &BrwWebViewController::goBackClicked);
    return backItem_;
}

ui::BarButtonItemPtr BrwWebViewController::forwardBarButtonItem() {
    if (!forwardItem_) forwardItem_ = makeArrowItem("forward.png", &BrwWebViewController::goForwardClicked);
    return forwardItem_;
}

ui::BarButtonItemPtr BrwWebViewController::refreshBarButtonItem() {
    if (!refreshItem_) {
        refreshItem_ = ui::BarButtonItem::createWithSystemItem(ui::BarButtonSystemItem::Refresh);
        refreshItem_->setTarget(sharedFromThis<BrwWebViewController>(), &BrwWebViewController::reloadClicked);
    }
    return refreshItem_;
}

ui::BarButtonItemPtr BrwWebViewController::stopBarButtonItem() {
    if (!stopItem_) {
        stopItem_ = ui::BarButtonItem::createWithSystemItem(ui::BarButtonSystemItem::Stop);
        stopItem_->setTarget(sharedFromThis<BrwWebViewController>(), &BrwWebViewController::stopClicked);
    }
    return stopItem_;
}

void BrwWebViewController::updateToolbarItems() {
    // Without a web view all three states are false, which gives disabled arrows and the reload
    // button.
    const bool canGoBack = mainWebView_ && mainWebView_->canGoBack();
    const bool canGoForward = mainWebView_ && mainWebView_->canGoForward();
    const bool loading = mainWebView_ && mainWebView_->isLoading();
    backBarButtonItem()->setEnabled(canGoBack);
    forwardBarButtonItem()->setEnabled(canGoForward);
    // Reload and stop share one place. During a load the array holds the stop item, and the next
    // update after the load puts reload back.
    auto reloadOrStop = loading ? stopBarButtonItem() : refreshBarButtonItem();

    ui::BarButtonItemPtr leading;
    if (availableActions_ != 0) {
        leading = ui::BarButtonItem::createWithSystemItem(ui::BarButtonSystemItem::FixedSpace);
        leading->setWidth(kLeadingSpace);
    } else {
        leading = ui::BarButtonItem::createWithSystemItem(ui::BarButtonSystemItem::FlexibleSpace);
    }
    // Makes a new spacer on each call, so the three flexible gaps are separate items.
    auto flexible = [] { return ui::BarButtonItem::createWithSystemItem(ui::BarButtonSystemItem::FlexibleSpace); };
    setToolbarItems({leading, backBarButtonItem(), flexible(), forwardBarButtonItem(), flexible(), reloadOrStop,
                     flexible()});
}

// ---- actions ----

void BrwWebViewController::goBackClicked() {
    // The arrows are not refreshed here; that happens when the web view reports the start and end
    // of the resulting load.
    if (mainWebView_) mainWebView_->goBack();
}

void BrwWebViewController::goForwardClicked() {
    if (mainWebView_) mainWebView_->goForward();
}

void BrwWebViewController::reloadClicked() {
    if (mainWebView_) mainWebView_->reload();
}

void BrwWebViewController::stopClicked() {
    if (mainWebView_) mainWebView_->stopLoading();
    // Resets the indicator and the toolbar at once instead of waiting for the web view to report
    // the stopped load.
    setActivityIndicator(false);
    updateToolbarItems();
}

void BrwWebViewController::doneButtonClicked() { dismissViewControllerAnimated(ui::Animated::Yes); }

void BrwWebViewController::customNavigationBackground(const std::string& imageName) {
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setBackgroundImage(ui::Image::imageNamed(imageName), ui::BarMetrics::Default);
    }
}

void BrwWebViewController::backPressed() {
    auto navigation = navigationController();
    // Restores the bar before leaving, since the screen underneath uses the same one: a tint where
    // the status bar overlaps, a background image elsewhere.
    if (kit::statusBarOverlaps()) {
        if (navigation) navigation->navigationBar()->setTintColor(kit::skyBlue());
    } else {
        customNavigationBackground("Public-NarBar-Image.png");
    }
    // selectBool_ must match how the screen was shown. When it is false and there is no navigation
    // controller, the screen stays where it is.
    if (selectBool_) {
        dismissViewControllerAnimated(ui::Animated::Yes);
    } else if (navigation) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    }
}

// ---- web view ----

void BrwWebViewController::webViewDidStartLoad(web::WebView&) {
    setActivityIndicator(true);
    updateToolbarItems();
}

void BrwWebViewController::webViewDidFinishLoad(web::WebView& view) {
    setActivityIndicator(false);
    // The page's own title takes over from the one chosen by page kind, and is read again after
    // each finished load.
    navigationItem()->setTitle(view.stringByEvaluatingJavaScriptFromString("document.title"));
    updateToolbarItems();
}

void BrwWebViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) {
    setActivityIndicator(false);
    updateToolbarItems();
}

void BrwWebViewController::mailComposeController(sdk::MailComposeViewController&, sdk::MailComposeResult,
                                                 const std::optional<fnd::Error>&) {
    dismissViewControllerAnimated(ui::Animated::Yes);
}
