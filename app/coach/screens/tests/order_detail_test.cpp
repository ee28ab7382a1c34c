/*
 * These tests open the coach order detail screen, and from it the mail and barcode screens, and
 * check labels, taps, requests, alerts and reloaded views. The order travels through the shared
 * bus_tickets_CoreMgr: a test stores it there and sets a flag that says where the detail gets its
 * data, then opens the module and makes the screen. The helpers either push the detail onto the
 * module's stack or present it in a stack of its own, and this decides which navigation controller
 * a test must ask for the top screen. Screen changes are followed by finish() before their result
 * is read.
 */
#include <gtest/gtest.h>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/screens/bus_tickets_ConfirmOrder_ViewController.h"
#include "app/coach/screens/bus_tickets_SaveBarcode_ViewController.h"
#include "app/coach/screens/bus_tickets_mailticket_ViewController.h"
#include "app/tickettabs/bus_tickets_TabBarViewController.h"
#include "coach_orders_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

class OrderDetailTest : public CoachOrdersTest {
protected:
    // Fills an order whose parts can be told apart on screen: one fare is 45.00 and two tickets
    // come to 90.00, so a label showing the wrong price fails its check. The travel number is left
    // to the caller because the ticket label and the barcode text both depend on it.
    static bus_tickets_order_center_orderdetail paidOrder(const std::string& travelNumber) {
        bus_tickets_order_center_orderdetail order;
        order.orderNumber = "CO7";
        order.fromSite = "宁波北站";
        order.destName = "杭州";
        order.startDate = "2099-01-01";
        order.startTime = "08:30";
        order.busNumber = "K1024";
        order.seatNumber = "3-4";
        order.gate = "5号检票口";
        order.ticketWindow = "2";
        order.ticketPwd = "836152";
        order.price = "45.00";
        order.totalPrice = "90.00";
        order.totalTicket = "2";
        order.travelNumber = travelNumber;
        order.status = 1;
        return order;
    }

    // The detail of an order chosen in the list, pushed in the module.
    std::shared_ptr<bus_tickets_ConfirmOrder_ViewController> shownDetail(const bus_tickets_order_center_orderdetail& order) {
        // The order and the flag go in before the module opens and the screen is made. With the
        // flag true the detail shows the selected order; the booking test sets it false and gets
        // its data from the order response and the ticket count instead.
        auto manager = bus_tickets_CoreMgr::instance();
        manager->setMySelectedOrderDetail(order);
        manager->setDealingMyOrderDetail(true);
        openModule();
        return pushed<bus_tickets_ConfirmOrder_ViewController>(
            ScreenTable::makeScreen("bus_tickets_ConfirmOrder_ViewController"), stack());
    }

    // The detail of a paid order as the payment screen shows it: in a
    // navigation stack of its own presented over the module.
    std::shared_ptr<bus_tickets_ConfirmOrder_ViewController> presentedDetail(
        const bus_tickets_order_center_orderdetail& order) {
        auto manager = bus_tickets_CoreMgr::instance();
        manager->setMySelectedOrderDetail(order);
        manager->setDealingMyOrderDetail(true);
        openModule();
        auto detail = std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(
            ScreenTable::makeScreen("bus_tickets_ConfirmOrder_ViewController", base::Dictionary{{"barTag", 1}}));
        // A failed cast returns null before anything is presented, so callers must assert the
        // result before using it.
        if (!detail) return nullptr;
        // The detail is the root of the new stack. Its navigationController() is therefore the
        // presented stack, and screens it opens are found there, not through the module's top().
        module->presentViewController(ui::NavigationController::create(detail), ui::Animated::No);
        finish();
        return detail;
    }

    // The mail screen opened from the detail, the address typed.
    std::shared_ptr<bus_tickets_mailticket_ViewController> shownMail(const std::string& address) {
        auto detail = shownDetail(paidOrder("DL2099010188000101"));
        // The mail button's own action, as a tap on it runs it.
        detail->onMailTicketClicked();
        finish();
        auto mail = std::dynamic_pointer_cast<bus_tickets_mailticket_ViewController>(top());
        // An ASSERT macro can't be used in a function that returns a value, so this is an EXPECT,
        // and the null check below keeps a failed opening from crashing here. The caller then
        // receives null.
        EXPECT_TRUE(mail);
        if (mail) mail->txtMail()->setText(address);
        return mail;
    }
};

}  // namespace

