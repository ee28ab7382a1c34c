#pragma once

// A coach order as the ticket engine describes it (the user's order list
// and an order's detail) read into the order-centre record the screens
// keep: "fullprice" is one ticket's fare, so price is "%.2f" of it and
// totalPrice "%.2f" of it times "seatnum"; the passenger is the first of
// "contacts" when there is one; the title comes from `titleKey` (the list
// says "ordertitle", the detail "routename"). The values the screens show
// as they are (schedule code, ticket count, passenger, travel number,
// password, gate, seats) count only as texts; the route, the date and time,
// the title and the order number keep a number's digits.

#include "app/coach/core/bus_tickets_orderticketresponse.h"
#include "platform/base/Value.h"

namespace coach {

bus_tickets_order_center_orderdetail orderFromEngineRecord(const base::Value& record, const char* titleKey);

}  // namespace coach
