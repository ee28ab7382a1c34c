/*
 * Reads the operator's order state as a number and its notes as text.
 */
#include "app/coach/core/bus_tickets_order_status.h"

#include "app/coach/core/RecordFields.h"

bus_tickets_order_status bus_tickets_order_status::initWithDictionary(const base::Dictionary& dictionary) {
    bus_tickets_order_status state;
    const base::Value* status = dictionary.find("FIELDS1");
    // A missing state becomes 0, the same value as a real 0.
    state.status = status ? status->intValue() : 0;
    state.notes = record_fields::text(dictionary, "FIELDS2");
    return state;
}