TEST_F(OrderDetailTest, TheDetailShowsTheChosenOrderAsATicketAndIsAGolden) {
    const std::string travelNumber = "DL209901018800001";  // 17 characters
    // The 17-character number loses its first five characters, DL209, in the barcode text and
    // keeps the last twelve, 901018800001. The ticket number label keeps all 17.
    auto detail = shownDetail(paidOrder(travelNumber));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->lblSubTitle()->text(), "宁波北站-杭州");
    EXPECT_EQ(detail->lblBusTime()->text(), "2099-01-01 08:30");
    // The seat text "3-4" is split at the hyphen and each part gets its own place in the label,
    // with the spacing given here.
    EXPECT_EQ(detail->lblSeats()->text(), "3号 4   号");
    EXPECT_EQ(detail->lblGate()->text(), "5号检票口");
    EXPECT_EQ(detail->getNumber()->text(), "2");
    EXPECT_EQ(detail->getMima()->text(), "836152");
    // This is the order's stored totalPrice, with its two decimals kept, and not the single fare
    // of 45.00.
    EXPECT_EQ(detail->lblTicketAmount()->text(), "90.00");
    EXPECT_EQ(detail->lblTicketCount()->text(), "2");
    EXPECT_EQ(detail->lblTicketNumber()->text(), travelNumber);
    EXPECT_EQ(detail->lblBarcode()->text(), "901018800001");
    ASSERT_TRUE(detail->imgViewBarcode()->image());
    EXPECT_TRUE(detail->showTabBar());
    EXPECT_TRUE(render::snapshotScreen("coach_order_detail", goldenOptions()));
}

TEST_F(OrderDetailTest, AShortTravelNumberIsTheWholeBarcodeAndAMissingOneIsASpace) {
    struct Case {
        std::optional<std::string> travelNumber;
        std::string label;
        std::string barcode;
    };
    // DL123456 has eight characters, fewer than the twelve a long number leaves, so nothing is cut
    // off. An absent number and an empty one give the same result: a single space in the ticket
    // label and an empty barcode text.
    const Case cases[] = {{"DL123456", "DL123456", "DL123456"}, {std::nullopt, " ", ""}, {"", " ", ""}};
    for (const auto& c : cases) {
        auto order = paidOrder("");
        // Set separately because paidOrder() takes a plain string, which can't express an absent
        // number.
        order.travelNumber = c.travelNumber;
        auto detail = shownDetail(order);
        EXPECT_EQ(detail->lblTicketNumber()->text(), c.label);
        EXPECT_EQ(detail->lblBarcode()->text(), c.barcode);
        // Each case opens a module of its own, so the one from this case is dropped before
        // shownDetail() opens the next.
        module.reset();
    }
}

TEST_F(OrderDetailTest, ScrolledToItsEndTheMailButtonTakesATapOverTheTabBar) {
    auto detail = shownDetail(paidOrder("DL2099010188000101"));
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->showTabBar());
    auto scroll = detail->mainScrollView();
    EXPECT_EQ(scroll->contentSize().height, 460) << "the base's content height";
    // The content must reach at least to the button's lower edge; otherwise scrolling to the end
    // would still leave part of the button out of reach.
    EXPECT_GE(scroll->contentSize().height, detail->btnMail()->frame().maxY());
    scroll->setContentOffset(scroll->maximumContentOffset());
    finish();
    // The tap goes through the touch driver and not straight to onMailTicketClicked(), since the
    // point is that the button can be reached at its scrolled position while the tab bar is shown.
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->btnMail()));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_mailticket_ViewController>(top()));
}

