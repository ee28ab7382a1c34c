/*
 * Checks what a state folder keeps: rows and counters written through transactions, read back
 * after the store is opened again. Each test works in its own temporary folder and lets one store
 * go out of scope before the next opens it, so what is read comes from the database file and not
 * from a live connection. Where a test needs a database that the store did not make, raw SQL
 * writes the file first, and the store then has to migrate or refuse it. A transaction that ends
 * without commit leaves nothing behind, which the checks use both as a subject and to read without
 * side effects.
 */
#include "backend/StateStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh state folder for one test, removed afterwards.
struct StateFolder {
    StateFolder() {
        // mkdtemp replaces the six X's in place, so the template has to be a writable string that
        // outlives the call. A failure leaves the path empty, which each test asserts against
        // before using the folder.
        path = (fs::temp_directory_path() / "qv-state-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr) path.clear();
    }
    ~StateFolder() {
        // An empty path means that no folder was made, so there is nothing to remove.
        if (!path.empty()) fs::remove_all(path);
    }
    std::string path;
};

// Writes to the database file without going through the store. The ASSERT inside returns from this
// helper alone, so a failed open is recorded while the calling test carries on.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // sqlite3_exec runs the statements of the string in turn and stops at the first that fails.
    // The message is allocated by SQLite and goes back through sqlite3_free, which accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(StateStore, what_is_committed_is_there_when_the_folder_is_opened_again_and_nothing_else) {
    StateFolder folder;
    ASSERT_FALSE(folder.path.empty());
    {
        auto store = backend::StateStore::open(folder.path);
        ASSERT_TRUE(store);
        // This object is still alive when the next transaction begins on the same store, so commit
        // itself has to end the SQL transaction rather than leave that to the destructor.
        backend::StateStore::Transaction kept(*store);
        kept.put("post", "1", R"({"content":"留下"})");
        // The second argument is the first number of a series that does not exist yet; afterwards
        // the stored value counts. The calls give 5001, 5002 and, once the folder is opened again,
        // 5003, although 5001 is passed each time.
        EXPECT_EQ(kept.next("id", 5001), 5001);
        EXPECT_EQ(kept.next("id", 5001), 5002);
        kept.commit();
        backend::StateStore::Transaction dropped(*store);
        dropped.put("post", "2", R"({"content":"没提交"})");
        // Ends without commit: rolled back.
    }
    // mkdtemp creates the folder with mode 0700, and opening the store must not widen it. The mask
    // leaves out the set-id and sticky bits.
    EXPECT_EQ(fs::status(folder.path).permissions() & fs::perms::all, fs::perms::owner_all);
    auto again = backend::StateStore::open(folder.path);
    ASSERT_TRUE(again);
    backend::StateStore::Transaction read(*again);
    EXPECT_EQ(read.get("post", "1"), R"({"content":"留下"})");
    EXPECT_FALSE(read.get("post", "2"));
    EXPECT_EQ(read.next("id", 5001), 5003);
    EXPECT_EQ(read.scalar("PRAGMA journal_mode"), "wal");
}

