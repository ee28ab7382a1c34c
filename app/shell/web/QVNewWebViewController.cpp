/*
 * Shows a web page under a native bar, tells pages on signed hosts who the user is, and lets pages
 * request native features. redataView fetches the server's time, loadSignedPage adds the login
 * code to requestUrl_, and refreshWebView loads the result. Requests from the page pass
 * shouldStartLoadWithRequest, where bridge actions are answered natively and ordinary addresses
 * are kept in currentRequestUrl_ for a retry. A finished load updates requestUrl_ from the page's
 * item and may continue a vote with the user's session. redataLog_ marks a sign-in awaited by the
 * page, and backBool_ silences load failures during closing.
 */
#include "app/shell/web/QVNewWebViewController.h"

#include <algorithm>
#include <iterator>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/kit/frame/QV_KT_ErrorView.h"
#include "app/kit/frame/WebViewAlertPanels.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ReachabilityManager.h"
#include "app/network/ServerSettings.h"
#include "app/share/QVShareCenter.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/shell/home/HomeRecords.h"
#include "app/shell/web/ModulePages.h"
#include "app/shell/web/WebBridgeRequest.h"
#include "app/shell/web/WebSignIn.h"
#include "app/util/TextURLConversions.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/controllers/NavigationController.h"

using home_records::textOf;

namespace {

constexpr double kIndicatorSize = 20;
constexpr double kTitleWidth = 200;
constexpr const char* kShareIconName = "Icon.png";
constexpr const char* kBridgeShareIconName = "icon.png";

// A missing record and a record without a usable id both count as signed out.
bool isSignedIn(const std::shared_ptr<PersonalInfo>& user) { return user && user->hasUsableUserId(); }

// A picture of the image cache, from memory or from disk; nothing when it
// has not been fetched yet.
ui::ImagePtr cachedImage(const std::string& address) {
    // An empty address has no picture; the caller then falls back to a bundled icon. Memory is
    // tried first to spare the disk read.
    if (address.empty()) return nullptr;
    auto& cache = sdk::ImageCache::sharedImageCache();
    if (auto image = cache.imageFromMemoryCacheForKey(address)) return image;
    return cache.imageFromDiskCacheForKey(address);
}

// The schemes a page may not navigate to: the other features' own pages.
bool isRefusedScheme(const std::string& scheme) {
    // Schemes are compared in lower case, so "BUS" is refused like "bus".
    const std::string lower = base::text::toLower(scheme);
    return lower == "bus" || lower == "disclose";
}

}  // namespace

std::shared_ptr<QVNewWebViewController> QVNewWebViewController::create() {
    return std::shared_ptr<QVNewWebViewController>(new QVNewWebViewController());
}

// ---- opening ----

void QVNewWebViewController::viewDidLoad() {
    // The order matters: the user agent is registered before the web view is made, because web
    // views take it up when they are created. redataView comes last, since its reply loads into
    // webview_ and refreshWebView does nothing without one.
    BaseOfBelvoViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    finishBar();
    isFirstFlag_ = true;
    isTouPiao_ = false;
    setUserAgent();
    webParameDic_.clear();
    makeWebView();
    redataView();
}

void QVNewWebViewController::finishBar() {
    const double top = ios7Hight_;
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    // The title is centred by its fixed width: on a screen 320 wide it starts at (320 - 200) / 2 =
    // 60.
    titleLabel_->setFrame(ui::Rect((kit::screenWidth() - kTitleWidth) / 2, top, kTitleWidth, kit::kBarHeight));

    leftButton_->setHidden(false);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Highlighted);
    // The base screen's own handler is taken off first; otherwise one tap would run it together
    // with popSuperView. A tap goes back through the page's history, whereas leftButtonPressed
    // closes the container outright.
    leftButton_->removeTarget(static_cast<kit::BarScreen*>(this), ui::ControlEvent::TouchUpInside);
    leftButton_->addTarget(sharedFromThis<QVNewWebViewController>(), &QVNewWebViewController::popSuperView,
                           ui::ControlEvent::TouchUpInside);

    rightButton_->setHidden(false);
    rightButton_->setBackgroundImage(ui::Image::imageNamed("Public-shareBtn.png"), ui::ControlState::Normal);
    rightButton_->setBackgroundImage(ui::Image::imageNamed("Public-shareBtnON.png"), ui::ControlState::Highlighted);
    rightButton_->addTarget(sharedFromThis<QVNewWebViewController>(), &QVNewWebViewController::shareBtnClicked,
                            ui::ControlEvent::TouchUpInside);

    navBackView_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
}

