#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/URL.h"
#include "platform/sdk/composer/ComposeViewControllers.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/web/WebView.h"

// The in-app browser: one web page filling the screen under the platform's
// navigation bar, with a toolbar for back, forward and reload or stop. The
// caller picks the title with is_come_where, sets selectBool when it
// presents the screen modally, and shows it inside a navigation controller.
class BrwWebViewController : public ui::ViewController,
                             public web::WebViewDelegate,
                             public sdk::MailComposeViewControllerDelegate {
public:
    static constexpr const char* kPageName = "BrwWebViewController";
    static constexpr double kLeadingSpace = 45;
    static constexpr double kArrowWidth = 18;

    // initWithAddress: — an address that is not a URL gives an empty page.
    static std::shared_ptr<BrwWebViewController> initWithAddress(std::string_view address);
    static std::shared_ptr<BrwWebViewController> initWithURL(std::optional<net::URL> url);
    ~BrwWebViewController() override;
    std::string className() const override { return "BrwWebViewController"; }

    // The title of the page kind: 1 product notice, 2 password recovery,
    // 3 terms of use, anything else the car-insurance calculator.
    static std::string titleForPage(std::int32_t isComeWhere);

    bool selectBool() const { return selectBool_; }
    void setSelectBool(bool select) { selectBool_ = select; }
    std::int32_t is_come_where() const { return isComeWhere_; }
    void setIs_come_where(std::int32_t value) { isComeWhere_ = value; }
    std::uint64_t availableActions() const { return availableActions_; }
    void setAvailableActions(std::uint64_t actions) { availableActions_ = actions; }
    const std::optional<net::URL>& URL() const { return url_; }
    void setURL(std::optional<net::URL> url) { url_ = std::move(url); }
    const std::shared_ptr<web::WebView>& mainWebView() const { return mainWebView_; }
    void setMainWebView(std::shared_ptr<web::WebView> view) { mainWebView_ = std::move(view); }

    // The toolbar's items, made on first use.
    ui::BarButtonItemPtr backBarButtonItem();
    ui::BarButtonItemPtr forwardBarButtonItem();
    ui::BarButtonItemPtr refreshBarButtonItem();
    ui::BarButtonItemPtr stopBarButtonItem();

    void goBackClicked();
    void goForwardClicked();
    void reloadClicked();
    void stopClicked();
    void doneButtonClicked();
    // The house back button: the bar's colours back to the other screens',
    // then dismissed (selectBool) or popped.
    void backPressed();
    // The navigation bar's background image for the default metrics.
    void customNavigationBackground(const std::string& imageName);
    void updateToolbarItems();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // web::WebViewDelegate
    void webViewDidStartLoad(web::WebView& view) override;
    void webViewDidFinishLoad(web::WebView& view) override;
    void didFailLoadWithError(web::WebView& view, const fnd::Error& error) override;

    // sdk::MailComposeViewControllerDelegate
    void mailComposeController(sdk::MailComposeViewController& controller, sdk::MailComposeResult result,
                               const std::optional<fnd::Error>& error) override;

protected:
    BrwWebViewController() = default;

private:
    ui::BarButtonItemPtr makeArrowItem(const char* imageName, void (BrwWebViewController::*action)());

    bool selectBool_ = false;
    std::int32_t isComeWhere_ = 0;
    std::uint64_t availableActions_ = 0;
    std::optional<net::URL> url_;
    std::shared_ptr<web::WebView> mainWebView_;
    ui::BarButtonItemPtr backItem_, forwardItem_, refreshItem_, stopItem_;
};
