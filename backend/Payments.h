#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/StateStore.h"

namespace backend {

class Server;

// The payments, kept in the state store: every order a merchant service (the coach tickets,
// the mall, the account recharge) hands to payment opens one here, and
// only the payment providers' gateways below settle it. A merchant learns
// that its order is paid from the ledger (its `onPaid`), never from what
// the application says.
class PaymentLedger {
public:
    struct Payment {
        std::string paySn;
        std::string merchantOrder;
        std::string title;
        std::int64_t fen = 0;
        bool paid = false;
        std::string paidThrough;  // the provider that settled it
        std::string returnAddress;
    };
    enum class Settlement { Paid, Unknown, AlreadyPaid, WrongAmount };

    // The payments are kept in `state` (the server's, so they outlive the
    // program); without one, in a store of the ledger's own in memory.
    PaymentLedger();
    explicit PaymentLedger(std::shared_ptr<StateStore> state);

    // The payment of a merchant order: the open one when the order has one,
    // else a new one ("P" and a serial). `onPaid` runs once, when a gateway
    // settles it.
    std::string open(const std::string& merchantOrder, const std::string& title, std::int64_t fen,
                     std::function<void()> onPaid, const std::string& returnAddress = {});
    // The store the ledger keeps its payments in.
    const std::shared_ptr<StateStore>& state() const { return state_; }
    // The same within a merchant's own transaction of the ledger's store, so
    // the merchant's order and its payment are kept together or not at all.
    std::string open(StateStore::Transaction& transaction, const std::string& merchantOrder, const std::string& title,
                     std::int64_t fen, std::function<void()> onPaid, const std::string& returnAddress = {});
    std::optional<Payment> find(const std::string& paySn) const;
    std::optional<Payment> findByOrder(const std::string& merchantOrder) const;
    // The same within a transaction of the ledger's store.
    static std::optional<Payment> findByOrder(StateStore::Transaction& transaction, const std::string& merchantOrder);
    // Settles the payment when the amount paid is its amount.
    Settlement settle(const std::string& paySn, std::int64_t fen, const std::string& provider);

    // The order token the cashier of the application reads: the authcode
    // text of {"pay_sn", "order_title", "total_amount" (fen), and
    // "app_syn_url" when the payment has a return address}.
    std::string cashierToken(const std::string& paySn) const;
    // The order text Alipay's client takes for the payment, signed with the
    // merchant's key, which Alipay's gateway below checks.
    std::string alipayOrderText(const std::string& paySn) const;

private:
    std::shared_ptr<StateStore> state_;
    // What a merchant asked to hear when a payment of this run settles; a
    // merchant that must know after a restart reads the ledger (find).
    std::mutex mutex_;
    std::map<std::string, std::function<void()>> onPaid_;  // by pay_sn
};

// The cashier key the payment host shares with the application (the test
// deployment's value; the application's setting "QVAuthcodeCashierTokenKey"
// holds the same).
inline constexpr const char* kCashierTokenKey = "Lm7Pq2Wx9Zr4Tk8Nb3Vc6Hy1Jd5Gf0Ks7Ua2Ie9Ro4Mw8Xn3Bt6Cp1Ql5Dz0Ev7S";

// "45.5", "45.50", "45" → fen; nothing for a text that is no amount.
std::optional<std::int64_t> fenOfYuan(const std::string& yuan);
// 4550 → "45.50".
std::string yuanOfFen(std::int64_t fen);

// The maker's payment host (host.pay) over a ledger, and the gateways of the
// providers it offers, which stand in for Alipay's and UnionPay's servers:
//   POST host.pay /payment_mobile/order/purchase  (JSON) data = authcode of
//        {"pay_sn", "pay_source"} → "data":{"data": authcode of
//        {"open_type","pay_source","created_data"}}: source 2 gives the
//        signed Alipay order text, source 11 the web payment page; an
//        unknown or paid order errorCode 1
//   GET  host.pay /payment_mobile/web/pay.html?pay_sn  the web payment page
//        (order, amount, 确认付款 and 取消); /payment_mobile/web/confirm
//        settles the payment and leads to the notify address with the
//        ledger's state
//   POST gateway.payment.test /alipay/pay  order (the order text) → the
//        merchant's signature and the amount checked, the payment settled:
//        {"resultStatus":"9000",…}; else "4000" with the reason in "memo"
//   POST gateway.payment.test /unionpay/pay  tn, mode → the payment of
//        that transaction number settled: {"result":"success"}; else "fail"
// The pay-source list stays a reply file.
class Payments {
public:
    // The providers' gateways' role (its host: gateway.payment.test).
    static constexpr const char* kGatewayRole = "host.paymentGateway";
    static std::shared_ptr<PaymentLedger> install(Server& server);
};

}  // namespace backend