void QVNewWebViewController::makeWebView() {
    auto root = view();
    const double top = ios7Hight_;
    const double height = root->bounds().size.height;
    webview_ = module_pages::makeWebView(
        ui::Rect(0, top + kit::kBarHeight, kit::screenWidth(), height - top - kit::kBarHeight),
        std::weak_ptr<web::WebViewDelegate>(sharedFromThis<QVNewWebViewController>()));
    webview_->setAllowsInlineMediaPlayback(true);
    root->addSubview(webview_);

    waitingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    waitingIndicator_->setName("waiting");
    waitingIndicator_->setFrame(ui::Rect((kit::screenWidth() - kIndicatorSize) / 2,
                                         (height - kIndicatorSize - kit::kBarHeight - top) / 2, kIndicatorSize,
                                         kIndicatorSize));
    root->addSubview(waitingIndicator_);
}

void QVNewWebViewController::setUserAgent() { WebSignIn::registerUserAgent(WebSignIn::kContainerClientCode); }

void QVNewWebViewController::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    if (!redataLog_) return;
    // Cleared whether or not the user signed in, so an abandoned sign-in is not taken up again at
    // a later appearance.
    redataLog_ = false;
    // Back from the sign-in a page asked for: the page opens for the new user.
    if (isSignedIn(InforResource::getPersonalInfo())) redataView();
}

void QVNewWebViewController::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// ---- signing the page ----

void QVNewWebViewController::redataView() {
    // Signing needs the server's time, so nothing is loaded until this request has answered. The
    // callbacks are tied to a weak pointer: a pending request does not keep the container alive.
    const std::string address = ServerSettings::value(ServerSettings::kContentPlatformHost) + std::string(kTimestampPath);
    auto weak = std::weak_ptr<QVNewWebViewController>(sharedFromThis<QVNewWebViewController>());
    QVHTTPRequestEngine::getInstance()->GET(
        address, nullptr,
        base::guard(weak, [](QVNewWebViewController& self, const auto&, const auto& reply) {
            // An absent reply is passed on as null, which loadSignedPage treats like an empty
            // answer.
            self.loadSignedPage(reply ? &*reply : nullptr);
        }),
        base::guard(weak, [](QVNewWebViewController& self, const auto&, const fnd::Error& error) {
            self.signingFailed(error);
        }));
}

// Ends in one of three ways: an alert when the server reports an error, the plain address for a
// host outside the signed ones, or the address with the login code appended.
void QVNewWebViewController::loadSignedPage(const base::Value* reply) {
    const base::Dictionary* answer = reply ? reply->asDictionary() : nullptr;
    const base::Dictionary empty;
    // A reply that is missing or is not an object becomes an empty dictionary, so the lookups
    // below need no null checks.
    if (!answer) answer = &empty;
    // A missing "errorCode" counts as success, just like 0; any other number stops the load and
    // shows the server's message.
    if (const base::Value* code = answer->find("errorCode"); code && code->intValue() != 0) {
        QVAlertView::showWithTitle(kAlertTitle, textOf(*answer, "errorMsg"), {}, std::nullopt, kAlertButton);
        return;
    }
    // Only the maker's pages learn who the user is.
    if (!WebLinkPolicy::isSignedHost(requestUrl_)) {
        refreshWebView(requestUrl_);
        return;
    }
    // A signed-out visitor is still signed, with "0" for both id and phone. A signed-in user
    // without a username sends the real id and an empty phone.
    std::string uid = "0";
    std::string phone = "0";
    if (auto user = InforResource::getPersonalInfo(); isSignedIn(user)) {
        uid = user->userId;
        phone = user->username.value_or(std::string());
    }
    // The same requestUrl_ goes into the login text and receives the code, and the time is the
    // server's own, so a wrong device clock does not matter.
    const std::string login = WebSignIn::loginText(uid, phone, requestUrl_, textOf(*answer, "time"));
    refreshWebView(WebSignIn::appendAuthcode(requestUrl_, WebSignIn::encodedLogin(login)));
}

