#pragma once

// One coach schedule of a day, as the operator's queryBusData lists it.

#include <optional>
#include <string>

#include "platform/base/Value.h"

class bus_tickets_bus_number {
public:
    std::optional<std::string> startDate;         // "FIELDS1": sent back as drive_date
    std::optional<std::string> busNumber;         // "FIELDS2": the schedule code, sent back as bus_code
    std::optional<std::string> startTime;         // "FIELDS3"
    std::optional<std::string> fromSiteName;      // "FIELDS4"
    std::optional<std::string> stopSiteName;      // "FIELDS5"
    std::optional<std::string> finalSiteName;     // "FIELDS6": the line's last station
    std::optional<std::string> duration;          // "FIELDS7"
    std::optional<std::string> seatCount;         // "FIELDS8"
    std::optional<std::string> level;             // "FIELDS9": the vehicle class
    std::optional<std::string> leftTicketCount;   // "FIELDS10": seats still for sale
    std::optional<std::string> stopSiteCode;      // "FIELDS11": sent back as busPK
    std::optional<std::string> fullPrice;         // "FIELDS14": yuan, decimal text
    std::optional<std::string> chrildrenPrice;    // "FIELDS15"
    std::optional<std::string> distance;          // "FIELDS16"
    std::optional<std::string> fromSiteCode;      // "FIELDS17"
    std::optional<std::string> contractorPerson;  // "FIELDS18": the operating company

    static bus_tickets_bus_number initWithDictionary(const base::Dictionary& dictionary);
};
