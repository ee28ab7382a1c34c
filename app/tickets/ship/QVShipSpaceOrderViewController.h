#pragma once

// The berth order form of one sailing's cabin class, titled "舱位": the
// sailing over a table of the chosen passengers (section 0, at most five,
// "乘船人N位") and the one ticket collector (section 1), both chosen on the
// people chooser; the phone field (display only) takes the collector's
// phone or a number of 11 digits from the address book; the bottom bar
// shows the total (the fare times the passengers, exactly) and
// "提交订单". Submitting needs a signed-in user (else the sign-in screen), a
// collector ("请选择取票人！") and passengers ("请选择乘客！"), in that order;
// the ship service's new order opens the payment screen over the form, a
// refusal toasts its description and keeps the choices. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tickets/ship/ShipContactPicking.h"
#include "app/tickets/ship/ShipScreen.h"
#include "app/tickets/ship/models/QVPassagerInfoModel.h"
#include "app/tickets/ship/models/QVShipCustomerModel.h"
#include "app/tickets/ship/models/QVShipInfoModel.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"

class QVShipSpaceOrderViewController : public ShipScreen,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ShipContactPicking {
public:
    static constexpr const char* kTitle = "舱位";
    static constexpr const char* kNoCollector = "请选择取票人！";
    static constexpr const char* kNoPassenger = "请选择乘客！";
    static constexpr double kBottomBarHeight = 49;

    static std::shared_ptr<QVShipSpaceOrderViewController> create();
    std::string className() const override { return "QVShipSpaceOrderViewController"; }

    // Set by the opener before the push.
    const std::shared_ptr<QVShipInfoModel>& model() const { return model_; }
    const std::shared_ptr<QVShipCustomerModel>& customeModel() const { return customeModel_; }
    const std::string& startCityStr() const { return startCityStr_; }
    const std::string& endCityStr() const { return endCityStr_; }
    void setModel(std::shared_ptr<QVShipInfoModel> value) { model_ = std::move(value); }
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
    void addPassenger();
    void addGetTicketPeople();
    void selectContact();
    void submitOrder();
    void submitOrderRequest();

    const std::vector<std::shared_ptr<QVPassagerInfoModel>>& passagerArry() const { return passagerArry_; }
    const std::vector<std::shared_ptr<QVGetTicketPeopleModel>>& getTicketArry() const { return getTicketArry_; }
    const std::shared_ptr<ui::TextField>& phoneT() const { return phoneT_; }
    const std::shared_ptr<ui::Label>& totalPriceContentL() const { return totalPriceContentL_; }
    const std::shared_ptr<ui::Label>& passengerCountL() const { return passengerCountL_; }
    const std::shared_ptr<ui::TableView>& shipTicketOrderT() const { return shipTicketOrderT_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    // ---- table ----
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    QVShipSpaceOrderViewController() = default;
    ui::ViewController& contactScreen() override { return *this; }
    ui::TextField& contactPhoneField() override { return *phoneT_; }
    std::shared_ptr<ui::View> createTableHeader(double width);
    std::shared_ptr<ui::View> createTableFooter(double width);
    void createBottomBar(const ui::Size& screen);
    void setTotal();
    void reloadPeople();
    void openPayment(const base::Value& order);

    std::vector<std::shared_ptr<QVPassagerInfoModel>> passagerArry_;
    std::vector<std::shared_ptr<QVGetTicketPeopleModel>> getTicketArry_;
    std::shared_ptr<ui::TableView> shipTicketOrderT_;
    std::shared_ptr<ui::TextField> phoneT_;
    std::shared_ptr<ui::Label> totalPriceContentL_;
    std::shared_ptr<ui::Label> passengerCountL_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::shared_ptr<QVShipInfoModel> model_;
    std::shared_ptr<QVShipCustomerModel> customeModel_;
    std::string startCityStr_;
    std::string endCityStr_;
};
