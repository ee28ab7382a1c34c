#pragma once

#include <memory>

namespace backend {

class PaymentLedger;
class Server;

// The mall's order pages on host.mall, over the payment ledger:
//   GET /mobile/flow.php?goods=ID  places an order for one of the goods
//       (1 宁波汤圆 18.00, 7 奉化水蜜桃 88.00) and shows it with "去支付", the
//       page-to-app "pay" request whose "tn" is the cashier's order token
//       (return address respond.php?order_sn=…); an unknown id gives 404
//   GET /mobile/respond.php?order_sn=…  the order's payment's state as the ledger
//       holds it ("transStatus", what the application reports, decides
//       nothing), with the ways on: back to the shop and the "close" request
// The shop's other pages stay reply files.
class MallShop {
public:
    static void install(Server& server, std::shared_ptr<PaymentLedger> ledger);
};

}  // namespace backend
