#include "platform/sdk/addressbook/AddressBook.h"

#include <algorithm>

#include "platform/sdk/StandInLog.h"

namespace sdk {
namespace {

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

std::shared_ptr<Person> Person::create() { return std::shared_ptr<Person>(new Person()); }

void Person::setValue(PersonProperty property, std::string text) {
    for (auto& [key, value] : texts_) {
        if (key == property) {
            value = std::move(text);
            return;
        }
    }
    texts_.emplace_back(property, std::move(text));
}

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
    if (std::find(pending_.begin(), pending_.end(), person) == pending_.end()) pending_.push_back(person);
    StandInLog::shared().record(kFacility, "add", person->describe());
    return true;
}

bool AddressBook::save() {
    auto& contacts = deviceContacts();
    for (auto& person : pending_) {
        if (std::find(contacts.begin(), contacts.end(), person) == contacts.end()) contacts.push_back(person);
    }
    StandInLog::shared().record(kFacility, "save", base::Value(static_cast<std::int64_t>(pending_.size())));
    pending_.clear();
    return true;
}

std::vector<std::shared_ptr<Person>> AddressBook::savedPeople() { return deviceContacts(); }

void AddressBook::resetForTesting() { deviceContacts().clear(); }

}  // namespace sdk
