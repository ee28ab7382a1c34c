/*
 * Takes account top-ups, hands out the payment number for them and reports a user's balance,
 * through three handlers that share one store object. Creating an order writes a record to the
 * state store and opens a payment in the ledger under the same order number. That number is the
 * link from then on: the purchase step finds the payment by it, and the balance step asks the
 * ledger about each of the user's orders. No running total is stored; the sum is worked out per
 * request on top of the amount in the reply files.
 */
#include "backend/AccountDeposits.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <vector>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/Payments.h"
#include "backend/RequestSign.h"
#include "backend/Server.h"
#include "backend/StateStore.h"

namespace backend {

namespace {

using DepositJson = nlohmann::ordered_json;

// Refusals travel in errorCode and errorMsg, with "data" left as an empty object when the caller
// gives none. The ordered JSON type keeps the three members in the order written here.
Reply depositEnvelope(int code, const std::string& message, DepositJson data = DepositJson::object()) {
    return Reply::json(DepositJson{{"errorCode", code}, {"errorMsg", message}, {"data", std::move(data)}}.dump());
}

// Gives text whatever the JSON type: the string "50" and the number 50 both come back as 50, so
// signing and lookups work on one form. A missing or null member, or a value that is not an
// object, gives the empty string.
std::string depositMember(const DepositJson& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// A body that is not a JSON object, including one that does not parse, is read as form pairs
// instead. Parsing is told not to throw, so bad input ends up here rather than in an exception. If
// a form name occurs twice, the later value wins.
DepositJson depositBody(const RecordedRequest& request) {
    auto body = DepositJson::parse(request.body, nullptr, false);
    if (body.is_object()) return body;
    DepositJson form = DepositJson::object();
    for (const auto& [name, value] : request.formPairs()) form[name] = value;
    return form;
}

// The largest recharge taken at once, in fen: the screen offers 50 and 100
// yuan and an amount typed in; a person's top-up of a city card account is
// not more than a thousand.
constexpr std::int64_t kMaxDepositFen = 1000 * 100;
// Records are written and queried under this kind, so changing it would leave the stored orders
// out of the balance.
constexpr const char* kDepositKind = "deposit";

// The recharge orders are kept in the state store; what a user has
// recharged is the sum of their orders the ledger holds as paid, so a
// payment settled before a restart still counts after it.
class DepositStore {
public:
    DepositStore(std::shared_ptr<PaymentLedger> ledger, std::filesystem::path dataDir, std::shared_ptr<StateStore> state)
        : ledger_(std::move(ledger)), dataDir_(std::move(dataDir)), state_(std::move(state)) {}

    // Checks run in a fixed order: uid, signature, reply file, amount. Nothing is written until
    // all of them have passed.
    Reply create(const RecordedRequest& request) {
        const DepositJson body = depositBody(request);
        const std::string uid = depositMember(body, "uid");
        const std::string money = depositMember(body, "money");
        if (uid.empty()) return depositEnvelope(1, "请先登录");
        // The signature covers uid and money as the texts received, before the amount is parsed,
        // so "50" and "50.00" need different signatures.
        if (!signMatches(depositMember(body, "sign"), uid + money)) return wrongSignReply();
        // A user the reply files answer for (a refusal) keeps that answer.
        if (std::filesystem::exists(orderFolder() / ("createdeposit@uid=" + uid + ".json"))) {
            return Reply::passToFiles();
        }
        const auto fen = fenOfYuan(money);
        // Empty means the text could not be read as an amount; zero and negative sums are refused
        // with the same message.
        if (!fen || *fen <= 0) return depositEnvelope(1, "充值金额不正确");
        // The limit itself is accepted: 100000 fen passes and 100001 is refused.
        if (*fen > kMaxDepositFen) return depositEnvelope(1, "单次充值金额不能超过 " + yuanOfFen(kMaxDepositFen) + " 元");
        // The recharge order and its payment are kept in one transaction.
        StateStore::Transaction transaction(*state_);
        const std::string order = "D" + std::to_string(transaction.next("deposit_order", 20261215001));
        const std::string title = "账户充值 " + yuanOfFen(*fen) + "元";
        // The balance query reads "$.uid" and "$.fen" out of this body, so both names must stay in
        // step with it. The uid is stored as text even if the request sent a number, which is what
        // the query compares with.
        transaction.put(kDepositKind, order, DepositJson{{"uid", uid}, {"fen", *fen}}.dump());
        ledger_->open(transaction, order, title, *fen, nullptr);
        transaction.commit();
        return depositEnvelope(0, "", DepositJson{{"order_sn", order}, {"order_title", title}});
    }

    // Looks only in the ledger, not in the deposit records. The order number comes from the query
    // string, and one the ledger does not know goes on to the reply files.
    Reply purchase(const RecordedRequest& request) const {
        const std::string order = formValue(request.queryPairs(), "ordersn");
        const auto payment = ledger_->findByOrder(order);
        if (!payment) return Reply::passToFiles();
        if (payment->paid) return depositEnvelope(1, "订单已支付");
        return depositEnvelope(0, "", DepositJson{{"tn", payment->paySn}});
    }

    Reply balance(const RecordedRequest& request) const {
        const DepositJson body = depositBody(request);
        const std::string uid = depositMember(body, "uid");
        if (!signMatches(depositMember(body, "sign"), uid)) return wrongSignReply();
        std::vector<StateStore::Row> orders;
        {
            // The rows are copied into a vector declared outside this block, so the transaction
            // has ended before the ledger is asked about the payments.
            StateStore::Transaction transaction(*state_);
            orders = transaction.query("SELECT key, json_extract(body, '$.fen') FROM records "
                                       "WHERE kind = ? AND json_extract(body, '$.uid') = ?",
                                       {std::string(kDepositKind), uid});
        }
        // A user without any recharge order gets the reply file's answer unchanged. One unpaid
        // order is enough to have the balance worked out here.
        if (orders.empty()) return Reply::passToFiles();
        std::int64_t recharged = 0;
        for (const auto& row : orders) {
            const auto payment = ledger_->findByOrder(row.text(0));
            // Only paid orders count. With 1250 fen from the file, paid orders of 5000 and 10000
            // and an unpaid one of 2000, the answer is made from 16250 fen.
            if (payment && payment->paid) recharged += row.integer(1);
        }
        const auto [fileFen, isOpen] = fileBalance(uid);
        return depositEnvelope(0, "", DepositJson{{"user_money", yuanOfFen(fileFen + recharged)}, {"isopen", isOpen}});
    }

private:
    std::filesystem::path userFolder() const { return dataDir_ / "host.old/POST/ucenter/user"; }
    std::filesystem::path orderFolder() const { return dataDir_ / "host.old/POST/ucenter/order"; }

    // The balance and pay-password flag the reply files give the user (its
    // own file, else the one every user gets).
    std::pair<std::int64_t, int> fileBalance(const std::string& uid) const {
        std::ifstream file(userFolder() / ("getdeposit@uid=" + uid + ".json"));
        // Opening again on the same stream works because a successful open clears the failure left
        // by the first attempt.
        if (!file) file.open(userFolder() / "getdeposit.json");
        if (!file) return {0, 0};
        std::stringstream text;
        text << file.rdbuf();
        const auto reply = DepositJson::parse(text.str(), nullptr, false);
        // The member is tested first because indexing a constant JSON object with a missing key is
        // undefined. Without "data" the value is null, and both lookups below then give empty
        // texts.
        const DepositJson data = reply.is_object() && reply.contains("data") ? reply["data"] : DepositJson();
        const auto fen = fenOfYuan(depositMember(data, "user_money"));
        const std::string open = depositMember(data, "isopen");
        // An unreadable amount counts as 0 fen, and a flag that does not start with a number
        // becomes 0.
        return {fen.value_or(0), open.empty() ? 0 : std::atoi(open.c_str())};
    }

    std::shared_ptr<PaymentLedger> ledger_;
    std::filesystem::path dataDir_;
    std::shared_ptr<StateStore> state_;
};

}  // namespace

void AccountDeposits::install(Server& server, std::shared_ptr<PaymentLedger> ledger,
                              const std::filesystem::path& dataDir) {
    // The deposits live where their payments do.
    auto state = ledger ? ledger->state() : server.state();
    // The ledger pointer is moved away here, so its state has to be fetched before this line. Each
    // handler below holds a shared pointer to the store and so keeps it alive.
    auto deposits = std::make_shared<DepositStore>(std::move(ledger), dataDir, std::move(state));
    server.handle("host.old", "POST", "/ucenter/order/createdeposit",
                  [deposits](const RecordedRequest& request) { return deposits->create(request); });
    server.handle("host.contentPlatform", "GET", "/pay/sandpay/purchase",
                  [deposits](const RecordedRequest& request) { return deposits->purchase(request); });
    server.handle("host.old", "POST", "/ucenter/user/getdeposit",
                  [deposits](const RecordedRequest& request) { return deposits->balance(request); });
}

}  // namespace backend
