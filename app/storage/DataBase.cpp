#include "app/storage/DataBase.h"

#include <sqlite3.h>

#include <cstdio>

#include "app/storage/StorageLimits.h"
#include "app/storage/internal/SqliteHealth.h"
#include "app/storage/sql/SqlStatement.h"
#include "app/storage/sql/Stamps.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/foundation/DamagedFiles.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"

using storage_internal::nowStamp;
using storage_internal::SqlStatement;
using storage_internal::failsQuickCheck;
using storage_internal::isDamageCode;

namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
constexpr const char* kVotTable =
    "CREATE TABLE IF NOT EXISTS VotTable (ID INTEGER PRIMARY KEY AUTOINCREMENT, VotID TEXT,Address TEXT)";

// The folder is created first because SQLite creates a missing file but not a missing directory.
std::optional<std::string> databasePath() {
    auto folders = fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Caches);
    if (folders.empty()) return std::nullopt;
    fnd::FileManager::defaultManager().createDirectoryAtPath(folders.front(), fnd::Intermediates::Yes);
    return fnd::stringByAppendingPathComponent(folders.front(), DataBase::kFileName);
}

}  // namespace

std::shared_ptr<DataBase> DataBase::init() { return std::make_shared<DataBase>(); }

DataBase::DataBase() : statements_(std::make_unique<storage_internal::StatementCache>()) {
    openDB();
}

DataBase::~DataBase() {
    closeDB();
}

// ---- connection and primitives ----

void DataBase::openDB() {
    std::lock_guard lock(mutex_);
    auto path = databasePath();
    if (!path) return;
    Health health = Health::Good;
    database_ = openCheckedLocked(*path, health);
    if (health == Health::Damaged) {
        // "db.sqlite" becomes "db.sqlite.damaged", replacing one kept before.
        fnd::setDamagedFileAside(*path);
        // The damaged file has been moved away, so this open creates an empty database. If it
        // fails too, database_ stays null and isOpen() returns false.
        database_ = openCheckedLocked(*path, health);
    }
    if (!database_) return;
    // The schema runs at every open, over existing tables as well. sqlite3_exec stops at the first
    // failing statement, and the result is dropped here.
    if (auto schemaPath = Util::bundleFilePath(kSchemaResource)) {
        if (auto schema = fnd::dataWithContentsOfFile(*schemaPath)) executeSql(base::toString(*schema));
    }
    executeCSSql(kVotTable);
}

sqlite3* DataBase::openCheckedLocked(const std::string& path, Health& health) {
    health = Health::Good;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, kOpenFlags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so the error code is read
        // from it before it is closed. Good here only means that no damage was reported: the
        // caller then leaves the file in place.
        health = isDamageCode(sqlite3_extended_errcode(db)) ? Health::Damaged : Health::Good;
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Set before the check, so that the check also waits for a lock held by another connection.
    sqlite3_busy_timeout(db, StorageLimits::busyTimeoutMilliseconds());
    // Opening reads little of the file, so damage may show only when the content is checked.
    if (!failsQuickCheck(db)) return db;
    health = Health::Damaged;
    sqlite3_close_v2(db);
    return nullptr;
}

// The order matters: an open transaction is rolled back first, then the cached statements go,
// since they belong to this connection, and the handle is closed last. A second call finds null
// and does nothing.
void DataBase::closeDB() {
    std::lock_guard lock(mutex_);
    if (!database_) return;
    rollbackLocked();
    statements_->clear();
    sqlite3_close_v2(database_);
    database_ = nullptr;
}

void DataBase::reopenDB() {
    // Held across both calls, so no other thread sees the database closed in between.
    std::lock_guard lock(mutex_);
    closeDB();
    openDB();
}

// The lock covers only reading the pointer; the handle is valid until closeDB or reopenDB runs.
sqlite3* DataBase::database() const {
    std::lock_guard lock(mutex_);
    return database_;
}

bool DataBase::isOpen() const {
    std::lock_guard lock(mutex_);
    return database_ != nullptr;
}

void DataBase::executeSql(std::string_view sql) {
    runLocked(sql);
}

void DataBase::executeCSSql(const char* sql) {
    if (sql) runLocked(sql);
}

