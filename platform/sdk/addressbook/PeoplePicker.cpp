/*
 * Lets a user pick a contact, or one of a contact's phone numbers, through a list screen and a
 * person screen on one navigation stack. Both screens hand their taps to the picker, which logs
 * the choice and then asks or tells its delegate, depending on which system generation is being
 * played. The driver at the end makes the same choices by tapping rows and the bar button, so it
 * passes through the same code as a user's tap.
 */
#include "platform/sdk/addressbook/PeoplePicker.h"

#include <vector>

#include "platform/sdk/StandInLog.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

namespace sdk {
namespace {

// One setting for the whole process, read again at each choice: a change also affects a picker
// that is already open, and lasts until it is set again or reset.
PeoplePickerSystem& playedSystem() {
    static PeoplePickerSystem system = PeoplePickerSystem::Current;
    return system;
}

void logChoice(const char* event, const Person& person, std::optional<MultiValueIdentifier> identifier = {}) {
    base::Dictionary detail{{"person", personDisplayName(person)}};
    // The test is for presence, not for value: identifier 0, the first entry, is logged too.
    if (identifier) detail.set("identifier", static_cast<std::int64_t>(*identifier));
    StandInLog::shared().record(AddressBook::kFacility, event, base::Value(std::move(detail)));
}

// The picker's first screen: every contact by name, "取消" on the bar.
class PeopleListViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static std::shared_ptr<PeopleListViewController> create() {
        return std::shared_ptr<PeopleListViewController>(new PeopleListViewController());
    }
    std::string className() const override { return "ABPeoplePickerListViewController"; }

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle(PeoplePickerNavigationController::kListTitle);
        // A snapshot taken when the view loads. Row numbers index this list, so contacts saved or
        // reset later neither show nor shift the rows.
        people_ = AddressBook::savedPeople();
        // Needs a shared pointer that already owns this screen, so this wiring cannot move into
        // the constructor.
        const auto self = sharedFromThis<PeopleListViewController>();
        table_ = ui::TableView::create(view()->bounds());
        table_->setName("peopleTable");
        table_->setDataSource(self);
        table_->setDelegate(self);
        view()->addSubview(table_);
        auto cancel = ui::BarButtonItem::createWithTitle(PeoplePickerNavigationController::kCancelTitle);
        cancel->setTarget(self, &PeopleListViewController::cancelTapped);
        navigationItem()->setRightBarButtonItem(cancel);
    }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(people_.size()); }

    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "person");
        cell->textLabel()->setText(personDisplayName(*people_[static_cast<std::size_t>(ip.row)]));
        return cell;
    }

    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
        // Outside a people picker the tap only clears the selection.
        if (auto picker = pickerOf(*this)) picker->selectPerson(people_[static_cast<std::size_t>(ip.row)]);
    }

    // The row of the person; nothing when the list does not show it.
    std::optional<ui::IndexPath> rowOf(const std::shared_ptr<Person>& person) const {
        // Compares pointers, so two contacts with the same name are told apart, and an equal but
        // separate record is not found.
        for (std::size_t i = 0; i < people_.size(); ++i) {
            if (people_[i] == person) return ui::IndexPath{0, static_cast<long>(i)};
        }
        return std::nullopt;
    }
    const std::shared_ptr<ui::TableView>& table() const { return table_; }

    // Gives null when the screen is on no navigation stack or on one of another kind; callers
    // check for that.
    static std::shared_ptr<PeoplePickerNavigationController> pickerOf(ui::ViewController& screen) {
        return std::dynamic_pointer_cast<PeoplePickerNavigationController>(screen.navigationController());
    }

private:
    PeopleListViewController() = default;
    void cancelTapped() {
        if (auto picker = pickerOf(*this)) picker->cancel();
    }

    std::vector<std::shared_ptr<Person>> people_;
    std::shared_ptr<ui::TableView> table_;
};

}  // namespace

// The identifier is simply the position in the list: with two entries, 0 and 1 are found, while -1
// and 2 give nullopt. The check for negatives comes before the cast, which would turn them into
// huge indexes.
std::optional<MultiValueEntry> multiValueEntry(const MultiValue& values, MultiValueIdentifier identifier) {
    if (identifier < 0 || identifier >= static_cast<MultiValueIdentifier>(values.size())) return std::nullopt;
    return values[static_cast<std::size_t>(identifier)];
}