// A refusal by the server ends in an alert with its message and offers no retry. Other failures
// show the error view, whose retry starts again from the time request, because no signed address
// exists yet to reload.
void QVNewWebViewController::signingFailed(const fnd::Error& error) {
    QVHTTPResponseProgress::httpRequestError(error);
    // A reply the server refused carries its message.
    if (error.domain == ServerSettings::value(ServerSettings::kNewHost) &&
        error.code == QVHTTPRequestOperation::kReplyErrorCode) {
        // The message may be absent from the error; the alert then opens with empty text.
        const std::string* message = error.userInfo.findString("errorMsg");
        QVAlertView::showWithTitle(kAlertTitle, message ? *message : std::string(), {}, std::nullopt, kAlertButton);
        return;
    }
    const bool online = ReachabilityManager::sharedInstance()->status();
    showErrorView(online ? QV_KT_ErrorView::kRequestFailed : QV_KT_ErrorView::kNoNetwork, kRetrySigningAction);
}

// The common way for the container to load an address itself: signed pages, session pages and
// retries pass through here, which keeps request_ and domain_ in step with what is being loaded.
void QVNewWebViewController::refreshWebView(const std::string& address) {
    if (!webview_) return;
    request_ = ToNSURLRequest::toURLRequest(address);
    const auto& url = request_->url();
    const std::string host = url && url->host() ? *url->host() : std::string();
    // authenticated_ belongs to one host, so moving to another resets it until a page of that host
    // has finished over https. An address without a host counts as the empty host.
    if (host != domain_) {
        domain_ = host;
        authenticated_ = false;
    }
    webview_->loadRequest(*request_);
}

// ---- the page ----

std::string QVNewWebViewController::evaluate(std::string_view script) {
    // Without a web view the answer is empty, the same as from a page that returns nothing, so
    // callers handle both cases alike.
    return webview_ ? webview_->stringByEvaluatingJavaScriptFromString(script) : std::string();
}

// Runs a script whose result should be the text of a JSON object. Text such as {"act":"share"}
// yields a dictionary; an empty answer, broken JSON or a plain array yields nothing, which callers
// read as the page having no wish of its own.
std::optional<base::Dictionary> QVNewWebViewController::requestWebJsonD(std::string_view script) {
    const std::string answer = evaluate(script);
    if (answer.empty()) return std::nullopt;
    auto value = base::json::parse(answer);
    const base::Dictionary* object = value ? value->asDictionary() : nullptr;
    if (!object) return std::nullopt;
    // Returned as a copy, because the parsed value that owns the object ends with this function.
    return *object;
}

bool QVNewWebViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                        web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    if (auto bridge = WebBridgeRequest::parse(address); bridge && handleBridge(*bridge, address)) return false;
    // Reached by ordinary addresses and by bridge requests whose action handleBridge does not
    // know.
    if (request.url() && isRefusedScheme(request.url()->scheme())) return false;
    // Recorded only for requests that go ahead, so a retry cannot repeat a bridge action or a
    // refused scheme.
    currentRequestUrl_ = address;
    return true;
}

void QVNewWebViewController::webViewDidStartLoad(web::WebView&) { waitingIndicator_->startAnimating(); }

void QVNewWebViewController::webViewDidFinishLoad(web::WebView& view) {
    waitingIndicator_->stopAnimating();
    // The loader has verified the host's certificate by now.
    if (const auto page = net::URL::withString(view.pageURL());
        page && page->host() && *page->host() == domain_ && base::text::toLower(page->scheme()) == "https") {
        // A redirect that ends on another host, or on plain http, does not set the flag.
        authenticated_ = true;
    }
    imgView_ = sdk::RemoteImageView::create({}, ui::Image::imageNamed(kShareIconName));
    imgView_->setImageURL(evaluate("item_info.photo"));

    const std::string itemUrl = evaluate("item_info.url");
    // The page's item may have an address of its own; from here on it is the one that is shared
    // and signed. An empty answer keeps the earlier address.
    if (!itemUrl.empty()) requestUrl_ = itemUrl;
    followVotePage(evaluate("document.title"), itemUrl);
}

