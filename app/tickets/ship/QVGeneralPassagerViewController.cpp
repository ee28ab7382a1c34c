/*
 * Lets the user mark people in one of two lists and hands the marked ones to the opener.
 * sourceStr_ decides at each step which list, request, editor and limit apply, so it must be set
 * before the view loads and stay unchanged afterwards. A request fills the list, cells are built
 * from its records, and a touch on a circle changes the flag inside the shared record; confirming
 * reads those flags back. The editors get a callback that runs the request again, and its reply
 * replaces the records.
 */
#include "app/tickets/ship/QVGeneralPassagerViewController.h"

#include <algorithm>

#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/tickets/ship/QVAddGetTicketPeopleViewController.h"
#include "app/tickets/ship/QVAddPassengerViewController.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/ShipLook.h"
#include "platform/base/Guard.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/app/Screen.h"

namespace {

// The marked records of a list, in list order.
template <class Record>
std::vector<std::shared_ptr<Record>> markedOf(const std::vector<std::shared_ptr<Record>>& records) {
    std::vector<std::shared_ptr<Record>> marked;
    // Copies the pointers, not the records, so the result shares them with the list. Flags "1",
    // "0", "1" give the first and the third record.
    std::copy_if(records.begin(), records.end(), std::back_inserter(marked),
                 [](const auto& record) { return record->flag == "1"; });
    return marked;
}

// Marks the record when one of the chosen records has its identifier.
template <class Record>
void markIfChosen(Record& record, const std::vector<std::shared_ptr<Record>>& chosen,
                  std::string Record::*identifier) {
    // This only sets marks: a record without a match keeps the flag it has. The member pointer
    // says which field to compare, so one template serves both record types, with PASSENGERID for
    // passengers and BOOKINGID for collectors.
    for (const auto& one : chosen) {
        // Null entries are skipped. shared_ptr has no ->* operator, hence get(); both member
        // accesses bind tighter than ==, so two strings are compared.
        if (one && one.get()->*identifier == record.*identifier) record.flag = "1";
    }
}

}  // namespace

std::shared_ptr<QVGeneralPassagerViewController> QVGeneralPassagerViewController::create() {
    return std::shared_ptr<QVGeneralPassagerViewController>(new QVGeneralPassagerViewController());
}

std::optional<std::string> QVGeneralPassagerViewController::titleNav() {
    return std::string(isPassengerMode() ? kPassengerTitle : kCollectorTitle);
}

void QVGeneralPassagerViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // The footer button starts where the list ends. On a 667-point screen the list gets 667 - 64 -
    // 44 = 559 points and the button covers 559 to 603.
    const double listHeight = screen.height - 64 - kFooterHeight;
    const auto self = sharedFromThis<QVGeneralPassagerViewController>();
    passageT_ = KTGeneralControl::createTableView(ui::Rect(0, 0, screen.width, listHeight), self, self);
    passageT_->setName("passageT");
    // The kit's table draws no separator lines; this list keeps the platform's.
    passageT_->setSeparatorStyle(ui::SeparatorStyle::SingleLine);
    // The identifier must be the one cellForRowAtIndexPath dequeues with, and the factory must
    // make the cell type it casts to.
    passageT_->registerClass(QVGeneralPassagerTableViewCell::kReuseIdentifier,
                             [](const std::string&) { return QVGeneralPassagerTableViewCell::create(); });
    view()->addSubview(passageT_);
    // Both lists start empty at every load: a view loaded again under an
    // editor shows only what its own request brings, not the earlier rows.
    passagerArry_.clear();
    getTicketArry_.clear();
    // Started only after passageT_ is set, because the reply handler calls reloadData on it.
    loadList();

    // The buttons belong to this screen, so their actions hold it weakly; a strong pointer would
    // form a cycle and keep the chooser alive after it is popped.
    const std::weak_ptr<QVGeneralPassagerViewController> weak = self;
    confirmButton_ = ship::barButton(
        "confirmSelectPassager", ui::Rect(0, listHeight, screen.width, kFooterHeight), kConfirm, 18,
        isPassengerMode() ? backgroundGrey() : ui::Color::whiteColor(),
        base::guard(weak, [](QVGeneralPassagerViewController& self) { self.confirmSelectPassager(); }));
    view()->addSubview(confirmButton_);
    navigationItem()->setRightBarButtonItem(
        whiteBarButton(isPassengerMode() ? kAddPassenger : kAddCollector,
                       base::guard(weak, [](QVGeneralPassagerViewController& self) { self.addPassager(); })));
}

// ---- lists ----

void QVGeneralPassagerViewController::loadList() {
    if (isPassengerMode()) {
        getShipPassagerRequest();
    } else {
        getTicketRequest();
    }
}

void QVGeneralPassagerViewController::getShipPassagerRequest() {
    const auto uid = signedInUserOrSignIn();
    if (!uid) return;
    const std::weak_ptr<QVGeneralPassagerViewController> weak = sharedFromThis<QVGeneralPassagerViewController>();
    QVHTTPRequestEngine::getInstance()->getPassagerList(
        base::Dictionary{{"uid", *uid}},
        base::guard(weak,
                    [](QVGeneralPassagerViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // The whole list is replaced, never merged. Until reloadData has the rows
                        // built again, the cells on screen still hold the old records and the
                        // table still counts the old rows, so the two steps belong together.
                        self.passagerArry_ = QVPassagerInfoModel::listFrom(reply ? reply->find("data") : nullptr);
                        self.passageT_->reloadData();
                    }),
        nullptr);
}