// Last name first, with no space between: "A" and "B" give "AB". The organization is used only
// when both names are missing or empty, and a record with none of the three gives an empty text.
std::string personDisplayName(const Person& person) {
    const std::string name =
        person.value(PersonProperty::LastName).value_or("") + person.value(PersonProperty::FirstName).value_or("");
    return name.empty() ? person.value(PersonProperty::Organization).value_or("") : name;
}

// ---- the picker ----

std::shared_ptr<PeoplePickerNavigationController> PeoplePickerNavigationController::create() {
    std::shared_ptr<PeoplePickerNavigationController> picker(new PeoplePickerNavigationController());
    picker->setViewControllers({PeopleListViewController::create()});
    return picker;
}

// Starts with no root screen; create() puts the list in place, so a picker has its list before
// anyone receives it.
PeoplePickerNavigationController::PeoplePickerNavigationController() : NavigationController(nullptr) {}

PeoplePickerSystem PeoplePickerNavigationController::system() { return playedSystem(); }

void PeoplePickerNavigationController::setSystem(PeoplePickerSystem system) { playedSystem() = system; }

void PeoplePickerNavigationController::resetForTesting() { playedSystem() = PeoplePickerSystem::Current; }

void PeoplePickerNavigationController::viewDidAppear(bool animated) {
    NavigationController::viewDidAppear(animated);
    // Appearing again, for example after a screen shown over the picker goes away, adds no second
    // entry.
    if (announced_) return;
    announced_ = true;
    StandInLog::shared().record(AddressBook::kFacility, "peoplePicker",
                                base::Value(static_cast<std::int64_t>(AddressBook::savedPeople().size())));
}

void PeoplePickerNavigationController::selectPerson(const std::shared_ptr<Person>& person) {
    if (!person) return;
    // Logged before the delegate is looked up, so a choice nobody listens to still leaves an
    // entry.
    logChoice("peoplePickerPerson", *person);
    // The delegate may dismiss the picker while it is told.
    auto keepAlive = sharedFromThis<PeoplePickerNavigationController>();
    auto delegate = peoplePickerDelegate();
    // The earlier system asks the delegate first: true, or no delegate at all, opens the person
    // screen, and false leaves the list on top unless the delegate itself changes that.
    if (system() == PeoplePickerSystem::Earlier) {
        if (!delegate || delegate->peoplePickerShouldContinueAfterSelectingPerson(*this, person)) {
            pushPersonScreen(person);
        }
        return;
    }
    // The current system asks the predicate instead. When it rejects the person, the person screen
    // opens and the delegate hears nothing until a property is chosen; with no predicate, the
    // choice of the person is final.
    if (predicate_ && !predicate_(*person)) {
        pushPersonScreen(person);
        return;
    }
    if (delegate) delegate->peoplePickerDidSelectPerson(*this, person);
}

void PeoplePickerNavigationController::selectPersonProperty(const std::shared_ptr<Person>& person,
                                                            PersonMultiProperty property,
                                                            MultiValueIdentifier identifier) {
    if (!person) return;
    logChoice("peoplePickerProperty", *person, identifier);
    // As in selectPerson(), the delegate may let go of the picker during the call, and the picker
    // is passed to it by reference.
    auto keepAlive = sharedFromThis<PeoplePickerNavigationController>();
    auto delegate = peoplePickerDelegate();
    if (!delegate) return;
    if (system() == PeoplePickerSystem::Earlier) {
        // Continuing would run the entry's default action (a call), which
        // the stand-in does not place.
        delegate->peoplePickerShouldContinueAfterSelectingPersonProperty(*this, person, property, identifier);
        return;
    }
    delegate->peoplePickerDidSelectPersonProperty(*this, person, property, identifier);
}

// Logs and tells the delegate but does not take the picker off the screen; that is left to the
// delegate.
void PeoplePickerNavigationController::cancel() {
    StandInLog::shared().record(AddressBook::kFacility, "peoplePickerCancel", base::Value());
    auto keepAlive = sharedFromThis<PeoplePickerNavigationController>();
    if (auto delegate = peoplePickerDelegate()) delegate->peoplePickerNavigationControllerDidCancel(*this);
}

