/*
 * Checks the vote and image stores and the keychain wrapper by saving, reading back and then
 * damaging or blocking what lies underneath. The stores are driven through insert and query calls,
 * the keychain through save, load and delete, and a failed or undecodable read shows up as an
 * empty result, not as an exception. Some tests go beneath the class under test, with a raw SQL
 * insert or a direct keychain add, to plant data that its own save would not write.
 */
#include <gtest/gtest.h>

#include "app/storage/stores/EditeKeychain.h"
#include "app/storage/stores/VoteImageStores.h"
#include "app/storage/tests/StorageFixture.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/testing/FullDisk.h"

namespace {

class StoresTest : public StorageFixture {};

}  // namespace

TEST_F(StoresTest, AStoreWhoseFileCannotOpenDoesNothingAndAnswersNothing) {
    // A folder where the database file should be.
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::documentsDirectory() + "/Votied.db",
                                                                         fnd::Intermediates::Yes));
    VotidCache votes;
    // With no open database the insert reports false and the query comes back empty.
    EXPECT_FALSE(votes.insertVotidDatas(base::Dictionary{{"choice", 1}}, "v1"));
    EXPECT_FALSE(votes.queryVotidDatas("v1"));
    LoadImageCache image;
    // "0" is also what an empty image cache answers, so a caller cannot tell a failed open from an
    // empty cache by this value.
    EXPECT_EQ(image.hasCached(), "0");
    EXPECT_FALSE(image.queryImageDatas("0"));
}

TEST_F(StoresTest, VoteRecordsAreReplacedByIdAndDamagedArchivesReadAsNothing) {
    VotidCache store;
    EXPECT_FALSE(store.queryVotidDatas("v1"));
    EXPECT_TRUE(store.insertVotidDatas(base::Dictionary{{"choice", 1}}, "v1"));
    EXPECT_TRUE(store.insertVotidDatas(base::Dictionary{{"choice", 2}}, "v1"));
    auto back = store.queryVotidDatas("v1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->findInt("choice"), 2);

    // The raw insert goes around insertVotidDatas, so the row does exist. The empty result below
    // therefore comes from decoding the blob, not from a missing id.
    putRawBlob(store, "INSERT INTO VOTIEDCAHCE(VOTIEDID,VOTIDDATA) VALUES('bad',?)", "not an archive");
    EXPECT_FALSE(store.queryVotidDatas("bad"));
}

TEST_F(StoresTest, TheImageCacheHoldsAPlaceholderUntilItsOneNewestImage) {
    LoadImageCache store;
    EXPECT_EQ(store.hasCached(), "0");
    EXPECT_EQ(store.hasCached(), "0");  // the placeholder row is there now
    EXPECT_TRUE(store.insertVotidDatas(base::toData("png-1"), "img-1"));
    EXPECT_EQ(store.hasCached(), "img-1");
    EXPECT_TRUE(store.insertVotidDatas(base::toData("png-2"), "img-2"));
    EXPECT_EQ(store.hasCached(), "img-2");
    // Each insert leaves a single row: storing img-2 has removed img-1, and the placeholder is
    // gone as well.
    EXPECT_FALSE(store.queryImageDatas("img-1"));
    EXPECT_FALSE(store.queryImageDatas("0"));
    EXPECT_EQ(base::toString(*store.queryImageDatas("img-2")), "png-2");
}
namespace {

class EditeKeychainTest : public StorageFixture {
protected:
    EditeKeychain keychain;
};

// An object the archiver cannot write (its class is not archivable).
class Unarchivable : public base::Object {};

}  // namespace

TEST_F(EditeKeychainTest, SavingUnderOneNameKeepsOneItemWithTheLatestObject) {
    const base::Dictionary query = keychain.getKeychainQuery("n");
    EXPECT_EQ(*query.findString(fnd::kSecClass), fnd::kSecClassGenericPassword);
    EXPECT_EQ(*query.findString(fnd::kSecAttrService), "n");
    EXPECT_EQ(*query.findString(fnd::kSecAttrAccount), "n");
    EXPECT_EQ(*query.findString(fnd::kSecAttrAccessible), fnd::kSecAttrAccessibleAfterFirstUnlock);

    EXPECT_FALSE(keychain.loadKeychain("n"));
    // Nothing is deleted between the two saves, so the second has to replace the item under the
    // same name.
    keychain.saveKeychain("n", base::Array{"first"});
    keychain.saveKeychain("n", base::Array{"second"});
    EXPECT_EQ(keychain.loadKeychain("n"), base::Value(base::Array{"second"}));
    keychain.deleteKeychain("n");
    EXPECT_FALSE(keychain.loadKeychain("n"));
    EXPECT_EQ(fnd::Keychain::remove(query), fnd::errSecItemNotFound);  // no item was left behind
}

TEST_F(EditeKeychainTest, AFailedSaveLeavesTheEarlierItemInPlace) {
    keychain.saveKeychain("n", base::Value("kept"));
    // Archiving must fail before the stored item is touched. A save that removed the old item
    // first would leave nothing for the next load.
    keychain.saveKeychain("n", base::Value(std::make_shared<Unarchivable>()));
    EXPECT_EQ(keychain.loadKeychain("n"), base::Value("kept"));

    // A disk that holds no more than the keychain file as it is now: a
    // smaller file (the item removed) could still be written, a larger one
    // (a longer value) cannot.
    auto size = fnd::FileManager::defaultManager().attributesOfItemAtPath(fnd::Keychain::path());
    ASSERT_TRUE(size);
    {
        // The limit lasts for this block only. A save that deleted first and added afterwards
        // would get the smaller file written, fail on the larger one and lose "kept".
        fnd::testing::FullDisk full(static_cast<rlim_t>(size->size));
        keychain.saveKeychain("n", base::Value(std::string(4096, 'x')));
    }
    EXPECT_EQ(keychain.loadKeychain("n"), base::Value("kept"));
}

TEST_F(EditeKeychainTest, DataThatIsNoArchiveLoadsAsNothing) {
    base::Dictionary item = keychain.getKeychainQuery("raw");
    item.set(std::string(fnd::kSecValueData), base::Value(base::toData("plain bytes")));
    // Adding directly skips the archiving done by saveKeychain. The assertion proves that the item
    // is there, so the empty load is down to its bytes.
    ASSERT_EQ(fnd::Keychain::add(item), fnd::errSecSuccess);
    EXPECT_FALSE(keychain.loadKeychain("raw"));
}

TEST_F(EditeKeychainTest, TheApplicationUniqueValueRoundTrips) {
    EXPECT_FALSE(EditeKeychain::getInstance()->getAPPOnlyFromToKeychain());
    EditeKeychain::getInstance()->saveAPPOnlyToKeychainWith("A1B2-C3");
    // Written through the shared instance and read through the fixture's own object: the value
    // lives in the keychain, not in either object.
    EXPECT_EQ(keychain.getAPPOnlyFromToKeychain(), "A1B2-C3");
    // The value sits inside a dictionary, under kAppUniqueKey, in the item named kAppUniqueName.
    // Changing either constant would make values already saved unreadable.
    auto stored = keychain.loadKeychain(EditeKeychain::kAppUniqueName);
    ASSERT_TRUE(stored && stored->isDictionary());
    EXPECT_EQ(*stored->findString(EditeKeychain::kAppUniqueKey), "A1B2-C3");
    keychain.deleteAPPOnlyFromToKeychain();
    EXPECT_FALSE(keychain.getAPPOnlyFromToKeychain());
}
