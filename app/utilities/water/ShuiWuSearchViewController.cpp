/*
 * Keeps a row of tabs and a paged scroll view in step, and feeds the pages with the account that
 * the binding screen reports. A tap and a swipe both end in selectTab, but only a tap also scrolls
 * the pages. While that scroll runs, diffBool_ mutes scrollViewDidScroll, and the end of the
 * animation clears it. Accounts come in through ToUpdateData, and a payment chosen in the first
 * page comes back through ToPushFeesOrderDetailView.
 */
#include "app/utilities/water/ShuiWuSearchViewController.h"

#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "app/utilities/water/PayFeesOrderDetailViewController.h"
#include "app/utilities/water/ShuiWuLogViewController.h"
#include "app/utilities/water/WaterBillPages.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/base/Guard.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTabWidth = 80;
constexpr double kTabLeft = 10;
constexpr double kTabStep = 110;
constexpr double kUnderlineHeight = 2;

// Left edge of a tab and of its underline: 10, 120 and 230 for indexes 0 to 2. Each tab is 80
// wide, which leaves 30 between neighbours.
double tabX(long index) { return kTabLeft + kTabStep * static_cast<double>(index); }

}  // namespace

std::shared_ptr<ShuiWuSearchViewController> ShuiWuSearchViewController::create() {
    return std::shared_ptr<ShuiWuSearchViewController>(new ShuiWuSearchViewController());
}

void ShuiWuSearchViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    iosVerFloat_ = kit::statusBarOffset();
    view()->setBackgroundColor(water_look::background());
    auto self = sharedFromThis<ShuiWuSearchViewController>();
    backButton_ = water_look::addDetailBar(*view(), iosVerFloat_, std::string("用水查询"));
    backButton_->addTarget(self, &ShuiWuSearchViewController::backButtonPressed, ui::ControlEvent::TouchUpInside);
    backButton_->setEnabled(false);
    // The binding screen comes first on every load of the view: a view
    // loaded again (after a memory warning) has new, empty pages and a back
    // button that only its first appearance enables.
    firstRun_ = true;
    auto update = water_look::addBarTextButton(*view(), iosVerFloat_, "更新用户");
    update->setName("waterUpdateUser");
    update->addTarget(self, &ShuiWuSearchViewController::updateUserPressed, ui::ControlEvent::TouchUpInside);

    const double top = iosVerFloat_ + kit::kBarHeight;
    buildTabBar(top);
    buildContent(top + kTabBarHeight);
}

void ShuiWuSearchViewController::buildTabBar(double top) {
    channelView_ = ui::View::create({0, top, kit::screenWidth(), kTabBarHeight});
    channelView_->addSubview(water_look::picture(0, 0, kit::screenWidth(), kTabBarHeight, "Public-TopBlue-Bar.png"));
    auto self = sharedFromThis<ShuiWuSearchViewController>();
    for (long index = 0; index < 3; ++index) {
        auto tab = ui::Button::buttonWithType(ui::ButtonType::Custom);
        tab->setFrame({tabX(index), 0, kTabWidth, kTabBarHeight});
        // The tag is the tab's page index; switchChannel reads it back to learn which page was
        // tapped.
        tab->setTag(index);
        tab->setTitle(kTabTitles[index], ui::ControlState::Normal);
        tab->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
        tab->setTitleColor(water_look::titleBlue(), ui::ControlState::Selected);
        tab->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
        tab->addTarget(self, &ShuiWuSearchViewController::switchChannel, ui::ControlEvent::TouchUpInside);
        channelView_->addSubview(tab);
        tabButtons_[static_cast<std::size_t>(index)] = tab;
    }
    // Follows the loop because the slot must be filled first. The index is a member that outlives
    // the view, so a view loaded again marks the tab chosen before.
    tabButtons_[static_cast<std::size_t>(selectBtnTag_)]->setSelected(true);
    buttonBackground_ = ui::View::create({tabX(selectBtnTag_), kTabBarHeight - kUnderlineHeight, kTabWidth,
                                          kUnderlineHeight});
    buttonBackground_->setName("waterTabUnderline");
    buttonBackground_->setBackgroundColor(water_look::underlineBlue());
    channelView_->addSubview(buttonBackground_);
    view()->addSubview(channelView_);
}

void ShuiWuSearchViewController::buildContent(double top) {
    const double height = view()->bounds().size.height - top;
    contentView_ = ui::View::create({0, top, kit::screenWidth(), height});
    contentView_->setBackgroundColor(water_look::background());
    contentScrollView_ = ui::ScrollView::create({0, 0, kit::screenWidth(), height});
    contentScrollView_->setName("waterPages");
    contentScrollView_->setPagingEnabled(true);
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    contentScrollView_->setShowsVerticalScrollIndicator(false);
    // Three pages of 320 side by side make 960; the offsets 0, 320 and 640 show the payments, the
    // arrears and the price.
    contentScrollView_->setContentSize({kPageWidth * 3, height});
    contentScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<ShuiWuSearchViewController>()));

    payView_ = PayFeesOrderView::create({0, 0, kPageWidth, height});
    // Passed as a weak pointer, since the screen owns this page and a strong one back would form a
    // cycle.
    payView_->setDelegate(
        std::weak_ptr<ToPayFeesOrderViewOperationDelegate>(sharedFromThis<ShuiWuSearchViewController>()));
    arrearageView_ = ArrearageDetailView::create({kPageWidth, 0, kPageWidth, height});
    waterView_ = WaterPriceView::create({kPageWidth * 2, 0, kPageWidth, height});
    contentScrollView_->addSubview(payView_);
    contentScrollView_->addSubview(arrearageView_);
    contentScrollView_->addSubview(waterView_);
    contentView_->addSubview(contentScrollView_);
    view()->addSubview(contentView_);
}

void ShuiWuSearchViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The view appears again when a screen presented over it closes. Without this check, closing
    // the binding screen would present it once more and the user could not get past it.
    if (!firstRun_) return;
    presentBinding(true);
    backButton_->setEnabled(true);
    firstRun_ = false;
}

std::shared_ptr<ui::ViewController> ShuiWuSearchViewController::presentBinding(bool crossDissolve) {
    auto binding = ShuiWuLogViewController::create();
    // The delegate is set before presenting, so it is in place for the first account reported. It
    // is weak: the binding screen does not keep this one alive.
    binding->setDelegate(std::weak_ptr<SendShuiWuSearchDataDelegate>(sharedFromThis<ShuiWuSearchViewController>()));
    if (crossDissolve) binding->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    presentViewController(binding, ui::Animated::Yes);
    return binding;
}

// Runs for each account reported, the first one and those after "更新用户". Each page gets the account
// before its request starts, so that the request is made for the new one. The price page takes no
// account and is left alone.
void ShuiWuSearchViewController::ToUpdateData(const std::string& account) {
    payView_->setUserId(account);
    payView_->starRequestData();
    arrearageView_->setUserId(account);
    arrearageView_->starRequestData();
}

void ShuiWuSearchViewController::ToPushFeesOrderDetailView(const base::Value& payment) {
    auto detail = PayFeesOrderDetailViewController::create();
    // Handed over before presenting, so the data is there when the detail screen loads its view.
    detail->setDataDic(dictionaryOrEmpty(payment));
    presentViewController(detail, ui::Animated::Yes);
}

void ShuiWuSearchViewController::switchChannel(ui::Button& tab) {
    // A tap on the current tab must stop before diffBool_ is set: selectTab would return without
    // scrolling, no animation end would clear the flag, and swipes would no longer move the tabs.
    if (tab.tag() == selectBtnTag_) return;
    diffBool_ = true;
    selectTab(tab.tag(), true);
}

void ShuiWuSearchViewController::selectTab(long index, bool scrollContent) {
    // Dragging calls this repeatedly with the same index, so an unchanged one returns before any
    // animation starts. The range check keeps the index within tabButtons_.
    if (index == selectBtnTag_ || index < 0 || index > 2) return;
    tabButtons_[static_cast<std::size_t>(selectBtnTag_)]->setSelected(false);
    selectBtnTag_ = index;
    tabButtons_[static_cast<std::size_t>(index)]->setSelected(true);
    // The animation block reaches the screen through a weak pointer and so does not keep it alive.
    std::weak_ptr<ShuiWuSearchViewController> weak = sharedFromThis<ShuiWuSearchViewController>();
    ui::View::animateWithDuration(
        kTabSwitchSeconds, base::guard(weak, [index, scrollContent](ShuiWuSearchViewController& self) {
            ui::Rect frame = self.buttonBackground_->frame();
            frame.origin.x = tabX(index);
            self.buttonBackground_->setFrame(frame);
            if (scrollContent) {
                // Animated, so that scrollViewDidEndScrollingAnimation follows and clears
                // diffBool_. Index 2 scrolls to 640.
                self.contentScrollView_->setContentOffset({kPageWidth * static_cast<double>(index), 0},
                                                          ui::Animated::Yes);
            }
        }));
}

void ShuiWuSearchViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // A tap from the first tab to the third scrolls across the second page; without this return
    // the second tab would be selected on the way.
    if (diffBool_) return;
    const double offset = scrollView.contentOffset().x;
    // Rounds to the nearest page, switching at the halfway point: 159 gives 0, 160 gives 1 and 480
    // gives 2. The floor is needed because the cast alone cuts toward zero and would turn 159 into
    // 1. Pulling past the ends can give -1 (offset -200) or 3 (offset 800), which the check below
    // drops.
    const long index = static_cast<long>(std::floor((offset - kPageWidth / 2) / kPageWidth)) + 1;
    // The page under the finger moves on its own: only the tab follows it.
    if (index >= 0 && index <= 2) selectTab(index, false);
}

// Opens a fresh binding screen without the cross-dissolve; the pages keep their present account
// until it reports one through ToUpdateData.
void ShuiWuSearchViewController::updateUserPressed(ui::Button&) { presentBinding(false); }

void ShuiWuSearchViewController::backButtonPressed(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
