#pragma once

// A searched route kept among the favourite routes, and its stored form.

#include <optional>
#include <string>

#include "platform/base/Value.h"

class bus_tickets_favorite_route {
public:
    std::optional<std::string> fromAreaCode;   // "fromAreaCode"
    std::optional<std::string> fromSiteName;   // "fromSiteName"
    std::optional<std::string> toAddress;      // "toAddress"
    std::optional<std::string> toAddressCode;  // "toAddressCode"

    static bus_tickets_favorite_route initWithDictionary(const base::Dictionary& dictionary);
    // The four keys in that order; a missing value's key is left out.
    base::Dictionary buildDictionary() const;
};
