// The security centre and the login password change: the status asked at
// every appearance, the one row and the footer by status, the failure
// panel, the no-network picture, the row's push and the table built again
// on return; the change's checks in their order, the "updatepassword"
// request, what success keeps and the failures.

#include <gtest/gtest.h>

#include "app/account/signin/security/AccountSafety.h"
#include "app/account/signin/security/ChangeLoginPassWord.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "app/account/signin/tests/security_fixture.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"

using namespace security_test;

namespace {

// Drives the security centre and the login password change by taps and texts against a simulated
// backend, then reads back the views, the requests sent and the values kept on the device. Both
// suites work on the fixture's navigation, server and loop, and put a plain screen below the one
// under test so that going back has somewhere to land. Order matters inside a test: sign in, set
// the reply or the network state, show the screen, act, and call finish() before looking at what a
// reply brought. Checks placed before finish() look at the moment the request is still under way.
constexpr const char* kStatusPath = "/ucenter/user/getpaypasswordstatus";
constexpr const char* kUpdateLoginPath = "/ucenter/user/updatepassword";
constexpr const char* kOldLoginPassword = "qv123456";
constexpr const char* kNewLoginPassword = "新密码abc";

class SecurityCentreTest : public SecurityTest {
protected:
    // showStack settles before it returns, so the centre has already loaded and appeared when the
    // caller gets it. Replies and network state meant for the first showing must be set before
    // this call.
    std::shared_ptr<AccountSafety> showCentre() {
        auto centre = AccountSafety::init();
        showStack({plainScreen(), centre});
        return centre;
    }

    static std::size_t noNetworkImages(AccountSafety& centre) {
        std::size_t count = 0;
        // Counts what really hangs in the view tree, while centre.noNetworkImages() is the
        // screen's own list. The tests look at both, so a picture dropped from one and left in the
        // other is noticed.
        for (const auto& image : ui::query::findAll<ui::ImageView>(centre.view())) {
            if (image->name() == "noNetwork" && image->superview()) ++count;
        }
        return count;
    }

    static std::string rowTitle(const AccountSafety& centre) {
        // The table must exist, so callers assert myTableView() first. A missing cell or label
        // gives an empty string, which fails the comparison instead of crashing.
        auto cell = centre.myTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
        auto label = cell ? ui::query::find<ui::Label>(cell, "rowTitle") : nullptr;
        return label ? label->text() : std::string();
    }

    // Pushes the password change from the centre's row and goes back.
    void openChangeAndComeBack(AccountSafety& centre) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(ui::TableDriver::tapRow(centre.myTableView(), ui::IndexPath::forRow(0, 0)));
        finish();
        ASSERT_TRUE(std::dynamic_pointer_cast<ChangeLoginPassWord>(navigation->topViewController()));
        navigation->popViewControllerAnimated(ui::Animated::Yes);
        finish();
    }

    // Covers the centre with another screen and goes back to it.
    void appearAgain() {
        // Each push and pop is settled on its own, so the centre is fully covered before it
        // returns. The view stays loaded meanwhile, so this adds one appearance and no second
        // load.
        navigation->pushViewController(plainScreen(), ui::Animated::Yes);
        finish();
        navigation->popViewControllerAnimated(ui::Animated::Yes);
        finish();
    }
};

TEST_F(SecurityCentreTest, the_status_is_asked_at_each_appearance_and_the_footer_follows_it) {
    struct Case {
        std::string uid;
        // Compared with rowNum(), not with the table's own row count, which is 1 for both users.
        int rows;
        double footerInset;
    };
    // 10086 has a pay password ("isopen" 1), 10088 has none.
    for (const auto& c : std::vector<Case>{{"10086", 3, 210}, {"10088", 2, 140}}) {
        SCOPED_TRACE(c.uid);
        // Drops the first user's requests; otherwise the second round would count four instead of
        // two.
        server.clearLog();
        signIn(c.uid);
        auto centre = showCentre();
        // Once as it loads and once as it is about to show.
        const auto bodies = bodiesFor(kStatusPath);
        ASSERT_EQ(bodies.size(), 2u);
        // Here the sign covers the uid alone, unlike the password update, whose sign also takes in
        // the digests.
        EXPECT_EQ(bodies[0], (base::Dictionary{{"uid", c.uid}, {"sign", S(c.uid)}}));
        EXPECT_EQ(centre->rowNum(), c.rows);
        ASSERT_TRUE(centre->myTableView());
        EXPECT_EQ(centre->myTableView()->numberOfRowsInSection(0), 1);
        EXPECT_EQ(rowTitle(*centre), "修改登录密码");
        // The table begins 50 points down and reaches the bottom edge: 50 + 518 = 568.
        EXPECT_EQ(centre->myTableView()->frame(), ui::Rect(0, 50, 320, 518));
        // The footer shrinks as rowNum() grows: 568 - 210 = 358 with 3, 568 - 140 = 428 with 2,
        // which is 70 points for each row counted.
        EXPECT_EQ(centre->bottomView()->frame().size.height, 568 - c.footerInset);
        EXPECT_FALSE(centre->progress()->isShowing());
    }
}

