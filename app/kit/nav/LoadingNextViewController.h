#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/net/URLRequest.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/web/WebView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// A web page inside the application's own screens, with a bar chosen by the
// page kind (differ): "1" and "3" draw the screen's own bar ("3" with the
// name as title), "2" and "4" use the platform's navigation bar ("2" titled
// "贴士"); any other kind shows the page like "4". A link gets the user id
// and its sign appended (on the maker's hosts only, WebLinkPolicy); the page
// may open the login screen (from the screen table, by class name) or hand an
// allow-listed address to the system.
// The request loads, and the HUD shows, on every appearance, so returning
// from the login screen reloads the page for the new user.
class LoadingNextViewController : public ui::ViewController, public web::WebViewDelegate {
public:
    static constexpr const char* kPageName = "LoadingNextViewController";
    static constexpr const char* kLoadingText = "正在请求数据...";
    static constexpr const char* kTipsTitle = "贴士";

    // initWithNibName:bundle: the platform's initialiser; create() is the
    // plain init.
    static std::shared_ptr<LoadingNextViewController> initWithNibName(std::string nibName);
    static std::shared_ptr<LoadingNextViewController> create(std::string nibName = {}) {
        return initWithNibName(std::move(nibName));
    }
    std::string className() const override { return "LoadingNextViewController"; }

    const std::optional<net::URLRequest>& urlRequest() const { return urlRequest_; }
    void setUrlRequest(std::optional<net::URLRequest> request) { urlRequest_ = std::move(request); }
    const std::string& differ() const { return differ_; }
    void setDiffer(std::string differ) { differ_ = std::move(differ); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::optional<std::string>& link() const { return link_; }
    void setLink(std::optional<std::string> link) { link_ = std::move(link); }
    bool isComeFromCen() const { return isComeFromCen_; }
    void setIsComeFromCen(bool value) { isComeFromCen_ = value; }

    const std::shared_ptr<web::WebView>& webview() const { return webview_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }

    // Builds the request from the link when one is set, loads it and shows
    // the HUD (animated).
    void loadRequest();
    // Pops the screen and asks for a dismissal too (both animated), so it
    // leaves a pushed and a presented stack alike.
    void popView();
    // Clears isComeFromCen and dismisses the screen (animated).
    void goUpView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() override { return true; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // web::WebViewDelegate: the link filter and the HUD.
    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidStartLoad(web::WebView& view) override {}
    void webViewDidFinishLoad(web::WebView& view) override;
    void didFailLoadWithError(web::WebView& view, const fnd::Error& error) override;

protected:
    explicit LoadingNextViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    // Kinds "1" and "3": the screen's own bar; the web view's frame below it.
    ui::Rect buildOwnBar();
    // Kinds "2", "4" and any other: the platform's bar.
    ui::Rect usePlatformBar();
    void openLoginScreen();

    std::shared_ptr<sdk::ProgressHUD> progress_;
    std::shared_ptr<web::WebView> webview_;
    bool isComeFromCen_ = false;
    std::optional<net::URLRequest> urlRequest_;
    std::string differ_;
    std::string name_;
    std::optional<std::string> link_;
};
