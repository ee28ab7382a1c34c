/*
 * Drives five screens that each show one web page: a payment page, a market, a game centre, a film
 * page and a plain browser. Four of them start their load in viewDidLoad, while the game centre
 * loads on each appearance. The payment, market and game pages look at navigations first and use
 * certain addresses as signals to close the screen or leave for another application. The browser
 * page gets its views from a builder registered by name, which fills the owner's fields before
 * viewDidLoad uses them. Page-view logging is opened and closed under the same className() on all
 * five.
 */
#include "app/shell/web/WebModuleScreens.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVTitleBarView.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/network/ServerSettings.h"
#include "app/shell/ShellPictures.h"
#include "app/shell/web/ModulePages.h"
#include "app/shell/web/WebBridgeRequest.h"
#include "app/storage/QVDataSingleton.h"
#include "app/util/TextURLConversions.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"

namespace {

constexpr double kModuleIndicatorSize = 20;

// The page loads below all get their request here, so they keep the defaults of net::URLRequest; a
// timeout or header added here would reach every one of them.
net::URLRequest requestFor(const std::string& address) { return net::URLRequest(net::URL::withString(address)); }

std::shared_ptr<ui::ActivityIndicatorView> grayIndicator(const ui::Rect& frame) {
    auto indicator = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    indicator->setName("waiting");
    indicator->setFrame(frame);
    return indicator;
}

}  // namespace

// ---- the public payment page ----

std::shared_ptr<PublicWebViewController> PublicWebViewController::create() {
    return std::shared_ptr<PublicWebViewController>(new PublicWebViewController());
}

void PublicWebViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const double offset = kit::statusBarOffset();
    if (kit::statusBarOverlaps()) root->addSubview(module_pages::makeStatusStrip());
    double top = 0;
    // With any other navType_ no bar is made, top stays 0 and the page gets the full height. There
    // is then no back button, and the page closes the screen by navigating to an address ending in
    // close.html.
    if (navType_ == 1) {
        std::shared_ptr<ui::Button> back;
        // makeSkyBar hands the button back through its last argument, and the next line uses it
        // without a check.
        navBarView_ = module_pages::makeSkyBar(320, offset, back);
        back->addTarget(sharedFromThis<PublicWebViewController>(), &PublicWebViewController::backButtonPressed,
                        ui::ControlEvent::TouchUpInside);
        root->addSubview(navBarView_);
        top = navBarView_->frame().size.height;
    }
    // The web view gets only a weak reference to the controller, so the two do not keep each other
    // alive. sharedFromThis needs an existing shared owner, which is why instances come from
    // create().
    webview_ = module_pages::makeWebView(ui::Rect(0, top, 320, root->bounds().size.height - top),
                                         std::weak_ptr<web::WebViewDelegate>(sharedFromThis<PublicWebViewController>()));
    root->addSubview(webview_);
    webview_->loadRequest(requestFor(requestUrl_));
}

void PublicWebViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void PublicWebViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void PublicWebViewController::backButtonPressed() { dismissViewControllerAnimated(ui::Animated::Yes); }

bool PublicWebViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                         web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    if (!module_pages::endsWith(address, "close.html")) return true;
    backButtonPressed();
    return false;
}

// ---- the application market ----

std::shared_ptr<QVYingYongViewController> QVYingYongViewController::create() {
    return std::shared_ptr<QVYingYongViewController>(new QVYingYongViewController());
}

void QVYingYongViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    auto root = view();
    const double height = root->bounds().size.height;
    // The offset is taken off the height as well, so the page still ends at the root's lower edge.
    // With a height of 568 and an offset of 20, it starts at 20 and is 548 high.
    webview_ = module_pages::makeWebView(ui::Rect(0, ios7Hight_, kit::screenWidth(), height - ios7Hight_),
                                         std::weak_ptr<web::WebViewDelegate>(sharedFromThis<QVYingYongViewController>()));
    root->addSubview(webview_);
    // Centred across the screen: a width of 320 gives x = (320 - 20) / 2 = 150. Vertically its
    // middle lies above the root's middle, by half of the bar height plus ios7Hight_.
    waitingIndicator_ = grayIndicator(ui::Rect((kit::screenWidth() - kModuleIndicatorSize) / 2,
                                               (height - kModuleIndicatorSize - kit::kBarHeight - ios7Hight_) / 2,
                                               kModuleIndicatorSize, kModuleIndicatorSize));
    root->addSubview(waitingIndicator_);
    // Loading comes last because the start and finish callbacks use waitingIndicator_ without a
    // check.
    refreshWebView(requestUrl_);
}

void QVYingYongViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVYingYongViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Needs the web view made in viewDidLoad, so it must not be called before the view has loaded.
void QVYingYongViewController::refreshWebView(const std::string& address) { webview_->loadRequest(requestFor(address)); }

bool QVYingYongViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                          web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    // An ordinary address parses to nothing and skips this branch, as does a bridge request with
    // another action. "/action.php?data=%7B%22action%22%3A%22close%22%7D" decodes to
    // {"action":"close"} and dismisses the screen.
    if (auto bridge = WebBridgeRequest::parse(address); bridge && bridge->action == "close") {
        waitingIndicator_->stopAnimating();
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
    return true;
}

void QVYingYongViewController::webViewDidStartLoad(web::WebView&) { waitingIndicator_->startAnimating(); }

void QVYingYongViewController::webViewDidFinishLoad(web::WebView&) { waitingIndicator_->stopAnimating(); }

// ---- the game centre ----

std::shared_ptr<GameCenterWebViewController> GameCenterWebViewController::create() {
    return std::shared_ptr<GameCenterWebViewController>(new GameCenterWebViewController());
}

// The format puts no slash after the host, so the configured value has to end in one. The other
// inserted values are escaped so that they cannot split the query: a token "a&b" is sent as
// "a%26b" rather than starting a new parameter.
std::string GameCenterWebViewController::gameCentreAddress() {
    auto encoded = [](const std::string& value) { return base::text::addingPercentEscapes(value, "&=?#+/ "); };
    return base::format("%@webapp/iosgame/index.php?cid=15&device_token=%@&token=%@&ver=%@",
                        ServerSettings::value(ServerSettings::kGameCentreHost), encoded(Utility::macaddress()),
                        encoded(QVDataSingleton::getInstance().gameCenterToken()), encoded(Util::appVersion()));
}

std::optional<GameCenterWebViewController::AppLink> GameCenterWebViewController::parseAppLink(
    std::string_view address) {
    const std::string_view scheme(kLinkScheme);
    // For an address shorter than the scheme, substr returns just what there is, so the comparison
    // fails without reading past the end.
    if (address.substr(0, scheme.size()) != scheme) return std::nullopt;
    const std::string_view rest = address.substr(scheme.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    AppLink link;
    link.scheme = std::string(rest.substr(0, dash));
    // A fallback that cannot be decoded becomes empty instead of rejecting the link, so the
    // application itself can still be launched.
    link.fallback = VekEncodingAdditon::URLDecodedString001(rest.substr(dash + 1)).value_or("");
    return link;
}

void GameCenterWebViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto root = view();
    titleBar_ = QVTitleBarView::initWithTitle(std::string(kTitle), TitleBarBackground(kit::houseBlue()),
                                              std::string("Public-BackBtn"), sharedFromThis<GameCenterWebViewController>(),
                                              &GameCenterWebViewController::goback);
    titleBar_->setTitleColor(ui::Color::whiteColor());
    root->addSubview(titleBar_);
    const double top = titleBar_->frame().size.height;
    // Nothing is loaded yet; viewWillAppear starts the load, so a request here would only be
    // repeated.
    webview_ = module_pages::makeWebView(ui::Rect(0, top, kit::screenWidth(), root->bounds().size.height - top),
                                         std::weak_ptr<web::WebViewDelegate>(sharedFromThis<GameCenterWebViewController>()));
    root->addSubview(webview_);
}

void GameCenterWebViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // Runs on every appearance, so returning from a screen presented over this one starts the
    // centre page afresh. The address is rebuilt each time and therefore carries the current
    // token.
    loadRequest();
}

void GameCenterWebViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void GameCenterWebViewController::loadRequest() {
    link_ = gameCentreAddress();
    urlRequest_ = requestFor(link_);
    webview_->loadRequest(urlRequest_);
}

void GameCenterWebViewController::goback() { dismissViewControllerAnimated(ui::Animated::Yes); }

