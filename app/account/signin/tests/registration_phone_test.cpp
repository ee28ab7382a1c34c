// The phone step of registration: the get-code button with its countdown
// on the virtual clock, the 11-character rule and the button's colour, the
// terms box, the code check's outcomes, the terms page, leaving after a
// social sign-in, and the screen table's maker.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/ClauseWebViewController.h"
#include "app/account/signin/RegisterOneViewController.h"
#include "app/account/signin/UserRegisterViewController.h"
#include "app/account/signin/tests/account_fixture.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/views/ImageView.h"
#include "platform/web/WebView.h"

using namespace account_test;

namespace {

// The two requests of this step are counted separately: one asks for a code to be sent, the other
// checks the code that was typed.
constexpr const char* kCodePath = "/ucenter/user/getverifycode";
constexpr const char* kCheckPath = "/ucenter/user/checkVerifyCode";

// Fixture for the phone step as the second screen of the window's root stack. Nothing is presented
// here by default, so leaving means a pop back to `first`, and the tests that need a presented
// step build it themselves.
class RegistrationPhoneTest : public AccountTest {
protected:
    // The phone step pushed onto a stack whose first screen is `first`.
    std::shared_ptr<RegisterOneViewController> pushPhoneStep() {
        // Kept by the fixture so that a test can check that leaving has led back to this very
        // screen.
        first = ui::ViewController::create();
        navigation = ui::NavigationController::create(first);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto screen = RegisterOneViewController::init();
        // Pushed with its animation, so the clock is moved on by the transition's length before
        // the screen is handed out. Touches sent earlier could miss the buttons.
        navigation->pushViewController(screen, ui::Animated::Yes);
        loop.advance(ui::NavigationController::kTransitionDuration);
        return screen;
    }

    static std::string buttonTitle(const ui::Button& button) {
        // A button without a title for the normal state reads as an empty string, so the
        // comparisons fail plainly instead of on a missing value.
        return button.titleForState(ui::ControlState::Normal).value_or("");
    }
    // Tells the house blue from every other colour; the tests take anything else as the grey
    // state.
    static bool isBlue(const ui::Button& button) { return button.backgroundColor() == kit::houseBlue(); }

    // Types through the driver, so the screen's own check of each edit runs as it does for a user.
    // An empty argument leaves the field untouched and without focus.
    void fill(RegisterOneViewController& screen, const std::string& phone, const std::string& code) {
        if (!phone.empty()) ui::TextInputDriver::type(screen.userPhone(), phone);
        if (!code.empty()) ui::TextInputDriver::type(screen.securityCode(), code);
    }
};

// Builds the page by name from a dictionary, which is how a caller without its type opens it, and
// follows it from the load to the way back.
TEST_F(RegistrationPhoneTest, the_terms_page_by_name_loads_its_address_under_its_own_bar_and_back_pops_it) {
    // The server answers for the page's host itself, so the load ends without a real network.
    server.route("m.quvimarsk.test", "GET", "/clause.html", backend::Reply::html("<html><title>条款</title></html>"));
    registerAccountScreens();
    auto page = std::dynamic_pointer_cast<ClauseWebViewController>(ScreenTable::makeScreen(
        "ClauseWebViewController", base::Dictionary{{"url_string", "http://m.quvimarsk.test/clause.html"}}));
    ASSERT_TRUE(page);
    first = ui::ViewController::create();
    navigation = ui::NavigationController::create(first);
    // Unlike in pushPhoneStep(), the navigation bar is left visible here, so that the check below
    // shows the page hiding it for itself.
    window->setRootViewController(navigation);
    navigation->pushViewController(page, ui::Animated::No);
    finish();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(ui::query::find<ui::Label>(page->view(), "title")->text(), "条款及隐私政策");
    const auto request = page->iWebView()->request();
    // Both the request and its address may be missing, and both are read on the next line.
    ASSERT_TRUE(request && request->url());
    EXPECT_EQ(request->url()->absoluteString(), "http://m.quvimarsk.test/clause.html");
    // The web view begins where the page's own bar ends, so the bar covers none of the text.
    EXPECT_EQ(page->iWebView()->frame().origin.y, ClauseWebViewController::kBarHeight);

    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(page->view(), "back")));
    finish();
    EXPECT_EQ(navigation->topViewController(), first);
}

