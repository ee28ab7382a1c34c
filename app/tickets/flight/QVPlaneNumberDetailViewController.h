#pragma once

// One air ticket, titled with its number as typed: asks "/flight/detr" once
// when it loads and shows the ticket in a fixed table of captions and
// values, ten rows of passenger, fare and issue data and five of the flight
// segment. Until the reply (and after a failed one) the values are empty.
// Main thread.

#include <memory>
#include <string>
#include <utility>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/tickets/flight/QVPlaneNumberModel.h"
#include "platform/ui/table/TableView.h"

class QVPlaneNumberDetailViewController : public BaseOfDravinViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 35;

    static std::shared_ptr<QVPlaneNumberDetailViewController> create();
    std::string className() const override { return "QVPlaneNumberDetailViewController"; }

    // Set before the screen loads: the ticket number as typed.
    const std::string& ticketNumStr() const { return ticketNumStr_; }
    void setTicketNumStr(std::string value) { ticketNumStr_ = std::move(value); }

    void viewDidLoad() override;

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 0; }
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // None until a reply has arrived.
    const std::shared_ptr<QVPlaneNumberModel>& planeNumberModel() const { return planeNumberModel_; }
    // Stores only; the table shows it at its next reload.
    void setPlaneNumberModel(std::shared_ptr<QVPlaneNumberModel> model) { planeNumberModel_ = std::move(model); }
    const std::shared_ptr<ui::TableView>& planeNumBT() const { return planeNumBT_; }

protected:
    QVPlaneNumberDetailViewController() = default;

private:
    // The bar: the ticket number as the title, in white on the theme blue.
    void initNav();
    void createPlaneQT();
    void getPlaneNumberRequest();

    std::shared_ptr<QVPlaneNumberModel> planeNumberModel_;
    std::shared_ptr<ui::TableView> planeNumBT_;
    std::string ticketNumStr_;
};
