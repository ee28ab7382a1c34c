#pragma once

// The payment screen of a new ship order, titled "订单支付": the booking
// confirmed (order number, agent, "￥TOTAL(COUNT人)" and the 45-minute
// notice) over the sailing, then the order's passengers
// ("乘船人COUNT位") and its ticket collector. "取消订单" cancels the order
// on the ship service (the user must be signed in) and returns to the ship
// tab's first screen; a failed cancel stays silently. "提交订单" offers
// "支付宝" and "银联支付": the service's payment string goes to the Alipay
// client (scheme "LMPayAliPay"; a result other than "9000" toasts
// "支付失败！") or starts the UnionPay client (scheme "QVOstrelTV", mode
// "00"); an empty string toasts "支付链接不能为空" and starts nothing.
// Once a payment client is started the screen stays as it is: the order's
// state is the one "我的订单" lists. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/tickets/ship/ShipScreen.h"
#include "app/tickets/ship/models/QVShipCustomerModel.h"
#include "app/tickets/ship/models/QVShipInfoModel.h"
#include "app/tickets/ship/models/QVShipOrderModel.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/payment/UnionPayClient.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/Label.h"

class QVShipPassageOrderViewController : public ShipScreen,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public ui::ActionSheetDelegate,
                                         public sdk::UnionPayDelegate {
public:
    static constexpr const char* kTitle = "订单支付";
    static constexpr const char* kAlipayType = "1";
    static constexpr const char* kUnionPayType = "2";
    static constexpr const char* kAlipayScheme = "LMPayAliPay";
    static constexpr const char* kUnionPayScheme = "QVOstrelTV";
    static constexpr const char* kUnionPayMode = "00";
    static constexpr const char* kEmptyPayment = "支付链接不能为空";
    static constexpr const char* kAlipayFailed = "支付失败！";
    static constexpr const char* kAgent = "MarskQuvi";
    static constexpr double kBottomBarHeight = 49;

    static std::shared_ptr<QVShipPassageOrderViewController> create();
    std::string className() const override { return "QVShipPassageOrderViewController"; }

    // Set by the order form before the push.
    const std::shared_ptr<QVShipOrderModel>& model() const { return model_; }
    const std::shared_ptr<QVShipInfoModel>& shipInfoModel() const { return shipInfoModel_; }
    const std::shared_ptr<QVShipCustomerModel>& customeModel() const { return customeModel_; }
    const std::string& startCityStr() const { return startCityStr_; }
    const std::string& endCityStr() const { return endCityStr_; }
    void setModel(std::shared_ptr<QVShipOrderModel> value) { model_ = std::move(value); }
    void setShipInfoModel(std::shared_ptr<QVShipInfoModel> value) { shipInfoModel_ = std::move(value); }
    void setCustomeModel(std::shared_ptr<QVShipCustomerModel> value) { customeModel_ = std::move(value); }
    void setStartCityStr(std::string value) { startCityStr_ = std::move(value); }
    void setEndCityStr(std::string value) { endCityStr_ = std::move(value); }

    std::optional<std::string> titleNav() override { return std::string(kTitle); }
    // In the middle of an order: the module's tab container keeps this
    // screen when it comes back on screen (after the address book, a
    // sign-in or a payment client over it).
    bool isOrderFlowScreen() override { return true; }
    void viewDidLoad() override;

    // ---- operations ----
    void cancelOrderRequest();
    void submitOrder();
    void aliPayRequest(const std::string& payType);

    const std::string& payUrl() const { return payUrl_; }
    const std::shared_ptr<ui::View>& totalHeaderV() const { return totalHeaderV_; }
    const std::shared_ptr<ui::TableView>& shipTicketOrderT() const { return shipTicketOrderT_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    // ---- action sheet and UnionPay ----
    void clickedButtonAtIndex(ui::ActionSheet&, long index) override;
    // The plug-in's result: nothing is done with it.
    void paymentResult(const std::string&) override {}

    // ---- table ----
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    QVShipPassageOrderViewController() = default;
    std::shared_ptr<ui::View> createTableHeader(double width);
    std::shared_ptr<ui::View> createConfirmationPanel(double width);
    void createBottomBar(const ui::Size& screen);
    void startPayment(const std::string& payType);
    void alipayFinished(const base::Dictionary& result);

    std::string payUrl_;
    std::shared_ptr<ui::View> totalHeaderV_;
    std::shared_ptr<ui::TableView> shipTicketOrderT_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<QVShipOrderModel> model_;
    std::shared_ptr<QVShipInfoModel> shipInfoModel_;
    std::shared_ptr<QVShipCustomerModel> customeModel_;
    std::string startCityStr_;
    std::string endCityStr_;
};
