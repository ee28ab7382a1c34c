/*
 * Turns a single value into archive bytes for the keychain and back again, and clears it from both
 * places it may be kept.
 */
#include "app/account/record/CachedOAuthData.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"

bool CachedOAuthData::store(const base::Value& data) {
    const auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(data);
    return archive && fnd::Keychain::setPasswordData(*archive, kKey, kKey);
}

std::optional<base::Value> CachedOAuthData::cached() {
    const auto archive = fnd::Keychain::passwordData(kKey, kKey);
    if (!archive) return std::nullopt;
    return fnd::KeyedUnarchiver::unarchiveObjectWithData(*archive);
}

bool CachedOAuthData::remove() {
    // An absent item counts as removed. The result is held rather than returned, so a keychain
    // failure does not stop the defaults copy from going.
    const bool keychainClear = !fnd::Keychain::passwordData(kKey, kKey) || fnd::Keychain::deletePassword(kKey, kKey);
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kKey)) return keychainClear;
    defaults->removeObjectForKey(kKey);
    return defaults->synchronize() && keychainClear;
}
