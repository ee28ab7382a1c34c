/*
 * Shows an advert's web page under a navigation bar with a back button. A screen is made with its
 * advert, viewDidLoad builds the bar, the content area and the waiting indicator, and updateUI
 * then puts in a web view and loads the advert's address, signed for the current user. Navigations
 * in the page are put to houseLinkDecision, and the indicator turns until a load finishes.
 */
#include "app/news/detail/AdDetailViewController.h"

#include "app/account/record/InforResource.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/news/Advertising.h"
#include "app/news/detail/PageLinkRules.h"
#include "app/util/TextURLConversions.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<AdDetailViewController> AdDetailViewController::initWithAd(std::shared_ptr<Advertising> ad) {
    const char* nibName = kit::screenHeight() == 568 ? kTallNibName : kNibName;
    auto screen = std::shared_ptr<AdDetailViewController>(new AdDetailViewController(nibName));
    screen->ads_ = std::move(ad);
    screen->setup();
    return screen;
}

// The given nib name is ignored: initWithAd picks one by screen height.
std::shared_ptr<AdDetailViewController> AdDetailViewController::initWithNibName(const std::string&) {
    return initWithAd(nullptr);
}

std::string AdDetailViewController::signedAddress(const std::string& linkUrl, const std::string& uid) {
    const std::string sign = Utility::settingSign(base::Value(uid + "1"));
    // A link that already has a query is extended, otherwise one is opened: with uid "7", "a/b"
    // becomes "a/b/?uid=7&platform=1&sign=…" and "a/b?x=1" becomes
    // "a/b?x=1&uid=7&platform=1&sign=…". The text signed for this uid is "71".
    const char* joint = linkUrl.find('?') == std::string::npos ? "/?" : "&";
    return base::format("%@%@uid=%@&platform=1&sign=%@", linkUrl, joint, uid, sign);
}

void AdDetailViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    const ui::Size size = view()->bounds().size;
    const double top = kit::statusBarOffset();
    navBarImage_ = ui::ImageView::create(ui::Rect(0, 0, size.width, top + kit::kBarHeight));
    navBarImage_->setName("navBarImage");
    navBarImage_->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(navBarImage_);
    backButton_ = ui::Button::create(ui::Rect(0, top, 50, kit::kBarHeight));
    backButton_->setName("back");
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(sharedFromThis<AdDetailViewController>(), &AdDetailViewController::donePressed,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);
    // If the bar ends at 64 on a view 568 high, the content area starts at 64 and is 504 high.
    const double contentTop = top + kit::kBarHeight;
    detailView_ = ui::View::create(ui::Rect(0, contentTop, size.width, size.height - contentTop));
    detailView_->setName("detailView");
    view()->addSubview(detailView_);
    waitingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    waitingIndicator_->setName("waitingIndicator");
    waitingIndicator_->setCenter(ui::Point(size.width / 2, size.height / 2));
    waitingIndicator_->setHidesWhenStopped(true);
    // Added after detailView_, so it is drawn above the web page.
    view()->addSubview(waitingIndicator_);
    // Comes last because it uses detailView_ and waitingIndicator_.
    updateUI();
}

void AdDetailViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void AdDetailViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void AdDetailViewController::updateUI() {
    // Before viewDidLoad there is no area to fill; viewDidLoad calls this itself once there is.
    if (!detailView_) return;
    // Each call makes a new web view, so the old one is taken out first to keep pages from
    // stacking up.
    if (webView_) webView_->removeFromSuperview();
    webView_ = web::WebView::create(detailView_->bounds());
    webView_->setName("adWebView");
    // Set before the request, so that the first navigation is already put to this screen.
    webView_->setDelegate(sharedFromThis<AdDetailViewController>());
    auto user = InforResource::signedInUser();
    const std::string uid = user ? user->userId : "0";
    const std::string linkUrl = ads_ ? ads_->linkUrl.value_or("") : std::string();
    // A plain GET: the protocol's cache policy, a time-out of 60 s.
    webView_->loadRequest(ToNSURLRequest::toURLRequest(signedAddress(linkUrl, uid)));
    detailView_->addSubview(webView_);
    waitingIndicator_->startAnimating();
}

void AdDetailViewController::donePressed(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }

bool AdDetailViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                        web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    // When the house rules give no decision, the page may load.
    return houseLinkDecision(address).value_or(true);
}

void AdDetailViewController::webViewDidFinishLoad(web::WebView&) { waitingIndicator_->stopAnimating(); }
