#include "app/news/subjects/SubjectNewsViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/screens/NewsListView.h"
#include "app/storage/GlobalStatus.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<SubjectNewsViewController> SubjectNewsViewController::create() {
    return std::shared_ptr<SubjectNewsViewController>(new SubjectNewsViewController());
}

void SubjectNewsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const double width = kit::screenWidth();
    const double height = kit::screenHeight();
    view()->setBackgroundColor(ui::Color::grey255(248));
    // From system 7 on the content starts below the status bar that lies
    // over the screen.
    const double top = -kit::statusBarOffset();
    if (top < 0) {
        ui::Rect bounds = view()->bounds();
        bounds.origin.y = top;
        view()->setBounds(bounds);
    }
    buildBar(top);

    subjectList_ = NewsListView::create(ui::Rect(0, kBarHeight, width, height - kBarHeight + top),
                                        NewsListView::PullDown::Yes);
    subjectList_->setName("subjectList");
    subjectList_->setViewController(sharedFromThis<SubjectNewsViewController>());
    view()->addSubview(subjectList_);
    subjectList_->updateSubject();
}

void SubjectNewsViewController::buildBar(double top) {
    const double width = kit::screenWidth();
    navBarImage_ = ui::ImageView::create(ui::Rect(0, top, width, kBarHeight - top));
    navBarImage_->setName("navBarImage");
    navBarImage_->setBackgroundColor(kit::houseBlue());
    navBarImage_->setImage(ui::Image::imageNamed(kBarImage));
    view()->addSubview(navBarImage_);

    titleLabel_ = ui::Label::create(ui::Rect((width - kBarHeight) / 2, 0, kBarHeight, kBarHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(20));
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setText(kTitle);
    view()->addSubview(titleLabel_);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame(ui::Rect(0, 0, 50, kBarHeight));
    backButton_->setImage(ui::Image::imageNamed(kBackImage), ui::ControlState::Normal);
    backButton_->addTarget(sharedFromThis<SubjectNewsViewController>(), &SubjectNewsViewController::goBack,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);
}

void SubjectNewsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void SubjectNewsViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

void SubjectNewsViewController::goBack() {
    GlobalStatus::leaveGridChannel();
    dismissViewControllerAnimated(ui::Animated::Yes);
}
