// Paying a merchant's order with the in-place payment client against the
// local backend's payment host and provider gateway: the cashier reads the
// order the host issued, the client settles it with the gateway, and the
// payment is paid where the merchant looks, on the server.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "backend/Payments.h"
#include "cashier_fixture.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Label.h"

using namespace cashier_test;

namespace {

class CashierSettlementTest : public CashierTest {
protected:
    void SetUp() override {
        CashierTest::SetUp();
        ledger = backend::Payments::install(server);
        answerPaySources(banksReply(std::string(kAlipaySource) + "," + kBankSource));
        sdk::AlipayClient::defaultService().setGatewayAddress(
            ServerSettings::value(ServerSettings::kPaymentGatewayHost));
    }

    // A coach order of 45.50 opened with the payment host, as the ticket
    // service does it.
    std::string openCoachPayment() {
        return ledger->open("CO202612200001", "汽车票 宁波北站-杭州", 4550, [this] { ++merchantTold; });
    }

    void confirmAndWaitForTheGateway(LMPayViewController& cashier) {
        ASSERT_TRUE(cashier.confirmView()->confirmBtn()->isEnabled()) << "确认支付 cannot be tapped";
        const std::size_t seen = server.requests().size();
        ASSERT_TRUE(ui::TouchDriver::tap(*cashier.confirmView()->confirmBtn()));
        // The purchase, then the gateway, each answered on the main loop.
        ASSERT_TRUE(server.waitForRequests(seen + 1, std::chrono::seconds(10)));
        ASSERT_TRUE(loop.runUntil([&] { return !sdk::AlipayClient::defaultService().orders().empty(); }));
        ASSERT_TRUE(loop.runUntil([&] {
            finishTransitions();
            return !delegate->results.empty() || shownAlert().has_value();
        }));
        finishTransitions();
    }

    std::shared_ptr<backend::PaymentLedger> ledger;
    int merchantTold = 0;
};

TEST_F(CashierSettlementTest, AnIssuedOrderShowsItsAmountAndIsPaidOnTheServerByTheClientsGateway) {
    const std::string paySn = openCoachPayment();
    auto cashier = startCashier(ledger->cashierToken(paySn));
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->confirmView()->moneyLabel()->text(), "45.5");
    EXPECT_EQ(cashier->confirmView()->titleLabel()->text(), "汽车票 宁波北站-杭州");
    ASSERT_NO_FATAL_FAILURE(confirmAndWaitForTheGateway(*cashier));

    EXPECT_EQ(delegate->results, (std::vector<long>{1}));
    EXPECT_EQ(delegate->cashierGoneWhenTold, (std::vector<bool>{true}));
    const auto payment = ledger->find(paySn);
    ASSERT_TRUE(payment);
    EXPECT_TRUE(payment->paid);
    EXPECT_EQ(payment->paidThrough, "alipay");
    EXPECT_EQ(merchantTold, 1) << "the merchant hears it from the ledger";
}

TEST_F(CashierSettlementTest, ARefusedPurchaseOrAnUnreachableGatewayPaysNothingAndTheCashierStays) {
    const std::string paySn = openCoachPayment();
    auto cashier = startCashier(ledger->cashierToken(paySn));
    ASSERT_TRUE(cashier);
    // Paid meanwhile elsewhere: the host refuses the purchase, the client
    // is never started and the cashier stays for the user to leave.
    ledger->settle(paySn, 4550, "web");
    const std::size_t seen = server.requests().size();
    ASSERT_TRUE(ui::TouchDriver::tap(*cashier->confirmView()->confirmBtn()));
    ASSERT_TRUE(server.waitForRequests(seen + 1, std::chrono::seconds(10)));
    ASSERT_TRUE(loop.runUntil([&] { return !cashier->isPurchasing(); }));
    finishTransitions();
    EXPECT_TRUE(sdk::AlipayClient::defaultService().orders().empty());
    EXPECT_TRUE(delegate->results.empty());
    EXPECT_EQ(shownCashier(), cashier);

    // The gateway down: Alipay's network error, nothing paid, the cashier stays.
    const std::string other = ledger->open("CO202612200002", "汽车票", 3800, nullptr);
    sdk::AlipayClient::defaultService().setGatewayAddress("http://gateway.payment.test/nowhere");
    cashier->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    delegate->results.clear();
    auto second = startCashier(ledger->cashierToken(other));
    ASSERT_TRUE(second);
    ASSERT_TRUE(ui::TouchDriver::tap(*second->confirmView()->confirmBtn()));
    ASSERT_TRUE(loop.runUntil([&] {
        loop.settle();
        return shownAlert().has_value();
    }));
    EXPECT_EQ(shownAlert()->second, "支付未完成！");
    EXPECT_FALSE(ledger->find(other)->paid);
    EXPECT_TRUE(delegate->results.empty());
}

}  // namespace
