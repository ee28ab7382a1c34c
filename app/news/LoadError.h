#pragma once

#include "platform/base/Object.h"
#include "platform/foundation/Error.h"

// A load failure carried in a notification's user information.
class LoadError : public base::Object {
public:
    explicit LoadError(fnd::Error error) : error(std::move(error)) {}
    std::string className() const override { return "NSError"; }
    std::string description() const override { return error.localizedDescription(); }

    fnd::Error error;
};
