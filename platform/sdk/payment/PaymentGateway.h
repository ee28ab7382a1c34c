#pragma once

// The payment providers' servers as the in-place payment clients reach them:
// a form posted to "<gateway address><path>", its JSON object answer handed
// back on the main run loop (nothing when the gateway could not be reached
// or did not answer an object). The provider's server, not the client,
// settles the payment with the merchant; the clients only relay its answer.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Value.h"

namespace sdk::payment_gateway {

using Answer = std::function<void(std::optional<base::Dictionary> reply)>;

void post(const std::string& address, const std::vector<std::pair<std::string, std::string>>& form, Answer answer);

}  // namespace sdk::payment_gateway
