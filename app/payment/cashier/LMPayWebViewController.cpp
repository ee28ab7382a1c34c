/*
 * Every page the web view wants to open is decided in shouldStartLoadWithRequest, which lets it
 * load, holds it for a first contact, ends the page or passes it to the bank application. A held
 * request lives in request_ while urlConnection_ runs; a response sets authenticated_ and loads
 * the request again, and this time it is not held. domain_ names the host that authenticated_
 * speaks for, so the two change together. Back button and notify address both end in leave(),
 * which reports whatever payResult_ holds at that moment.
 */
#include "app/payment/cashier/LMPayWebViewController.h"

#include <algorithm>
#include <cctype>

#include "app/kit/frame/QVAlertView.h"
#include "app/network/ServerSettings.h"
#include "app/payment/cashier/LMPayTitleBar.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/NavigationController.h"

namespace {

// Taking unsigned char matters: std::tolower is undefined for negative values, which plain char
// can give for non-ASCII bytes.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Fills in the default port so that an https address with no port equals one that spells out 443.
// A scheme other than https counts as 80.
int effectivePort(const net::URL& url) {
    if (url.port()) return *url.port();
    return lowercase(url.scheme()) == "https" ? 443 : 80;
}

// Passes the first contact's calls on to the page, held weakly, and
// answers only server-trust challenges: the platform has verified the
// certificate before such a challenge comes, so the trust it carries is
// used; a challenge after a failure is cancelled.
class PreContactDelegate : public net::URLConnectionDelegate {
public:
    explicit PreContactDelegate(std::weak_ptr<LMPayWebViewController> page) : page_(std::move(page)) {}

    void didReceiveResponse(net::URLConnection& connection, const std::shared_ptr<const net::URLResponse>&) override {
        if (auto page = page_.lock()) page->preContactDidReceiveResponse(connection);
    }
    void didFailWithError(net::URLConnection& connection, const fnd::Error&) override {
        if (auto page = page_.lock()) page->preContactDidFail(connection);
    }
    bool canAuthenticateAgainstProtectionSpace(net::URLConnection&, const net::URLProtectionSpace& space) override {
        return space.authenticationMethod() == net::kURLAuthenticationMethodServerTrust;
    }
    void didReceiveAuthenticationChallenge(net::URLConnection&,
                                           const net::URLAuthenticationChallenge& challenge) override {
        auto sender = challenge.sender();
        if (!sender) return;
        const auto& trust = challenge.protectionSpace().serverTrust();
        // A challenge without a trust is cancelled as well, because the credential below is built
        // from it.
        if (challenge.previousFailureCount() > 0 || !trust) {
            sender->cancelAuthenticationChallenge(challenge);
            return;
        }
        sender->useCredential(net::URLCredential::credentialForTrust(*trust), challenge);
    }

private:
    std::weak_ptr<LMPayWebViewController> page_;
};

}  // namespace

std::shared_ptr<LMPayWebViewController> LMPayWebViewController::init() {
    return std::shared_ptr<LMPayWebViewController>(new LMPayWebViewController());
}

void LMPayWebViewController::viewDidLoad() {
    QVBasicViewController::viewDidLoad();
    payResult_ = kResultNotSeen;
    lmpay::styleTitleBar(*titleBarView_, "");
    webView_ = web::WebView::create(contentView_->bounds());
    webView_->setName("webView");
    webView_->setDelegate(sharedFromThis<LMPayWebViewController>());
    webView_->setScalesPageToFit(true);
    contentView_->addSubview(webView_);
    // urlString_ is read only here, so it has to be set before the view loads. The delegate is
    // already in place, so the first page is decided like later ones.
    webView_->loadRequest(net::URLRequest(net::URL::withString(urlString_)));
}

void LMPayWebViewController::backBtnClicked(ui::Button&) { leave(); }

