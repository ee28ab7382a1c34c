// The electricity account binding screen and the bound-account list:
// remembered numbers, the bind question, binding to the user and to the
// device, and unbinding from the list.

#include <gtest/gtest.h>

#include "app/util/Utility.h"
#include "app/utilities/ElectricGridAccountCache.h"
#include "app/utilities/electricity/account/BudingViewController.h"
#include "app/utilities/electricity/account/ElectrictyLogViewController.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/tests/electricity_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kSelectPath = "/urecord/electricPower/selectaccount";
constexpr const char* kCreatePath = "/urecord/electricPower/createaccount";
constexpr const char* kDeletePath = "/urecord/electricPower/deleteaccount";
// Other calls can share this path, so deviceBindings picks out the binding calls by their "method"
// value.
constexpr const char* kDevicePath = "/Json";
// A successful answer with no accounts, which differs from a failed one: the list shows its notice
// for this reply, but nothing for an errorCode of 1.
constexpr const char* kNoBindings = R"({"errorCode": 0, "errorMsg": "", "data": []})";
constexpr const char* kTwoBindings =
    R"({"errorCode": 0, "errorMsg": "", "data": [{"account": "1100000001"}, {"account": "1100000002"}]})";

// Serves as the list's delegate when a test opens the list directly, without the binding screen
// that otherwise receives the number.
struct PickedNumbers : ToChangeOperationDelegate {
    void ChangetextField(const std::string& number) override { picked.push_back(number); }
    std::vector<std::string> picked;
};

class ElectricityBindingTest : public electricity_test::ElectricityTest {
protected:
    // The home screen is a plain presenter. Tests see that a screen has closed when home no longer
    // presents anything.
    void showHome() {
        home = ui::ViewController::create();
        window->setRootViewController(home);
        ASSERT_TRUE(loop.settle());
    }

    // A diffID of "1" makes the screen post the reload notification when it hands a number on; an
    // empty one keeps it silent. Stored numbers and server routes must be set up before this call,
    // because the screen looks for them as it opens.
    std::shared_ptr<ElectrictyLogViewController> openBinding(const std::string& diffID = "1") {
        showHome();
        auto screen = ElectrictyLogViewController::create();
        screen->setDiffID(diffID);
        home->presentViewController(screen, ui::Animated::No);
        settleWithPictures();
        return screen;
    }

    // Replaces the whole text, prefilled or not, and taps the button. What follows depends on the
    // number: a refusal, the bind question, or handing it on at once when it is already stored.
    void query(ElectrictyLogViewController& screen, const std::string& number) {
        screen.userNumber()->setText(number);
        ASSERT_TRUE(ui::TouchDriver::tap(*screen.sureButton()));
        settleWithPictures();
    }

    // Lets dismissals, the delayed device binding and every reply end.
    void finish() {
        // One second is longer than the half-second delay before the device binding, so a binding
        // that is due has been started by the time the loop settles.
        loop.advance(1);
        settleWithPictures();
    }

    // Reads the numbers stored under a user's key, or under "未登录" when signed out, in the order
    // they were inserted. A query without a result counts as an empty list.
    static std::vector<std::string> remembered(const std::string& key) {
        std::vector<std::string> numbers;
        for (const auto& row : ElectricGridAccountCache().queryuserHistoryMessage(key).value_or(base::Array{})) {
            numbers.push_back(row.get("UserAccount").description());
        }
        return numbers;
    }

    // The number handed on travels in the notification's "key" entry; one text is returned for
    // each notification, oldest first.
    std::vector<std::string> reloads() const {
        std::vector<std::string> numbers;
        for (const auto& record : reloadRecorder.records()) {
            numbers.push_back(record.notification.userInfo.get("key").description());
        }
        return numbers;
    }

    // The JSON body of the first request to the path.
    base::Value firstBody(const std::string& path) const {
        // at(0) throws when no request was made, which fails the test. A body that is not JSON
        // becomes a null value, so the comparisons on its fields fail instead.
        return base::json::parse(requestsFor(path).at(0).body).value_or(base::Value());
    }

