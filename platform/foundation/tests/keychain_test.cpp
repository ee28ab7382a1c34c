/*
 * Checks that keychain items are kept in a file that outlasts a restart and wiped folders, and
 * that the item calls report success, duplicates, absence and bad parameters through status codes.
 * The tests go through static functions that share one file path, which the fixture places under a
 * temporary root. The last test redirects that path and has to restore it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

using fnd::Keychain;

// Names one item by class, service and account. It carries no secret, so the same dictionary
// serves as a search query or, once kSecValueData is set, as attributes to add.
base::Dictionary item(std::string_view service, std::string_view account) {
    base::Dictionary query;
    query.set(std::string(fnd::kSecClass), std::string(fnd::kSecClassGenericPassword));
    query.set(std::string(fnd::kSecAttrService), std::string(service));
    query.set(std::string(fnd::kSecAttrAccount), std::string(account));
    return query;
}

class KeychainTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so items stored under one root do not turn up
    // in the next test.
    fnd::testing::TempAppRoot root;
};

TEST_F(KeychainTest, ItemsSurviveARestartAndAWipeOfDocumentsInAFileOfMode0600) {
    ASSERT_TRUE(Keychain::setPassword("UUID-1", "com.QVBelvoTV.app", "com.QVBelvoTV.app"));
    // The password must still be readable once both folders are gone, so the keychain file may lie
    // in neither.
    fnd::FileManager::defaultManager().removeItemAtPath(fnd::documentsDirectory());
    fnd::FileManager::defaultManager().removeItemAtPath(fnd::cachesDirectory());
    fnd::testing::TempAppRoot::simulateRestart();

    EXPECT_EQ(Keychain::password("com.QVBelvoTV.app", "com.QVBelvoTV.app"), "UUID-1");
    struct stat info {};
    ASSERT_EQ(::stat(Keychain::path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // path begins with the root.
    EXPECT_EQ(Keychain::path().rfind(root.path(), 0), 0u);
}

TEST_F(KeychainTest, AddFindUpdateInPlaceAndDelete) {
    base::Dictionary attributes = item("svc", "acct");
    attributes.set(std::string(fnd::kSecValueData), base::toData("one"));
    EXPECT_EQ(Keychain::add(attributes), fnd::errSecSuccess);
    EXPECT_EQ(Keychain::add(attributes), fnd::errSecDuplicateItem);
    // The same service with another account is a separate item, not a duplicate. It has no data,
    // which later reads back as an empty password rather than a missing one.
    EXPECT_EQ(Keychain::add(item("svc", "other")), fnd::errSecSuccess);

    base::Dictionary changes;
    changes.set(std::string(fnd::kSecValueData), base::toData("two"));
    EXPECT_EQ(Keychain::update(item("svc", "acct"), changes), fnd::errSecSuccess);
    EXPECT_EQ(Keychain::update(item("none", "acct"), changes), fnd::errSecItemNotFound);

    base::Dictionary query = item("svc", "acct");
    query.set(std::string(fnd::kSecReturnData), true);
    base::Value result;
    EXPECT_EQ(Keychain::copyMatching(query, &result), fnd::errSecSuccess);
    EXPECT_EQ(*result.asData(), base::toData("two"));
    EXPECT_EQ(Keychain::password("svc", "other"), "");

    EXPECT_EQ(Keychain::remove(item("svc", "acct")), fnd::errSecSuccess);
    EXPECT_EQ(Keychain::copyMatching(query, &result), fnd::errSecItemNotFound);
    EXPECT_EQ(Keychain::remove(item("svc", "acct")), fnd::errSecItemNotFound);
    EXPECT_TRUE(Keychain::password("svc", "other"));

    EXPECT_EQ(Keychain::add(base::Dictionary{{"class", "genp"}}), fnd::errSecParam);  // no service or account
}

TEST_F(KeychainTest, ADamagedFileReadsAsEmptyAndIsKeptAside) {
    ASSERT_TRUE(Keychain::setPassword("secret", "s", "a"));
    std::string path = Keychain::path();
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("garbage"), path, fnd::Atomically::No));
    // Bytes that do not parse count as no items, so the next write can start afresh.
    EXPECT_FALSE(Keychain::password("s", "a"));
    EXPECT_TRUE(Keychain::setPassword("new", "s", "a"));
    EXPECT_EQ(Keychain::password("s", "a"), "new");
    EXPECT_EQ(fnd::dataWithContentsOfFile(path + ".damaged"), base::toData("garbage"));
}

TEST_F(KeychainTest, AFileOutsideTheRootSurvivesAWipeOfTheWholeRoot) {
    std::string outside;
    {
        fnd::testing::TempAppRoot keychainHome;
        outside = keychainHome.path() + "/keychain.plist";
        Keychain::setPath(outside);
        ASSERT_TRUE(Keychain::setPassword("kept", "s", "a"));
        fnd::FileManager::defaultManager().removeItemAtPath(root.path());
        EXPECT_EQ(Keychain::password("s", "a"), "kept");
    }
    // The path is static state, so leaving it set would point later tests into the directory of
    // keychainHome.
    Keychain::resetPath();
}

}  // namespace
