#pragma once

#include <optional>

#include "platform/base/Value.h"

// How the recharge screens judge the replies of the user centre and the
// purchase address ({"errorCode", "errorMsg", "data"}): both codes are
// compared as their text (account_reply::textOf), so the number 0 and the
// text "0" both succeed.
namespace recharge_reply {

// "errorCode" "0" with an empty "errorMsg".
bool succeeded(const base::Dictionary& reply);
inline bool succeeded(const std::optional<base::Dictionary>& reply) { return reply && succeeded(*reply); }

}  // namespace recharge_reply
