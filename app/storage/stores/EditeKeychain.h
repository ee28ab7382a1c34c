#pragma once

// One archived object per name in the keychain stand-in: a generic-password
// item whose service and account are both the name, readable after the
// first unlock. Its one fixed use is the application-unique value.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class EditeKeychain {
public:
    static constexpr std::string_view kAppUniqueName = "com.QVBelvoTV.app.unique";
    static constexpr std::string_view kAppUniqueKey = "com.QVBelvoTV.app.uniqueKey";

    // Created on first use, under the class lock.
    static std::shared_ptr<EditeKeychain> getInstance();

    // The item's class, service, account and accessibility.
    base::Dictionary getKeychainQuery(std::string_view name) const;
    // Adds the item, or updates the one already there in place, so a failed
    // write never leaves the name without its earlier item. Reports nothing:
    // an object that cannot be archived, or a keychain that refuses, leaves
    // the store as it was.
    void saveKeychain(std::string_view name, const base::Value& object);
    // Nothing when there is no item or its data is no readable archive.
    std::optional<base::Value> loadKeychain(std::string_view name) const;
    void deleteKeychain(std::string_view name);

    void saveAPPOnlyToKeychainWith(std::string_view value);
    std::optional<std::string> getAPPOnlyFromToKeychain() const;
    void deleteAPPOnlyFromToKeychain();
};