void PeoplePickerNavigationController::pushPersonScreen(const std::shared_ptr<Person>& person) {
    auto screen = PersonViewController::create();
    // Set before the push, because the person screen reads the name only once, when its view
    // loads.
    screen->setDisplayedPerson(person);
    pushViewController(screen, ui::Animated::Yes);
}

// ---- the person screen ----

std::shared_ptr<PersonViewController> PersonViewController::create() {
    return std::shared_ptr<PersonViewController>(new PersonViewController());
}

void PersonViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double width = view()->bounds().size.width;
    auto name = ui::Label::create(ui::Rect(20, 10, width - 40, 30));
    name->setName("personName");
    name->setText(person_ ? personDisplayName(*person_) : std::string());
    view()->addSubview(name);
    const auto self = sharedFromThis<PersonViewController>();
    // The name takes the heights from 10 to 40 and the table everything below 50: in a view 480
    // high, the table is 430 high.
    table_ = ui::TableView::create(ui::Rect(0, 50, width, view()->bounds().size.height - 50));
    table_->setName("phoneTable");
    table_->setDataSource(self);
    table_->setDelegate(self);
    view()->addSubview(table_);
}

long PersonViewController::numberOfRowsInSection(ui::TableView&, long) {
    // Zero rows without a person is what keeps cellForRowAtIndexPath(), which uses the person
    // unchecked, from being asked for a cell.
    return person_ ? static_cast<long>(person_->multiValue(PersonMultiProperty::Phone).size()) : 0;
}

ui::TableViewCellPtr PersonViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value2, "phone");
    // The phones are fetched anew for each cell, so if the record has lost entries since the rows
    // were counted, the cell stays blank instead of reading past the end.
    const auto entry = multiValueEntry(person_->multiValue(PersonMultiProperty::Phone), ip.row);
    if (entry) {
        cell->textLabel()->setText(entry->label);
        // A value that is no text gives an empty number beside its label.
        const std::string* number = entry->value.asString();
        cell->detailTextLabel()->setText(number ? *number : std::string());
    }
    return cell;
}

void PersonViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    if (auto picker = PeopleListViewController::pickerOf(*this)) {
        // The row serves as the identifier because rows follow the order of the phone entries, the
        // same position multiValueEntry() looks up.
        picker->selectPersonProperty(person_, PersonMultiProperty::Phone, ip.row);
    }
}

// ---- the driver ----

bool PeoplePickerDriver::pickPerson(const std::shared_ptr<Person>& person) {
    // Works only while the list is the top screen: once a person screen has been pushed, this
    // gives false, as it does for a person the list does not hold.
    auto list = std::dynamic_pointer_cast<PeopleListViewController>(picker_->topViewController());
    const auto row = list ? list->rowOf(person) : std::nullopt;
    return row && ui::TableDriver::tapRow(list->table(), *row);
}

bool PeoplePickerDriver::pickPhone(MultiValueIdentifier identifier) {
    auto screen = std::dynamic_pointer_cast<PersonViewController>(picker_->topViewController());
    // The table is made in viewDidLoad(), so a screen that has not loaded its view has nothing to
    // tap yet.
    if (!screen || !screen->displayedPerson() || !screen->isViewLoaded()) return false;
    // Checked here so that an identifier out of range gives false and never reaches the table as a
    // row.
    if (!multiValueEntry(screen->displayedPerson()->multiValue(PersonMultiProperty::Phone), identifier)) return false;
    return ui::TableDriver::tapRow(screen->phoneTable(), ui::IndexPath{0, identifier});
}

bool PeoplePickerDriver::cancel() {
    // Looks at the bottom of the stack, not the top: the cancel button belongs to the list, so
    // cancelling also works while a person screen covers it. The button is made when the list's
    // view loads.
    auto list = std::dynamic_pointer_cast<PeopleListViewController>(picker_->viewControllers().front());
    auto item = list ? list->navigationItem()->rightBarButtonItem() : nullptr;
    if (!item) return false;
    item->sendAction();
    return true;
}

}  // namespace sdk
