#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/ui/table/TableView.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class ImageView;
}

// The security centre, titled "安全中心", that the user centre pushes for a
// signed-in user. Each time it is about to show it asks for the user's
// pay-password status ("getpaypasswordstatus", on the screen's serial
// queue, under the loading HUD); each reply builds the table anew: one row,
// "修改登录密码", which pushes the login password change, and a white footer
// 70 points taller when the user has no pay password ("isopen" 0).
//
// Without a network nothing is asked and the no-network picture is added,
// one more at each showing offline (two at the first display, as the status
// is tried twice then); the next try with a network takes them all away. A failed status shows the error panel "网络请求失败,请重试" and
// builds no table; the next appearance tries again. Replies for a screen
// that has gone are dropped.
class AccountSafety : public kit::BaseScreen,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public showErrorDelegate {
public:
    static constexpr const char* kTitle = "安全中心";
    static constexpr const char* kRowTitle = "修改登录密码";
    static constexpr const char* kFailedMessage = "网络请求失败,请重试";
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kCellIdentifier = "AccountSafetyCell";
    static constexpr double kRowHeight = 45;

    static std::shared_ptr<AccountSafety> init();
    ~AccountSafety() override;
    std::string className() const override { return "AccountSafety"; }

    // ---- state and views ----
    const std::optional<base::Dictionary>& dic_for_isOpen() const { return statusData_; }
    int rowNum() const { return rowNum_; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    // The no-network pictures on show, oldest first.
    const std::vector<std::shared_ptr<ui::ImageView>>& noNetworkImages() const { return noNetworkImages_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownError() const { return errorPanel_.shownMessage(); }

    // ---- actions ----
    void back();
    void backToMainUI() override;

    // ---- lifecycle, table data and delegate ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    AccountSafety() : kit::BaseScreen("") {}

private:
    std::weak_ptr<AccountSafety> weakSelf() { return sharedFromThis<AccountSafety>(); }
    void loadStatusIfOnline();
    void statusAnswered(const GetUserCenterData::Reply& reply);
    void buildTable();

    std::optional<base::Dictionary> statusData_;
    int rowNum_ = 3;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::shared_ptr<ProgressPanel> progress_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> bottomView_;
    std::vector<std::shared_ptr<ui::ImageView>> noNetworkImages_;
    account_frame::ErrorPanel errorPanel_;
};
