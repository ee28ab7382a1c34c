/*
 * Shows a page from the bundle under a bar with a back button and decides where its links open.
 * viewDidLoad builds the views, then pageName chooses the page, pageHTML puts the version in and
 * the web view loads the result. From then on control comes back through two callbacks: the back
 * button, and the web view asking before each load whether it may go ahead.
 */
#include "app/settings/help/AbountInfoViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/settings/help/HelpPages.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<AbountInfoViewController> AbountInfoViewController::create() {
    // The constructor is protected, so std::make_shared could not reach it. The object must still
    // be owned by a shared_ptr, because viewDidLoad calls sharedFromThis.
    return std::shared_ptr<AbountInfoViewController>(new AbountInfoViewController());
}

std::string AbountInfoViewController::pageName() { return help_pages::isTallScreen() ? "about5" : "about"; }

// With version "2.1", "Version _VERSION_" becomes "Version 2.1"; a page without the marker comes
// back unchanged.
std::string AbountInfoViewController::pageHTML(const std::string& page, const std::string& version) {
    return base::text::replaceOccurrences(page, "_VERSION_", version);
}

void AbountInfoViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    const double width = kit::screenWidth();
    const double offset = kit::statusBarOffset();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The page fills the view under the bar; the bundle's pages keep their
    // first lines clear of the bar with their own top space.
    myWebView_ = web::WebView::create(ui::Rect(0, 0, width, view()->bounds().size.height));
    myWebView_->setName("myWebView");
    // The delegate is set before anything loads, and as a weak pointer, so the screen and its web
    // view do not keep each other alive.
    myWebView_->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<AbountInfoViewController>()));
    view()->addSubview(myWebView_);

    // Added after the web view, which also starts at y 0, so that the bar lies on top of the page.
    auto bar = ui::ImageView::create(ui::Rect(0, 0, width, offset + 50));
    bar->setName("titleBar");
    bar->setImage(ui::Image::imageNamed("MoreNavigationBg.png"));
    view()->addSubview(bar);
    auto title = kit::makeBarTitle(ui::Rect(0, offset, width, 50));
    title->setName("title");
    title->setText(kTitle);
    view()->addSubview(title);
    auto back = kit::makeBarButton("back", ui::Rect(0, offset + 3, 50, 44), "Public-BackBtn.png", "Public-BackBtnON.png");
    back->setHidden(false);
    back->addTarget(sharedFromThis<AbountInfoViewController>(), &AbountInfoViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);

    const auto page = help_pages::readPage(pageName());
    // The bar and its back button are already in place, so the user can still leave when the page
    // cannot be read.
    if (!page) return;
    myWebView_->loadHTMLString(pageHTML(*page, Util::appVersion()), help_pages::bundleBaseURL());
}

void AbountInfoViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void AbountInfoViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void AbountInfoViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

bool AbountInfoViewController::shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request,
                                                          web::NavigationType) {
    const std::string address = request.url() ? request.url()->absoluteString() : std::string();
    if (address.rfind("http://", 0) != 0) return true;
    if (!ui::Application::shared().openURL(address)) {
        ui::AlertView::create(std::nullopt, base::format(kCannotOpenFormat, address), {}, "确定")->show();
    }
    // Refused whether or not the address could be opened, so the About page stays where it is.
    return false;
}