// The empty number is caught before anything starts. A countdown begun too early would lock the
// button for 61 seconds although no code was asked for.
TEST_F(RegistrationPhoneTest, an_empty_number_gets_its_message_and_neither_request_nor_countdown) {
    auto screen = pushPhoneStep();
    tapNamed(screen->view(), "getCode");
    finish();
    ASSERT_TRUE(screen->errorView());
    EXPECT_EQ(screen->errorView()->content()->text(), "手机号码不能为空。");
    EXPECT_EQ(screen->errorView()->title()->text(), "提 示");
    EXPECT_EQ(screen->errorView()->frame(), ui::Rect(50, 180, 220, 150));
    // The button stays usable, so the user can type a number and tap again at once.
    EXPECT_TRUE(screen->codeButton()->isEnabled());
    EXPECT_FALSE(screen->countdown().isCounting());
    EXPECT_TRUE(requestsFor(kCodePath).empty());
}

// The 61 seconds come from counting 60 down to 0 and then one more tick. The first tick shows
// "59s", the 60th "0s" with the button still disabled, and the 61st enables it and sets the count
// back to 60.
TEST_F(RegistrationPhoneTest, the_countdown_runs_on_the_clock_and_keeps_the_button_disabled_for_61_seconds) {
    auto screen = pushPhoneStep();
    // A short number is sent as it stands; the grey button works as well.
    fill(*screen, "1390013", "");
    EXPECT_FALSE(isBlue(*screen->codeButton()));
    tapNamed(screen->view(), "getCode");
    // Handles the reply without reaching the first tick, which is why the button is already
    // disabled but still has its usual title.
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(screen->codeButton()->isEnabled());
    EXPECT_EQ(buttonTitle(*screen->codeButton()), "获取验证码");
    const auto bodies = bodiesFor(kCodePath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(*bodies[0].findString("mobile"), "1390013");
    EXPECT_EQ(alertMessage(), std::nullopt);

    loop.advance(1);
    EXPECT_EQ(buttonTitle(*screen->codeButton()), "59s");
    // A second tap while counting sends nothing: the button is disabled.
    ui::TouchDriver::tap(*screen->codeButton());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kCodePath).size(), 1u);
    // One second has passed already, so this brings the clock to 60 s, the last second in which
    // the button is locked.
    loop.advance(59);
    EXPECT_EQ(buttonTitle(*screen->codeButton()), "0s");
    EXPECT_FALSE(screen->codeButton()->isEnabled());
    loop.advance(1);
    EXPECT_TRUE(screen->codeButton()->isEnabled());
    EXPECT_EQ(buttonTitle(*screen->codeButton()), "获取验证码");
    // The count is ready for the next round. Left at 0, it would cut the next lock short.
    EXPECT_EQ(screen->countdown().num(), 60);
    EXPECT_EQ(requestsFor(kCodePath).size(), 1u);
}

// The countdown starts with the tap, not with the reply, so a failure has to undo it; the user
// could otherwise not ask again for a minute.
TEST_F(RegistrationPhoneTest, a_failed_code_request_resets_the_countdown_at_once_and_says_why) {
    struct Case {
        std::string name;
        std::optional<backend::Reply> reply;
        std::string message;
    };
    // "Refused" uses the server's normal answer to a number that is already registered. It comes
    // before the case that overrides the route, so the override cannot reach it.
    const std::vector<Case> cases = {
        {"refused", std::nullopt, "该手机号已注册"},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) server.route("host.old", "POST", kCodePath, *c.reply);
        // A new step for each case, with a new stack as the window's root, so no count or colour
        // is carried over.
        auto screen = pushPhoneStep();
        fill(*screen, signin_test::kKnownAccount, "");
        tapNamed(screen->view(), "getCode");
        ASSERT_TRUE(loop.settle());
        EXPECT_TRUE(screen->codeButton()->isEnabled());
        EXPECT_EQ(buttonTitle(*screen->codeButton()), "获取验证码");
        EXPECT_EQ(screen->countdown().num(), 60);
        EXPECT_FALSE(screen->countdown().isCounting());
        // Stops the test here if no alert is up, since its title is read next.
        ASSERT_TRUE(shownAlert());
        EXPECT_EQ(shownAlert()->titleLabel()->text(), "提示");
        EXPECT_EQ(alertMessage(), c.message);
        shownAlert()->removeFromSuperview();
        // A timer that was still running would show "59s" by now. The unchanged title proves that
        // it was stopped and not merely reset.
        loop.advance(2);
        EXPECT_EQ(buttonTitle(*screen->codeButton()), "获取验证码");
    }
}

