#include "app/transit/BusHistoryStores.h"

#include "app/transit/map/POI.h"
#include "platform/base/Format.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {

std::string createSql(std::string_view table) {
    return base::format("CREATE TABLE IF NOT EXISTS %@(PID INTEGER PRIMARY KEY AUTOINCREMENT,DeptmentList BLOB)", table);
}

base::Value optionalText(const std::optional<std::string>& text) {
    return text ? base::Value(*text) : base::Value();
}

std::optional<std::string> textOf(const base::Dictionary& place, std::string_view key) {
    if (const std::string* text = place.findString(key)) return *text;
    return std::nullopt;
}

}  // namespace

// ---- routes and stops ----

BusCollectDataCache::BusCollectDataCache(std::string table, std::string objectKey)
    : NewBusDataBase(createSql(table)), table_(std::move(table)), objectKey_(std::move(objectKey)) {
    initTable();
}

bool BusCollectDataCache::cacheDeptmentList(const base::Value& object) {
    auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(object);
    if (!archive) return false;
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return db.executeUpdate(base::format("INSERT OR REPLACE INTO %@(DeptmentList) VALUES(?)", table_),
                                {base::Value(*archive)});
    });
}

std::optional<base::Array> BusCollectDataCache::queryuserHistoryMessage() {
    auto rows = withOpenFile<std::optional<std::vector<base::Dictionary>>>(std::nullopt, [&](StoreConnection& db) {
        return db.executeQuery(base::format("SELECT * FROM %@ ORDER BY PID", table_));
    });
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
        return db.intForQuery(base::format("SELECT * FROM %@", table_)).value_or(0);
    });
}

bool BusCollectDataCache::deleteTableContent() {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return db.executeUpdate(base::format("DELETE FROM %@", table_));
    });
}

bool BusCollectDataCache::dropTable() {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return db.executeUpdate(base::format("DROP TABLE %@", table_));
    });
}

RouteCollectDataCache::RouteCollectDataCache() : BusCollectDataCache("RouteCollectTable", "routeDic") {}

StationCollectDataCache::StationCollectDataCache() : BusCollectDataCache("StationCollectTable", "stationDic") {}

// ---- the transfer search's places ----

TransferAddressDataCache::TransferAddressDataCache() : NewBusDataBase(createSql("TransferAddressTable")) {
    initTable();
}

bool TransferAddressDataCache::cacheDeptmentList(const std::vector<std::shared_ptr<POI>>& poiArray) {
    base::Array places;
    for (const auto& poi : poiArray) {
        if (!poi) continue;
        places.emplace_back(base::Dictionary{{"name", optionalText(poi->name)},
                                             {"address", optionalText(poi->address)},
                                             {"X", base::format("%f", poi->x)},
                                             {"Y", base::format("%f", poi->y)}});
    }
    auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(base::Dictionary{{"poiArray", std::move(places)}});
    if (!archive) return false;
    // The history held so far goes only when the new one is stored.
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return inTransaction(db, [&] {
            return db.executeUpdate("DELETE FROM TransferAddressTable") &&
                   db.executeUpdate("INSERT OR REPLACE INTO TransferAddressTable(DeptmentList) VALUES(?)",
                                    {base::Value(*archive)});
        });
    });
}

std::optional<std::vector<std::shared_ptr<POI>>> TransferAddressDataCache::DeptmentList() {
    auto archive = withOpenFile<std::optional<base::Data>>(std::nullopt, [](StoreConnection& db) {
        return db.dataForQuery("SELECT DeptmentList FROM TransferAddressTable");
    });
    if (!archive) return std::nullopt;
    auto history = fnd::KeyedUnarchiver::unarchiveObjectWithData(*archive);
    if (!history || !history->isDictionary()) return std::nullopt;
    std::vector<std::shared_ptr<POI>> pois;
    if (const base::Array* places = history->findArray("poiArray")) {
        for (const auto& value : *places) {
            const base::Dictionary* place = value.asDictionary();
            if (!place) continue;
            auto poi = std::make_shared<POI>();
            poi->name = textOf(*place, "name");
            poi->address = textOf(*place, "address");
            // The coordinates come back as single-precision numbers.
            poi->x = place->get("X").floatValue();
            poi->y = place->get("Y").floatValue();
            pois.push_back(std::move(poi));
        }
    }
    return pois;
}

std::int64_t TransferAddressDataCache::hasCached() {
    return withOpenFile<std::int64_t>(0, [](StoreConnection& db) {
        return db.intForQuery("SELECT * FROM TransferAddressTable").value_or(0);
    });
}

bool TransferAddressDataCache::deleteTableContent() {
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DELETE FROM TransferAddressTable"); });
}

bool TransferAddressDataCache::dropTable() {
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DROP TABLE TransferAddressTable"); });
}
