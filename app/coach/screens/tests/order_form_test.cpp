/*
 * These tests drive the coach order form from opening, through counting and checks, to the screen
 * that shows the created order. The chosen coach, passenger and created order live in the shared
 * bus_tickets_CoreMgr and bus_tickets_OrderMgr, so a test sets its choices there before it shows
 * the form. An order can go two ways: the submit button posts to confirmOrder, while
 * reloadServerTimeData() and displayNextView() lead to a booking with the coach operator that is
 * then recorded at order/create. Both end on the check screen, but they differ in how the amount
 * is written and in whether the form can be submitted again.
 */
#include <gtest/gtest.h>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/screens/bus_tickets_CheckOrder_ViewController.h"
#include "backend/Reply.h"
#include "coach_order_fixture.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

class OrderFormTest : public CoachOrderTest {
protected:
    // Types a count and ends the editing, as the return key does.
    void typeCount(bus_tickets_SubmitOrder_ViewController& form, const std::string& count) {
        // Setting the text alone commits nothing; the handler called next validates it and either
        // takes the count or puts the old one back. Tests that want an unchecked text in the field
        // at submission set it directly instead.
        form.txtCount()->setText(count);
        form.onTxtCountEndOnExit(*form.txtCount());
    }
    static bool shows(const std::shared_ptr<ui::Button>& button, const std::string& image) {
        return button->imageForState(ui::ControlState::Normal) == ui::Image::imageNamed(image);
    }
    static bool submitShows(const bus_tickets_SubmitOrder_ViewController& form, const std::string& image) {
        return form.btnSubmit()->backgroundImageForState(ui::ControlState::Normal) == ui::Image::imageNamed(image);
    }
    // The form with the passenger of the book chosen.
    std::shared_ptr<bus_tickets_SubmitOrder_ViewController> formWithPassenger() {
        // The passenger is selected before the form is shown because the form fills its fields
        // from the manager at that time. A form already on screen needs populatePersonFields() to
        // pick up a later choice.
        bus_tickets_OrderMgr::instance()->setSelectedPerson(addToBook("张三", "21020219900101123X", "13800000000"));
        return shownForm();
    }
    // Requests to the operator share one service path and are told apart by their SOAPAction
    // header, so bookings are filtered out by that header.
    std::vector<backend::RecordedRequest> bookings() const {
        std::vector<backend::RecordedRequest> found;
        for (const auto& request : requestsFor(std::string(backend::CoachOperator::kServicePath))) {
            if (request.header("SOAPAction") == "urn:orderTickets") found.push_back(request);
        }
        return found;
    }
    // Gives the latest body sent to the path as a parsed value, or nothing if no request was made.
    // Comparing parsed values keeps a test independent of how the JSON text is laid out.
    std::optional<base::Value> lastBody(const std::string& path) const {
        const auto sent = requestsFor(path);
        if (sent.empty()) return std::nullopt;
        return base::json::parse(sent.back().body);
    }
};

}  // namespace

TEST_F(OrderFormTest, TheFormShowsTheChosenCoachAndIsAGolden) {
    auto form = formWithPassenger();
    EXPECT_EQ(form->lblRoute()->text(), "宁波北站-杭州");
    EXPECT_EQ(form->lblDateTime()->text(), "2024-03-01 08:30");
    EXPECT_EQ(form->lblBusNumber()->text(), "K1024");
    EXPECT_EQ(form->lblPrice()->text(), "45.5");
    EXPECT_EQ(form->txtName()->text(), "张三");
    EXPECT_EQ(form->lblCount()->text(), "1");
    EXPECT_EQ(form->lblAmount()->text(), "45.5");
    EXPECT_TRUE(form->btnSubmit()->isEnabled());
    // The submit button lies below the scroll container with a gap of 9 points, so its position
    // follows from the container's height. The keyboard test checks the same rule after the layout
    // is restored.
    EXPECT_EQ(form->btnSubmit()->frame().origin.y, form->srollViewContainer()->frame().size.height + 9);
    EXPECT_TRUE(render::snapshotScreen("coach_order_form", goldenOptions()));
}

