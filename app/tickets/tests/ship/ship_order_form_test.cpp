/*
 * Drives the ship order form as a user would and checks its labels, its toasts and the order it
 * sends. Each test opens a form through the shared fixture, picks a collector and passengers by
 * list index where it needs them, and then submits, deletes a row or opens the address book.
 * Requests and screen changes finish only when the test runs the loop, so checks on request bodies
 * and on the top screen come after settleRequests or finishTransitions. The two "please choose"
 * toasts need no such wait, because they appear within submitOrder itself.
 */
#include <gtest/gtest.h>

#include "app/account/signin/NewLoginViewController.h"
#include "app/tickets/ship/QVPassengerTableViewCell.h"
#include "platform/foundation/FileManager.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "ship_order_fixture.h"

using namespace ship_test;

namespace {

// The helpers hold no state. deletePassenger reports by its result, since an ASSERT inside a
// helper would end only the helper and let the test run on.
class ShipOrderFormTest : public ShipOrderTest {
protected:
    // The passenger row's delete button, tapped.
    bool deletePassenger(QVShipSpaceOrderViewController& form, long row) {
        // Passengers are section 0 of the table and the collector is section 1. A null cell, or
        // one of another class, makes the cast null, and the && below then answers false without
        // touching the button.
        auto cell = std::dynamic_pointer_cast<QVPassengerTableViewCell>(
            form.shipTicketOrderT()->cellForRowAtIndexPath({0, row}));
        return cell && ui::TouchDriver::tap(*cell->deleteButton());
    }

    // A contact with the phone numbers, on the device.
    static std::shared_ptr<sdk::Person> savedContact(const std::vector<std::string>& phones) {
        // The numbers keep the order of the phones given, so a test can name one by its position:
        // with {"138-0000-1111", "010-123-4567"}, 1 is the shorter one.
        auto person = sdk::Person::create();
        person->setValue(sdk::PersonProperty::LastName, "吴");
        person->setValue(sdk::PersonProperty::FirstName, "岸");
        sdk::MultiValue numbers;
        for (const auto& phone : phones) numbers.push_back({std::string(sdk::kPersonPhoneMobileLabel), base::Value(phone)});
        person->setMultiValue(sdk::PersonMultiProperty::Phone, numbers);
        auto book = sdk::AddressBook::create();
        book->addRecord(person);
        book->save();
        return person;
    }
};

}  // namespace

// The total is the fare times the people in the list: 3 × 280 = 840, then 2 × 280 = 560 after one
// goes. Whole amounts show no decimals although the fare is given as "280.00".
TEST_F(ShipOrderFormTest, ThreePassengersAtAFareOf280Total840AndDeletingOneGives560) {
    auto form = openForm("280.00");
    EXPECT_EQ(form->totalPriceContentL()->text(), "0");
    // With nobody chosen the label has no number at all; it does not read "0位".
    EXPECT_EQ(form->passengerCountL()->text(), "乘船人");
    choosePassengers(*form, {0, 1, 2});
    EXPECT_EQ(form->totalPriceContentL()->text(), "840");
    EXPECT_EQ(form->passengerCountL()->text(), "乘船人3位");
    // Row 1 is the middle one of three. Deleting it shows that the tapped person goes and not just
    // the last one: the third, 陈帆, moves up to index 1.
    ASSERT_TRUE(deletePassenger(*form, 1));
    EXPECT_EQ(form->totalPriceContentL()->text(), "560");
    EXPECT_EQ(form->passengerCountL()->text(), "乘船人2位");
    // Must stop the test when it fails, because the next line indexes the list at 1.
    ASSERT_EQ(form->passagerArry().size(), 2u);
    EXPECT_EQ(form->passagerArry()[1]->PASSENGER_NAME, "陈帆");
}

TEST_F(ShipOrderFormTest, AnOddFareIsTotalledExactly) {
    auto form = openForm("280.50");
    choosePassengers(*form, {0, 1, 2});
    // 3 × 280.50 = 841.50. A total that is not whole keeps both decimals.
    EXPECT_EQ(form->totalPriceContentL()->text(), "841.50");
}