TEST_F(OrderDetailTest, FromThePaymentScreenThereIsNoTabBarAndTheBackButtonClosesIt) {
    bus_tickets_CoreMgr::instance()->setMySelectedOrderDetail(paidOrder("DL2099010188000101"));
    bus_tickets_CoreMgr::instance()->setDealingMyOrderDetail(true);
    openModule();
    // presentedDetail() isn't used here: this case also passes shareBool, and it needs the
    // presented navigation controller itself to find the back button in its bar.
    auto detail = std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(ScreenTable::makeScreen(
        "bus_tickets_ConfirmOrder_ViewController", base::Dictionary{{"shareBool", true}, {"barTag", 1}}));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->barTag(), 1);
    EXPECT_TRUE(detail->shareBool());
    EXPECT_FALSE(detail->showTabBar());
    auto presented = ui::NavigationController::create(detail);
    module->presentViewController(presented, ui::Animated::No);
    finish();
    EXPECT_EQ(detail->lblTicketNumber()->text(), "DL2099010188000101");
    // The detail is the root of the presented stack, so there is no earlier screen to pop to and
    // the back button has to dismiss the whole stack.
    auto back = ui::query::find<ui::Button>(presented->navigationBar(), "bus_tickets_back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(ui::TouchDriver::tap(*back));
    finish();
    // Just one level may close. The module no longer presents anything, while the root still
    // presents the module.
    EXPECT_FALSE(module->presentedViewController());
    EXPECT_TRUE(root->presentedViewController()) << "the module stays";
}

TEST_F(OrderDetailTest, OnTheBookingRoadTheAmountIsTheExactFareTimesTheCount) {
    auto manager = bus_tickets_CoreMgr::instance();
    manager->setDealingMyOrderDetail(false);
    manager->setCurrentOrderedTickeCount(2);  // of the coach at 45.5
    // The response is given no travel number, price or departure. The amount has to be worked out,
    // 2 × 45.5 = 91, and is shown without decimals, unlike the stored "90.00" of a selected order.
    bus_tickets_orderticketresponse answer;
    answer.orderNumber = "OP88";
    answer.gate = "7";
    answer.seatNumber = "11-12";
    manager->setCurrentOrderResponse(answer);
    openModule();
    auto detail = pushed<bus_tickets_ConfirmOrder_ViewController>(bus_tickets_ConfirmOrder_ViewController::create(),
                                                                   stack());
    EXPECT_EQ(detail->lblTicketAmount()->text(), "91");
    EXPECT_EQ(detail->lblTicketCount()->text(), "2");
    EXPECT_EQ(detail->lblSeats()->text(), "11号 12   号");
    EXPECT_EQ(detail->lblTicketNumber()->text(), " ") << "the operator gave no travel number";
    EXPECT_EQ(detail->lblBarcode()->text(), "");
    EXPECT_EQ(detail->orderDetail()->orderNumber, "OP88");
    // None of the fields set in the answer holds a departure, so this text comes from the state
    // prepared before the test.
    EXPECT_EQ(detail->lblBusTime()->text(), "2024-03-01 08:30");
}

// ---- mail ----

TEST_F(OrderDetailTest, AnUnloadedDetailLetsItsViewsGoAndShowsTheSameOrderWhenShownAgain) {
    auto detail = presentedDetail(paidOrder("DL209901018800001"));
    ASSERT_TRUE(detail);
    // Holding the old label keeps its address from being used again, so the inequality checked
    // after the reload proves that a new label was built.
    const auto oldRoute = detail->lblSubTitle();

    // Under the mail screen, the detail's view goes at a memory warning;
    // the core manager has moved on to another order meanwhile.
    detail->onMailTicketClicked();
    finish();
    // The second order differs in both its number and its departure station. A detail that read
    // the manager again on reloading would show 宁波南站 and the number ending in 2, and fail the
    // checks below.
    auto other = paidOrder("DL209901018800002");
    other.fromSite = "宁波南站";
    bus_tickets_CoreMgr::instance()->setMySelectedOrderDetail(other);
    // The detail is covered by the mail screen at this moment, which is why its view can be
    // unloaded. Its outlets must become null with it, or they would keep pointing at views of the
    // discarded tree.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(detail->isViewLoaded());
    EXPECT_FALSE(detail->mainScrollView());
    EXPECT_FALSE(detail->lblSubTitle());
    EXPECT_FALSE(detail->lblTicketNumber());
    EXPECT_FALSE(detail->imgViewBarcode());
    EXPECT_FALSE(detail->btnMail());

    // Popping the mail screen makes the detail visible again, and its view is loaded a second
    // time.
    detail->navigationController()->popViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(detail->lblSubTitle());
    EXPECT_NE(detail->lblSubTitle(), oldRoute);
    EXPECT_EQ(detail->lblSubTitle()->text(), "宁波北站-杭州") << "the order first chosen";
    EXPECT_EQ(detail->lblTicketNumber()->text(), "DL209901018800001");
    ASSERT_TRUE(detail->imgViewBarcode()->image());
    // A tap on the new picture shows that the reloaded view is wired up again as well as filled.
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->imgViewBarcode()));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_SaveBarcode_ViewController>(
        detail->navigationController()->topViewController()));
}