// An opener outside the schedules names the coach and the passenger as
// records; the golden's trip, as README's `--open` command gives it.
TEST_F(OrderFormTest, ThePassengerCardShowsPlainClearLabelsWideEnoughForAFullIdentityNumber) {
    // The size asked for is ignored on purpose of the check: a 100 × 40 rectangle still gives a
    // card of 320 × 105, and just the origin is taken over.
    auto card = bus_tickets_CustomerView::initWithFrame(ui::Rect(0, 30, 100, 40));
    EXPECT_EQ(card->frame(), ui::Rect(0, 30, 320, 105));
    EXPECT_TRUE(card->closeBTN()->isHidden());
    // An untouched label supplies the default font and text colour, so the values are compared
    // with the platform's defaults and not with fixed ones.
    const auto plain = ui::Label::create(ui::Rect());
    card->txtIDNumber()->setText("21020219900101123X");
    double valueY = 2;
    for (const auto& value : {card->txtName(), card->txtIDNumber(), card->txtMobileNumber()}) {
        EXPECT_EQ(value->frame(), ui::Rect(112, valueY, 190, 30));
        EXPECT_EQ(value->font(), plain->font());
        EXPECT_EQ(value->textColor(), plain->textColor());
        EXPECT_EQ(value->backgroundColor(), ui::Color::clearColor());
        // The rows start at 2, 40 and 74. The steps are 38 and 34 points, so the next position is
        // chosen by case and not by adding a constant.
        valueY = valueY == 2 ? 40 : 74;
    }
    // The full 18-character number must fit into the 190 points of its label; a wider text would
    // be cut off.
    EXPECT_LE(card->txtIDNumber()->sizeThatFits(ui::Size()).width, 190);
    // Counting the captions keeps the loop from passing when it finds none, since views of another
    // type or name are skipped.
    int captions = 0;
    for (const auto& view : card->subviews()) {
        auto caption = std::dynamic_pointer_cast<ui::Label>(view);
        if (!caption || caption->name() != "caption") continue;
        ++captions;
        EXPECT_EQ(caption->font(), plain->font()) << caption->text();
        EXPECT_LE(caption->sizeThatFits(ui::Size()).width, caption->bounds().size.width) << caption->text();
    }
    EXPECT_EQ(captions, 3);
}

TEST_F(OrderFormTest, AFormOpenedByNameWithATripAndAPassengerShowsThemAndKeepsWhatIsNotNamed) {
    // Both managers are dropped so that no coach or passenger chosen by the fixture is left. What
    // the form shows below can then come from the named properties alone.
    bus_tickets_CoreMgr::releaseInstance();
    bus_tickets_OrderMgr::releaseInstance();
    registerCoachScreens();  // the form's own maker, not the fixture's stand-in
    // The checks below trace these fields to the screen: FIELDS4 and FIELDS5 form the route,
    // FIELDS1 and FIELDS3 the date and time, and FIELDS14 is the fare.
    const auto properties = base::json::parse(R"({"bus": {"FIELDS1": "2024-03-01", "FIELDS2": "K1024",
        "FIELDS3": "08:30", "FIELDS4": "宁波北站", "FIELDS5": "杭州", "FIELDS10": "3", "FIELDS11": "DD01",
        "FIELDS14": "45.5"}, "destinationCode": "DD01",
        "passenger": {"name": "张三", "idcard": "21020219900101123X", "mobile": "13800000000"}})");
    ASSERT_TRUE(properties && properties->asDictionary());
    auto form = std::dynamic_pointer_cast<bus_tickets_SubmitOrder_ViewController>(
        ScreenTable::makeScreen("bus_tickets_SubmitOrder_ViewController", *properties->asDictionary()));
    ASSERT_TRUE(form);
    showInNavigation(form);
    EXPECT_EQ(form->lblRoute()->text(), "宁波北站-杭州");
    EXPECT_EQ(form->lblDateTime()->text(), "2024-03-01 08:30");
    EXPECT_EQ(form->lblPrice()->text(), "45.5");
    EXPECT_EQ(form->txtName()->text(), "张三");
    EXPECT_EQ(form->txtIDNumber()->text(), "21020219900101123X");
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->selectedDstCode(), "DD01");

    // Without properties the managers' choice stands: the schedules' way.
    bus_tickets_CoreMgr::instance()->setSelectedDstCode("ZH01");
    // The screen made here isn't kept; making it is the whole step. Without properties it must
    // leave the managers as they are, so the code set just above and the passenger from the first
    // opening both survive.
    ScreenTable::makeScreen("bus_tickets_SubmitOrder_ViewController");
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->selectedDstCode(), "ZH01");
    EXPECT_EQ(bus_tickets_OrderMgr::instance()->selectedPerson().name, "张三");
}

