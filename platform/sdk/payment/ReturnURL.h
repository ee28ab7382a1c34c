#pragma once

// The addresses through which another application (a payment app, a social
// app) hands a result back to this one: "<scheme>://<host>?k=v&…", with every
// value percent-encoded. The SDK stand-ins build them when they hand off and
// read them when the application passes an incoming URL on.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace sdk {

struct ReturnURL {
    std::string scheme;
    std::string host;
    base::Dictionary items;  // query items in order, values decoded

    // The address text; `items` values are written with their %@ form.
    std::string text() const;
    // Nothing for a text that is not "<scheme>://…" or whose query does not
    // decode.
    static std::optional<ReturnURL> parse(std::string_view url);
};

}  // namespace sdk
