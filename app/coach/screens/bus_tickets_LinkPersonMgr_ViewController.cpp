/*
 * Draws the passenger rows and carries a tap on a row's button to the centre and back into the
 * list. The tapped button leads to a passenger through rowOfInnerView; an edit then goes through
 * the editor, a deletion through an alert. Both send their request with onWorker and refresh the
 * table in its answer. The rows are drawn from linkPersons_, so a change there shows only once the
 * table reloads. selectedPersonData_ keeps the passenger as it was before the edit and is set
 * before the editor opens. viewDidLoad has to run before updateLayout, which uses the table and
 * button made there.
 */
#include "app/coach/screens/bus_tickets_LinkPersonMgr_ViewController.h"

#include <cmath>

#include "app/account/record/InforResource.h"
#include "app/coach/base/bus_tickets_AlertView.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Missing and empty count as different here, though the row shows both as blank: a mobile that
// goes from no value to "" is a change and is sent.
bool sameValues(const bus_tickets_link_person& a, const bus_tickets_link_person& b) {
    return a.personId == b.personId && a.name == b.name && a.idcard == b.idcard && a.mobile == b.mobile;
}

// Colour and font are set after orderButton has made the button, so they replace whatever look it
// gave.
std::shared_ptr<ui::Button> rowButton(const std::string& name, const ui::Rect& frame, const std::string& title,
                                      const ui::Color& colour) {
    auto button = coach::orderButton(name, frame, title);
    button->setBackgroundColor(colour);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    return button;
}

}  // namespace

// ---- row ----

std::shared_ptr<bus_tickets_LinkPersonMgr_TableViewCell> bus_tickets_LinkPersonMgr_TableViewCell::create() {
    return adopt(new bus_tickets_LinkPersonMgr_TableViewCell());
}

void bus_tickets_LinkPersonMgr_TableViewCell::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    // The builder ignores the owner it is handed and makes a new cell at each call, so two rows
    // never share one.
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
}

// The identifier has to be the one cellForRowAtIndexPath dequeues with, or rows that scrolled away
// would not be found for reuse.
bus_tickets_LinkPersonMgr_TableViewCell::bus_tickets_LinkPersonMgr_TableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

// The card fills the 120-point row but for 6 points above and below (6 + 108 + 6), which leaves 12
// between neighbouring cards. The parts are placed in the card's own coordinates: the two lower
// labels end at 16 + 210 = 226, just before the buttons at 232.
void bus_tickets_LinkPersonMgr_TableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    auto card = coach::orderCard("personCard", ui::Rect(10, 6, 300, 108));
    contentView()->addSubview(card);
    lblName_ = coach::orderLabel("lblName", ui::Rect(16, 10, 200, 26), 17);
    lblName_->setFont(ui::Font::boldSystemFontOfSize(17));
    lblIDCard_ = coach::orderLabel("lblIDCard", ui::Rect(16, 42, 210, 24), 14);
    lblMobile_ = coach::orderLabel("lblMobile", ui::Rect(16, 72, 210, 24), 14);
    btnEdit_ = rowButton("btnEdit", ui::Rect(232, 18, 56, 30), "编辑", ui::Color::rgb255(77, 188, 230));
    btnDelete_ = rowButton("btnDelete", ui::Rect(232, 60, 56, 30), "删除", ui::Color::rgb255(231, 76, 60));
    for (const auto& part :
         std::vector<std::shared_ptr<ui::View>>{lblName_, lblIDCard_, lblMobile_, btnEdit_, btnDelete_}) {
        card->addSubview(part);
    }
}

// ---- screen ----

std::shared_ptr<bus_tickets_LinkPersonMgr_ViewController> bus_tickets_LinkPersonMgr_ViewController::create() {
    // The constructor is protected and so out of reach for std::make_shared; hence the plain new.
    return std::shared_ptr<bus_tickets_LinkPersonMgr_ViewController>(new bus_tickets_LinkPersonMgr_ViewController());
}

std::string bus_tickets_LinkPersonMgr_ViewController::navBarBGImageName() {
    return coach::orderBarImage(wantsFullScreen(), "bus_tickets_navbar_bg_alt_transparent.png");
}