// Watches for the step from a vote page to the page after it. A title with kVoteMark and an item
// address arms isTouPiao_; the next finished page without the mark disarms it and is reloaded with
// the session, after a sign-in if need be. When that reload finishes, the flag is already false,
// so it is not loaded again.
void QVNewWebViewController::followVotePage(const std::string& pageTitle, const std::string& itemUrl) {
    const bool votePage = base::text::contains(pageTitle, kVoteMark);
    if (votePage) {
        // A vote page without an item address leaves the flag as it was, so one armed earlier
        // stays armed.
        if (!itemUrl.empty()) isTouPiao_ = true;
        return;
    }
    if (!isTouPiao_) return;
    // Cleared before the host and user checks, so leaving a vote page is acted on once even if
    // those checks end the matter here.
    isTouPiao_ = false;
    const std::string page = webview_->pageURL();
    // The session goes to the maker's pages only.
    if (!WebLinkPolicy::isSignedHost(page)) return;
    if (!isSignedIn(InforResource::getPersonalInfo())) {
        account::SignInPresentation how;
        how.featureLayout = false;
        // The address is captured by value, because the web view may show something else by the
        // time the user has signed in.
        how.afterSignIn = base::guard(std::weak_ptr<QVNewWebViewController>(sharedFromThis<QVNewWebViewController>()),
                                      [page](QVNewWebViewController& self) { self.loadWithSession(page); });
        account::presentSignIn(sharedFromThis<QVNewWebViewController>(), std::move(how));
        return;
    }
    // For a user already signed in, the session reload happens once in the life of the container;
    // viewDidLoad sets the flag. The path through the sign-in screen does not consult it.
    if (isFirstFlag_) {
        loadWithSession(page);
        isFirstFlag_ = false;
    }
}

void QVNewWebViewController::loadWithSession(const std::string& pageAddress) {
    auto user = InforResource::getPersonalInfo();
    // Checked again here, because this also runs as the callback of the sign-in screen.
    if (!isSignedIn(user)) return;
    waitingIndicator_->stopAnimating();
    refreshWebView(base::format("%@?&session=%@", pageAddress, user->sessionId));
    waitingIndicator_->startAnimating();
}

void QVNewWebViewController::didFailLoadWithError(web::WebView&, const fnd::Error& error) {
    // Once closing has begun, a failing load must not put an error view over the departing screen.
    if (backBool_) return;
    // A load replaced by another one (or handed to the system) is not a
    // failure of the page: the next load reports for itself.
    if (error.domain == net::kURLErrorDomain && error.code == net::kURLErrorCancelled) return;
    // The network is checked before the policy case below, so an interrupted load still shows the
    // no-network view when the device is offline.
    if (!ReachabilityManager::sharedInstance()->status()) {
        showErrorView(QV_KT_ErrorView::kNoNetwork, kRetryPageAction);
        return;
    }
    // A load stopped by a policy decision was not wanted as a page, so nothing is shown to the
    // user.
    if (error.domain == web::kWebKitErrorDomain && error.code == web::kWebKitErrorFrameLoadInterruptedByPolicyChange) {
        return;
    }
    showErrorView(QV_KT_ErrorView::kRequestFailed, kRetryPageAction);
}

// The caller picks what a retry means: kRetrySigningAction fetches the time and signs again,
// kRetryPageAction reloads the last address that was allowed to load.
void QVNewWebViewController::showErrorView(long type, std::string_view retryAction) {
    // One error view at a time: a retry that hides it uncovers the page.
    if (auto shown = errorView_.lock()) shown->removeFromSuperview();
    RequestParameterModel model;
    model.navType = 0;
    model.setErrorRefreshSelect(std::string(retryAction), base::Value(), std::string(kCloseAction), base::Value(),
                                std::static_pointer_cast<ActionTarget>(sharedFromThis<QVNewWebViewController>()));
    // Held weakly, so the container does not keep a dismissed error view alive.
    errorView_ = QV_displayView::displayErrorViewWhModel(model, type);
}

void QVNewWebViewController::errorRefreshCurrentRequest() { refreshWebView(currentRequestUrl_); }

bool QVNewWebViewController::respondsToAction(std::string_view action) const {
    // This list must stay in step with performAction: a name handled there but missing here would
    // be reported as unsupported.
    return action == kRetryPageAction || action == kRetrySigningAction || action == kCloseAction;
}

void QVNewWebViewController::performAction(std::string_view action, const base::Value&) {
    if (action == kRetryPageAction) {
        errorRefreshCurrentRequest();
    } else if (action == kRetrySigningAction) {
        redataView();
    } else if (action == kCloseAction && leftButton_) {
        // Closes the whole container, unlike a tap on the bar's button, which may only go one page
        // back.
        leftButtonPressed(*leftButton_);
    }
}

// ---- the bridge ----

