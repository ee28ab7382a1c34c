#pragma once

// The parking finder's history of chosen destinations: the table
// "ParkingAddressTable" of "NewBus.db", one row holding the whole list
// under "parkArray", oldest first, without limit.

#include "app/transit/map/PlaceHistoryStore.h"

class ParkingAddressSearch : public PlaceHistoryStore {
public:
    static constexpr const char* kTable = "ParkingAddressTable";
    static constexpr const char* kListKey = "parkArray";

    ParkingAddressSearch() : PlaceHistoryStore(kTable, kListKey) {}
};