bool GameCenterWebViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                             web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    // rfind with position 0 tests the prefix only. Whatever starts with the link scheme is kept
    // from the web view, even a link without a dash, for which parseAppLink returns nothing and no
    // action follows.
    if (address.rfind(kLinkScheme, 0) != 0) return true;
    if (auto link = parseAppLink(address)) openAppLink(*link);
    return false;
}

void GameCenterWebViewController::openAppLink(const AppLink& link) {
    auto& application = ui::Application::shared();
    const std::string launch = base::format("%@://%@", link.scheme, link.scheme);
    if (application.canOpenURL(launch)) {
        application.openURL(launch);
    } else if (WebLinkPolicy::mayHandOff(link.fallback)) {
        // Only what the link policy lets the system open leaves the page.
        application.openURL(link.fallback);
    }
}

// ---- the film page ----

std::shared_ptr<QVFilmViewController> QVFilmViewController::create() {
    return std::shared_ptr<QVFilmViewController>(new QVFilmViewController());
}

// Here the format supplies the slash after the host, so this setting is expected without one,
// unlike the game centre's. The city values are escaped because they may hold characters that a
// query cannot carry as they are.
std::string QVFilmViewController::filmAddress() {
    auto encoded = [](const std::string& value) { return base::text::addingPercentEscapes(value, "&=?#+/ "); };
    return base::format("%@/movie_home.html?utm_source=quvimarsk&cityCode=%@&cityName=%@",
                        ServerSettings::value(ServerSettings::kFilmHost),
                        encoded(ServerSettings::value(ServerSettings::kCityAreaCode)),
                        encoded(ServerSettings::value(ServerSettings::kCityName)));
}

void QVFilmViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    titleBarView_->setTitle(kTitle);
    // contentView_ is used but not made here, so it has to exist once the base viewDidLoad
    // returns. No delegate is set, so the film page's navigations are not inspected by this
    // screen.
    webview_ = web::WebView::create(contentView_->bounds());
    webview_->setName("page");
    webview_->setScalesPageToFit(true);
    contentView_->addSubview(webview_);
    webview_->loadRequest(requestFor(filmAddress()));
}

