// The water account binding screen and the bound-account list: remembered
// accounts, the address lookup and its confirmation, binding on the server
// for a signed-in user, and unbinding from the list.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/util/Utility.h"
#include "app/utilities/water/ShuiWuBudingViewController.h"
#include "app/utilities/water/ShuiWuLogViewController.h"
#include "app/utilities/water/UserBudingAlterView.h"
#include "app/utilities/water/tests/water_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/base/Json.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Label.h"

namespace {

// These paths serve as keys when a test searches the requests the test server has received. Many
// checks are of the form requestsFor(path).empty(), which also holds for a path nobody uses, so a
// path that no longer matches the screens would let those checks pass without proving anything.
constexpr const char* kAddressPath = "/waterQuery/getaddress";
constexpr const char* kSelectPath = "/urecord/waterAffair/selectaccount";
constexpr const char* kCreatePath = "/urecord/waterAffair/createaccount";
constexpr const char* kDeletePath = "/urecord/waterAffair/deleteaccount";
// The order matters to the tests that use this reply: the remembered accounts are compared in the
// same order, and a tap on row 1 of the list is expected to pick "5002".
constexpr const char* kThreeAccounts =
    R"({"errorCode": 0, "errorMsg": "", "data": [{"account": "5001"}, {"account": "5002"}, {"account": "5003"}]})";

// Tests here run in the order openBinding(), query(), answer(). The delegate records which account
// the screen reports, and remembered() reads what was stored for a given user.
class WaterBindingTest : public water_test::WaterScreenTest {
protected:
    // Settles before returning, so a request the screen makes on opening has been answered by the
    // time the test types a number. Sign in and set the server's routes before calling this.
    std::shared_ptr<ShuiWuLogViewController> openBinding() {
        showHome();
        auto screen = ShuiWuLogViewController::create();
        // The screen receives a weak pointer; the fixture's own delegate member keeps the object
        // alive and is what the tests read afterwards.
        screen->setDelegate(std::weak_ptr<SendShuiWuSearchDataDelegate>(delegate));
        home->presentViewController(screen, ui::Animated::No);
        settleWithPictures();
        return screen;
    }

    // Works through the field and the button as a person would, then lets the reply arrive. The
    // ASSERT leaves this helper and not the calling test, so after a failed tap the test still
    // goes on to its own checks.
    void query(ShuiWuLogViewController& screen, const std::string& account) {
        screen.userNumber()->setText(account);
        ASSERT_TRUE(ui::TouchDriver::tap(*screen.sureButton()));
        settleWithPictures();
    }

    // Looks through the direct subviews of the confirmation and matches on the title for the
    // normal state. Gives null when no button has that title. The confirmation must be showing,
    // because reportView() is dereferenced unchecked.
    std::shared_ptr<ui::Button> alterButton(ShuiWuLogViewController& screen, const std::string& title) {
        for (const auto& sub : screen.reportView()->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(sub);
            if (button && button->titleForState(ui::ControlState::Normal) == title) return button;
        }
        return nullptr;
    }

    void answer(ShuiWuLogViewController& screen, const std::string& title) {
        // The growth takes 0.13 + 0.2 + 0.2 = 0.53 seconds, so one second is enough to pass it
        // before the button is tapped.
        loop.advance(1);  // the confirmation's growth ends
        auto button = alterButton(screen, title);
        ASSERT_TRUE(button);
        ASSERT_TRUE(ui::TouchDriver::tap(*button));
        finish();
    }
};

}  // namespace

// The empty field is caught before any lookup: the person gets an alert, the server gets no
// request and the delegate hears nothing.
TEST_F(WaterBindingTest, AnEmptyFieldAsksForTheAccountAndSendsNothing) {
    auto screen = openBinding();
    query(*screen, "");
    const auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "消息");
    EXPECT_EQ(alert->message, "户号不能为空 ？");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
    EXPECT_TRUE(requestsFor(kAddressPath).empty());
    EXPECT_TRUE(delegate->reported.empty());
}

