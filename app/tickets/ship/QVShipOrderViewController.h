#pragma once

// The vehicle order's payment screen, titled "订单支付", with fixed sample
// content: the booking confirmed over the sample sailing, one sample
// vehicle ("轿车1辆") and a sample ticket collector. "取消订单" and
// "提交订单" both offer "支付宝" and "银联支付"; the screen holds no payment
// string, so "银联支付" toasts "支付链接不能为空" and "支付宝" does nothing.
// Main thread.

#include <memory>
#include <string>

#include "app/tickets/ship/ShipOwnBarScreen.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/table/TableView.h"

class QVShipOrderViewController : public ShipOwnBarScreen,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::ActionSheetDelegate {
public:
    static constexpr const char* kTitle = "订单支付";
    static constexpr const char* kEmptyPayment = "支付链接不能为空";
    static constexpr double kBottomBarHeight = 49;

    static std::shared_ptr<QVShipOrderViewController> create();
    std::string className() const override { return "QVShipOrderViewController"; }

    // Nothing sets it yet.
    const std::string& payUrl() const { return payUrl_; }

    void viewDidLoad() override;
    void submitOrder();
    void clickedButtonAtIndex(ui::ActionSheet&, long index) override;

    const std::shared_ptr<ui::TableView>& shipTicketOrderT() const { return shipTicketOrderT_; }
    const std::shared_ptr<ui::View>& totalHeaderV() const { return totalHeaderV_; }

    // ---- table ----
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, long section) override;

private:
    QVShipOrderViewController() = default;
    void initNav();
    std::shared_ptr<ui::View> createTableHeader(double width);
    void createBottomBar(double top, double width);

    std::shared_ptr<ui::TableView> shipTicketOrderT_;
    std::shared_ptr<ui::View> totalHeaderV_;
    std::string payUrl_;
};