// A process killed in the middle of a write (its transaction open, pages of
// it already written) leaves the committed state whole and none of the
// unfinished write.
TEST(StateStore, a_process_killed_in_the_middle_of_a_write_loses_only_that_write) {
    StateFolder folder;
    ASSERT_FALSE(folder.path.empty());
    {
        // The block closes this store before the fork, because an SQLite connection must not be
        // carried into a child process.
        auto store = backend::StateStore::open(folder.path);
        ASSERT_TRUE(store);
        backend::StateStore::Transaction transaction(*store);
        transaction.put("account", "10100", R"({"name":"先来的"})");
        transaction.commit();
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only SQLite from here on; the kill ends it without unwinding.
        auto store = backend::StateStore::open(folder.path);
        // _exit skips the exit handlers and buffers inherited from the test program. Its status
        // also fails the parent's check, which accepts nothing but death by signal.
        if (!store) ::_exit(1);
        backend::StateStore::Transaction transaction(*store);
        // 200 rows of 64 KiB come to 12.5 MiB, well over SQLite's default page cache of about 2
        // MB, so pages reach the disk before any commit.
        const std::string large(64 * 1024, 'x');
        for (int i = 0; i < 200; ++i) transaction.put("post", std::to_string(i), large);
        // Overwrites the row committed before the fork, so the parent would notice a half-finished
        // change as well as leftover new rows.
        transaction.put("account", "10100", R"({"name":"改了一半"})");
        ::raise(SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    // Waiting for the child comes first: the store below must not be opened while the writer still
    // holds its transaction.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed mid-write";

    auto store = backend::StateStore::open(folder.path);
    ASSERT_TRUE(store);
    backend::StateStore::Transaction read(*store);
    // SQLite answers with the single row "ok" when it finds no damage, and otherwise with a
    // description of the damage.
    EXPECT_EQ(read.scalar("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(read.get("account", "10100"), R"({"name":"先来的"})");
    EXPECT_TRUE(read.all("post").empty());
    // And it takes writes again.
    read.put("post", "after", "{}");
    read.commit();
}

// A database of the first schema keeps its rows when the program that
// added to the tables opens it.
TEST(StateStore, an_older_database_is_migrated_with_its_rows_kept) {
    StateFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const fs::path file = fs::path(folder.path) / backend::StateStore::kFileName;
    runSql(file,
           "CREATE TABLE records (kind TEXT NOT NULL, key TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (kind, key));"
           "CREATE TABLE series (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
           "CREATE TABLE accounts (uid TEXT PRIMARY KEY, name TEXT NOT NULL, password_digest TEXT NOT NULL,"
           " mobile TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '', personal TEXT NOT NULL DEFAULT '{}',"
           " information_in_files INTEGER NOT NULL DEFAULT 0);"
           "CREATE TABLE sessions (id TEXT PRIMARY KEY, uid TEXT NOT NULL);"
           "CREATE TABLE codes (mobile TEXT NOT NULL, purpose TEXT NOT NULL, code TEXT NOT NULL,"
           " sent_at INTEGER NOT NULL, wrong_tries INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (mobile, purpose));"
           "INSERT INTO accounts (uid, name, password_digest, mobile) VALUES ('10100', '老用户', 'd', '13911112222');"
           "INSERT INTO sessions (id, uid) VALUES ('abc', '10100');"
           "INSERT INTO records (kind, key, body) VALUES ('tipoff', '5001', '{}');"
           "PRAGMA user_version = 1;");

    auto store = backend::StateStore::open(folder.path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->schemaVersion(), backend::StateStore::currentSchemaVersion());
    // If the current version were still 1, nothing would be migrated and the checks around this
    // one would prove nothing.
    EXPECT_GT(backend::StateStore::currentSchemaVersion(), 1);
    backend::StateStore::Transaction read(*store);
    EXPECT_EQ(read.scalar("SELECT name FROM accounts WHERE mobile = '13911112222'"), "老用户");
    // The old sessions table has no created_at column. The migrated row reads 0 there, which joins
    // to "10100:0".
    EXPECT_EQ(read.scalar("SELECT uid || ':' || created_at FROM sessions WHERE id = 'abc'"), "10100:0");
    EXPECT_TRUE(read.get("tipoff", "5001"));
    // The code_sends table is not among those created above, so the insert depends on the
    // migration having added it. The transaction is not committed, and the row goes with it.
    read.execute("INSERT INTO code_sends (mobile, sent_at) VALUES ('13911112222', 1)");
}

TEST(StateStore, a_database_newer_than_the_program_or_an_unusable_folder_is_refused_with_why) {
    StateFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // Opening the missing file creates it, so this database holds no tables, just a version number
    // above the program's own.
    runSql(fs::path(folder.path) / backend::StateStore::kFileName, "PRAGMA user_version = 99;");
    std::string error;
    EXPECT_FALSE(backend::StateStore::open(folder.path, &error));
    EXPECT_NE(error.find("schema version 99 is newer"), std::string::npos) << error;

    const fs::path plainFile = fs::path(folder.path) / "not-a-folder";
    { std::ofstream(plainFile) << "x"; }
    // Emptied so that the next check judges the message of the second refusal and not what the
    // first one left.
    error.clear();
    EXPECT_FALSE(backend::StateStore::open(plainFile, &error));
    EXPECT_NE(error.find("not-a-folder"), std::string::npos) << error;
}

}  // namespace