TEST_F(WaterBindingTest, TheFieldTakesTheKeyboardAtEachLoadOfTheView) {
    auto screen = openBinding();
    EXPECT_TRUE(screen->userNumber()->isFirstResponder());

    // A second screen on top takes this one's view out of sight, so that the memory warning can
    // unload it. Dismissing the cover then loads the view afresh.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    settleWithPictures();
    ui::ViewController::simulateMemoryWarning();
    // Without this check the last expectation could pass on the focus left over from the first
    // load.
    ASSERT_FALSE(screen->isViewLoaded());
    screen->dismissViewControllerAnimated(ui::Animated::No);
    settleWithPictures();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_TRUE(screen->userNumber()->isFirstResponder());
}

TEST_F(WaterBindingTest, ARememberedAccountIsReportedAtOnceAndATrailingBlankDoesNotMatch) {
    // Each entry pairs an account with the user it belongs to. "未登录" is the user name under which
    // accounts are kept while nobody is signed in.
    ShuiWuAccountCache().insertUserHistoryArray(base::Array{"1001", "未登录"});
    // The blank is part of the stored account, so the "2002" typed below is not equal to it and
    // has to go through the address lookup.
    ShuiWuAccountCache().insertUserHistoryArray(base::Array{"2002 ", "未登录"});
    auto screen = openBinding();
    query(*screen, "1001");
    finish();
    // A match skips the confirmation altogether: the account is reported and the screen closes
    // itself.
    EXPECT_EQ(delegate->reported, std::vector<std::string>{"1001"});
    EXPECT_FALSE(home->presentedViewController());
    EXPECT_TRUE(requestsFor(kAddressPath).empty());
    // Signed out: the user's bound accounts are not asked for.
    EXPECT_TRUE(requestsFor(kSelectPath).empty());

    screen = openBinding();
    query(*screen, "2002");
    // The query for "1001" sent no lookup, so the single request counted here belongs to "2002".
    EXPECT_EQ(requestsFor(kAddressPath).size(), 1u);
    EXPECT_TRUE(screen->flyView());
}

TEST_F(WaterBindingTest, TheLookupShowsTheAddressGrowingInAndReturnLeavesTheScreenAsItWas) {
    auto screen = openBinding();
    // Cleared after the screen has opened, so that the durations compared below come from the
    // confirmation alone.
    ui::AnimationLog::shared().clear();
    query(*screen, "1234567");
    ASSERT_TRUE(screen->flyView());
    ASSERT_TRUE(screen->reportView());
    EXPECT_EQ(screen->userAddress(), "人民路 18 号 2 单元 301 室");
    EXPECT_EQ(screen->reportView()->addressedLabel()->text(), "人民路 18 号 2 单元 301 室");
    // The scale is read at three moments: 0.1 before the clock is moved, 1.2 after 0.13 seconds,
    // and 1.0 after two further steps of 0.2 seconds. The clock is advanced step by step because
    // each animation has to end before the next value can be seen.
    EXPECT_EQ(screen->reportView()->transform().a, 0.1);
    loop.advance(0.13);
    EXPECT_EQ(screen->reportView()->center().x, screen->view()->bounds().size.width / 2);
    EXPECT_EQ(screen->reportView()->transform().a, 1.2);
    loop.advance(0.2);
    loop.advance(0.2);
    EXPECT_EQ(screen->reportView()->transform().a, 1.0);
    std::vector<double> durations;
    for (const auto& record : ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock)) {
        durations.push_back(record.duration);
    }
    EXPECT_EQ(durations, (std::vector<double>{0.13, 0.2, 0.2}));
    EXPECT_TRUE(render::snapshotScreen("water_binding_confirmation", goldenOptions()));

    // Going back removes the confirmation but keeps the typed number and the screen, and neither
    // reports nor remembers the account.
    answer(*screen, "返回");
    EXPECT_FALSE(screen->flyView());
    EXPECT_EQ(screen->userNumber()->text(), "1234567");
    EXPECT_EQ(home->presentedViewController(), screen);
    EXPECT_TRUE(delegate->reported.empty());
    EXPECT_TRUE(remembered("未登录").empty());
}

