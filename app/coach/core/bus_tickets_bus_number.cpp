/*
 * Turns one numbered-key schedule record from the operator into an object whose values all stay
 * optional text, with no conversion of prices, counts or times.
 */
#include "app/coach/core/bus_tickets_bus_number.h"

#include "app/coach/core/RecordFields.h"

bus_tickets_bus_number bus_tickets_bus_number::initWithDictionary(const base::Dictionary& dictionary) {
    using record_fields::text;
    bus_tickets_bus_number bus;
    bus.startDate = text(dictionary, "FIELDS1");
    bus.busNumber = text(dictionary, "FIELDS2");
    bus.startTime = text(dictionary, "FIELDS3");
    bus.fromSiteName = text(dictionary, "FIELDS4");
    bus.stopSiteName = text(dictionary, "FIELDS5");
    bus.finalSiteName = text(dictionary, "FIELDS6");
    bus.duration = text(dictionary, "FIELDS7");
    bus.seatCount = text(dictionary, "FIELDS8");
    bus.level = text(dictionary, "FIELDS9");
    bus.leftTicketCount = text(dictionary, "FIELDS10");
    bus.stopSiteCode = text(dictionary, "FIELDS11");
    // Keys 12 and 13 are not read, so from here the key number runs ahead of the field's position:
    // fullPrice is the twelfth field but comes from "FIELDS14".
    bus.fullPrice = text(dictionary, "FIELDS14");
    bus.chrildrenPrice = text(dictionary, "FIELDS15");
    bus.distance = text(dictionary, "FIELDS16");
    bus.fromSiteCode = text(dictionary, "FIELDS17");
    bus.contractorPerson = text(dictionary, "FIELDS18");
    return bus;
}
