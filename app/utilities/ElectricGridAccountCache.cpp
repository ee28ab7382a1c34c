#include "app/utilities/ElectricGridAccountCache.h"

#include "app/storage/stores/StoreRows.h"

ElectricGridAccountCache::ElectricGridAccountCache()
    : SmallSqliteStore("ElectridAccount.db",
                       "CREATE TABLE IF NOT EXISTS ELECTRIDTABLE(PID INTEGER PRIMARY KEY AUTOINCREMENT,E_userAccount "
                       "TEXT,E_userId TEXT)") {
    initTable();
}

bool ElectricGridAccountCache::insertUserHistoryArray(const base::Array& accountAndUser) {
    auto element = [&](std::size_t i) {
        if (i >= accountAndUser.size() || accountAndUser[i].isNull()) return base::Value();
        return base::Value(accountAndUser[i].stringValue());
    };
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return updateInTransaction(db, "INSERT OR REPLACE INTO ELECTRIDTABLE(E_userAccount ,E_userId)VALUES(?,?)",
                                   {element(0), element(1)});
    });
}

std::optional<base::Array> ElectricGridAccountCache::queryuserHistoryMessage(std::string_view userId) {
    return withOpenFile<std::optional<base::Array>>(std::nullopt, [&](StoreConnection& db) {
        return queryStoreRows(db, "SELECT * FROM ELECTRIDTABLE WHERE E_userId=? ORDER BY PID", {base::Value(userId)});
    });
}

std::int64_t ElectricGridAccountCache::hasCached() {
    return withOpenFile<std::int64_t>(0, [](StoreConnection& db) {
        return db.intForQuery("SELECT COUNT(*) FROM ELECTRIDTABLE").value_or(0);
    });
}

bool ElectricGridAccountCache::deleteRow(std::string_view pid) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return db.executeUpdate("DELETE FROM ELECTRIDTABLE WHERE PID=?", {base::Value(pid)});
    });
}

bool ElectricGridAccountCache::emptyTable() {
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DELETE FROM ELECTRIDTABLE"); });
}

bool ElectricGridAccountCache::dropTable() {
    return withOpenFile<bool>(false, [](StoreConnection& db) {
        return db.executeUpdate("DROP TABLE IF EXISTS ELECTRIDTABLE");
    });
}
