#pragma once

#include <memory>

#include "backend/ServiceTime.h"

namespace backend {

class PaymentLedger;
class Server;

// The ship service on host.new, JSON POSTs answered in the engine's
// envelope {"errorCode": 0 on success, "errorMsg", "data"}:
//   /systemapi_v38/ship/shipsList      starsite, endsite, departureDate
//        ("yyyy-MM-dd") → the day's sailings; which ships sail depends on
//        the day of the month (three timetables in turn), so three days in a
//        row differ; the timetable of days 2, 5, 8 … has one sailing without
//        "BERTH_NAME". Each sailing's "PLAN_ID" names its day.
//   /systemapi_v38/ship/shipsDetail    PLAN_ID → {"GRADELIST": three cabin
//        classes, the second with "TICKET_LEFT" "0"; "CARLIST": two vehicle
//        fares}
//   /systemapi_v38/ship/passengerList  uid → the user's frequent passengers
//   /systemapi_v38/ship/ticketsLists   uid → the user's ticket collectors
//   /systemapi_v38/ship/passengerAdd   uid, PASSENGER_NAME, PERSON_CARD_ID,
//        PASSENGER_MOBILE, and PASSENGERID to change that entry
//   /systemapi_v38/ship/ticketsAdd     uid, BOOKING_NAME, BOOKING_ID,
//        BOOKING_PHONE, and BOOKINGID to change that entry
// The lists are kept per "uid" (the service knows the user by that alone);
// a user's lists start with six passengers (the fourth without a mobile)
// and two collectors. The service checks what is saved itself: an empty
// name, an identity-card number that is not 17 digits and a digit or "X",
// an unknown identifier or a missing "uid" is refused with a message.
//
// Orders (kept per "uid"; each order reads as one dictionary with its
// sailing under "BILLSTATE" and its passengers under "PASSENGERLISTS"):
//   /systemapi_v38/ship/orderPay      type, uid, BOOKINGID, ticketNum, planId,
//        PASSENGERID ("P1,P2"), gradeId → the new order, "BOOK_STATE"
//        "未支付", "COUNT" the passengers and "TOTAL" the fare times them
//        (numbers); the collector and passengers must be the user's own,
//        one to five, as many as ticketNum; the sailing's ports are those
//        its day was listed for
//   /systemapi_v38/ship/orderPost     payType, BILL_ID → "sign": for "1" the
//        Alipay order text, for "2" {"sn": the UnionPay transaction number}
//        of the order's payment in the payment ledger (the same open payment
//        when asked again); the order turns paid ("已支付") when a payment
//        gateway settles that payment, and a paid order's "sign" is empty; a
//        cancelled or unknown order is refused
//   /systemapi_v38/ship/orderQuxiao   uid, BILL_ID → cancels ("已取消") an
//        unpaid order of that user; anything else is refused
//   /systemapi_v38/ship/orderMyLists  uid → the user's orders, newest first
// All of it (lists, orders, the ports listed per day) is kept in the
// server's state store, so it outlives the program; an order's "BOOK_TIME"
// is the service city's wall clock by `clock`.
class ShipService {
public:
    // Registers the service's routes on the server; its payments go into
    // `ledger` (a ledger over the server's state store when none is given).
    static void install(Server& server, std::shared_ptr<PaymentLedger> ledger = nullptr, ServiceClock clock = {});
};

}  // namespace backend