    std::vector<base::Dictionary> deviceBindings() const {
        std::vector<base::Dictionary> found;
        for (auto& query : queriesFor(kDevicePath)) {
            if (query.get("method") == base::Value("BingElecToDevice")) found.push_back(query);
        }
        return found;
    }

    // Made together with the fixture, so it is already listening before a test opens its first
    // screen.
    fnd::testing::NotificationRecorder reloadRecorder{GridChannel::kReloadNotification};
    std::shared_ptr<ui::ViewController> home;
};

TEST_F(ElectricityBindingTest, OtherLengthsThanTenAreRefusedAndNothingIsHandedOn) {
    // The cases lie on both sides of ten: empty, nine and eleven digits. The last one is nine
    // full-width digits, which take 27 bytes in UTF-8, so it is refused whether characters or
    // bytes are counted.
    for (const std::string number : {"", "123456789", "12345678901", "１２３４５６７８９"}) {
        SCOPED_TRACE(number);
        auto screen = openBinding();
        query(*screen, number);
        const auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message, "户号必须为10位");
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
        ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
        finish();
        // After the alert is dismissed, the screen must still be up so that the number can be
        // corrected.
        EXPECT_EQ(home->presentedViewController(), screen);
    }
    EXPECT_TRUE(reloads().empty());
    EXPECT_TRUE(deviceBindings().empty());
}

TEST_F(ElectricityBindingTest, TheLastStoredNumberPrefillsAndIsHandedOnWithoutAUserBinding) {
    signIn("u42");
    ElectricGridAccountCache().insertUserHistoryArray(base::Array{"3300000001", "u42"});
    ElectricGridAccountCache().insertUserHistoryArray(base::Array{"3300000002", "u42"});
    auto screen = openBinding();
    EXPECT_EQ(screen->userNumber()->text(), "3300000002");
    // A stored number is enough: the server is asked for its bindings only when nothing is stored
    // for the user.
    EXPECT_TRUE(requestsFor(kSelectPath).empty());

    // This is the older of the two stored numbers, so the match is made against all stored numbers
    // and not just the prefilled one. A known number brings up no bind question.
    query(*screen, "3300000001");
    EXPECT_FALSE(ui::AlertDriver::top());
    EXPECT_EQ(reloads(), std::vector<std::string>{"3300000001"});
    finish();
    EXPECT_FALSE(home->presentedViewController());
    EXPECT_TRUE(requestsFor(kCreatePath).empty());
    // The user binding is skipped for a known number, but the device binding is still sent. It may
    // reach the server after finish() returns, hence the wait.
    ASSERT_TRUE(loop.runUntil([&] { return !deviceBindings().empty(); }));
    EXPECT_EQ(deviceBindings()[0].get("elec_id"), base::Value("3300000001"));
}

TEST_F(ElectricityBindingTest, SignedInWithNothingStoredTheServersBindingsAreStoredAndTheFieldStaysEmpty) {
    signIn("u42");
    server.route("host.old", "POST", kSelectPath, backend::Reply::json(kTwoBindings));
    auto screen = openBinding();
    ASSERT_TRUE(loop.runUntil([&] { return screen->userList().size() == 2; }));
    EXPECT_EQ(remembered("u42"), (std::vector<std::string>{"1100000001", "1100000002"}));
    // The fetched numbers go to the store and to userList; the prefill is not repeated for them.
    EXPECT_EQ(screen->userNumber()->text(), "");
    const base::Value body = firstBody(kSelectPath);
    EXPECT_EQ(body.get("uid"), base::Value("u42"));
    // The signature is computed from the user id alone, so the test can derive the expected value
    // with the same helper.
    EXPECT_EQ(body.get("sign"), base::Value(Utility::settingSign(base::Value("u42"))));
}

