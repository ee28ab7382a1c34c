#pragma once

// The small web module screens the home page opens, each one page with its
// own way of closing (all are presented modally and dismiss themselves):
//   PublicWebViewController      the public payment page ("fuelGas"): a
//                                page ending in "close.html" closes it;
//                                with navType 1 a sky-blue bar with back.
//   QVYingYongViewController     the application market ("yingyong"): the
//                                page closes it with the bridge's "close".
//   GameCenterWebViewController  the game centre ("game"): its address is
//                                built at every appearance; "qvgame://"
//                                links open another application or their
//                                fallback page.
//   QVFilmViewController         the film-ticket site ("movie").
//   ShowWebViewController        a plain browser page with back, forward and
//                                reload, for links that features open.
// Load failures are ignored (the browser page only stops its indicator).
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/QVBasicViewController.h"
#include "platform/web/WebView.h"

namespace ui {
class ActivityIndicatorView;
}
class QVTitleBarView;

class PublicWebViewController : public kit::BaseScreen, public web::WebViewDelegate {
public:
    static std::shared_ptr<PublicWebViewController> create();
    std::string className() const override { return "PublicWebViewController"; }

    void setRequestUrl(std::string address) { requestUrl_ = std::move(address); }
    const std::string& requestUrl() const { return requestUrl_; }
    void setNavType(std::uint64_t type) { navType_ = type; }
    std::uint64_t navType() const { return navType_; }
    const std::shared_ptr<web::WebView>& webview() const { return webview_; }
    const std::shared_ptr<ui::View>& navBarView() const { return navBarView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backButtonPressed();
    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;

protected:
    PublicWebViewController() : kit::BaseScreen({}) {}

private:
    std::string requestUrl_;
    std::uint64_t navType_ = 0;
    std::shared_ptr<web::WebView> webview_;
    std::shared_ptr<ui::View> navBarView_;
};

class QVYingYongViewController : public BaseOfBelvoViewController, public web::WebViewDelegate {
public:
    static std::shared_ptr<QVYingYongViewController> create();
    std::string className() const override { return "QVYingYongViewController"; }

    void setRequestUrl(std::string address) { requestUrl_ = std::move(address); }
    const std::string& requestUrl() const { return requestUrl_; }
    const std::shared_ptr<web::WebView>& webview() const { return webview_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& waitingIndicator() const { return waitingIndicator_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Loads an address as a plain request.
    void refreshWebView(const std::string& address);
    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidStartLoad(web::WebView& view) override;
    void webViewDidFinishLoad(web::WebView& view) override;

protected:
    QVYingYongViewController() = default;

private:
    std::string requestUrl_;
    std::shared_ptr<web::WebView> webview_;
    std::shared_ptr<ui::ActivityIndicatorView> waitingIndicator_;
};

class GameCenterWebViewController : public kit::BaseScreen, public web::WebViewDelegate {
public:
    static constexpr const char* kTitle = "游戏中心";
    static constexpr const char* kLinkScheme = "qvgame://";

    static std::shared_ptr<GameCenterWebViewController> create();
    std::string className() const override { return "GameCenterWebViewController"; }

    // The game centre's address for this device, user token and version.
    static std::string gameCentreAddress();
    // A "qvgame://<scheme>-<fallback>" link split into the application's
    // scheme and its percent-decoded fallback address; nothing for another
    // address or one without "-".
    struct AppLink {
        std::string scheme;
        std::string fallback;
    };
    static std::optional<AppLink> parseAppLink(std::string_view address);

    const std::string& link() const { return link_; }
    const net::URLRequest& urlRequest() const { return urlRequest_; }
    const std::shared_ptr<web::WebView>& webview() const { return webview_; }
    const std::shared_ptr<QVTitleBarView>& titleBar() const { return titleBar_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void loadRequest();
    void goback();
    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;

protected:
    GameCenterWebViewController() : kit::BaseScreen({}) {}

private:
    void openAppLink(const AppLink& link);

    std::string link_;
    net::URLRequest urlRequest_;
    std::shared_ptr<web::WebView> webview_;
    std::shared_ptr<QVTitleBarView> titleBar_;
};

class QVFilmViewController : public QVBasicViewController {
public:
    static constexpr const char* kTitle = "看电影";

    static std::shared_ptr<QVFilmViewController> create();
    std::string className() const override { return "QVFilmViewController"; }

    // The film-ticket site's start page for the service city.
    static std::string filmAddress();
    const std::shared_ptr<web::WebView>& webview() const { return webview_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Always closes the screen.
    void backBtnClicked(ui::Button& sender) override;

protected:
    QVFilmViewController() = default;

private:
    std::shared_ptr<web::WebView> webview_;
};

class ShowWebViewController : public kit::BaseScreen, public web::WebViewDelegate {
public:
    static constexpr const char* kNibName = "ShowWebViewController";
    static constexpr const char* kNibName568 = "ShowWebNextViewController";

    // The interface file: "ShowWebNextViewController" on a screen 568
    // points high, else the name given (by default the class's own, the
    // "ShowWebViewController" file). The page, the toolbar's buttons and
    // the indicator come from the file; the bar is added when the view
    // loads.
    static std::shared_ptr<ShowWebViewController> create(const std::string& nibName = {});
    std::string className() const override { return "ShowWebViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }

    void setWebViewURL(std::string address) { webViewURL_ = std::move(address); }
    const std::string& webViewURL() const { return webViewURL_; }
    const std::shared_ptr<web::WebView>& otherWebView() const { return otherWebView_; }
    const std::shared_ptr<ui::Button>& goBackButton() const { return goBackButton_; }
    const std::shared_ptr<ui::Button>& goForwardButton() const { return goForwardButton_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backButton();
    void webGoBackButton();
    void webGoNextButton();
    void refurbishButton();
    void webViewDidFinishLoad(web::WebView& view) override;
    void didFailLoadWithError(web::WebView& view, const fnd::Error& error) override;

protected:
    explicit ShowWebViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    static void registerInterfaceFiles();
    static std::vector<std::shared_ptr<ui::View>> buildInterface(ShowWebViewController* owner);

    std::string webViewURL_;
    std::shared_ptr<web::WebView> otherWebView_;
    std::shared_ptr<ui::Button> goBackButton_;
    std::shared_ptr<ui::Button> goForwardButton_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicatorView_;
};