TEST_F(SecurityCentreTest, a_failed_status_shows_the_fixed_message_and_builds_no_table) {
    struct Case {
        std::string name;
        backend::Reply reply;
    };
    const std::vector<Case> cases = {
        {"refused", backend::Reply::json(R"({"errorCode":3,"errorMsg":"用户不存在"})")},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn("10086");
        // Must precede showCentre(), because the status is already asked while the screen loads.
        server.route("host.old", "POST", kStatusPath, c.reply);
        auto centre = showCentre();
        // Both cases expect the same text: the refusal's own errorMsg is not passed on to the
        // user.
        EXPECT_EQ(centre->shownError(), "网络请求失败,请重试");
        EXPECT_EQ(centre->errorView()->title()->text(), "安全中心");
        EXPECT_EQ(centre->errorView()->frame(), ui::Rect(50, 180, 220, 150));
        EXPECT_FALSE(centre->myTableView());
        dismissError(centre->errorView());
        EXPECT_FALSE(centre->shownError());
    }
}

TEST_F(SecurityCentreTest, the_row_opens_the_change_and_coming_back_asks_again_and_builds_the_table_anew) {
    signIn("10086");
    auto centre = showCentre();
    // Held across the return, so the new table can be told from the old one by identity and the
    // old one can be asked whether it has left the view.
    auto firstTable = centre->myTableView();
    openChangeAndComeBack(*centre);
    // Two from the first showing, as it loads and as it appears, and one from the return, which
    // finds the view still loaded.
    EXPECT_EQ(requestsFor(kStatusPath).size(), 3u);
    EXPECT_EQ(navigation->topViewController(), centre);
    ASSERT_TRUE(centre->myTableView());
    EXPECT_NE(centre->myTableView(), firstTable);
    EXPECT_FALSE(firstTable->superview());
    EXPECT_EQ(rowTitle(*centre), "修改登录密码");
}

TEST_F(SecurityCentreTest, offline_each_showing_adds_a_picture_and_a_try_with_a_network_takes_them_away) {
    signIn("10086");
    // Set before the centre is shown; with a network the load would send a request and build the
    // table.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto centre = showCentre();
    // Once as it loads and once as it is about to show.
    EXPECT_EQ(noNetworkImages(*centre), 2u);
    appearAgain();
    // Another offline appearance adds to the pictures already there: 2 + 1 = 3.
    EXPECT_EQ(noNetworkImages(*centre), 3u);
    EXPECT_EQ(centre->noNetworkImages().size(), 3u);
    for (const auto& image : centre->noNetworkImages()) {
        // All the pictures lie on the same spot, so a pile of them looks like one on the screen;
        // only the count tells them apart.
        EXPECT_EQ(image->frame(), ui::Rect(0, 170, 320, 120));
        EXPECT_EQ(image->image(), ui::Image::imageNamed("Public_NoNetworkObj_Image.png"));
    }
    EXPECT_TRUE(requestsFor(kStatusPath).empty());
    EXPECT_FALSE(centre->myTableView());

    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::ReachableViaWiFi);
    appearAgain();
    // One appearance with a network clears all three pictures, from the view as well as from the
    // list.
    EXPECT_EQ(noNetworkImages(*centre), 0u);
    EXPECT_TRUE(centre->noNetworkImages().empty());
    // One request and not two, since the view was loaded offline and only the appearance asks now.
    EXPECT_EQ(requestsFor(kStatusPath).size(), 1u);
    EXPECT_TRUE(centre->myTableView());
}

