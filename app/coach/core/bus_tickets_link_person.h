#pragma once

// A passenger of the user's passenger book, and its stored form.

#include <optional>
#include <string>

#include "platform/base/Value.h"

class bus_tickets_link_person {
public:
    std::optional<std::string> personId;  // "id"
    std::optional<std::string> name;      // "name"
    std::optional<std::string> idcard;    // "idcard": the identity-card number
    std::optional<std::string> mobile;    // "mobile"

    static bus_tickets_link_person initWithRawProperties(const base::Dictionary& dictionary);
    // {"id", "name", "idcard", "mobile"} in that order; a missing value's key
    // is left out.
    base::Dictionary buildDictionary() const;
};
