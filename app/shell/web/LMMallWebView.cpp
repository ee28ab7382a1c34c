#include "app/shell/web/LMMallWebView.h"

#include <algorithm>
#include <iterator>

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/LMPayDelegate.h"
#include "app/kit/nav/WebLinkPolicy.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/ServerSettings.h"
#include "app/shell/home/HomeRecords.h"
#include "app/shell/web/ModulePages.h"
#include "app/shell/web/WebBridgeRequest.h"
#include "app/shell/web/WebSignIn.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "app/util/TextURLConversions.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/net/URL.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controls/SmallControls.h"

using home_records::textOf;

namespace {

constexpr double kMallIndicatorSize = 20;

// Forwards the cashier's result to the mall while the mall lives. The mall
// owns the relay, so a late result after the mall has gone is dropped.
class MallPayRelay : public LMPayDelegate {
public:
    explicit MallPayRelay(std::weak_ptr<LMMallWebView> mall) : mall_(std::move(mall)) {}
    void lmpayResult(long result) override {
        if (auto mall = mall_.lock()) mall->lmpayResult(result);
    }

private:
    std::weak_ptr<LMMallWebView> mall_;
};

struct MallOrigin {
    std::string scheme;
    std::string host;
    int port = 0;
};

// The lower-case scheme and host and the port (the scheme's own when none
// is written) of a web address; nothing for another scheme or an address
// without host.
std::optional<MallOrigin> webOriginOf(std::string_view address) {
    auto url = net::URL::withString(address);
    if (!url || !url->host() || url->host()->empty()) return std::nullopt;
    int defaultPort = 0;
    if (url->hasScheme("http")) {
        defaultPort = 80;
    } else if (url->hasScheme("https")) {
        defaultPort = 443;
    } else {
        return std::nullopt;
    }
    return MallOrigin{base::text::toLower(url->scheme()), base::text::toLower(*url->host()),
                      url->port().value_or(defaultPort)};
}

// The order token's return address: the "app_syn_url" of the decoded JSON
// object; "" for a token that does not decode to one. The token is the
// cashier's (the cashier reads its amount under the cashier key), so that
// key is tried first; a token of the mall's sign-in key is read as well.
std::string returnAddressOfToken(const std::string& token) {
    auto text = AuthBase64::authCodeDecoded(token, AuthcodeKeys::cashierTokenKey());
    if (!text) text = AuthBase64::authCodeDecoded(token, AuthcodeKeys::webLoginKey());
    if (!text) return {};
    const auto value = base::json::parse(*text);
    const base::Dictionary* object = value ? value->asDictionary() : nullptr;
    return object ? textOf(*object, "app_syn_url") : std::string();
}

}  // namespace

std::shared_ptr<LMMallWebView> LMMallWebView::create() { return std::shared_ptr<LMMallWebView>(new LMMallWebView()); }

bool LMMallWebView::isMallAddress(std::string_view address) {
    const auto page = webOriginOf(address);
    const auto mall = webOriginOf(ServerSettings::value(ServerSettings::kMallHost));
    return page && mall && page->scheme == mall->scheme && page->host == mall->host && page->port == mall->port;
}

std::string LMMallWebView::returnAddress(const std::string& synUrl, long result) {
    std::string status;
    switch (result) {
        case LMPayDelegate::kResultSuccess: status = "success"; break;
        case LMPayDelegate::kResultFailure: status = "fail"; break;
        case LMPayDelegate::kResultCancel: status = "cancel"; break;
        default: return {};
    }
    return WebSignIn::appendParameter(synUrl, "transStatus", status);
}

// ---- opening ----

void LMMallWebView::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    // No title and no back button: the page closes the mall.
    titleLabel_->setText("");
    leftButton_->setHidden(true);
    setUserAgent(kClientCode);

    auto root = view();
    const double top = ios7Hight_;
    const double height = root->bounds().size.height;
    webview_ = module_pages::makeWebView(ui::Rect(0, top, kit::screenWidth(), height - top),
                                         std::weak_ptr<web::WebViewDelegate>(sharedFromThis<LMMallWebView>()));
    root->addSubview(webview_);
    waitingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    waitingIndicator_->setName("waiting");
    waitingIndicator_->setFrame(ui::Rect((kit::screenWidth() - kMallIndicatorSize) / 2,
                                         (height - kMallIndicatorSize - kit::kBarHeight - top) / 2,
                                         kMallIndicatorSize, kMallIndicatorSize));
    root->addSubview(waitingIndicator_);
    // The opener's address already carries its signed "code=": it is the
    // page shown.
    refreshWebView(requestUrl_);
}