TEST_F(OrderFormTest, WithThreeSeatsLeftPlusStopsAtThreeAndAnOverLimitCountIsRefused) {
    auto form = shownForm();
    EXPECT_FALSE(form->btnMinus()->isEnabled()) << "minus is off at 1";
    tap(form->btnPlus());
    tap(form->btnPlus());
    EXPECT_EQ(form->lblCount()->text(), "3");
    // Two taps take the count from 1 to 3, and 3 × 45.5 = 136.5.
    EXPECT_EQ(form->lblAmount()->text(), "136.5");
    EXPECT_FALSE(form->btnPlus()->isEnabled());
    EXPECT_TRUE(shows(form->btnPlus(), "bus_tickets_submitorder_ticket_btn_plus_gray.png"));
    EXPECT_TRUE(shows(form->btnMinus(), "bus_tickets_submitorder_ticket_btn_minus_active.png"));
    // The button is disabled, so its handler is called directly. It has to hold the limit by
    // itself, without relying on the button's state.
    form->onPlusBtnClicked(*form->btnPlus());
    EXPECT_EQ(takeAlert(), "已超过可预定票数，当前可订票数为3");
    EXPECT_EQ(form->lblCount()->text(), "3");

    // Going down to 2 first makes the refusal visible: 4 is above the three seats left, and the
    // field must return to 2, not to 3 or 1.
    tap(form->btnMinus());
    typeCount(*form, "4");
    EXPECT_EQ(takeAlert(), "已超过可预定票数，当前可订票数为3");
    EXPECT_EQ(form->txtCount()->text(), "2") << "the last committed count is back";
    // Exactly the number of seats left is still accepted, without an alert.
    typeCount(*form, "3");
    EXPECT_EQ(alertText(), "");
    EXPECT_EQ(form->lblCount()->text(), "3");
    // No count, 0 or a count below it: the committed count comes back.
    for (const char* typed : {"0", "", "-2"}) {
        SCOPED_TRACE(typed);
        typeCount(*form, typed);
        EXPECT_EQ(takeAlert(), "请输入票数");
        EXPECT_EQ(form->txtCount()->text(), "3");
        EXPECT_EQ(form->lblCount()->text(), "3");
        EXPECT_EQ(form->lblAmount()->text(), "136.5");
    }
}

TEST_F(OrderFormTest, WithEightSeatsLeftPlusStopsAtFiveButATypedSevenIsKept) {
    chooseCoach("8");
    auto form = shownForm();
    // Four taps take the count from 1 to 5. The two further taps find the button disabled and
    // change nothing, although eight seats are left.
    for (int i = 0; i < 6; ++i) tap(form->btnPlus());
    EXPECT_EQ(form->lblCount()->text(), "5");
    EXPECT_FALSE(form->btnPlus()->isEnabled());
    // A typed count is measured against the seats left, not against the five at which the plus
    // button stops. 7 is within 8, and 7 × 45.5 = 318.5.
    typeCount(*form, "7");
    EXPECT_EQ(alertText(), "");
    EXPECT_EQ(form->lblCount()->text(), "7");
    EXPECT_EQ(form->lblAmount()->text(), "318.5");
    EXPECT_TRUE(form->btnPlus()->isEnabled()) << "7 is neither 5 nor the seats left";
}