// One form submits twice. The first order has three passengers and is refused, which must leave
// the form and its choices as they were; the second goes out from that same form after two
// deletions.
TEST_F(ShipOrderFormTest, TheOrderNamesTheCollectorAndThePassengersInListOrderAndARefusalToastsItsText) {
    // Passengers the ship service does not know for the user: it refuses.
    server.route("host.new", "POST", kPassengersPath, backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[
        {"PASSENGER_NAME":"林海","PERSON_CARD_ID":"330200199001011001","PASSENGERID":"11"},
        {"PASSENGER_NAME":"周晴","PERSON_CARD_ID":"330200199001011002","PASSENGERID":"12"},
        {"PASSENGER_NAME":"陈帆","PERSON_CARD_ID":"330200199001011003","PASSENGERID":"13"}]})"));
    auto form = openForm();
    // The people route above is replaced before either chooser opens, so the ids 11, 12 and 13 are
    // the ones the order must carry.
    chooseCollector(*form, 1);
    choosePassengers(*form, {0, 1, 2});
    form->submitOrder();
    settleRequests();
    EXPECT_EQ(top(), form);
    // The engine's error for a refused reply, described as it describes itself.
    const fnd::Error refused(ServerSettings::value(ServerSettings::kNewHost), QVHTTPRequestOperation::kReplyErrorCode);
    // toasts() ends each toast with "|". Comparing the whole string therefore also shows that no
    // second toast came.
    EXPECT_EQ(toasts(), refused.localizedDescription() + "|");
    EXPECT_FALSE(form->publicProgress()->isShowing());
    EXPECT_EQ(form->passagerArry().size(), 3u) << "the choices stay";

    // The later row goes first, so that row 1 still means the same person afterwards. Only row 0,
    // with the id 11, is left.
    ASSERT_TRUE(deletePassenger(*form, 2));
    ASSERT_TRUE(deletePassenger(*form, 1));
    form->submitOrder();
    settleRequests();
    const auto bodies = bodiesOf(kOrderPayPath);
    ASSERT_EQ(bodies.size(), 2u);
    const std::string collector = form->getTicketArry().front()->BOOKINGID;
    // The id is pinned to its text here. Comparing the body with the form's own value alone would
    // pass even if the form held the wrong collector.
    EXPECT_EQ(collector, "B108");
    // Equality of the whole body also rules out extra keys. Every value is text, even the count,
    // and the ids are joined by commas in list order.
    EXPECT_EQ(bodies[0], base::Value(base::Dictionary{{"type", "1"},
                                                      {"uid", kUser},
                                                      {"BOOKINGID", collector},
                                                      {"ticketNum", "3"},
                                                      {"planId", kPlanId},
                                                      {"PASSENGERID", "11,12,13"},
                                                      {"gradeId", "G1"}}));
    // The body is built anew at each submit: one id without a comma, and a count that follows the
    // deletions.
    EXPECT_EQ(stringObjectForKey(bodies[1], "PASSENGERID"), "11");
    EXPECT_EQ(stringObjectForKey(bodies[1], "ticketNum"), "1");
}

// submitOrder checks the collector before the passengers and stops at the first one missing. The
// first call lacks both and yet shows a single toast.
TEST_F(ShipOrderFormTest, TheCollectorIsAskedForFirstAndThenThePassengers) {
    auto form = openForm();
    form->submitOrder();
    EXPECT_EQ(toasts(), "请选择取票人！|");
    chooseCollector(*form, 0);
    form->submitOrder();
    // The record adds up over the test, so the first toast is still in front of the second.
    EXPECT_EQ(toasts(), "请选择取票人！|请选择乘客！|");
    // The loop runs before the check so that a request sent late would still be noticed.
    settleRequests();
    EXPECT_TRUE(requestsFor(kOrderPayPath).empty());
}

// The phone number is copied into the field when the collector is chosen. Deleting the collector
// empties getTicketArry but does not clear that copy.
TEST_F(ShipOrderFormTest, TheCollectorsPhoneFillsTheFieldWhichKeepsItWhenTheCollectorGoes) {
    auto form = openForm();
    EXPECT_FALSE(form->phoneT()->isEnabled()) << "shown only";
    chooseCollector(*form, 1);
    EXPECT_EQ(form->phoneT()->text(), "13800000001");
    // The collector's row is {1, 0} and uses the same cell class as the passengers, so its name is
    // read from IDL and its delete button is tapped in the same way.
    auto cell = std::dynamic_pointer_cast<QVPassengerTableViewCell>(
        form->shipTicketOrderT()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->IDL()->text(), "周晴");
    ASSERT_TRUE(ui::TouchDriver::tap(*cell->deleteButton()));
    EXPECT_TRUE(form->getTicketArry().empty());
    EXPECT_EQ(form->phoneT()->text(), "13800000001");
}

