#include "app/kit/frame/BaseOfBelvoViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/foundation/NotificationCenter.h"

std::shared_ptr<BaseOfBelvoViewController> BaseOfBelvoViewController::create(std::string nibName) {
    return std::shared_ptr<BaseOfBelvoViewController>(new BaseOfBelvoViewController(std::move(nibName)));
}

void BaseOfBelvoViewController::loadView() {
    ui::ViewController::loadView();
    kit::sizeViewToScreen(*this);
}

void BaseOfBelvoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    ios7Hight_ = kit::adoptStatusBarOffset(*this);
    baseContentView_ = kit::addContentViewBelowBar(*root, ios7Hight_ + kit::kBarHeight);
    const double width = kit::screenWidth();
    const double height = root->bounds().size.height;

    backgroudImage_ = sdk::RemoteImageView::create(ui::Rect(0, 0, width, height));
    backgroudImage_->setName("background");
    root->addSubview(backgroudImage_);

    initNavigationView();

    weatherProgress_ = ProgressPanel::initWithDiscloseView(baseContentView_);
    baseContentView_->addSubview(weatherProgress_);
    weatherProgress_->setLabelText(kit::kLoadingText);
}

void BaseOfBelvoViewController::initNavigationView() {
    const double top = ios7Hight_;
    const double width = kit::screenWidth();
    auto root = view();

    navBackView_ = ui::ImageView::create(ui::Rect(0, 0, width, top + kit::kBarHeight));
    navBackView_->setName("navBack");
    navBackView_->setBackgroundColor(ui::Color::clearColor());
    root->addSubview(navBackView_);

    titleLabel_ = kit::makeBarTitle(ui::Rect(0, top, width, kit::kBarHeight));
    root->addSubview(titleLabel_);

    searchBg_ = kit::makeBarButton("search", ui::Rect(50, top + 5, width - 100, 34));
    root->addSubview(searchBg_);

    leftButton_ = kit::makeBarButton("left", ui::Rect(0, top, 50, kit::kBarHeight), "Public-BackBtn.png",
                                     "Public-BackBtnOn.png");
    leftButton_->addTarget(sharedAs<BaseOfBelvoViewController>(), &BaseOfBelvoViewController::leftButtonPressed,
                           ui::ControlEvent::TouchUpInside);
    root->addSubview(leftButton_);

    rightButton_ = kit::makeBarButton("right", ui::Rect(width - 50, top, 50, kit::kBarHeight));
    root->addSubview(rightButton_);
}

void BaseOfBelvoViewController::leftButtonPressed(ui::Button& sender) {
    if (sender.tag() == static_cast<long>(kit::BackTag::Dismiss) && titleLabel_ && titleLabel_->text() == kMoreTitle) {
        fnd::NotificationCenter::defaultCenter().postNotification({kDismissMoreNotification, {}, {}});
    }
    kit::leaveByBackTag(*this, sender.tag());
}
