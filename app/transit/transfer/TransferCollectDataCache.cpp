/*
 * Keeps saved plans as archived blobs in one SQLite table and turns them back into dictionaries.
 * Every operation goes through withOpenFile, whose first argument is the result given when the
 * file cannot be opened. The PID that a query returns as text is the handle that deleteRow takes.
 */
#include "app/transit/transfer/TransferCollectDataCache.h"

#include "platform/foundation/KeyedArchiver.h"

namespace {

// AUTOINCREMENT keeps SQLite from giving a deleted row's PID to a later save while the table
// exists, so an old pid cannot point at a newer entry.
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS TransferCollectTable(PID INTEGER PRIMARY KEY AUTOINCREMENT,DeptmentList BLOB,"
    "E_userId TEXT)";

}  // namespace

TransferCollectDataCache::TransferCollectDataCache() : NewBusDataBase(kCreateSql) { initTable(); }

bool TransferCollectDataCache::cacheDeptmentList(const base::Dictionary& entry, const std::string& userId) {
    auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(entry));
    if (!archive) return false;
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // No PID is given and no other column is unique, so REPLACE never finds a conflict and the
        // statement adds a row.
        return db.executeUpdate("INSERT OR REPLACE INTO TransferCollectTable(DeptmentList,E_userId) VALUES(?,?)",
                                {base::Value(*archive), base::Value(userId)});
    });
}

std::optional<base::Array> TransferCollectDataCache::queryuserHistoryMessage(const std::string& userId) {
    auto rows = withOpenFile<std::optional<std::vector<base::Dictionary>>>(std::nullopt, [&](StoreConnection& db) {
        return db.executeQuery("SELECT * FROM TransferCollectTable WHERE E_userId = ? ORDER BY PID",
                               {base::Value(userId)});
    });
    // Callers can tell a failed read, which gives nothing, from a user without saves, who gets an
    // empty array.
    if (!rows) return std::nullopt;
    base::Array saved;
    for (const auto& row : *rows) {
        const base::Data* archive = row.findData("DeptmentList");
        auto entry = archive ? fnd::KeyedUnarchiver::unarchiveObjectWithData(*archive) : std::nullopt;
        if (!entry || !entry->isDictionary()) continue;
        saved.emplace_back(base::Dictionary{{kEntryKey, std::move(*entry)},
                                            {kUserKey, row.get("E_userId").stringValue()},
                                            {kPidKey, row.get("PID").stringValue()}});
    }
    return saved;
}

// The pid is bound as text; the column's INTEGER affinity turns "7" into 7 for the comparison.
bool TransferCollectDataCache::deleteRow(const std::string& pid) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return db.executeUpdate("DELETE FROM TransferCollectTable WHERE PID = ?", {base::Value(pid)});
    });
}

// PID is the first column of the table, so the number read from SELECT * is a PID; reordering the
// columns would change the result. Rows of every user count.
std::int64_t TransferCollectDataCache::hasCached() {
    return withOpenFile<std::int64_t>(0, [](StoreConnection& db) {
        return db.intForQuery("SELECT * FROM TransferCollectTable").value_or(0);
    });
}

// Removes the rows of every user but keeps the table.
bool TransferCollectDataCache::deleteTableContent() {
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DELETE FROM TransferCollectTable"); });
}

bool TransferCollectDataCache::dropTable() {
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DROP TABLE TransferCollectTable"); });
}
