/*
 * Follows payments over HTTP from a merchant's order to its settlement and back to the merchant's
 * view of the order. Coach tickets, the mall and account deposits share one payment ledger on the
 * test's server. A test places an order, obtains a payment number for it, settles that payment
 * through a gateway, the web page or the ledger itself, and then asks the merchant what it now
 * shows. Orders must stay unpaid until that settlement, whatever else was requested or claimed
 * before. Amounts appear as yuan text on the outside and as whole fen inside, and the last test
 * fixes the conversion between the two.
 */
#include "backend/Payments.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "backend/AccountDeposits.h"
#include "backend/Authcode.h"
#include "backend/CoachTickets.h"
#include "backend/MallShop.h"
#include "backend/RequestSign.h"
#include "backend/Server.h"
#include "backend/tests/TestClient.h"

namespace {

using PayJson = nlohmann::json;

class PaymentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first, because it returns the ledger that the three merchants below are
        // given. The fixture keeps it as well, so tests can look up or settle a payment without a
        // request.
        ledger = backend::Payments::install(server);
        backend::CoachTickets::install(server, ledger);
        backend::MallShop::install(server, ledger);
        backend::AccountDeposits::install(server, ledger, backend::defaultDataDir());
        ASSERT_TRUE(server.start()) << server.lastError();
    }

    testclient::CurlResult send(const std::string& url, const std::string& method, const std::string& body,
                                const char* type) {
        testclient::CurlRequest request;
        request.url = url;
        request.method = method;
        request.body = body;
        // `type` may be null, as it is for get(); no Content-Type header is set then.
        if (type) request.headers = {std::string("Content-Type: ") + type};
        return testclient::fetch(server.port(), request);
    }
    PayJson postJson(const std::string& url, const PayJson& body) {
        // With these arguments a body that is not JSON gives a discarded value instead of throwing
        // from the parser.
        return PayJson::parse(send(url, "POST", body.dump(), "application/json").body, nullptr, false);
    }
    PayJson postForm(const std::string& url, const std::string& form) {
        return PayJson::parse(send(url, "POST", form, "application/x-www-form-urlencoded").body, nullptr, false);
    }
    std::string get(const std::string& url) { return send(url, "GET", "", nullptr).body; }

    static PayJson decoded(const std::string& text) {
        // Text that the cashier key does not decode becomes a JSON null, and decoded text that is
        // not JSON becomes a discarded value. Neither is an object, so is_object() tells a
        // readable token from both.
        const auto plain = backend::authcode::decode(text, backend::kCashierTokenKey);
        return plain ? PayJson::parse(*plain, nullptr, false) : PayJson();
    }

    // A coach order of two 45.50 tickets placed for the user "u1".
    std::string placeCoachOrder() {
        // The passenger has to be created before the order, which refers to them by the id
        // returned here.
        const auto passenger = postJson("http://api.quvimarsk.test/coach/main/addContacts",
                                        {{"uid", "u1"}, {"name", "张三"}, {"cardno", "x"}, {"mobile", "1"}});
        const auto order =
            postJson("http://api.quvimarsk.test/serviceapi/coach/confirmOrder", {{"uid", "u1"},
                                                                                 {"contacts", passenger["data"]["id"]},
                                                                                 {"reachstationName", "杭州"},
                                                                                 {"departdate", "2026-12-20"},
                                                                                 {"schedulecode", "K1024"},
                                                                                 {"seatnum", "2"}});
        return order["data"]["ordersn"];
    }
    int coachOrderState(const std::string& number) {
        // The tests expect 0 as long as the order is unpaid and 1 once its payment is settled.
        return postJson("http://api.quvimarsk.test/pay/main/coachorder", {{"ordersn", number}})["data"]["state"];
    }
    // The purchase the cashier asks for, decoded.
    PayJson purchase(const std::string& paySn, const std::string& source) {
        // Request and reply are both wrapped with the cashier key: the question is encoded here
        // and the answer decoded below. In these tests the source "2" opens the Alipay SDK and
        // "11" the web page.
        const std::string data = backend::authcode::encode(PayJson{{"pay_sn", paySn}, {"pay_source", source}}.dump(),
                                                           backend::kCashierTokenKey);
        const auto reply = postJson("http://pay.quvimarsk.test:8090/payment_mobile/order/purchase", {{"data", data}});
        // A refusal is returned as it came, not decoded, so that callers can read its errorMsg.
        if (reply["errorCode"] != 0) return reply;
        return decoded(reply["data"]["data"]);
    }
    static std::string formEscaped(const std::string& text) {
        std::string out;
        // The bytes have to be unsigned: those of UTF-8 text lie above 127, and std::isalnum is
        // undefined for the negative values a plain char could give.
        for (const unsigned char c : text) {
            char hex[4];
            // Everything but letters and digits is escaped, "=" as %3D and a double quote as %22
            // for instance, so an order text with its own pairs stays a single form value. The
            // buffer holds exactly "%", two digits and the closing zero.
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(hex);
        }
        return out;
    }

    backend::Server server;
    std::shared_ptr<backend::PaymentLedger> ledger;
};

