/*
 * Keeps archived objects in the keychain, one per name. Each operation starts from the same query
 * dictionary, so saving, loading and deleting a name reach the same item. The class holds no
 * fields; what persists is in the keychain alone. The application-unique value goes through the
 * same path under a fixed name, wrapped in a one-entry dictionary.
 */
#include "app/storage/stores/EditeKeychain.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Keychain.h"
#include "platform/runloop/Lock.h"

std::shared_ptr<EditeKeychain> EditeKeychain::getInstance() {
    return rt::SharedInstance<EditeKeychain>::get([] { return std::make_shared<EditeKeychain>(); });
}

base::Dictionary EditeKeychain::getKeychainQuery(std::string_view name) const {
    return base::Dictionary{{std::string(fnd::kSecClass), std::string(fnd::kSecClassGenericPassword)},
                            {std::string(fnd::kSecAttrService), std::string(name)},
                            {std::string(fnd::kSecAttrAccount), std::string(name)},
                            {std::string(fnd::kSecAttrAccessible), std::string(fnd::kSecAttrAccessibleAfterFirstUnlock)}};
}

// The object is archived first, so one that cannot be archived returns before the keychain is
// touched.
void EditeKeychain::saveKeychain(std::string_view name, const base::Value& object) {
    auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(object);
    if (!archive) return;
    const base::Dictionary query = getKeychainQuery(name);
    // Only the data is changed; the archive is copied here because the add below may still need
    // it.
    base::Dictionary change{{std::string(fnd::kSecValueData), base::Value(*archive)}};
    // Success and every error but "not found" end here; only a missing item goes on to be added.
    if (fnd::Keychain::update(query, change) != fnd::errSecItemNotFound) return;
    base::Dictionary item = query;
    item.set(std::string(fnd::kSecValueData), base::Value(std::move(*archive)));
    fnd::Keychain::add(item);
}

std::optional<base::Value> EditeKeychain::loadKeychain(std::string_view name) const {
    base::Dictionary query = getKeychainQuery(name);
    // These two entries belong to the lookup alone: return the item's bytes, and at most one
    // match.
    query.set(std::string(fnd::kSecReturnData), true);
    query.set(std::string(fnd::kSecMatchLimit), std::string(fnd::kSecMatchLimitOne));
    base::Value result;
    if (fnd::Keychain::copyMatching(query, &result) != fnd::errSecSuccess) return std::nullopt;
    const base::Data* data = result.asData();
    if (!data) return std::nullopt;
    return fnd::KeyedUnarchiver::unarchiveObjectWithData(*data);
}

void EditeKeychain::deleteKeychain(std::string_view name) {
    fnd::Keychain::remove(getKeychainQuery(name));
}

void EditeKeychain::saveAPPOnlyToKeychainWith(std::string_view value) {
    saveKeychain(kAppUniqueName, base::Dictionary{{std::string(kAppUniqueKey), std::string(value)}});
}

std::optional<std::string> EditeKeychain::getAPPOnlyFromToKeychain() const {
    auto stored = loadKeychain(kAppUniqueName);
    if (!stored) return std::nullopt;
    // The text must be read under the key it was saved with; a stored object without it gives
    // nothing.
    if (const std::string* value = stored->findString(kAppUniqueKey)) return *value;
    return std::nullopt;
}

void EditeKeychain::deleteAPPOnlyFromToKeychain() {
    deleteKeychain(kAppUniqueName);
}
