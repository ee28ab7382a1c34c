/*
 * Shows one news channel under a title bar with a back button, leaving the loading and display of
 * the rows to a NewsListView. Everything is built in viewDidLoad, where the status bar offset is
 * measured first because the bar, title, button and list are all placed by it. The list is then
 * given its controller and tag, added to the view and asked for the channel's news.
 */
#include "app/news/screens/PublicOtherNewsViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/screens/NewsListView.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<PublicOtherNewsViewController> PublicOtherNewsViewController::create() {
    return std::shared_ptr<PublicOtherNewsViewController>(new PublicOtherNewsViewController());
}

void PublicOtherNewsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Must come before initNavigationView and the list's frame, which both read it.
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    initNavigationView();
    const double height = view()->frame().size.height;
    // The offset and bar height added to the top are taken off the height, so the list ends at the
    // view's bottom edge. With an offset of 20 and a view 568 high, it starts at kBarHeight + 20
    // and is 548 - kBarHeight high.
    newsListView_ = NewsListView::create(ui::Rect(0, kBarHeight + ios7Hight_, 320, height - ios7Hight_ - kBarHeight),
                                         NewsListView::PullDown::Yes);
    newsListView_->setName("newsListView");
    // The view takes the screen's height only once presented: the list
    // follows it to the bottom.
    newsListView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    // sharedFromThis needs the screen to be owned by a shared_ptr already, which create() sees to.
    newsListView_->setViewController(sharedFromThis<PublicOtherNewsViewController>());
    newsListView_->setPublicTag(NewsListView::kNewsChannel);
    view()->addSubview(newsListView_);
    // Comes last, so the list has its controller and tag when the request starts.
    newsListView_->updateNewsList(channelId_, NewsListView::ReOrder::No);
}

void PublicOtherNewsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void PublicOtherNewsViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Uses the same className() as beginLogPageView in viewWillAppear, so the two calls match.
    sdk::AppAnalytics::endLogPageView(className());
}

void PublicOtherNewsViewController::initNavigationView() {
    // The bar starts at 0 and grows by the offset, so its colour also fills the strip behind the
    // status bar. The title and button start at the offset and stay clear of that strip.
    auto bar = ui::ImageView::create(ui::Rect(0, 0, 320, kBarHeight + ios7Hight_));
    bar->setName("navBar");
    bar->setBackgroundColor(kit::skyBlue());
    view()->addSubview(bar);

    titleLabel_ = ui::Label::create(ui::Rect(0, ios7Hight_, 320, kBarHeight));
    titleLabel_->setName("titleLabel");
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setFont(ui::Font::fontWithName("Arial", 20));
    titleLabel_->setText(modelTitle_);
    view()->addSubview(titleLabel_);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame(ui::Rect(0, ios7Hight_, 50, kBarHeight));
    backButton_->setImage(ui::Image::imageNamed(kBackImage), ui::ControlState::Normal);
    backButton_->addTarget(sharedFromThis<PublicOtherNewsViewController>(),
                           &PublicOtherNewsViewController::popSuperView, ui::ControlEvent::TouchUpInside);
    // Added after the title label, which spans the full 320 points and so overlaps the button's
    // 50; the later view lies on top.
    view()->addSubview(backButton_);
}

// Dismisses a presented screen rather than popping a navigation stack, so the screen has to be
// shown by presenting it.
void PublicOtherNewsViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }
