/*
 * Converts coach areas and stations between dictionaries and objects. Operator stations and cache
 * entries share the three "FIELDS" keys, so the verbose reader runs the plain one first and then
 * adds the parent area. The builders write the keys the readers look up, so a key must change on
 * both sides together.
 */
#include "app/coach/core/bus_tickets_Site.h"

#include "app/coach/core/RecordFields.h"

using record_fields::put;
using record_fields::text;

bus_tickets_Area bus_tickets_Area::initWithDictionary(const base::Dictionary& dictionary) {
    bus_tickets_Area area;
    // seq is neither read here nor written by buildDictionary, so it stays 0 until a caller sets
    // it.
    area.code = text(dictionary, "FIELDS1");
    area.name = text(dictionary, "FIELDS2");
    return area;
}

base::Dictionary bus_tickets_Area::buildDictionary() const {
    base::Dictionary dictionary;
    put(dictionary, "FIELDS1", code);
    put(dictionary, "FIELDS2", name);
    return dictionary;
}

bus_tickets_Site bus_tickets_Site::initWithDictionary(const base::Dictionary& dictionary) {
    bus_tickets_Site site;
    site.areaCode = text(dictionary, "FIELDS1");
    site.areaName = text(dictionary, "FIELDS2");
    site.siteName = text(dictionary, "FIELDS3");
    return site;
}

bus_tickets_Site bus_tickets_Site::initWithVerboseDictionary(const base::Dictionary& dictionary) {
    bus_tickets_Site site = initWithDictionary(dictionary);
    site.parentAreaName = text(dictionary, "PARENT_AREA_NAME");
    const base::Value* seq = dictionary.find("PARENT_AREA_SEQ");
    site.parentAreaSeq = seq ? seq->integerValue() : 0;
    return site;
}

base::Dictionary bus_tickets_Site::buildDictionaryWithAreaIndex(std::int64_t index) const {
    base::Dictionary dictionary;
    put(dictionary, "FIELDS1", areaCode);
    put(dictionary, "FIELDS2", areaName);
    put(dictionary, "FIELDS3", siteName);
    put(dictionary, "PARENT_AREA_NAME", parentAreaName);
    // Stores the index passed in, not parentAreaSeq: a site read with 2 and built with index 5 is
    // stored as 5.
    dictionary.set("PARENT_AREA_SEQ", index);
    return dictionary;
}
