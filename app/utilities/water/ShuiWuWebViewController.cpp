/*
 * Shows one web page under a title and a date line, with a progress panel over it while it loads.
 * viewDidLoad builds the views from top to bottom and then starts the load; from there the web
 * view's delegate calls show and hide the panel. The title, date and address are read once during
 * viewDidLoad, so they have to be set before the view loads.
 */
#include "app/utilities/water/ShuiWuWebViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<ShuiWuWebViewController> ShuiWuWebViewController::create() {
    return std::shared_ptr<ShuiWuWebViewController>(new ShuiWuWebViewController());
}

void ShuiWuWebViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Comes before the bounds are read, because the web view's size is worked out from them.
    kit::sizeViewToScreen(*this);
    iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    const ui::Size size = view()->bounds().size;
    const double top = iosVerFloat_;
    view()->setBackgroundColor(water_look::background());
    auto back = water_look::addDetailBar(*view(), top, std::nullopt);
    back->addTarget(sharedFromThis<ShuiWuWebViewController>(), &ShuiWuWebViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
    titleLabel_ = water_look::label(50, top, 220, kit::kBarHeight, titleStr_, ui::Font::fontWithName("Arial", 20));
    titleLabel_->setName("waterTitle");
    titleLabel_->setTextColor(water_look::titleBlue());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(titleLabel_);

    dateLabel_ = water_look::label(10, top + 44, 300, 30, dateValue_, ui::Font::boldSystemFontOfSize(17));
    dateLabel_->setName("dateLabel");
    dateLabel_->setBackgroundColor(water_look::background());
    view()->addSubview(dateLabel_);

    // The 44 of the title row plus the 30 of the date line. With a status-bar offset of 20 the
    // page starts at 94, and in a view 480 high it gets the remaining 386.
    const double pageTop = top + 74;
    webView_ = web::WebView::create({0, pageTop, size.width, size.height - pageTop});
    webView_->setName("noticePage");
    webView_->setBackgroundColor(ui::Color::whiteColor());
    webView_->scrollView()->setBackgroundColor(ui::Color::whiteColor());
    webView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    webView_->setDelegate(std::weak_ptr<web::WebViewDelegate>(sharedFromThis<ShuiWuWebViewController>()));
    view()->addSubview(webView_);

    // Made before the load starts, since the delegate methods below use the panel without a null
    // check. Added last, it lies over the page.
    hud_ = sdk::ProgressHUD::create(view()->bounds());
    hud_->setLabelText("正在请求数据...");
    view()->addSubview(hud_);

    // A notice's address comes from the server's reply: only a web page loads.
    if (water_look::isWebAddress(loadStr_)) webView_->loadRequest(net::URLRequest(net::URL::withString(loadStr_)));
}

void ShuiWuWebViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

void ShuiWuWebViewController::webViewDidStartLoad(web::WebView&) { hud_->show(ui::Animated::Yes); }

// Every load that ends hides the one panel, also while a frame's load of
// the same page still runs; the next start shows it again.
void ShuiWuWebViewController::webViewDidFinishLoad(web::WebView&) { hud_->hide(ui::Animated::Yes); }

// A failed load must hide the panel too, or it would stay over the page. The error itself is not
// shown to the user.
void ShuiWuWebViewController::didFailLoadWithError(web::WebView&, const fnd::Error&) { hud_->hide(ui::Animated::Yes); }
