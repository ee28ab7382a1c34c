/*
 * Builds the SQL for one account table and runs each operation through withOpenFile, which locks,
 * opens and closes the file around it. The table name is joined into the statements because SQLite
 * cannot bind identifiers; the values are bound. This constructor does not create the table: the
 * derived class calls initTable.
 */
#include "app/storage/stores/UserAccountTable.h"

#include "app/storage/stores/StoreRows.h"

UserAccountTable::UserAccountTable(std::string fileName, std::string tableName, FailedQuery failedQuery)
    : SmallSqliteStore(std::move(fileName), "CREATE TABLE IF NOT EXISTS " + tableName +
                                                "(PID INTEGER PRIMARY KEY AUTOINCREMENT,E_userAccount TEXT,E_userId "
                                                "TEXT)"),
      table_(std::move(tableName)),
      failedQuery_(failedQuery) {}

bool UserAccountTable::insertUserHistoryArray(const base::Array& accountAndUser) {
    // A missing or null element is stored as NULL, and other values become text. A NULL user key
    // is not found by the query below, as = never matches NULL.
    auto element = [&](std::size_t i) {
        if (i >= accountAndUser.size() || accountAndUser[i].isNull()) return base::Value();
        return base::Value(accountAndUser[i].stringValue());
    };
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // No PID is given, so SQLite numbers each row itself and OR REPLACE finds no row to
        // replace.
        return updateInTransaction(db, "INSERT OR REPLACE INTO " + table_ + "(E_userAccount ,E_userId)VALUES(?,?)",
                                   {element(0), element(1)});
    });
}

std::optional<base::Array> UserAccountTable::queryuserHistoryMessage(std::string_view userId) {
    return withOpenFile<std::optional<base::Array>>(std::nullopt, [&](StoreConnection& db) {
        auto rows =
            queryStoreRows(db, "SELECT * FROM " + table_ + " WHERE E_userId=? ORDER BY PID", {base::Value(userId)});
        // Reached only when the file did open; an unopened file gives nothing whichever choice was
        // made. The type is spelled out so both returns of the lambda agree.
        if (!rows && failedQuery_ == FailedQuery::GivesEmptyList) return std::optional<base::Array>(base::Array());
        return rows;
    });
}

std::int64_t UserAccountTable::hasCached() {
    // A count that fails also gives 0, so 0 does not prove the table empty.
    return withOpenFile<std::int64_t>(
        0, [&](StoreConnection& db) { return db.intForQuery("SELECT COUNT(*) FROM " + table_).value_or(0); });
}

bool UserAccountTable::deleteRow(std::string_view pid) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // The pid arrives as text, as the rows hand it out; the column's integer affinity lets "7"
        // match 7.
        return db.executeUpdate("DELETE FROM " + table_ + " WHERE PID=?", {base::Value(pid)});
    });
}

bool UserAccountTable::emptyTable() {
    return withOpenFile<bool>(false, [&](StoreConnection& db) { return db.executeUpdate("DELETE FROM " + table_); });
}

bool UserAccountTable::dropTable() {
    return withOpenFile<bool>(false,
                              [&](StoreConnection& db) { return db.executeUpdate("DROP TABLE IF EXISTS " + table_); });
}