TEST_F(OrderDetailTest, TheMailAndBarcodeScreensLetTheirOutletsGoAndFillNewOnesWhenShownAgain) {
    auto detail = presentedDetail(paidOrder("DL2099010188000101"));
    ASSERT_TRUE(detail);
    // This local name hides the stack() used by other tests and means the presented stack that
    // holds the detail.
    auto stack = detail->navigationController();
    // The cover is presented over the stack, not pushed onto it, so the screen under test stays
    // its top controller and uncovering it is a plain dismissal.
    const auto coverAndWarn = [&] {
        // Covered by another screen, the top screen's view goes at a memory warning.
        stack->presentViewController(ui::ViewController::create(), ui::Animated::No);
        ui::ViewController::simulateMemoryWarning();
    };
    const auto uncover = [&] {
        stack->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    };

    detail->onMailTicketClicked();
    finish();
    auto mail = std::dynamic_pointer_cast<bus_tickets_mailticket_ViewController>(stack->topViewController());
    ASSERT_TRUE(mail);
    coverAndWarn();
    ASSERT_FALSE(mail->isViewLoaded());
    EXPECT_FALSE(mail->lblTicketNumber());
    EXPECT_FALSE(mail->txtMail());
    EXPECT_FALSE(mail->btnSend());
    EXPECT_FALSE(mail->imgSpinner());
    uncover();
    ASSERT_TRUE(mail->lblTicketNumber());
    EXPECT_EQ(mail->lblTicketNumber()->text(), "DL2099010188000101");
    EXPECT_EQ(mail->lblTicketAmount()->text(), "45.00");

    // The mail screen is popped first so that the barcode screen is opened from the detail, as a
    // user would reach it.
    stack->popViewControllerAnimated(ui::Animated::No);
    finish();
    detail->onBarcodeClicked();
    finish();
    auto barcode = std::dynamic_pointer_cast<bus_tickets_SaveBarcode_ViewController>(stack->topViewController());
    ASSERT_TRUE(barcode);
    coverAndWarn();
    ASSERT_FALSE(barcode->isViewLoaded());
    EXPECT_FALSE(barcode->imgViewbarcode());
    EXPECT_FALSE(barcode->lblRoute());
    EXPECT_FALSE(barcode->btnSave());
    uncover();
    ASSERT_TRUE(barcode->lblRoute());
    EXPECT_EQ(barcode->lblRoute()->text(), "宁波北站-杭州");
    EXPECT_TRUE(barcode->imgViewbarcode()->image());
}

TEST_F(OrderDetailTest, MailAddressesAreCheckedAsAWhole) {
    // The accepted addresses have dots, plus, underscore, percent and hyphen before the @, and
    // endings of two and three letters. Endings of one and five letters are refused, as is a space
    // inside, after or before the address, which a check for a mere partial match would let
    // through.
    const std::pair<const char*, bool> cases[] = {
        {"li@qq.cn", true},          {"zhang.san+bus@mail.example.com", true}, {"a_b%c-d@x-y.org", true},
        {"liqq.cn", false},          {"li@qq.c", false},                       {"li@qq.abcde", false},
        {"li @qq.cn", false},        {"li@qq.cn ", false},                     {" li@qq.cn", false},
        {"", false},                 {"li@qq", false},                         {"李@qq.cn", false}};
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(bus_tickets_mailticket_ViewController::isMailAddress(address), valid) << address;
    }
}

