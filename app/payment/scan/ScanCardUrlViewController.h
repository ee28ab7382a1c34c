#pragma once

#include <memory>
#include <string>

#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/web/WebView.h"

// The web page a scanned address opens in. An address that does not load
// (or is no URL) shows the outside portal page instead, once: a failing
// portal page is not loaded again, so an offline device does not loop.
//
// The scanner's stack hides the navigation bar; this page shows it while
// it is on top, so its back button leads back to the result.
class ScanCardUrlViewController : public ui::ViewController, public web::WebViewDelegate {
public:
    static constexpr const char* kLoadingText = "正在请求数据...";

    static std::shared_ptr<ScanCardUrlViewController> create();
    std::string className() const override { return "ScanCardUrlViewController"; }

    const std::string& urlRequest() const { return urlRequest_; }
    void setUrlRequest(std::string address) { urlRequest_ = std::move(address); }

    const std::shared_ptr<web::WebView>& webview() const { return webview_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }
    bool showsFallback() const { return fallbackLoaded_; }

    void popView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void webViewDidFinishLoad(web::WebView& view) override;
    void didFailLoadWithError(web::WebView& view, const fnd::Error& error) override;

protected:
    ScanCardUrlViewController() = default;

private:
    void load(const std::string& address);
    void loadFallback();

    std::string urlRequest_;
    std::shared_ptr<web::WebView> webview_;
    std::shared_ptr<sdk::ProgressHUD> progress_;
    bool fallbackLoaded_ = false;
};
