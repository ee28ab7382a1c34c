/*
 * Keeps two SQLite tables: the cities each user follows and the full city list that is searched.
 * Each method runs its statement in a lambda given to withOpenFile, whose first argument is the
 * result when the file cannot be opened. Values are bound to placeholders instead of being joined
 * into the SQL, and the inserts pass their fields through text(). Both constructors call initTable
 * after handing the CREATE statement to SmallSqliteStore.
 */
#include "app/utilities/WeatherStores.h"

#include "app/storage/stores/StoreRows.h"

#include <utility>

namespace {

// A missing key and an explicit null both become a null column; other kinds are stored as text, so
// that later comparisons are text against text.
base::Value text(const base::Dictionary& from, std::string_view key) {
    const base::Value* value = from.find(key);
    if (!value || value->isNull()) return base::Value();
    return base::Value(value->stringValue());
}


}  // namespace

// ---- WeatherUserStoreCache ----

WeatherUserStoreCache::WeatherUserStoreCache()
    : SmallSqliteStore("WeatherUserStore.db",
                       "CREATE TABLE IF NOT EXISTS WEATHERUSERSTORE(PID INTEGER PRIMARY KEY AUTOINCREMENT,F_userId "
                       "TEXT,F_cityname TEXT,F_cityid TEXT)") {
    initTable();
}

bool WeatherUserStoreCache::insertUserArray(const base::Dictionary& city) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // REPLACE acts only on a unique-key conflict. The one unique column is PID, which is not
        // given here, so inserting the same city twice makes two rows; isStoreInfor is the check
        // to make beforehand.
        return updateInTransaction(db, "INSERT OR REPLACE INTO WEATHERUSERSTORE(F_cityid,F_cityname,F_userId)VALUES(?,?,?)",
                                   {text(city, "cityid"), text(city, "cityname"), text(city, "userId")});
    });
}

std::optional<base::Array> WeatherUserStoreCache::queryuserMessageWithUserID(std::string_view userId) {
    return withOpenFile<std::optional<base::Array>>(std::nullopt, [&](StoreConnection& db) {
        // PID grows with each insert, so this is the order in which the user's cities were added.
        return queryStoreRows(db, "SELECT * FROM WEATHERUSERSTORE WHERE F_userId=? ORDER BY PID", {base::Value(userId)});
    });
}

bool WeatherUserStoreCache::isStoreInfor(std::string_view userId, std::string_view cityName) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        auto rows = db.executeQuery("SELECT PID FROM WEATHERUSERSTORE WHERE F_userId=? AND F_cityname=? LIMIT 1",
                                    {base::Value(userId), base::Value(cityName)});
        // No row found means the city can still be added. A failed query also gives false, the
        // same answer as for a city already followed.
        return rows && rows->empty();
    });
}

bool WeatherUserStoreCache::deleteRow(std::string_view pid) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // The id is passed as text, but PID is an integer column, so SQLite converts the text
        // before comparing: "12" finds row 12.
        return db.executeUpdate("DELETE FROM WEATHERUSERSTORE WHERE PID=?", {base::Value(pid)});
    });
}

bool WeatherUserStoreCache::emptyTable() {
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DELETE FROM WEATHERUSERSTORE"); });
}

bool WeatherUserStoreCache::dropTable() {
    return withOpenFile<bool>(false, [](StoreConnection& db) {
        return db.executeUpdate("DROP TABLE IF EXISTS WEATHERUSERSTORE");
    });
}

// ---- WeatherAllCityCache ----

WeatherAllCityCache::WeatherAllCityCache()
    : SmallSqliteStore("Weather.db",
                       "CREATE TABLE IF NOT EXISTS ALLCITY(PID INTEGER PRIMARY KEY AUTOINCREMENT,F_cityid TEXT,F_cityname "
                       "TEXT,F_pinyin TEXT,F_firstletter TEXT)") {
    initTable();
}

bool WeatherAllCityCache::insertUserArray(const base::Dictionary& city) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return updateInTransaction(
            db, "INSERT OR REPLACE INTO ALLCITY(F_cityid,F_cityname,F_pinyin,F_firstletter)VALUES(?,?,?,?)",
            {text(city, "cityid"), text(city, "cityname"), text(city, "pinyin"), text(city, "firstletter")});
    });
}

std::optional<base::Array> WeatherAllCityCache::searchMessageWithParameter(std::string_view typed) {
    // One pattern serves all three columns, so "bei" finds a city whose pinyin is "beijing". The
    // ESCAPE clauses below name a single backslash once C++ has read the literal, and
    // likePrefixPattern has to escape with that same character.
    const base::Value pattern(likePrefixPattern(typed));
    return withOpenFile<std::optional<base::Array>>(std::nullopt, [&](StoreConnection& db) {
        return queryStoreRows(db,
                      "SELECT * FROM ALLCITY WHERE F_cityname LIKE ? ESCAPE '\\' OR F_firstletter LIKE ? ESCAPE '\\' "
                      "OR F_pinyin LIKE ? ESCAPE '\\' ORDER BY PID",
                      {pattern, pattern, pattern});
    });
}

std::optional<base::Array> WeatherAllCityCache::queryuserMessageTag() {
    return withOpenFile<std::optional<base::Array>>(std::nullopt, [](StoreConnection& db) {
        return queryStoreRows(db, "SELECT * FROM ALLCITY ORDER BY PID", {});
    });
}

bool WeatherAllCityCache::deleteRow(std::string_view pid) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        return db.executeUpdate("DELETE FROM ALLCITY WHERE PID=?", {base::Value(pid)});
    });
}

bool WeatherAllCityCache::emptyTable() {
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DELETE FROM ALLCITY"); });
}

bool WeatherAllCityCache::replaceAllCities(const base::Array& cities) {
    return withOpenFile<bool>(false, [&](StoreConnection& db) {
        // The delete and the inserts share one transaction; returning false from the lambda is
        // what brings the old rows back.
        return inTransaction(db, [&] {
            // AUTOINCREMENT goes on counting after a DELETE: if the old rows were 1 to 300, the
            // new list starts at 301, and a pid kept from the old list matches nothing.
            if (!db.executeUpdate("DELETE FROM ALLCITY")) return false;
            for (const base::Value& element : cities) {
                const base::Dictionary* city = element.asDictionary();
                // An element that is not a dictionary is passed over and does not fail the
                // replacement. An empty list therefore commits an empty table.
                if (!city) continue;
                if (!db.executeUpdate(
                        "INSERT INTO ALLCITY(F_cityid,F_cityname,F_pinyin,F_firstletter)VALUES(?,?,?,?)",
                        {text(*city, "cityid"), text(*city, "cityname"), text(*city, "pinyin"),
                         text(*city, "firstletter")}))
                    return false;
            }
            return true;
        });
    });
}

bool WeatherAllCityCache::dropTable() {
    // Removes the table itself, where emptyTable only removes its rows; with IF EXISTS a repeated
    // drop is no SQL error.
    return withOpenFile<bool>(false, [](StoreConnection& db) { return db.executeUpdate("DROP TABLE IF EXISTS ALLCITY"); });
}
