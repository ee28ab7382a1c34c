#pragma once

// The table-screen twin of the knowledge dashboard: the same one row, which
// opens nothing. No screen opens it. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/coach/base/bus_tickets_BasetTableViewController.h"

class bus_tickets_KBList_ViewController : public bus_tickets_BasetTableViewController {
public:
    static constexpr double kRowHeight = 45;

    // initWithNibName with the screen's own name.
    static std::shared_ptr<bus_tickets_KBList_ViewController> create();
    // The screen over the named interface file; the name is kept (nibName()).
    // Unless a builder is registered under it, the table is built in code.
    static std::shared_ptr<bus_tickets_KBList_ViewController> initWithNibName(const std::string& nibName);
    std::string className() const override { return "bus_tickets_KBList_ViewController"; }

    std::optional<std::string> titleImageViewName() override { return "bus_tickets_kbD_title.png"; }

    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {}

protected:
    explicit bus_tickets_KBList_ViewController(std::string nibName)
        : bus_tickets_BasetTableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {}
};