TEST_F(SecurityCentreTest, offline_a_view_loaded_again_shows_only_its_own_pictures) {
    signIn("10086");
    // Shown with a network first, so that there is a table whose row can be tapped once the
    // network is gone.
    auto centre = showCentre();
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    openChangeAndComeBack(*centre);
    // The view was loaded before the network went, so only the return adds a picture. The table
    // built earlier stays, and the next step taps its row.
    ASSERT_EQ(noNetworkImages(*centre), 1u);

    // Covered by the password change, the centre's view is unloaded.
    ASSERT_TRUE(ui::TableDriver::tapRow(centre->myTableView(), ui::IndexPath::forRow(0, 0)));
    finish();
    ui::ViewController::simulateMemoryWarning();
    // Without this the test could pass for the wrong reason: a view that was never unloaded would
    // also hold two pictures, the one from before and one from the return.
    ASSERT_FALSE(centre->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::Yes);
    finish();
    ASSERT_TRUE(centre->isViewLoaded());
    // The new view's own two (as it loads and as it shows), none of the old.
    EXPECT_EQ(noNetworkImages(*centre), 2u);
    ASSERT_EQ(centre->noNetworkImages().size(), 2u);
    for (const auto& image : centre->noNetworkImages()) EXPECT_EQ(image->superview(), centre->view());
    // The table went with the old view, and offline nothing builds another.
    EXPECT_FALSE(centre->myTableView());
}

// ---- the login password ----

class LoginPasswordTest : public SecurityTest {
protected:
    // Signs 10086 in with the digest of its login password kept.
    static void signInWithLoginDigest(const std::string& password = kOldLoginPassword) {
        // signIn alone leaves no login digest, which a_user_without_a_kept_digest_cannot_pass
        // relies on. The "password" entry is what the screen compares the old password with and
        // what it replaces on success.
        signIn("10086");
        InforResource::setSecretValue(digest(password), "password");
    }

    std::shared_ptr<ChangeLoginPassWord> showChange() {
        auto screen = ChangeLoginPassWord::init();
        showStack({plainScreen(), screen});
        return screen;
    }

    static void fill(ChangeLoginPassWord& screen, const std::string& old, const std::string& fresh,
                     const std::string& repeated) {
        // Texts are set directly, without a tap or the keyboard; the tests on focus and form
        // position use the touch and typing drivers instead.
        screen.oldpasswordField()->setText(old);
        screen.newpasswordField()->setText(fresh);
        screen.repeatnewpasswordField()->setText(repeated);
    }

    void confirm(ChangeLoginPassWord& screen) {
        // The tap has to be taken, so the button must be enabled. Tests that look at the button
        // during a request tap it themselves, because finish() here already waits for the reply.
        ASSERT_TRUE(ui::TouchDriver::tap(*screen.okButton()));
        finish();
    }
};

TEST_F(LoginPasswordTest, the_checks_come_in_their_order_and_send_nothing) {
    struct Case {
        std::string old, fresh, repeated, message;
    };
    // From the third row on, each case passes the earlier checks and stops at its own. An empty
    // new password is also shorter than six, so its message shows that emptiness is checked before
    // length. The five CJK characters take 15 bytes in UTF-8, so a count of bytes would let them
    // through. "123456" and "123457" are both long enough and fail only on the comparison.
    const std::vector<Case> cases = {
        // A wrong or empty old password is named first, whatever else is wrong.
        {"", "", "other", "您原来的密码不正确"},
        {"wrong1", "abc", "other", "您原来的密码不正确"},
        {kOldLoginPassword, "", "", "亲！请输入新密码！"},
        // Counted in UTF-16 units: five CJK characters are five, one emoji two.
        {kOldLoginPassword, "12345", "12345", "亲！新密码不要少于六位数！"},
        {kOldLoginPassword, "五个汉字呢", "五个汉字呢", "亲！新密码不要少于六位数！"},
        {kOldLoginPassword, "123456", "123457", "亲！新密码输入不匹配！"},
    };
    signInWithLoginDigest();
    auto screen = showChange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old + " / " + c.fresh);
        // The screen is reused for all cases, so all three fields are overwritten each time.
        fill(*screen, c.old, c.fresh, c.repeated);
        confirm(*screen);
        EXPECT_EQ(screen->shownError(), c.message);
        EXPECT_EQ(screen->errorView()->title()->text(), "修改密码结果");
        EXPECT_EQ(screen->errorView()->frame(), ui::Rect(50, 180, 220, 150));
        // A failed check leaves what the user typed in place.
        EXPECT_EQ(screen->newpasswordField()->text(), c.fresh);
        // Neighbouring cases share messages, so a panel left open could pass for the next case's
        // result.
        dismissError(screen->errorView());
    }
    EXPECT_TRUE(requestsFor(kUpdateLoginPath).empty());
}

