#pragma once

#include <memory>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {
class Label;
}
class DrawRechargeDetailLineView;

// "充值明细", the recharge history: the user's recharge records from the
// user centre ("/ucenter/user/getdepositrecord") drawn as a line chart by
// month under the year, in a scroll view that scrolls sideways once there
// are ten records or more. A missing or refused reply leaves the chart area
// empty; a reply after the screen has gone is dropped.
class RechargeDetailViewController : public kit::BaseScreen, public ui::ScrollViewDelegate {
public:
    static constexpr const char* kTitle = "充值明细";
    static constexpr const char* kYear = "2014";
    // From ten records on, the chart grows past the screen and scrolls.
    static constexpr std::size_t kScrollingRecords = 10;

    static std::shared_ptr<RechargeDetailViewController> init();
    std::string className() const override { return "RechargeDetailViewController"; }

    const std::shared_ptr<ui::Label>& yearLabel() const { return yearLabel_; }
    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<DrawRechargeDetailLineView>& lineView() const { return lineView_; }

    void viewDidLoad() override;
    void finishRequestUpViewData(const GetUserCenterData::Reply& reply);
    void popSuperView();

protected:
    RechargeDetailViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<RechargeDetailViewController> weakSelf() {
        return sharedFromThis<RechargeDetailViewController>();
    }
    void initNavigation();
    void addRule(double y);
    void reloadPointData();

    std::shared_ptr<ui::Label> yearLabel_;
    std::shared_ptr<ui::ScrollView> contentScrollView_;
    std::shared_ptr<DrawRechargeDetailLineView> lineView_;
};
