/*
 * Both classes reach the standard user defaults through the same file-local helpers, so a key
 * written through one is the same entry when read through the other. Setters funnel into
 * storeValue() and text getters into storedText(), where a missing entry and a stored null both
 * read as nothing. Getters with a default apply it only then.
 */
#include "app/storage/QVDataSingleton.h"

#include "app/util/Utility.h"
#include "platform/base/Random.h"
#include "platform/foundation/UserDefaults.h"

namespace {

std::optional<base::Value> storedValue(std::string_view key) {
    return fnd::UserDefaults::standardUserDefaults()->objectForKey(key);
}

void storeValue(std::optional<base::Value> value, std::string_view key) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    if (value) defaults->setObject(std::move(*value), key);
    else defaults->removeObjectForKey(key);
    // Runs after a removal as well as a store, so both are synchronised before the setter returns.
    defaults->synchronize();
}

std::optional<std::string> storedText(std::string_view key) {
    auto value = storedValue(key);
    if (!value || value->isNull()) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    // A value of another kind is given as its description instead of being dropped, so a text
    // getter can return text that was never stored as text.
    return value->description();
}

void storeText(std::optional<std::string> value, std::string_view key) {
    // No text becomes no value, which makes storeValue() remove the key; an empty text is still
    // stored.
    storeValue(value ? std::optional<base::Value>(base::Value(std::move(*value))) : std::nullopt, key);
}

}  // namespace

QVDataSingleton& QVDataSingleton::getInstance() {
    static QVDataSingleton instance;
    return instance;
}

std::optional<base::Value> QVDataSingleton::getValueWithKey(std::string_view key) const {
    return storedValue(key);
}

void QVDataSingleton::setValue(std::optional<base::Value> value, std::string_view key) {
    storeValue(std::move(value), key);
}

std::optional<std::string> QVDataSingleton::text(std::string_view key) const {
    return storedText(key);
}

void QVDataSingleton::setText(std::optional<std::string> value, std::string_view key) {
    storeText(std::move(value), key);
}

bool QVDataSingleton::customize_skin() const {
    auto value = storedValue("customize_skin");
    // A missing key reads as false.
    return value && value->boolValue();
}

std::string QVDataSingleton::busTicketFromSaveTime() const {
    // An empty stored text counts as present, so it is returned in place of the default.
    return text("busTicketFromSaveTime").value_or(std::string(kDefaultBusTicketFromSaveTime));
}

std::string QVDataSingleton::lifeURL() const {
    return text("lifeURL").value_or(std::string(kDefaultLifeURL));
}

std::string QVDataSingleton::qvPay_Domain() const {
    return text("qvPay_Domain").value_or(std::string(kDefaultQvPayDomain));
}

std::string QVDataSingleton::createUUID() {
    return base::uuidString();
}

std::optional<std::string> QVDataSingleton::UUID() { return Utility::deviceUUID(); }

PublicLocationInformation& PublicLocationInformation::getInstance() {
    // Built on the first call; the language makes that initialisation happen once even when
    // threads race.
    static PublicLocationInformation instance;
    return instance;
}

std::optional<base::Value> PublicLocationInformation::getValueWithKey(std::string_view key) const {
    return storedValue(key);
}

void PublicLocationInformation::setValue(std::optional<base::Value> value, std::string_view key) {
    storeValue(std::move(value), key);
}

std::optional<std::string> PublicLocationInformation::text(std::string_view key) const {
    return storedText(key);
}

void PublicLocationInformation::setText(std::optional<std::string> value, std::string_view key) {
    storeText(std::move(value), key);
}
