#pragma once

// A coach order: as the operator answers orderTickets
// (bus_tickets_orderticketresponse, numbered keys) and as the maker's order
// centre keeps it (bus_tickets_order_center_orderdetail, named keys, with
// the state, totals and the passenger).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Value.h"

class bus_tickets_orderticketresponse {
public:
    // Operator key, then order-centre key.
    std::optional<std::string> orderNumber;   // "FIELDS1", "order_id"
    std::optional<std::string> ticketPwd;     // "FIELDS2", "ticket_password": collects the tickets
    std::optional<std::string> fromSite;      // "FIELDS3", "station_code"
    std::optional<std::string> startSite;     // "FIELDS4", "start_code"
    std::optional<std::string> busNumber;     // "FIELDS5", "bus_number"
    std::optional<std::string> startDate;     // "FIELDS6", "start_date"
    std::optional<std::string> destName;      // "FIELDS7", "finish_code"
    std::optional<std::string> startTime;     // "FIELDS8", "start_time"
    std::optional<std::string> seatNumber;    // "FIELDS9", "seat_number": seats joined by "-"
    std::optional<std::string> price;         // "FIELDS10", "price": one ticket's fare
    std::optional<std::string> gate;          // "FIELDS11", "door_number"
    std::optional<std::string> ticketWindow;  // "FIELDS12", "ticket_number"
    std::optional<std::string> assuranceFee;  // "FIELDS13" (the order centre has none)

    // The operator's answer.
    static bus_tickets_orderticketresponse initWithDictionary(const base::Dictionary& dictionary);
};

// Order states: 0 unpaid, 1 and 2 paid, 3 finished (the tickets fetched).
class bus_tickets_order_center_orderdetail : public bus_tickets_orderticketresponse {
public:
    std::int32_t status = 0;                  // "status"
    std::optional<std::string> totalPrice;    // "total_price"
    std::optional<std::string> totalTicket;   // "total_ticket"
    std::optional<std::string> submitTime;    // "submit_time": milliseconds since 1970
    std::optional<std::string> userName;      // "user_name"
    std::optional<std::string> userIdCard;    // "user_idcard"
    std::optional<std::string> userTell;      // "user_tell"
    std::optional<std::string> travelNumber;  // "travel_number": its last 12 characters are the barcode
    // Set by the screens from the ticket engine; never in the dictionary.
    std::optional<std::string> orderTitle;

    // The order centre's dictionary (named keys for every field).
    static bus_tickets_order_center_orderdetail initWithDictionary(const base::Dictionary& dictionary);
};
