#pragma once

// The people picker (ABPeoplePickerNavigationController) and the person
// screen (ABPersonViewController) over the device's contacts
// (AddressBook::savedPeople()).
//
// The picker is a navigation controller whose first screen lists the
// contacts by name, with "取消" on its bar. A tap on a person:
//  - current systems: when the person-selection predicate is set and says
//    no, the picker pushes the person screen; otherwise the delegate hears
//    didSelectPerson;
//  - earlier systems: the delegate is asked shouldContinueAfterSelectingPerson;
//    yes pushes the person screen.
// The person screen lists the person's phone numbers; a tap on one tells
// the picker that holds the screen, which hands the delegate the person,
// the property and the entry's identifier (current systems:
// didSelectPersonProperty; earlier systems: shouldContinueAfterSelecting-
// PersonProperty). Unlike the phone, the picker never dismisses itself: its
// presenter dismisses it, so a delegate may keep it open after a choice it
// refuses. "取消" tells the delegate peoplePickerNavigationControllerDidCancel.
//
// A multi-value entry's identifier is its position in the multi-value.
// Showing the picker and every choice go to the stand-in log (facility
// "addressbook"). Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/addressbook/AddressBook.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/table/TableView.h"

namespace sdk {

// ABMultiValueIdentifier.
using MultiValueIdentifier = long;

// The entry of the multi-value with the identifier; nothing when there is
// none.
std::optional<MultiValueEntry> multiValueEntry(const MultiValue& values, MultiValueIdentifier identifier);

// The person's name as the contact list shows it: family name first.
std::string personDisplayName(const Person& person);

class PeoplePickerNavigationController;

// ABPeoplePickerNavigationControllerDelegate; every method is optional.
class PeoplePickerNavigationControllerDelegate {
public:
    virtual ~PeoplePickerNavigationControllerDelegate() = default;
    // Current systems.
    virtual void peoplePickerDidSelectPerson(PeoplePickerNavigationController&, const std::shared_ptr<Person>&) {}
    virtual void peoplePickerDidSelectPersonProperty(PeoplePickerNavigationController&, const std::shared_ptr<Person>&,
                                                     PersonMultiProperty, MultiValueIdentifier) {}
    // Earlier systems.
    virtual bool peoplePickerShouldContinueAfterSelectingPerson(PeoplePickerNavigationController&,
                                                                const std::shared_ptr<Person>&) {
        return true;
    }
    virtual bool peoplePickerShouldContinueAfterSelectingPersonProperty(PeoplePickerNavigationController&,
                                                                        const std::shared_ptr<Person>&,
                                                                        PersonMultiProperty, MultiValueIdentifier) {
        return true;
    }
    virtual void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController&) {}
};

// Which system's delegate calls the picker makes.
enum class PeoplePickerSystem { Current, Earlier };

class PeoplePickerNavigationController : public ui::NavigationController {
public:
    using PersonPredicate = std::function<bool(const Person&)>;
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kListTitle = "所有联系人";

    static std::shared_ptr<PeoplePickerNavigationController> create();
    std::string className() const override { return "ABPeoplePickerNavigationController"; }

    // The system the stand-in plays (Current until a test says otherwise).
    static PeoplePickerSystem system();
    static void setSystem(PeoplePickerSystem system);
    static void resetForTesting();

    using ui::NavigationController::delegate;
    using ui::NavigationController::setDelegate;
    std::shared_ptr<PeoplePickerNavigationControllerDelegate> peoplePickerDelegate() const {
        return peoplePickerDelegate_.lock();
    }
    void setPeoplePickerDelegate(std::weak_ptr<PeoplePickerNavigationControllerDelegate> d) {
        peoplePickerDelegate_ = std::move(d);
    }
    // predicateForSelectionOfPerson: unset, every person can be chosen whole.
    void setPredicateForSelectionOfPerson(PersonPredicate predicate) { predicate_ = std::move(predicate); }
    bool hasPredicateForSelectionOfPerson() const { return static_cast<bool>(predicate_); }

    // What the user does; the driver below calls them through the screens.
    void selectPerson(const std::shared_ptr<Person>& person);
    void selectPersonProperty(const std::shared_ptr<Person>& person, PersonMultiProperty property,
                              MultiValueIdentifier identifier);
    void cancel();

    void viewDidAppear(bool animated) override;

protected:
    PeoplePickerNavigationController();

private:
    void pushPersonScreen(const std::shared_ptr<Person>& person);

    std::weak_ptr<PeoplePickerNavigationControllerDelegate> peoplePickerDelegate_;
    PersonPredicate predicate_;
    bool announced_ = false;
};

// ABPersonViewController: the person's name over a table of the phone
// numbers (label and number). Inside a people picker a tap on a number is
// the picker's choice; elsewhere it does nothing.
class PersonViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static std::shared_ptr<PersonViewController> create();
    std::string className() const override { return "ABPersonViewController"; }

    const std::shared_ptr<Person>& displayedPerson() const { return person_; }
    void setDisplayedPerson(std::shared_ptr<Person> person) { person_ = std::move(person); }
    const std::shared_ptr<ui::TableView>& phoneTable() const { return table_; }

    void viewDidLoad() override;
    long numberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    PersonViewController() = default;
    std::shared_ptr<Person> person_;
    std::shared_ptr<ui::TableView> table_;
};

// The user's side of a presented picker, for tests: each step taps what a
// person would tap and returns false when the screen on top does not offer
// it. Transitions end on the main loop, as they do for people.
class PeoplePickerDriver {
public:
    explicit PeoplePickerDriver(std::shared_ptr<PeoplePickerNavigationController> picker)
        : picker_(std::move(picker)) {}

    // Taps the person's row in the contact list (the list must be on top).
    bool pickPerson(const std::shared_ptr<Person>& person);
    // Taps the phone number with the identifier on the person screen on top.
    bool pickPhone(MultiValueIdentifier identifier);
    // Taps "取消".
    bool cancel();

private:
    std::shared_ptr<PeoplePickerNavigationController> picker_;
};

}  // namespace sdk