TEST_F(ElectricityBindingTest, TheServersBindingsAreStoredEvenWhenTheScreenClosesBeforeTheyArrive) {
    signIn("u42");
    // The gate holds the reply back until open(), which lets the test close the screen while the
    // request is still on its way.
    backend::testing::ReplyGate gate;
    server.handle("host.old", "POST", kSelectPath, gate.handler(backend::Reply::json(kTwoBindings)));
    showHome();
    auto screen = ElectrictyLogViewController::create();
    std::weak_ptr<ElectrictyLogViewController> weak = screen;
    home->presentViewController(screen, ui::Animated::No);
    // The request must have reached the server before the screen is dismissed, or the test would
    // not cover a reply that arrives late.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    home->dismissViewControllerAnimated(ui::Animated::No);
    // The test's own reference has to go as well, or the weak pointer below could not expire.
    screen.reset();
    // One request is still held at the gate, so the loop is settled with that one left over; a
    // plain settle() would wait for it.
    ASSERT_TRUE(loop.settleLeaving(1));
    EXPECT_TRUE(weak.expired());
    gate.open();
    ASSERT_TRUE(loop.settle());
    // The screen is already destroyed here, so storing the reply cannot depend on it being alive.
    EXPECT_EQ(remembered("u42"), (std::vector<std::string>{"1100000001", "1100000002"}));
}

TEST_F(ElectricityBindingTest, ConfirmingANewNumberStoresItBindsItToTheUserAndLaterToTheDevice) {
    signIn("u42");
    server.route("host.old", "POST", kSelectPath, backend::Reply::json(kNoBindings));
    auto screen = openBinding();
    query(*screen, "4400000001");
    const auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "消息");
    EXPECT_EQ(alert->message, "是否绑定 ？");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"取消", "确定"}));
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    // Checked before finish(): storing the number and posting the reload happen as part of the tap
    // and wait for neither server call.
    EXPECT_EQ(remembered("u42"), std::vector<std::string>{"4400000001"});
    EXPECT_EQ(reloads(), std::vector<std::string>{"4400000001"});
    EXPECT_TRUE(deviceBindings().empty());  // half a second later
    finish();
    // The user binding and the device binding are separate requests that may arrive in either
    // order, so the wait is for both.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor(kCreatePath).empty() && !deviceBindings().empty(); }));
    const base::Value create = firstBody(kCreatePath);
    EXPECT_EQ(create.get("account"), base::Value("4400000001"));
    EXPECT_EQ(create.get("uid"), base::Value("u42"));
    EXPECT_EQ(create.get("sign"), base::Value(Utility::settingSign(base::Value("u42"))));
    EXPECT_FALSE(home->presentedViewController());
}

// Without a user there is no uid to send: neither the fetch nor the user binding goes out. The
// number is kept under "未登录" instead, and the device binding is sent as usual.
TEST_F(ElectricityBindingTest, SignedOutConfirmingStoresUnderTheSignedOutKeyAndSendsNoUserBinding) {
    auto screen = openBinding();
    EXPECT_TRUE(requestsFor(kSelectPath).empty());
    query(*screen, "4400000002");
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    finish();
    ASSERT_TRUE(loop.runUntil([&] { return !deviceBindings().empty(); }));
    EXPECT_EQ(remembered("未登录"), std::vector<std::string>{"4400000002"});
    EXPECT_TRUE(requestsFor(kCreatePath).empty());
    EXPECT_EQ(reloads(), std::vector<std::string>{"4400000002"});
}

// Cancelling refuses the binding, not the number: the reload is posted and the screen closes, but
// nothing is stored and no device binding follows.
TEST_F(ElectricityBindingTest, CancellingHandsTheNumberOnUnbound) {
    auto screen = openBinding();
    query(*screen, "4400000003");
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    finish();
    EXPECT_EQ(reloads(), std::vector<std::string>{"4400000003"});
    EXPECT_TRUE(remembered("未登录").empty());
    EXPECT_TRUE(deviceBindings().empty());
    EXPECT_FALSE(home->presentedViewController());
}

// Two quiet ways out. With an empty diffID a stored number closes the screen without a reload;
// with "1" the back button does the same. The single check at the end covers both.
TEST_F(ElectricityBindingTest, OnlyTheOverviewHearsReloadAndBackPostsNothing) {
    ElectricGridAccountCache().insertUserHistoryArray(base::Array{"5500000001", "未登录"});
    auto screen = openBinding("");
    query(*screen, "5500000001");
    finish();
    EXPECT_FALSE(home->presentedViewController());

    screen = openBinding();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backBtn()));
    finish();
    EXPECT_FALSE(home->presentedViewController());
    EXPECT_TRUE(reloads().empty());
}

