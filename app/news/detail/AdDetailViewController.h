#pragma once

// The web page behind a news list's advert: the advert's `linkUrl` with the
// viewer's id, the platform and a sign appended, so the advertiser's page
// knows who looks at it ("uid" is the signed-in user's id or "0"; "sign" is
// the request sign of the uid followed by "1"). The page's links follow the
// house rules: App Store pages load, game links are ignored, "http:/#"
// hands an allowed address to the system. Main thread only.

#include <memory>
#include <string>
#include <utility>

#include "app/kit/frame/BaseScreen.h"
#include "platform/web/WebView.h"

class Advertising;
namespace ui {
class ActivityIndicatorView;
class ImageView;
}  // namespace ui

class AdDetailViewController : public kit::BaseScreen, public web::WebViewDelegate {
public:
    static constexpr const char* kNibName = "AdDetailViewController";
    static constexpr const char* kTallNibName = "AdDetailNextViewController";

    // The screen over kTallNibName on a 568-point-high screen, else over
    // kNibName, keeping the advert.
    static std::shared_ptr<AdDetailViewController> initWithAd(std::shared_ptr<Advertising> ad);
    // initWithNibName:bundle: — initWithAd with no advert; the name given
    // is not used, initWithAd chooses it.
    static std::shared_ptr<AdDetailViewController> initWithNibName(const std::string& nibName);
    // Set-up shared by every way of making the screen; nothing so far.
    void setup() {}
    // A screen unarchived from an interface file runs the same set-up.
    void awakeFromNib() { setup(); }
    std::string className() const override { return "AdDetailViewController"; }

    // The advert's address with "uid", "platform" and "sign": after "&" when
    // the address already has a query, else after "/?".
    static std::string signedAddress(const std::string& linkUrl, const std::string& uid);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Replaces the web view and loads the signed address.
    void updateUI();
    void donePressed(ui::Button& sender);

    bool shouldStartLoadWithRequest(web::WebView& view, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidFinishLoad(web::WebView& view) override;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    const std::shared_ptr<Advertising>& ads() const { return ads_; }
    const std::shared_ptr<web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ImageView>& navBarImage() const { return navBarImage_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::View>& detailView() const { return detailView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& waitingIndicator() const { return waitingIndicator_; }

protected:
    explicit AdDetailViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    std::shared_ptr<Advertising> ads_;
    std::shared_ptr<ui::ImageView> navBarImage_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::View> detailView_;
    std::shared_ptr<ui::ActivityIndicatorView> waitingIndicator_;
    std::shared_ptr<web::WebView> webView_;
};
