#include "app/kit/frame/QVBV_BaseViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/image/Image.h"

std::shared_ptr<QVBV_BaseViewController> QVBV_BaseViewController::create(std::string nibName) {
    return std::shared_ptr<QVBV_BaseViewController>(new QVBV_BaseViewController(std::move(nibName)));
}

void QVBV_BaseViewController::loadView() {
    ui::ViewController::loadView();
    kit::sizeViewToScreen(*this);
}

void QVBV_BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    // The extended-layout settings are left as they are here.
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    initNavigationView();
    const double top = ios7Hight_ + kit::kBarHeight;
    const ui::Rect bounds = root->bounds();
    contentBaseView_ = ui::View::create(ui::Rect(0, top, bounds.size.width, bounds.size.height - top));
    contentBaseView_->setName("content");
    root->addSubview(contentBaseView_);
}

void QVBV_BaseViewController::initNavigationView() {
    const double top = ios7Hight_;
    navBaseView_ = ui::View::create(ui::Rect(0, 0, kBarWidth, top + kit::kBarHeight));
    navBaseView_->setName("navBase");
    navBaseView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(navBaseView_);

    navbgImage_ = ui::ImageView::create(navBaseView_->frame());
    navbgImage_->setName("navbgImage");
    navbgImage_->setBackgroundColor(ui::Color::clearColor());
    navBaseView_->addSubview(navbgImage_);

    navTitleLabel_ = ui::Label::create(ui::Rect(0, top, kBarWidth, kit::kBarHeight));
    navTitleLabel_->setName("title");
    navTitleLabel_->setBackgroundColor(ui::Color::clearColor());
    navTitleLabel_->setFont(ui::Font::fontWithName("Arial", 20));
    navTitleLabel_->setTextColor(ui::Color::whiteColor());
    navTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    navBaseView_->addSubview(navTitleLabel_);

    leftButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    leftButton_->setName("left");
    leftButton_->setFrame(ui::Rect(0, top, 50, kit::kBarHeight));
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    leftButton_->setBackgroundImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    leftButton_->addTarget(sharedAs<QVBV_BaseViewController>(), &QVBV_BaseViewController::leftButtonPressed,
                           ui::ControlEvent::TouchUpInside);
    leftButton_->setHidden(true);
    navBaseView_->addSubview(leftButton_);

    rightButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    rightButton_->setName("right");
    rightButton_->setFrame(ui::Rect(kBarWidth - 50, top, 50, kit::kBarHeight));
    rightButton_->setHidden(true);
    navBaseView_->addSubview(rightButton_);
}

void QVBV_BaseViewController::leftButtonPressed(ui::Button& sender) { kit::leaveByBackTag(*this, sender.tag()); }