TEST_F(RegistrationPhoneTest, typing_stops_after_eleven_characters_and_an_edit_at_the_eleventh_turns_the_button_blue) {
    auto screen = pushPhoneStep();
    auto& phone = *screen->userPhone();
    // type() returns how many characters were taken. Ten leave the button grey, the eleventh turns
    // it blue, and of the two after that none is accepted.
    EXPECT_EQ(ui::TextInputDriver::type(screen->userPhone(), "1390013900"), 10u);
    EXPECT_FALSE(isBlue(*screen->codeButton()));
    EXPECT_EQ(ui::TextInputDriver::type("0"), 1u);
    EXPECT_TRUE(isBlue(*screen->codeButton()));
    EXPECT_EQ(ui::TextInputDriver::type("12"), 0u);
    EXPECT_EQ(phone.text(), kNewNumber);
    // Deleting the 11th character greys the button again.
    EXPECT_EQ(ui::TextInputDriver::deleteBackward(), 1u);
    EXPECT_FALSE(isBlue(*screen->codeButton()));

    // Positions and lengths are UTF-16 units: an emoji at the 11th place
    // counts as two, so nothing more can be typed after it.
    phone.setText("1390013900");
    EXPECT_EQ(ui::TextInputDriver::type("😀"), 1u);
    EXPECT_TRUE(isBlue(*screen->codeButton()));
    // Ten digits and an emoji make 12 units, so the next edit would start at position 12, past the
    // limit. Counting visible characters would give 11 instead.
    EXPECT_EQ(ui::TextInputDriver::type("1"), 0u);

    // An edit is described as a text field reports it: the text before the change, the range to be
    // replaced and what replaces it. Then come the expected answer and whether the button ends up
    // blue.
    struct Edit {
        std::string text;
        base::Range range;
        std::string replacement;
        bool accepted;
        bool blue;
    };
    // The answer depends on where an edit starts: at 11 it is refused, while at 3 or 10 it goes
    // through. Blue comes only from an insertion at position 10, range {10, 0}; replacing the
    // eleventh character, {10, 1}, leaves the button grey, and so does pasting a whole number at
    // position 0.
    const std::vector<Edit> edits = {
        {"", {0, 0}, kNewNumber, true, false},                // eleven digits pasted at once
        {kNewNumber, {3, 0}, "5", true, false},               // an insertion in the middle of a full number
        {kNewNumber, {11, 0}, "5", false, false},             // after the eleventh character
        {kNewNumber, {10, 1}, "", true, false},               // deleting the eleventh
        {kNewNumber, {10, 1}, "8", true, false},              // replacing the eleventh
        {"1390013900", {10, 0}, "0", true, true},             // typing the eleventh
        {kNewNumber, {0, 11}, "139001390001", true, false},   // replacing it all
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.text + " at " + std::to_string(e.range.location) + "+" + std::to_string(e.range.length));
        phone.setText(e.text);
        // Every case starts from grey, so a blue button must be the work of this edit and not of
        // the one before.
        screen->codeButton()->setBackgroundColor(ui::Color::lightGrayColor());
        // Asks the screen directly instead of typing, because these ranges cannot all be produced
        // at the keyboard. The call only answers and recolours; the text stays as it was set.
        EXPECT_EQ(screen->shouldChangeCharactersInRange(phone, e.range, e.replacement), e.accepted);
        EXPECT_EQ(isBlue(*screen->codeButton()), e.blue);
    }
    // The code field is not watched.
    EXPECT_TRUE(screen->shouldChangeCharactersInRange(*screen->securityCode(), {20, 0}, "1"));
}

