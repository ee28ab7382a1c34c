#pragma once

// The floating login dialog of the social kit: a panel over the whole
// window with a title bar (icon, title, close button) and a web view that
// shows a social network's authorisation page. It follows the interface
// orientation and, on phones in landscape, lets the page cover the title
// bar while the keyboard is up. VekOAuthUserLoginVieController adds the
// search for the verifier or token.
//
// The panel is made through create() and kept by the client that shows it;
// while shown, the window holds it, above the covering background view.
// Its delegate is held weakly. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"
#include "platform/web/WebView.h"

class VekOauthViewController;

// Every method is optional.
class VekOauthViewControllerDelegate {
public:
    virtual ~VekOauthViewControllerDelegate() = default;
    virtual void dialogDidComplete(VekOauthViewController& dialog) {}
    virtual void dialogDidNotComplete(VekOauthViewController& dialog) {}
    virtual void dialogCompleteWithUrl(const std::optional<std::string>& url) {}
    virtual void dialogDidNotCompleteWithUrl(const std::optional<std::string>& url) {}
    // dialog:didFailWithError:
    virtual void dialog(VekOauthViewController& dialog, const fnd::Error& error) {}
};

class VekOauthViewController : public ui::View, public web::WebViewDelegate {
public:
    static constexpr const char* kWaitingTitle = "网络连接中，请稍候";
    static constexpr const char* kIconImageName = "loginviewlogo.gif";
    static constexpr const char* kCloseImageName = "loginView_close.png";
    static constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";
    // The Douban account login page, whose stored cookies are dropped before
    // it loads, so every login there starts afresh.
    static constexpr const char* kDoubanLoginURL = "https://www.douban.com/accounts/login";
    static constexpr const char* kDoubanSiteRoot = "https://www.douban.com/";
    // Margins of the panel's parts.
    static constexpr double kBorderWidth = 10;
    static constexpr double kTabletPanelScale = 0.6;
    static constexpr double kFadeOutDuration = 0.3;

    static std::shared_ptr<VekOauthViewController> create();
    // initWithURL:delegate:
    static std::shared_ptr<VekOauthViewController> initWithURL(std::string url,
                                                              std::weak_ptr<VekOauthViewControllerDelegate> delegate);
    std::string className() const override { return "VekOauthViewController"; }

    std::shared_ptr<VekOauthViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VekOauthViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<std::string>& loadingURL() const { return loadingURL_; }

    // Loads loadingURL, lays the panel out over the key window (else the
    // first window) above the covering background, plays the opening
    // animation and starts following rotation and the keyboard.
    void show();
    // Keeps the address and loads it.
    void loadURL(std::string url);
    void showLoadingSpinner();
    void hideLoadingSpinner();
    std::string title() const;
    void setTitle(std::string title);

    // Tells the delegate dialogDidComplete / dialogDidNotComplete, then closes.
    void dismissWithSuccess(bool success, ui::Animated animated);
    // Tells the delegate dialog:didFailWithError:, then closes.
    void dismissWithError(const fnd::Error& error, ui::Animated animated);
    // dialogCompleteWithUrl:, then closes with success.
    void dialogDidSucceed(const std::optional<std::string>& url);
    // dialogDidNotCompleteWithUrl:, then closes without success.
    void dialogDidCancel(const std::optional<std::string>& url);
    // The close button: dialogDidCancel with nothing.
    void cancel();

    // From show() until the panel starts to close.
    bool isShown() const { return shown_; }

    // Sizes and centres the panel for the status bar's orientation and lays
    // its parts out in it; with `transform` it also turns the panel to it.
    void sizeToFitOrientation(bool transform);

    // --- parts ------------------------------------------------------------
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::View>& modalBackgroundView() const { return modalBackgroundView_; }
    ui::InterfaceOrientation orientation() const { return orientation_; }
    bool showingKeyboard() const { return showingKeyboard_; }

    // --- the web view's delegate -------------------------------------------
    bool shouldStartLoadWithRequest(web::WebView& webView, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidFinishLoad(web::WebView& webView) override;
    void didFailLoadWithError(web::WebView& webView, const fnd::Error& error) override;

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    VekOauthViewController();
    void didCreate() override;
    // Closes the panel: faded out over 0.3 s when animated, else at once.
    void dismiss(ui::Animated animated);
    // The address show() loads.
    void setLoadingURL(std::optional<std::string> url) { loadingURL_ = std::move(url); }

private:
    void layoutParts();
    void playOpeningAnimation();
    void postDismissCleanup();
    void addObservers();
    void removeObservers();
    void deviceOrientationDidChange(const fnd::Notification& notification);
    void keyboardWillShow(const fnd::Notification& notification);
    void keyboardWillHide(const fnd::Notification& notification);
    void updateWebOrientation();
    bool shouldRotateToOrientation(ui::InterfaceOrientation orientation) const;
    // The web view grows (+1) or shrinks back (-1) around the title bar.
    void growWebViewOverTitleBar(int direction);
    static void clearDoubanLoginCookies();

    std::weak_ptr<VekOauthViewControllerDelegate> delegate_;
    std::optional<std::string> loadingURL_;
    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> closeButton_;
    ui::InterfaceOrientation orientation_ = ui::InterfaceOrientation::Portrait;
    bool showingKeyboard_ = false;
    bool observing_ = false;
    bool shown_ = false;
    std::shared_ptr<ui::View> modalBackgroundView_;
};
