#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class DrawView;
namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
}  // namespace ui

// The monthly statement "对账单" the bills by month present: for one month at
// a time the total spending in the middle of a pie chart that splits it
// between film and coach tickets, and under the chart a section per kind
// with its share, number of payments, spending and orders. The buttons of
// the month strip step to the previous and the next month of the one reply
// the screen loads (on its queue, once). The chart and the list share a
// scroll view: once it comes to rest past 99 points the list takes the
// screen (the scroll view at 180) and scrolls on its own; pulling the list
// down past its top or tapping the chart area brings the chart back. The
// close button dismisses the statement. Replies for a screen that has gone
// are dropped.
class CheckingOrder : public kit::BaseScreen,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public showErrorDelegate {
public:
    static constexpr const char* kTitle = "对账单";
    static constexpr const char* kErrorTitle = "结果";
    static constexpr const char* kNoDataMessage = "暂无汽车票、电影票数据";
    static constexpr const char* kFailedMessage = "网络请求失败,请重试";
    static constexpr double kListOffset = 180;
    static constexpr int kLoadingTag = 10001;

    static std::shared_ptr<CheckingOrder> init();
    std::string className() const override { return "CheckingOrder"; }

    // ---- state ----
    const base::Array& arr_for_month() const { return months_; }
    std::int32_t show_page() const { return showPage_; }
    float total_expense() const { return totalExpense_; }
    // The kinds shown, "movie" or "coach", one section each.
    const std::vector<std::string>& arr_for_type() const { return kinds_; }
    std::int32_t section_num() const { return static_cast<std::int32_t>(kinds_.size()); }

    // ---- views ----
    const std::shared_ptr<ui::Label>& data_Label() const { return dataLabel_; }
    const std::shared_ptr<ui::Button>& data_backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& data_formatButton() const { return nextButton_; }
    const std::shared_ptr<ui::ScrollView>& myScrollView() const { return myScrollView_; }
    const std::shared_ptr<ui::ImageView>& myView() const { return myView_; }
    const std::shared_ptr<DrawView>& drawView() const { return drawView_; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const std::shared_ptr<ui::Label>& totalLabel() const { return totalLabel_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    // The queue the load runs on, one operation at a time.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }

    // ---- lifecycle ----
    void viewDidLoad() override;

    // ---- actions ----
    void popSuperView();
    // To the previous month (the next element of the reply) and the next.
    void changeData_back(ui::Button& sender);
    void changeData_formt(ui::Button& sender);
    // A tap on the chart area while the list fills the screen.
    void tapAction(ui::GestureRecognizer& recognizer);
    void requestError(const std::string& message);
    void backToMainUI() override;

    // ---- the list ----
    long numberOfSectionsInTableView(ui::TableView&) override;
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // The share of a kind in the shown month's spending, in percent (in
    // 32-bit floats, as the spending is read): 0 when the month's total is 0.
    double shareOf(const std::string& kind) const;

protected:
    CheckingOrder() : kit::BaseScreen("") {}

private:
    std::weak_ptr<CheckingOrder> weakSelf() { return sharedFromThis<CheckingOrder>(); }

    void initNavigationView();
    void beginLoadingCheckOrder();
    // Runs on the operation queue: blocks on the request, then hands the
    // reply to the screen on the main thread (dropped when it has gone).
    static void synchronousLoadCheckData(const std::weak_ptr<CheckingOrder>& screen, const std::string& uid);
    void didFinishLoadingCheckDataWithResults(const GetUserCenterData::Reply& reply);
    void initSecondNavigaion();
    void initView();
    void buildChart();
    // Reads the shown month's total and kinds, in the order given.
    void readMonth(std::initializer_list<const char*> kindOrder);
    void stepToMonth(std::int32_t page);
    void backToChart();
    const base::Dictionary* shownMonth() const;
    const base::Dictionary* kindOf(long section) const;
    const base::Array* ordersOfSection(long section) const;

    base::Array months_;
    std::int32_t showPage_ = 0;
    float totalExpense_ = 0;
    std::vector<std::string> kinds_;

    std::shared_ptr<ui::Label> dataLabel_;
    std::shared_ptr<ui::Button> backButton_, nextButton_;
    std::shared_ptr<ui::View> stripLine_;
    std::shared_ptr<ui::ScrollView> myScrollView_;
    std::shared_ptr<ui::ImageView> myView_;
    std::shared_ptr<DrawView> drawView_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Label> totalLabel_;
    std::shared_ptr<ui::TapGestureRecognizer> chartTap_;
    std::shared_ptr<ProgressPanel> progress_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    // In the screen's view, beside the close button, which still closes the
    // statement while the panel shows; the load runs once, so no second
    // panel can come.
    account_frame::ErrorPanel errorPanel_;
};
