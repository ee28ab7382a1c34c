/*
 * Moves a passenger between the stored dictionary and an object, using the same four keys in both
 * directions.
 */
#include "app/coach/core/bus_tickets_link_person.h"

#include "app/coach/core/RecordFields.h"

using record_fields::put;
using record_fields::text;

bus_tickets_link_person bus_tickets_link_person::initWithRawProperties(const base::Dictionary& dictionary) {
    bus_tickets_link_person person;
    // The key is "id" although the field is personId; buildDictionary must keep writing "id" for
    // stored passengers to be found again.
    person.personId = text(dictionary, "id");
    person.name = text(dictionary, "name");
    person.idcard = text(dictionary, "idcard");
    person.mobile = text(dictionary, "mobile");
    return person;
}

base::Dictionary bus_tickets_link_person::buildDictionary() const {
    base::Dictionary dictionary;
    put(dictionary, "id", personId);
    put(dictionary, "name", name);
    put(dictionary, "idcard", idcard);
    put(dictionary, "mobile", mobile);
    return dictionary;
}
