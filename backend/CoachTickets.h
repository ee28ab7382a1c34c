#pragma once

#include <memory>

namespace backend {

class PaymentLedger;
class Server;

// The maker's coach services on host.new, with a little state per user
// ("uid"): the passenger book and one order store.
//
// The order centre, form posts (application/x-www-form-urlencoded) answered
// {"status": 1 on success, "msg", "data"}:
//   /serviceapi/coach/order/create    uid, order_id, … (the order's fields)
//   /serviceapi/coach/order/update    order_id, travel_number, status
//   /serviceapi/coach/order/delete    order_id, uid
//   /serviceapi/coach/order/list      uid → "data": orders in the centre's keys
//   /serviceapi/coach/order/sendmail  order_id, uid, email; its reply names
//                                     no charset (the body is UTF-8)
//   /serviceapi/coach/addContacts     uid, name, mobile, cardno → {"id"}
//   /serviceapi/coach/deleteContacts  ids, uid
//   /serviceapi/coach/getContacts     uid → [{"id","name","idcard","mobile"}]
//   /serviceapi/coach/updateContacts  id, name, cardno, mobile, uid
//
// The ticket endpoints, answered {"errorCode": 0 on success, "errorMsg",
// "data"}:
//   GET  /serviceapi/coach/beginstation   → [{"stationcode","name"}]
//   GET  /serviceapi/coach/getStations    keywd (names containing it; all without)
//   GET  /serviceapi/coach/residueQuery   reachstation, startstncode, departdate
//                                          (required) → the day's schedules
//                                          (10, 9 and null seats left); none
//                                          on the 15th of a month
//   POST /serviceapi/coach/confirmOrder   (JSON) uid, contacts (a passenger id
//        of the user's book), reachstationcode, reachstationName, reachstation,
//        departdate, schedulecode, seatnum → the new order, kept unpaid
//        ("fullprice" one ticket's fare)
//   POST /coach/main/addContacts          (JSON) uid, name, cardno, mobile → {"id"}
//   POST /pay/sandpay/purchase, /pay/norvektpay/purchase  (JSON) ordersn,
//        ordertitle → {"tn"}: the order's payment opened in the payment
//        ledger; sandpay's "tn" is the payment's number (UnionPay's
//        transaction), norvektpay's the cashier's order token. The order
//        turns paid (state 1) when a payment gateway settles that payment.
//   POST /pay/main/coachorderlist         (JSON) uid → the user's orders
//        ("fullprice" one ticket's fare with "seatnum"; no "contacts" for an
//        order recorded without a passenger)
//   POST /pay/main/coachorder             (JSON) ordersn → one order with "routename"
//   GET  /serviceapi/coach/instruction, /coach/web/procedure  the knowledge
//        pages (files under data/host.new)
//   POST /serviceapi/coach/servertime     → {"time": the server's seconds since 1970}
//
// Orders placed with confirmOrder or recorded with order/create go into the
// same store: both order lists read it, order/update changes an order's
// state and order/delete removes the user's order of that number. As the
// peers speak, the detail, purchase and mail requests find an order by its
// number alone. A request without "uid" where one is needed is refused.
// The book and the orders are kept in the server's state store, so they
// outlive the program.
class CoachTickets {
public:
    // Registers the routes on the server; its payments go into `ledger` (a
    // ledger over the server's state store when none is given).
    static void install(Server& server, std::shared_ptr<PaymentLedger> ledger = nullptr);
};

}  // namespace backend
