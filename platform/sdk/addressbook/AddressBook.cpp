/*
 * Keeps contacts in memory in two stages: a book gathers records in its own pending list, and
 * save() moves them into one list shared by the whole process. Records are passed as shared
 * pointers and never copied, so a change to a person after saving also changes the saved contact.
 * Log entries, by contrast, are descriptions built at the time of the add. The sample contacts
 * take the same path through a temporary book.
 */
#include "platform/sdk/addressbook/AddressBook.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {
namespace {

// Allocated once and never freed, so the list can still be used while other statics are destroyed
// at exit. Callers get the list itself and change it in place.
std::vector<std::shared_ptr<Person>>& deviceContacts() {
    static auto* contacts = new std::vector<std::shared_ptr<Person>>();
    return *contacts;
}

base::Value describeMultiValue(const MultiValue& values) {
    base::Array entries;
    for (const auto& entry : values) {
        entries.push_back(base::Value(base::Dictionary{{"label", entry.label}, {"value", entry.value}}));
    }
    return base::Value(std::move(entries));
}

}  // namespace

const char* personPropertyName(PersonProperty property) {
    switch (property) {
        case PersonProperty::FirstName: return "firstName";
        case PersonProperty::LastName: return "lastName";
        case PersonProperty::Organization: return "organization";
        case PersonProperty::JobTitle: return "jobTitle";
        case PersonProperty::Note: return "note";
    }
    // Reached only by a value outside the enum. With no default case, a compiler that checks enum
    // switches can point out a property added without a name.
    return "";
}

const char* personMultiPropertyName(PersonMultiProperty property) {
    switch (property) {
        case PersonMultiProperty::Phone: return "phone";
        case PersonMultiProperty::URL: return "url";
        case PersonMultiProperty::Email: return "email";
        case PersonMultiProperty::Address: return "address";
    }
    return "";
}

// The constructor is protected, which std::make_shared could not reach, hence the plain new.
std::shared_ptr<Person> Person::create() { return std::shared_ptr<Person>(new Person()); }

// Keeps at most one entry for a property, which value() relies on when it returns the first match.
// A replaced text stays in its old place.
void Person::setValue(PersonProperty property, std::string text) {
    for (auto& [key, value] : texts_) {
        if (key == property) {
            value = std::move(text);
            return;
        }
    }
    texts_.emplace_back(property, std::move(text));
}

// Tells a property that was never set (nullopt) from one set to an empty text.
std::optional<std::string> Person::value(PersonProperty property) const {
    for (const auto& [key, value] : texts_) {
        if (key == property) return value;
    }
    return std::nullopt;
}

void Person::setMultiValue(PersonMultiProperty property, MultiValue values) {
    for (auto& [key, value] : multis_) {
        if (key == property) {
            value = std::move(values);
            return;
        }
    }
    multis_.emplace_back(property, std::move(values));
}

MultiValue Person::multiValue(PersonMultiProperty property) const {
    for (const auto& [key, value] : multis_) {
        if (key == property) return value;
    }
    return {};
}

base::Value Person::describe() const {
    base::Dictionary record;
    for (const auto& [key, value] : texts_) record.set(personPropertyName(key), base::Value(value));
    for (const auto& [key, value] : multis_) record.set(personMultiPropertyName(key), describeMultiValue(value));
    return base::Value(std::move(record));
}

std::shared_ptr<AddressBook> AddressBook::create() { return std::shared_ptr<AddressBook>(new AddressBook()); }

bool AddressBook::addRecord(const std::shared_ptr<Person>& person) {
    if (!person) return false;
    // Duplicates are found by pointer, not by content: two records with equal fields are both
    // kept. A repeated add is still logged and still returns true.
    if (std::find(pending_.begin(), pending_.end(), person) == pending_.end()) pending_.push_back(person);
    StandInLog::shared().record(kFacility, "add", person->describe());
    return true;
}

bool AddressBook::save() {
    auto& contacts = deviceContacts();
    for (auto& person : pending_) {
        if (std::find(contacts.begin(), contacts.end(), person) == contacts.end()) contacts.push_back(person);
    }
    // Counts what was pending, not what was new, and must come before the clear. With three
    // pending records of which one is already on the device, the log says 3 while the contacts
    // grow by 2.
    StandInLog::shared().record(kFacility, "save", base::Value(static_cast<std::int64_t>(pending_.size())));
    pending_.clear();
    return true;
}

// Returns a copy of the list, so it can be kept across a save or reset, but its pointers lead to
// the same records.
std::vector<std::shared_ptr<Person>> AddressBook::savedPeople() { return deviceContacts(); }

void AddressBook::resetForTesting() { deviceContacts().clear(); }

namespace {

// One contact of the sample list; nothing when the entry has no name.
std::shared_ptr<Person> sampleContact(const base::Value& entry) {
    auto person = Person::create();
    bool named = false;
    for (const auto& [key, property] : {std::pair{"lastName", PersonProperty::LastName},
                                        std::pair{"firstName", PersonProperty::FirstName},
                                        std::pair{"organization", PersonProperty::Organization}}) {
        // An empty text counts as missing, so an entry with only empty names is dropped below.
        if (const std::string* text = entry.findString(key); text && !text->empty()) {
            person->setValue(property, *text);
            named = true;
        }
    }
    if (!named) return nullptr;
    MultiValue phones;
    if (const base::Array* list = entry.findArray("phones")) {
        for (const base::Value& phone : *list) {
            const std::string* number = phone.findString("number");
            if (!number) continue;
            const std::string* label = phone.findString("label");
            phones.push_back({label ? *label : std::string(kPersonPhoneMobileLabel), base::Value(*number)});
        }
    }
    // Without a usable number the property stays unset, so describe() leaves out "phone" instead
    // of giving an empty array.
    if (!phones.empty()) person->setMultiValue(PersonMultiProperty::Phone, std::move(phones));
    return person;
}

}  // namespace

std::size_t AddressBook::addSampleContacts() {
    const auto path = fnd::Bundle::mainBundle()->pathForResource(kSampleContactsFile, "plist");
    const auto list = path ? fnd::arrayWithContentsOfFile(*path) : std::nullopt;
    // A missing file and an unreadable list both end here, before anything is logged. An empty
    // array goes on and logs a save of 0.
    if (!list) return 0;
    auto book = create();
    for (const base::Value& entry : *list) {
        if (auto person = sampleContact(entry)) book->addRecord(person);
    }
    // Read before save(), which empties the pending list.
    const std::size_t added = book->pending_.size();
    book->save();
    return added;
}

}  // namespace sdk