bool QVNewWebViewController::handleBridge(const WebBridgeRequest& bridge, const std::string& address) {
    // An action outside this list makes the function return false, and the request goes on as an
    // ordinary load. For a listed action the result is true even when the policy refuses it, so
    // the bridge address itself is never loaded. A new action needs an entry here as well as a
    // branch below.
    static constexpr std::string_view kActions[] = {"share", "playlive", "playvideo", "pay",     "login",
                                                    "close", "ad",       "payment_map", "openlink"};
    if (std::find(std::begin(kActions), std::end(kActions), bridge.action) == std::end(kActions)) return false;
    // A page elsewhere cannot drive the application: the request runs
    // nothing and is not loaded.
    const std::string page = webview_ ? webview_->pageURL() : std::string();
    if (!WebLinkPolicy::mayRunBridgeAction(address, page)) return true;

    const std::string& action = bridge.action;
    if (action == "share") {
        shareFromBridge(bridge.params);
    } else if (action == "playlive" || action == "playvideo") {
        playFromBridge(bridge.params, action == "playlive");
    } else if (action == "pay") {
        webParameDic_ = bridge.params;
    } else if (action == "login") {
        loginFromBridge(bridge.params);
    } else if (action == "close") {
        if (leftButton_) leftButtonPressed(*leftButton_);
        return true;
    } else if (action == "ad") {
        HomePushModel::pushAdControllerWithDic(bridge.params, sharedFromThis<QVNewWebViewController>());
    } else if (action == "openlink") {
        openLinkFromBridge(bridge.params);
    } else {
        // Being in the list is enough to keep this request from loading as a page.
        return true;  // "payment_map": nothing
    }
    waitingIndicator_->stopAnimating();
    return true;
}

void QVNewWebViewController::shareFromBridge(const base::Dictionary& params) {
    adId_ = textOf(params, "id");
    // The icon is taken from the cache and never fetched here, so the sheet opens at once; a
    // picture not yet cached gives way to the bundled one. The bar's share button, by contrast,
    // may download its picture first.
    ui::ImagePtr image = cachedImage(textOf(params, "icon"));
    if (!image) image = ui::Image::imageNamed(kBridgeShareIconName);
    presentShareSheet(textOf(params, "title"), textOf(params, "digest"), image, textOf(params, "url"));
}

void QVNewWebViewController::playFromBridge(const base::Dictionary& params, bool live) {
    // Live and recorded video use the same player screen; the difference between the two actions
    // is the "liveBool" value.
    auto player = ScreenTable::makeScreen(
        "MPMoviePlayerNewViewController",
        base::Dictionary{{"contentURL", textOf(params, "url")}, {"controlStyle", std::int64_t{2}}, {"liveBool", live}});
    HomePushModel::presentInNavigation(player, sharedFromThis<QVNewWebViewController>());
}

void QVNewWebViewController::loginFromBridge(const base::Dictionary& params) {
    // The page names the address to open after sign-in. It replaces requestUrl_ now, and when this
    // screen reappears with a user, viewWillAppear calls redataView, which signs and loads it.
    requestUrl_ = textOf(params, "url");
    account::presentSignIn(sharedFromThis<QVNewWebViewController>());
    redataLog_ = true;
}

void QVNewWebViewController::openLinkFromBridge(const base::Dictionary& params) {
    const std::string link = textOf(params, "url");
    // A link that the policy does not accept is dropped without a message.
    if (WebLinkPolicy::mayHandOff(link)) ui::Application::shared().openURL(link);
}

// ---- the bar's buttons ----

void QVNewWebViewController::popSuperView() {
    // The page is asked first. Only an answer like {"act":"no_action"} means that it has dealt
    // with the tap itself; any other answer, or none, leads to the native step: back in the
    // history if there is any, otherwise out of the container.
    auto answer = requestWebJsonD("clientBack()");
    const bool pageHandlesBack = answer && textOf(*answer, "act") == "no_action";
    if (!pageHandlesBack) {
        if (webview_ && webview_->canGoBack()) {
            webview_->goBack();
        } else {
            // Calls the platform's version by name, because this class's override ignores a
            // dismissal while nothing is presented over the container.
            ui::ViewController::dismissViewControllerAnimated(ui::Animated::Yes);
        }
    }
    titleLabel_->setFrame(ui::Rect(100, ios7Hight_, 170, kit::kBarHeight));
}