TEST_F(OrderFormTest, TheAmountIsTheCountTimesTheFareInSinglePrecision) {
    chooseCoach("8");
    // The coach is copied, given another fare and stored back before the form is shown. The eight
    // seats chosen above make room for the counts 5 and 7 used below.
    auto bus = *bus_tickets_CoreMgr::instance()->currentBusNumber();
    bus.fullPrice = "10.15";
    bus_tickets_CoreMgr::instance()->setCurrentBusNumber(bus);
    auto form = shownForm();
    // Five fares of 10.15 come to exactly 50.75 as a float, which shows as
    // 50.8; worked out in double precision they stayed below it, at 50.7.
    const std::pair<const char*, const char*> cases[] = {{"1", "10.1"}, {"5", "50.8"}, {"7", "71.0"}};
    for (const auto& [count, amount] : cases) {
        SCOPED_TRACE(count);
        typeCount(*form, count);
        EXPECT_EQ(form->lblAmount()->text(), amount);
    }
}

TEST_F(OrderFormTest, SubmitChecksThePassengerTheCountTheNetworkAndTheUserBeforeSending) {
    // The submission checks run in a fixed order, so each step below repairs what the previous one
    // complained about and leaves the next check to fail. The alert or screen that follows tells
    // which check was reached.
    auto form = shownForm();
    tap(form->btnSubmit());
    EXPECT_EQ(takeAlert(), "缺少人员信息") << "no stored passenger: the fields start empty";

    bus_tickets_OrderMgr::instance()->setSelectedPerson(addToBook("张三", "21020219900101123X", "13800000000"));
    // The form was shown without a passenger, so it must be told to read the newly selected one
    // from the manager.
    form->populatePersonFields();
    // The text is set without ending the editing, which would have replaced 0 with the committed
    // count. This way 0 reaches the submission's own check, which has a different message.
    form->txtCount()->setText("0");
    tap(form->btnSubmit());
    EXPECT_EQ(takeAlert(), "预定的票数不能为0");
    EXPECT_TRUE(form->btnSubmit()->isEnabled());
    form->txtCount()->setText("1");

    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    tap(form->btnSubmit());
    EXPECT_EQ(takeAlert(), ViewControllerBusTickets::kNetworkNotAvailable);
    EXPECT_TRUE(form->btnSubmit()->isEnabled());
    // The network is restored so that the missing user is the one thing left to stop the
    // submission.
    sdk::Reachability::resetSimulation();

    // The literal text "(null)" counts as no signed-in user, so the login screen is opened in
    // place of a request.
    signIn("(null)");
    tap(form->btnSubmit());
    ASSERT_EQ(madeNamed("NewLoginViewController").size(), 1u);
    EXPECT_TRUE(madeNamed("NewLoginViewController")[0]->properties["isComeFromTraffic"].boolValue());
    EXPECT_EQ(madeNamed("NewLoginViewController")[0]->properties["backType"].intValue(), 0);
    EXPECT_TRUE(topPresented());
    EXPECT_FALSE(form->btnSubmit()->isEnabled()) << "until the form is shown again";
    EXPECT_TRUE(submitShows(*form, "bus_tickets_submitorder_btnconfirm_active.png"))
        << "a submission disables submit and leaves its look";
    // This covers all the attempts above: none of them may have reached the server.
    EXPECT_TRUE(requestsFor("/serviceapi/coach/confirmOrder").empty());
}

