/*
 * Builds a screen whose bar pieces sit directly on the screen's view, with a search button between
 * the two bar buttons and a remote image as background. viewDidLoad makes the background picture
 * and hands it to buildScreen, which calls back into initNavigationView for the bar. styleHouseBar
 * changes those bar pieces, so it must run after viewDidLoad has built them.
 */
#include "app/kit/frame/BaseOfBelvoViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/foundation/NotificationCenter.h"

std::shared_ptr<BaseOfBelvoViewController> BaseOfBelvoViewController::initWithNibName(std::string nibName) {
    return std::shared_ptr<BaseOfBelvoViewController>(new BaseOfBelvoViewController(std::move(nibName)));
}

std::shared_ptr<BaseOfBelvoViewController> BaseOfBelvoViewController::create(std::string nibName) { return initWithNibName(std::move(nibName)); }

void BaseOfBelvoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    backgroudImage_ = sdk::RemoteImageView::create(backgroundFrame());
    buildScreen(ui::Color::whiteColor(), backgroudImage_, HudParent::ContentView);
}

void BaseOfBelvoViewController::initNavigationView() {
    makeBar("Public-BackBtnOn.png");
    auto root = view();
    navBackView_->setBackgroundColor(ui::Color::clearColor());
    root->addSubview(navBackView_);
    root->addSubview(titleLabel_);

    const double width = kit::screenWidth();
    // Leaves 50 points at each side for the left and right buttons: 220 wide on a 320-point
    // screen, with 5 points free above and below in the 44-point row.
    searchBg_ = kit::makeBarButton("search", ui::Rect(50, ios7Hight_ + 5, width - 100, 34));
    root->addSubview(searchBg_);

    root->addSubview(leftButton_);
    root->addSubview(rightButton_);
}

void BaseOfBelvoViewController::styleHouseBar(const std::string& title, kit::BackTag back) {
    titleLabel_->setText(title);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setBackgroundColor(kit::houseBlue());
    leftButton_->setTag(static_cast<long>(back));
    leftButton_->setHidden(false);
}

void BaseOfBelvoViewController::leftButtonPressed(ui::Button& sender) {
    // Checked and posted before the base class starts the dismissal; with tag 0 the same title
    // posts nothing.
    if (sender.tag() == static_cast<long>(kit::BackTag::Dismiss) && titleLabel_ && titleLabel_->text() == kMoreTitle) {
        fnd::NotificationCenter::defaultCenter().postNotification({kDismissMoreNotification, {}, {}});
    }
    kit::ContentBarScreen::leftButtonPressed(sender);
}
