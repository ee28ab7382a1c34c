#pragma once

// A history of chosen places kept as one row of a "NewBus.db" table: the
// keyed archive of {<listKey>: [{"name", "address", "X", "Y"}]}, oldest
// first, with the latitude (X) and longitude (Y) as "%f" texts. The place
// searches of the transfer form and of the parking finder each keep one,
// in their own table under their own key. Storing rewrites the row in one
// transaction, so a failed write leaves the history as it was.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/storage/stores/SmallSqliteStore.h"

class POI;

namespace sdk {
struct PoiResult;
}

class PlaceHistoryStore : public NewBusDataBase {
public:
    // Stores the places as the whole history; false when nothing was written.
    bool cacheDeptmentList(const std::vector<std::shared_ptr<POI>>& places);
    // New POI records in stored order, x and y read back in single
    // precision; nothing when the file cannot be opened, there is no row or
    // its archive cannot be read.
    std::optional<std::vector<std::shared_ptr<POI>>> DeptmentList();
    // Appends the place unless a stored place has exactly its position (as
    // held, against the stored single-precision one); true when it was
    // appended and stored.
    bool rememberPlace(const std::shared_ptr<POI>& place);
    // The first row's PID; 0 for an empty table.
    std::int64_t hasCached();
    // Deletes the rows and keeps the table. Both answer true whenever the
    // file opened, false only when it did not.
    bool deleteTableContent();
    bool dropTable() override;

    // The places of a map search result, in its order.
    static std::vector<std::shared_ptr<POI>> placesOf(const sdk::PoiResult& result);

protected:
    PlaceHistoryStore(std::string table, std::string listKey);

private:
    std::string table_;
    std::string listKey_;
};
