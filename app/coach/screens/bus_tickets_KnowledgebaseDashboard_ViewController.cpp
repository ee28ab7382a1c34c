/*
 * Lists the knowledge rows and opens the detail page for a tapped one. viewDidLoad builds the
 * table and makes this screen its data source and delegate; the table then asks back for its rows,
 * which come from the shared cell class. A tap passes the network check first and then hands the
 * choice to the detail screen as a tag, the row number plus one.
 */
#include "app/coach/screens/bus_tickets_KnowledgebaseDashboard_ViewController.h"

#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/screens/CoachSignIn.h"
#include "app/coach/screens/bus_tickets_KBDetail_ViewController.h"
#include "app/coach/screens/bus_tickets_KBList_TableViewCell.h"
#include "platform/ui/controllers/NavigationController.h"

std::shared_ptr<bus_tickets_KnowledgebaseDashboard_ViewController>
bus_tickets_KnowledgebaseDashboard_ViewController::create() {
    return initWithNibName("bus_tickets_KnowledgebaseDashboard_ViewController");
}

std::shared_ptr<bus_tickets_KnowledgebaseDashboard_ViewController>
bus_tickets_KnowledgebaseDashboard_ViewController::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<bus_tickets_KnowledgebaseDashboard_ViewController>(
        new bus_tickets_KnowledgebaseDashboard_ViewController(nibName));
}

void bus_tickets_KnowledgebaseDashboard_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setName("tableView");
    // Needs the screen to be owned by a shared_ptr already, which both factories see to.
    auto self = sharedFromThis<bus_tickets_KnowledgebaseDashboard_ViewController>();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void bus_tickets_KnowledgebaseDashboard_ViewController::viewDidAppear(bool animated) {
    bus_tickets_BaseViewController::viewDidAppear(animated);
    // The bar belongs to the navigation controller and is shared by its screens, so this is set at
    // each appearance and not just once at load.
    if (auto navigation = navigationController()) navigation->navigationBar()->setTranslucent(false);
}

long bus_tickets_KnowledgebaseDashboard_ViewController::numberOfRowsInSection(ui::TableView&, long) {
    return bus_tickets_KBList_TableViewCell::kShownRows;
}

ui::TableViewCellPtr bus_tickets_KnowledgebaseDashboard_ViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    return bus_tickets_KBList_TableViewCell::rowForKnowledgeList(table, indexPath);
}

void bus_tickets_KnowledgebaseDashboard_ViewController::didSelectRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath& indexPath) {
    // Stands before the network check, so row 1 does nothing at all, not even show the alert.
    if (indexPath.row == 1) return;
    if (!bus_tickets_CommonMgr::networkAvailable()) {
        ViewControllerBusTickets::showNetworkNotAvailableAlert();
        return;
    }
    auto detail = bus_tickets_KBDetail_ViewController::create();
    // Row 0 becomes tag 1, the purchase notes. The tag is set before the push because the detail
    // screen reads it when its view loads.
    detail->setTag(indexPath.row + 1);
    coach::pushFrom(*this, detail, coach::BottomBar::Hidden);
}
