#pragma once

// "我的订单", the second tab of the ship module: the signed-in user's ship
// orders as cards, in the order the ship service lists them. The list is
// asked for each time the screen is about to appear (without a usable user
// the sign-in screen is presented and nothing is sent); a reply's "data"
// list replaces the whole list, a failure or a reply without such a list
// leaves it as it was and says nothing. A card
// opens the order's summary. The back button closes the ship module.
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tickets/ship/ShipScreen.h"
#include "app/tickets/ship/models/QVShipOrderModel.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/table/TableView.h"

class QVMyShipOrderViewController : public ShipScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "在线订单";

    static std::shared_ptr<QVMyShipOrderViewController> create();
    std::string className() const override { return "QVMyShipOrderViewController"; }

    std::optional<std::string> titleNav() override { return std::string(kTitle); }
    bool showTabBar() override { return true; }
    // A tab's root: back closes the whole ship module, animated.
    void onBackButtonClicked() override { dismissViewControllerAnimated(ui::Animated::Yes); }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void OrderListRequest();

    const std::vector<std::shared_ptr<QVShipOrderModel>>& orderArry() const { return orderArry_; }
    const std::shared_ptr<ui::TableView>& shipOrderT() const { return shipOrderT_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    // ---- table ----
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(orderArry_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    QVMyShipOrderViewController() = default;
    void showOrders(const base::Value* orders);

    std::vector<std::shared_ptr<QVShipOrderModel>> orderArry_;
    std::shared_ptr<ui::TableView> shipOrderT_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
};