TEST_F(OrderFormTest, ASubmittedOrderIsConfirmedWithEightMembersAndCheckedAsTheReplyStoresIt) {
    auto form = formWithPassenger();
    // The id is read before submitting because the request names the passenger by it in
    // "contacts", not by name or identity number.
    const std::string passengerId = *bus_tickets_OrderMgr::instance()->selectedPerson().personId;
    tap(form->btnPlus());
    tap(form->btnSubmit());
    const auto body = lastBody("/serviceapi/coach/confirmOrder");
    // The whole body is compared, so an extra or missing member fails as well as a wrong value.
    // One tap on plus made the count 2, and the destination code DD01 is sent under two names.
    EXPECT_EQ(body, base::json::parse(R"({"uid":"8801","contacts":")" + passengerId +
                                      R"(","reachstationcode":"DD01","reachstationName":"杭州","reachstation":"DD01",)"
                                      R"("departdate":"2024-03-01","schedulecode":"K1024","seatnum":"2"})"));
    auto check = std::dynamic_pointer_cast<bus_tickets_CheckOrder_ViewController>(top());
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->hidesBottomBarWhenPushed());
    const auto& order = bus_tickets_CoreMgr::instance()->mySelectedOrderDetail();
    ASSERT_TRUE(order);
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
    // The rest of the number is left open, and a missing number becomes an empty text and fails.
    EXPECT_EQ(order->orderNumber.value_or("").rfind("CO20240301", 0), 0u);
    EXPECT_EQ(order->orderTitle, "汽车票 宁波北站-杭州");
    EXPECT_EQ(order->totalTicket, "2");
    EXPECT_EQ(order->seatNumber, "3-4");
    EXPECT_EQ(order->userIdCard, "21020219900101123X");
    EXPECT_EQ(check->lblRoute()->text(), "宁波北站-杭州");
    EXPECT_EQ(check->lblDateTime()->text(), "2024-03-01 08:30");
    EXPECT_EQ(check->lblPrice()->text(), "45.5");
    EXPECT_EQ(check->lblCount()->text(), "2");
    // On this way the amount has two decimals, 2 × 45.5 = 91.00, while the operator way shows
    // plain 91.
    EXPECT_EQ(check->lblAmount()->text(), "91.00");
    EXPECT_EQ(check->txtName()->text(), "张三");
    EXPECT_EQ(check->txtMobileNumber()->text(), "13800000000");
    // Submit stays disabled under the check screen, so the same form can't send a second order
    // until it is shown again.
    EXPECT_FALSE(form->btnSubmit()->isEnabled());
    stack()->popViewControllerAnimated(ui::Animated::No);
    finish();
    EXPECT_TRUE(form->btnSubmit()->isEnabled()) << "shown again";
}

