#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/utilities/water/WaterDelegates.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui
class PayFeesOrderView;
class ArrearageDetailView;
class WaterPriceView;

// "用水查询", the water bill query: three tabs ("缴费记录", "欠费明细",
// "水价构成") over a paged content area. On its first appearance it
// presents the binding screen (cross-dissolving); each account that screen
// reports loads the payments and the arrears; the price loads at once.
// "更新用户" presents the binding screen again. The back button works once
// the binding screen has been shown.
class ShuiWuSearchViewController : public ui::ViewController,
                                   public ui::ScrollViewDelegate,
                                   public SendShuiWuSearchDataDelegate,
                                   public ToPayFeesOrderViewOperationDelegate {
public:
    static constexpr double kPageWidth = 320;
    static constexpr double kTabBarHeight = 38;
    static constexpr double kTabSwitchSeconds = 0.1;
    static constexpr const char* kTabTitles[3] = {"缴费记录", "欠费明细", "水价构成"};

    static std::shared_ptr<ShuiWuSearchViewController> create();
    std::string className() const override { return "ShuiWuSearchViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // SendShuiWuSearchDataDelegate
    void ToUpdateData(const std::string& account) override;
    // ToPayFeesOrderViewOperationDelegate
    void ToPushFeesOrderDetailView(const base::Value& payment) override;
    // ui::ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { diffBool_ = false; }

    void switchChannel(ui::Button& tab);
    void updateUserPressed(ui::Button&);
    void backButtonPressed(ui::Button&);

    long selectBtnTag() const { return selectBtnTag_; }
    void setSelectBtnTag(long tag) { selectBtnTag_ = tag; }
    const std::shared_ptr<PayFeesOrderView>& payView() const { return payView_; }
    const std::shared_ptr<ArrearageDetailView>& arrearageView() const { return arrearageView_; }
    const std::shared_ptr<WaterPriceView>& waterView() const { return waterView_; }
    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<ui::View>& buttonBackground() const { return buttonBackground_; }
    const std::array<std::shared_ptr<ui::Button>, 3>& tabButtons() const { return tabButtons_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    // The area under the tab bar, and the tab bar.
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::View>& channelView() const { return channelView_; }
    // Set while a tapped tab's page scrolls into place.
    bool diffBool() const { return diffBool_; }
    // Set until the binding screen has been presented once.
    bool firstRun() const { return firstRun_; }
    double iosVerFloat() const { return iosVerFloat_; }

private:
    ShuiWuSearchViewController() = default;

    void buildTabBar(double top);
    void buildContent(double top);
    // Selects the tab and moves the underline under it; scrolls the content
    // to its page too when the tab was tapped.
    void selectTab(long index, bool scrollContent);
    // Presents a new binding screen; gives it.
    std::shared_ptr<ui::ViewController> presentBinding(bool crossDissolve);

    std::shared_ptr<PayFeesOrderView> payView_;
    std::shared_ptr<ArrearageDetailView> arrearageView_;
    std::shared_ptr<WaterPriceView> waterView_;
    std::shared_ptr<ui::ScrollView> contentScrollView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> channelView_;
    std::shared_ptr<ui::View> buttonBackground_;
    std::array<std::shared_ptr<ui::Button>, 3> tabButtons_;
    std::shared_ptr<ui::Button> backButton_;
    long selectBtnTag_ = 0;
    bool diffBool_ = false;
    bool firstRun_ = true;
    double iosVerFloat_ = 0;
};
