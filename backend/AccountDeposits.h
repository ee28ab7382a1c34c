#pragma once

#include <filesystem>
#include <memory>

namespace backend {

class PaymentLedger;
class Server;

// The user centre's account recharge on host.old, over the payment ledger
// (JSON bodies, as the service speaks):
//   POST /ucenter/order/createdeposit  uid, money → a recharge order whose
//        payment is opened in the ledger: "data":{"order_sn","order_title"};
//        no uid, or an amount that is not a positive sum of yuan and fen,
//        errorCode 1; a user with a reply file of its own gets that file
//   GET  content platform /pay/sandpay/purchase  ordersn (a recharge order)
//        → "data":{"tn"}: UnionPay's transaction number of its payment;
//        other order numbers go on to the reply files
//   POST /ucenter/user/getdeposit  uid → for a user who recharged in the
//        run, the balance of the reply files (0 without one) plus every
//        recharge a gateway settled; other users go on to the reply files
class AccountDeposits {
public:
    static void install(Server& server, std::shared_ptr<PaymentLedger> ledger, const std::filesystem::path& dataDir);
};

}  // namespace backend