TEST_F(WaterBindingTest, ALookupWithoutAnAddressConfirmsWithAnEmptyAddress) {
    // The four replies are a null address, a data object without the key, data that is an array,
    // and no data at all. Each is still an accepted answer, so the confirmation has to appear with
    // empty text. The third also gives its code as text.
    for (const char* reply : {R"({"errorCode": 0, "data": {"address": null}})", R"({"errorCode": 0, "data": {}})",
                              R"({"errorCode": "0", "data": []})", R"({"errorCode": 0})"}) {
        SCOPED_TRACE(reply);
        // Routed before the screen opens, so each round's lookup meets its own reply.
        server.route("host.old", "POST", kAddressPath, backend::Reply::json(reply));
        auto screen = openBinding();
        query(*screen, "7654321");
        ASSERT_TRUE(screen->reportView());
        EXPECT_EQ(screen->userAddress(), "");
        EXPECT_EQ(screen->reportView()->addressedLabel()->text(), "");
        answer(*screen, "返回");
    }
}

// Signed out, confirming has local effects only: the account is stored under "未登录", the delegate
// is told and the screen closes, with no create request.
TEST_F(WaterBindingTest, ConfirmingWhileSignedOutRemembersTheAccountWithoutTellingTheServer) {
    auto screen = openBinding();
    query(*screen, "1234567");
    answer(*screen, "确认");
    EXPECT_EQ(delegate->reported, std::vector<std::string>{"1234567"});
    EXPECT_EQ(remembered("未登录"), std::vector<std::string>{"1234567"});
    EXPECT_TRUE(requestsFor(kCreatePath).empty());
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(WaterBindingTest, ConfirmingWhileSignedInBindsTheAccountOnTheServer) {
    // Must come before openBinding(), since the screen asks for the user's bound accounts as it
    // opens.
    signIn("u42");
    server.route("host.old", "POST", kSelectPath,
                 backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": []})"));
    auto screen = openBinding();
    EXPECT_EQ(requestsFor(kSelectPath).size(), 1u);  // nothing remembered: the server is asked
    query(*screen, "1234567");
    answer(*screen, "确认");
    // The three requests are the account list on opening, the address lookup and the create.
    // Waiting for the third makes sure the create has reached the server before its body is read.
    ASSERT_TRUE(server.waitForRequests(3, std::chrono::seconds(5)));
    const auto creates = requestsFor(kCreatePath);
    ASSERT_EQ(creates.size(), 1u);
    const auto body = base::json::parse(creates[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->get("account").stringValue(), "1234567");
    EXPECT_EQ(body->get("uid").stringValue(), "u42");
    EXPECT_FALSE(body->get("sign").stringValue().empty());
    // The binding's own keys go in the order "account", "uid", "sign".
    std::vector<std::string> bindingKeys;
    // Other keys in the body are passed over, so the check covers the relative order of these
    // three and does not break when a common parameter is added.
    for (const std::string& key : body->asDictionary()->keys()) {
        if (key == "account" || key == "uid" || key == "sign") bindingKeys.push_back(key);
    }
    EXPECT_EQ(bindingKeys, (std::vector<std::string>{"account", "uid", "sign"}));
    // The account is stored under the signed-in user and not under the signed-out name, which
    // keeps the two histories apart.
    EXPECT_EQ(remembered("u42"), std::vector<std::string>{"1234567"});
    EXPECT_TRUE(remembered("未登录").empty());
    EXPECT_EQ(delegate->reported, std::vector<std::string>{"1234567"});
}

// The server's list fills both the stored history and the screen's own array. The query for "5002"
// is then matched locally, so no address lookup is sent.
TEST_F(WaterBindingTest, ASignedInUserWithNothingRememberedGetsTheServersAccounts) {
    signIn("u42");
    server.route("host.old", "POST", kSelectPath, backend::Reply::json(kThreeAccounts));
    auto screen = openBinding();
    EXPECT_EQ(remembered("u42"), (std::vector<std::string>{"5001", "5002", "5003"}));
    EXPECT_EQ(screen->listArray().size(), 3u);
    query(*screen, "5002");
    finish();
    EXPECT_EQ(delegate->reported, std::vector<std::string>{"5002"});
    EXPECT_TRUE(requestsFor(kAddressPath).empty());
}

TEST_F(WaterBindingTest, TheServersAccountsAreStoredEvenWhenTheScreenClosesBeforeTheyArrive) {
    signIn("u42");
    // The gate holds the reply back until open() is called, which lets the screen close while its
    // request is still waiting.
    backend::testing::ReplyGate gate;
    server.handle("host.old", "POST", kSelectPath, gate.handler(backend::Reply::json(kThreeAccounts)));
    // Opened by hand because openBinding() settles the loop, and here the reply must still be held
    // when the screen goes away.
    showHome();
    auto screen = ShuiWuLogViewController::create();
    std::weak_ptr<ShuiWuLogViewController> weak = screen;
    home->presentViewController(screen, ui::Animated::No);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    home->dismissViewControllerAnimated(ui::Animated::No);
    screen.reset();
    // Settles with the one held request left over. The screen must be gone at this point, which
    // shows that the waiting request does not keep it alive; storing the accounts therefore cannot
    // depend on the screen.
    ASSERT_TRUE(loop.settleLeaving(1));
    EXPECT_TRUE(weak.expired());
    gate.open();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(remembered("u42"), (std::vector<std::string>{"5001", "5002", "5003"}));
}

TEST_F(WaterBindingTest, ARefusedLookupShowsNothingAndALateSecondLookupStacksNoSecondOverlay) {
    auto screen = openBinding();
    query(*screen, "0000000");  // refused
    EXPECT_FALSE(screen->flyView());

    // Two quick taps: both lookups answer, one confirmation shows.
    screen->userNumber()->setText("1234567");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->sureButton()));
    // Calls the button's handler directly as the second tap, before the first lookup's reply has
    // been handled.
    screen->loginBtnSelect(*screen->sureButton());
    settleWithPictures();
    // One refused lookup plus the two for "1234567" makes three, so neither quick tap was dropped
    // before sending.
    EXPECT_EQ(requestsFor(kAddressPath).size(), 3u);
    // Counts the overlays in the view tree by name. flyView() gives just one view and would not
    // reveal a second one stacked beneath it.
    auto overlays = [&] {
        std::size_t count = 0;
        ui::query::forEach(screen->view(), [&](const auto& v) { count += v->name() == "waterOverlay" ? 1 : 0; });
        return count;
    };
    EXPECT_EQ(overlays(), 1u);
    answer(*screen, "返回");
    // One answer has to clear everything; an extra overlay would still be counted here.
    EXPECT_EQ(overlays(), 0u);
}

