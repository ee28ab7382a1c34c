// Changing the pay password: the checks on the device in their order, the
// code button's countdown on the virtual clock, the "updatepaypassword"
// request, what success stores and where it returns, the failures, and the
// screen table's maker.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/security/ChangePayPasswordViewController.h"
#include "app/account/signin/tests/security_fixture.h"

using namespace security_test;

namespace {

// Sets the change form on top of a stack of plain screens, fills its fields, taps its buttons, and
// reads the logged requests, the kept digests and the screen left on top. The typed passwords are
// compared on the device with kept digests, so the digests a case needs must be in place before OK
// is tapped. The code button is a path of its own: an accepted code request starts a countdown
// from 60, which the tests step second by second with loop.advance.
constexpr const char* kBoundNumber = "13700137000";
constexpr const char* kOldPassword = "Old2024pay";
constexpr const char* kNewPassword = "New2025pay";
// Also typed as the new pay password, to meet the check that the two must differ.
constexpr const char* kLoginPassword = "Login123";

class PayPasswordChangeTest : public SecurityTest {
protected:
    // The change screen over `below`, for the bound number.
    std::shared_ptr<ChangePayPasswordViewController> showChange(
        std::vector<std::shared_ptr<ui::ViewController>> below, std::optional<std::string> number = kBoundNumber) {
        // The number is set before the screen is shown, because the hint above the code field is
        // built from it.
        auto screen = ChangePayPasswordViewController::init();
        screen->setStr_mobilePhone(std::move(number));
        // The stack is listed from the root upwards, so the change screen, added last, is the one
        // on top.
        below.push_back(screen);
        showStack(below);
        return screen;
    }

    // Signs 10086 in with both digests kept, as after a setup on this device.
    static void signInWithDigests() {
        // The digests follow the sign-in, because a new sign-in starts without one for the pay
        // password.
        signIn("10086");
        InforResource::setSecretValue(digest(kLoginPassword), "password");
        InforResource::setSecretValue(digest(kOldPassword), "payPassWord");
    }

    // Sets the texts directly, without focus or keyboard, so the form does not move. The default
    // code is one the backend accepts, as the successful changes show.
    static void fill(ChangePayPasswordViewController& screen, const std::string& old, const std::string& fresh,
                     const std::string& repeated, const std::string& code = "135790") {
        screen.oldpasswordField()->setText(old);
        screen.newpasswordField()->setText(fresh);
        screen.repeatnewpasswordField()->setText(repeated);
        screen.checkCodeField()->setText(code);
    }

    // The tap reports false on a disabled button, so this also asserts that OK was ready. A
    // failure ends the helper and not the calling test.
    void tapOk(ChangePayPasswordViewController& screen) { ASSERT_TRUE(ui::TouchDriver::tap(*screen.okButton())); }

    // A button without a title gives an empty text, so a comparison fails plainly instead of
    // reading a missing value.
    static std::string buttonTitle(const ui::Button& button) {
        return button.titleForState(ui::ControlState::Normal).value_or("");
    }
};

TEST_F(PayPasswordChangeTest, the_checks_on_the_device_come_in_their_order_and_stop_the_request) {
    signInWithDigests();
    struct Case {
        std::string old, fresh, repeated, message;
    };
    // Each row passes the checks of the rows above it. The second has the right current password,
    // and its repeat differs too, yet the login password is what gets named. The third differs
    // from its repeat just in the case of one letter, so the comparison minds case.
    const std::vector<Case> cases = {
        // A wrong current password is named first, whatever else is wrong.
        {"Wrong999", kLoginPassword, "other", "您原来的支付密码不正确"},
        // Compared by digest with the login password.
        {kOldPassword, kLoginPassword, "other", "支付密码不能和登录密码相同"},
        {kOldPassword, kNewPassword, "new2025pay", "支付密码和重复密码不相同"},
    };
    auto screen = showChange({plainScreen()});
    // One screen serves all cases, so the panel has to be dismissed before the next round can show
    // its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fill(*screen, c.old, c.fresh, c.repeated);
        tapOk(*screen);
        finish();
        EXPECT_EQ(screen->shownError(), c.message);
        EXPECT_EQ(screen->errorView()->title()->text(), "修改密码结果");
        // In the screen's view: the form beside it goes on answering.
        EXPECT_EQ(screen->errorView()->superview(), screen->view());
        dismissError(screen->errorView());
    }
    EXPECT_TRUE(requestsFor(kChangePath).empty());
}

