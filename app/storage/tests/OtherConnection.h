#pragma once

// A second SQLite connection to a file, as another process or another
// database object would hold it: tests take its locks on purpose. Tests
// that use it link SQLite.

#include <sqlite3.h>

#include <string>

#include "app/storage/StorageLimits.h"

namespace storage_test {

class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close_v2(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    bool run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

// The ways another connection holds a database: each blocks a writer at a
// different point (its BEGIN, a statement, or only its COMMIT). `take`
// runs on the other connection; "ROLLBACK" lets go.
struct HeldLock {
    const char* name;
    const char* take;
};

inline constexpr HeldLock kHeldLocks[] = {
    {"an exclusive lock", "BEGIN EXCLUSIVE"},
    {"a write in progress", "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS OtherWrites (N INTEGER)"},
    {"a reader in the middle of a read", "BEGIN; SELECT COUNT(*) FROM sqlite_master"},
};

// A lock held on purpose fails the waiting statement at once.
class ShortBusyTimeout {
public:
    ShortBusyTimeout() { StorageLimits::setBusyTimeoutMilliseconds(1); }
    ~ShortBusyTimeout() { StorageLimits::setBusyTimeoutMilliseconds(StorageLimits::kDefaultBusyTimeoutMilliseconds); }
};

}  // namespace storage_test
