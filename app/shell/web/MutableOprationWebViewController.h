#pragma once

// The health module: one web page of the health service, full screen below
// the status strip, with a sky-blue bar and back button that shows when
// `navType` is 1 (and, whatever the type, after a failed load, so the user
// can leave). The pages follow two conventions: "closewin.html" closes the
// screen, "login.html" asks the application to sign the page in, which it
// does by calling the page's `clientLogin` with the client's id and
// password and the user's id and nickname — only on the health service's
// own pages, each value a JavaScript text literal. Without a signed-in user
// the sign-in screen opens and the page is signed in when the screen comes
// back with one. Before a page is left, "unload_fix()" runs in it.
//
// Presented modally; closes by dismissing itself. Main thread only.

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/network/ActionTarget.h"
#include "platform/web/WebView.h"

namespace sdk {
class ProgressHUD;
}
class QV_KT_ErrorView;

class MutableOprationWebViewController : public kit::BaseScreen,
                                         public web::WebViewDelegate,
                                         public ActionTarget {
public:
    static constexpr const char* kUserAgent = "norvekt_ios_mobile";
    static constexpr std::string_view kRetryAction = "errorRefreshCurrentRequest";
    static constexpr std::string_view kCloseAction = "backButtonPressed";

    static std::shared_ptr<MutableOprationWebViewController> create();
    std::string className() const override { return "MutableOprationWebViewController"; }

    const std::string& requestUrl() const { return requestUrl_; }
    void setRequestUrl(std::string address) { requestUrl_ = std::move(address); }
    std::uint64_t navType() const { return navType_; }
    void setNavType(std::uint64_t type) { navType_ = type; }

    const std::shared_ptr<web::WebView>& webview() const { return webview_; }
    const std::shared_ptr<ui::View>& navBarView() const { return navBarView_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }
    const std::string& currentRequestUrl() const { return currentRequestUrl_; }
    bool lognBool() const { return lognBool_; }
    float ios7Hight() const { return ios7Hight_; }
    bool backBool() const { return backBool_; }
    std::shared_ptr<QV_KT_ErrorView> errorView() const { return errorView_.lock(); }

    // The script that signs a page in for the user, or "" when the page is
    // not one of the health service's.
    static std::string clientLoginScript(const std::string& pageAddress, const std::string& userId,
                                         const std::string& nickname);

    void backButtonPressed();
    void errorRefreshCurrentRequest();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidStartLoad(web::WebView& view) override;
    void webViewDidFinishLoad(web::WebView& view) override;
    void didFailLoadWithError(web::WebView& view, const fnd::Error& error) override;

    bool respondsToAction(std::string_view action) const override;
    void performAction(std::string_view action, const base::Value& argument) override;

protected:
    MutableOprationWebViewController() : kit::BaseScreen({}) {}

private:
    void bulidNavBarView();
    void signPageIn(const std::string& pageAddress);
    void openSignIn();

    std::string requestUrl_;
    std::uint64_t navType_ = 0;
    std::shared_ptr<web::WebView> webview_;
    std::shared_ptr<ui::View> navBarView_;
    std::shared_ptr<sdk::ProgressHUD> progress_;
    std::string currentRequestUrl_;
    bool lognBool_ = false;
    bool backBool_ = false;
    float ios7Hight_ = 0;
    std::weak_ptr<QV_KT_ErrorView> errorView_;
};
