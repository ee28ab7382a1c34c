#include "app/account/signin/ClauseWebViewController.h"

#include "platform/net/URLRequest.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebView.h"

std::shared_ptr<ClauseWebViewController> ClauseWebViewController::init() {
    return std::shared_ptr<ClauseWebViewController>(new ClauseWebViewController());
}

void ClauseWebViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildBar();
    const double height = view()->bounds().size.height;
    iWebView_ = web::WebView::create(ui::Rect(0, kBarHeight, kBarWidth, height - kBarHeight));
    iWebView_->setName("iWebView");
    view()->addSubview(iWebView_);
    iWebView_->loadRequest(net::URLRequest(net::URL::withString(urlString_)));
}

void ClauseWebViewController::buildBar() {
    auto bar = ui::ImageView::create(ui::Rect(0, 0, kBarWidth, kBarHeight));
    bar->setName("titleBar");
    bar->setImage(ui::Image::imageNamed("User_Order_headBackGroud.png"));
    view()->addSubview(bar);

    auto title = ui::Label::create(ui::Rect(0, 0, kBarWidth, kBarHeight));
    title->setName("title");
    title->setText(kTitle);
    title->setFont(ui::Font::boldSystemFontOfSize(20));
    title->setTextColor(ui::Color::rgb255(45, 125, 235));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(title);

    auto back = ui::Button::create(ui::Rect(0, 0, 50, kBarHeight));
    back->setName("back");
    back->setImage(ui::Image::imageNamed("User_Orderback.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("User_OrderbackOn.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<ClauseWebViewController>(), &ClauseWebViewController::backButtonPressed,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);
}

void ClauseWebViewController::backButtonPressed(ui::Button&) {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}