void QVFilmViewController::viewWillAppear(bool animated) {
    QVBasicViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVFilmViewController::viewWillDisappear(bool animated) {
    QVBasicViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void QVFilmViewController::backBtnClicked(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }

// ---- the plain browser page ----

std::shared_ptr<ShowWebViewController> ShowWebViewController::create(const std::string& nibName) {
    // The names must be registered before the constructor receives one of them, since the view is
    // later built by that name.
    registerInterfaceFiles();
    // On a screen 568 points high the caller's nibName is ignored in favour of kNibName568.
    return std::shared_ptr<ShowWebViewController>(
        new ShowWebViewController(isScreen568PointsHigh() ? kNibName568 : nibName));
}

void ShowWebViewController::registerInterfaceFiles() {
    for (const char* name : {kNibName, kNibName568}) {
        // create() calls this for each new screen, so names already present are skipped. Both
        // names lead to the same builder, which takes its sizes from the current screen.
        if (ui::NibRegistry::contains(name)) continue;
        ui::NibRegistry::add<ShowWebViewController>(
            name, std::function<std::vector<std::shared_ptr<ui::View>>(ShowWebViewController*)>(
                      [](ShowWebViewController* owner) { return buildInterface(owner); }));
    }
}

// The interface file: the page below the bar, the toolbar with back,
// forward and reload at the foot, and the indicator between them; the
// owner's outlets and actions are wired to them.
std::vector<std::shared_ptr<ui::View>> ShowWebViewController::buildInterface(ShowWebViewController* owner) {
    const ui::Rect frame = ui::Screen::mainScreen().applicationFrame();
    auto root = ui::View::create(frame);
    root->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    root->setBackgroundColor(ui::Color::whiteColor());
    const double width = frame.size.width;
    // The strip above the page stays empty here; viewDidLoad puts the bar with the back button
    // into it, using the same height. Change both together, or the bar will cover the page or
    // leave a gap.
    const double barHeight = kit::statusBarOffset() + kit::kBarHeight;
    const double toolbarTop = frame.size.height - kit::kBarHeight;

    auto page = web::WebView::create(ui::Rect(0, barHeight, width, toolbarTop - barHeight));
    page->setName("page");
    page->setScalesPageToFit(true);
    root->addSubview(page);

    auto toolbar = ui::View::create(ui::Rect(0, toolbarTop, width, kit::kBarHeight));
    toolbar->setName("toolbar");
    toolbar->setBackgroundColor(ui::Color::grey255(245));
    auto button = [&](const char* name, const char* title, double x, void (ShowWebViewController::*action)()) {
        auto b = ui::Button::create(ui::Rect(x, 0, 60, kit::kBarHeight));
        b->setName(name);
        b->setTitle(std::string(title), ui::ControlState::Normal);
        b->setTitleColor(kit::houseBlue(), ui::ControlState::Normal);
        b->setTitleColor(ui::Color::grey255(190), ui::ControlState::Disabled);
        // Without an owner the buttons are still built, only without targets. With one, it must
        // already be held by a shared pointer, so the interface cannot be built from within the
        // owner's constructor.
        if (owner) b->addTarget(owner->sharedFromThis<ShowWebViewController>(), action, ui::ControlEvent::TouchUpInside);
        toolbar->addSubview(b);
        return b;
    };
    auto goBack = button("goBack", "后退", 10, &ShowWebViewController::webGoBackButton);
    auto goForward = button("goForward", "前进", 80, &ShowWebViewController::webGoNextButton);
    button("reload", "刷新", width - 70, &ShowWebViewController::refurbishButton);
    // There is no history before the first page, so both start disabled; webViewDidFinishLoad then
    // sets them from the page's state.
    goBack->setEnabled(false);
    goForward->setEnabled(false);
    root->addSubview(toolbar);

    auto indicator = grayIndicator(ui::Rect((width - kModuleIndicatorSize) / 2, (toolbarTop + barHeight) / 2,
                                            kModuleIndicatorSize, kModuleIndicatorSize));
    root->addSubview(indicator);

    // viewDidLoad and the web view callbacks use these fields unchecked, so they must be filled
    // before the builder returns.
    if (owner) {
        owner->otherWebView_ = page;
        owner->goBackButton_ = goBack;
        owner->goForwardButton_ = goForward;
        owner->activityIndicatorView_ = indicator;
    }
    return {root};
}

void ShowWebViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    auto root = view();
    const double width = kit::screenWidth();
    const double offset = kit::statusBarOffset();
    auto bar = ui::ImageView::create(ui::Rect(0, 0, width, offset + kit::kBarHeight));
    bar->setName("bar");
    bar->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    // As in UIKit, an image view takes no touches by default and would also keep them from its
    // subviews, leaving the back button dead.
    bar->setUserInteractionEnabled(true);
    auto back = ui::Button::create(ui::Rect(0, offset, 50, kit::kBarHeight));
    back->setName("back");
    back->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    back->addTarget(sharedFromThis<ShowWebViewController>(), &ShowWebViewController::backButton,
                    ui::ControlEvent::TouchUpInside);
    bar->addSubview(back);
    root->addSubview(bar);

    // The delegate is set and the indicator started before the load, so that the finish or failure
    // callback arrives here and has a running indicator to stop.
    otherWebView_->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<ShowWebViewController>()));
    activityIndicatorView_->startAnimating();
    otherWebView_->loadRequest(requestFor(webViewURL_));
}

void ShowWebViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void ShowWebViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void ShowWebViewController::backButton() { dismissViewControllerAnimated(ui::Animated::Yes); }
void ShowWebViewController::webGoBackButton() { otherWebView_->goBack(); }
void ShowWebViewController::webGoNextButton() { otherWebView_->goForward(); }
void ShowWebViewController::refurbishButton() { otherWebView_->reload(); }

void ShowWebViewController::webViewDidFinishLoad(web::WebView& page) {
    activityIndicatorView_->stopAnimating();
    // History changes with each finished page, so both buttons are set again every time. After
    // going from A to B, back is enabled and forward is not; after returning to A, it is the other
    // way round.
    goBackButton_->setEnabled(page.canGoBack());
    goForwardButton_->setEnabled(page.canGoForward());
}

void ShowWebViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) {
    // The back and forward buttons keep the state of the last finished page, as a failed load does
    // not update them here.
    activityIndicatorView_->stopAnimating();
}
