#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace fnd {

// Result codes, as the platform's keychain services return them.
using OSStatus = std::int32_t;
inline constexpr OSStatus errSecSuccess = 0;
inline constexpr OSStatus errSecParam = -50;
inline constexpr OSStatus errSecIO = -36;
inline constexpr OSStatus errSecDuplicateItem = -25299;
inline constexpr OSStatus errSecItemNotFound = -25300;

// Query and attribute keys (values of our own; only the names matter).
inline constexpr std::string_view kSecClass = "class";
inline constexpr std::string_view kSecClassGenericPassword = "genp";
inline constexpr std::string_view kSecAttrService = "svce";
inline constexpr std::string_view kSecAttrAccount = "acct";
inline constexpr std::string_view kSecAttrAccessible = "pdmn";
inline constexpr std::string_view kSecAttrAccessibleAfterFirstUnlock = "ck";
inline constexpr std::string_view kSecValueData = "v_Data";
inline constexpr std::string_view kSecReturnData = "r_Data";
inline constexpr std::string_view kSecReturnAttributes = "r_Attributes";
inline constexpr std::string_view kSecMatchLimit = "m_Limit";
inline constexpr std::string_view kSecMatchLimitOne = "m_LimitOne";

// The keychain stand-in: generic-password items, one per (service, account),
// kept in one binary property-list file of mode 0600 (the folder 0700). The
// file lies at <root>/Library/Keychains/keychain.plist, outside Documents,
// Caches and tmp, so wiping those keeps it; the environment variable
// QV_KEYCHAIN_PATH or setPath() puts it elsewhere (outside the root, to
// survive a wipe of the whole root as a re-install does). Every call reads
// the file afresh and every change rewrites it atomically; a damaged file
// reads as an empty keychain and is kept as "<file>.damaged" before it is
// first replaced. Item data never reaches a log.
class Keychain {
public:
    static constexpr std::string_view kEnvironmentVariable = "QV_KEYCHAIN_PATH";

    static std::string path();
    static void setPath(std::string path);
    static void resetPath();

    // SecItemAdd: needs class, service and account; value data optional.
    static OSStatus add(const base::Dictionary& attributes);
    // SecItemCopyMatching with match limit one: `result` receives the data
    // (kSecReturnData) or the attributes dictionary (kSecReturnAttributes).
    static OSStatus copyMatching(const base::Dictionary& query, base::Value* result);
    // SecItemUpdate: changes the items the query matches, in place.
    static OSStatus update(const base::Dictionary& query, const base::Dictionary& attributesToUpdate);
    // SecItemDelete: removes every item the query matches.
    static OSStatus remove(const base::Dictionary& query);

    // The keychain helper: a password by service and account.
    static std::optional<base::Data> passwordData(std::string_view service, std::string_view account);
    static std::optional<std::string> password(std::string_view service, std::string_view account);
    // Adds the item, or updates the existing one in place.
    static bool setPassword(std::string_view password, std::string_view service, std::string_view account);
    static bool setPasswordData(const base::Data& data, std::string_view service, std::string_view account);
    static bool deletePassword(std::string_view service, std::string_view account);

    // A damaged file (not a property list of items) is set aside as
    // "<file>.damaged" and the keychain starts empty; recorded in
    // DamagedFiles. True when it was damaged. The application calls it at
    // start, so the loss is found, and told, before anything reads the
    // keychain.
    static bool repairIfDamaged();
};

}  // namespace fnd