TEST_F(PayPasswordChangeTest, updatepaypassword_is_signed_and_success_keeps_the_new_digest_and_pops_two_places) {
    signInWithDigests();
    auto opener = plainScreen();
    auto target = plainScreen();
    // From the root up the stack is plain screen, target, opener, change screen. Two places down
    // from the top is therefore the target, passing over the opener.
    auto screen = showChange({plainScreen(), target, opener});
    // Neither the rule nor a code is asked for on the device: the server
    // decides on both.
    fill(*screen, kOldPassword, "short", "short", "");
    tapOk(*screen);
    // Read before finish(), while the request is still under way.
    EXPECT_FALSE(screen->okButton()->isEnabled());
    finish();
    const auto bodies = bodiesFor(kChangePath);
    ASSERT_EQ(bodies.size(), 1u);
    // The signature covers the uid and the three passwords in the order of the request, each
    // password in the same S() form as its own field. The code is sent but not signed.
    const base::Dictionary expected{{"uid", "10086"},
                                    {"oldpwd", S(kOldPassword)},
                                    {"newpwd1", S("short")},
                                    {"newpwd2", S("short")},
                                    {"verifycode", ""},
                                    {"sign", S(std::string("10086") + S(kOldPassword) + S("short") + S("short"))}};
    EXPECT_EQ(bodies[0], expected);
    EXPECT_EQ(keptPayDigest(), digest("short"));
    // The new digest can be read back as kept, yet its key must not turn up in the record file.
    EXPECT_FALSE(recordFile().contains("payPassWord"));
    EXPECT_EQ(sdk::Toast::lastText(), "修改密码成功");
    EXPECT_EQ(navigation->topViewController(), target);
}

TEST_F(PayPasswordChangeTest, with_no_digest_on_the_device_no_current_password_passes_until_one_is_kept) {
    // As after every new sign-in: a login digest, no pay-password digest.
    signIn("10086");
    InforResource::setSecretValue(digest(kLoginPassword), "password");
    auto screen = showChange({plainScreen(), plainScreen()});
    // The empty password is tried as well: a missing digest must not count as equal to an empty
    // entry.
    for (const std::string old : {"Whatever1", ""}) {
        SCOPED_TRACE(old);
        fill(*screen, old, kNewPassword, kNewPassword);
        tapOk(*screen);
        finish();
        EXPECT_EQ(screen->shownError(), "您原来的支付密码不正确");
        dismissError(screen->errorView());
    }
    EXPECT_TRUE(requestsFor(kChangePath).empty());
    // The refused attempts must not leave a digest behind, or the next try would be compared with
    // it.
    EXPECT_EQ(keptPayDigest(), std::nullopt);

    // A digest kept by a setup or recovery on this device lets the change through.
    InforResource::setSecretValue(digest(kOldPassword), "payPassWord");
    // The same screen is used again, which shows that the digest is read at the tap and not once
    // when the screen opens.
    fill(*screen, kOldPassword, kNewPassword, kNewPassword);
    tapOk(*screen);
    finish();
    EXPECT_EQ(requestsFor(kChangePath).size(), 1u);
    EXPECT_EQ(keptPayDigest(), digest(kNewPassword));
}

TEST_F(PayPasswordChangeTest, a_user_without_a_login_digest_passes_the_login_check) {
    signIn("10086");
    InforResource::setSecretValue(digest(kOldPassword), "payPassWord");
    auto screen = showChange({plainScreen()});
    // The new password is the login password itself. With no login digest to compare it with, the
    // device lets it through to the server.
    fill(*screen, kOldPassword, kLoginPassword, kLoginPassword);
    tapOk(*screen);
    finish();
    EXPECT_EQ(requestsFor(kChangePath).size(), 1u);
}

TEST_F(PayPasswordChangeTest, failures_keep_the_fields_and_the_digest_and_only_refusals_show_a_panel) {
    // An empty reply leaves the backend to answer for itself, and an empty message means that no
    // panel is shown.
    struct Case {
        std::string name;
        std::optional<backend::Reply> reply;
        std::string code;
        std::optional<std::string> message;
    };
    // The third reply carries an error code without a text, so the screen falls back on its
    // general network message.
    const std::vector<Case> cases = {
        {"refused", std::nullopt, "000000", "验证码错误"},
        // No reply: the screen stays as it was, with no message.
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "135790", std::nullopt},
        {"no message", backend::Reply::json(R"({"errorCode":9})"), "135790", "网络不给力啊!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signInWithDigests();
        // A route set here is not taken off again within the loop, so the case that needs the
        // backend's own answer stands first.
        if (c.reply) server.route("host.old", "POST", kChangePath, *c.reply);
        auto screen = showChange({plainScreen(), plainScreen()});
        fill(*screen, kOldPassword, kNewPassword, kNewPassword, c.code);
        tapOk(*screen);
        // One request at a time: the button waits for the reply.
        EXPECT_FALSE(ui::TouchDriver::tap(*screen->okButton()));
        finish();
        // Compared as optionals: the case without a reply expects no panel at all, which is not
        // the same as a panel with an empty text.
        EXPECT_EQ(screen->shownError(), c.message);
        EXPECT_TRUE(screen->okButton()->isEnabled());
        EXPECT_EQ(screen->newpasswordField()->text(), kNewPassword);
        EXPECT_EQ(keptPayDigest(), digest(kOldPassword));
        EXPECT_EQ(navigation->topViewController(), screen);
    }
}

