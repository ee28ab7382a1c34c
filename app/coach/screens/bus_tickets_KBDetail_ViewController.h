#pragma once

// A coach knowledge page of the maker's host in a web view: tag 1 the
// purchase notes ("/serviceapi/coach/instruction"), any other tag the
// procedure ("/coach/web/procedure"), each under its own title picture.
// The page loads once, with the view; it lies under the see-through bar,
// its content starting 64 points down (44 before system 7). A page that
// fails to load leaves the view as it was, without a message. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "platform/web/WebView.h"

namespace ui {
class ImageView;
}

class bus_tickets_KBDetail_ViewController : public bus_tickets_BaseViewController, public web::WebViewDelegate {
public:
    static constexpr const char* kInstructionPath = "%@/serviceapi/coach/instruction";
    static constexpr const char* kProcedurePath = "%@/coach/web/procedure";

    static std::shared_ptr<bus_tickets_KBDetail_ViewController> create();
    std::string className() const override { return "bus_tickets_KBDetail_ViewController"; }

    std::optional<std::string> titleImageViewName() override;
    std::string navBarBGImageName() override;
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_blue.png"; }
    bool showTabBar() override { return false; }
    bool wantsFullScreen() override { return true; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The web view and the spinner pictures go with the view; the next load
    // makes them again and loads the page anew.
    void viewDidUnload() override;

    // The page's address for the tag.
    std::string pageAddress() const;

    void webViewDidStartLoad(web::WebView&) override;
    void webViewDidFinishLoad(web::WebView&) override;
    void didFailLoadWithError(web::WebView&, const fnd::Error&) override;

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ImageView>& spinnerView() const { return spinnerView_; }
    const std::shared_ptr<ui::ImageView>& spinnerShadow() const { return spinnerShadow_; }

protected:
    bus_tickets_KBDetail_ViewController() = default;

private:
    std::int64_t tag_ = 0;
    std::shared_ptr<web::WebView> webView_;
    std::shared_ptr<ui::ImageView> spinnerView_;
    std::shared_ptr<ui::ImageView> spinnerShadow_;
};
