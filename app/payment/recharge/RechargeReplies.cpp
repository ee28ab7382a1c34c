/*
 * Judges a reply by two texts; a field for which textOf gives nothing matches neither and fails.
 */
#include "app/payment/recharge/RechargeReplies.h"

#include "app/account/signin/AccountReplyValues.h"

namespace recharge_reply {

bool succeeded(const base::Dictionary& reply) {
    return account_reply::textOf(reply.find("errorCode")) == "0" &&
           account_reply::textOf(reply.find("errorMsg")) == "";
}

}  // namespace recharge_reply
