/*
 * Keeps settings in two dictionaries in memory and writes one of them, the application domain, to
 * a property list. Readers look there first and then among the registered defaults. Writers change
 * the dictionary, set pendingWrite_ and write the file before they release the mutex, so changes
 * reach the file in the order they were made. The methods ending in Locked expect the caller to
 * hold that mutex, which is not recursive.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/internal/FileIo.h"
#include "platform/runloop/Lock.h"

namespace fnd {
namespace {

constexpr mode_t kDefaultsFileMode = 0644;

}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standardUserDefaults() {
    // The path is worked out when the store is built, and the store keeps it: a later change of
    // the application root does not move an existing store to another file.
    return rt::SharedInstance<UserDefaults>::get([] { return std::make_shared<UserDefaults>(defaultFilePath()); });
}

void UserDefaults::resetStandardUserDefaults() { rt::SharedInstance<UserDefaults>::release(); }

std::string UserDefaults::defaultFilePath() {
    std::string identifier = Bundle::mainBundle()->bundleIdentifier().value_or("QuviMarsk");
    return stringByAppendingPathComponent(libraryDirectory(), "Preferences/" + identifier + ".plist");
}

UserDefaults::UserDefaults(std::string filePath) : filePath_(std::move(filePath)) {
    // A missing file is the normal first start and must not count as damaged, since there is
    // nothing to preserve.
    if (!FileManager::defaultManager().fileExistsAtPath(filePath_)) {
        return;
    }
    auto stored = propertyListWithContentsOfFile(filePath_);
    if (stored && stored->isDictionary()) {
        application_ = std::move(*stored->asDictionary());
    } else {
        // Reached when the file exists but can't be read as a property list or holds something
        // other than a dictionary. The flag makes persistLocked copy the file before replacing it.
        fileWasDamaged_ = true;
    }
}

// The pointer leads into one of the dictionaries and holds only while the mutex does, so callers
// copy or convert the value before they unlock. A value in the application domain hides the
// registered one even when its type is wrong for the reader: arrayForKey on a stored text gives
// nothing, though an array may be registered.
const base::Value* UserDefaults::findLocked(std::string_view key) const {
    if (const base::Value* value = application_.find(key)) {
        return value;
    }
    return registration_.find(key);
}

std::optional<base::Value> UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    return value ? std::optional(*value) : std::nullopt;
}

bool UserDefaults::setObject(base::Value value, std::string_view key) {
    if (value.isNull()) {
        std::lock_guard lock(mutex_);
        if (application_.erase(key)) {
            pendingWrite_ = true;
        }
        // Called even when the key was absent, so an earlier failed write gets another try. After
        // a removal, a registered default for the key shows through again.
        return persistLocked();
    }
    // Must come before the change: the domain is serialised as a whole, so one unsuitable value
    // would block the saving of all the others.
    if (!PropertyListSerialization::propertyListIsValid(value)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    application_.set(std::string(key), std::move(value));
    pendingWrite_ = true;
    return persistLocked();
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (application_.erase(key)) {
        pendingWrite_ = true;
        // The result is not passed on, but a failed write leaves pendingWrite_ set, and the next
        // setObject or synchronize tries again.
        persistLocked();
    }
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    if (value == nullptr || !(value->isString() || value->isNumber())) {
        return std::nullopt;
    }
    return value->stringValue();
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    return value != nullptr && value->boolValue();
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    // A missing key reads as 0, just like a stored 0; objectForKey tells them apart.
    return value ? value->integerValue() : 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    return value ? value->doubleValue() : 0.0;
}

float UserDefaults::floatForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    return value ? value->floatValue() : 0.0f;
}

std::optional<base::Array> UserDefaults::arrayForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    return value && value->isArray() ? std::optional(*value->asArray()) : std::nullopt;
}

std::optional<base::Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    return value && value->isDictionary() ? std::optional(*value->asDictionary()) : std::nullopt;
}

std::optional<base::Data> UserDefaults::dataForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const base::Value* value = findLocked(key);
    return value && value->isData() ? std::optional(*value->asData()) : std::nullopt;
}

void UserDefaults::registerDefaults(const base::Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& entry : defaults) {
        registration_.set(entry.key, entry.value);
    }
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return persistLocked();
}

base::Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    // Starting from the registered defaults and setting the application's entries over them is
    // what makes the latter win.
    base::Dictionary merged = registration_;
    for (const auto& entry : application_) {
        merged.set(entry.key, entry.value);
    }
    return merged;
}

bool UserDefaults::persistLocked() {
    if (!pendingWrite_) {
        return true;
    }
    // Serialising comes first, so a failure here leaves the file and its folder untouched.
    auto data = PropertyListSerialization::dataWithPropertyList(base::Value(application_), PropertyListFormat::Binary);
    if (!data) {
        return false;
    }
    FileManager::defaultManager().createDirectoryAtPath(stringByDeletingLastPathComponent(filePath_), Intermediates::Yes);
    if (fileWasDamaged_) {
        fileio::preserveDamagedFile(filePath_);
        // Cleared after the first copy; otherwise a later save would overwrite the preserved copy
        // with the good file that has replaced the damaged one.
        fileWasDamaged_ = false;
    }
    std::string_view bytes(reinterpret_cast<const char*>(data->data()), data->size());
    if (!fileio::writeAtomically(filePath_, bytes, kDefaultsFileMode, nullptr)) {
        return false;
    }
    // Cleared only once the file is in place, so each earlier failure leaves the write pending.
    pendingWrite_ = false;
    return true;
}

}  // namespace fnd