void bus_tickets_LinkPersonMgr_ViewController::viewDidLoad() {
    bus_tickets_LinkPersonList_ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    // A view that is loaded again starts without rows and with a blank passenger to compare
    // against, so nothing from the earlier view is carried over.
    linkPersons_.clear();
    selectedPersonData_ = bus_tickets_link_person();
    const ui::Rect bounds = view()->bounds();
    buildTable(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
    // The list grows with the view and the add button keeps to its foot, so
    // a view sized after updateLayout (its first push) keeps that layout.
    tblLinkPersons_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    // The y of 0 is provisional: updateLayout moves the button to the foot of the view, keeping
    // its x and size.
    btnAdd_ = coach::orderButton("btnAdd", ui::Rect(10, 0, 300, 40), "添加联系人");
    btnAdd_->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    btnAdd_->addTarget(sharedFromThis<bus_tickets_LinkPersonMgr_ViewController>(),
                       &bus_tickets_LinkPersonMgr_ViewController::onBtnAddClicked, ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnAdd_);
    // Placed with the view, as its other parts are, so a view loaded again
    // after a memory warning has its own; never shown.
    const coach::Spinner spinner = coach::placeHiddenSpinner(view());
    spinnerView_ = spinner.wheel;
    spinnerShadow_ = spinner.shadow;
}

// The view may have another size now than when it was loaded, so the layout and the spinner's
// place are worked out from its bounds at each appearance.
void bus_tickets_LinkPersonMgr_ViewController::viewWillAppear(bool animated) {
    bus_tickets_LinkPersonList_ViewController::viewWillAppear(animated);
    updateLayout();
    coach::centreSpinner({spinnerView_, spinnerShadow_}, view()->bounds());
}

void bus_tickets_LinkPersonMgr_ViewController::updateLayout() {
    const bool system7 = ui::DeviceProfile::current().systemVersionFloat() >= 7;
    const double top = system7 ? 64 : 44;
    // Read before the new inset replaces it, because the test below asks whether the list rested
    // at its old top. At the first layout with inset and offset 0, the offset becomes -64. At the
    // next appearance -64 is still at the top and stays. A list scrolled to 200 is past it and
    // keeps its place.
    const double previousTop = tblLinkPersons_->contentInset().top;
    tblLinkPersons_->setContentInset(ui::EdgeInsets(top, 0, 0, 0));
    // From system 7 the system itself brings a list resting at its top to
    // its new inset (the screen keeps the automatic scroll-view insets), so
    // the first row starts below the bar; the platform here leaves that to
    // the screen.
    if (system7 && tblLinkPersons_->contentOffset().y <= -previousTop) {
        tblLinkPersons_->setContentOffset(ui::Point(0, -top));
    }
    const double height = view()->bounds().size.height;
    ui::Rect add = btnAdd_->frame();
    // Leaves 9 points below the button, rounded down to a whole point. In a view 568 high the
    // 40-point button starts at 568 - 9 - 40 = 519.
    add.origin.y = std::floor(height - 9 - add.size.height);
    btnAdd_->setFrame(add);
    ui::Rect table = tblLinkPersons_->frame();
    // The 18 is the 9 points below the button and 9 more above it: in the 568-point view the table
    // is 510 high and the button starts at 519.
    table.size.height = height - add.size.height - 18;
    tblLinkPersons_->setFrame(table);
}

ui::TableViewCellPtr bus_tickets_LinkPersonMgr_ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& indexPath) {
    using Row = bus_tickets_LinkPersonMgr_TableViewCell;
    // The cast gives null both when the table has no cell to offer and when the cell is of another
    // class; either way the branch below supplies one.
    auto cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
    if (!cell) {
        // First need: the table learns to load rows from the interface file.
        Row::registerInterfaceFileIfNeeded();
        table.registerNib(Row::kInterfaceFileName, Row::kIdentifier);
        // Asked again now that the table can build the row itself; create() is the last resort, so
        // the code below has a cell in any case.
        cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
        if (!cell) cell = Row::create();
    }
    // A reused cell is already wired to this screen. Both buttons are wired together, so the test
    // on the edit button answers for the delete button too.
    if (!cell->btnEdit()->hasTarget(this)) {
        auto self = sharedFromThis<bus_tickets_LinkPersonMgr_ViewController>();
        cell->btnEdit()->addTarget(self, &bus_tickets_LinkPersonMgr_ViewController::onEditPersonClicked,
                                   ui::ControlEvent::TouchUpInside);
        cell->btnDelete()->addTarget(self, &bus_tickets_LinkPersonMgr_ViewController::onDeletePersonClicked,
                                     ui::ControlEvent::TouchUpInside);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The list must hold this row, which is why a deletion reloads the table as soon as it has
    // shortened the list. A missing value is written as "", otherwise a reused cell would keep the
    // text of its former passenger.
    cell->lblName()->setText(linkPersons_[row].name.value_or(""));
    cell->lblIDCard()->setText(linkPersons_[row].idcard.value_or(""));
    cell->lblMobile()->setText(linkPersons_[row].mobile.value_or(""));
    return cell;
}

void bus_tickets_LinkPersonMgr_ViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) {
    // Selecting a row only fades its highlight again; the actions are on the buttons.
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
}

