// The water accounts remembered on the device.

#include <gtest/gtest.h>

#include "app/storage/stores/ShuiWuAccountCache.h"
#include "app/storage/tests/StorageFixture.h"
#include "platform/foundation/FileManager.h"

namespace {

// Gives an empty list both for no result and for a result without rows, so a test that has to tell
// the two apart looks at the optional itself.
std::vector<std::string> accounts(const std::optional<base::Array>& rows) {
    std::vector<std::string> values;
    if (rows) {
        for (const auto& row : *rows) values.push_back(row.get("UserAccount").stringValue());
    }
    return values;
}

using WaterAccountStoreTest = StorageFixture;

}  // namespace

TEST_F(WaterAccountStoreTest, AccountsAreKeptPerUserKeyInTheOrderTheyCame) {
    ShuiWuAccountCache store;
    // Making the store is enough to create its file; nothing has been inserted yet.
    EXPECT_TRUE(fnd::FileManager::defaultManager().fileExistsAtPath(fnd::documentsDirectory() + "/ShuiWuAccount.db"));
    EXPECT_EQ(store.hasCached(), 0);
    // The array holds the account first and the user key second.
    EXPECT_TRUE(store.insertUserHistoryArray(base::Array{"1001", "未登录"}));
    EXPECT_TRUE(store.insertUserHistoryArray(base::Array{"2002", "u1"}));
    EXPECT_TRUE(store.insertUserHistoryArray(base::Array{"1001", "未登录"}));
    // The count covers the rows of all user keys: two for one key and one for the other.
    EXPECT_EQ(store.hasCached(), 3);

    const auto signedOut = store.queryuserHistoryMessage("未登录");
    EXPECT_EQ(accounts(signedOut), (std::vector<std::string>{"1001", "1001"}));
    // The same pair twice: two rows, two pids.
    EXPECT_NE((*signedOut)[0].get("pid"), (*signedOut)[1].get("pid"));
    EXPECT_EQ((*signedOut)[0].get("UserId").stringValue(), "未登录");
    EXPECT_TRUE(store.queryuserHistoryMessage("nobody")->empty());

    // Deleting goes by pid, so only one of the two equal rows is removed and the count falls from
    // 3 to 2.
    EXPECT_TRUE(store.deleteRow((*signedOut)[0].get("pid").stringValue()));
    EXPECT_EQ(store.hasCached(), 2);
    EXPECT_TRUE(store.emptyTable());
    EXPECT_EQ(store.hasCached(), 0);
}

TEST_F(WaterAccountStoreTest, AKeyOrPidHoldingQuotesIsTakenAsItStands) {
    ShuiWuAccountCache store;
    store.insertUserHistoryArray(base::Array{"3003", "o'brien"});
    store.insertUserHistoryArray(base::Array{"4004", "x' OR '1'='1"});
    EXPECT_EQ(accounts(store.queryuserHistoryMessage("o'brien")), std::vector<std::string>{"3003"});
    // Pasted into the text of a statement, this key would turn the condition into one that is true
    // for every row. Compared as plain text it equals neither stored key.
    EXPECT_TRUE(store.queryuserHistoryMessage("' OR '1'='1")->empty());
    // A pid that is not a number deletes nothing.
    store.deleteRow("1 OR 1=1");
    EXPECT_EQ(store.hasCached(), 2);
}

TEST_F(WaterAccountStoreTest, AStoreWhoseFileCannotOpenAnswersNothing) {
    // A directory in the place of the database file makes opening fail. It has to be there before
    // the store is made.
    ASSERT_TRUE(fnd::FileManager::defaultManager().createDirectoryAtPath(
        fnd::documentsDirectory() + "/ShuiWuAccount.db", fnd::Intermediates::Yes));
    ShuiWuAccountCache store;
    EXPECT_FALSE(store.insertUserHistoryArray(base::Array{"1001", "u1"}));
    // No value at all, unlike the empty list that an unknown key gives in a working store.
    EXPECT_FALSE(store.queryuserHistoryMessage("u1"));
    EXPECT_EQ(store.hasCached(), 0);
    EXPECT_FALSE(store.dropTable());
}