// A page that answers clientShare() with "share" supplies the content itself, and the sheet opens
// at once. Otherwise the content is gathered from the page's item_info, and the sheet waits for
// the photo.
void QVNewWebViewController::shareBtnClicked() {
    if (auto answer = requestWebJsonD("clientShare()"); answer && textOf(*answer, "act") == "share") {
        const base::Dictionary* found = answer->findDictionary("param");
        // Without "param" the sheet still opens, with the bundled icon.
        const base::Dictionary param = found ? *found : base::Dictionary();
        ui::ImagePtr image = cachedImage(textOf(param, "ico"));
        if (!image) image = ui::Image::imageNamed(kShareIconName);
        presentShareSheet(textOf(param, "title"), textOf(param, "digest"), image, textOf(param, "url"));
        return;
    }
    std::string title = evaluate("item_info.title");
    if (title.empty()) title = evaluate("document.title");
    const std::string text = evaluate("item_info.summary");
    const std::string photo = evaluate("item_info.photo");
    std::string link = requestUrl_;
    // The item's own address is preferred; requestUrl_ is the fallback.
    if (const std::string itemUrl = evaluate("item_info.url"); !itemUrl.empty()) link = itemUrl;
    // On this path a photo is required: without an address for it no sheet opens.
    if (photo.empty()) return;

    // The picture is fetched off the main thread; the sheet opens on it with
    // what was captured, unless the container has gone meanwhile.
    auto weak = std::weak_ptr<QVNewWebViewController>(sharedFromThis<QVNewWebViewController>());
    // The page's texts were read above, before leaving the main thread, so the block works on
    // copies and does not touch the web view. The synchronous request blocks just this background
    // thread.
    rt::DispatchQueue::global()->async([weak, photo, title, text, link] {
        const auto reply = net::URLConnection::sendSynchronousRequest(ToNSURLRequest::toURLRequest(photo));
        // A failed or empty download ends the share silently, as does data that is not a picture.
        if (!reply.data || reply.data->empty()) return;
        auto image = ui::Image::imageWithData(
            std::string_view(reinterpret_cast<const char*>(reply.data->data()), reply.data->size()));
        if (!image) return;
        rt::DispatchQueue::main()->async([weak, image, title, text, link] {
            // The container is locked here rather than in the outer block, so it is not kept alive
            // during the download and is used on the main thread alone.
            if (auto self = weak.lock()) self->presentShareSheet(title, text, image, link);
        });
    });
}

// Shares from the bridge, from clientShare() and from item_info all end here, so the three open
// the same sheet.
void QVNewWebViewController::presentShareSheet(const std::string& title, const std::string& text,
                                               ui::ImagePtr image, const std::string& link) {
    QVShareCenter::getInstance()->presentSnsIconSheetView(sharedFromThis<QVNewWebViewController>(), 0, title, text,
                                                          std::move(image), link);
}

// ---- closing ----

void QVNewWebViewController::leftButtonPressed(ui::Button&) { closeContainer(); }

// Used by the bridge's "close" and by the error view's close button, through leftButtonPressed.
// The flag is set first, so that loads cut off by the closing stay silent.
void QVNewWebViewController::closeContainer() {
    backBool_ = true;
    ui::ViewController::dismissViewControllerAnimated(ui::Animated::Yes);
}

void QVNewWebViewController::dismissViewControllerAnimated(ui::Animated animated, std::function<void()> completion) {
    // When nothing is presented over the container the call has no effect, and the completion is
    // not run either; callers must not rely on it.
    if (!module_pages::hasScreenPresentedOver(sharedFromThis<ui::ViewController>())) return;
    ui::ViewController::dismissViewControllerAnimated(animated, std::move(completion));
}

// ---- the page's dialogs ----

bool QVNewWebViewController::runJavaScriptAlertPanel(web::WebView&, const std::string& message) {
    WebViewAlertPanels::runJavaScriptAlertPanel(message);
    return true;
}

std::optional<bool> QVNewWebViewController::runJavaScriptConfirmPanel(web::WebView&, const std::string& message) {
    // The panel's optional answer goes back to the web view unchanged, including the case of no
    // answer.
    return WebViewAlertPanels::runJavaScriptConfirmPanel(message);
}

std::optional<std::string> QVNewWebViewController::runJavaScriptTextInputPanel(web::WebView&,
                                                                              const std::string& prompt,
                                                                              const std::string& defaultText) {
    return WebViewAlertPanels::runJavaScriptTextInputPanel(prompt, defaultText);
}
