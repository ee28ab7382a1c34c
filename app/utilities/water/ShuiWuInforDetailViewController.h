#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/controllers/ViewController.h"
#include "platform/web/WebView.h"

namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
}

// One item of the water information lists as the old API host's page
// ("/news/Clientview/{id}.html?appVersion=1.0"), with a loading HUD and a
// bottom bar: larger text, smaller text and share (inert). The text size (1
// to 5; 0 before any change) switches the class of the page's element
// "contid" by script; it is kept in "ShuiWuSizeFile.plist" in Documents,
// created on the first change, and applied to every page once it has
// loaded. Presented modally; back dismisses it. Main thread only.
class ShuiWuInforDetailViewController : public ui::ViewController,
                                        public web::WebViewDelegate {
public:
    static constexpr const char* kClassName = "ShuiWuInforDetailViewController";
    static constexpr const char* kSizeFileName = "ShuiWuSizeFile.plist";
    static constexpr const char* kSizeKey = "fontSize";
    static constexpr std::int64_t kSmallestSize = 1;
    static constexpr std::int64_t kLargestSize = 5;
    static constexpr long kLargerTag = 1;
    static constexpr long kSmallerTag = 2;
    static constexpr long kShareTag = 3;
    static constexpr double kBottomBarHeight = 46;

    static std::shared_ptr<ShuiWuInforDetailViewController> create();
    std::string className() const override { return kClassName; }

    const std::string& inforId() const { return inforId_; }
    void setInforId(std::string id) { inforId_ = std::move(id); }
    const std::string& currentTitle() const { return currentTitle_; }
    void setCurrentTitle(std::string title) { currentTitle_ = std::move(title); }
    const std::string& currentContent() const { return currentContent_; }
    void setCurrentContent(std::string content) { currentContent_ = std::move(content); }
    std::int64_t fontSize() const { return fontSize_; }
    // The status-bar allowance: 20 from system 7 on, else 0; set when the view loads.
    float iosVerFloat() const { return iosVerFloat_; }

    // The page address: the id enters as one percent-encoded path segment.
    static std::string pageAddress(const std::string& inforId);
    // The script that gives the page's element "contid" the class of a size.
    static std::string sizeScript(std::int64_t size);

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }
    void buttonPressed(ui::Button& button);
    // Runs the size's script and enables the size buttons that can still act.
    void setFontSize();
    void popSuperView();

    void webViewDidStartLoad(web::WebView&) override;
    void webViewDidFinishLoad(web::WebView&) override;
    void didFailLoadWithError(web::WebView&, const fnd::Error&) override;

    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<sdk::ProgressHUD>& hud() const { return hud_; }
    const std::shared_ptr<ui::Button>& bigButton() const { return bigButton_; }
    const std::shared_ptr<ui::Button>& smallButton() const { return smallButton_; }

private:
    ShuiWuInforDetailViewController() : ui::ViewController(kClassName) {}

    std::shared_ptr<ui::Button> addBottomButton(long tag, double x, const std::string& image);
    void readStoredSize();
    // Keeps the size in the size file (a failed write is not retried).
    void storeSize() const;

    std::string inforId_;
    std::string currentTitle_;
    std::string currentContent_;
    std::int64_t fontSize_ = 0;
    float iosVerFloat_ = 0;
    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<sdk::ProgressHUD> hud_;
    std::shared_ptr<ui::Button> bigButton_;
    std::shared_ptr<ui::Button> smallButton_;
};
