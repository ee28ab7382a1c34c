/*
 * Lets the user choose one passenger from the contact list, shown as cards with a check mark.
 * selectedPerson_ links the parts: it starts from the order manager's choice, taps on a row or its
 * button change it, and cells compare themselves with it when drawn. Confirming writes it back to
 * the order manager and then tells the delegate. The people come from linkPersons_, and button
 * positions are settled when the screen appears.
 */
#include "app/coach/screens/bus_tickets_PickLinkPerson_ViewController.h"

#include <cmath>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_OrderMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kPickButtonHeight = 40;

// People are compared by id alone. Someone without an id matches nobody, not even themselves, so
// such a row is not drawn as checked.
bool samePerson(const bus_tickets_link_person& row, const std::optional<bus_tickets_link_person>& selected) {
    return selected && selected->personId && row.personId && *row.personId == *selected->personId;
}

}  // namespace

// ---- row ----

std::shared_ptr<bus_tickets_PickLinkPerson_TableViewCell> bus_tickets_PickLinkPerson_TableViewCell::create() {
    return adopt(new bus_tickets_PickLinkPerson_TableViewCell());
}

// The registry entry is a factory that builds the row in code. The early return keeps it from
// being added again by later screens.
void bus_tickets_PickLinkPerson_TableViewCell::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
}

// Cells carry the identifier the table dequeues by; with a different one they would not be found
// for reuse.
bus_tickets_PickLinkPerson_TableViewCell::bus_tickets_PickLinkPerson_TableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

// Frames inside the card are relative to it. The text lines end by 16 + 230 = 246, where the 44
// point check button starts, so they do not run under it.
void bus_tickets_PickLinkPerson_TableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    auto card = coach::orderCard("personCard", ui::Rect(10, 6, 300, 108));
    contentView()->addSubview(card);
    lblName_ = coach::orderLabel("lblName", ui::Rect(16, 10, 220, 26), 17);
    lblName_->setFont(ui::Font::boldSystemFontOfSize(17));
    lblIDCard_ = coach::orderLabel("lblIDCard", ui::Rect(16, 42, 230, 24), 14);
    lblMobile_ = coach::orderLabel("lblMobile", ui::Rect(16, 72, 230, 24), 14);
    btnCheckStatus_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    btnCheckStatus_->setName("btnCheckStatus");
    btnCheckStatus_->setFrame(ui::Rect(246, 34, 44, 44));
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{lblName_, lblIDCard_, lblMobile_, btnCheckStatus_}) {
        card->addSubview(part);
    }
}

// ---- screen ----

std::shared_ptr<bus_tickets_PickLinkPerson_ViewController> bus_tickets_PickLinkPerson_ViewController::create() {
    return std::shared_ptr<bus_tickets_PickLinkPerson_ViewController>(new bus_tickets_PickLinkPerson_ViewController());
}

std::string bus_tickets_PickLinkPerson_ViewController::navBarBGImageName() {
    return coach::orderBarImage(wantsFullScreen(), "bus_tickets_navbar_bg_alt.png");
}

// The buttons are added after the table is built so that they lie above it. Their y of 0 is
// provisional until updateLayout runs. Side by side they span 10 to 155 and 165 to 310.
void bus_tickets_PickLinkPerson_ViewController::viewDidLoad() {
    bus_tickets_LinkPersonList_ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::grey255(248));
    linkPersons_.clear();
    const ui::Rect bounds = view()->bounds();
    buildTable(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
    auto self = sharedFromThis<bus_tickets_PickLinkPerson_ViewController>();
    btnAdd_ = coach::orderButton("btnAdd", ui::Rect(10, 0, 145, kPickButtonHeight), "添加联系人");
    btnAdd_->setBackgroundColor(ui::Color::rgb255(255, 160, 60));
    btnAdd_->addTarget(self, &bus_tickets_PickLinkPerson_ViewController::onBtnAddClicked, ui::ControlEvent::TouchUpInside);
    btnConfirm_ = coach::orderButton("btnConfirm", ui::Rect(165, 0, 145, kPickButtonHeight), "确定");
    btnConfirm_->addTarget(self, &bus_tickets_PickLinkPerson_ViewController::onConfirmClicked,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnAdd_);
    view()->addSubview(btnConfirm_);
    const coach::Spinner spinner = coach::placeHiddenSpinner(view());
    spinnerView_ = spinner.wheel;
    spinnerShadow_ = spinner.shadow;
    // The stored favourite, or the passenger confirmed last.
    selectedPerson_ = bus_tickets_OrderMgr::instance()->selectedPerson();
    tblLinkPersons_->reloadData();
}