// The confirmation binds the number in the field, so an address looked up
// for a number the person has since changed is not shown; the new number's
// own lookup confirms it.
TEST_F(WaterBindingTest, AnAddressForANumberSinceChangedIsNotConfirmed) {
    backend::testing::ReplyGate gate;
    server.handle("host.old", "POST", kAddressPath,
                  gate.handler(backend::Reply::json(R"({"errorCode": 0, "data": {"address": "人民路 18 号"}})")));
    auto screen = openBinding();
    screen->userNumber()->setText("1234567");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->sureButton()));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // Changes the field while the first reply is held, so the address arrives for "1234567" when
    // the field already reads "7654321".
    screen->userNumber()->setText("7654321");
    gate.open();
    settleWithPictures();
    EXPECT_FALSE(screen->flyView());

    // The gate is open by now, so this lookup is answered without waiting. The address text is the
    // same as before; what differs is that the number asked for matches the field.
    query(*screen, "7654321");
    ASSERT_TRUE(screen->reportView());
    answer(*screen, "确认");
    EXPECT_EQ(delegate->reported, std::vector<std::string>{"7654321"});
    EXPECT_EQ(remembered("未登录"), std::vector<std::string>{"7654321"});
}

// ---- the bound-account list ----

class WaterBoundListTest : public water_test::WaterScreenTest {
protected:
    // Does for the list what openBinding() does for the binding screen. The same delegate object
    // is passed, and rows tapped in the list show up in its picked array.
    std::shared_ptr<ShuiWuBudingViewController> openList() {
        showHome();
        auto list = ShuiWuBudingViewController::create();
        list->setDelegate(std::weak_ptr<ToShuiWuBudingDelegate>(delegate));
        home->presentViewController(list, ui::Animated::No);
        settleWithPictures();
        return list;
    }
};

