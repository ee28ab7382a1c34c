#pragma once

// The address book (ABAddressBook, ABPerson, ABMultiValue) as an in-memory
// stand-in: a person record holds single texts and labelled multi-values;
// an address book takes records (add) and keeps them on the device (save).
// What was saved is one list for the whole process, which tests read and
// reset. Adds and saves go to the stand-in log (facility "addressbook").
// Main thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Value.h"

namespace sdk {

// The single-text properties (kABPersonFirstNameProperty, …).
enum class PersonProperty { FirstName, LastName, Organization, JobTitle, Note };
// The multi-value properties (kABPersonPhoneProperty, …).
enum class PersonMultiProperty { Phone, URL, Email, Address };

// The platform's labels and the street key of an address entry.
inline constexpr std::string_view kPersonPhoneMobileLabel = "_$!<Mobile>!$_";
inline constexpr std::string_view kWorkLabel = "_$!<Work>!$_";
inline constexpr std::string_view kPersonAddressStreetKey = "Street";

const char* personPropertyName(PersonProperty property);
const char* personMultiPropertyName(PersonMultiProperty property);

// One labelled entry of a multi-value: a text, or a dictionary (addresses).
struct MultiValueEntry {
    std::string label;
    base::Value value;
    bool operator==(const MultiValueEntry&) const = default;
};
using MultiValue = std::vector<MultiValueEntry>;

// ABPersonCreate and its record: setting a property replaces it whole.
class Person {
public:
    static std::shared_ptr<Person> create();

    void setValue(PersonProperty property, std::string text);
    std::optional<std::string> value(PersonProperty property) const;
    void setMultiValue(PersonMultiProperty property, MultiValue values);
    // Empty when the property was never set.
    MultiValue multiValue(PersonMultiProperty property) const;

    // The record as a dictionary of its set properties, by name.
    base::Value describe() const;

protected:
    Person() = default;

private:
    std::vector<std::pair<PersonProperty, std::string>> texts_;
    std::vector<std::pair<PersonMultiProperty, MultiValue>> multis_;
};

class AddressBook {
public:
    static constexpr const char* kFacility = "addressbook";

    // ABAddressBookCreate.
    static std::shared_ptr<AddressBook> create();

    // ABAddressBookAddRecord: the record waits for save(). Adding the same
    // record twice keeps one.
    bool addRecord(const std::shared_ptr<Person>& person);
    bool hasUnsavedChanges() const { return !pending_.empty(); }
    // ABAddressBookSave: the added records join the device's contacts.
    bool save();

    // The device's contacts, in the order saved.
    static std::vector<std::shared_ptr<Person>> savedPeople();
    static void resetForTesting();

    // A phone comes with contacts; the application's window gives the
    // stand-in the bundle's sample ones ("SampleContacts.plist": an array of
    // dictionaries with "lastName", "firstName" or "organization" and
    // "phones", an array of {"label", "number"}; a label defaults to
    // mobile), added and saved as records are. Entries without a name are
    // left out. Returns how many were added: none when the file is missing
    // or is no array. Tests start with no contacts and add their own.
    static constexpr const char* kSampleContactsFile = "SampleContacts";
    static std::size_t addSampleContacts();

protected:
    AddressBook() = default;

private:
    std::vector<std::shared_ptr<Person>> pending_;
};

}  // namespace sdk
