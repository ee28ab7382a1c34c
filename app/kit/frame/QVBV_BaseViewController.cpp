/*
 * Builds a screen from a navigation bar and a content view beneath it. viewDidLoad stores the
 * status bar offset in ios7Hight_ before it calls initNavigationView, which sizes the bar from it;
 * the content view starts at the same sum, so the two meet without a gap. The bar's width is
 * fixed, while the content follows the root view's bounds.
 */
#include "app/kit/frame/QVBV_BaseViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"

std::shared_ptr<QVBV_BaseViewController> QVBV_BaseViewController::initWithNibName(std::string nibName) {
    return std::shared_ptr<QVBV_BaseViewController>(new QVBV_BaseViewController(std::move(nibName)));
}

std::shared_ptr<QVBV_BaseViewController> QVBV_BaseViewController::create(std::string nibName) { return initWithNibName(std::move(nibName)); }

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

    // The bar's origin is (0, 0), so its frame also serves as the image's frame inside the bar.
    navbgImage_ = ui::ImageView::create(navBaseView_->frame());
    navbgImage_->setName("navbgImage");
    navbgImage_->setBackgroundColor(ui::Color::clearColor());
    navBaseView_->addSubview(navbgImage_);

    navTitleLabel_ = kit::makeBarTitle(ui::Rect(0, top, kBarWidth, kit::kBarHeight));
    navBaseView_->addSubview(navTitleLabel_);

    // The buttons are added last because the title spans the whole width of the bar and would
    // otherwise lie over them.
    makeBarButtons(kBarWidth, "Public-BackBtnOn.png");
    navBaseView_->addSubview(leftButton_);
    navBaseView_->addSubview(rightButton_);
}