// Signed out, the list shows a table with no rows. That differs from a signed-in user without
// accounts, who gets a notice and no table.
TEST_F(WaterBoundListTest, SignedOutTheListIsAnEmptyTableAndNothingIsAsked) {
    auto list = openList();
    ASSERT_TRUE(list->myTableView());
    EXPECT_EQ(list->numberOfRowsInSection(*list->myTableView(), 0), 0);
    EXPECT_FALSE(list->noticeLabel());
    EXPECT_TRUE(requestsFor(kSelectPath).empty());
}

TEST_F(WaterBoundListTest, NoBoundAccountShowsTheNotice) {
    signIn("u42");
    server.route("host.old", "POST", kSelectPath,
                 backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": []})"));
    auto list = openList();
    // An accepted reply with no accounts builds the notice in place of the table, so the two are
    // not expected together here.
    EXPECT_FALSE(list->myTableView());
    ASSERT_TRUE(list->noticeLabel());
    EXPECT_EQ(list->noticeLabel()->text(), "您的户号暂无绑定！");
    EXPECT_EQ(list->noticeLabel()->frame().origin.y, 100);
    EXPECT_EQ(list->noticeLabel()->frame().size.width, kit::screenWidth());
}

// Only "errorCode" 0 with an empty "errorMsg" (each read as text) is an
// answer: anything else leaves the area under the title bar blank.
TEST_F(WaterBoundListTest, ARefusedOrMissingReplyLeavesTheListBlank) {
    signIn("u42");
    // In order: a non-zero code, code "0" with a message, an HTTP error page and broken JSON. The
    // first two carry an account, so an empty list proves the reply was refused and not merely
    // empty.
    const std::vector<backend::Reply> refused = {
        backend::Reply::json(R"({"errorCode": 1, "errorMsg": "", "data": [{"account": "5001"}]})"),
        backend::Reply::json(R"({"errorCode": "0", "errorMsg": "忙", "data": [{"account": "5001"}]})"),
        backend::Reply::html("<html>Server Error</html>", 500),
        backend::Reply::malformedJson(),
    };
    for (std::size_t i = 0; i < refused.size(); ++i) {
        server.route("host.old", "POST", kSelectPath, refused[i]);
        auto list = openList();
        EXPECT_FALSE(list->myTableView()) << i;
        EXPECT_FALSE(list->noticeLabel()) << i;
        EXPECT_TRUE(list->dataArray().empty()) << i;
        // Closes the list so the next round presents a new one on a free home screen.
        home->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
    // A text "0" is accepted as well as a number.
    server.route("host.old", "POST", kSelectPath,
                 backend::Reply::json(R"({"errorCode": "0", "errorMsg": "", "data": [{"account": "5001"}]})"));
    auto list = openList();
    ASSERT_TRUE(list->myTableView());
    EXPECT_EQ(list->dataArray().size(), 1u);
}

TEST_F(WaterBoundListTest, APickedAccountGoesBackAndUnbindingTheLastLeavesAnEmptyTable) {
    signIn("u42");
    server.route("host.old", "POST", kSelectPath, backend::Reply::json(kThreeAccounts));
    auto list = openList();
    ASSERT_TRUE(list->myTableView());
    EXPECT_EQ(list->dataArray().size(), 3u);
    const auto select = requestsFor(kSelectPath);
    ASSERT_EQ(select.size(), 1u);
    EXPECT_EQ(base::json::parse(select[0].body)->get("uid").stringValue(), "u42");
    // The signature is derived from the user id alone, so the list request and the unbind requests
    // below carry the same value.
    EXPECT_EQ(base::json::parse(select[0].body)->get("sign").stringValue(), Utility::settingSign(base::Value("u42")));
    EXPECT_TRUE(render::snapshotScreen("water_bound_list", goldenOptions()));

    // Row 0 is deleted each time because the remaining rows move up: 5001 goes first, then 5002,
    // then 5003.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ui::TableDriver::swipeToDelete(list->myTableView(), ui::IndexPath{0, 0}));
        ASSERT_TRUE(ui::TableDriver::confirmDelete(list->myTableView()));
        settleWithPictures();
    }
    // One list request and three unbind requests make four.
    ASSERT_TRUE(server.waitForRequests(4, std::chrono::seconds(5)));
    const auto unbind = requestsFor(kDeletePath);
    ASSERT_EQ(unbind.size(), 3u);
    std::vector<std::string> unbound;
    for (const auto& request : unbind) {
        const auto body = base::json::parse(request.body);
        ASSERT_TRUE(body);
        unbound.push_back(body->get("account").stringValue());
        EXPECT_EQ(body->get("uid").stringValue(), "u42");
        EXPECT_EQ(body->get("sign").stringValue(), Utility::settingSign(base::Value("u42")));
    }
    // Sorted so the check does not depend on the order in which the requests reached the server.
    std::sort(unbound.begin(), unbound.end());
    EXPECT_EQ(unbound, (std::vector<std::string>{"5001", "5002", "5003"}));
    // After the last row is unbound the table stays, empty, and the notice does not appear; an
    // empty reply on opening gives the notice instead.
    EXPECT_EQ(list->numberOfRowsInSection(*list->myTableView(), 0), 0);
    EXPECT_FALSE(list->noticeLabel());

    // The route still answers with the same three accounts whatever was unbound, so the new list
    // is full again and row 1 is "5002".
    list = openList();
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTableView(), ui::IndexPath{0, 1}));
    finish();
    EXPECT_EQ(delegate->picked, std::vector<std::string>{"5002"});
    EXPECT_FALSE(home->presentedViewController());
}

