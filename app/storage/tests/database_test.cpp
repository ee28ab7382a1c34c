#include <gtest/gtest.h>

#include "app/storage/DataBase.h"
#include "app/storage/tests/StorageFixture.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"

namespace {

class DataBaseTest : public StorageFixture {
protected:
    DataBase db;
};

}  // namespace

TEST_F(DataBaseTest, TheFileOpensInCachesAndAReopenKeepsEveryRow) {
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(fnd::FileManager::defaultManager().fileExistsAtPath(fnd::cachesDirectory() + "/db.sqlite"));
    db.doAction(3, "item");
    db.saveData(base::toData("bytes"), "k", 1);
    db.reopenDB();
    DataBase second;  // the schema script runs again on an existing file
    EXPECT_TRUE(db.isDone(3, "item"));
    EXPECT_TRUE(second.isDone(3, "item"));
    EXPECT_EQ(second.dataWithID("k", 1), base::toData("bytes"));
}

TEST_F(DataBaseTest, CachedDataIsReadWhateverItsExpiryAndClearedOnlyOnceExpired) {
    db.saveData(base::toData("short"), "a", 2, 1);
    db.saveData(base::toData("forever"), "b", 2);
    db.saveData({}, "c", 2);   // empty data: nothing stored
    db.saveData(base::toData("x"), "", 2);
    loop.advance(2 * 86400);
    EXPECT_EQ(db.dataWithID("a", 2), base::toData("short"));  // expiry is not looked at
    db.clearExpiredData();
    EXPECT_FALSE(db.dataWithID("a", 2));
    EXPECT_EQ(db.dataWithID("b", 2), base::toData("forever"));
    EXPECT_FALSE(db.dataWithID("c", 2));
    EXPECT_FALSE(db.dataWithID("b", 3));  // type is part of the key
    EXPECT_FALSE(db.dataWithID("", 2));
}

TEST_F(DataBaseTest, ActionMarksAreKeptByTypeAndItem) {
    db.doAction(1, "n1");
    EXPECT_TRUE(db.isDone(1, "n1"));
    EXPECT_FALSE(db.isDone(2, "n1"));
    EXPECT_FALSE(db.isDone(1, ""));
}

TEST_F(DataBaseTest, VideoReadMarksAreAddedOnceAndAnsweredFromTheFirstRow) {
    EXPECT_FALSE(db.isReadDianboT("v1"));
    EXPECT_FALSE(db.isReadDianboT(std::nullopt));
    if (!db.isReadDianboT("v1")) db.insertRecordIntoTableName("", "v1", "1");
    if (!db.isReadDianboT("v1")) db.insertRecordIntoTableName("", "v1", "1");
    EXPECT_TRUE(db.isReadDianboT("v1"));
    db.insertRecordIntoTableName("", "v2", "0");
    EXPECT_FALSE(db.isReadDianboT("v2"));
    db.addDianboToRead("v2");
    EXPECT_TRUE(db.isReadDianboT("v2"));
    // Rows are not unique by video: the answer is the first row's mark.
    db.insertRecordIntoTableName("", "v3", "0");
    db.insertRecordIntoTableName("", "v3", "1");
    EXPECT_FALSE(db.isReadDianboT("v3"));
}

// Ids come from servers and users: quotes and SQL text are stored as they are
// and never change a statement.
TEST_F(DataBaseTest, IdsHoldingQuotesAreStoredAndFoundAsText) {
    const std::vector<std::string> ids = {"a\"b", "it's", "x'); DROP TABLE CachedData; --", "1 OR 1=1"};
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        db.insertRecordIntoTableName("", id, "0");
        db.addDianboToRead(id);
        EXPECT_TRUE(db.isReadDianboT(id));
        db.saveData(base::toData("v"), id, 5);
        EXPECT_EQ(db.dataWithID(id, 5), base::toData("v"));
    }
    EXPECT_FALSE(db.isReadDianboT("other"));
}

TEST_F(DataBaseTest, WithoutAConnectionEveryQueryFindsNothing) {
    db.doAction(1, "x");
    db.closeDB();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.isDone(1, "x"));
    EXPECT_FALSE(db.dataWithID("x", 1));
    db.doAction(2, "y");  // changes nothing, does not crash
    db.reopenDB();
    EXPECT_TRUE(db.isDone(1, "x"));
    EXPECT_FALSE(db.isDone(2, "y"));
}