TEST_F(ElectricityBindingTest, TheDeviceBindingEscapesEachValueOnItsOwn) {
    // The value is exactly ten characters long, so it passes the length check. Left unescaped, "&"
    // would split off a parameter x with the value "1", and "#" would cut off the rest.
    query(*openBinding(), "12&x=1#abc");
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    finish();
    ASSERT_TRUE(loop.runUntil([&] { return !deviceBindings().empty(); }));
    const auto sent = deviceBindings()[0];
    EXPECT_EQ(sent.get("elec_id"), base::Value("12&x=1#abc"));
    EXPECT_FALSE(sent.find("x"));
    // Three parameters in all: an extra one would mean that part of the number had leaked out of
    // elec_id.
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(ElectricityBindingTest, GoldenTheBindingScreen) {
    // The stored number fills the field, so the picture shows the prefilled state.
    ElectricGridAccountCache().insertUserHistoryArray(base::Array{"3302001234", "未登录"});
    openBinding();
    EXPECT_TRUE(render::snapshotScreen("electricity_binding", goldenOptions()));
}

// ---- the bound-account list ----

class ElectricityBoundListTest : public ElectricityBindingTest {
protected:
    std::shared_ptr<BudingViewController> openList() {
        showHome();
        auto list = BudingViewController::create();
        // The list gets a weak reference; the fixture's member keeps the receiver alive during the
        // test.
        list->setDelegate(std::weak_ptr<ToChangeOperationDelegate>(picked));
        home->presentViewController(list, ui::Animated::No);
        settleWithPictures();
        return list;
    }

    std::shared_ptr<PickedNumbers> picked = std::make_shared<PickedNumbers>();
};

TEST_F(ElectricityBoundListTest, ATapFromTheBindingScreenFillsItsFieldAndClosesTheList) {
    ElectricGridAccountCache().insertUserHistoryArray(base::Array{"6600000001", "未登录"});
    ElectricGridAccountCache().insertUserHistoryArray(base::Array{"6600000002", "未登录"});
    auto screen = openBinding();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->myBudingButton()));
    finish();
    auto list = std::dynamic_pointer_cast<BudingViewController>(screen->presentedViewController());
    ASSERT_TRUE(list);
    // The field was prefilled with the last number, 6600000002. Tapping row 0, the oldest, must
    // change it to 6600000001, so the check below cannot pass on the prefill alone.
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTableView(), {0, 0}));
    finish();
    EXPECT_EQ(screen->userNumber()->text(), "6600000001");
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(home->presentedViewController(), screen);
    // The number only fills the field: nothing is queried or handed on
    // until the binding screen's own button is tapped.
    EXPECT_TRUE(deviceBindings().empty());
    EXPECT_TRUE(reloads().empty());
}