TEST_F(OrderFormTest, TheCheckShowsTheOrdersScheduleAndFareOnlyAsTextsWhileFormatsAndSentValuesKeepDigits) {
    auto form = formWithPassenger();
    // Every member of the created order of one kind.
    const struct {
        const char* kind;
        const char* route;        // "%@-%@": a number keeps its digits
        const char* totalTicket;  // "%d" of the integer value
        const char* amount;       // fare × count, a number's value counted
    } cases[] = {
        {"7", "7-7", "7", "49.00"},
        {"[7]", nullptr, "0", "0.00"},
        {R"({"v":7})", nullptr, "0", "0.00"},
        {"null", "-", "0", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string data;
        // All ten members of the reply get the same value, with a comma before each but the first.
        // Each case thus tests one kind of value across the whole order.
        for (const char* key : {"ordersn", "ordertitle", "beginstation", "schedulecode", "departdate", "endstation",
                                "departtime", "ticketnum", "seatno", "fullprice"}) {
            data += std::string(data.empty() ? "" : ",") + "\"" + key + "\":" + c.kind;
        }
        server.route("host.new", "POST", "/serviceapi/coach/confirmOrder",
                     backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{)" + data + "}}"));
        tap(form->btnSubmit());
        auto check = std::dynamic_pointer_cast<bus_tickets_CheckOrder_ViewController>(top());
        ASSERT_TRUE(check);
        const auto& order = bus_tickets_CoreMgr::instance()->mySelectedOrderDetail();
        ASSERT_TRUE(order);
        // The schedule, fare and seat are kept as texts or not at all, so even the number 7 leaves
        // them absent and their labels empty. The amount still uses the numeric fare, which is why
        // it can be 49.00 beside an empty price.
        EXPECT_FALSE(order->busNumber);
        EXPECT_FALSE(order->price);
        EXPECT_FALSE(order->seatNumber);
        EXPECT_EQ(check->lblBusNumber()->text(), "");
        EXPECT_EQ(check->lblPrice()->text(), "");
        EXPECT_EQ(order->totalTicket, c.totalTicket);
        EXPECT_EQ(check->lblAmount()->text(), c.amount);
        if (c.route) {
            EXPECT_EQ(check->lblRoute()->text(), c.route);
        }
        if (std::string(c.kind) == "7") {
            EXPECT_EQ(check->lblDateTime()->text(), "7 7");
            // The number and title go on to the payment as their digits.
            EXPECT_EQ(order->orderNumber, "7");
            EXPECT_EQ(order->orderTitle, "7");
        }
        // Going back shows the form again, which enables submit for the next case.
        stack()->popViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(OrderFormTest, ARefusedOrderShowsTheServersMessageOrCreateOrderFailed) {
    auto form = formWithPassenger();
    // A missing message and an empty one are treated alike: both fall back to the form's own text,
    // while a message from the server is shown unchanged.
    const struct {
        const char* reply;
        const char* shown;
    } cases[] = {
        {R"({"errorCode":1,"errorMsg":"余票不足","data":{}})", "余票不足"},
        {R"({"errorCode":1,"data":{}})", "创建订单失败"},
        {R"({"errorCode":1,"errorMsg":"","data":{}})", "创建订单失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        server.route("host.new", "POST", "/serviceapi/coach/confirmOrder", backend::Reply::json(c.reply));
        tap(form->btnSubmit());
        EXPECT_EQ(takeAlert(), c.shown);
        // After a refusal submit is enabled at once, without leaving the form. The next case
        // depends on this, as it taps the same button again.
        EXPECT_TRUE(form->btnSubmit()->isEnabled());
        EXPECT_EQ(top(), form);
    }
}

TEST_F(OrderFormTest, SharingHandsTheRouteToTheShareCentreAsATipOffWithTheIconAndNoLink) {
    auto form = shownForm();
    ASSERT_TRUE(form->btnShare());
    EXPECT_EQ(form->navigationItem()->rightBarButtonItem()->customView(), form->btnShare());
    tap(form->btnShare());
    // The tap leaves its data in the shared share centre, so the test reads the type, title, text
    // and opening form back from that one object.
    auto centre = QVShareCenter::getInstance();
    EXPECT_EQ(centre->shareType(), 2);
    EXPECT_EQ(centre->shareTitle(), "QuviMarsk");
    EXPECT_EQ(centre->shareText(), "我刚用QuviMarsk客户端买了宁波北站-杭州的汽车票，付款方便实时查询，小伙伴们赶快来下载吧！\n");
    EXPECT_EQ(centre->viewController(), form);
    ASSERT_TRUE(centre->shareLink());
    EXPECT_EQ(centre->shareLink()->find("杭州"), std::string::npos) << "the centre's own link";
}

TEST_F(OrderFormTest, TheOperatorPathChecksTheServerClockBooksRecordsTheExactAmountAndChecks) {
    auto form = formWithPassenger();
    tap(form->btnPlus());
    const auto departure = bus_tickets_CommonMgr::dateFromDisplayDate("2024-03-01", "08:30");
    ASSERT_TRUE(departure);
    // Sets the time the server will report, as whole seconds. Calling it again before a reload
    // moves the server's clock for the next check.
    const auto answerTime = [&](double seconds) {
        server.route("host.new", "POST", "/serviceapi/coach/servertime",
                     backend::Reply::json(base::format(R"({"errorCode":0,"errorMsg":"","data":{"time":%ld}})",
                                                       static_cast<long>(seconds))));
    };

    // A server time equal to the departure already counts as expired. The second round is set 60
    // seconds earlier and goes through, so the limit lies within that minute.
    answerTime(departure->timeIntervalSince1970());
    form->reloadServerTimeData();
    // The answer arrives while the loop runs, so the test waits for the alert and doesn't expect
    // it right after the call.
    ASSERT_TRUE(loop.runUntil([] { return ui::AlertDriver::top().has_value(); }));
    EXPECT_EQ(ui::AlertDriver::top()->message, "车票信息已过期，请重新查询最新车票信息！");
    EXPECT_TRUE(ui::AlertDriver::tapButton("确定"));
    finish();
    // An expired trip must stop before the operator is asked, so no booking may have been sent.
    EXPECT_TRUE(bookings().empty());

    answerTime(departure->timeIntervalSince1970() - 60);
    form->reloadServerTimeData();
    ASSERT_TRUE(loop.runUntil([&] { return top() != form; }));
    finish();
    const auto booked = bookings();
    ASSERT_EQ(booked.size(), 1u);
    // One tap on plus gave two tickets. The passenger travels as one text whose parts are
    // separated by vertical bars, with the name, identity number and mobile number in that order.
    EXPECT_NE(booked[0].body.find("<full_tickets>2</full_tickets>"), std::string::npos);
    EXPECT_NE(booked[0].body.find("<tbInfo>0|张三|01|21020219900101123X|13800000000</tbInfo>"), std::string::npos);
    const auto recorded = requestsFor("/serviceapi/coach/order/create");
    ASSERT_EQ(recorded.size(), 1u);
    base::Dictionary fields;
    // The form pairs are gathered by name, so the checks don't depend on the order in which they
    // were sent.
    for (const auto& [name, value] : recorded[0].formPairs()) fields.set(name, value);
    EXPECT_EQ(fields["uid"].stringValue(), "8801");
    EXPECT_EQ(fields["order_id"].stringValue(), "DL2024-03-010001");
    EXPECT_EQ(fields["total_price"].stringValue(), "91") << "2 × 45.5, exactly";
    EXPECT_EQ(fields["total_ticket"].stringValue(), "2");
    EXPECT_EQ(fields["user_name"].stringValue(), "张三");
    auto check = std::dynamic_pointer_cast<bus_tickets_CheckOrder_ViewController>(top());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->lblAmount()->text(), "91");
    EXPECT_EQ(bus_tickets_OrderMgr::instance()->selectedPerson().name, "张三");

    stack()->popViewControllerAnimated(ui::Animated::No);
    finish();
    // Unlike an order confirmed through the submit button, coming back doesn't enable submit here,
    // and the grey picture shows it.
    EXPECT_FALSE(form->btnSubmit()->isEnabled()) << "an operator order is never submitted again";
    EXPECT_TRUE(submitShows(*form, "bus_tickets_submitorder_btnconfirm_gray.png"));
}

TEST_F(OrderFormTest, AFailedOperatorBookingShowsCreateOrderFailed) {
    auto form = formWithPassenger();
    // The fault is set for the booking action alone. The form is then sent straight to
    // displayNextView(), which leaves out the server clock check.
    backend::CoachOperator::install(server)->setAnswer("orderTickets", backend::CoachOperator::Answer::ServerFault);
    form->displayNextView();
    ASSERT_TRUE(loop.runUntil([&] { return !alerts().empty(); }));
    EXPECT_EQ(takeAlert(), "创建订单失败");
    EXPECT_TRUE(form->btnSubmit()->isEnabled());
    // Recording follows a successful booking, so a failed one must leave no order at the server.
    // Submit stays enabled here, in contrast to the successful operator order.
    EXPECT_TRUE(requestsFor("/serviceapi/coach/order/create").empty());
    EXPECT_EQ(top(), form);
}

TEST_F(OrderFormTest, TheKeyboardLiftsTheFormUntilTheCountShowsAndItsHidingLaysTheFormOutAgain) {
    auto form = shownForm();
    // The frame before the keyboard appears is kept as the measure for the layout after it has
    // gone.
    const ui::Rect laidOut = form->srollViewContainer()->frame();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    const ui::Rect keyboard(0, 352, 320, 216);
    // The notification is posted by hand with the keyboard's final frame, since the form works out
    // its shift from that rectangle. Its top is at 352, which is 568 − 216.
    centre.postNotificationName(ui::kKeyboardDidShowNotification, {},
                                base::Dictionary{{ui::kKeyboardFrameEndUserInfoKey,
                                                  base::Value(std::make_shared<ui::RectValue>(keyboard))}});
    finish();
    // The count row needs 262 + 64 + 5 + 30 = 361 points; 568 − 216 leaves 352.
    EXPECT_EQ(form->srollViewContainer()->frame(), ui::Rect(0, -9, 320, 568));
    centre.postNotificationName(ui::kKeyboardWillHideNotification);
    finish();
    EXPECT_EQ(form->srollViewContainer()->frame(), laidOut);
    // The button is checked too, because hiding the keyboard has to lay out the whole form again
    // and not just move the container back.
    EXPECT_EQ(form->btnSubmit()->frame().origin.y, laidOut.size.height + 9);
}
