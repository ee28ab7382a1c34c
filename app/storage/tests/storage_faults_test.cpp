// Faults of the disk and of other connections, each a small fixture: a
// damaged database file, a lock held by another connection, several
// writers on one store file, a full disk. Nothing may be lost silently:
// a damaged file is kept aside, a save that cannot reach the file says so
// and leaves no transaction open, and what was stored stays whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/storage/DataBase.h"
#include "app/storage/stores/SmallSqliteStore.h"
#include "app/storage/tests/OtherConnection.h"
#include "app/storage/tests/StorageFixture.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/FullDisk.h"

namespace {

std::string databasePath() { return fnd::cachesDirectory() + "/db.sqlite"; }

bool fileExists(const std::string& path) { return fnd::FileManager::defaultManager().fileExistsAtPath(path); }

std::string contentsOf(const std::string& path) {
    auto data = fnd::dataWithContentsOfFile(path);
    return data ? base::toString(*data) : std::string();
}

void writeFile(const std::string& path, const std::string& bytes) {
    fnd::FileManager::defaultManager().createDirectoryAtPath(fnd::stringByDeletingLastPathComponent(path),
                                                             fnd::Intermediates::Yes);
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view(bytes), path, fnd::Atomically::No));
}

using storage_test::kHeldLocks;
using storage_test::OtherConnection;

class StorageFaultsTest : public StorageFixture {
protected:
    storage_test::ShortBusyTimeout shortTimeout;
};

}  // namespace

// ---- a damaged database file ----

namespace {

std::string garbageBytes() {
    std::string bytes(4096, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 151 + 7) % 256);
    return bytes;
}

// A real database whose first page (the schema) is overwritten after its
// 100-byte header.
std::string databaseWithDamagedSchemaPage() {
    {
        DataBase db;
        for (int i = 0; i < 50; ++i) db.doAction(1, "item-" + std::to_string(i));
    }
    std::string bytes = contentsOf(databasePath());
    for (std::size_t i = 100; i < 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

struct DamagedFile {
    const char* name;
    std::function<std::string()> bytes;
};

const DamagedFile kDamagedFiles[] = {
    {"garbage bytes", garbageBytes},
    {"a text file", [] { return std::string("this is not a database\n"); }},
    {"a picture", [] { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); }},
    {"a database whose schema page is damaged", databaseWithDamagedSchemaPage},
};

}  // namespace

TEST_F(StorageFaultsTest, ADamagedFileIsKeptAsideAndAFreshDatabaseTakesItsPlace) {
    for (const auto& fixture : kDamagedFiles) {
        SCOPED_TRACE(fixture.name);
        const std::string bytes = fixture.bytes();
        std::filesystem::remove(databasePath());
        writeFile(databasePath(), bytes);

        DataBase db;
        EXPECT_TRUE(db.isOpen());
        EXPECT_EQ(contentsOf(databasePath() + ".damaged"), bytes);
        // The fresh file has the whole schema and keeps what is saved.
        EXPECT_TRUE(db.doAction(1, "x"));
        EXPECT_TRUE(db.saveData(base::toData("bytes"), "k", 1));
        EXPECT_TRUE(db.insertRecordIntoTableName("", "v1", "1"));
        db.reopenDB();
        EXPECT_TRUE(db.isDone(1, "x"));
        EXPECT_EQ(db.dataWithID("k", 1), base::toData("bytes"));
        EXPECT_TRUE(db.isReadDianboT("v1"));
    }
}

TEST_F(StorageFaultsTest, AHealthyFileThatIsBusyAtOpenIsNeverSetAside) {
    {
        DataBase db;
        ASSERT_TRUE(db.doAction(1, "kept"));
    }
    {
        OtherConnection other(databasePath());
        ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
        DataBase busy;
        EXPECT_FALSE(fileExists(databasePath() + ".damaged"));
    }
    DataBase db;
    EXPECT_TRUE(db.isDone(1, "kept"));
    EXPECT_FALSE(fileExists(databasePath() + ".damaged"));
}

// ---- a lock held by another connection ----

TEST_F(StorageFaultsTest, ASaveBlockedByAnotherConnectionReportsFailureAndLeavesNoTransactionOpen) {
    for (const auto& held : kHeldLocks) {
        SCOPED_TRACE(held.name);
        DataBase db;
        {
            OtherConnection other(databasePath());
            ASSERT_TRUE(other.run(held.take));
            // A transaction of several writes fails at its BEGIN, a
            // statement or its COMMIT, and is rolled back whole.
            const bool began = db.begin();
            const bool wrote = began && db.doAction(2, "in-transaction");
            EXPECT_FALSE(began && wrote && db.commit());
            // The other connection finishes its own work: nothing of ours
            // is left holding the file.
            EXPECT_TRUE(other.run("ROLLBACK"));
            EXPECT_TRUE(other.run("INSERT INTO Actions (Type, ItemID) VALUES (9, 'after')"));
        }
        EXPECT_FALSE(db.isDone(2, "in-transaction"));
        EXPECT_TRUE(db.doAction(3, "later"));
        EXPECT_TRUE(db.isDone(3, "later"));
        db.executeSql("DELETE FROM Actions");
        EXPECT_FALSE(db.isDone(3, "later"));
    }
}