TEST_F(LoginPasswordTest, a_user_without_a_kept_digest_cannot_pass) {
    signIn("10086");
    auto screen = showChange();
    // The new password would pass every other check, so only the old one can stop the form. An
    // empty entry must not count as equal to a digest that is not there.
    fill(*screen, "", "123456", "123456");
    confirm(*screen);
    EXPECT_EQ(screen->shownError(), "您原来的密码不正确");
    EXPECT_TRUE(requestsFor(kUpdateLoginPath).empty());
}

TEST_F(LoginPasswordTest, success_sends_the_kept_digest_keeps_the_new_one_and_the_next_change_compares_with_it) {
    signInWithLoginDigest();
    auto screen = showChange();
    // Six units (one emoji counts two) pass the length check.
    const std::string sixUnits = "ab😀cd";
    // The text has five characters but 2 + 2 + 2 = 6 UTF-16 units; a count of characters would
    // refuse it as too short.
    fill(*screen, kOldLoginPassword, sixUnits, sixUnits);
    // Tapped without confirm(), so that the disabled button can be seen before the reply arrives.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->okButton()));
    EXPECT_FALSE(screen->okButton()->isEnabled());
    finish();
    const auto bodies = bodiesFor(kUpdateLoginPath);
    ASSERT_EQ(bodies.size(), 1u);
    const std::string oldDigest = digest(kOldLoginPassword);
    // The passwords travel as digests, the new one twice. The sign is taken over uid, oldpwd,
    // newpwd1 and newpwd2 joined in that order with nothing between them.
    const base::Dictionary expected{{"uid", "10086"},
                                    {"oldpwd", oldDigest},
                                    {"newpwd1", digest(sixUnits)},
                                    {"newpwd2", digest(sixUnits)},
                                    {"sign", S("10086" + oldDigest + digest(sixUnits) + digest(sixUnits))}};
    EXPECT_EQ(bodies[0], expected);
    EXPECT_EQ(InforResource::secretValue("password"), digest(sixUnits));
    // The digest is kept as a secret value and must not turn up in the user's record file as well.
    EXPECT_FALSE(recordFile().contains("password"));
    EXPECT_EQ(InforResource::getPersonalInfo()->userId, "10086");
    EXPECT_EQ(sdk::Toast::lastText(), "设置成功");
    EXPECT_NE(navigation->topViewController(), screen);

    // The next visit compares with the new digest.
    auto next = showChange();
    // The new password is valid and repeated correctly, so the message can only come from the
    // first password no longer matching.
    fill(*next, kOldLoginPassword, kNewLoginPassword, kNewLoginPassword);
    confirm(*next);
    EXPECT_EQ(next->shownError(), "您原来的密码不正确");
    dismissError(next->errorView());
    fill(*next, sixUnits, kNewLoginPassword, kNewLoginPassword);
    confirm(*next);
    // The first change and this one; the try with the outdated password was stopped on the device.
    EXPECT_EQ(requestsFor(kUpdateLoginPath).size(), 2u);
    EXPECT_EQ(InforResource::secretValue("password"), digest(kNewLoginPassword));
}

