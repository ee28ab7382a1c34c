/*
 * Keeps a list of places as one archived blob in an SQLite table and rebuilds it as fresh POI
 * records. Storing turns records into dictionaries, then into an archive, then into a delete and
 * an insert within one transaction; reading goes the opposite way and gives nothing when the open,
 * the query or the unarchiving fails. Adding a place reads the whole list, compares positions,
 * appends and rewrites everything. The table name is formatted straight into the SQL text, so
 * subclasses must pass a plain SQL identifier.
 */
#include "app/transit/map/PlaceHistoryStore.h"

#include "app/transit/map/POI.h"
#include "platform/base/Format.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/sdk/map/MapSearch.h"

namespace {

// A missing text is stored as a default-made value rather than as "", which keeps an absent
// address distinct from an empty one.
base::Value optionalPlaceText(const std::optional<std::string>& text) {
    return text ? base::Value(*text) : base::Value();
}

std::optional<std::string> placeTextOf(const base::Dictionary& place, std::string_view key) {
    if (const std::string* text = place.findString(key)) return *text;
    return std::nullopt;
}

}  // namespace

// The base is initialised before the members, so the CREATE statement is formatted from `table`
// before the name is moved into table_.
PlaceHistoryStore::PlaceHistoryStore(std::string table, std::string listKey)
    : NewBusDataBase(base::format("CREATE TABLE IF NOT EXISTS %@(PID INTEGER PRIMARY KEY AUTOINCREMENT,DeptmentList BLOB)",
                                  table)),
      table_(std::move(table)),
      listKey_(std::move(listKey)) {
    initTable();
}

bool PlaceHistoryStore::cacheDeptmentList(const std::vector<std::shared_ptr<POI>>& places) {
    base::Array entries;
    for (const auto& poi : places) {
        // Null records are left out, so the stored list can be shorter than the one passed in.
        if (!poi) continue;
        entries.emplace_back(base::Dictionary{{"name", optionalPlaceText(poi->name)},
                                              {"address", optionalPlaceText(poi->address)},
                                              {"X", base::format("%f", poi->x)},
                                              {"Y", base::format("%f", poi->y)}});
    }
    // The archive is built before the file is opened: when archiving fails, the table has not been
    // touched.
    auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(base::Dictionary{{listKey_, std::move(entries)}});
    if (!archive) return false;
    // The history held so far goes only when the new one is stored.
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // The insert names no PID and so never replaces a row by itself; without the DELETE each
        // store would add another row. The insert runs only if the delete succeeded.
        return inTransaction(db, [&] {
            return db.executeUpdate(base::format("DELETE FROM %@", table_)) &&
                   db.executeUpdate(base::format("INSERT OR REPLACE INTO %@(DeptmentList) VALUES(?)", table_),
                                    {base::Value(*archive)});
        });
    });
}

std::optional<std::vector<std::shared_ptr<POI>>> PlaceHistoryStore::DeptmentList() {
    auto archive = withOpenFile<std::optional<base::Data>>(std::nullopt, [&](StoreConnection& db) {
        return db.dataForQuery(base::format("SELECT DeptmentList FROM %@", table_));
    });
    if (!archive) return std::nullopt;
    auto history = fnd::KeyedUnarchiver::unarchiveObjectWithData(*archive);
    if (!history || !history->isDictionary()) return std::nullopt;
    std::vector<std::shared_ptr<POI>> pois;
    // A readable archive without this store's key gives an empty list, not nothing.
    if (const base::Array* entries = history->findArray(listKey_)) {
        for (const auto& value : *entries) {
            const base::Dictionary* place = value.asDictionary();
            if (!place) continue;
            auto poi = std::make_shared<POI>();
            poi->name = placeTextOf(*place, "name");
            poi->address = placeTextOf(*place, "address");
            // The coordinates come back as single-precision numbers.
            poi->x = place->get("X").floatValue();
            poi->y = place->get("Y").floatValue();
            pois.push_back(std::move(poi));
        }
    }
    return pois;
}

// False means either that the position is already stored or that storing failed; callers cannot
// tell the two apart. The place must not be null, as its position is read for the comparison.
bool PlaceHistoryStore::rememberPlace(const std::shared_ptr<POI>& place) {
    // No history yet (or none readable): this place starts it.
    auto history = DeptmentList().value_or(std::vector<std::shared_ptr<POI>>());
    // The stored places come back in single precision: a place chosen from
    // the history matches its entry, while the same place found again by a
    // search keeps the search's finer position and is added once more.
    for (const auto& known : history) {
        // The comparison is exact. A latitude of 39.9 is read back as about 39.9000015, so it does
        // not equal a search's 39.9.
        if (known->x == place->x && known->y == place->y) return false;
    }
    history.push_back(place);
    return cacheDeptmentList(history);
}

// The answer is a row id, not a count. AUTOINCREMENT does not reuse ids and each store replaces
// the row, so after three stores into a new table the single row answers 3. A file that cannot be
// opened also gives 0.
std::int64_t PlaceHistoryStore::hasCached() {
    return withOpenFile<std::int64_t>(0, [&](StoreConnection& db) {
        return db.intForQuery(base::format("SELECT * FROM %@", table_)).value_or(0);
    });
}

bool PlaceHistoryStore::deleteTableContent() {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // YES whenever the file opened; only an open that fails gives NO.
        db.executeUpdate(base::format("DELETE FROM %@", table_));
        return true;
    });
}

bool PlaceHistoryStore::dropTable() {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        db.executeUpdate(base::format("DROP TABLE %@", table_));
        return true;
    });
}

std::vector<std::shared_ptr<POI>> PlaceHistoryStore::placesOf(const sdk::PoiResult& result) {
    std::vector<std::shared_ptr<POI>> places;
    for (const auto& info : result.poiInfoList) {
        auto place = std::make_shared<POI>();
        place->name = info.name;
        // An empty address stays unset, so the record has no address rather than a blank one.
        if (!info.address.empty()) place->address = info.address;
        place->x = info.pt.latitude;
        place->y = info.pt.longitude;
        places.push_back(std::move(place));
    }
    return places;
}
