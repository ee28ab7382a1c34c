#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"
#include "platform/web/WebView.h"

// A base screen with the house title bar that shows one address in its
// content area under the controller's title. It handles no web-view events.
class QVWebLoadingViewController : public QVBasicViewController, public web::WebViewDelegate {
public:
    static std::shared_ptr<QVWebLoadingViewController> create(std::string nibName = {});
    std::string className() const override { return "QVWebLoadingViewController"; }

    const std::string& loadingURL() const { return loadingURL_; }
    void setLoadingURL(std::string url) { loadingURL_ = std::move(url); }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }

    void viewDidLoad() override;

protected:
    explicit QVWebLoadingViewController(std::string nibName) : QVBasicViewController(std::move(nibName)) {}

private:
    std::shared_ptr<web::WebView> webView_;
    std::string loadingURL_;
};
