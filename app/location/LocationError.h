#pragma once

// A location failure or time-out carried in the user info of the location
// manager's notification (the platform's error object there).

#include <string>

#include "platform/base/Object.h"
#include "platform/foundation/Error.h"

class LocationError : public base::Object {
public:
    explicit LocationError(fnd::Error error) : error(std::move(error)) {}
    std::string className() const override { return "NSError"; }
    std::string description() const override { return error.localizedDescription(); }
    bool isEqual(const base::Object& other) const override {
        auto* same = dynamic_cast<const LocationError*>(&other);
        return same && same->error == error;
    }

    fnd::Error error;
};
