#pragma once

#include <memory>
#include <string>

#include "platform/ui/controllers/ViewController.h"
#include "platform/web/WebView.h"

namespace sdk {
class ProgressHUD;
}
namespace ui {
class Label;
}

// One water notice as a web page: its title on the bar, its date on a strip
// and the page below. The page loads once, when the view is built, and only
// when its address is http or https; the HUD shows when a load starts and
// goes when any load ends (so after the last one). A failed load keeps the
// title and the date.
// Presented modally; back dismisses it.
class ShuiWuWebViewController : public ui::ViewController, public web::WebViewDelegate {
public:
    static constexpr const char* kClassName = "ShuiWuWebViewController";

    static std::shared_ptr<ShuiWuWebViewController> create();
    std::string className() const override { return kClassName; }

    const std::string& loadStr() const { return loadStr_; }
    void setLoadStr(std::string address) { loadStr_ = std::move(address); }
    const std::string& titleStr() const { return titleStr_; }
    void setTitleStr(std::string title) { titleStr_ = std::move(title); }
    const std::string& dateValue() const { return dateValue_; }
    void setDateValue(std::string date) { dateValue_ = std::move(date); }

    void viewDidLoad() override;
    void popSuperView();

    void webViewDidStartLoad(web::WebView&) override;
    void webViewDidFinishLoad(web::WebView&) override;
    void didFailLoadWithError(web::WebView&, const fnd::Error&) override;

    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<sdk::ProgressHUD>& hud() const { return hud_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    // The status-bar allowance.
    float iosVerFloat() const { return iosVerFloat_; }

private:
    ShuiWuWebViewController() : ui::ViewController(kClassName) {}


    std::string loadStr_;
    std::string titleStr_;
    std::string dateValue_;
    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<sdk::ProgressHUD> hud_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    float iosVerFloat_ = 0;
};