// The chosen people belong to the controller and outlast its view. When the view loads again, the
// rows, the total, the count and the phone field must be filled from them, including a person
// added while there was no view.
TEST_F(ShipOrderFormTest, AFormLoadedAgainUnderTheChooserKeepsThePeopleChosenAndTheirTotal) {
    auto form = openForm();
    chooseCollector(*form, 1);
    choosePassengers(*form, {0, 1});

    // The form's view goes at a memory warning while the chooser covers it;
    // the chooser's answer comes before the form loads again.
    form->addPassenger();
    finishTransitions();
    auto chooser = std::dynamic_pointer_cast<QVGeneralPassagerViewController>(top());
    ASSERT_TRUE(chooser);
    ui::ViewController::simulateMemoryWarning();
    // Without a real unload the checks below would say nothing about loading again, so the test
    // stops here if the view is still there.
    ASSERT_FALSE(form->isViewLoaded());
    auto third = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(
        chooser->passageT()->cellForRowAtIndexPath({0, 2}));
    // Only the third person is tapped. The three expected below are the two chosen earlier plus
    // this one, so the chooser's answer must neither drop nor double anyone.
    ASSERT_TRUE(third && ui::TouchDriver::tap(*third->selectButton()));
    chooser->confirmSelectPassager();
    finishTransitions();
    ASSERT_EQ(top(), form);
    ASSERT_TRUE(form->isViewLoaded());

    EXPECT_EQ(form->passagerArry().size(), 3u);
    EXPECT_EQ(form->getTicketArry().size(), 1u);
    EXPECT_EQ(form->shipTicketOrderT()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(form->shipTicketOrderT()->numberOfRowsInSection(1), 1);
    // 780 for three people is 260 each, the fare of a form opened without one.
    EXPECT_EQ(form->totalPriceContentL()->text(), "780");
    EXPECT_EQ(form->passengerCountL()->text(), "乘船人3位");
    EXPECT_EQ(form->phoneT()->text(), "13800000001");
}

// Dashes are removed before the digits are counted: "138-0000-1111" becomes 13800001111, eleven
// digits, and closes the picker, while "010-123-4567" becomes 0101234567, ten digits, and does
// not. The short number is tried first, so the second pick also shows that the picker is still
// usable.
TEST_F(ShipOrderFormTest, AnAddressBookNumberOfElevenDigitsGoesInWithoutDashesAndClosesThePicker) {
    auto person = savedContact({"138-0000-1111", "010-123-4567"});
    auto form = openForm();
    form->selectContact();
    finishTransitions();
    auto picker = std::dynamic_pointer_cast<sdk::PeoplePickerNavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->hasPredicateForSelectionOfPerson());
    sdk::PeoplePickerDriver driver(picker);
    // The person comes first, because pickPhone takes a position among the numbers of the person
    // picked.
    ASSERT_TRUE(driver.pickPerson(person));
    finishTransitions();

    // Ten digits: the alert, the number stays in the field, the picker open.
    ASSERT_TRUE(driver.pickPhone(1));
    finishTransitions();
    EXPECT_EQ(form->phoneT()->text(), "0101234567");
    const auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "错误提示");
    EXPECT_EQ(alert->message, "请选择正确手机号");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    finishTransitions();
    // Closing the alert must take away the alert alone and leave the picker underneath it.
    EXPECT_EQ(navigation->presentedViewController(), picker);

    ASSERT_TRUE(driver.pickPhone(0));
    finishTransitions();
    EXPECT_EQ(form->phoneT()->text(), "13800001111");
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(top(), form);
}

