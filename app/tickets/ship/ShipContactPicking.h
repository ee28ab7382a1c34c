#pragma once

// The address book of the ship forms' phone field: the picker opens on the
// people, a person opens their details, and a phone number chosen there
// goes into the field without its "-"; a number of 11 characters closes
// the picker, any other stays in the field under the alert "错误提示" /
// "请选择正确手机号". Cancelling closes the picker. Main thread.

#include <cstddef>
#include <memory>

#include "platform/sdk/addressbook/PeoplePicker.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class ViewController;
}

class ShipContactPicking : public sdk::PeoplePickerNavigationControllerDelegate {
public:
    static constexpr const char* kWrongPhoneTitle = "错误提示";
    static constexpr const char* kWrongPhoneMessage = "请选择正确手机号";
    static constexpr std::size_t kPhoneLength = 11;

    void peoplePickerDidSelectPerson(sdk::PeoplePickerNavigationController& picker,
                                     const std::shared_ptr<sdk::Person>& person) override;
    void peoplePickerDidSelectPersonProperty(sdk::PeoplePickerNavigationController& picker,
                                             const std::shared_ptr<sdk::Person>& person,
                                             sdk::PersonMultiProperty property,
                                             sdk::MultiValueIdentifier identifier) override;
    // A person chosen as a whole opens their details: the picker goes on.
    bool peoplePickerShouldContinueAfterSelectingPerson(sdk::PeoplePickerNavigationController& picker,
                                                        const std::shared_ptr<sdk::Person>& person) override;
    bool peoplePickerShouldContinueAfterSelectingPersonProperty(sdk::PeoplePickerNavigationController& picker,
                                                                const std::shared_ptr<sdk::Person>& person,
                                                                sdk::PersonMultiProperty property,
                                                                sdk::MultiValueIdentifier identifier) override;
    void peoplePickerNavigationControllerDidCancel(sdk::PeoplePickerNavigationController& picker) override;

protected:
    // The screen that presents the picker, and the field the number goes to.
    virtual ui::ViewController& contactScreen() = 0;
    virtual ui::TextField& contactPhoneField() = 0;
    // Presents the picker over the screen, `self` its delegate.
    void openContactPicker(const std::shared_ptr<sdk::PeoplePickerNavigationControllerDelegate>& self);

private:
    // Puts the chosen number into the field; true when it is a usable phone
    // number (the picker then closes), else the alert.
    bool takePhoneNumber(const sdk::Person& person, sdk::PersonMultiProperty property,
                         sdk::MultiValueIdentifier identifier);
};
