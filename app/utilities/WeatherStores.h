#pragma once

// The weather cities: those each user follows ("WeatherUserStore.db") and
// the weather service's list of all cities ("Weather.db"), searched by
// name, initials or pinyin as the user types. Rows come back as
// dictionaries: "pid" (text), "userId", "cityid", "cityname", "pinyin",
// "firstletter".

#include <optional>
#include <string_view>

#include "app/storage/stores/SmallSqliteStore.h"

class WeatherUserStoreCache : public SmallSqliteStore {
public:
    WeatherUserStoreCache();

    // "cityid", "cityname", "userId"; always adds a row. Whether it was
    // stored (as for every update here).
    bool insertUserArray(const base::Dictionary& city);
    // The user's cities in table order; nothing when the file cannot open.
    std::optional<base::Array> queryuserMessageWithUserID(std::string_view userId);
    // True when the user does not follow that city yet; false when one does
    // or the file cannot be opened.
    bool isStoreInfor(std::string_view userId, std::string_view cityName);
    bool deleteRow(std::string_view pid);
    bool emptyTable();
    bool dropTable() override;
};

class WeatherAllCityCache : public SmallSqliteStore {
public:
    WeatherAllCityCache();

    // "cityid", "cityname", "pinyin", "firstletter".
    bool insertUserArray(const base::Dictionary& city);
    // Cities whose name, initials or pinyin begin with the typed text (ASCII
    // letters in either case). The text is matched literally: "%", "_" and
    // "\" in it are no wildcards.
    std::optional<base::Array> searchMessageWithParameter(std::string_view text);
    std::optional<base::Array> queryuserMessageTag();
    bool deleteRow(std::string_view pid);
    bool emptyTable();
    // Empties the table and inserts the cities in order in one transaction:
    // readers see the old table or the whole new one, and a failed step
    // leaves the old table. True when the transaction was committed.
    bool replaceAllCities(const base::Array& cities);
    bool dropTable() override;
};