TEST_F(PayPasswordChangeTest, with_fewer_than_two_screens_below_success_returns_to_the_root) {
    signInWithDigests();
    auto root = plainScreen();
    // Just the root lies below, so there is no screen two places down and the return stops at the
    // root.
    auto screen = showChange({root});
    fill(*screen, kOldPassword, kNewPassword, kNewPassword);
    tapOk(*screen);
    finish();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(keptPayDigest(), digest(kNewPassword));
}

TEST_F(PayPasswordChangeTest, the_code_counts_down_on_the_clock_and_restarts_only_from_rest) {
    signInWithDigests();
    auto screen = showChange({plainScreen()});
    auto& button = *screen->checkCodeBtn();
    EXPECT_EQ(buttonTitle(button), " 获取验证码");
    ASSERT_TRUE(ui::TouchDriver::tap(button));
    ASSERT_TRUE(loop.settle());
    const auto bodies = bodiesFor(kPayCodePath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(memberOf(bodies[0], "mobile"), kBoundNumber);
    EXPECT_FALSE(button.isEnabled());
    // The first tick comes one second after the reply and takes the count from 60 to 59.
    loop.advance(1);
    EXPECT_EQ(buttonTitle(button), "59秒后重发");
    EXPECT_EQ(button.titleLabel()->font(), ui::Font::systemFontOfSize(12));
    // Five seconds in all since the reply: 60 - 5 = 55.
    loop.advance(4);
    EXPECT_EQ(screen->num(), 55);
    // A code sent while the countdown runs leaves it running.
    screen->getCode();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kPayCodePath).size(), 2u);
    // 54 shows one tick from 55: a restart would have gone back to 60, and a second timer would
    // have given 53.
    loop.advance(1);
    EXPECT_EQ(buttonTitle(button), "54秒后重发");
    // 54 more ticks bring the count to 0, and the button still stays disabled for that last
    // second.
    loop.advance(54);
    EXPECT_EQ(buttonTitle(button), "0秒后重发");
    EXPECT_FALSE(button.isEnabled());
    // The tick after 0 ends the countdown, 61 seconds after it began. It enables the button and
    // sets the count back to 60, ready for the next code.
    loop.advance(1);
    EXPECT_TRUE(button.isEnabled());
    // This title has no leading space, unlike the one the button starts with.
    EXPECT_EQ(buttonTitle(button), "获取验证码");
    EXPECT_EQ(screen->num(), 60);
}

TEST_F(PayPasswordChangeTest, two_codes_sent_before_the_first_tick_run_one_countdown) {
    signInWithDigests();
    auto screen = showChange({plainScreen()});
    auto& button = *screen->checkCodeBtn();
    // Two taps before the first reply: both codes are sent and both replies
    // come while the count still reads 60.
    screen->getCode();
    screen->getCode();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kPayCodePath).size(), 2u);
    loop.advance(1);
    // Two timers would have taken the count to 58 by now.
    EXPECT_EQ(screen->num(), 59);
    EXPECT_EQ(buttonTitle(button), "59秒后重发");
    // 59 of these ticks lead from 59 to 0, and the sixtieth ends the countdown.
    loop.advance(60);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(screen->isCounting());
    // No timer is left over to count on behind the ready button.
    loop.advance(5);
    // A forgotten timer would have taken the count below 60 during these five seconds.
    EXPECT_EQ(screen->num(), 60);
    EXPECT_EQ(buttonTitle(button), "获取验证码");
}