void bus_tickets_PickLinkPerson_ViewController::viewWillAppear(bool animated) {
    bus_tickets_LinkPersonList_ViewController::viewWillAppear(animated);
    updateLayout();
}

// In a view 568 high the 40 point buttons go to 568 - 9 - 40 - 44 = 475, or 455 from system
// version 7 on; trunc drops a fraction of a point. Positions are worked out from the view's
// height, not from the previous y, so calling this at each appearance does not make them drift.
void bus_tickets_PickLinkPerson_ViewController::updateLayout() {
    const double height = view()->bounds().size.height;
    ui::Rect confirm = btnConfirm_->frame();
    confirm.origin.y = std::trunc(height - 9 - confirm.size.height - 44);
    if (ui::DeviceProfile::current().systemVersionFloat() >= 7) confirm.origin.y -= 20;
    btnConfirm_->setFrame(confirm);
    ui::Rect add = btnAdd_->frame();
    add.origin.y = confirm.origin.y;
    btnAdd_->setFrame(add);
    ui::Rect table = tblLinkPersons_->frame();
    table.size.height = height - confirm.size.height - 18 - 38;
    tblLinkPersons_->setFrame(table);
}

// The second dequeue can load a row through the interface just registered. If that gives no row of
// this type either, one is created directly, so the code below has a cell to fill.
ui::TableViewCellPtr bus_tickets_PickLinkPerson_ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    using Row = bus_tickets_PickLinkPerson_TableViewCell;
    auto cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
    if (!cell) {
        // First need: the table learns to load rows from the interface file.
        Row::registerInterfaceFileIfNeeded();
        table.registerNib(Row::kInterfaceFileName, Row::kIdentifier);
        cell = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kIdentifier));
        if (!cell) cell = Row::create();
    }
    // A recycled cell still has this screen as its target. Adding it again could make one tap
    // toggle twice and so change nothing.
    if (!cell->btnCheckStatus()->hasTarget(this)) {
        cell->btnCheckStatus()->addTarget(sharedFromThis<bus_tickets_PickLinkPerson_ViewController>(),
                                          &bus_tickets_PickLinkPerson_ViewController::onCheckPersonClicked,
                                          ui::ControlEvent::TouchUpInside);
    }
    // Image and texts are all set afresh, with blanks for missing values, so a recycled row shows
    // nothing of the person it held before.
    const bus_tickets_link_person& person = linkPersons_[static_cast<std::size_t>(indexPath.row)];
    cell->btnCheckStatus()->setImage(ui::Image::imageNamed(samePerson(person, selectedPerson_) ? kChecked : kUnchecked),
                                     ui::ControlState::Normal);
    cell->lblName()->setText(person.name.value_or(""));
    cell->lblIDCard()->setText(person.idcard.value_or(""));
    cell->lblMobile()->setText(person.mobile.value_or(""));
    return cell;
}

// Tapping anywhere on the row does the same as tapping its check button.
void bus_tickets_PickLinkPerson_ViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
    updateSelectedStatusAtIndexPath(indexPath);
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
}

// The button does not know its row, so the row is found from its place in the table; if none is
// found the tap is ignored.
void bus_tickets_PickLinkPerson_ViewController::onCheckPersonClicked(ui::Button& sender) {
    if (const auto row = rowOfInnerView(sender.sharedFromThis<ui::View>())) {
        updateSelectedStatusAtIndexPath(ui::IndexPath::forRow(static_cast<long>(*row), 0));
    }
}

// Tapping the selected person clears the choice, and tapping another replaces it: with A selected,
// B takes over and a second tap on B leaves nobody. The whole table is reloaded because two rows
// can change at once, the old choice and the new.
void bus_tickets_PickLinkPerson_ViewController::updateSelectedStatusAtIndexPath(const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (samePerson(linkPersons_[row], selectedPerson_)) {
        selectedPerson_.reset();
    } else {
        selectedPerson_ = linkPersons_[row];
    }
    tblLinkPersons_->reloadData();
}

// A person without an id is refused like no choice at all, and the screen stays as it is.
void bus_tickets_PickLinkPerson_ViewController::onConfirmClicked() {
    if (!selectedPerson_ || !selectedPerson_->personId) {
        ViewControllerBusTickets::showAlert(kChoosePassenger);
        return;
    }
    // Stored before the delegate is told, since the call passes just the picker and the receiver
    // can then read the choice from the order manager. The choice is stored even when there is no
    // delegate.
    bus_tickets_OrderMgr::instance()->setSelectedPerson(*selectedPerson_);
    if (auto listener = delegate()) listener->bus_tickets_PickLinkPerson_ViewControllerDidPicked(*this);
}
