#pragma once

// The summary of one of the user's ship orders, titled "订单支付", in four
// sections: the order (number, date, agent, TOTAL), the ticket (route,
// fare, departure), the passengers (headed "乘客" and the order's
// passenger name) and the ticket collector. The bar's right item shows the
// order's state and does nothing. Built once on load; no request.
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tickets/ship/ShipScreen.h"
#include "app/tickets/ship/models/QVShipOrderModel.h"
#include "platform/ui/table/TableView.h"

class QVOrderPayPassagerViewController : public ShipScreen,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "订单支付";
    static constexpr const char* kAgent = "MarskQuvi";

    static std::shared_ptr<QVOrderPayPassagerViewController> create();
    std::string className() const override { return "QVOrderPayPassagerViewController"; }

    // Set by the order list before the push.
    const std::shared_ptr<QVShipOrderModel>& model() const { return model_; }
    void setModel(std::shared_ptr<QVShipOrderModel> value) { model_ = std::move(value); }

    std::optional<std::string> titleNav() override { return std::string(kTitle); }
    void viewDidLoad() override;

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
    QVOrderPayPassagerViewController() = default;
    // The content of a row of the order or ticket section.
    std::string rowContent(const ui::IndexPath& ip) const;

    std::vector<std::vector<std::string>> titleArry_;
    std::shared_ptr<ui::TableView> carOrderPayT_;
    std::shared_ptr<QVShipOrderModel> model_;
};