TEST_F(LoginPasswordTest, a_refused_or_missing_reply_shows_the_panel_and_keeps_the_digest) {
    struct Case {
        std::string name;
        backend::Reply reply;
        std::string message;
    };
    // A reply with errorCode 0 is still a failure here, with or without a message. The server's
    // text is shown when it has one; without it, code 0 gives an empty panel, while another code,
    // a missing code or no reply gives the fixed text.
    const std::vector<Case> cases = {
        {"message with code 0", backend::Reply::json(R"({"errorCode":0,"errorMsg":"原密码错误"})"), "原密码错误"},
        {"code 0, no message", backend::Reply::json(R"({"errorCode":0})"), ""},
        {"another code", backend::Reply::json(R"({"errorCode":5,"errorMsg":"操作过于频繁"})"), "操作过于频繁"},
        {"another code, no message", backend::Reply::json(R"({"errorCode":5,"errorMsg":""})"), "网络不给力啊!"},
        {"no code", backend::Reply::json(R"({"errorMsg":""})"), "网络不给力啊!"},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "网络不给力啊!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signInWithLoginDigest();
        server.route("host.old", "POST", kUpdateLoginPath, c.reply);
        auto screen = showChange();
        fill(*screen, kOldLoginPassword, kNewLoginPassword, kNewLoginPassword);
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->okButton()));
        // One request at a time: the button waits for the reply.
        EXPECT_FALSE(ui::TouchDriver::tap(*screen->okButton()));
        finish();
        EXPECT_EQ(screen->shownError(), c.message);
        // The button disabled by the tap comes back after a failure, and the fields keep their
        // text, so the user can try again at once.
        EXPECT_TRUE(screen->okButton()->isEnabled());
        EXPECT_EQ(screen->newpasswordField()->text(), kNewLoginPassword);
        // The digest may change only on success; otherwise the next visit would compare with a
        // password the server never took.
        EXPECT_EQ(InforResource::secretValue("password"), digest(kOldLoginPassword));
        EXPECT_EQ(navigation->topViewController(), screen);
    }
}

TEST_F(LoginPasswordTest, the_form_stays_under_the_bar_with_every_field_in_view_while_typing) {
    signInWithLoginDigest();
    auto screen = showChange();
    const double rest = screen->mainScrollView()->frame().origin.y;
    EXPECT_EQ(rest, 50);
    // The user taps each field in turn and types; the form does not move and
    // the first field stays below the bar, above the keyboard.
    for (const auto& field : {screen->oldpasswordField(), screen->newpasswordField(),
                              screen->repeatnewpasswordField()}) {
        ASSERT_TRUE(ui::TouchDriver::tap(*field));
        // Typing goes to the field that has the focus, so the tap has to come first.
        ASSERT_TRUE(ui::TextInputDriver::type("abcdef"));
        finish();
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_EQ(screen->mainScrollView()->frame().origin.y, rest);
        // Checking the first field's top and the last field's bottom in every round covers the one
        // between them, whichever has the focus. The lower limit is 568 - 216 = 352, the
        // keyboard's upper edge.
        EXPECT_GE(ui::query::screenFrame(*screen->oldpasswordField()).origin.y, 70) << "below the bar";
        EXPECT_LE(ui::query::screenFrame(*screen->repeatnewpasswordField()).maxY(), 568 - 216) << "above the keyboard";
        EXPECT_TRUE(backAnswersOverItsHeight(screen->view()));
    }
    ui::TextInputDriver::pressReturn();
    finish();
    // Return on the last field has no next field to go to and gives up the focus.
    EXPECT_FALSE(screen->repeatnewpasswordField()->isFirstResponder());
    EXPECT_EQ(screen->mainScrollView()->frame().origin.y, rest);
}

TEST_F(LoginPasswordTest, return_walks_the_fields_in_order_and_a_scroll_coming_to_rest_puts_the_keyboard_away) {
    signInWithLoginDigest();
    auto screen = showChange();
    // Only the first field is tapped; the focus reaches the other two through Return alone.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->oldpasswordField()));
    finish();
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_TRUE(screen->newpasswordField()->isFirstResponder());
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_TRUE(screen->repeatnewpasswordField()->isFirstResponder());

    // A drag on the form's empty part above the keyboard springs back and
    // comes to rest.
    ui::TouchDriver::drag(ui::Point(160, 340), ui::Point(160, 270));
    // The drag began at y 340, just above the keyboard's edge at 352. The fields lose the focus
    // once the scroll rests, so it has to settle before they are asked.
    finish();
    for (const auto& field : {screen->oldpasswordField(), screen->newpasswordField(),
                              screen->repeatnewpasswordField()}) {
        EXPECT_FALSE(field->isFirstResponder());
    }
    EXPECT_EQ(screen->mainScrollView()->frame().origin.y, 50);
}

}  // namespace
