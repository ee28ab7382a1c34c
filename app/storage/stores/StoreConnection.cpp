/*
 * Wraps one SQLite handle, which is null whenever the file is closed. Each update or query builds
 * its own statement, binds the arguments in order and drops the statement on return. Transactions
 * are plain statements on the same handle, so BEGIN, the work and COMMIT must use one connection.
 * The per-file locks are separate from any connection: a caller takes the lock before opening and
 * holds it until after closing.
 */
#include "app/storage/stores/StoreConnection.h"

#include <map>
#include <memory>

#include "app/storage/StorageLimits.h"
#include "app/storage/internal/SqliteHealth.h"
#include "app/storage/sql/SqlStatement.h"

namespace {

using storage_internal::SqlStatement;

// SQLite numbers parameters from 1, so the first array element goes to index 1. Doubles are tested
// before numbers in general, so that 2.5 is not bound through integerValue. Whatever fits no
// branch, null included, binds as NULL and still uses up its index.
void bindAll(SqlStatement& statement, const base::Array& arguments) {
    int index = 1;
    for (const auto& value : arguments) {
        if (const std::string* text = value.asString()) statement.bindText(index, *text);
        else if (const base::Data* data = value.asData()) statement.bindBlob(index, *data);
        else if (value.isDouble()) statement.bindDouble(index, value.doubleValue());
        else if (value.isNumber()) statement.bindInt(index, value.integerValue());
        else statement.bindText(index, std::optional<std::string>());
        ++index;
    }
}

}  // namespace

std::unique_lock<std::recursive_mutex> StoreConnection::lockFile(const std::string& path) {
    // One lock per file for the life of the process; the stores use a
    // handful of files.
    static std::mutex registryLock;
    // Entries are never erased, so the pointer taken below stays valid after the registry lock is
    // released.
    static std::map<std::string, std::unique_ptr<std::recursive_mutex>> locks;
    std::recursive_mutex* fileLock = nullptr;
    {
        std::lock_guard guard(registryLock);
        auto& slot = locks[path];
        if (!slot) slot = std::make_unique<std::recursive_mutex>();
        fileLock = slot.get();
    }
    // The wait for the file's lock happens outside the registry lock; otherwise one busy file
    // would hold up threads asking for another.
    return std::unique_lock(*fileLock);
}

bool StoreConnection::open() {
    if (db_) return true;
    // SQLite usually hands back a handle even when opening fails, so it is closed here. Success
    // does not prove the file is a database, since the content is not read yet; isDamaged finds
    // that out.
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, StorageLimits::busyTimeoutMilliseconds());
    return true;
}

bool StoreConnection::isDamaged() const {
    return db_ != nullptr && storage_internal::failsQuickCheck(db_);
}

void StoreConnection::close() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    // The null handle makes a second close, such as the destructor's, do nothing.
    db_ = nullptr;
}

bool StoreConnection::executeUpdate(std::string_view sql, const base::Array& arguments) {
    SqlStatement statement(db_, sql);
    bindAll(statement, arguments);
    return statement.run();
}

std::optional<std::vector<base::Dictionary>> StoreConnection::executeQuery(std::string_view sql,
                                                                          const base::Array& arguments) {
    SqlStatement statement(db_, sql);
    // An invalid statement gives nothing, whereas one that matches no row gives an empty list.
    if (!statement.isValid()) return std::nullopt;
    bindAll(statement, arguments);
    std::vector<base::Dictionary> rows;
    while (statement.step()) rows.push_back(statement.row());
    return rows;
}

std::optional<std::int64_t> StoreConnection::intForQuery(std::string_view sql, const base::Array& arguments) {
    SqlStatement statement(db_, sql);
    bindAll(statement, arguments);
    // A NULL in the first column counts as nothing, the same as no row at all.
    if (!statement.step() || statement.isNull(0)) return std::nullopt;
    return statement.integer(0);
}

std::optional<std::string> StoreConnection::stringForQuery(std::string_view sql, const base::Array& arguments) {
    SqlStatement statement(db_, sql);
    bindAll(statement, arguments);
    if (!statement.step()) return std::nullopt;
    return statement.text(0);
}

std::optional<base::Data> StoreConnection::dataForQuery(std::string_view sql, const base::Array& arguments) {
    SqlStatement statement(db_, sql);
    bindAll(statement, arguments);
    if (!statement.step()) return std::nullopt;
    auto bytes = statement.blob(0);
    if (!bytes) return std::nullopt;
    return base::toData(*bytes);
}

bool StoreConnection::beginTransaction() { return executeUpdate("BEGIN IMMEDIATE TRANSACTION"); }

bool StoreConnection::commit() { return executeUpdate("COMMIT TRANSACTION"); }

void StoreConnection::rollback() {
    // Autocommit is off only while a transaction is open, so after a commit that went through this
    // does nothing.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}
