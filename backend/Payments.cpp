/*
 * Plays a payment host and the Alipay and UnionPay gateways on top of a ledger kept in the
 * server's state store. A merchant opens a payment in PaymentLedger and hands out its cashier
 * token. PaymentHost then turns a purchase request into a signed order text or a web page address,
 * and its gateway and confirm routes end in PaymentLedger::settle. Payments live as JSON records
 * in the store, while the callbacks that tell the merchant are held in memory under a mutex.
 * Amounts are counted in fen, and yuan text appears just in order texts and on pages.
 */
#include "backend/Payments.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "backend/Authcode.h"
#include "backend/Forms.h"
#include "backend/Server.h"
#include "backend/StateStore.h"

namespace backend {

namespace {

using PayJson = nlohmann::ordered_json;

constexpr const char* kPayRole = "host.pay";
// Written out in full where the address leaves this host, in notify_url and in the web payment's
// created_data. The pages' links to each other are relative.
constexpr const char* kPayHostAddress = "http://pay.quvimarsk.test:8090";
// The merchant's key with Alipay's gateway: it signs the order texts the
// payment host issues, so an order text changed on the phone is refused.
constexpr const char* kAlipayMerchantKey = "qv-standin-merchant-7f3a9c";
// Kept as text because paymentMember() turns a pay_source of 2 or "2" into the same string before
// the comparison.
constexpr const char* kAlipaySource = "2";
constexpr const char* kWebSource = "11";

// Refusals leave data at its default, so the client still finds an object there:
// {"errorCode":1,"errorMsg":"…","data":{}}.
Reply paymentEnvelope(int code, const std::string& message, PayJson data = PayJson::object()) {
    return Reply::json(PayJson{{"errorCode", code}, {"errorMsg", message}, {"data", std::move(data)}}.dump());
}

// Single quotes pass through unchanged, so the result fits element text and attributes in double
// quotes, which is how the pages here are written.
std::string paymentHtml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A member of a JSON object as text (numbers as their digits).
std::string paymentMember(const PayJson& object, const char* key) {
    // A missing or null member gives an empty string. Strings are returned without their JSON
    // quotes, everything else as its JSON text.
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// ---- the Alipay order text ----

// A value of the order text may hold neither quote nor "&".
std::string orderValue(std::string text) {
    // Both characters are structure in the order text: "&" separates the fields and quotes enclose
    // the values. A title such as A&B "x" becomes AB x, so it cannot end its field early or start
    // another.
    std::erase_if(text, [](char c) { return c == '"' || c == '&'; });
    return text;
}

// The signature is the MD5 of everything before "&sign=" followed by the merchant key.
// verifiedAlipayOrder() cuts and hashes the same way, so a change to the format or to the order of
// hashing must be made in both.
std::string alipayOrderText(const PaymentLedger::Payment& payment) {
    const std::string fields = "partner=\"2088000000000001\"&seller_id=\"pay@quvimarsk.test\"&out_trade_no=\"" +
                               payment.paySn + "\"&subject=\"" + orderValue(payment.title) + "\"&total_fee=\"" +
                               yuanOfFen(payment.fen) + "\"&notify_url=\"" + kPayHostAddress +
                               "/payment_notify/alipay\"&service=\"mobile.securitypay.pay\"&_input_charset=\"utf-8\"";
    return fields + "&sign=\"" + authcode::md5Hex(fields + kAlipayMerchantKey) + "\"&sign_type=\"MD5\"";
}

// The fields of an order text whose signature holds; nothing otherwise.
std::optional<FormPairs> verifiedAlipayOrder(const std::string& text) {
    // The signed part is taken from the text exactly as received, not rebuilt from parsed pairs,
    // since a single differing byte would change the hash.
    const auto signAt = text.find("&sign=\"");
    if (signAt == std::string::npos) return std::nullopt;
    const std::string fields = text.substr(0, signAt);
    FormPairs pairs;
    for (const auto& [name, value] : parseForm(text, FormDecoding::Raw)) {
        std::string plain = value;
        // Strips the enclosing quotes, so total_fee="1.50" yields 1.50. The size check keeps a
        // lone quote from counting as both the opening and the closing one.
        if (plain.size() >= 2 && plain.front() == '"' && plain.back() == '"') plain = plain.substr(1, plain.size() - 2);
        pairs.emplace_back(name, plain);
    }
    if (formValue(pairs, "sign") != authcode::md5Hex(fields + kAlipayMerchantKey)) return std::nullopt;
    return pairs;
}

// ---- pages ----

std::string paymentPage(const std::string& title, const std::string& body, const std::string& head = {}) {
    // Only the title is escaped here. Body and head go in as markup, so callers must escape any
    // text they place in them.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + paymentHtml(title) + "</title>" + head +
           "</head>\n<body>\n" + body + "</body></html>\n";
}

// The JSON is percent-encoded so that it stays a single query value, and so that its quotes cannot
// end the href and content attributes the address is put into.
std::string notifyAddress(const std::string& status, const std::string& paySn) {
    return std::string("/payment_notify/front/notify?params=") +
           percentEncode(PayJson{{"status", status}, {"pay_sn", paySn}}.dump());
}

// Holds no state besides the shared ledger, so each handler looks the payment up afresh and the
// ledger alone decides whether it is paid.
class PaymentHost {
public:
    explicit PaymentHost(std::shared_ptr<PaymentLedger> ledger) : ledger_(std::move(ledger)) {}

    Reply purchase(const RecordedRequest& request) const {
        // With exceptions turned off, a body that is not JSON parses to a discarded value, which
        // is no object, and data is then read from the form fields instead.
        auto body = PayJson::parse(request.body, nullptr, false);
        std::string data = body.is_object() ? paymentMember(body, "data") : formValue(request.formPairs(), "data");
        const auto decoded = authcode::decode(data, kCashierTokenKey);
        // A token that does not decode becomes a null value, so it is refused by the same object
        // check as one that decodes to something other than a JSON object.
        const auto order = decoded ? PayJson::parse(*decoded, nullptr, false) : PayJson();
        if (!order.is_object()) return paymentEnvelope(1, "支付请求无效");
        const auto payment = ledger_->find(paymentMember(order, "pay_sn"));
        if (!payment) return paymentEnvelope(1, "订单不存在");
        if (payment->paid) return paymentEnvelope(1, "订单已支付");
        const std::string source = paymentMember(order, "pay_source");
        PayJson created;
        if (source == kAlipaySource) {
            created = {{"open_type", "SDK"}, {"pay_source", 2}, {"created_data", alipayOrderText(*payment)}};
        } else if (source == kWebSource) {
            created = {{"open_type", "WEB"},
                       {"pay_source", 11},
                       {"created_data", std::string(kPayHostAddress) +
                                            "/payment_mobile/web/pay.html?pay_sn=" + percentEncode(payment->paySn)}};
        } else {
            return paymentEnvelope(1, "该支付方式暂不可用");
        }
        // The answer is encoded with the cashier key like the request, so the client finds it as
        // text under data.data and must decode it before reading open_type.
        return paymentEnvelope(0, "", PayJson{{"data", authcode::encode(created.dump(), kCashierTokenKey)}});
    }

    // Showing the page changes nothing in the ledger. A paid order loses its confirm link, and the
    // cancel link merely leads to the notify address, leaving the payment open.
    Reply webPage(const RecordedRequest& request) const {
        const std::string paySn = formValue(request.queryPairs(), "pay_sn");
        const auto payment = ledger_->find(paySn);
        if (!payment) return Reply::html(paymentPage("网上支付", "<p class=\"pay-error\">订单不存在。</p>\n"), 404);
        return Reply::html(paymentPage(
            "网上支付", "<h1>Belvo银行网上支付</h1>\n<p class=\"pay-order\">订单：" + paymentHtml(payment->title) +
                            "</p>\n<p class=\"pay-amount\">金额：¥" + yuanOfFen(payment->fen) + "</p>\n" +
                            (payment->paid ? "<p class=\"pay-state\">该订单已支付。</p>\n"
                                           : "<p><a class=\"pay-confirm\" href=\"/payment_mobile/web/confirm?pay_sn=" +
                                                 percentEncode(paySn) + "\">确认付款</a></p>\n") +
                            "<p><a class=\"pay-cancel\" href=\"" + notifyAddress("cancel", paySn) +
                            "\">取消支付</a></p>\n"));
    }

    Reply webConfirm(const RecordedRequest& request) const {
        const std::string paySn = formValue(request.queryPairs(), "pay_sn");
        const auto payment = ledger_->find(paySn);
        // The amount comes from the ledger, as the request carries none. The result is not used,
        // because the state read back below decides the page: confirming a second time gets
        // AlreadyPaid here yet still shows success.
        if (payment) ledger_->settle(paySn, payment->fen, "web");
        const auto after = ledger_->find(paySn);
        const bool paid = after && after->paid;
        const std::string next = notifyAddress(paid ? "success" : "fail", paySn);
        // The refresh with a delay of 0 sends the browser on at once, and the link does the same
        // by hand.
        return Reply::html(paymentPage(paid ? "支付成功" : "支付失败",
                                       std::string("<p class=\"pay-state\">") + (paid ? "支付成功。" : "支付未完成。") +
                                           "</p>\n<p><a class=\"pay-back\" href=\"" + next + "\">返回商户</a></p>\n",
                                       "<meta http-equiv=\"refresh\" content=\"0;url=" + next + "\">"));
    }

    // Alipay's gateway: the order text's signature and amount decide.
    Reply alipay(const RecordedRequest& request) const {
        const auto fields = verifiedAlipayOrder(formValue(request.formPairs(), "order"));
        const auto refuse = [](const char* memo) {
            return Reply::json(PayJson{{"resultStatus", "4000"}, {"memo", memo}, {"result", ""}}.dump());
        };
        if (!fields) return refuse("订单签名无效");
        const auto fen = fenOfYuan(formValue(*fields, "total_fee"));
        if (!fen) return refuse("金额无效");
        // The amount passed is the one from the signed text, converted back to fen, and the ledger
        // compares it with its own: "12.50" must meet a payment of 1250.
        switch (ledger_->settle(formValue(*fields, "out_trade_no"), *fen, "alipay")) {
            case PaymentLedger::Settlement::Paid:
                break;
            case PaymentLedger::Settlement::Unknown:
                return refuse("订单不存在");
            case PaymentLedger::Settlement::AlreadyPaid:
                return refuse("订单已支付");
            case PaymentLedger::Settlement::WrongAmount:
                return refuse("金额不符");
        }
        // On success the client gets its own order text back, signature included, with the success
        // field appended.
        const std::string order = formValue(request.formPairs(), "order");
        return Reply::json(
            PayJson{{"resultStatus", "9000"}, {"memo", ""}, {"result", order + "&success=\"true\""}}.dump());
    }

    // UnionPay's gateway: the transaction number is the payment's number.
    Reply unionPay(const RecordedRequest& request) const {
        const std::string tn = formValue(request.formPairs(), "tn");
        const auto payment = ledger_->find(tn);
        // Only the call that settles the payment reports success. Repeating the same number gets
        // AlreadyPaid and so "fail", unlike webConfirm().
        const bool paid = payment && ledger_->settle(tn, payment->fen, "unionpay") == PaymentLedger::Settlement::Paid;
        return Reply::json(PayJson{{"result", paid ? "success" : "fail"}}.dump());
    }

private:
    std::shared_ptr<PaymentLedger> ledger_;
};

}  // namespace

// Parses digit by digit without floating point, so no amount is rounded. "12.5" gives whole 12 and
// cents 5, which is scaled to 50, hence 1250. "12.500" also gives 1250, while "12.505", a second
// point, a sign, a blank or text without digits gives nothing.
std::optional<std::int64_t> fenOfYuan(const std::string& yuan) {
    std::int64_t whole = 0;
    std::int64_t cents = 0;
    // -1 means that no point has been seen yet; from 0 on it counts the digits after the point.
    int fractionDigits = -1;
    bool digits = false;
    for (const char c : yuan) {
        if (c == '.' && fractionDigits < 0) {
            fractionDigits = 0;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (fractionDigits < 0) {
                // Checked before the multiplication, so whole ends at 1000000009 at most and the
                // later conversion to fen stays far inside 64 bits.
                if (whole > 100000000) return std::nullopt;
                whole = whole * 10 + (c - '0');
            } else if (++fractionDigits <= 2) {
                cents = cents * 10 + (c - '0');
            } else if (c != '0') {
                return std::nullopt;  // finer than a fen
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    if (fractionDigits == 1) cents *= 10;
    return whole * 100 + cents;
}

// The remainder is padded to two digits, so 5 becomes "0.05" and 1250 becomes "12.50", which
// fenOfYuan() reads back to the same amount.
std::string yuanOfFen(std::int64_t fen) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(fen / 100),
                  static_cast<long long>(fen % 100));
    return text;
}

namespace payment_ledger {

constexpr const char* kKind = "payment";

// The member names are a storage format: paymentOf() reads them back, and latestOf() searches for
// merchantOrder by its JSON path.
std::string documentOf(const PaymentLedger::Payment& payment) {
    return PayJson{{"paySn", payment.paySn},
                   {"merchantOrder", payment.merchantOrder},
                   {"title", payment.title},
                   {"fen", payment.fen},
                   {"paid", payment.paid},
                   {"paidThrough", payment.paidThrough},
                   {"returnAddress", payment.returnAddress}}
        .dump();
}

std::optional<PaymentLedger::Payment> paymentOf(const std::optional<std::string>& document) {
    if (!document) return std::nullopt;
    const auto kept = PayJson::parse(*document, nullptr, false);
    if (!kept.is_object()) return std::nullopt;
    // The values are given by position and must follow the order of Payment's members. Absent
    // members take the defaults, and the typed zero makes fen read as 64 bits, since value()
    // returns the type of its default.
    return PaymentLedger::Payment{kept.value("paySn", ""),        kept.value("merchantOrder", ""),
                                  kept.value("title", ""),        kept.value("fen", std::int64_t{0}),
                                  kept.value("paid", false),      kept.value("paidThrough", ""),
                                  kept.value("returnAddress", "")};
}

// An order can have several payments, because open() starts a new one once the latest is paid. The
// highest rowid picks the newest.
std::optional<PaymentLedger::Payment> latestOf(StateStore::Transaction& transaction, const std::string& merchantOrder) {
    return paymentOf(transaction.scalar("SELECT body FROM records WHERE kind = ? AND "
                                        "json_extract(body, '$.merchantOrder') = ? ORDER BY rowid DESC LIMIT 1",
                                        {std::string(kKind), merchantOrder}));
}

}  // namespace payment_ledger

PaymentLedger::PaymentLedger() : PaymentLedger(StateStore::inMemory()) {}

PaymentLedger::PaymentLedger(std::shared_ptr<StateStore> state) : state_(std::move(state)) {}

std::string PaymentLedger::open(const std::string& merchantOrder, const std::string& title, std::int64_t fen,
                                std::function<void()> onPaid, const std::string& returnAddress) {
    StateStore::Transaction transaction(*state_);
    std::string number = open(transaction, merchantOrder, title, fen, std::move(onPaid), returnAddress);
    transaction.commit();
    return number;
}

// Works inside the caller's transaction and leaves the commit to it, so the payment can be stored
// together with the caller's own changes.
std::string PaymentLedger::open(StateStore::Transaction& transaction, const std::string& merchantOrder,
                                const std::string& title, std::int64_t fen, std::function<void()> onPaid,
                                const std::string& returnAddress) {
    // Opening an order again while its latest payment is unpaid returns that payment's number. The
    // stored title, amount and return address stay, and the callback passed this time is not
    // registered.
    if (const auto existing = payment_ledger::latestOf(transaction, merchantOrder); existing && !existing->paid) {
        return existing->paySn;
    }
    char number[24];
    // A counter value of 42 gives "P000042"; larger values simply grow beyond six digits.
    std::snprintf(number, sizeof number, "P%06lld", static_cast<long long>(transaction.next("pay_sn", 1)));
    transaction.put(payment_ledger::kKind, number,
                    payment_ledger::documentOf(Payment{number, merchantOrder, title, fen, false, {}, returnAddress}));
    // The mutex guards the callback map alone; the records are covered by the transaction.
    std::lock_guard lock(mutex_);
    if (onPaid) onPaid_[number] = std::move(onPaid);
    return number;
}

// Returns a copy of the record as it stood at this moment. settle() therefore checks the state
// again in its own transaction instead of relying on an earlier find().
std::optional<PaymentLedger::Payment> PaymentLedger::find(const std::string& paySn) const {
    StateStore::Transaction transaction(*state_);
    return payment_ledger::paymentOf(transaction.get(payment_ledger::kKind, paySn));
}

std::optional<PaymentLedger::Payment> PaymentLedger::findByOrder(const std::string& merchantOrder) const {
    StateStore::Transaction transaction(*state_);
    return payment_ledger::latestOf(transaction, merchantOrder);
}

std::optional<PaymentLedger::Payment> PaymentLedger::findByOrder(StateStore::Transaction& transaction,
                                                                 const std::string& merchantOrder) {
    return payment_ledger::latestOf(transaction, merchantOrder);
}

// Checking and marking happen in one transaction, and the refusals return before anything is
// written. The block ends that transaction before the callback is looked up.
PaymentLedger::Settlement PaymentLedger::settle(const std::string& paySn, std::int64_t fen,
                                                const std::string& provider) {
    {
        StateStore::Transaction transaction(*state_);
        auto payment = payment_ledger::paymentOf(transaction.get(payment_ledger::kKind, paySn));
        if (!payment) return Settlement::Unknown;
        if (payment->paid) return Settlement::AlreadyPaid;
        if (payment->fen != fen) return Settlement::WrongAmount;
        payment->paid = true;
        payment->paidThrough = provider;
        transaction.put(payment_ledger::kKind, paySn, payment_ledger::documentOf(*payment));
        transaction.commit();
    }
    std::function<void()> onPaid;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = onPaid_.find(paySn); found != onPaid_.end()) {
            // Taken out of the map under the lock, so it runs at most once, and called after the
            // lock is released, so a callback may open another payment. A payment with no callback
            // registered is settled all the same.
            onPaid = std::move(found->second);
            onPaid_.erase(found);
        }
    }
    // The merchant hears of it outside the ledger's transaction: its own store locks.
    if (onPaid) onPaid();
    return Settlement::Paid;
}

// total_amount is in fen here, unlike the yuan in the Alipay order text. app_syn_url is present
// only when the payment has a return address, and an unknown number gives an empty string.
std::string PaymentLedger::cashierToken(const std::string& paySn) const {
    const auto payment = find(paySn);
    if (!payment) return {};
    PayJson token{{"pay_sn", payment->paySn}, {"order_title", payment->title}, {"total_amount", payment->fen}};
    if (!payment->returnAddress.empty()) token["app_syn_url"] = payment->returnAddress;
    return authcode::encode(token.dump(), kCashierTokenKey);
}

std::string PaymentLedger::alipayOrderText(const std::string& paySn) const {
    const auto payment = find(paySn);
    // The qualifier is needed because the member function's own name hides the free function
    // inside the class.
    return payment ? backend::alipayOrderText(*payment) : std::string();
}

// The routes' lambdas share ownership of the host, which keeps it alive as long as they exist. The
// returned ledger is the one the routes settle in, so merchants must open their payments there for
// the callbacks to run.
std::shared_ptr<PaymentLedger> Payments::install(Server& server) {
    auto ledger = std::make_shared<PaymentLedger>(server.state());
    auto host = std::make_shared<PaymentHost>(ledger);
    server.handle(kPayRole, "POST", "/payment_mobile/order/purchase",
                  [host](const RecordedRequest& request) { return host->purchase(request); });
    server.handle(kPayRole, "GET", "/payment_mobile/web/pay.html",
                  [host](const RecordedRequest& request) { return host->webPage(request); });
    server.handle(kPayRole, "GET", "/payment_mobile/web/confirm",
                  [host](const RecordedRequest& request) { return host->webConfirm(request); });
    server.handle(kGatewayRole, "POST", "/alipay/pay",
                  [host](const RecordedRequest& request) { return host->alipay(request); });
    server.handle(kGatewayRole, "POST", "/unionpay/pay",
                  [host](const RecordedRequest& request) { return host->unionPay(request); });
    return ledger;
}

}  // namespace backend
