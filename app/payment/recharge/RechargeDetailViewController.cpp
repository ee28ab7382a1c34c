/*
 * Lays out the year, two rules and an empty scroll view, then fills the scroll view once the
 * deposit records arrive. The request runs on a detached thread and its reply returns to the main
 * thread, where finishRequestUpViewData sizes the chart by the number of records.
 * contentScrollView_ has to exist before reloadPointData starts, because the finishing step reads
 * its height and adds the chart to it.
 */
#include "app/payment/recharge/RechargeDetailViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/payment/recharge/DrawRechargeDetailLineView.h"
#include "app/payment/recharge/RechargeLook.h"
#include "app/payment/recharge/RechargeReplies.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

ui::Color ruleGrey() { return ui::Color::rgb255(215, 215, 210); }

}  // namespace

std::shared_ptr<RechargeDetailViewController> RechargeDetailViewController::init() {
    return std::shared_ptr<RechargeDetailViewController>(new RechargeDetailViewController());
}

void RechargeDetailViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    const bool underStatusBar = kit::statusBarOverlaps();

    initNavigation();

    // Under an overlapping status bar the upper part moves down by 20 points: the label to 70, the
    // rule to 119 and the chart to 120, instead of 50, 99 and 100. These offsets have to change
    // together.
    yearLabel_ = ui::Label::create(ui::Rect(50, underStatusBar ? 70 : 50, 220, 50));
    yearLabel_->setName("yearLabel");
    yearLabel_->setText(kYear);
    yearLabel_->setTextColor(ruleGrey());
    yearLabel_->setFont(ui::Font::systemFontOfSize(20));
    yearLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(yearLabel_);

    addRule(underStatusBar ? 119 : 99);
    addRule(underStatusBar ? height - 70 : height - 50);

    const double top = underStatusBar ? 120 : 100;
    contentScrollView_ = ui::ScrollView::create(ui::Rect(0, top, width, height - top));
    contentScrollView_->setName("contentScrollView");
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    contentScrollView_->setShowsVerticalScrollIndicator(false);
    contentScrollView_->setPagingEnabled(false);
    // The scroll view is added after the rules and reaches over the lower one, which stays visible
    // only because this background is clear.
    contentScrollView_->setBackgroundColor(ui::Color::clearColor());
    contentScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    view()->addSubview(contentScrollView_);

    reloadPointData();
}

// The header: the sky-blue bar under the status bar, the title and the
// close button that pops the screen.
void RechargeDetailViewController::initNavigation() {
    auto close = account_frame::buildExtendedTitleBar(*view(), kTitle, recharge_look::closeButtonHeader());
    close->addTarget(weakSelf().lock(), &RechargeDetailViewController::popSuperView, ui::ControlEvent::TouchUpInside);
}

void RechargeDetailViewController::addRule(double y) {
    auto rule = ui::View::create(ui::Rect(0, y, kit::screenWidth(), 1));
    rule->setName("rule");
    rule->setBackgroundColor(ruleGrey());
    view()->addSubview(rule);
}

void RechargeDetailViewController::reloadPointData() {
    // The user is read before the thread starts, so the worker touches no shared record. Without a
    // user the id is empty and the request is still made.
    auto user = InforResource::getPersonalInfo();
    rt::Thread::detach([weak = weakSelf(), uid = user ? user->userId : std::string()] {
        auto reply = GetUserCenterData().getDepositRecordData(uid, std::string());
        // The reply is moved into the closure because the worker's local variable may be gone when
        // the main thread runs it.
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](RechargeDetailViewController& self) {
                self.finishRequestUpViewData(reply);
            }));
    });
}

void RechargeDetailViewController::finishRequestUpViewData(const GetUserCenterData::Reply& reply) {
    if (!recharge_reply::succeeded(reply)) return;
    const base::Dictionary* data = reply->findDictionary("data");
    const base::Array* list = data ? data->findArray("list") : nullptr;
    // A copy, since the reply is const and the chart takes over its own array. A successful reply
    // without a list still adds a chart, with no records and the width of the screen.
    base::Array records = list ? *list : base::Array();
    const double width = kit::screenWidth();
    const double height = contentScrollView_->bounds().size.height;
    // Counted before `records` is moved into the chart below.
    const std::size_t count = records.size();
    double chartWidth = width;
    // The width is one spacing for each record plus one more: ten records give eleven spacings,
    // twelve give thirteen. With nine or fewer the chart keeps the screen's width and the content
    // size is left alone.
    if (count >= kScrollingRecords) {
        chartWidth = DrawRechargeDetailLineView::kSpacing * static_cast<double>(count) +
                     DrawRechargeDetailLineView::kSpacing;
        contentScrollView_->setContentSize(ui::Size(chartWidth, height));
    }
    lineView_ = DrawRechargeDetailLineView::initWithFrame(ui::Rect(0, 0, chartWidth, height), std::move(records));
    contentScrollView_->addSubview(lineView_);
}

void RechargeDetailViewController::popSuperView() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(ui::Animated::Yes);
}