bool LMPayWebViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                        web::NavigationType) {
    const auto& url = request.url();
    const std::string host = url && url->host() ? *url->host() : std::string();
    // Only the latest host is remembered: going from A to B and back to A contacts A a second
    // time. An address without a host counts as the empty host.
    if (host != domain_) {
        domain_ = host;
        authenticated_ = false;
    }
    // This comes before the notify check, so an https notify address on a new host is also
    // contacted first and read when its request is loaded again.
    if (url && !authenticated_ && lowercase(url->scheme()) == "https") {
        startPreContact(request);
        return false;
    }
    const std::string address = url ? url->absoluteString() : std::string();
    if (url && isPaymentHostNotify(*url)) {
        payResult_ = resultOfNotify(address);
        leave();
        return false;
    }
    // The empty check is needed because starts_with is true for an empty prefix, which would send
    // every address to the bank application.
    const std::string bankPrefix = ServerSettings::value(ServerSettings::kPayBankAppPrefix);
    if (!bankPrefix.empty() && address.starts_with(bankPrefix)) return handOffToBankApp(address);
    return true;
}

void LMPayWebViewController::startPreContact(const net::URLRequest& request) {
    // A newer request replaces the one still waiting, so at most one contact runs and request_
    // belongs to it.
    stopPreContact();
    request_ = request;
    urlConnection_ = net::URLConnection::create(
        request, std::make_shared<PreContactDelegate>(sharedFromThis<LMPayWebViewController>()));
}

void LMPayWebViewController::stopPreContact() {
    if (urlConnection_) urlConnection_->cancel();
    urlConnection_.reset();
}

void LMPayWebViewController::preContactDidReceiveResponse(net::URLConnection& connection) {
    // A late call from a replaced connection is ignored; otherwise it would vouch for a host it
    // never reached.
    if (urlConnection_.get() != &connection) return;
    // stopPreContact gives up the page's hold on the connection, so the parameter is not used
    // after it. authenticated_ must be true before loadRequest, or the request would be held
    // again. request_ is emptied first so that a new hold made during the load is not overwritten.
    stopPreContact();
    authenticated_ = true;
    if (auto held = std::exchange(request_, std::nullopt); held && webView_) webView_->loadRequest(*held);
}

// authenticated_ stays false, so the next try at this host starts a new contact.
void LMPayWebViewController::preContactDidFail(net::URLConnection& connection) {
    if (urlConnection_.get() != &connection) return;
    // The page stays as it was; the user leaves with the back button.
    urlConnection_.reset();
    request_.reset();
}

// Returns false either way, so the web view does not try to load the bank link itself.
bool LMPayWebViewController::handOffToBankApp(const std::string& address) {
    auto& application = ui::Application::shared();
    if (application.canOpenURL(address)) {
        application.openURL(address);
    } else {
        QVAlertView::showWithTitle("提示", kBankAppMissing, nullptr, std::nullopt, "确定");
    }
    return false;
}

// left_ makes a second call do nothing, so one page pops once and reports once. keep holds the
// page alive through the pop, since delegate_ and payResult_ are read afterwards.
void LMPayWebViewController::leave() {
    if (left_) return;
    left_ = true;
    stopPreContact();
    auto keep = sharedFromThis<LMPayWebViewController>();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
    if (auto delegate = delegate_.lock()) delegate->lmpayWebResult(payResult_);
}

bool LMPayWebViewController::isPaymentHostNotify(const net::URL& url) {
    if (url.absoluteString().find(kNotifyMark) == std::string::npos) return false;
    const auto payHost = net::URL::withString(ServerSettings::value(ServerSettings::kPayHost));
    if (!payHost || !payHost->host() || !url.host()) return false;
    return lowercase(url.scheme()) == lowercase(payHost->scheme()) &&
           lowercase(*url.host()) == lowercase(*payHost->host()) && effectivePort(url) == effectivePort(*payHost);
}

// Skips the 7 characters of "params=" and decodes the rest: %7B%22status%22%3A%22success%22%7D
// becomes {"status":"success"} and gives 1. The match is exact, so "SUCCESS" or a status that is
// not a string gives 2.
long LMPayWebViewController::resultOfNotify(const std::string& address) {
    const auto start = address.find("params=");
    if (start == std::string::npos) return kResultNotPaid;
    const auto decoded = base::text::replacingPercentEscapes(std::string_view(address).substr(start + 7));
    if (!decoded) return kResultNotPaid;
    const auto object = base::json::parse(*decoded);
    const auto* fields = object ? object->asDictionary() : nullptr;
    const auto* status = fields ? fields->find("status") : nullptr;
    const auto* text = status ? status->asString() : nullptr;
    return text && *text == "success" ? kResultPaid : kResultNotPaid;
}