TEST_F(ElectricityBoundListTest, AStoredAccountShowsAsTheColumnsTextAndARowWithoutOneShowsNothing) {
    // The account column is text: a number is stored as its digits; a row
    // without an account reads back as null.
    const std::pair<base::Value, std::string> kinds[] = {
        {base::Value("6600000001"), "6600000001"}, {base::Value(6600000002), "6600000002"}, {base::Value(), ""}};
    for (const auto& [stored, shown] : kinds) {
        SCOPED_TRACE(shown);
        // Emptied on each pass, so the row under test is both the last stored one, which prefills
        // the field, and row 0 of the list.
        ElectricGridAccountCache().emptyTable();
        ElectricGridAccountCache().insertUserHistoryArray(base::Array{stored, "未登录"});
        auto screen = openBinding();
        EXPECT_EQ(screen->userNumber()->text(), shown) << "the last stored account prefills the field";
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->myBudingButton()));
        finish();
        auto list = std::dynamic_pointer_cast<BudingViewController>(screen->presentedViewController());
        ASSERT_TRUE(list);
        auto cell = list->myTableView()->cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), shown);
        // The list is presented on top of the binding screen, so dismissing from home clears both
        // before the next pass.
        home->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(ElectricityBoundListTest, ASwipeForgetsTheNumberOnTheDeviceAndSignedInOnTheServer) {
    // The signed-out pass has to come first, since signIn stays in force for the rest of the test.
    // Each pass has its own key, so the row left by the first does not show up in the second.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        const std::string key = signedIn ? "u42" : "未登录";
        if (signedIn) signIn(key);
        ElectricGridAccountCache().insertUserHistoryArray(base::Array{"7700000001", key});
        ElectricGridAccountCache().insertUserHistoryArray(base::Array{"7700000002", key});
        auto list = openList();
        // Deleting takes two steps: the swipe on row 0 reveals the button, and confirmDelete
        // presses it.
        ASSERT_TRUE(ui::TableDriver::swipeToDelete(list->myTableView(), {0, 0}));
        ASSERT_TRUE(ui::TableDriver::confirmDelete(list->myTableView()));
        settleWithPictures();
        EXPECT_EQ(remembered(key), std::vector<std::string>{"7700000002"});
        EXPECT_EQ(list->myTableView()->numberOfRowsInSection(0), 1);
        if (signedIn) {
            // The row goes from the store and the table first; the server hears of it in a request
            // of its own, which may arrive later.
            ASSERT_TRUE(loop.runUntil([&] { return !requestsFor(kDeletePath).empty(); }));
            const base::Value body = firstBody(kDeletePath);
            EXPECT_EQ(body.get("account"), base::Value("7700000001"));
            EXPECT_EQ(body.get("uid"), base::Value("u42"));
            EXPECT_EQ(body.get("sign"), base::Value(Utility::settingSign(base::Value("u42"))));
        } else {
            // This holds because no earlier pass has sent a delete request.
            EXPECT_TRUE(requestsFor(kDeletePath).empty());
        }
    }
}

