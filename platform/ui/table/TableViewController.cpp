/*
 * Supplies the controller's table and ties its first load and its selection to appearance.
 * loadView takes a nib's table or builds one wired to this controller, and viewWillAppear works on
 * whichever resulted.
 */
#include "platform/ui/table/TableViewController.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/nib/NibRegistry.h"

namespace ui {

std::shared_ptr<TableViewController> TableViewController::create(TableViewStyle style) {
    // The constructor is protected, out of make_shared's reach, hence the plain new.
    return std::shared_ptr<TableViewController>(new TableViewController(style));
}

std::string TableViewController::className() const {
    std::string name = ViewController::className();
    // Other names, such as a subclass's, pass through unchanged.
    return name == "TableViewController" ? "UITableViewController" : name;
}

std::shared_ptr<TableView> TableViewController::tableView() {
    return std::dynamic_pointer_cast<TableView>(view());
}

void TableViewController::loadView() {
    // A nib named at creation gives the table; the nib wires it.
    if (!nibName().empty() && !NibRegistry::resolve(nibName()).empty()) {
        ViewController::loadView();
        // A nib view that is not a TableView falls through and is replaced by the table built
        // below.
        if (tableView()) return;
    }
    auto table = TableView::create(Screen::mainScreen().applicationFrame(), style_);
    table->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    auto self = sharedFromThis<TableViewController>();
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    setView(table);
}

void TableViewController::viewWillAppear(bool animated) {
    auto table = tableView();
    if (!table) return;
    // An appearance that loads the data skips the deselection.
    if (!table->hasLoadedData()) {
        table->reloadData();
    } else if (clearsSelection_) {
        if (auto selected = table->indexPathForSelectedRow()) {
            table->deselectRowAtIndexPath(*selected, animated ? Animated::Yes : Animated::No);
        }
    }
}

}  // namespace ui
