#include "backend/AccountDeposits.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/Payments.h"
#include "backend/Server.h"

namespace backend {

namespace {

using DepositJson = nlohmann::ordered_json;

Reply depositEnvelope(int code, const std::string& message, DepositJson data = DepositJson::object()) {
    return Reply::json(DepositJson{{"errorCode", code}, {"errorMsg", message}, {"data", std::move(data)}}.dump());
}

std::string depositMember(const DepositJson& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

DepositJson depositBody(const RecordedRequest& request) {
    auto body = DepositJson::parse(request.body, nullptr, false);
    if (body.is_object()) return body;
    DepositJson form = DepositJson::object();
    for (const auto& [name, value] : request.formPairs()) form[name] = value;
    return form;
}

class DepositStore : public std::enable_shared_from_this<DepositStore> {
public:
    DepositStore(std::shared_ptr<PaymentLedger> ledger, std::filesystem::path dataDir)
        : ledger_(std::move(ledger)), dataDir_(std::move(dataDir)) {}

    Reply create(const RecordedRequest& request) {
        const DepositJson body = depositBody(request);
        const std::string uid = depositMember(body, "uid");
        if (uid.empty()) return depositEnvelope(1, "请先登录");
        // A user the reply files answer for (a refusal) keeps that answer.
        if (std::filesystem::exists(orderFolder() / ("createdeposit@uid=" + uid + ".json"))) {
            return Reply::passToFiles();
        }
        const auto fen = fenOfYuan(depositMember(body, "money"));
        if (!fen || *fen <= 0) return depositEnvelope(1, "充值金额不正确");
        std::string order;
        {
            std::lock_guard lock(mutex_);
            order = "D" + std::to_string(20261215000 + ++serial_);
            recharged_.try_emplace(uid, 0);
        }
        const std::string title = "账户充值 " + yuanOfFen(*fen) + "元";
        const std::weak_ptr<DepositStore> weak = weak_from_this();
        ledger_->open(order, title, *fen, [weak, uid, amount = *fen] {
            if (auto deposits = weak.lock()) deposits->credit(uid, amount);
        });
        return depositEnvelope(0, "", DepositJson{{"order_sn", order}, {"order_title", title}});
    }

    Reply purchase(const RecordedRequest& request) const {
        const std::string order = formValue(request.queryPairs(), "ordersn");
        const auto payment = ledger_->findByOrder(order);
        if (!payment) return Reply::passToFiles();
        if (payment->paid) return depositEnvelope(1, "订单已支付");
        return depositEnvelope(0, "", DepositJson{{"tn", payment->paySn}});
    }

    Reply balance(const RecordedRequest& request) const {
        const std::string uid = depositMember(depositBody(request), "uid");
        std::int64_t recharged = 0;
        {
            std::lock_guard lock(mutex_);
            const auto found = recharged_.find(uid);
            if (found == recharged_.end()) return Reply::passToFiles();
            recharged = found->second;
        }
        const auto [fileFen, isOpen] = fileBalance(uid);
        return depositEnvelope(0, "", DepositJson{{"user_money", yuanOfFen(fileFen + recharged)}, {"isopen", isOpen}});
    }

private:
    void credit(const std::string& uid, std::int64_t fen) {
        std::lock_guard lock(mutex_);
        recharged_[uid] += fen;
    }

    std::filesystem::path userFolder() const { return dataDir_ / "host.old/POST/ucenter/user"; }
    std::filesystem::path orderFolder() const { return dataDir_ / "host.old/POST/ucenter/order"; }

    // The balance and pay-password flag the reply files give the user (its
    // own file, else the one every user gets).
    std::pair<std::int64_t, int> fileBalance(const std::string& uid) const {
        std::ifstream file(userFolder() / ("getdeposit@uid=" + uid + ".json"));
        if (!file) file.open(userFolder() / "getdeposit.json");
        if (!file) return {0, 0};
        std::stringstream text;
        text << file.rdbuf();
        const auto reply = DepositJson::parse(text.str(), nullptr, false);
        const DepositJson data = reply.is_object() && reply.contains("data") ? reply["data"] : DepositJson();
        const auto fen = fenOfYuan(depositMember(data, "user_money"));
        const std::string open = depositMember(data, "isopen");
        return {fen.value_or(0), open.empty() ? 0 : std::atoi(open.c_str())};
    }

    std::shared_ptr<PaymentLedger> ledger_;
    std::filesystem::path dataDir_;
    mutable std::mutex mutex_;
    std::map<std::string, std::int64_t> recharged_;
    int serial_ = 0;
};

}  // namespace

void AccountDeposits::install(Server& server, std::shared_ptr<PaymentLedger> ledger,
                              const std::filesystem::path& dataDir) {
    auto deposits = std::make_shared<DepositStore>(std::move(ledger), dataDir);
    server.handle("host.old", "POST", "/ucenter/order/createdeposit",
                  [deposits](const RecordedRequest& request) { return deposits->create(request); });
    server.handle("host.contentPlatform", "GET", "/pay/sandpay/purchase",
                  [deposits](const RecordedRequest& request) { return deposits->purchase(request); });
    server.handle("host.old", "POST", "/ucenter/user/getdeposit",
                  [deposits](const RecordedRequest& request) { return deposits->balance(request); });
}

}  // namespace backend