TEST_F(RegistrationPhoneTest, an_unticked_box_stops_the_code_check_and_ticking_again_allows_it) {
    auto screen = pushPhoneStep();
    // haveRead starts at 2 and each tap on the box adds one, so an even value means ticked and an
    // odd one unticked: 2, then 3, then 4.
    EXPECT_EQ(screen->haveRead(), 2);
    fill(*screen, kNewNumber, kRightCode);
    tapNamed(screen->view(), "btn_browse");
    EXPECT_EQ(screen->haveRead(), 3);
    EXPECT_EQ(screen->btn_browse()->image(), ui::Image::imageNamed("btn_check-off.png"));
    tapNamed(screen->view(), "下一步");
    finish();
    EXPECT_EQ(alertMessage(), "您还没有阅读并同意使用条款及隐私政策");
    // The box is checked before the request, so both fields being right does not help while it is
    // unticked.
    EXPECT_TRUE(requestsFor(kCheckPath).empty());
    shownAlert()->removeFromSuperview();

    tapNamed(screen->view(), "btn_browse");
    EXPECT_EQ(screen->btn_browse()->image(), ui::Image::imageNamed("btn_check-on.png"));
    tapNamed(screen->view(), "下一步");
    finish();
    // Just one request: the first tap, stopped by the alert, must not have sent one that shows up
    // late.
    EXPECT_EQ(requestsFor(kCheckPath).size(), 1u);
    auto form = std::dynamic_pointer_cast<UserRegisterViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    // The value is handed on as it stands, so the form receives 4 here and not the 2 of an
    // untouched box.
    EXPECT_EQ(form->haveRead(), 4);
}

// The agreement lives in the screen while the box lives in its view, and a memory warning throws
// away only the view. Both have to start over together, or a ticked box could refuse to go on.
TEST_F(RegistrationPhoneTest, a_form_built_again_after_a_memory_warning_starts_agreed_with_its_box_ticked) {
    auto screen = pushPhoneStep();
    tapNamed(screen->view(), "btn_browse");
    ASSERT_EQ(screen->haveRead(), 3);
    // The terms page covers the step and its view goes at a memory warning.
    tapNamed(screen->view(), "terms");
    finish();
    ui::ViewController::simulateMemoryWarning();
    // Makes sure that the view is really gone. If it had survived, the checks below would prove
    // nothing about building it again.
    ASSERT_FALSE(screen->isViewLoaded());
    // Uncovering the step is what makes it load its view again.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(screen->isViewLoaded());
    // The 3 from before the warning is dropped in favour of 2, which matches the tick that the new
    // box shows.
    EXPECT_EQ(screen->haveRead(), 2);
    EXPECT_EQ(screen->btn_browse()->image(), ui::Image::imageNamed("btn_check-on.png"));
    // The texts went with the old view, so both fields are filled in again.
    fill(*screen, kNewNumber, kRightCode);
    tapNamed(screen->view(), "下一步");
    finish();
    EXPECT_EQ(requestsFor(kCheckPath).size(), 1u) << "the ticked box lets the code check go";
}

