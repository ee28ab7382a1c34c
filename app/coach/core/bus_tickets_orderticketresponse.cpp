/*
 * Fills coach orders from two differently keyed sources into one set of fields. The operator's
 * reply uses numbered keys, the order centre's record named ones, and the derived class adds
 * state, totals and passenger to the inherited fields. Each reader stands alone, so a new shared
 * field needs a line in both.
 */
#include "app/coach/core/bus_tickets_orderticketresponse.h"

#include "app/coach/core/RecordFields.h"

using record_fields::text;

bus_tickets_orderticketresponse bus_tickets_orderticketresponse::initWithDictionary(
    const base::Dictionary& dictionary) {
    bus_tickets_orderticketresponse order;
    order.orderNumber = text(dictionary, "FIELDS1");
    order.ticketPwd = text(dictionary, "FIELDS2");
    order.fromSite = text(dictionary, "FIELDS3");
    order.startSite = text(dictionary, "FIELDS4");
    order.busNumber = text(dictionary, "FIELDS5");
    order.startDate = text(dictionary, "FIELDS6");
    order.destName = text(dictionary, "FIELDS7");
    order.startTime = text(dictionary, "FIELDS8");
    order.seatNumber = text(dictionary, "FIELDS9");
    order.price = text(dictionary, "FIELDS10");
    order.gate = text(dictionary, "FIELDS11");
    order.ticketWindow = text(dictionary, "FIELDS12");
    order.assuranceFee = text(dictionary, "FIELDS13");
    return order;
}

// Hides the base class's function of the same name and does not call it, because the inherited
// fields come from other keys here. assuranceFee and orderTitle are left unset.
bus_tickets_order_center_orderdetail bus_tickets_order_center_orderdetail::initWithDictionary(
    const base::Dictionary& dictionary) {
    bus_tickets_order_center_orderdetail order;
    order.orderNumber = text(dictionary, "order_id");
    order.ticketPwd = text(dictionary, "ticket_password");
    order.fromSite = text(dictionary, "station_code");
    order.startSite = text(dictionary, "start_code");
    order.busNumber = text(dictionary, "bus_number");
    order.startDate = text(dictionary, "start_date");
    order.destName = text(dictionary, "finish_code");
    order.startTime = text(dictionary, "start_time");
    order.seatNumber = text(dictionary, "seat_number");
    order.price = text(dictionary, "price");
    order.gate = text(dictionary, "door_number");
    order.ticketWindow = text(dictionary, "ticket_number");
    const base::Value* status = dictionary.find("status");
    // A record without "status" gets 0, which is also the unpaid state, so the two cannot be told
    // apart afterwards.
    order.status = status ? status->intValue() : 0;
    order.totalPrice = text(dictionary, "total_price");
    order.totalTicket = text(dictionary, "total_ticket");
    order.submitTime = text(dictionary, "submit_time");
    order.userName = text(dictionary, "user_name");
    order.userIdCard = text(dictionary, "user_idcard");
    order.userTell = text(dictionary, "user_tell");
    order.travelNumber = text(dictionary, "travel_number");
    return order;
}
