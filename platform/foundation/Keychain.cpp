/*
 * Keeps password items as one property-list array in a file and answers add, find, update and
 * remove queries on it. Each of these calls checks its query, takes the process-wide mutex,
 * resolves the path, loads the whole list and works on that copy; a change then writes the whole
 * list back. Nothing is cached between calls except a path set by the caller. The password helpers
 * build queries from service and account and go through the same four operations.
 */
#include "platform/foundation/Keychain.h"

#include <cstdlib>

#include <sys/stat.h>

#include "platform/foundation/DamagedFiles.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/internal/FileIo.h"

namespace fnd {
namespace {

constexpr mode_t kFileMode = 0600;

// The mutex guards the chosen path as well as the whole load, change and save sequence. It is not
// recursive: helpers named Locked expect it to be held already, and a public method must not call
// another one while holding it.
struct KeychainState {
    std::mutex mutex;  // one writer at a time within the process
    std::optional<std::string> chosenPath;
};

KeychainState& state() {
    static KeychainState instance;
    return instance;
}

std::string defaultPath() {
    // The temporary string supplies the terminating zero that getenv needs and a string_view does
    // not promise. A variable set to an empty text counts as unset.
    if (const char* path = std::getenv(std::string(Keychain::kEnvironmentVariable).c_str()); path && *path) {
        return path;
    }
    return stringByAppendingPathComponent(ApplicationRoot::path(), "Library/Keychains/keychain.plist");
}

// A path from setPath wins over the environment variable, which wins over the place below the
// application root.
std::string pathLocked() { return state().chosenPath.value_or(defaultPath()); }

// The items in the file, each a dictionary of attributes plus its data.
struct Items {
    base::Array items;
    bool damaged = false;
};

// A missing file is an empty keychain and not damaged. A file that is there but yields no array
// also gives no items, yet sets the flag, so that saveLocked can keep the old bytes.
Items loadLocked(const std::string& file) {
    Items loaded;
    if (!FileManager::defaultManager().fileExistsAtPath(file)) {
        return loaded;
    }
    auto stored = propertyListWithContentsOfFile(file);
    if (stored && stored->isArray()) {
        loaded.items = std::move(*stored->asArray());
    } else {
        loaded.damaged = true;
    }
    return loaded;
}

bool saveLocked(const std::string& file, const Items& loaded) {
    // Serialised before the disk is touched, so a list that cannot be written as a property list
    // leaves the old file alone.
    auto data = PropertyListSerialization::dataWithPropertyList(base::Value(loaded.items), PropertyListFormat::Binary);
    if (!data) {
        return false;
    }
    // The file manager makes the folder private (0700).
    FileManager::defaultManager().createDirectoryAtPath(stringByDeletingLastPathComponent(file), Intermediates::Yes);
    // Has to come before the write, which replaces the file. The copy may still hold passwords, so
    // it gets the same owner-only mode.
    if (loaded.damaged) {
        fileio::preserveDamagedFile(file);
        ::chmod((file + ".damaged").c_str(), kFileMode);
    }
    std::string_view bytes(reinterpret_cast<const char*>(data->data()), data->size());
    return fileio::writeAtomically(file, bytes, kFileMode, nullptr);
}

bool isGenericPasswordQuery(const base::Dictionary& query) {
    const std::string* itemClass = query.findString(kSecClass);
    return itemClass != nullptr && *itemClass == kSecClassGenericPassword;
}

// An item matches when every attribute the query names is equal.
bool matches(const base::Value& item, const base::Dictionary& query) {
    // Only service and account are compared. A key the query leaves out matches anything, so a
    // query with just the class matches every item, and remove would then empty the keychain.
    for (std::string_view key : {kSecAttrService, kSecAttrAccount}) {
        const base::Value* wanted = query.find(key);
        if (wanted != nullptr && !(item.get(key) == *wanted)) {
            return false;
        }
    }
    return true;
}

// Leaves out the value data, so asking for attributes does not hand over the password.
base::Value attributesOf(const base::Value& item) {
    base::Dictionary attributes;
    for (std::string_view key : {kSecClass, kSecAttrService, kSecAttrAccount, kSecAttrAccessible}) {
        if (const base::Value* value = item.find(key)) {
            attributes.set(std::string(key), *value);
        }
    }
    return base::Value(std::move(attributes));
}

base::Dictionary passwordQuery(std::string_view service, std::string_view account) {
    base::Dictionary query;
    query.set(std::string(kSecClass), std::string(kSecClassGenericPassword));
    query.set(std::string(kSecAttrService), std::string(service));
    query.set(std::string(kSecAttrAccount), std::string(account));
    return query;
}

}  // namespace

std::string Keychain::path() {
    std::lock_guard lock(state().mutex);
    return pathLocked();
}

void Keychain::setPath(std::string path) {
    std::lock_guard lock(state().mutex);
    state().chosenPath = std::move(path);
}

void Keychain::resetPath() {
    std::lock_guard lock(state().mutex);
    state().chosenPath.reset();
}

// The lock is held from the check to the setting aside, so no other call in this process can
// replace the file in between. A missing file gives false.
bool Keychain::repairIfDamaged() {
    std::lock_guard lock(state().mutex);
    const std::string file = pathLocked();
    if (!loadLocked(file).damaged) return false;
    return setDamagedFileAside(file);
}

OSStatus Keychain::add(const base::Dictionary& attributes) {
    // Both names are required because they are the item's identity: with both present, the
    // duplicate check below compares the full pair.
    if (!isGenericPasswordQuery(attributes) || !attributes.findString(kSecAttrService) ||
        !attributes.findString(kSecAttrAccount)) {
        return errSecParam;
    }
    const base::Value* data = attributes.find(kSecValueData);
    if (data != nullptr && !data->isData()) {
        return errSecParam;
    }
    std::lock_guard lock(state().mutex);
    std::string file = pathLocked();
    Items loaded = loadLocked(file);
    for (const auto& item : loaded.items) {
        if (matches(item, attributes)) return errSecDuplicateItem;
    }
    base::Dictionary item;
    // Copies known keys only, so query options such as kSecReturnData never end up in the file.
    for (std::string_view key : {kSecClass, kSecAttrService, kSecAttrAccount, kSecAttrAccessible, kSecValueData}) {
        if (const base::Value* value = attributes.find(key)) item.set(std::string(key), *value);
    }
    loaded.items.emplace_back(std::move(item));
    return saveLocked(file, loaded) ? errSecSuccess : errSecIO;
}

OSStatus Keychain::copyMatching(const base::Dictionary& query, base::Value* result) {
    if (!isGenericPasswordQuery(query)) {
        return errSecParam;
    }
    std::lock_guard lock(state().mutex);
    Items loaded = loadLocked(pathLocked());
    for (const auto& item : loaded.items) {
        // The first match ends the search; the match-limit key is not read.
        if (!matches(item, query)) continue;
        if (result != nullptr) {
            // Data takes precedence when both kinds are asked for. An item stored without data
            // gives empty data, and when neither kind is asked for, result stays as it was.
            if (query.findBool(kSecReturnData).value_or(false)) {
                const base::Value* data = item.find(kSecValueData);
                *result = data ? *data : base::Value(base::Data{});
            } else if (query.findBool(kSecReturnAttributes).value_or(false)) {
                *result = attributesOf(item);
            }
        }
        return errSecSuccess;
    }
    return errSecItemNotFound;
}

OSStatus Keychain::update(const base::Dictionary& query, const base::Dictionary& attributesToUpdate) {
    if (!isGenericPasswordQuery(query)) {
        return errSecParam;
    }
    const base::Value* data = attributesToUpdate.find(kSecValueData);
    if (data != nullptr && !data->isData()) {
        return errSecParam;
    }
    std::lock_guard lock(state().mutex);
    std::string file = pathLocked();
    Items loaded = loadLocked(file);
    bool found = false;
    for (auto& item : loaded.items) {
        if (!matches(item, query)) continue;
        found = true;
        // Service and account are not among the keys changed, so an update cannot rename an item
        // into a duplicate of another.
        for (std::string_view key : {kSecAttrAccessible, kSecValueData}) {
            if (const base::Value* value = attributesToUpdate.find(key)) item.set(std::string(key), *value);
        }
    }
    // Leaves before saving, so a query without a match does not rewrite the file.
    if (!found) return errSecItemNotFound;
    return saveLocked(file, loaded) ? errSecSuccess : errSecIO;
}

OSStatus Keychain::remove(const base::Dictionary& query) {
    if (!isGenericPasswordQuery(query)) {
        return errSecParam;
    }
    std::lock_guard lock(state().mutex);
    std::string file = pathLocked();
    Items loaded = loadLocked(file);
    std::size_t before = loaded.items.size();
    // Comparing the sizes before and after tells whether anything matched; if not, the file is not
    // written.
    std::erase_if(loaded.items, [&](const base::Value& item) { return matches(item, query); });
    if (loaded.items.size() == before) return errSecItemNotFound;
    return saveLocked(file, loaded) ? errSecSuccess : errSecIO;
}

std::optional<base::Data> Keychain::passwordData(std::string_view service, std::string_view account) {
    base::Dictionary query = passwordQuery(service, account);
    query.set(std::string(kSecReturnData), true);
    query.set(std::string(kSecMatchLimit), std::string(kSecMatchLimitOne));
    base::Value result;
    // An item stored without data passes this check and returns empty Data, so nullopt means that
    // no item was found or the query failed.
    if (copyMatching(query, &result) != errSecSuccess || !result.isData()) {
        return std::nullopt;
    }
    return *result.asData();
}

std::optional<std::string> Keychain::password(std::string_view service, std::string_view account) {
    auto data = passwordData(service, account);
    return data ? std::optional(base::toString(*data)) : std::nullopt;
}

bool Keychain::setPasswordData(const base::Data& data, std::string_view service, std::string_view account) {
    base::Dictionary changes;
    changes.set(std::string(kSecValueData), data);
    // Update comes first because add refuses a pair that exists. With a damaged file, update finds
    // no item, and add then saves the new one after the old bytes are set aside.
    OSStatus status = update(passwordQuery(service, account), changes);
    if (status == errSecItemNotFound) {
        base::Dictionary attributes = passwordQuery(service, account);
        // Set only on a new item; an update changes the data and leaves the stored accessibility
        // as it is.
        attributes.set(std::string(kSecAttrAccessible), std::string(kSecAttrAccessibleAfterFirstUnlock));
        attributes.set(std::string(kSecValueData), data);
        status = add(attributes);
    }
    return status == errSecSuccess;
}

bool Keychain::setPassword(std::string_view password, std::string_view service, std::string_view account) {
    return setPasswordData(base::toData(password), service, account);
}

// Deleting a password that does not exist gives false, the same as a failed save.
bool Keychain::deletePassword(std::string_view service, std::string_view account) {
    return remove(passwordQuery(service, account)) == errSecSuccess;
}

}  // namespace fnd
