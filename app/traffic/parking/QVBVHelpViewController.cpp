/*
 * Builds the help page when its view loads: the bar with title and back button first, then the
 * picture in the space left below it. The views exist only after viewDidLoad, so the accessors
 * return null before that. The page leaves by dismissing itself, so it has to be presented, not
 * pushed.
 */
#include "app/traffic/parking/QVBVHelpViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<QVBVHelpViewController> QVBVHelpViewController::create() { return initWithNibName({}); }

std::shared_ptr<QVBVHelpViewController> QVBVHelpViewController::initWithNibName(const std::string& nibName) {
    // The constructor is protected, out of reach of std::make_shared, so the object is made with
    // new here. It must be owned by a shared_ptr before its view loads, because initNavigationView
    // calls sharedFromThis.
    return std::shared_ptr<QVBVHelpViewController>(new QVBVHelpViewController(nibName));
}

void QVBVHelpViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    initNavigationView();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The picture takes what the bar leaves: with an offset of 20 and a bar of 44, top is 64 and a
    // view 480 high gives it 416.
    const double top = kit::statusBarOffset() + kit::kBarHeight;
    helpImageView_ = ui::ImageView::create(ui::Rect(0, top, kit::screenWidth(), view()->bounds().size.height - top));
    helpImageView_->setName("helpImage");
    helpImageView_->setImage(ui::Image::imageNamed(kHelpImage));
    view()->addSubview(helpImageView_);
}

void QVBVHelpViewController::initNavigationView() {
    const double offset = kit::statusBarOffset();
    auto bar = ui::ImageView::create(ui::Rect(0, 0, 320, offset + kit::kBarHeight));
    bar->setName("navBar");
    bar->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(bar);

    titleLabel_ = ui::Label::create(ui::Rect(0, offset, 320, kit::kBarHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setText(kTitle);
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(20));
    titleLabel_->setTextColor(ui::Color::rgb255(77, 188, 230));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(titleLabel_);

    // Added after the title, whose frame spans the full width, so the button lies on top where the
    // two overlap.
    backButton_ = ui::Button::create(ui::Rect(0, offset, 50, kit::kBarHeight));
    backButton_->setName("backButton");
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    backButton_->setBackgroundImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Normal);
    backButton_->addTarget(sharedFromThis<QVBVHelpViewController>(), &QVBVHelpViewController::popSuperView,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);
}

void QVBVHelpViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }
