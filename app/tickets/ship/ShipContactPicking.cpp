/*
 * Carries a phone number from the address book picker into a form's phone field. openContactPicker
 * presents the picker, a chosen person is pushed as a details screen, and a chosen entry reaches
 * takePhoneNumber through either of two delegate callbacks. takePhoneNumber writes the field and
 * decides whether the picker closes, while the callbacks pass its answer on or drop it.
 */
#include "app/tickets/ship/ShipContactPicking.h"

#include <algorithm>
#include <string>

#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/ViewController.h"

namespace {

// The text's length in characters (UTF-8 lead bytes).
std::size_t phoneCharacterCount(const std::string& text) {
    // A UTF-8 continuation byte has the top bits 10, so masking with 0xC0 gives 0x80 and it is
    // skipped. A non-breaking space, bytes C2 A0, therefore counts as one character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void ShipContactPicking::openContactPicker(const std::shared_ptr<sdk::PeoplePickerNavigationControllerDelegate>& self) {
    auto picker = sdk::PeoplePickerNavigationController::create();
    picker->setPeoplePickerDelegate(self);
    // Choosing a person opens their details, where a number is chosen.
    picker->setPredicateForSelectionOfPerson([](const sdk::Person&) { return false; });
    contactScreen().presentViewController(picker, ui::Animated::Yes);
}

bool ShipContactPicking::takePhoneNumber(const sdk::Person& person, sdk::PersonMultiProperty property,
                                         sdk::MultiValueIdentifier identifier) {
    const sdk::MultiValue phones = person.multiValue(sdk::PersonMultiProperty::Phone);
    // An identifier has a meaning only within its own property, so the phone list is searched just
    // when the entry tapped is a phone entry.
    const auto entry =
        property == sdk::PersonMultiProperty::Phone ? sdk::multiValueEntry(phones, identifier) : std::nullopt;
    // Another kind of entry leaves the field and the picker as they are.
    if (!entry) return false;
    // A value that is not text becomes an empty number: the field is emptied, the length test
    // fails and the alert shows.
    const std::string* text = entry->value.asString();
    std::string number = text ? *text : std::string();
    // Hyphens alone are removed, so "138-0000-0000" shrinks from 13 characters to 11 and passes,
    // while a space or a "+86" prefix still counts towards the length.
    std::erase(number, '-');
    contactPhoneField().setText(number);
    if (phoneCharacterCount(number) == kPhoneLength) {
        // The dismissal goes to the screen that presented the picker, so the details pushed inside
        // the picker go with it.
        contactScreen().dismissViewControllerAnimated(ui::Animated::Yes);
        return true;
    }
    ui::AlertView::create(std::string(kWrongPhoneTitle), std::string(kWrongPhoneMessage), {}, std::string("确定"))
        ->show();
    return false;
}

void ShipContactPicking::peoplePickerDidSelectPerson(sdk::PeoplePickerNavigationController& picker,
                                                     const std::shared_ptr<sdk::Person>& person) {
    auto details = sdk::PersonViewController::create();
    details->setDisplayedPerson(person);
    picker.pushViewController(details, ui::Animated::Yes);
}

void ShipContactPicking::peoplePickerDidSelectPersonProperty(sdk::PeoplePickerNavigationController&,
                                                             const std::shared_ptr<sdk::Person>& person,
                                                             sdk::PersonMultiProperty property,
                                                             sdk::MultiValueIdentifier identifier) {
    if (person) takePhoneNumber(*person, property, identifier);
}

bool ShipContactPicking::peoplePickerShouldContinueAfterSelectingPerson(sdk::PeoplePickerNavigationController&,
                                                                        const std::shared_ptr<sdk::Person>&) {
    return true;
}

bool ShipContactPicking::peoplePickerShouldContinueAfterSelectingPersonProperty(
    sdk::PeoplePickerNavigationController&, const std::shared_ptr<sdk::Person>& person,
    sdk::PersonMultiProperty property, sdk::MultiValueIdentifier identifier) {
    // The answer is inverted: a number that was taken has already closed the picker, so there is
    // nothing to continue.
    return !(person && takePhoneNumber(*person, property, identifier));
}

void ShipContactPicking::peoplePickerNavigationControllerDidCancel(sdk::PeoplePickerNavigationController&) {
    contactScreen().dismissViewControllerAnimated(ui::Animated::Yes);
}