TEST_F(StorageFaultsTest, ASingleSaveBlockedByAWriterReportsFailure) {
    DataBase db;
    OtherConnection other(databasePath());
    ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(db.doAction(1, "x"));
    EXPECT_FALSE(db.saveData(base::toData("bytes"), "k", 1));
    EXPECT_TRUE(other.run("COMMIT"));
    EXPECT_TRUE(db.doAction(1, "x"));
}

// ---- a full disk ----

TEST_F(StorageFaultsTest, ASaveOnAFullDiskReportsFailureAndTheStoredRowsStayWhole) {
    DataBase db;
    ASSERT_TRUE(db.saveData(base::toData("old"), "kept", 1));
    std::vector<bool> saved;
    {
        fnd::testing::FullDisk full;
        saved = {db.saveData(base::Data(64 * 1024, 7), "new", 1), db.saveData(base::toData("changed"), "kept", 1)};
    }
    EXPECT_EQ(saved, (std::vector<bool>{false, false}));
    EXPECT_EQ(db.dataWithID("kept", 1), base::toData("old"));
    EXPECT_FALSE(db.dataWithID("new", 1));
    db.reopenDB();
    EXPECT_FALSE(fileExists(databasePath() + ".damaged"));
    EXPECT_EQ(db.dataWithID("kept", 1), base::toData("old"));
    EXPECT_TRUE(db.saveData(base::toData("new"), "new", 1));
}

// ---- the small stores: several writers, a lock, a full disk ----

namespace {

// A store of numbered rows over the frame every small store uses.
class NumberStore : public SmallSqliteStore {
public:
    NumberStore() : SmallSqliteStore("Numbers.db", "CREATE TABLE IF NOT EXISTS NUMBERS(N INTEGER)") { initTable(); }

    bool insert(std::int64_t n) {
        return withOpenFile<bool>(false, [&](StoreConnection& db) {
            return updateInTransaction(db, "INSERT INTO NUMBERS(N) VALUES(?)", {base::Value(n)});
        });
    }
    std::int64_t count() {
        return withOpenFile<std::int64_t>(-1, [](StoreConnection& db) {
            return db.intForQuery("SELECT COUNT(*) FROM NUMBERS").value_or(-1);
        });
    }
};

}  // namespace

TEST_F(StorageFaultsTest, StoreObjectsOnOneFileInSeveralThreadsKeepEveryRow) {
    constexpr int kThreads = 4;
    constexpr int kRowsEach = 25;
    std::vector<std::thread> writers;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t, &failures] {
            NumberStore store;  // each thread makes its own, creating the table at the same time
            for (int i = 0; i < kRowsEach; ++i) {
                if (!store.insert(t * 100 + i)) ++failures[t];
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    EXPECT_EQ(NumberStore().count(), kThreads * kRowsEach);
}

TEST_F(StorageFaultsTest, AStoreWriteBlockedByAnotherConnectionReportsFailureAndIsRolledBack) {
    for (const auto& held : kHeldLocks) {
        SCOPED_TRACE(held.name);
        NumberStore store;
        {
            OtherConnection other(store.filePath());
            ASSERT_TRUE(other.run(held.take));
            EXPECT_FALSE(store.insert(1));
            EXPECT_TRUE(other.run("ROLLBACK"));
            EXPECT_TRUE(other.run("INSERT INTO NUMBERS(N) VALUES(2)"));
        }
        EXPECT_EQ(store.count(), 1);  // the other connection's row alone
        EXPECT_TRUE(store.insert(3));
        EXPECT_EQ(store.count(), 2);
        std::filesystem::remove(store.filePath());
    }
}

TEST_F(StorageFaultsTest, AStoreWriteOnAFullDiskReportsFailureAndTheFileStaysWhole) {
    NumberStore store;
    ASSERT_TRUE(store.insert(1));
    bool inserted = true;
    {
        fnd::testing::FullDisk full;
        inserted = store.insert(2);
    }
    EXPECT_FALSE(inserted);
    EXPECT_EQ(store.count(), 1);
    EXPECT_TRUE(store.insert(3));
    EXPECT_EQ(store.count(), 2);
}
