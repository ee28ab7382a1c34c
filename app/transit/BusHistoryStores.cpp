/*
 * Keeps the transit search's histories in SQLite tables. Routes and stops share one
 * implementation, and their subclasses supply only a table name and the key each object is handed
 * back under. Writing archives the object before the file is opened; reading loads the rows inside
 * withOpenFile and unarchives them after it has returned.
 */
#include "app/transit/BusHistoryStores.h"

#include "platform/base/Format.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {

std::string createSql(std::string_view table) {
    return base::format("CREATE TABLE IF NOT EXISTS %@(PID INTEGER PRIMARY KEY AUTOINCREMENT,DeptmentList BLOB)", table);
}

}  // namespace

// ---- routes and stops ----

BusCollectDataCache::BusCollectDataCache(std::string table, std::string objectKey)
    : NewBusDataBase(createSql(table)), table_(std::move(table)), objectKey_(std::move(objectKey)) {
    // The base was built first, so createSql read the table name before it was moved into table_.
    initTable();
}

bool BusCollectDataCache::cacheDeptmentList(const base::Value& object) {
    auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(object);
    if (!archive) return false;
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // PID is not supplied, so no row conflicts and the same object stored twice gives two
        // rows.
        return db.executeUpdate(base::format("INSERT OR REPLACE INTO %@(DeptmentList) VALUES(?)", table_),
                                {base::Value(*archive)});
    });
}

std::optional<base::Array> BusCollectDataCache::queryuserHistoryMessage() {
    auto rows = withOpenFile<std::optional<std::vector<base::Dictionary>>>(std::nullopt, [&](StoreConnection& db) {
        return db.executeQuery(base::format("SELECT * FROM %@ ORDER BY PID", table_));
    });
    // A failed open is told apart from a history without entries, which comes back as an empty
    // array.
    if (!rows) return std::nullopt;
    base::Array history;
    for (const auto& row : *rows) {
        const base::Data* archive = row.findData("DeptmentList");
        auto object = archive ? fnd::KeyedUnarchiver::unarchiveObjectWithData(*archive) : std::nullopt;
        if (!object) continue;
        history.emplace_back(base::Dictionary{{objectKey_, std::move(*object)}, {"pid", row.get("PID").stringValue()}});
    }
    return history;
}

std::int64_t BusCollectDataCache::hasCached() {
    return withOpenFile<std::int64_t>(0, [&](StoreConnection& db) {
        // The first column of SELECT * is PID, so this is no row count. AUTOINCREMENT does not
        // reuse numbers: once PIDs 1 to 3 are deleted, the next row answers 4.
        return db.intForQuery(base::format("SELECT * FROM %@", table_)).value_or(0);
    });
}

bool BusCollectDataCache::deleteTableContent() {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // YES whenever the file opened; only an open that fails gives NO.
        db.executeUpdate(base::format("DELETE FROM %@", table_));
        return true;
    });
}

bool BusCollectDataCache::dropTable() {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // Dropping also forgets the AUTOINCREMENT counter, so a table created anew starts at PID
        // 1, unlike after deleteTableContent.
        db.executeUpdate(base::format("DROP TABLE %@", table_));
        return true;
    });
}

RouteCollectDataCache::RouteCollectDataCache() : BusCollectDataCache("RouteCollectTable", "routeDic") {}

StationCollectDataCache::StationCollectDataCache() : BusCollectDataCache("StationCollectTable", "stationDic") {}

// ---- the transfer search's places ----

TransferAddressDataCache::TransferAddressDataCache() : PlaceHistoryStore("TransferAddressTable", "poiArray") {}