namespace {

// A row shows its account as it is, and hands that text to the binding
// screen: an account of another kind reads as empty text. Unbinding still
// sends the server a number's digits.
TEST_F(WaterBoundListTest, AccountsOfAnotherKindShowEmptyWhileUnbindingSendsANumbersDigits) {
    signIn("u42");
    server.route("host.old", "POST", kSelectPath, backend::Reply::json(R"({"errorCode": 0, "errorMsg": "", "data": [
        {"account": 5001}, {"account": ["5002"]}, {"account": {"a": 1}}, {"account": null}, {"account": "5005"}]})"));
    auto list = openList();
    ASSERT_TRUE(list->myTableView());
    // Of the five accounts (a number, an array, an object, null and a text), the text alone is
    // shown. The others keep their rows, so row numbers still match the reply.
    const std::vector<std::string> shown = {"", "", "", "", "5005"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ui::IndexPath ip{0, static_cast<long>(i)};
        EXPECT_EQ(list->cellForRowAtIndexPath(*list->myTableView(), ip)->textLabel()->text(), shown[i]) << i;
    }
    // Row 0 holds the number 5001, and what is handed back is the row's empty text, not the
    // digits.
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTableView(), ui::IndexPath{0, 0}));
    finish();
    EXPECT_EQ(delegate->picked, std::vector<std::string>{""});

    list = openList();
    ASSERT_TRUE(ui::TableDriver::swipeToDelete(list->myTableView(), ui::IndexPath{0, 0}));
    ASSERT_TRUE(ui::TableDriver::confirmDelete(list->myTableView()));
    settleWithPictures();
    // Waits until the unbind request has arrived, since the next line reads the first entry
    // without checking that there is one.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor(kDeletePath).empty(); }));
    // The row shows nothing, yet "5001" is sent, so unbinding takes the account from the data and
    // not from the row's label.
    EXPECT_EQ(base::json::parse(requestsFor(kDeletePath)[0].body)->get("account").stringValue(), "5001");
}

}  // namespace
