#include "app/kit/frame/BaseOfDravinViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "platform/ui/image/Image.h"

std::shared_ptr<BaseOfDravinViewController> BaseOfDravinViewController::create(std::string nibName) {
    return std::shared_ptr<BaseOfDravinViewController>(new BaseOfDravinViewController(std::move(nibName)));
}

void BaseOfDravinViewController::loadView() {
    ui::ViewController::loadView();
    kit::sizeViewToScreen(*this);
}

void BaseOfDravinViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::grey255(248));
    ios7Hight_ = kit::adoptStatusBarOffset(*this);
    baseContentView_ = kit::addContentViewBelowBar(*root, ios7Hight_ + kit::kBarHeight);
    const double width = kit::screenWidth();
    const double height = root->bounds().size.height;

    backgroudImage_ = ui::ImageView::create(ui::Rect(0, 0, width, height));
    backgroudImage_->setName("background");
    root->addSubview(backgroudImage_);

    initNavigationView();

    weatherProgress_ = ProgressPanel::initWithDiscloseView(baseContentView_);
    root->addSubview(weatherProgress_);
    weatherProgress_->setLabelText(kit::kLoadingText);
}

void BaseOfDravinViewController::initNavigationView() {
    const double top = ios7Hight_;
    const double width = kit::screenWidth();
    currentNavView_ = ui::View::create(ui::Rect(0, 0, width, top + kit::kBarHeight));
    currentNavView_->setName("nav");
    view()->addSubview(currentNavView_);

    navBackView_ = ui::ImageView::create(currentNavView_->frame());
    navBackView_->setName("navBack");
    navBackView_->setImage(ui::Image::imageNamed("Public-NarBar-Image"));
    currentNavView_->addSubview(navBackView_);

    titleLabel_ = kit::makeBarTitle(ui::Rect(0, top, width, kit::kBarHeight));
    currentNavView_->addSubview(titleLabel_);

    leftButton_ = kit::makeBarButton("left", ui::Rect(0, top, 50, kit::kBarHeight), "Public-BackBtn.png",
                                     "Public-BackBtn.png");
    leftButton_->addTarget(sharedAs<BaseOfDravinViewController>(), &BaseOfDravinViewController::leftButtonPressed,
                           ui::ControlEvent::TouchUpInside);
    currentNavView_->addSubview(leftButton_);

    rightButton_ = kit::makeBarButton("right", ui::Rect(width - 50, top, 50, kit::kBarHeight));
    rightButton_->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    currentNavView_->addSubview(rightButton_);

    auto line = KTGeneralControl::createImageView(ui::Rect(0, top + 43.5, width, 0.5), "");
    line->setName("barLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    currentNavView_->addSubview(line);
}

void BaseOfDravinViewController::leftButtonPressed(ui::Button& sender) { kit::leaveByBackTag(*this, sender.tag()); }
