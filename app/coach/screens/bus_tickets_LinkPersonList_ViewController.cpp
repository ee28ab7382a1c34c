/*
 * Keeps the signed-in user's passengers in linkPersons_, shows them in a table and adds new ones
 * through the editor panel. Loading and creating each give onWorker two functions: the first does
 * the work on captured copies and doesn't touch the screen, the second gets the screen and the
 * result and changes linkPersons_ and the table together. editor_ holds one editor at most, put on
 * the key window by showEditor and taken off by closeEditor.
 */
#include "app/coach/screens/bus_tickets_LinkPersonList_ViewController.h"

#include "app/account/record/InforResource.h"
#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/table/TableViewCell.h"

// Must run before the screen first appears: the load started there uses tblLinkPersons_ without
// checking it for null.
void bus_tickets_LinkPersonList_ViewController::buildTable(const ui::Rect& frame) {
    tblLinkPersons_ = ui::TableView::create(frame);
    tblLinkPersons_->setName("tblLinkPersons");
    tblLinkPersons_->setRowHeight(kRowHeight);
    // Each passenger is a card of its own: no lines between rows.
    tblLinkPersons_->setSeparatorStyle(ui::SeparatorStyle::None);
    auto self = sharedFromThis<bus_tickets_LinkPersonList_ViewController>();
    tblLinkPersons_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tblLinkPersons_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tblLinkPersons_);
}

// Loads at each appearance, so the list is also brought up to date on the way back from another
// screen.
void bus_tickets_LinkPersonList_ViewController::viewDidAppear(bool animated) {
    bus_tickets_BaseViewController::viewDidAppear(animated);
    loadLinkPersons();
}

void bus_tickets_LinkPersonList_ViewController::loadLinkPersons() {
    // Read before the work is handed over, so the whole load belongs to the user signed in at this
    // moment.
    const std::string userId = InforResource::signedInUserId();
    onWorker<std::vector<bus_tickets_link_person>>(
        [userId] {
            // No result is treated as an empty list, which then replaces the rows shown before.
            return bus_tickets_OrderMgr::instance()->loadLinkPersonsByUserId(userId).value_or(
                std::vector<bus_tickets_link_person>());
        },
        [](bus_tickets_LinkPersonList_ViewController& self, std::vector<bus_tickets_link_person> persons) {
            // The row count comes from linkPersons_, so the table must be reloaded right after
            // each change to it.
            self.linkPersons_ = std::move(persons);
            self.tblLinkPersons_->reloadData();
        });
}

long bus_tickets_LinkPersonList_ViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(linkPersons_.size());
}

// Goes from a view inside a row to its cell and from the cell to its place in the table. Gives
// nullopt when the view lies in no cell or the table doesn't know the cell. The row found is also
// the index into linkPersons_, as there is one row for each passenger.
std::optional<std::size_t> bus_tickets_LinkPersonList_ViewController::rowOfInnerView(
    const std::shared_ptr<ui::View>& view) const {
    auto cell = ViewControllerBusTickets::getCellFromInnerView(view);
    if (!cell) return std::nullopt;
    const auto indexPath = tblLinkPersons_->indexPathForCell(*cell);
    if (!indexPath) return std::nullopt;
    return static_cast<std::size_t>(indexPath->row);
}

// Reads the message that the shared manager holds now, so call it straight after the failure it
// should explain. The alert comes up even when there is no message.
void bus_tickets_LinkPersonList_ViewController::showLastMessage() {
    ViewControllerBusTickets::showAlert(bus_tickets_OrderMgr::instance()->lastMessage().value_or(""));
}

// ---- adding ----

void bus_tickets_LinkPersonList_ViewController::onBtnAddClicked() {
    auto editor = bus_tickets_LinkPersonDetail_ViewController::create();
    editor->setType(bus_tickets_LinkPersonDetail_ViewController::kTypeAdd);
    // The window's bounds, not this view's, let the dark backdrop cover the bars as well.
    auto window = ui::Application::shared().keyWindow();
    showEditor(editor, window ? window->bounds() : view()->bounds());
}

void bus_tickets_LinkPersonList_ViewController::showEditor(
    std::shared_ptr<bus_tickets_LinkPersonDetail_ViewController> editor, const ui::Rect& frame) {
    // Takes away an editor that is still open, so two never lie on top of each other.
    closeEditor();
    editor->setDelegate(std::static_pointer_cast<bus_tickets_LinkPersonDetail_ViewControllerDelegate>(
        sharedFromThis<bus_tickets_LinkPersonList_ViewController>()));
    // The window holds only the view, so this pointer is what keeps the editor itself alive. The
    // editor points back weakly, so the two don't hold each other.
    editor_ = std::move(editor);
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    editor_->view()->setFrame(frame);
    // A view laid straight on the window gets no appearance calls of its
    // own: the editor fills its fields as it appears.
    editor_->viewWillAppear(false);
    window->addSubview(editor_->view());
}

void bus_tickets_LinkPersonList_ViewController::closeEditor() {
    // Makes the call harmless with no editor open, which showEditor relies on.
    if (!editor_) return;
    editor_->view()->removeFromSuperview();
    editor_->removeFromParentViewController();
    editor_.reset();
}

void bus_tickets_LinkPersonList_ViewController::bus_tickets_LinkPersonDetail_ViewController_createdLinkPerson(
    bus_tickets_LinkPersonDetail_ViewController&, const bus_tickets_link_person& person) {
    // The editor is let go here; keep the passenger, not a reference into it.
    const bus_tickets_link_person added = person;
    closeEditor();
    const std::string userId = InforResource::signedInUserId();
    // The editor is already gone when the answer comes, so a failure is told by an alert and the
    // list stays as it was.
    onWorker<std::optional<std::string>>(
        [added, userId] {
            return bus_tickets_OrderMgr::instance()->createLinkPersonWithName(added.name, added.mobile, added.idcard,
                                                                              userId);
        },
        [added](bus_tickets_LinkPersonList_ViewController& self, std::optional<std::string> personId) {
            if (!personId) {
                showLastMessage();
                return;
            }
            // Takes the id that the create call returned and goes in at the front without another
            // load: a list A, B becomes C, A, B. The next appearance replaces it with the loaded
            // order.
            bus_tickets_link_person listed = added;
            listed.personId = *personId;
            self.linkPersons_.insert(self.linkPersons_.begin(), listed);
            self.tblLinkPersons_->reloadData();
        });
}

void bus_tickets_LinkPersonList_ViewController::bus_tickets_LinkPersonDetail_ViewControllerCancelled(
    bus_tickets_LinkPersonDetail_ViewController&) {
    closeEditor();
}
