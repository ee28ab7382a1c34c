#pragma once

// Areas (districts) and stations of the coach operator, and the
// dictionaries the station cache keeps them as.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Value.h"

class bus_tickets_Area {
public:
    std::optional<std::string> code;  // "FIELDS1"
    std::optional<std::string> name;  // "FIELDS2"
    // The area's place in the area list; from the station cache.
    std::int64_t seq = 0;

    static bus_tickets_Area initWithDictionary(const base::Dictionary& dictionary);
    // {"FIELDS1": code, "FIELDS2": name}, a missing value's key left out.
    base::Dictionary buildDictionary() const;
};

class bus_tickets_Site {
public:
    std::optional<std::string> areaCode;  // "FIELDS1"
    std::optional<std::string> areaName;  // "FIELDS2"
    std::optional<std::string> siteName;  // "FIELDS3"
    std::optional<std::string> parentAreaName;
    std::int64_t parentAreaSeq = 0;
    std::optional<std::string> stationcode;
    std::optional<std::string> orgcode;

    // An operator station: the three "FIELDS" keys.
    static bus_tickets_Site initWithDictionary(const base::Dictionary& dictionary);
    // A station cache entry: the three "FIELDS" keys, "PARENT_AREA_NAME" and
    // the integer value of "PARENT_AREA_SEQ" (0 when missing).
    static bus_tickets_Site initWithVerboseDictionary(const base::Dictionary& dictionary);
    // The station cache entry with the area's index as "PARENT_AREA_SEQ"; a
    // missing value's key is left out.
    base::Dictionary buildDictionaryWithAreaIndex(std::int64_t index) const;
};