// ---- changing ----

void bus_tickets_LinkPersonMgr_ViewController::onEditPersonClicked(ui::Button& sender) {
    // The row is looked up at the tap and not stored in the cell, since a reused cell stands for
    // different rows over time. A button outside any row does nothing.
    const auto row = rowOfInnerView(sender.sharedFromThis<ui::View>());
    if (!row) return;
    selectedPersonData_ = linkPersons_[*row];
    auto editor = bus_tickets_LinkPersonDetail_ViewController::create();
    editor->setType(bus_tickets_LinkPersonDetail_ViewController::kTypeChange);
    editor->setCurrentPerson(linkPersons_[*row]);
    showEditor(editor, ui::Rect(0, 0, kEditorWidth, kEditorHeight));
}

void bus_tickets_LinkPersonMgr_ViewController::bus_tickets_LinkPersonDetail_ViewController_updatedLinkPerson(
    bus_tickets_LinkPersonDetail_ViewController&, const bus_tickets_link_person& person) {
    // Copied before the editor closes, as the reference may point into the editor; the worker
    // needs a copy of its own as well.
    const bus_tickets_link_person changed = person;
    closeEditor();
    const bus_tickets_link_person before = selectedPersonData_.value_or(bus_tickets_link_person());
    if (sameValues(changed, before)) return;
    // The listed passenger with this id takes the new texts now (the editor
    // changed a copy); a refusal leaves them in the list until it is next
    // loaded, a success shows them as the table reloads.
    for (auto& listed : linkPersons_) {
        // Only the first match is replaced. When no passenger matches, the list stays as it is but
        // the request still goes out.
        if (listed.personId == changed.personId) {
            listed = changed;
            break;
        }
    }
    // Read here on the main thread and handed over by value: the request captures nothing of the
    // screen and can finish after it has gone.
    const std::string userId = InforResource::signedInUserId();
    onWorker<bool>([changed, userId] { return bus_tickets_OrderMgr::instance()->updateLinkPerson(changed, userId); },
                   [](bus_tickets_LinkPersonList_ViewController& self, bool updated) {
                       if (!updated) {
                           showLastMessage();
                           return;
                       }
                       self.tblLinkPersons()->reloadData();
                   });
}

// ---- deleting ----

void bus_tickets_LinkPersonMgr_ViewController::onDeletePersonClicked(ui::Button& sender) {
    const auto row = rowOfInnerView(sender.sharedFromThis<ui::View>());
    if (!row) return;
    // The passenger is kept, not the row number, because the list may be loaded again while the
    // question is open and the number could then mean someone else.
    const bus_tickets_link_person person = linkPersons_[*row];
    auto alert = bus_tickets_AlertView::initWithTitle(kDeleteTitle, kDeleteQuestion, std::string("取消"), "确定", false);
    // The alert holds the screen weakly, so an open question does not keep it alive.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    alert->setRightBlock(base::guard(weak, [person](ui::Responder& screen) {
        static_cast<bus_tickets_LinkPersonMgr_ViewController&>(screen).deletePerson(person);
    }));
    alert->show();
}

void bus_tickets_LinkPersonMgr_ViewController::deletePerson(const bus_tickets_link_person& person) {
    const std::string userId = InforResource::signedInUserId();
    const auto personId = person.personId;
    onWorker<bool>(
        [personId, userId] { return bus_tickets_OrderMgr::instance()->deleteLinkPersonWithPersonId(personId, userId); },
        [personId](bus_tickets_LinkPersonList_ViewController& self, bool deleted) {
            if (!deleted) {
                showLastMessage();
                return;
            }
            // The row goes only after the centre has agreed, unlike an edit, which enters the list
            // before the request. The cast holds because onWorker passes back the screen that
            // started the request, typed as its base class.
            static_cast<bus_tickets_LinkPersonMgr_ViewController&>(self).removePersonLocallyByPersonId(personId);
            self.tblLinkPersons()->reloadData();
        });
}

// Erasing invalidates the iterator, so the loop has to end right there.
void bus_tickets_LinkPersonMgr_ViewController::removePersonLocallyByPersonId(
    const std::optional<std::string>& personId) {
    for (auto it = linkPersons_.begin(); it != linkPersons_.end(); ++it) {
        if (it->personId == personId) {
            linkPersons_.erase(it);
            break;
        }
    }
}
