#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/network/ActionTarget.h"
#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"
#include "platform/web/WebView.h"

namespace net {
class URLConnection;
}
namespace web {
// A page's script context; the container declares one and never uses it
// (scripts run through the web view's own evaluation of a text).
class JSContext;
}
namespace fnd {
class Error;
}
namespace ui {
class ActivityIndicatorView;
}
namespace sdk {
class RemoteImageView;
}
class QV_KT_ErrorView;
struct WebBridgeRequest;

// The hybrid web container: a page of the maker's platform under the house
// blue bar with back and share buttons, signed in as the current user, and
// able to drive the application through the page-to-app bridge
// ("/action.php?data=…": share, play, pay, login, close, advert, open a link).
// Openers give it requestUrl and present it.
//
// Trust stays with the pages of the maker's hosts (WebLinkPolicy): only
// those get the "authcode=" login and the "?&session=" reload, and only
// their bridge requests run actions; "openlink" opens only what the link
// policy lets the system open. Certificates are checked by the loader like
// every load; a failed check shows the error view.
//
// Main thread only.
class QVNewWebViewController : public BaseOfBelvoViewController,
                               public web::WebViewDelegate,
                               public ActionTarget {
public:
    static constexpr const char* kTitle = "资讯详情";
    static constexpr std::string_view kTimestampPath = "/timestamp.php";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kVoteMark = "投票";
    // The error view's actions, by name.
    static constexpr std::string_view kRetryPageAction = "errorRefreshCurrentRequest";
    static constexpr std::string_view kRetrySigningAction = "redataView";
    static constexpr std::string_view kCloseAction = "leftButtonPressed:";

    static std::shared_ptr<QVNewWebViewController> create();
    std::string className() const override { return "QVNewWebViewController"; }

    // ---- what openers set ----
    const std::string& requestUrl() const { return requestUrl_; }
    void setRequestUrl(std::string address) { requestUrl_ = std::move(address); }
    const std::string& titleStr() const { return titleStr_; }
    void setTitleStr(std::string text) { titleStr_ = std::move(text); }
    const std::string& subTitleStr() const { return subTitleStr_; }
    void setSubTitleStr(std::string text) { subTitleStr_ = std::move(text); }
    const std::string& picStr() const { return picStr_; }
    void setPicStr(std::string text) { picStr_ = std::move(text); }
    const std::string& adId() const { return adId_; }
    void setAdId(std::string text) { adId_ = std::move(text); }

    // ---- state ----
    const std::shared_ptr<web::WebView>& webview() const { return webview_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& waitingIndicator() const { return waitingIndicator_; }
    const std::shared_ptr<sdk::RemoteImageView>& imgView() const { return imgView_; }
    // The "params" of the last "pay" action.
    const base::Dictionary& webParameDic() const { return webParameDic_; }
    // The last ordinary navigation allowed; the error view's retry loads it.
    const std::string& currentRequestUrl() const { return currentRequestUrl_; }
    bool isFirstFlag() const { return isFirstFlag_; }
    bool isTouPiao() const { return isTouPiao_; }
    bool redataLog() const { return redataLog_; }
    bool backBool() const { return backBool_; }
    // The last request refreshWebView built, the host it goes to, and
    // whether a secure page of that host has loaded (cleared when a refresh
    // goes to another host).
    const std::optional<net::URLRequest>& request() const { return request_; }
    const std::string& domain() const { return domain_; }
    bool authenticated() const { return authenticated_; }
    // No first contact runs before a secure load (the web view's loader
    // checks the certificate itself), so this slot stays empty.
    const std::shared_ptr<net::URLConnection>& urlConnection() const { return urlConnection_; }
    // The page's script context: declared, never made or used (scripts run
    // through the web view's own evaluation of a text), so always empty.
    const std::shared_ptr<web::JSContext>& jsContext() const { return jsContext_; }
    // The error view shown last (nothing before a failure).
    std::shared_ptr<QV_KT_ErrorView> errorView() const { return errorView_.lock(); }

    // ---- operations ----
    // Registers the container's user agent (client code "020100").
    void setUserAgent();
    // Fetches the server time and loads requestUrl, signed with "authcode="
    // when it lies on one of the maker's hosts.
    void redataView();
    // Loads an address (GET, 60 s).
    void refreshWebView(const std::string& address);
    // The JSON object a script of the page answers; nothing for an empty or
    // non-object answer.
    std::optional<base::Dictionary> requestWebJsonD(std::string_view script);
    // Loads currentRequestUrl again.
    void errorRefreshCurrentRequest();
    // Closes the container: later load failures are ignored.
    void leftButtonPressed(ui::Button& sender) override;
    // The back button: the page may handle it ("clientBack()"), else back in
    // the page history, else the container closes.
    void popSuperView();
    // The share button: the page's "clientShare()" data, else the page's
    // share values with its picture.
    void shareBtnClicked();

    // A dismissal reaches the platform only while something is presented
    // over the container; the container's own close paths use the
    // platform's dismissal directly.
    void dismissViewControllerAnimated(ui::Animated animated, std::function<void()> completion = {}) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- web::WebViewDelegate ----
    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidStartLoad(web::WebView& view) override;
    void webViewDidFinishLoad(web::WebView& view) override;
    void didFailLoadWithError(web::WebView& view, const fnd::Error& error) override;
    bool runJavaScriptAlertPanel(web::WebView& view, const std::string& message) override;
    std::optional<bool> runJavaScriptConfirmPanel(web::WebView& view, const std::string& message) override;
    std::optional<std::string> runJavaScriptTextInputPanel(web::WebView& view, const std::string& prompt,
                                                           const std::string& defaultText) override;

    // ---- ActionTarget: the error view's retry and back ----
    bool respondsToAction(std::string_view action) const override;
    void performAction(std::string_view action, const base::Value& argument) override;

protected:
    QVNewWebViewController() = default;

private:
    void finishBar();
    void makeWebView();
    void closeContainer();
    void loadSignedPage(const base::Value* reply);
    void signingFailed(const fnd::Error& error);
    // Whether the bridge request was the container's to answer (it is then
    // not loaded).
    bool handleBridge(const WebBridgeRequest& bridge, const std::string& address);
    void shareFromBridge(const base::Dictionary& params);
    void playFromBridge(const base::Dictionary& params, bool live);
    void loginFromBridge(const base::Dictionary& params);
    void openLinkFromBridge(const base::Dictionary& params);
    // The vote page's step after a finished page: a result page after a vote
    // page reloads with the user's session, after sign-in when needed.
    void followVotePage(const std::string& pageTitle, const std::string& itemUrl);
    void loadWithSession(const std::string& pageAddress);
    void showErrorView(long type, std::string_view retryAction);
    void presentShareSheet(const std::string& title, const std::string& text, ui::ImagePtr image,
                           const std::string& link);
    std::string evaluate(std::string_view script);

    std::string requestUrl_;
    std::string titleStr_;
    std::string subTitleStr_;
    std::string picStr_;
    std::string adId_;
    std::shared_ptr<web::WebView> webview_;
    std::shared_ptr<ui::ActivityIndicatorView> waitingIndicator_;
    std::shared_ptr<sdk::RemoteImageView> imgView_;
    base::Dictionary webParameDic_;
    std::string currentRequestUrl_;
    bool isFirstFlag_ = true;
    bool isTouPiao_ = false;
    bool redataLog_ = false;
    bool backBool_ = false;
    std::optional<net::URLRequest> request_;
    std::string domain_;
    bool authenticated_ = false;
    std::shared_ptr<net::URLConnection> urlConnection_;
    std::shared_ptr<web::JSContext> jsContext_;
    std::weak_ptr<QV_KT_ErrorView> errorView_;
};
