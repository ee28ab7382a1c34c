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
#include "app/tickets/bills/MyOrderCell.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class RoCircularProgressView;
namespace rt {
class OperationQueue;
}
namespace ui {
class ImageView;
class PanGestureRecognizer;
}  // namespace ui

// The signed-in user's bills by month, "我的账单": the orders of every source
// (film, coach, recharge) as the user-centre service keeps them, one
// section per month with its income and spending in the head, under a band
// of rings, one per source, with the number of orders of that source. A tap
// on the band presents the monthly statement (CheckingOrder, flipped in).
//
// `hasOrder` is set by the opener: 0 shows the empty-receipt picture and
// loads nothing; otherwise the list loads on the screen's queue (one load at
// a time) and, once loaded, `hasOrder` counts the orders it holds. A row
// slides open to the left to uncover its delete button; one row is open at
// a time, and while one is open the list stands still and a drag or a tap
// only closes it. A delete slides the row back first, then asks the service
// off the main thread; an accepted delete removes the row (the last one
// brings the empty receipt), a refusal or no reply shows "删除失败" and keeps
// it. A tap on a coach bill fetches the coach order and presents its detail
// from the screen table. A first-use guide covers the screen until the user
// has once left it with orders ("isFirstComeFrom_order"). Without a network
// only the no-network picture shows. Replies for a screen that has gone are
// dropped.
class MyOrderInfomation : public kit::BaseScreen,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public MyOrderCellDelegate,
                          public showErrorDelegate {
public:
    static constexpr const char* kTitle = "我的账单";
    static constexpr const char* kGuideKey = "isFirstComeFrom_order";
    static constexpr const char* kNoReplyMessage = "网络请求失败,请重试";
    static constexpr const char* kDeleteFailed = "删除失败";
    static constexpr int kLoadingTag = 10001;

    static std::shared_ptr<MyOrderInfomation> init();
    std::string className() const override { return "MyOrderInfomation"; }

    std::int64_t hasOrder() const { return hasOrder_; }
    void setHasOrder(std::int64_t count) { hasOrder_ = count; }

    // ---- state ----
    // The reply's "data", and from it the orders and the sums by month key.
    const base::Dictionary& dic_for_order() const { return dic_for_order_; }
    const base::Dictionary& dic_for_list() const { return dic_for_list_; }
    const base::Dictionary& dic_head_view() const { return dic_head_view_; }
    const std::vector<std::string>& array_for_mouth() const { return months_; }
    // The orders of a month, in the reply's order.
    const base::Array* ordersOf(const std::string& month) const;
    // The first three source counts of "stat_order_num", third first.
    const std::vector<base::Dictionary>& dic_for_typeNum() const { return typeNums_; }
    std::int32_t all_num() const { return allNum_; }
    // The count of the ring placed last; 0 before the band is drawn.
    std::int32_t num() const { return num_; }
    std::int32_t cricle_num() const { return static_cast<std::int32_t>(rings_.size()); }
    const std::vector<std::string>& arr_start_point() const { return startPoints_; }
    bool haveShowDelete() const { return haveShowDelete_; }
    const ui::IndexPath& showDeleteIndexPath() const { return showDeleteIndexPath_; }
    // The row whose delete went out last.
    const ui::IndexPath& indexPath() const { return indexPath_; }

    // ---- views ----
    const std::shared_ptr<ui::TableView>& mainTableView() const { return mainTableView_; }
    const std::shared_ptr<ui::ScrollView>& headScrollView() const { return headScrollView_; }
    const std::vector<std::shared_ptr<RoCircularProgressView>>& rings() const { return rings_; }
    const std::vector<std::shared_ptr<ui::Label>>& ringNames() const { return ringNames_; }
    // The ring placed last and the source name under it; none before the
    // band is drawn.
    std::shared_ptr<RoCircularProgressView> piCircular() const { return rings_.empty() ? nullptr : rings_.back(); }
    std::shared_ptr<ui::Label> typeName_label() const { return ringNames_.empty() ? nullptr : ringNames_.back(); }
    const std::shared_ptr<ui::View>& emptyReceipt() const { return emptyReceipt_; }
    const std::shared_ptr<ui::ImageView>& noNetworkImage() const { return noNetwork_; }
    const std::shared_ptr<ui::ImageView>& yindaoImage() const { return yindaoImage_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    // The queue the load runs on, one operation at a time.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGes() const { return panGes_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }

    // ---- lifecycle ----
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // ---- actions ----
    void popSuperView();
    // The band's tap: presents the statement.
    void tapAction(ui::GestureRecognizer& recognizer);
    void removeTheGuideImageView(ui::GestureRecognizer& recognizer);
    // A drag on the list while a row is open: closes it.
    void tapMethod(ui::GestureRecognizer& recognizer);
    void requestError(const std::string& message);
    void backToMainUI() override;

    // ---- the list ----
    long numberOfSectionsInTableView(ui::TableView&) override;
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    // The list and the band never bounce at their top.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // ---- the rows ----
    void handleSwipe(ui::View& card, const ui::IndexPath& indexPath) override;
    void tapCollect(const ui::IndexPath& indexPath) override;
    void deleteCellData(const ui::IndexPath& indexPath) override;

protected:
    MyOrderInfomation() : kit::BaseScreen("") {}

private:
    std::weak_ptr<MyOrderInfomation> weakSelf() { return sharedFromThis<MyOrderInfomation>(); }

    void initNavigationView();
    void initView();
    void addBG();
    void showGuideIfFirstVisit();
    void beginLoadingFlickrData();
    // On the screen's queue: asks for the user's orders and hands the reply
    // to the main thread, to a screen that is still there.
    static void synchronousLoadFlickrData(const std::weak_ptr<MyOrderInfomation>& screen, const std::string& uid);
    void didFinishLoadingFlickrDataWithResults(const GetUserCenterData::Reply& reply);
    void keepOrders(const base::Dictionary& data);
    void addTableHead();
    void addCircle();
    // Slides the row's card back to x 0 at the given height.
    void slideRowBack(const ui::IndexPath& indexPath, double height);
    void closeOpenRow();
    const base::Dictionary* orderAt(const ui::IndexPath& indexPath) const;
    void sendDelete(const ui::IndexPath& indexPath, const std::string& orderId);
    void didFinishDeleteOrder(const std::string& month, const std::string& orderId,
                              const GetUserCenterData::Reply& reply);
    void getBuyTickets(const std::string& coachOrderId);
    void finishRequestBuyTickets(const GetUserCenterData::Reply& reply);

    std::int64_t hasOrder_ = 0;
    base::Dictionary dic_for_order_;
    std::vector<std::string> months_;
    base::Dictionary dic_for_list_;
    std::vector<base::Dictionary> typeNums_;
    base::Dictionary dic_head_view_;
    std::int32_t allNum_ = 0;
    std::int32_t num_ = 0;
    std::vector<std::string> startPoints_;
    bool haveShowDelete_ = false;
    ui::IndexPath showDeleteIndexPath_{0, 0};
    ui::IndexPath indexPath_{0, 0};

    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<ui::ScrollView> headScrollView_;
    std::vector<std::shared_ptr<RoCircularProgressView>> rings_;
    std::vector<std::shared_ptr<ui::Label>> ringNames_;
    std::shared_ptr<ui::View> emptyReceipt_;
    std::shared_ptr<ui::ImageView> noNetwork_;
    std::shared_ptr<ui::ImageView> yindaoImage_;
    std::shared_ptr<ProgressPanel> progress_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::shared_ptr<ui::PanGestureRecognizer> panGes_;
    // In the screen's view: the back button still answers while it shows;
    // a new panel takes the place of one still on show.
    account_frame::ErrorPanel errorPanel_;
};