// The opposite of the box: the countdown must survive the loss of the view, since starting over
// would let the user ask for a second code too early.
TEST_F(RegistrationPhoneTest, a_form_built_again_while_counting_goes_on_counting_on_its_new_button) {
    auto screen = pushPhoneStep();
    fill(*screen, "1390013", "");
    tapNamed(screen->view(), "getCode");
    ASSERT_TRUE(loop.settle());
    loop.advance(10);
    // Ten ticks down from 60.
    ASSERT_EQ(buttonTitle(*screen->codeButton()), "50s");
    // The terms page covers the step and its view goes at a memory warning.
    tapNamed(screen->view(), "terms");
    finish();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(screen->isViewLoaded());

    // Read from the countdown instead of being fixed, because finish() has moved the clock by some
    // seconds. It must be below 50, which shows that the ticks went on while there was no button
    // to show them.
    const int left = screen->countdown().num();
    ASSERT_GT(left, 0);
    ASSERT_LT(left, 50);
    // The new button is created during the countdown and has to take over its disabled state and
    // its title, not just the ticks to come.
    EXPECT_FALSE(screen->codeButton()->isEnabled());
    EXPECT_EQ(buttonTitle(*screen->codeButton()), std::to_string(left) + "s");
    ui::TouchDriver::tap(*screen->codeButton());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kCodePath).size(), 1u) << "no second code within the 61 seconds";
    loop.advance(1);
    EXPECT_EQ(buttonTitle(*screen->codeButton()), std::to_string(left - 1) + "s");
    // With `left` at 48, the second before showed "47s"; 47 more ticks reach 0 and one more frees
    // the button, which makes 48 again.
    loop.advance(left);
    EXPECT_TRUE(screen->codeButton()->isEnabled());
    EXPECT_EQ(buttonTitle(*screen->codeButton()), "获取验证码");
}

TEST_F(RegistrationPhoneTest, empty_fields_stop_going_on_with_their_messages) {
    struct Case {
        std::string phone, code, message;
    };
    // Each case leaves one field empty. The phone message differs by one character from the one
    // that the get-code button gives for the same empty field, so the two texts cannot be shared.
    for (const auto& c : std::vector<Case>{{"", kRightCode, "手机号不能为空。"}, {kNewNumber, "", "验证码不能为空。"}}) {
        SCOPED_TRACE(c.message);
        auto screen = pushPhoneStep();
        fill(*screen, c.phone, c.code);
        tapNamed(screen->view(), "下一步");
        finish();
        EXPECT_EQ(screen->errorView()->content()->text(), c.message);
        // Its "确定" fades the panel out.
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
        loop.advance(0.3);
        // Once faded, the panel is let go and not only hidden, so a null errorView() means that no
        // message is showing.
        EXPECT_EQ(screen->errorView(), nullptr);
    }
    EXPECT_TRUE(requestsFor(kCheckPath).empty());
}

