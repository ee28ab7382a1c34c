#pragma once

#include <optional>
#include <string>

#include "platform/base/Object.h"

// A place of the transit search: its name and address and its map
// coordinates.
class POI : public base::Object {
public:
    std::optional<std::string> name;
    std::optional<std::string> address;
    double x = 0;
    double y = 0;

    std::string className() const override { return "POI"; }
};
