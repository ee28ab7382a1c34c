#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {

// A controller whose view is a table it serves as data source and delegate
// (UITableViewController). The table reloads before the first appearance;
// each appearance clears the selection when clearsSelectionOnViewWillAppear.
// Made with a nib name (initWithNibName:bundle:) it keeps the name, and its
// view is the nib's table when that name is registered and yields one; else
// it builds the table itself.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<TableViewController> create(TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override;

    std::shared_ptr<TableView> tableView();
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool c) { clearsSelection_ = c; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    long numberOfRowsInSection(TableView&, long) override { return 0; }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, const IndexPath&) override { return nullptr; }

protected:
    explicit TableViewController(TableViewStyle style) : style_(style) {}
    TableViewController(TableViewStyle style, std::string nibName)
        : ViewController(std::move(nibName)), style_(style) {}

private:
    TableViewStyle style_;
    bool clearsSelection_ = true;
};

}  // namespace ui