// There are two ways to fail: a reply that refuses shows an alert, and no reply at all shows the
// panel. A case expects at most one of them, and neither when the form opens.
TEST_F(RegistrationPhoneTest, the_code_check_opens_the_form_or_says_the_code_or_the_network_failed) {
    struct Case {
        std::string name;
        std::string code;
        std::optional<backend::Reply> reply;
        std::optional<std::string> alert, panel;
        bool opensForm;
    };
    // Going on needs a reply with no message and no non-zero code. A message alone refuses even
    // with code 0, a code of 1 refuses even with an empty message, and a missing code counts as
    // none. The alert has a fixed text, so the "expired" message of the third case is not what the
    // user sees.
    const std::vector<Case> cases = {
        {"accepted", kRightCode, std::nullopt, std::nullopt, std::nullopt, true},
        {"refused", "111111", std::nullopt, "输入的账号或者验证码无效", std::nullopt, false},
        {"code 0 with a message", kRightCode, backend::Reply::json(R"({"errorCode":0,"errorMsg":"验证码已过期"})"),
         "输入的账号或者验证码无效", std::nullopt, false},
        {"a non-zero code without a message", kRightCode, backend::Reply::json(R"({"errorCode":1,"errorMsg":""})"),
         "输入的账号或者验证码无效", std::nullopt, false},
        {"no code and no message", kRightCode, backend::Reply::json(R"({"errorMsg":""})"), std::nullopt,
         std::nullopt, true},
        {"no reply", kRightCode, backend::Reply{.fault = backend::Fault::CloseWithoutReply}, std::nullopt,
         "网络连接失败", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases have no reply of their own and run before any override, so they meet
        // the server's normal check of the code.
        if (c.reply) server.route("host.old", "POST", kCheckPath, *c.reply);
        auto screen = pushPhoneStep();
        fill(*screen, kNewNumber, c.code);
        tapNamed(screen->view(), "下一步");
        finish();
        EXPECT_EQ(alertMessage(), c.alert);
        const std::optional<std::string> panel =
            screen->errorView() ? std::optional(screen->errorView()->content()->text()) : std::nullopt;
        EXPECT_EQ(panel, c.panel);
        // The cast gives null when the phone step is still on top, so one pointer answers whether
        // the form was opened.
        auto form = std::dynamic_pointer_cast<UserRegisterViewController>(navigation->topViewController());
        EXPECT_EQ(form != nullptr, c.opensForm);
        if (form) {
            EXPECT_EQ(form->accountName(), kNewNumber);
            EXPECT_EQ(form->accountCode(), kRightCode);
            EXPECT_FALSE(form->isComeFromTraffic());
            // A plain registration hands on no identity at all, which is not the same as an empty
            // one.
            EXPECT_EQ(form->open_id(), std::nullopt);
        }
        // The typed number is kept whatever the outcome, so the user can correct the code alone.
        EXPECT_EQ(screen->userPhone()->text(), kNewNumber);
        if (auto alert = shownAlert()) alert->removeFromSuperview();
    }
    const auto bodies = bodiesFor(kCheckPath);
    ASSERT_FALSE(bodies.empty());
    // The first body belongs to the "accepted" case, hence the right code in it.
    EXPECT_EQ(*bodies[0].findString("mobile"), kNewNumber);
    EXPECT_EQ(*bodies[0].findString("verifycode"), kRightCode);
}

// When the step was presented and not pushed, it presents the form in turn and passes on what the
// social sign-in gave, so the registration can bind that identity.
TEST_F(RegistrationPhoneTest, presented_it_presents_the_form_with_the_social_identity) {
    registerAccountScreens();
    // The arguments travel as a dictionary by name. The cast below fails if the name yields
    // another kind of screen.
    auto made = ScreenTable::makeScreen(
        "RegisterOneViewController",
        base::Dictionary{{"isComeFromTraffic", true}, {"isComeFromThirdLogin", true}, {"open_id", "qv-new-token"},
                         {"bind_type", "1"}});
    auto screen = std::dynamic_pointer_cast<RegisterOneViewController>(made);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isComeFromThirdLogin());
    kit::presentInNavigation(screen, feature);
    finish();
    fill(*screen, kNewNumber, kRightCode);
    tapNamed(screen->view(), "下一步");
    finish();
    // The form itself is presented (held by the navigation controller, the
    // root-most).
    auto form = std::dynamic_pointer_cast<UserRegisterViewController>(
        screen->navigationController()->presentedViewController());
    ASSERT_TRUE(form);
    // Handed on because the form decides by this flag to dismiss itself instead of popping.
    EXPECT_TRUE(form->isComeFromTraffic());
    EXPECT_EQ(form->open_id(), "qv-new-token");
    EXPECT_EQ(form->bind_type(), "1");
}