TEST_F(OrderDetailTest, TheMailScreenShowsOneTicketsFareAndABadAddressSendsNothing) {
    auto mail = shownMail("li@qq");
    ASSERT_TRUE(mail);
    EXPECT_FALSE(mail->showTabBar());
    EXPECT_EQ(mail->lblTicketNumber()->text(), "DL2099010188000101");
    EXPECT_EQ(mail->lblTicketAmount()->text(), "45.00") << "one ticket's fare";
    EXPECT_EQ(mail->lblTicketCount()->text(), "2");
    tap(mail->btnSend());
    EXPECT_EQ(takeAlert(), bus_tickets_mailticket_ViewController::kBadAddress);
    // No request at all means that the address is checked before anything is sent, not after a
    // refusal by the server.
    EXPECT_TRUE(requestsFor("/serviceapi/coach/order/sendmail").empty());
}

TEST_F(OrderDetailTest, TheMailNamesTheShownOrderSuccessPopsAndFailureStays) {
    // The recorded number must match the one paidOrder() gives, since the mail request names the
    // order by it.
    recordOrder("CO7", 1);
    auto mail = shownMail("li@qq.cn");
    tap(mail->btnSend());
    EXPECT_EQ(alertAfterWork(), bus_tickets_mailticket_ViewController::kSent);
    const auto sent = requestsFor("/serviceapi/coach/order/sendmail");
    ASSERT_EQ(sent.size(), 1u);
    // The body is form encoded, so the @ of the address appears as %40. Each pair is looked for
    // separately, which leaves their order free.
    for (const char* pair : {"order_id=CO7", "uid=8801", "email=li%40qq.cn"}) {
        EXPECT_NE(sent.front().body.find(pair), std::string::npos) << pair << " in " << sent.front().body;
    }
    closeAlerts();
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(top())) << "success pops";

    // From here on the same path answers with status 0. The reply itself arrives normally, so the
    // screen has to judge success by the status in the body.
    server.route("host.new", "POST", "/serviceapi/coach/order/sendmail",
                 backend::Reply::json(R"({"status":0,"msg":"发送失败","data":{}})"));
    std::dynamic_pointer_cast<bus_tickets_ConfirmOrder_ViewController>(top())->onMailTicketClicked();
    finish();
    auto again = std::dynamic_pointer_cast<bus_tickets_mailticket_ViewController>(top());
    again->txtMail()->setText("li@qq.cn");
    tap(again->btnSend());
    EXPECT_EQ(alertAfterWork(), bus_tickets_mailticket_ViewController::kNotSent);
    closeAlerts();
    finish();
    // The same controller object must still be on top, with no pop and no new mail screen.
    EXPECT_EQ(top(), again) << "failure stays for another try";
}

// ---- barcode ----

TEST_F(OrderDetailTest, TheBarcodeScreenSavesThePictureAndSaysWhenItCouldNotAndIsAGolden) {
    auto detail = shownDetail(paidOrder("DL209901018800001"));
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->imgViewBarcode()));
    finish();
    auto barcode = std::dynamic_pointer_cast<bus_tickets_SaveBarcode_ViewController>(top());
    ASSERT_TRUE(barcode);
    EXPECT_TRUE(barcode->hidesBottomBarWhenPushed());
    EXPECT_EQ(barcode->lblRoute()->text(), "宁波北站-杭州");
    // The barcode screen shows the same shortened text as the detail, for the same 17-character
    // number.
    EXPECT_EQ(barcode->lblBarcode()->text(), "901018800001");
    ASSERT_TRUE(barcode->imgViewbarcode()->image());
    EXPECT_EQ(barcode->footView()->frame().size, ui::Size(320, 44));
    EXPECT_TRUE(render::snapshotScreen("coach_barcode", goldenOptions()));

    tap(barcode->btnSave());
    EXPECT_EQ(alertAfterWork(), bus_tickets_SaveBarcode_ViewController::kSaved);
    EXPECT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);
    // The first alert is closed before the second save, so that the next alert read belongs to the
    // refused one.
    closeAlerts();

    media::PhotoAlbum::setAuthorizationStatus(media::AuthorizationStatus::Denied);
    tap(barcode->btnSave());
    EXPECT_EQ(alertAfterWork(), bus_tickets_SaveBarcode_ViewController::kNotSaved);
    // The count is still 1 from the first save, so the denied attempt added no picture.
    EXPECT_EQ(media::PhotoAlbum::savedFiles().size(), 1u);
}