TEST_F(ElectricityBoundListTest, DeletingTheLastRowLeavesAnEmptyTable) {
    ElectricGridAccountCache().insertUserHistoryArray(base::Array{"7700000003", "未登录"});
    auto list = openList();
    ASSERT_TRUE(ui::TableDriver::swipeToDelete(list->myTableView(), {0, 0}));
    ASSERT_TRUE(ui::TableDriver::confirmDelete(list->myTableView()));
    settleWithPictures();
    EXPECT_TRUE(remembered("未登录").empty());
    EXPECT_TRUE(list->dataArray().empty());
    // The table itself stays when its last row goes. This differs from an empty server answer,
    // where the notice takes the table's place.
    ASSERT_TRUE(list->myTableView());
    EXPECT_EQ(list->myTableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(list->noticeLabel()) << "the no-binding notice belongs to the server's answer only";
    EXPECT_TRUE(requestsFor(kSelectPath).empty());
}

TEST_F(ElectricityBoundListTest, TheBindingScreenAndTheListTurnOnlyToPortrait) {
    auto screen = openBinding();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->myBudingButton()));
    finish();
    auto list = screen->presentedViewController();
    ASSERT_TRUE(list);
    // The cast gives both entries the same pointer type, which the braced list needs to deduce its
    // element type.
    for (const auto& shown : {std::static_pointer_cast<ui::ViewController>(screen), list}) {
        SCOPED_TRACE(shown->className());
        EXPECT_EQ(shown->supportedInterfaceOrientations(), ui::kOrientationMaskPortrait);
        EXPECT_TRUE(shown->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
        EXPECT_FALSE(shown->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    }
}

// Signed out there is no account to ask the server about, so the list goes straight to an empty
// table, without a request or a notice.
TEST_F(ElectricityBoundListTest, SignedOutWithNothingStoredAnEmptyTableAndNoRequest) {
    auto list = openList();
    ASSERT_TRUE(list->myTableView());
    EXPECT_EQ(list->myTableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(list->noticeLabel());
    EXPECT_TRUE(requestsFor(kSelectPath).empty());
}

TEST_F(ElectricityBoundListTest, SignedInWithNothingStoredTheServerFillsTheListOrSaysThereIsNone) {
    signIn("u42");
    server.route("host.old", "POST", kSelectPath, backend::Reply::json(kNoBindings));
    auto empty = openList();
    // The notice appears once the reply has been handled, so waiting for it also waits for the
    // fetch.
    ASSERT_TRUE(loop.runUntil([&] { return empty->noticeLabel() != nullptr; }));
    EXPECT_EQ(empty->noticeLabel()->text(), "您的户号暂无绑定！");
    EXPECT_FALSE(empty->myTableView());

    // The empty answer stored nothing, so a second list asks the server again and now gets the new
    // reply.
    server.route("host.old", "POST", kSelectPath, backend::Reply::json(kTwoBindings));
    auto filled = openList();
    ASSERT_TRUE(loop.runUntil([&] { return filled->myTableView() != nullptr; }));
    EXPECT_EQ(remembered("u42"), (std::vector<std::string>{"1100000001", "1100000002"}));
    EXPECT_EQ(filled->myTableView()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(filled->noticeLabel());
    // Both lists have sent a request by now, and each one must carry the user's id and signature.
    for (const auto& request : requestsFor(kSelectPath)) {
        const base::Value body = base::json::parse(request.body).value_or(base::Value());
        EXPECT_EQ(body.get("uid"), base::Value("u42"));
        EXPECT_EQ(body.get("sign"), base::Value(Utility::settingSign(base::Value("u42"))));
    }
    // Pending pictures are settled first, so that the snapshot does not depend on when they finish
    // loading.
    settleWithPictures();
    EXPECT_TRUE(render::snapshotScreen("electricity_bound_list", goldenOptions()));
}

// The same promise as for the binding screen, checked for the list: its reply is stored even
// though the list that asked for it is gone.
TEST_F(ElectricityBoundListTest, TheServersBindingsAreStoredEvenWhenTheListClosesBeforeTheyArrive) {
    signIn("u42");
    backend::testing::ReplyGate gate;
    server.handle("host.old", "POST", kSelectPath, gate.handler(backend::Reply::json(kTwoBindings)));
    showHome();
    auto list = BudingViewController::create();
    std::weak_ptr<BudingViewController> weak = list;
    home->presentViewController(list, ui::Animated::No);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    home->dismissViewControllerAnimated(ui::Animated::No);
    list.reset();
    // Leaves the one gated request pending; the list must be released while its reply is still
    // outstanding.
    ASSERT_TRUE(loop.settleLeaving(1));
    EXPECT_TRUE(weak.expired());
    gate.open();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(remembered("u42"), (std::vector<std::string>{"1100000001", "1100000002"}));
}

TEST_F(ElectricityBoundListTest, ServerRecordsWithoutANumberAreNotRemembered) {
    signIn("u42");
    // Five records, of which two count: an object without an account, a null account and a bare
    // string are skipped, while the number 1100000003 and the text "1100000004" are kept in that
    // order.
    server.route("host.old", "POST", kSelectPath,
                 backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": [{"name": "x"},
                     {"account": null}, "1100000009", {"account": 1100000003}, {"account": "1100000004"}]})"));
    auto list = openList();
    ASSERT_TRUE(loop.runUntil([&] { return list->myTableView() != nullptr; }));
    EXPECT_EQ(remembered("u42"), (std::vector<std::string>{"1100000003", "1100000004"}));
    ASSERT_EQ(list->myTableView()->numberOfRowsInSection(0), 2);
    settleWithPictures();
    auto first = list->myTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(first);
    // An account sent as a JSON number is shown as its plain digits.
    EXPECT_EQ(first->textLabel()->text(), "1100000003");
}

TEST_F(ElectricityBoundListTest, AFailedFetchShowsNeitherTableNorNotice) {
    signIn("u42");
    server.route("host.old", "POST", kSelectPath,
                 backend::Reply::json(R"({"errorCode": 1, "errorMsg": "refused"})"));
    auto list = openList();
    // The wait for the request comes first and the settling lets its reply be handled. Checked any
    // earlier, a missing table would only mean that the answer was still on its way.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor(kSelectPath).empty(); }));
    settleWithPictures();
    // A failure is a third state next to a filled list and an empty one: saying that nothing is
    // bound would be wrong when the server did not say so.
    EXPECT_FALSE(list->myTableView());
    EXPECT_FALSE(list->noticeLabel());
}

}  // namespace