TEST_F(PaymentsTest, a_coach_order_is_paid_only_when_the_alipay_gateway_settles_its_signed_order_text) {
    const std::string number = placeCoachOrder();
    const auto tokenReply =
        postJson("http://api.quvimarsk.test/pay/norvektpay/purchase", {{"ordersn", number}, {"ordertitle", "汽车票"}});
    ASSERT_EQ(tokenReply["errorCode"], 0);
    // The token is what the application hands to the cashier, so it is read with the cashier's
    // key, the way the cashier itself would.
    const PayJson token = decoded(tokenReply["data"]["tn"]);
    ASSERT_TRUE(token.is_object()) << "the cashier cannot read the coach order's token";
    EXPECT_EQ(token["total_amount"], 9100) << "two tickets of 45.50 in fen";
    EXPECT_EQ(token["order_title"], "汽车票 宁波北站-杭州");
    const std::string paySn = token["pay_sn"];

    const PayJson alipay = purchase(paySn, "2");
    ASSERT_EQ(alipay["open_type"], "SDK");
    const std::string order = alipay["created_data"];
    EXPECT_NE(order.find("total_fee=\"91.00\""), std::string::npos) << order;
    EXPECT_EQ(coachOrderState(number), 0) << "nothing is paid before the gateway says so";

    // An order text changed on its way (a smaller amount) is refused and pays nothing.
    std::string cheaper = order;
    // Nothing but the amount is changed. The rest of the text, still made for 91.00, no longer
    // agrees with it.
    cheaper.replace(cheaper.find("91.00"), 5, "0.01");
    EXPECT_EQ(postForm("http://gateway.payment.test/alipay/pay", "order=" + formEscaped(cheaper))["resultStatus"],
              "4000");
    EXPECT_EQ(coachOrderState(number), 0);

    const auto paid = postForm("http://gateway.payment.test/alipay/pay", "order=" + formEscaped(order));
    EXPECT_EQ(paid["resultStatus"], "9000");
    EXPECT_EQ(coachOrderState(number), 1) << "the gateway's settlement pays the coach order";
    // Paid once: a second settlement and a new purchase are refused.
    EXPECT_EQ(postForm("http://gateway.payment.test/alipay/pay", "order=" + formEscaped(order))["memo"], "订单已支付");
    EXPECT_EQ(purchase(paySn, "2")["errorMsg"], "订单已支付");
}

