/*
 * Shows the knowledge row in a table screen and leaves both the row count and the row itself to
 * bus_tickets_KBList_TableViewCell, so a change there reaches this list and the dashboard
 * together.
 */
#include "app/coach/screens/bus_tickets_KBList_ViewController.h"

#include "app/coach/screens/bus_tickets_KBList_TableViewCell.h"

std::shared_ptr<bus_tickets_KBList_ViewController> bus_tickets_KBList_ViewController::create() {
    return initWithNibName("bus_tickets_KBList_ViewController");
}

// The constructor is protected, which rules out std::make_shared; the new object goes straight
// into its shared_ptr.
std::shared_ptr<bus_tickets_KBList_ViewController> bus_tickets_KBList_ViewController::initWithNibName(
    const std::string& nibName) {
    return std::shared_ptr<bus_tickets_KBList_ViewController>(new bus_tickets_KBList_ViewController(nibName));
}

long bus_tickets_KBList_ViewController::numberOfRowsInSection(ui::TableView&, long) {
    return bus_tickets_KBList_TableViewCell::kShownRows;
}

ui::TableViewCellPtr bus_tickets_KBList_ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    return bus_tickets_KBList_TableViewCell::rowForKnowledgeList(table, indexPath);
}
