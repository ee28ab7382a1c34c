#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "platform/web/WebView.h"

// About, "关于我们", presented: the bundle's "about.html" ("about5.html" on
// a screen 568 points high) with every "_VERSION_" replaced by the running
// version, under a bar with a back button. An "http://" link opens outside
// the application (the alert "无法打开 <address>" when nothing can open
// it); any other link loads in the page.
class AbountInfoViewController : public kit::BaseScreen, public web::WebViewDelegate {
public:
    static constexpr const char* kTitle = "关于我们";
    static constexpr const char* kCannotOpenFormat = "无法打开 %@";

    static std::shared_ptr<AbountInfoViewController> create();
    std::string className() const override { return "AbountInfoViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void popSuperView();
    bool shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request, web::NavigationType) override;

    // The page's name by screen height, and the page with the version in.
    static std::string pageName();
    static std::string pageHTML(const std::string& page, const std::string& version);
    const std::shared_ptr<web::WebView>& myWebView() const { return myWebView_; }

protected:
    AbountInfoViewController() : kit::BaseScreen("") {}

private:
    std::shared_ptr<web::WebView> myWebView_;
};
