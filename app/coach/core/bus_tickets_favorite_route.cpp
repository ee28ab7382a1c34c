/*
 * Moves a favourite route between its stored dictionary and an object. Both directions use the
 * same four keys, so renaming one on a single side would make routes already stored come back
 * without that value.
 */
#include "app/coach/core/bus_tickets_favorite_route.h"

#include "app/coach/core/RecordFields.h"

using record_fields::put;
using record_fields::text;

bus_tickets_favorite_route bus_tickets_favorite_route::initWithDictionary(const base::Dictionary& dictionary) {
    bus_tickets_favorite_route route;
    // Nothing is checked here, so a route with missing parts is still returned.
    route.fromAreaCode = text(dictionary, "fromAreaCode");
    route.fromSiteName = text(dictionary, "fromSiteName");
    route.toAddress = text(dictionary, "toAddress");
    route.toAddressCode = text(dictionary, "toAddressCode");
    return route;
}

base::Dictionary bus_tickets_favorite_route::buildDictionary() const {
    base::Dictionary dictionary;
    put(dictionary, "fromAreaCode", fromAreaCode);
    put(dictionary, "fromSiteName", fromSiteName);
    put(dictionary, "toAddress", toAddress);
    put(dictionary, "toAddressCode", toAddressCode);
    return dictionary;
}