void QVGeneralPassagerViewController::getTicketRequest() {
    const auto uid = signedInUserOrSignIn();
    if (!uid) return;
    const std::weak_ptr<QVGeneralPassagerViewController> weak = sharedFromThis<QVGeneralPassagerViewController>();
    QVHTTPRequestEngine::getInstance()->getTicketList(
        base::Dictionary{{"uid", *uid}},
        base::guard(weak,
                    [](QVGeneralPassagerViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        // The same path as for passengers, but into the collectors' list. Each
                        // request fills only its own list, so passagerArry_ stays untouched here.
                        self.getTicketArry_ = QVGetTicketPeopleModel::listFrom(reply ? reply->find("data") : nullptr);
                        self.passageT_->reloadData();
                    }),
        nullptr);
}

// ---- adding, editing, confirming ----

void QVGeneralPassagerViewController::addPassager() { openEditor(std::nullopt); }

// No row means a new entry. A row is an index into the current mode's list and must be below its
// size, as operator[] does not check it.
void QVGeneralPassagerViewController::openEditor(const std::optional<std::size_t>& row) {
    const std::weak_ptr<QVGeneralPassagerViewController> weak = sharedFromThis<QVGeneralPassagerViewController>();
    // Handed to the editor, which may run it later; the weak pointer keeps the editor from holding
    // the chooser alive. It is moved in just one of the two branches below, so neither finds it
    // empty.
    auto reload = base::guard(weak, [](QVGeneralPassagerViewController& self) { self.loadList(); });
    const std::string source = row ? ShipPersonEditor::kEditEntry : ShipPersonEditor::kNewEntry;
    if (isPassengerMode()) {
        auto editor = QVAddPassengerViewController::create();
        editor->setSourceStr(source);
        if (row) editor->setPassagerInfo(passagerArry_[*row]);
        editor->setRefershData(std::move(reload));
        pushScreen(editor);
    } else {
        auto editor = QVAddGetTicketPeopleViewController::create();
        editor->setSourceStr(source);
        if (row) editor->setPassagerInfo(getTicketArry_[*row]);
        editor->setRefershData(std::move(reload));
        pushScreen(editor);
    }
}

// The limit is checked before the callback and the pop, so too large a choice leaves both undone
// and the marks in place for the user to correct. Five marked passengers pass and six bring the
// toast; no marks at all also pass and hand back two empty lists.
void QVGeneralPassagerViewController::confirmSelectPassager() {
    Chosen chosen;
    if (isPassengerMode()) {
        chosen.passengers = markedOf(passagerArry_);
        if (chosen.passengers.size() > kMaxPassengers) {
            sdk::Toast::show(kTooManyPassengers);
            return;
        }
    } else {
        chosen.collectors = markedOf(getTicketArry_);
        if (chosen.collectors.size() > kMaxCollectors) {
            sdk::Toast::show(kTooManyCollectors);
            return;
        }
    }
    // The opener gets the records before the chooser is popped. Without a callback the screen
    // simply closes.
    if (returnSelectPassager_) returnSelectPassager_(chosen);
    popScreen();
}

// ---- table ----

long QVGeneralPassagerViewController::numberOfRowsInSection(ui::TableView&, long) {
    // Must count the same list that cellForRowAtIndexPath indexes, or a row could point past its
    // end.
    return static_cast<long>(isPassengerMode() ? passagerArry_.size() : getTicketArry_.size());
}

std::optional<double> QVGeneralPassagerViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath&) {
    return QVGeneralPassagerTableViewCell::kHeight;
}

ui::TableViewCellPtr QVGeneralPassagerViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVGeneralPassagerTableViewCell::kReuseIdentifier, ip));
    if (!cell) return cell;
    const auto row = static_cast<std::size_t>(ip.row);
    const std::weak_ptr<QVGeneralPassagerViewController> weak = sharedFromThis<QVGeneralPassagerViewController>();
    // The new flag goes into the row's record, then the list redraws.
    const auto flagReturn = [&weak](auto record) {
        // Holds the record and not its row number, so the flag reaches the right person even if
        // the list has been replaced meanwhile. The cell has already turned over this same shared
        // record, so the assignment repeats its value; reloadData then has the rows built again.
        return base::guard(weak, [record](QVGeneralPassagerViewController& self, const std::string& flag) {
            record->flag = flag;
            self.passageT_->reloadData();
        });
    };
    if (isPassengerMode()) {
        // A reused cell still carries the callback of its earlier row, so it is set anew for every
        // row.
        cell->setReturnFlag(flagReturn(passagerArry_[row]));
        // Has to come before setCellContent, which picks the circle's picture from the flag;
        // marked afterwards, the row would show the old picture.
        markIfChosen(*passagerArry_[row], selectPassagerArry_, &QVPassagerInfoModel::PASSENGERID);
        cell->setCellContent(passagerArry_[row]);
    } else {
        cell->setReturnFlag(flagReturn(getTicketArry_[row]));
        // The same order as for passengers: callback, mark, then content.
        markIfChosen(*getTicketArry_[row], selectGetTicketArry_, &QVGetTicketPeopleModel::BOOKINGID);
        cell->setCellTicketContent(getTicketArry_[row]);
    }
    return cell;
}

void QVGeneralPassagerViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // A present index makes openEditor edit that record, while addPassager passes nullopt for a
    // new one.
    openEditor(static_cast<std::size_t>(ip.row));
}
