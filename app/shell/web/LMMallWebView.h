#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/base/Value.h"
#include "platform/web/WebView.h"

class LMPayDelegate;

namespace ui {
class ActivityIndicatorView;
}
struct WebBridgeRequest;

// The mall: the maker's web shop full screen below the status strip, with
// the user agent of client code "0021". The page drives the container
// through the bridge ("/action.php?data=…"):
// - "login": without a user the sign-in opens (the page asks again once the
//   user is in); with one, the page's "apiurl" loads with the signed "code="
//   parameter whose referer is the page's "url";
// - "pay": the order token "tn" goes, still encoded, to the cashier (the
//   screen table's "LMPayViewController"); its decoded "app_syn_url" is the
//   shop's return address, which loads with "transStatus" once the cashier
//   has gone;
// - "close": the container is dismissed.
// Any other bridge request loads like a page. The screen has no control of
// its own to leave: the page closes it.
//
// Only the mall's and the maker's own pages drive the container
// (WebLinkPolicy::mayRunBridgeAction, as in the hybrid web container): a
// "login", "pay" or "close" request from a page elsewhere, or aimed at
// another host, runs nothing and is not loaded. The user's login goes only
// to the configured mall host: an "apiurl" elsewhere is neither signed nor
// loaded, and a return address elsewhere is not loaded. A cashier result is the client's word only: "success" tells
// the shop's page to ask its own server about the order, it marks nothing
// as paid.
//
// Main thread only.
class LMMallWebView : public BaseOfBelvoViewController, public web::WebViewDelegate {
public:
    static constexpr std::string_view kClientCode = "0021";

    static std::shared_ptr<LMMallWebView> create();
    std::string className() const override { return "LMMallWebView"; }

    const std::string& requestUrl() const { return requestUrl_; }
    void setRequestUrl(std::string address) { requestUrl_ = std::move(address); }

    const std::shared_ptr<web::WebView>& webview() const { return webview_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& waitingIndicator() const { return waitingIndicator_; }
    // The return address of the last "pay" action's token ("" without one).
    const std::string& lmpay_syn_url() const { return lmpaySynUrl_; }

    // Whether the address lies on the configured mall host: the scheme
    // (http or https), host and port of the setting, without regard to case.
    static bool isMallAddress(std::string_view address);
    // The return address with "transStatus" ("success", "fail", "cancel")
    // for the cashier's result 1, 2 or 3; "" for another result.
    static std::string returnAddress(const std::string& synUrl, long result);

    // Registers the user agent with the given client code.
    void setUserAgent(std::string_view clientCode);
    // Loads an address as a plain GET request.
    void refreshWebView(const std::string& address);
    // The "login" answer for a signed-in user, given the decoded bridge
    // request: loads its "apiurl" signed with "code=" whose referer is its
    // "url".
    void ecshopLogin(const WebBridgeRequest& bridge);
    // The cashier's result, after the cashier has gone: 1 success, 2
    // failure, 3 cancel.
    void lmpayResult(long result);

    // A dismissal reaches the platform only while something is presented
    // over the container; "close" uses the platform's dismissal directly.
    void dismissViewControllerAnimated(ui::Animated animated, std::function<void()> completion = {}) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- web::WebViewDelegate ----
    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidStartLoad(web::WebView& view) override;
    void webViewDidFinishLoad(web::WebView& view) override;
    // A failed load changes nothing: the page stays as it was.
    void didFailLoadWithError(web::WebView&, const fnd::Error&) override {}

protected:
    LMMallWebView() = default;

private:
    // Whether the bridge request was the container's to answer (it is then
    // not loaded).
    bool handleBridge(const WebBridgeRequest& bridge, const std::string& address);
    void loginFromBridge(const WebBridgeRequest& bridge);
    void payFromBridge(const base::Dictionary& params);
    void closeContainer();

    std::string requestUrl_;
    std::shared_ptr<web::WebView> webview_;
    std::shared_ptr<ui::ActivityIndicatorView> waitingIndicator_;
    std::string lmpaySynUrl_;
    // The cashier holds its delegate weakly; the mall keeps the relay that
    // forwards the result while the cashier is up.
    std::shared_ptr<LMPayDelegate> payRelay_;
};
