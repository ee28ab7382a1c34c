/*
 * Serves the mall's order and result pages on top of the payment ledger. Opening the order page
 * creates an order number and its payment, then offers a link that hands the payment's token to
 * the app. The return address given to the ledger leads to the result page, which looks the
 * payment up by order number. Both handlers share one MallOrders, which keeps nothing but the
 * ledger.
 */
#include "backend/MallShop.h"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/Payments.h"
#include "backend/Server.h"
#include "backend/StateStore.h"

namespace backend {

namespace {

using MallJson = nlohmann::ordered_json;

constexpr const char* kMallRole = "host.mall";
constexpr const char* kMallAddress = "http://mall.quvimarsk.test";

struct MallGoods {
    const char* id;
    const char* name;
    // The price in fen, a hundredth of a yuan, so amounts stay whole numbers: 1800 is 18 yuan.
    std::int64_t fen;
};
constexpr MallGoods kGoods[] = {{"1", "宁波汤圆 一袋", 1800}, {"7", "奉化水蜜桃 一箱", 8800}};

// A mallPage-to-app request of the mall's bridge.
std::string bridgeAddress(const std::string& action, const MallJson& params) {
    // The JSON is percent-encoded because its quotes would otherwise end the href attribute it is
    // put in. The ordered JSON type keeps "action" ahead of "params".
    return "/action.php?data=" + percentEncode(MallJson{{"action", action}, {"params", params}}.dump());
}

std::string mallPage(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><link rel=\"stylesheet\" href=\"/mobile/style.css\"></head>\n<body>\n" + body +
           "<p class=\"mall-links\"><a href=\"/mobile/index.php\">返回来此购</a> <a href=\"" +
           bridgeAddress("close", MallJson::object()) + "\">关闭</a></p>\n</body></html>\n";
}

class MallOrders : public std::enable_shared_from_this<MallOrders> {
public:
    explicit MallOrders(std::shared_ptr<PaymentLedger> ledger) : ledger_(std::move(ledger)) {}

    // Each load of this page makes a new order, even for the same goods; nothing looks for an
    // earlier one.
    Reply order(const RecordedRequest& request) {
        const std::string id = formValue(request.queryPairs(), "goods");
        const MallGoods* goods = nullptr;
        // Ids are compared as text, so "1" is found but "01" or a missing parameter is not.
        for (const auto& item : kGoods) {
            if (id == item.id) goods = &item;
        }
        // Turned away before the transaction starts, so unknown goods use up no order number.
        if (!goods) return Reply::html(mallPage("商品不存在", "<p>商品不存在。</p>\n"), 404);
        const std::string title = std::string("来此购 ") + goods->name;
        // The order's number and its payment are kept in one transaction.
        StateStore::Transaction transaction(*ledger_->state());
        // The "M" is part of the number: the ledger stores it so, and result() looks it up in that
        // form.
        const std::string orderNumber = "M" + std::to_string(transaction.next("mall_order", 20261215001));
        const std::string paySn =
            ledger_->open(transaction, orderNumber, title, goods->fen, nullptr, returnAddressFor(orderNumber));
        transaction.commit();
        // Asked for after the commit, when the payment the token stands for is already stored.
        const std::string token = ledger_->cashierToken(paySn);
        return Reply::html(
            mallPage("订单确认", "<h1>订单确认</h1>\n<p class=\"mall-order\">订单号：" + orderNumber + "</p>\n<p>" +
                                     goods->name + "</p>\n<p class=\"mall-amount\">应付金额：¥" +
                                     yuanOfFen(goods->fen) + "</p>\n<p><a href=\"" +
                                     bridgeAddress("pay", MallJson{{"tn", token}}) + "\">去支付</a></p>\n"));
    }

    // Reads the payment afresh on each load, so reloading the page shows a payment made in the
    // meantime. It changes nothing in the ledger.
    Reply result(const RecordedRequest& request) const {
        const std::string orderNumber = formValue(request.queryPairs(), "order_sn");
        const auto payment = ledger_->findByOrder(orderNumber);
        // Leaves before the order number is used in a page; below this point it is one the ledger
        // has found.
        if (!payment)
            return Reply::html(mallPage("支付结果", "<h1>支付结果</h1>\n<p class=\"mall-state\">订单不存在。</p>\n"));
        const std::string state = payment->paid ? "支付成功，订单已付款。" : "订单尚未支付。";
        return Reply::html(mallPage(
            "支付结果", "<h1>支付结果</h1>\n<p class=\"mall-state\">" + state +
                            "</p>\n<p class=\"mall-order\">订单号：" + orderNumber + "</p>\n<p>" + payment->title +
                            "</p>\n<p class=\"mall-amount\">金额：¥" + yuanOfFen(payment->fen) + "</p>\n"));
    }

private:
    static std::string returnAddressFor(const std::string& orderNumber) {
        // The path and "order_sn" must match the route in install() and the parameter result()
        // reads. The order number is "M" and digits, so it needs no encoding here.
        return std::string(kMallAddress) + "/mobile/respond.php?order_sn=" + orderNumber;
    }

    std::shared_ptr<PaymentLedger> ledger_;
};

}  // namespace

void MallShop::install(Server& server, std::shared_ptr<PaymentLedger> ledger) {
    // The handlers' copies of this pointer keep the shop, and through it the ledger, alive after
    // install() returns.
    auto shop = std::make_shared<MallOrders>(std::move(ledger));
    server.handle(kMallRole, "GET", "/mobile/flow.php",
                  [shop](const RecordedRequest& request) { return shop->order(request); });
    server.handle(kMallRole, "GET", "/mobile/respond.php",
                  [shop](const RecordedRequest& request) { return shop->result(request); });
}

}  // namespace backend