TEST_F(PaymentsTest, unionpay_and_the_web_page_settle_the_payment_they_name_and_unknown_ones_are_refused) {
    const std::string number = placeCoachOrder();
    const auto tn = postJson("http://api.quvimarsk.test/pay/sandpay/purchase", {{"ordersn", number}})["data"]["tn"];
    // The number names no payment in the ledger. The gateway has to say so and leave the coach
    // order as it was.
    EXPECT_EQ(postForm("http://gateway.payment.test/unionpay/pay", "tn=P999999&mode=00")["result"], "fail");
    EXPECT_EQ(coachOrderState(number), 0);
    EXPECT_EQ(
        postForm("http://gateway.payment.test/unionpay/pay", "tn=" + tn.get<std::string>() + "&mode=00")["result"],
        "success");
    EXPECT_EQ(coachOrderState(number), 1);

    const std::string mallPage = get("http://mall.quvimarsk.test/mobile/flow.php?goods=1");
    const auto start = mallPage.find("M2026");
    ASSERT_NE(start, std::string::npos) << mallPage;
    // The order number is cut out of the page by its form: it begins with "M2026" and is 12
    // characters long. If the mall numbers its orders differently, this cut and the one in the
    // next test have to change with it.
    const std::string mallOrder = mallPage.substr(start, 12);
    // The payment is already in the ledger once the mall page has been served, before any cashier
    // asks for it.
    const auto payment = ledger->findByOrder(mallOrder);
    ASSERT_TRUE(payment);
    const PayJson web = purchase(payment->paySn, "11");
    ASSERT_EQ(web["open_type"], "WEB");
    EXPECT_NE(get(web["created_data"]).find("确认付款"), std::string::npos);
    const std::string confirmed =
        get("http://pay.quvimarsk.test:8090/payment_mobile/web/confirm?pay_sn=" + payment->paySn);
    // The searched text is percent-encoded JSON: %22 is a double quote and %3A a colon, so it
    // reads "status":"success".
    EXPECT_NE(confirmed.find("%22status%22%3A%22success%22"), std::string::npos) << confirmed;
    EXPECT_EQ(purchase("P999999", "2")["errorMsg"], "订单不存在");
}

TEST_F(PaymentsTest, the_malls_result_page_shows_the_ledgers_state_whatever_the_application_reports_and_a_way_out) {
    const std::string mallPage = get("http://mall.quvimarsk.test/mobile/flow.php?goods=7");
    EXPECT_NE(mallPage.find("¥88.00"), std::string::npos);
    const std::string mallOrder = mallPage.substr(mallPage.find("M2026"), 12);
    const auto payment = ledger->findByOrder(mallOrder);
    ASSERT_TRUE(payment);
    // The cashier token carries the address of the mall's result page, including the order number
    // that the page needs to look up the state.
    EXPECT_EQ(decoded(ledger->cashierToken(payment->paySn))["app_syn_url"],
              "http://mall.quvimarsk.test/mobile/respond.php?order_sn=" + mallOrder);

    const std::string claimed =
        get("http://mall.quvimarsk.test/mobile/respond.php?order_sn=" + mallOrder + "&transStatus=success");
    EXPECT_NE(claimed.find("订单尚未支付"), std::string::npos) << "the application's word pays nothing";
    EXPECT_NE(claimed.find("返回来此购"), std::string::npos);
    // Percent-encoded as well: "close" in double quotes.
    EXPECT_NE(claimed.find("%22close%22"), std::string::npos);

    // Settles directly on the ledger, without a gateway, for the full amount the payment was
    // opened with.
    ASSERT_EQ(ledger->settle(payment->paySn, payment->fen, "alipay"), backend::PaymentLedger::Settlement::Paid);
    // The opposite claim to the one above: the address says cancelled while the ledger says paid,
    // and the ledger has to win again.
    EXPECT_NE(get("http://mall.quvimarsk.test/mobile/respond.php?order_sn=" + mallOrder + "&transStatus=cancel")
                  .find("支付成功"),
              std::string::npos);
    // Goods the mall does not have must give a page without the button that leads to payment.
    EXPECT_EQ(get("http://mall.quvimarsk.test/mobile/flow.php?goods=99").find("去支付"), std::string::npos);
}

