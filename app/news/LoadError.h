#pragma once

#include <memory>
#include <optional>
#include <string_view>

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

// Posts `name` for `record` on the main thread (hopping there from a worker),
// with the error, if any, under `errorKey` of the user information.
void postLoadNotification(std::string_view name, std::shared_ptr<base::Object> record, std::string_view errorKey,
                          const std::optional<fnd::Error>& error);