// The alert comes 0.3 s after the tap, so that it appears while the screen is on its way out and
// is not lost with it.
TEST_F(RegistrationPhoneTest, leaving_after_a_social_sign_in_says_which_registration_failed_a_moment_later) {
    struct Case {
        std::optional<std::string> bindType;
        std::string message;
    };
    // The type picks the name of the service, and a missing type falls back to the same text as
    // "3".
    const std::vector<Case> cases = {
        {"1", "微信 注册失败"}, {"2", "微博 注册失败"}, {"3", "QQ 注册失败"}, {std::nullopt, "QQ 注册失败"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto screen = pushPhoneStep();
        screen->setIsComeFromThirdLogin(true);
        screen->setBind_type(c.bindType);
        tapNamed(screen->view(), "back");
        // Stops just short of the delay. The next 0.01 s completes 0.3 s, which pins the moment
        // from both sides.
        loop.advance(0.29);
        EXPECT_EQ(alertMessage(), std::nullopt);
        loop.advance(0.01);
        EXPECT_EQ(alertMessage(), c.message);
        // Gives the pop time to end, so the top screen is read after the transition.
        loop.advance(0.5);
        EXPECT_EQ(navigation->topViewController(), first);
        shownAlert()->removeFromSuperview();
    }
    // A plain registration leaves without a word.
    auto screen = pushPhoneStep();
    tapNamed(screen->view(), "back");
    // Well beyond the 0.3 s, so a delayed alert would have appeared by now.
    loop.advance(1);
    EXPECT_EQ(alertMessage(), std::nullopt);
    EXPECT_EQ(navigation->topViewController(), first);
}

TEST_F(RegistrationPhoneTest, the_terms_label_opens_the_agreement_page_in_the_browser) {
    auto screen = pushPhoneStep();
    tapNamed(screen->view(), "terms");
    finish();
    // The browser is presented inside a navigation controller of its own, so the page has to be
    // taken from the top of that stack.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(stack);
    auto page = std::dynamic_pointer_cast<BrwWebViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->is_come_where(), 3);
    EXPECT_TRUE(page->selectBool());
    ASSERT_TRUE(page->URL());
    // The address is put together from the host setting, so the page follows when the app is
    // pointed at another host.
    EXPECT_EQ(page->URL()->absoluteString(), ServerSettings::value(ServerSettings::kOldHost) + "/html/agreement.html");

    // The backend's clause page (headings, paragraphs, lists and its host's
    // style sheet) as the web view lays it out and paints it.
    ASSERT_TRUE(page->mainWebView());
    // Waits for both conditions: a first layout can exist while the style sheet is still loading,
    // and a picture taken then would lack its styles.
    ASSERT_TRUE(loop.runUntil([&] { return page->mainWebView()->pageLayout() && !page->mainWebView()->isLoading(); }));
    finish();
    // Compares the whole screen with a stored picture, so a change to fonts, spacing or the page's
    // style sheet shows up here as well.
    const auto result = render::snapshotScreen("clause_page", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace

TEST_F(RegistrationPhoneTest, the_form_starts_at_64_and_a_drag_at_rest_puts_it_under_the_bar_of_each_system) {
    struct Case {
        const char* system;
        double restTop;
    };
    // From iOS 7 on, the view reaches under the 20-point status bar, so a 44-point bar ends at 64.
    // On iOS 6 the view starts below the status bar and the same bar ends at 44.
    for (const Case& c : {Case{"7.0", 64}, Case{"6.1", 44}}) {
        SCOPED_TRACE(c.system);
        // The system version has to be set before the screen is built, since the layout is chosen
        // from it.
        useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion(c.system));
        auto screen = pushPhoneStep();
        // Taken from the view itself, because its height differs between the two systems.
        const double height = screen->view()->bounds().size.height;
        EXPECT_EQ(screen->scrollView()->frame(), ui::Rect(0, 64, kit::screenWidth(), height - 64));
        EXPECT_TRUE(backAnswersOverItsHeight(screen->view()));
        // Puts the focus in the code field, so that the check at the end can show that the drag
        // takes the keyboard away.
        ui::TextInputDriver::type(screen->securityCode(), "12");
        ui::ScrollDriver::drag(screen->scrollView(), ui::Point(0, 15), 5, ui::Point(0, 200));
        // The flick comes to rest, then the form slides back in 0.3 s.
        finish(ui::ScrollView::kDecelerationDuration + 0.3);
        // Only the top edge moves; the bottom stays at the view's lower edge. On 6.1 the form thus
        // gains the 20 points between 64 and 44 in height.
        EXPECT_EQ(screen->scrollView()->frame(), ui::Rect(0, c.restTop, kit::screenWidth(), height - c.restTop));
        EXPECT_FALSE(screen->securityCode()->isFirstResponder());
        // Settled under the bar, the form lies beneath the back button.
        EXPECT_TRUE(backAnswersOverItsHeight(screen->view()));
    }
}
