/*
 * Lays out the list of subjects under a title bar and starts its first load as soon as the view is
 * built. The screen keeps the views and handles the back button, while fetching and row taps are
 * left to NewsListView, which is given this controller to work with. The status bar step comes
 * first because the bar is placed by its result.
 */
#include "app/news/subjects/SubjectNewsViewController.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/screens/NewsListView.h"
#include "app/news/screens/NewsScreenSupport.h"
#include "app/storage/GlobalStatus.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<SubjectNewsViewController> SubjectNewsViewController::initWithNibName(std::string nibName) {
    // A 568-point screen overrides even a name the caller passed; on others the name goes through
    // unchanged, empty or not.
    if (kit::screenHeight() == 568) nibName = kTallNibName;
    return std::shared_ptr<SubjectNewsViewController>(new SubjectNewsViewController(std::move(nibName)));
}

void SubjectNewsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const double width = kit::screenWidth();
    view()->setBackgroundColor(ui::Color::grey255(248));
    const double top = news_screens::startBelowStatusBar(*view());
    buildBar(top);

    // The list is 64 points shorter than the screen (the bar and the status
    // bar), and ends at the news section's bottom bar when it is a tab there.
    const double height =
        std::min(kit::screenHeight() - 64, news_screens::listsBottom(*this) - kBarHeight);
    // On a 568-point screen the first limit is 504. If listsBottom gave 500, the second would be
    // 456 and win, so that the list, starting at 44, would end at 500.
    subjectList_ = NewsListView::create(ui::Rect(0, kBarHeight, width, height), NewsListView::PullDown::Yes);
    subjectList_->setName("subjectList");
    subjectList_->setViewController(sharedFromThis<SubjectNewsViewController>());
    view()->addSubview(subjectList_);
    // Called last, when the list is in the view and knows its controller.
    subjectList_->updateSubject();
}

void SubjectNewsViewController::buildBar(double top) {
    auto bar = news_screens::addNewsTabTitleBar(*view(), top, kTitle);
    // The helper returns the views in one struct, and they are moved out of it into the members.
    navBarImage_ = std::move(bar.navBarImage);
    titleLabel_ = std::move(bar.titleLabel);
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    // This title keeps a label's own (left) alignment in its 44-point box.
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    backButton_ = std::move(bar.backButton);
    backButton_->addTarget(sharedFromThis<SubjectNewsViewController>(), &SubjectNewsViewController::goBack,
                           ui::ControlEvent::TouchUpInside);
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
    // The channel is global state that outlives this screen. Left on, it would make
    // SubjectListViewController::initWithNibName keep choosing "Grid" names.
    GlobalStatus::leaveGridChannel();
    dismissViewControllerAnimated(ui::Animated::Yes);
}