void LMMallWebView::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void LMMallWebView::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void LMMallWebView::setUserAgent(std::string_view clientCode) { WebSignIn::registerUserAgent(clientCode); }

void LMMallWebView::refreshWebView(const std::string& address) {
    if (webview_) webview_->loadRequest(ToNSURLRequest::toURLRequest(address));
}

// ---- the page ----

bool LMMallWebView::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request, web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    if (auto bridge = WebBridgeRequest::parse(address); bridge && handleBridge(*bridge, address)) return false;
    waitingIndicator_->stopAnimating();
    return true;
}

void LMMallWebView::webViewDidStartLoad(web::WebView&) { waitingIndicator_->startAnimating(); }

void LMMallWebView::webViewDidFinishLoad(web::WebView&) { waitingIndicator_->stopAnimating(); }

bool LMMallWebView::handleBridge(const WebBridgeRequest& bridge, const std::string& address) {
    static constexpr std::string_view kActions[] = {"login", "pay", "close"};
    if (std::find(std::begin(kActions), std::end(kActions), bridge.action) == std::end(kActions)) return false;
    // A page elsewhere cannot drive the mall: the request runs nothing and
    // is not loaded.
    const std::string page = webview_ ? webview_->pageURL() : std::string();
    if (!WebLinkPolicy::mayRunBridgeAction(address, page, &LMMallWebView::isMallAddress)) return true;
    if (bridge.action == "login") {
        loginFromBridge(bridge);
    } else if (bridge.action == "pay") {
        payFromBridge(bridge.params);
    } else {
        closeContainer();
    }
    return true;
}

void LMMallWebView::loginFromBridge(const WebBridgeRequest& bridge) {
    auto user = InforResource::getPersonalInfo();
    if (user && user->hasUsableUserId()) {
        ecshopLogin(bridge);
        return;
    }
    // The page asks again once the user is in.
    account::presentSignIn(sharedFromThis<LMMallWebView>());
}

void LMMallWebView::ecshopLogin(const WebBridgeRequest& bridge) {
    const base::Dictionary& params = bridge.params;
    const std::string target = textOf(params, "apiurl");
    // Who the user is goes to the mall only.
    if (!isMallAddress(target)) return;
    std::string uid;
    std::string phone;
    if (auto user = InforResource::getPersonalInfo(); user && user->hasUsableUserId()) {
        uid = user->userId;
        phone = user->username.value_or(std::string());
    }
    refreshWebView(WebSignIn::mallSignedAddress(target, uid, phone, textOf(params, "url")));
}

void LMMallWebView::payFromBridge(const base::Dictionary& params) {
    const std::string token = textOf(params, "tn");
    lmpaySynUrl_ = returnAddressOfToken(token);
    payRelay_ = std::make_shared<MallPayRelay>(std::weak_ptr<LMMallWebView>(sharedFromThis<LMMallWebView>()));
    auto cashier = ScreenTable::makeScreen(
        "LMPayViewController",
        base::Dictionary{{"pay_sn", token}, {"delegate", base::Value(std::shared_ptr<base::Object>(payRelay_))}});
    kit::presentInNavigation(cashier, sharedFromThis<LMMallWebView>());
}

void LMMallWebView::lmpayResult(long result) {
    // The shop's page learns the order's real state from its own server;
    // the status only tells it how the cashier ended.
    if (!isMallAddress(lmpaySynUrl_)) return;
    const std::string address = returnAddress(lmpaySynUrl_, result);
    if (!address.empty()) refreshWebView(address);
}

// ---- closing ----

void LMMallWebView::closeContainer() {
    ui::ViewController::dismissViewControllerAnimated(ui::Animated::Yes);
}

void LMMallWebView::dismissViewControllerAnimated(ui::Animated animated, std::function<void()> completion) {
    if (!module_pages::hasScreenPresentedOver(sharedFromThis<ui::ViewController>())) return;
    ui::ViewController::dismissViewControllerAnimated(animated, std::move(completion));
}