bool DataBase::runLocked(std::string_view sql) {
    std::lock_guard lock(mutex_);
    if (!database_) return false;
    // sqlite3_exec needs a terminating zero, which a string_view does not guarantee.
    const std::string text(sql);
    return sqlite3_exec(database_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// IMMEDIATE takes the write lock at once, so a busy database fails here and not at a later write.
bool DataBase::begin() { return runLocked("BEGIN IMMEDIATE;"); }

bool DataBase::commit() {
    std::lock_guard lock(mutex_);
    // False means the changes are gone, since whatever is still open is rolled back.
    if (runLocked("COMMIT;")) return true;
    rollbackLocked();
    return false;
}

// A COMMIT that failed as busy leaves its transaction open, and a failed
// statement may or may not have ended it: roll back whatever is still open.
void DataBase::rollbackLocked() {
    if (database_ && !sqlite3_get_autocommit(database_)) {
        sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool DataBase::inTransaction(const std::function<bool()>& steps) {
    std::lock_guard lock(mutex_);
    if (!database_) return false;
    // Inside a transaction already: its owner commits or rolls back.
    if (!sqlite3_get_autocommit(database_)) return steps();
    if (!begin()) return false;
    // The mutex stays held while the steps run, so other threads' writes cannot slip into this
    // transaction. The steps may call this object's methods on the same thread.
    if (steps()) return commit();
    rollbackLocked();
    return false;
}

// The synchronous level belongs to the connection, so it is back at the default after reopenDB.
void DataBase::synchronousOff() { runLocked("PRAGMA synchronous=OFF;"); }
void DataBase::synchronousFull() { runLocked("PRAGMA synchronous=FULL;"); }
void DataBase::synchronousNormal() { runLocked("PRAGMA synchronous=NORMAL;"); }
// SQLite refuses VACUUM inside an open transaction.
void DataBase::vacuumDataBase() { runLocked("VACUUM"); }

// ---- cached data ----

bool DataBase::saveData(const base::Data& data, std::string_view dataId, std::int64_t type) {
    return saveData(data, dataId, type, kForeverDays);
}

bool DataBase::saveData(const base::Data& data, std::string_view dataId, std::int64_t type, std::int64_t days) {
    if (data.empty() || dataId.empty()) return false;
    std::lock_guard lock(mutex_);
    SqlStatement insert(*statements_, database_,
                        "INSERT OR REPLACE INTO CachedData (DataID, Data, DataType, CreateTime, Expiration) "
                        "VALUES(?, ?, ?, ?, datetime(?, ?))");
    // One stamp serves as both creation time and base of the expiry, so the two differ by exactly
    // the days given: 7 days binds "+7 days" as the modifier for datetime().
    const std::string now = nowStamp();
    insert.bindText(1, dataId);
    insert.bindBlob(2, data);
    insert.bindInt(3, type);
    insert.bindText(4, now);
    insert.bindText(5, now);
    insert.bindText(6, base::format("+%lld days", static_cast<long long>(days)));
    return insert.run();
}

// Expiration is not looked at, so an expired entry is still returned until clearExpiredData
// removes it. Both the id and the type must match.
std::optional<base::Data> DataBase::dataWithID(std::string_view dataId, std::int64_t type) {
    if (dataId.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Data FROM CachedData WHERE DataID = ? AND DataType = ? ");
    select.bindText(1, dataId);
    select.bindInt(2, type);
    if (!select.step()) return std::nullopt;
    auto blob = select.blob(0);
    if (!blob) return std::nullopt;
    return base::toData(*blob);
}

bool DataBase::clearExpiredData() {
    std::lock_guard lock(mutex_);
    // Expiration is compared with the current stamp, and a row whose Expiration is NULL is kept,
    // because the comparison is then not true.
    SqlStatement remove(*statements_, database_, "DELETE FROM CachedData WHERE Expiration < ?");
    remove.bindText(1, nowStamp());
    return remove.run();
}

// ---- action marks ----

bool DataBase::doAction(std::int64_t type, std::string_view itemId) {
    if (itemId.empty()) return false;
    std::lock_guard lock(mutex_);
    SqlStatement insert(*statements_, database_, "INSERT OR REPLACE INTO Actions (Type, ItemID, CreateTime) VALUES(?, ?, ?)");
    insert.bindInt(1, type);
    insert.bindText(2, itemId);
    insert.bindText(3, nowStamp());
    return insert.run();
}

bool DataBase::isDone(std::int64_t type, std::string_view itemId) {
    if (itemId.empty()) return false;
    std::lock_guard lock(mutex_);
    // The row's existence is the mark; its creation time plays no part.
    SqlStatement select(*statements_, database_, "SELECT Type FROM Actions WHERE Type = ? AND ItemID = ? ");
    select.bindInt(1, type);
    select.bindText(2, itemId);
    return select.step();
}

// ---- read marks of on-demand videos ----

bool DataBase::isReadDianboT(const std::optional<std::string>& contentId) {
    if (!contentId) return false;
    std::lock_guard lock(mutex_);
    SqlStatement select(*statements_, database_, "SELECT Address FROM VotTable WHERE VotID = ?");
    select.bindText(1, contentId);
    // Only an Address of "1" counts as read; a missing row or another value gives false.
    return select.step() && select.text(0) == std::optional<std::string>("1");
}

bool DataBase::insertRecordIntoTableName(std::string_view, const std::optional<std::string>& value1,
                                         const std::optional<std::string>& value2) {
    std::lock_guard lock(mutex_);
    SqlStatement insert(*statements_, database_, "INSERT INTO VotTable (VotID, Address) VALUES(?, ?)");
    insert.bindText(1, value1);
    insert.bindText(2, value2);
    return insert.run();
}

bool DataBase::addDianboToRead(std::string_view contentId) {
    std::lock_guard lock(mutex_);
    // UPDATE adds no row, so the id must have been inserted before, or it stays unread.
    SqlStatement update(*statements_, database_, "UPDATE VotTable Set Address = ? WHERE VotID = ?");
    update.bindText(1, "1");
    update.bindText(2, contentId);
    return update.run();
}
