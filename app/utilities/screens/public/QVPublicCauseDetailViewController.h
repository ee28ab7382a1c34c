#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "platform/web/WebView.h"

// One joint-payment information page from the application's resources,
// chosen by `sourceStr` before the view loads: "1" where to pay (缴费地址),
// "2" how to pay (缴费方法), anything else the payment standards
// (缴费标准). A missing resource leaves the page blank. Back pops.
class QVPublicCauseDetailViewController : public BaseOfDravinViewController {
public:
    static constexpr const char* kAddressesPage = "1";
    static constexpr const char* kMethodsPage = "2";
    static constexpr const char* kStandardsPage = "3";

    static std::shared_ptr<QVPublicCauseDetailViewController> create();
    std::string className() const override { return "QVPublicCauseDetailViewController"; }

    void viewDidLoad() override;

    void setSourceStr(std::optional<std::string> sourceStr) { sourceStr_ = std::move(sourceStr); }
    const std::optional<std::string>& sourceStr() const { return sourceStr_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }

    // The page's title and resource name (extension "htm") for a selector.
    struct Page {
        std::string title;
        std::string resource;
    };
    static Page pageFor(const std::optional<std::string>& sourceStr);

protected:
    QVPublicCauseDetailViewController() = default;

private:
    void initNav();
    void loadDataFile();

    std::optional<std::string> sourceStr_;
    std::shared_ptr<web::WebView> webView_;
};
