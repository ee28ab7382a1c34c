/*
 * Watches the login page for the OAuth result and closes the dialog once it has one. In address
 * mode, shouldStartLoadWithRequest checks each navigation against the redirect address and the
 * expected state, then cuts the value out of the address. In page mode, chosen by
 * bNeedLookingPinInWeb_, webViewDidFinishLoad scans the page text instead. Either way the result
 * is stored before dismissWithSuccess, because the delegate is called from inside it.
 */
#include "app/share/social/VekOAuthUserLoginVieController.h"

#include "app/util/TextURLConversions.h"
#include "platform/base/Text.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int effectivePort(const net::URL& url) {
    if (url.port()) return *url.port();
    return url.hasScheme("https") ? 443 : 80;
}

// "" and "/" name the same root.
std::string comparablePath(const net::URL& url) {
    const std::string path = url.path();
    return path.empty() ? "/" : path;
}

// Both hosts must be present, so two addresses without a host do not match; the presence tests
// also have to come before the hosts are dereferenced.
bool sameOrigin(const net::URL& a, const net::URL& b) {
    return base::text::toLower(a.scheme()) == base::text::toLower(b.scheme()) && a.host() && b.host() &&
           base::text::toLower(*a.host()) == base::text::toLower(*b.host()) && effectivePort(a) == effectivePort(b);
}

}  // namespace

std::shared_ptr<VekOAuthUserLoginVieController> VekOAuthUserLoginVieController::create() {
    return adopt(new VekOAuthUserLoginVieController());
}

std::shared_ptr<VekOAuthUserLoginVieController> VekOAuthUserLoginVieController::initWithURL(
    std::string url, std::weak_ptr<VekOauthViewControllerDelegate> delegate) {
    auto dialog = create();
    dialog->setLoadingURL(std::move(url));
    dialog->setDelegate(std::move(delegate));
    return dialog;
}

std::optional<std::string> VekOAuthUserLoginVieController::getStringFromUrl(std::string_view url,
                                                                            std::string_view needle) {
    // An empty needle would be found at position 0 and return the start of the address as the
    // value.
    if (needle.empty()) return std::nullopt;
    const auto found = url.find(needle);
    if (found == std::string_view::npos) return std::nullopt;
    std::string_view value = url.substr(found + needle.size());
    value = value.substr(0, value.find('&'));
    return base::text::replacingPercentEscapes(value);
}

std::string VekOAuthUserLoginVieController::findPin(std::string_view text, std::int32_t pinLength) {
    // A negative length would become a huge count in the cast below.
    if (pinLength <= 0) return {};
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            ++run;
            continue;
        }
        // Runs are compared only when they end, so a longer number is skipped whole and not
        // sliced. In "PIN 12: 345678 ok" with length 6, the run of 2 is dropped at ":", and the
        // space at index 14 ends a run of 6, giving substr(8, 6), "345678".
        if (run == static_cast<std::size_t>(pinLength)) return std::string(text.substr(i - run, run));
        run = 0;
    }
    return {};
}

std::string VekOAuthUserLoginVieController::locateAuthPinInWebView(web::WebView& webView) const {
    return findPin(webView.stringByEvaluatingJavaScriptFromString("document.body.innerText"), pinLength_);
}

bool VekOAuthUserLoginVieController::isRedirectAddress(const net::URL& url) const {
    if (!redirectURL_) return false;
    const auto redirect = net::URL::withString(*redirectURL_);
    // Query and fragment are left out of the comparison, since they carry the result and differ at
    // each login.
    return redirect && sameOrigin(url, *redirect) && comparablePath(url) == comparablePath(*redirect);
}

// The state comes back in the query or, for tokens, in the fragment.
bool VekOAuthUserLoginVieController::carriesExpectedState(const net::URL& url) const {
    if (!expectedState_) return true;
    for (const auto& part : {url.query(), url.fragment()}) {
        if (!part) continue;
        const base::Dictionary pairs = VekURLAdditions::parseURLQueryString(*part);
        if (const std::string* state = pairs.findString("state"); state && *state == *expectedState_) return true;
    }
    return false;
}

bool VekOAuthUserLoginVieController::isAuthorizationPage(const std::string& pageURL) const {
    const auto page = net::URL::withString(pageURL);
    // dismiss clears the loading address, so a page that finishes during the fade-out is not
    // searched again.
    const auto authorization = loadingURL() ? net::URL::withString(*loadingURL()) : std::nullopt;
    return page && authorization && sameOrigin(*page, *authorization);
}

bool VekOAuthUserLoginVieController::shouldStartLoadWithRequest(web::WebView& webView,
                                                                const net::URLRequest& request,
                                                                web::NavigationType type) {
    // Called for its effects, the spinner and the Douban cookies; its return value is not used.
    VekOauthViewController::shouldStartLoadWithRequest(webView, request, type);
    if (bNeedLookingPinInWeb_ || !request.url() || !isRedirectAddress(*request.url()) ||
        !carriesExpectedState(*request.url())) {
        return true;
    }
    const std::string& address = request.url()->absoluteString();
    verifier_ = needle_ ? getStringFromUrl(address, *needle_) : std::nullopt;
    userId_ = getStringFromUrl(address, "uid=");
    // A redirect without a value does not close the dialog; the page it leads to is loaded and
    // shown.
    if (!verifier_ || verifier_->empty()) return true;
    dismissWithSuccess(true, ui::Animated::Yes);
    // The result is already taken, so the web view need not open the callback address.
    return false;
}

void VekOAuthUserLoginVieController::webViewDidFinishLoad(web::WebView& webView) {
    if (bNeedLookingPinInWeb_ && isAuthorizationPage(webView.pageURL())) {
        const std::string pin = locateAuthPinInWebView(webView);
        if (!pin.empty()) {
            verifier_ = pin;
            dismissWithSuccess(true, ui::Animated::Yes);
        }
    }
    // Runs after a successful search too, so the spinner stops while the panel fades.
    VekOauthViewController::webViewDidFinishLoad(webView);
}
