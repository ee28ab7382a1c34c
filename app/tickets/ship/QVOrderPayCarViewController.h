#pragma once

// The summary of a vehicle order with fixed content: the four sections of
// the passenger summary, the order and ticket rows left at "dddddd", one
// sample vehicle row under "乘客2人" and a collector row with its default
// content. It holds no order; nothing in the application opens it.
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tickets/ship/ShipOwnBarScreen.h"
#include "platform/ui/table/TableView.h"

class QVOrderPayCarViewController : public ShipOwnBarScreen,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static std::shared_ptr<QVOrderPayCarViewController> create();
    std::string className() const override { return "QVOrderPayCarViewController"; }

    void viewDidLoad() override;

    // The ticket screen hooks of the passenger summary; this screen's own
    // bar does not consult them, so it shows no title of its own.
    std::optional<std::string> titleNav() const { return std::string("订单支付"); }
    std::optional<std::string> titleImageViewName() const { return std::nullopt; }
    std::optional<std::string> backImageName() const { return std::string("bus_tickets_navbar_leftarrow_white.png"); }
    bool showTabBar() const { return false; }

    const std::vector<std::vector<std::string>>& titleArry() const { return titleArry_; }
    const std::shared_ptr<ui::TableView>& carOrderPayT() const { return carOrderPayT_; }

    // ---- table ----
    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(titleArry_.size()); }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    QVOrderPayCarViewController() = default;

    std::vector<std::vector<std::string>> titleArry_;
    std::shared_ptr<ui::TableView> carOrderPayT_;
};
