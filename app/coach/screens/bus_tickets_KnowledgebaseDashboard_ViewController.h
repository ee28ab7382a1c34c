#pragma once

// The coach module's knowledge tab ("购票须知"): one row, the purchase
// notes, which opens the notes page of the maker's host in a detail screen
// (or the module's network alert without a network). Its title marks a
// module root: the back button closes the module. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "platform/ui/table/TableView.h"

class bus_tickets_KnowledgebaseDashboard_ViewController : public bus_tickets_BaseViewController,
                                                          public ui::TableViewDataSource,
                                                          public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 44;

    // initWithNibName with the screen's own name.
    static std::shared_ptr<bus_tickets_KnowledgebaseDashboard_ViewController> create();
    // The screen over the named interface file; the name is kept (nibName()).
    // Unless a builder is registered under it, the views are built in code
    // when the screen loads.
    static std::shared_ptr<bus_tickets_KnowledgebaseDashboard_ViewController> initWithNibName(
        const std::string& nibName);
    std::string className() const override { return "bus_tickets_KnowledgebaseDashboard_ViewController"; }

    std::optional<std::string> titleImageViewName() override { return ViewControllerBusTickets::kKnowledgeTitleImage; }
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_white.png"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

protected:
    explicit bus_tickets_KnowledgebaseDashboard_ViewController(std::string nibName)
        : bus_tickets_BaseViewController(std::move(nibName)) {}

private:
    std::shared_ptr<ui::TableView> tableView_;
};
