/*
 * Creates the shared record on first use and never frees it.
 */
#include "app/transit/map/PublicBusSearchRecord.h"

#include "app/transit/map/POI.h"

PublicBusSearchRecord& PublicBusSearchRecord::getInstance() {
    static PublicBusSearchRecord* record = new PublicBusSearchRecord();
    return *record;
}
