#pragma once

// The transit search's histories in "NewBus.db": bus routes and bus stops
// the user opened (one keyed archive per row, in table order), and the
// transfer search's place history (a single row holding the whole list).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/stores/SmallSqliteStore.h"
#include "app/transit/map/PlaceHistoryStore.h"


// Routes and stops: the same operations over their own table. Rows come
// back as {<objectKey>: the unarchived object, "pid": PID as text}; a row
// whose archive cannot be read is left out.
class BusCollectDataCache : public NewBusDataBase {
public:
    // Archives the object and adds a row; false when it cannot be archived.
    bool cacheDeptmentList(const base::Value& object);
    std::optional<base::Array> queryuserHistoryMessage();
    // The first row's PID; 0 for an empty table.
    std::int64_t hasCached();
    // Both answer true whenever the file opened, false only when it did not.
    bool deleteTableContent();
    bool dropTable() override;

protected:
    BusCollectDataCache(std::string table, std::string objectKey);

private:
    std::string table_;
    std::string objectKey_;
};

class RouteCollectDataCache : public BusCollectDataCache {
public:
    RouteCollectDataCache();
};

class StationCollectDataCache : public BusCollectDataCache {
public:
    StationCollectDataCache();
};

// The transfer search's places, under "poiArray" in "TransferAddressTable".
class TransferAddressDataCache : public PlaceHistoryStore {
public:
    TransferAddressDataCache();
};