// Here the form's return value steers the picker: true keeps it open after the ten-digit number,
// false ends it after the eleven-digit one. The field and the alert behave as they do with the
// newer picker.
TEST_F(ShipOrderFormTest, OnEarlierSystemsTheSameChoiceAnswersWhetherThePickerGoesOn) {
    // Set before selectContact, which creates the picker.
    sdk::PeoplePickerNavigationController::setSystem(sdk::PeoplePickerSystem::Earlier);
    auto person = savedContact({"138-0000-1111", "010-123-4567"});
    auto form = openForm();
    form->selectContact();
    finishTransitions();
    auto picker = std::dynamic_pointer_cast<sdk::PeoplePickerNavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(form->peoplePickerShouldContinueAfterSelectingPersonProperty(*picker, person,
                                                                             sdk::PersonMultiProperty::Phone, 1));
    // The alert raised by the ten digits is closed before the second choice is made. The tap
    // succeeds only if that alert is showing.
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    EXPECT_FALSE(form->peoplePickerShouldContinueAfterSelectingPersonProperty(*picker, person,
                                                                              sdk::PersonMultiProperty::Phone, 0));
    finishTransitions();
    EXPECT_EQ(form->phoneT()->text(), "13800001111");
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(ShipOrderFormTest, CancellingTheAddressBookClosesItAndKeepsTheField) {
    // This number differs from the chosen collector's 13800000000, so the last check can tell an
    // untouched field from one filled by the contact.
    savedContact({"13800001111"});
    auto form = openForm();
    chooseCollector(*form, 0);
    form->selectContact();
    finishTransitions();
    auto picker = std::dynamic_pointer_cast<sdk::PeoplePickerNavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(sdk::PeoplePickerDriver(picker).cancel());
    finishTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(form->phoneT()->text(), "13800000000");
}

// In the module, other screens are presented by the tab container and not by the ship stack.
// Opening and closing them must not reset the stack below, which is tried in turn with the address
// book, the sign-in and a plain screen over the payment.
TEST_F(ShipOrderFormTest, InTheModulesTabTheFormAndItsPaymentStayWhenTheScreensOverTheModuleClose) {
    savedContact({"13800001111"});
    // The module has to be open before the form, so that the form lands in the module's own first
    // stack, as checked below.
    ASSERT_TRUE(openModule());
    auto form = openForm();
    ASSERT_EQ(navigation, module->viewControllers().front());
    chooseCollector(*form, 0);
    choosePassengers(*form, {0, 1});

    // The address book over the module, left without a choice.
    form->selectContact();
    finishTransitions();
    auto picker = std::dynamic_pointer_cast<sdk::PeoplePickerNavigationController>(module->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(sdk::PeoplePickerDriver(picker).cancel());
    finishTransitions();
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->passagerArry().size(), 2u);
    EXPECT_EQ(form->getTicketArry().size(), 1u);

    // The sign-in over the module that a submit without a user opens, closed.
    signInUnusable("");
    form->submitOrder();
    finishTransitions();
    auto signInStack = std::dynamic_pointer_cast<ui::NavigationController>(module->presentedViewController());
    ASSERT_TRUE(signInStack);
    // The sign-in comes inside a navigation stack of its own, so the screen to look for is the
    // first one in that stack.
    ASSERT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(signInStack->viewControllers().front()));
    module->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->passagerArry().size(), 2u);

    // The payment screen, under a screen over the module that closes.
    signIn(kUser);
    form->submitOrder();
    // Waits until the order has left, then lets the reply be handled, since the payment screen
    // opens only after an accepted order.
    ASSERT_TRUE(loop.runUntil([this] { return !requestsFor(kOrderPayPath).empty(); }));
    ASSERT_TRUE(loop.settle());
    finishTransitions();
    auto payment = std::dynamic_pointer_cast<QVShipPassageOrderViewController>(top());
    ASSERT_TRUE(payment);
    module->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finishTransitions();
    module->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_EQ(top(), payment);
}

// Both an empty user and the text "(null)", which is how a missing object prints on Apple
// platforms, must count as nobody being signed in.
TEST_F(ShipOrderFormTest, WithoutAUserSubmittingPresentsTheSignInScreenAndSendsNothing) {
    auto form = openForm();
    // Both choices are made so that the missing user is the only thing that can stop the submit.
    chooseCollector(*form, 0);
    choosePassengers(*form, {0});
    for (const char* user : {"", "(null)"}) {
        SCOPED_TRACE(user);
        signInUnusable(user);
        form->submitOrder();
        finishTransitions();
        auto login = presentedSignIn();
        ASSERT_TRUE(login);
        EXPECT_TRUE(login->isComeFromTraffic());
        // The sign-in is closed before the next round; otherwise that round could find this screen
        // and pass without presenting its own.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(requestsFor(kOrderPayPath).empty());
}

TEST_F(ShipOrderFormTest, TheFormShowsTheSailingThePeopleAndTheTotal) {
    auto form = openForm("280.00");
    chooseCollector(*form, 0);
    choosePassengers(*form, {0, 1, 2});
    // Compares the whole screen with a stored picture, so a change in layout fails here even when
    // all the texts are right.
    EXPECT_TRUE(render::snapshotScreen("ship_order_form", goldenOptions()));
}

TEST_F(ShipOrderFormTest, AnAcceptedOrderOpensItsPaymentOverTheForm) {
    auto payment = openPayment();
    ASSERT_TRUE(payment);
    // The stack is the first screen, the form and the payment. The form stays at index 1, so going
    // back from the payment leads to it.
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVShipSpaceOrderViewController>(navigation->viewControllers()[1]));
    EXPECT_EQ(payment->model()->COUNT, "3");
    EXPECT_EQ(payment->model()->TOTAL, "780");
    EXPECT_EQ(payment->model()->passagerListArry.size(), 3u);
    // The sailing and the grade are handed on from the form and match the planId and gradeId of
    // the order it sent.
    EXPECT_EQ(payment->shipInfoModel()->PLAN_ID, kPlanId);
    EXPECT_EQ(payment->customeModel()->BUNK_GRADE_ID, "G1");
    EXPECT_EQ(payment->startCityStr(), "宁波");
}