TEST_F(PayPasswordChangeTest, a_refused_code_request_or_a_number_not_11_long_starts_no_countdown) {
    struct Case {
        std::string name;
        std::optional<std::string> number;
        std::optional<backend::Reply> reply;
        std::string message;
        std::size_t requests;
    };
    // The first three cases fail the length check on the device and send nothing; the last two
    // reach the server, so one request is logged for each.
    const std::vector<Case> cases = {
        {"10 characters", "1370013700", std::nullopt, "手机号码不规范", 0},
        {"12 characters", "137001370001", std::nullopt, "手机号码不规范", 0},
        {"no number", std::nullopt, std::nullopt, "手机号码不规范", 0},
        {"refused", kBoundNumber, backend::Reply::json(R"({"errorCode":1,"errorMsg":"发送过于频繁"})"), "发送过于频繁", 1},
        {"no reply", kBoundNumber, backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "", 1},
    };
    signInWithDigests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        if (c.reply) server.route("host.old", "POST", kPayCodePath, *c.reply);
        auto screen = showChange({plainScreen()}, c.number);
        // The button can be tapped even with an unusable number; the length is checked after the
        // tap.
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->checkCodeBtn()));
        finish();
        // A code request without a reply shows a panel with an empty text, whereas the change
        // request without a reply shows none.
        EXPECT_EQ(screen->shownError(), c.message);
        EXPECT_EQ(requestsFor(kPayCodePath).size(), c.requests);
        EXPECT_TRUE(screen->checkCodeBtn()->isEnabled());
        EXPECT_FALSE(screen->isCounting());
    }
}

TEST_F(PayPasswordChangeTest, the_hint_masks_the_number_only_when_it_has_eleven_characters_or_more) {
    struct Case {
        std::optional<std::string> number;
        std::string hint;
    };
    // The mask keeps the first three and the last four characters: 13700137000 becomes
    // 137****7000. A shorter, empty or missing number leaves the hint empty.
    const std::vector<Case> cases = {
        {kBoundNumber, "请输入手机137****7000收到的短信验证码"},
        {"1370013700", ""},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.value_or("<none>"));
        auto screen = showChange({plainScreen()}, c.number);
        EXPECT_EQ(screen->message_vercode()->text(), c.hint);
    }
}

TEST_F(PayPasswordChangeTest, return_walks_the_fields_and_the_form_rises_for_the_keyboard) {
    auto screen = showChange({plainScreen()});
    // Reads the frame of the scroll view, since the form rises by moving as a whole and not by
    // scrolling its content.
    const auto formTop = [&] { return screen->mainScrollView()->frame().origin.y; };
    const double rest = formTop();
    EXPECT_EQ(rest, 30);
    // At rest the form's top 20 points lie under the band, beneath its back
    // button's lower part.
    const auto back = ui::query::find<ui::Button>(screen->view(), "back");
    ASSERT_TRUE(back);
    // 21 points below the button's centre is a spot the form also reaches at rest, and the touch
    // must still go to the button.
    EXPECT_EQ(ui::TouchDriver::hitTest(ui::TouchDriver::centerOf(*back) + ui::Point(0, 21)), back);
    ASSERT_TRUE(screen->oldpasswordField()->becomeFirstResponder());
    ui::TextInputDriver::pressReturn();
    loop.advance(0.3);
    EXPECT_TRUE(screen->newpasswordField()->isFirstResponder());
    // 50 points above its rest at 30.
    EXPECT_EQ(formTop(), -20);
    // Two returns: from the new password to its repeat, and from there to the code.
    ui::TextInputDriver::pressReturn();
    ui::TextInputDriver::pressReturn();
    loop.advance(0.3);
    EXPECT_TRUE(screen->checkCodeField()->isFirstResponder());
    // 100 points above rest, twice the rise for the new password field.
    EXPECT_EQ(formTop(), -70);
    // The raised form slides under the title band: the back button answers
    // over its whole height, as it does at rest.
    const ui::Point backCentre = ui::TouchDriver::centerOf(*back);
    // Near the top, at the centre and near the bottom of the button.
    for (double dy : {-21.0, 0.0, 21.0}) {
        EXPECT_EQ(ui::TouchDriver::hitTest(ui::Point(backCentre.x, backCentre.y + dy)), back) << dy;
    }
    // The code is the last field, so return gives up the focus there and the form goes back to its
    // resting place.
    ui::TextInputDriver::pressReturn();
    loop.advance(0.3);
    EXPECT_FALSE(screen->checkCodeField()->isFirstResponder());
    EXPECT_EQ(formTop(), rest);
}

TEST_F(PayPasswordChangeTest, the_screen_table_opens_it_with_the_bound_number) {
    registerAccountScreens();
    // The properties in the dictionary are set on the screen by name, so the key has to match
    // str_mobilePhone exactly.
    auto screen = std::dynamic_pointer_cast<ChangePayPasswordViewController>(ScreenTable::makeScreen(
        "ChangePayPasswordViewController", base::Dictionary{{"str_mobilePhone", kBoundNumber}}));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->str_mobilePhone(), kBoundNumber);
    showStack({plainScreen(), screen});
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(ui::query::find<ui::Label>(screen->view(), "title")->text(), "修改支付密码");
}

}  // namespace
