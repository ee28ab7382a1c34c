#pragma once

// "条款及隐私政策": the terms of use and privacy page, the address it is
// given shown under a bar of its own (the navigation bar is hidden) whose
// back button pops it. The registration step's terms links open the in-app
// browser instead; this screen is reached by its name in the screen table
// (property "url_string").

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"

namespace ui {
class Button;
}
namespace web {
class WebView;
}

class ClauseWebViewController : public kit::BaseScreen {
public:
    static constexpr const char* kTitle = "条款及隐私政策";
    static constexpr double kBarWidth = 320;
    static constexpr double kBarHeight = 44;

    static std::shared_ptr<ClauseWebViewController> init();
    std::string className() const override { return "ClauseWebViewController"; }

    // The page's address; set before the screen loads.
    const std::string& url_string() const { return urlString_; }
    void setUrl_string(std::string address) { urlString_ = std::move(address); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backButtonPressed(ui::Button& sender);

    const std::shared_ptr<web::WebView>& iWebView() const { return iWebView_; }

protected:
    ClauseWebViewController() : kit::BaseScreen("") {}

private:
    void buildBar();

    std::string urlString_;
    std::shared_ptr<web::WebView> iWebView_;
};