// A recharge is taken up to the largest amount the screen's account takes
// at once; past it, or not signed by its user, nothing is created.
TEST_F(PaymentsTest, a_deposit_above_the_largest_amount_offered_or_wrongly_signed_is_refused) {
    // The signature covers the user and the amount as written, joined without a separator: "u9"
    // and "50" are signed as "u950". Leaving `sign` out gives the matching one, so the refusals
    // below are about the amount alone.
    const auto deposit = [&](const std::string& money, std::string sign = {}) {
        if (sign.empty()) sign = backend::requestSign("u9" + money);
        return postJson("http://old.quvimarsk.test/ucenter/order/createdeposit",
                        {{"uid", "u9"}, {"money", money}, {"sign", sign}});
    };
    struct Case {
        const char* money;
        int errorCode;
        const char* message;
    };
    // The limit itself is allowed: 1000.01 is refused here, while "1000" is accepted further down.
    // Zero and negative amounts get a message of their own.
    const Case refused[] = {
        {"1000000000", 1, "单次充值金额不能超过 1000.00 元"},
        {"1000.01", 1, "单次充值金额不能超过 1000.00 元"},
        {"0", 1, "充值金额不正确"},
        {"-5", 1, "充值金额不正确"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.money);
        const auto reply = deposit(c.money);
        EXPECT_EQ(reply["errorCode"], c.errorCode);
        EXPECT_EQ(reply["errorMsg"], c.message);
    }
    // The same amount in another spelling: "50" is sent but "50.00" was signed. The signature is
    // compared against the text sent, not its value, so it does not match.
    EXPECT_EQ(deposit("50", backend::requestSign("u950.00"))["errorCode"], 1002);
    const auto balance = [&] {
        const auto reply = postJson("http://old.quvimarsk.test/ucenter/user/getdeposit",
                                    {{"uid", "u9"}, {"sign", backend::requestSign("u9")}});
        // A balance that cannot be read as an amount becomes -1, which the check below tells from
        // an empty account.
        return backend::fenOfYuan(reply["data"]["user_money"].get<std::string>()).value_or(-1);
    };
    const auto before = balance();
    ASSERT_GE(before, 0);

    // A payment is opened for both recharges but only the one of 50 yuan is settled. The balance
    // must therefore grow by 5000 fen; if the open one counted too, it would grow by 105000.
    for (const char* money : {"1000", "50"}) {
        const auto order = deposit(money);
        ASSERT_EQ(order["errorCode"], 0) << order.dump();
        const auto tn = get("http://content.quvimarsk.test/pay/sandpay/purchase?ordersn=" +
                            order["data"]["order_sn"].get<std::string>());
        if (std::string(money) == "50") {
            const std::string number = PayJson::parse(tn)["data"]["tn"];
            EXPECT_EQ(postForm("http://gateway.payment.test/unionpay/pay", "tn=" + number + "&mode=00")["result"],
                      "success");
        }
    }
    EXPECT_EQ(balance(), before + 5000)
        << "only the paid recharge counts";
}

TEST(PaymentAmounts, yuan_texts_read_as_fen_and_back) {
    // One decimal counts as tens of fen, so "45.5" is 4550. A third decimal is accepted when it is
    // zero, as in "45.500", but "45.505" would need half a fen and gives no value, as do empty
    // text and text with a letter in it.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"45.5", 4550},           {"45.50", 4550},    {"45", 4500},         {"0.01", 1},
        {"45.505", std::nullopt}, {"", std::nullopt}, {"4a", std::nullopt}, {"45.500", 4550}};
    for (const auto& [text, fen] : cases) EXPECT_EQ(backend::fenOfYuan(text), fen) << text;
    EXPECT_EQ(backend::yuanOfFen(9100), "91.00");
    // Amounts below one yuan keep the leading zero, and the fen are padded to two digits.
    EXPECT_EQ(backend::yuanOfFen(5), "0.05");
}

}  // namespace
