// Mobile binding: the state from the server and what each state shows, the
// get-code button's checks, target and countdown, the three bind requests
// with their members and signs, the local checks in order, the success tip,
// and leaving after an e-mail sign-in.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/UserBindingMobileViewController.h"
#include "app/account/signin/tests/account_fixture.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/util/Utility.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace account_test;

namespace {

// The tests use these paths to pick requests out of the fake server's log. The third serves both
// an account without a number and one with an unverified number. The fourth serves only the
// replacement of a verified number.
constexpr const char* kBindStatusPath = "/ucenter/user/getmobilestatus";
constexpr const char* kBindCodePath = "/ucenter/user/getverifycode";
constexpr const char* kBindMobilePath = "/ucenter/user/bindmobile";
constexpr const char* kBindUpdatePath = "/ucenter/user/updatemobile";
// The backend's users: 10086 has no number, 10087 an unverified one,
// 10088 a verified one.
constexpr const char* kUnboundUser = "10086";
constexpr const char* kUnverifiedUser = "10087";
constexpr const char* kVerifiedUser = "10088";
// The backend holds this number for the unverified user. It comes back masked as 137****7000 and
// goes out in code and bind requests whatever the field holds.
constexpr const char* kUnverifiedNumber = "13700137000";
constexpr const char* kVerifiedNumber = "13600136000";
// The backend refuses this code with "验证码错误", so it passes the form's own checks and fails only at
// the server.
constexpr const char* kBindWrongCode = "000000";

using BindingScreen = UserBindingMobileViewController;

// Builds the expected sign with the application's own signing function. The tests therefore pin
// which text is signed and in what order, not the signing itself. The members are joined without a
// separator, for example uid, then mobile, then code.
std::string bindSign(const std::string& text) { return Utility::settingSign(base::Value(text)); }

// Sets up a signed-in user with the binding screen as the third level of a navigation stack. A
// test signs in first, since opening the screen may send the user's uid at once, then pushes the
// screen, works its controls by name and reads the server's log. Server, loop, window and
// navigation are inherited and shared with the helpers below.
class BindingTest : public AccountTest {
protected:
    // The binding pushed over `first` and an opener, as any screen of a
    // signed-in user opens it; settled.
    std::shared_ptr<BindingScreen> pushBinding(std::shared_ptr<BindingScreen> screen = BindingScreen::init()) {
        // Two plain screens lie beneath the binding. Landing on `first` instead of `opener`
        // therefore proves that a test went back past two levels and not just one.
        first = ui::ViewController::create();
        opener = ui::ViewController::create();
        navigation = ui::NavigationController::create(first);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        navigation->pushViewController(opener, ui::Animated::No);
        navigation->pushViewController(screen, ui::Animated::No);
        // Lets the status reply arrive and the form be built before the caller looks at it. It
        // also moves the clock, which matters to tests that count seconds.
        finish();
        return screen;
    }

    // As the sign-in screen opens it after an e-mail sign-in.
    static std::shared_ptr<BindingScreen> fromEmailSignIn() {
        // With the state set beforehand the screen sends no status request. The come-from-login
        // flag is what gives it a skip button and a different ending after success.
        auto screen = BindingScreen::init();
        screen->setLoginType(BindingScreen::kEmailLogin);
        screen->setCheckUser(BindingScreen::kUnbound);
        screen->setIsComeFromLogin(true);
        return screen;
    }

    static std::string text(const std::shared_ptr<ui::View>& root, const std::string& name) {
        auto label = ui::query::find<ui::Label>(root, name);
        return label ? label->text() : "<none>";
    }

    // Adds the text to what the field already holds, then ends editing. Ending it matters because
    // the form stays raised and scrollable for as long as a field is being edited.
    void type(const std::shared_ptr<ui::TextField>& field, const std::string& value) {
        ui::TextInputDriver::type(field, value);
        ui::TextInputDriver::resign();
    }

    // Taps and then runs the loop until replies and animations are through. A test that must look
    // at the moment in between uses tapNamed alone.
    void tapAndFinish(BindingScreen& screen, const std::string& name) {
        tapNamed(screen.view(), name);
        finish();
    }

    // A panel counts as shown only while it has a superview, because the screen may still hold one
    // that has been taken down.
    std::string shownMessage(const BindingScreen& screen) const {
        return screen.errorView() && screen.errorView()->superview() ? screen.errorView()->content()->text()
                                                                    : "<none>";
    }

    std::shared_ptr<ui::ViewController> opener;
};

// Each row is one user, and the state comes from the server's reply for that uid. With an
// unverified number the placeholder is the masked number itself, while a verified one makes the
// field ask for the new number.
TEST_F(BindingTest, each_state_from_the_server_shows_its_header_link_placeholder_and_button) {
    struct Case {
        const char* uid;
        const char* state;
        const char* stateText;
        const char* link;
        const char* placeholder;
        const char* masked;
        const char* button;
    };
    const Case cases[] = {
        {kUnboundUser, "1", "未绑定", "icon_link_2.png", "", "", "立即绑定"},
        {kUnverifiedUser, "2", "已绑定 未验证", "icon_link_3.png", "137****7000", "137****7000", "立即绑定"},
        {kVerifiedUser, "3", "已绑定", "icon_link_1.png", "输入新手机号", "136****6000", "绑定新手机"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        signIn(c.uid, base::Dictionary{{"nickname", "市民"}});
        // Empties the log so that the count of one status request below covers this round's screen
        // alone.
        server.clearLog();
        auto screen = BindingScreen::init();
        pushBinding(screen);
        EXPECT_EQ(screen->checkUser(), c.state);
        EXPECT_EQ(text(screen->view(), "stateText"), c.stateText);
        EXPECT_EQ(text(screen->view(), "maskedNumber"), c.masked);
        EXPECT_EQ(text(screen->view(), "nickname"), "市民");
        auto link = ui::query::find<ui::ImageView>(screen->view(), "linkImage");
        ASSERT_TRUE(link);
        EXPECT_EQ(link->image()->name(), c.link);
        EXPECT_EQ(screen->moblieField()->placeholder(), c.placeholder);
        auto bind = ui::query::find<ui::Button>(screen->view(), "bindButton");
        EXPECT_EQ(bind->titleForState(ui::ControlState::Normal), c.button);
        EXPECT_FALSE(screen->progress()->isShowing());
        const auto bodies = bodiesFor(kBindStatusPath);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(*bodies[0].findString("uid"), c.uid);
        EXPECT_EQ(*bodies[0].findString("sign"), bindSign(c.uid));
        // The skip button belongs to the way in from an e-mail sign-in, and here the screen was
        // opened without that flag.
        EXPECT_EQ(ui::query::find(screen->view(), "skip"), nullptr);
    }
}

// The form depends on the state, so without a status reply there is neither a state nor a number
// field, only the message. The progress sign must be gone as well, or it would stay over the
// failure.
TEST_F(BindingTest, a_failed_status_request_says_so_and_builds_no_form) {
    signIn("40404");
    auto screen = pushBinding();
    EXPECT_EQ(shownMessage(*screen), BindingScreen::kStatusFailedMessage);
    EXPECT_EQ(screen->errorView()->title()->text(), "错误提示");
    EXPECT_FALSE(screen->progress()->isShowing());
    EXPECT_EQ(screen->checkUser(), std::nullopt);
    EXPECT_EQ(screen->moblieField(), nullptr);
}

TEST_F(BindingTest, a_successful_status_without_data_reads_as_no_number_bound) {
    signIn(kUnboundUser);
    // Replaces the reply for this path before the screen is pushed, since pushing it sends the
    // request. The reply reports success with errorCode 0 but has no data member.
    server.route("host.old", "POST", kBindStatusPath, backend::Reply::json(R"({"errorCode":0,"errorMsg":""})"));
    auto screen = pushBinding();
    EXPECT_EQ(screen->checkUser(), "1");
    EXPECT_EQ(text(screen->view(), "stateText"), "未绑定");
    EXPECT_EQ(screen->errorView(), nullptr);
}

TEST_F(BindingTest, offline_only_the_no_network_image_and_no_request) {
    signIn(kUnboundUser);
    // Must be set before the screen opens, because the screen decides on opening whether to ask
    // for the status or to show the image.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = pushBinding();
    auto image = ui::query::find<ui::ImageView>(screen->view(), "noNetwork");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frame(), ui::Rect(0, 170, 320, 120));
    EXPECT_EQ(screen->moblieField(), nullptr);
    EXPECT_TRUE(requestsFor(kBindStatusPath).empty());
}

// The mask takes characters one to three and eight to eleven, not the last four. Twelve digits,
// 138001380009, therefore lose the final 9 and give 138****8000, and ten digits give an empty
// string.
TEST_F(BindingTest, the_masked_number_keeps_three_and_four_characters_and_needs_eleven) {
    EXPECT_EQ(BindingScreen::maskedNumber("13800138000"), "138****8000");
    EXPECT_EQ(BindingScreen::maskedNumber("138001380009"), "138****8000");
    EXPECT_EQ(BindingScreen::maskedNumber("1380013800"), "");
    EXPECT_EQ(BindingScreen::maskedNumber(""), "");
}

TEST_F(BindingTest, the_code_needs_eleven_characters_and_colours_the_button_on_the_way) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    // Ten digits, one short of the limit, typed without ending the edit so that the colour is
    // checked while the user is still typing.
    ui::TextInputDriver::type(screen->moblieField(), "1390013900");
    EXPECT_EQ(screen->checkCodeBtn()->backgroundColor(), ui::Color::grey255(203));
    ui::TextInputDriver::resign();
    tapAndFinish(*screen, "checkCodeBtn");
    EXPECT_EQ(shownMessage(*screen), BindingScreen::kBadNumberMessage);
    // The refusal is local: the message appears without a code request having gone out.
    EXPECT_TRUE(requestsFor(kBindCodePath).empty());

    // The panel is answered.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
    finish();
    // The field still holds the ten digits from before, so this one character makes eleven and the
    // button turns from grey to blue.
    ui::TextInputDriver::type(screen->moblieField(), "0");
    EXPECT_EQ(screen->checkCodeBtn()->backgroundColor(), ui::Color::rgb255(87, 189, 235));
}

TEST_F(BindingTest, the_number_rules_count_characters_not_bytes) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    // Eleven full-width digits: 33 bytes, 11 characters.
    type(screen->moblieField(), "１３９００１３９０００");
    // The blue colour shows that the number was counted as eleven characters and not as 33 bytes.
    EXPECT_EQ(screen->checkCodeBtn()->backgroundColor(), ui::Color::rgb255(87, 189, 235));
    // One character is enough to get past the check for an empty code, so the number rule alone
    // decides whether the bind request goes out.
    type(screen->checkCodeField(), "1");
    tapAndFinish(*screen, "bindButton");
    // Only the number message is ruled out. What the server answers to this code does not matter
    // here, as long as the request reached it.
    EXPECT_NE(shownMessage(*screen), BindingScreen::kBadBindNumberMessage);
    EXPECT_EQ(requestsFor(kBindMobilePath).size(), 1u);
}

TEST_F(BindingTest, every_request_asked_for_goes_out_also_when_the_screen_has_gone_meanwhile) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    type(screen->moblieField(), kNewNumber);
    // Both calls come before the loop runs, so no reply has started a countdown between them and
    // two requests are under way when the screen leaves.
    screen->getCode();
    screen->getCode();
    navigation->popToRootViewControllerAnimated(ui::Animated::No);
    // The stack has let go of the screen and the test drops its own reference next. If a pending
    // request kept the screen alive, the weak pointer would not expire.
    std::weak_ptr<BindingScreen> gone = screen;
    screen.reset();
    finish();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(requestsFor(kBindCodePath).size(), 2u);
}

// The code is asked for twice, first with an empty field and then with another number typed. Both
// requests must carry the number the server holds, signed as that number alone.
TEST_F(BindingTest, an_unverified_number_gets_the_code_whatever_is_typed) {
    signIn(kUnverifiedUser);
    auto screen = pushBinding();
    tapAndFinish(*screen, "checkCodeBtn");
    type(screen->moblieField(), kNewNumber);
    // Calls the method directly, so the second request does not depend on whether the button is
    // enabled again after the first.
    screen->getCode();
    finish();
    const auto bodies = bodiesFor(kBindCodePath);
    ASSERT_EQ(bodies.size(), 2u);
    for (const auto& body : bodies) {
        EXPECT_EQ(*body.findString("mobile"), kUnverifiedNumber);
        EXPECT_EQ(*body.findString("sign"), bindSign(kUnverifiedNumber));
    }
}

TEST_F(BindingTest, the_countdown_starts_only_from_rest_and_counts_on_the_disabled_title) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    type(screen->moblieField(), kNewNumber);
    tapAndFinish(*screen, "checkCodeBtn");
    // An accepted code request shows no message. The disabled button with its running seconds is
    // the only sign of success.
    EXPECT_EQ(shownMessage(*screen), "<none>");
    EXPECT_FALSE(screen->checkCodeBtn()->isEnabled());
    EXPECT_EQ(screen->num(), 60);  // finish() moved the clock half a second
    // Completes the first full second after the tap, which takes the count from 60 to 59.
    loop.advance(0.5);
    EXPECT_EQ(screen->num(), 59);
    EXPECT_EQ(screen->checkCodeBtn()->titleForState(ui::ControlState::Disabled), "59秒后重发");
    // The seconds are drawn in the plain system font of 12 points.
    EXPECT_EQ(screen->checkCodeBtn()->titleLabel()->font(), ui::Font::systemFontOfSize(12));
    // Ten seconds have now passed since the start, so 50 are left. Only the title for the disabled
    // state changes; the normal title stays ready for when the button is enabled again.
    loop.advance(9);
    EXPECT_EQ(screen->num(), 50);
    EXPECT_EQ(screen->checkCodeBtn()->titleForState(ui::ControlState::Disabled), "50秒后重发");
    EXPECT_EQ(screen->checkCodeBtn()->titleForState(ui::ControlState::Normal), " 获取验证码");

    // A second reply while counting leaves the count alone.
    screen->getCode();
    ASSERT_TRUE(loop.settle());
    // Had the second reply started the countdown afresh, the count would be back at 60.
    EXPECT_EQ(screen->num(), 50);

    // With 50 seconds left, 51 carry the clock safely past the end. The count then returns to 60,
    // its value at rest, so that a later countdown can start from there.
    loop.advance(51);
    EXPECT_TRUE(screen->checkCodeBtn()->isEnabled());
    EXPECT_EQ(screen->num(), 60);
    EXPECT_EQ(screen->checkCodeBtn()->titleForState(ui::ControlState::Normal), " 获取验证码");
}

// The backend refuses a code for an account it already knows. The button must stay enabled and the
// count at rest, so that the user can correct the number and ask again at once.
TEST_F(BindingTest, a_refused_code_shows_the_servers_message_and_starts_no_countdown) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    type(screen->moblieField(), signin_test::kKnownAccount);
    tapAndFinish(*screen, "checkCodeBtn");
    EXPECT_EQ(shownMessage(*screen), "该手机号已注册");
    EXPECT_TRUE(screen->checkCodeBtn()->isEnabled());
    EXPECT_EQ(screen->num(), 60);
}

// A verified number is replaced, so its request carries the old number as mobile and the typed one
// as newmobile, and the sign joins uid, old number, new number and code in that order. The other
// two states share one path and differ only in where the number comes from.
TEST_F(BindingTest, each_state_sends_its_bind_request_with_its_members_and_sign) {
    struct Case {
        const char* uid;
        const char* typed;
        const char* path;
        base::Dictionary body;
    };
    const Case cases[] = {
        {kUnboundUser, kNewNumber, kBindMobilePath,
         {{"uid", kUnboundUser}, {"mobile", kNewNumber}, {"verifycode", kRightCode},
          {"sign", bindSign(std::string(kUnboundUser) + kNewNumber + kRightCode)}}},
        {kUnverifiedUser, "", kBindMobilePath,
         {{"uid", kUnverifiedUser}, {"mobile", kUnverifiedNumber}, {"verifycode", kRightCode},
          {"sign", bindSign(std::string(kUnverifiedUser) + kUnverifiedNumber + kRightCode)}}},
        {kVerifiedUser, kNewNumber, kBindUpdatePath,
         {{"uid", kVerifiedUser}, {"mobile", kVerifiedNumber}, {"newmobile", kNewNumber},
          {"verifycode", kRightCode},
          {"sign", bindSign(std::string(kVerifiedUser) + kVerifiedNumber + kNewNumber + kRightCode)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        signIn(c.uid);
        server.clearLog();
        auto screen = pushBinding();
        // An empty string starts with the terminating zero, so the unverified row types nothing
        // and its number has to come from the server's status.
        if (*c.typed) type(screen->moblieField(), c.typed);
        type(screen->checkCodeField(), kRightCode);
        tapAndFinish(*screen, "bindButton");
        const auto bodies = bodiesFor(c.path);
        ASSERT_EQ(bodies.size(), 1u);
        // Compares the whole dictionaries, so an extra member fails the test just as a missing or
        // wrong one does.
        EXPECT_EQ(base::Value(bodies[0]), base::Value(c.body));
        EXPECT_TRUE(screen->customToolTipView());
        // Editing has ended, so the form is back at its resting height with scrolling off while
        // the tip is shown.
        EXPECT_EQ(screen->scrollView()->frame().origin.y, 30);
        EXPECT_FALSE(screen->scrollView()->isScrollEnabled());
    }
}

// The form scrolls only while a field is edited: editing raises it, and
// both the code field's Return and a drag coming to rest put it back with
// scrolling off and no keyboard.
TEST_F(BindingTest, the_form_rises_while_a_field_is_edited_and_scrolls_only_then) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    auto scroll = screen->scrollView();
    // Kept so that the later checks compare with the place the form really started from.
    const double rest = scroll->frame().origin.y;
    EXPECT_EQ(rest, 30);
    EXPECT_FALSE(scroll->isScrollEnabled());
    EXPECT_TRUE(backAnswersOverItsHeight(screen->view()));

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->moblieField()));
    finish();
    // The form rises by 65 points for the number field, from 30 to -35, and by 80 for the code
    // field below it, from 30 to -50.
    EXPECT_EQ(scroll->frame().origin.y, -35);
    EXPECT_TRUE(scroll->isScrollEnabled());
    // The raised form lies beneath the title band and its back button.
    EXPECT_TRUE(backAnswersOverItsHeight(screen->view()));
    // Return in the number field passes the focus on to the code field. Return there ends the
    // editing and lowers the form.
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_TRUE(screen->checkCodeField()->isFirstResponder());
    EXPECT_EQ(scroll->frame().origin.y, -50);
    EXPECT_TRUE(backAnswersOverItsHeight(screen->view()));
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_FALSE(screen->checkCodeField()->isFirstResponder());
    EXPECT_EQ(scroll->frame().origin.y, rest);
    EXPECT_FALSE(scroll->isScrollEnabled());

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->moblieField()));
    finish();
    // The form is shorter than the scroll view, so no drag moves it here;
    // the scroll view's coming to rest is told directly.
    screen->scrollViewDidEndDecelerating(*scroll);
    finish();
    EXPECT_FALSE(screen->moblieField()->isFirstResponder());
    EXPECT_EQ(scroll->frame().origin.y, rest);
    EXPECT_FALSE(scroll->isScrollEnabled()) << "scrolls again only once a field is edited";
}

// The checks run in the order terms, number, code. The first row fails all three and must show
// only the terms message; the second fails number and code and shows the number message. A
// verified user gets a separate wording, since the field holds the new number.
TEST_F(BindingTest, the_local_checks_stop_at_the_first_failure_in_order_and_send_nothing) {
    struct Case {
        const char* uid;
        bool agreed;
        const char* typed;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {kUnboundUser, false, "139", "", BindingScreen::kTermsMessage},
        {kUnboundUser, true, "1390013900", "", BindingScreen::kBadBindNumberMessage},
        {kVerifiedUser, true, "1390013900", "", BindingScreen::kBadNewNumberMessage},
        {kUnboundUser, true, kNewNumber, "", BindingScreen::kNoCodeMessage},
        // An unverified number is not read from the field.
        {kUnverifiedUser, true, "139", "", BindingScreen::kNoCodeMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        signIn(c.uid);
        auto screen = pushBinding();
        // The box starts ticked, so a single tap takes the agreement back.
        if (!c.agreed) tapAndFinish(*screen, "readImage");
        type(screen->moblieField(), c.typed);
        if (*c.code) type(screen->checkCodeField(), c.code);
        tapAndFinish(*screen, "bindButton");
        EXPECT_EQ(shownMessage(*screen), c.message);
        EXPECT_TRUE(requestsFor(kBindMobilePath).empty());
        EXPECT_TRUE(requestsFor(kBindUpdatePath).empty());
    }
}

TEST_F(BindingTest, the_terms_box_counts_taps_and_the_label_opens_the_agreement) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    auto box = ui::query::find<ui::ImageView>(screen->view(), "readImage");
    EXPECT_EQ(box->image()->name(), "btn_check-on.png");
    tapAndFinish(*screen, "readImage");
    // One tap gives a count of 1 and an unticked box. The screen keeps the count itself, not just
    // the picture.
    EXPECT_EQ(screen->haveRead(), 1);
    EXPECT_EQ(box->image()->name(), "btn_check-off.png");
    tapAndFinish(*screen, "terms");
    // The agreement is presented over the whole navigation in a stack of its own, so it is looked
    // up as the presented controller and not as the top of `navigation`.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(stack);
    auto page = std::dynamic_pointer_cast<BrwWebViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->is_come_where(), 3);
    EXPECT_TRUE(page->selectBool());
}

TEST_F(BindingTest, the_terms_box_of_a_view_loaded_again_shows_the_count_it_keeps) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    tapAndFinish(*screen, "readImage");
    ASSERT_EQ(screen->haveRead(), 1);
    // The agreement page covers the screen; a memory warning unloads its view.
    tapAndFinish(*screen, "terms");
    ASSERT_TRUE(navigation->presentedViewController());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    // Uncovering the screen makes it load its view again, which builds a new form from what the
    // screen object kept.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(screen->isViewLoaded());

    // Looked up afresh, because the earlier image view belonged to the view that was unloaded.
    auto box = ui::query::find<ui::ImageView>(screen->view(), "readImage");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->image()->name(), "btn_check-off.png");
    // Number and code are filled in so that the terms check alone can hold the binding back. This
    // proves that the kept count also governs the check, not only the picture.
    type(screen->moblieField(), "13900139000");
    type(screen->checkCodeField(), "246810");
    tapAndFinish(*screen, "bindButton");
    EXPECT_EQ(shownMessage(*screen), BindingScreen::kTermsMessage);
}

TEST_F(BindingTest, a_view_loaded_again_while_counting_shows_the_seconds_left_on_its_disabled_button) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    type(screen->moblieField(), kNewNumber);
    tapAndFinish(*screen, "checkCodeBtn");
    // Together with the half second that finish() has already used, this makes ten seconds,
    // leaving 50 of the 60.
    loop.advance(9.5);
    ASSERT_EQ(screen->num(), 50);
    tapAndFinish(*screen, "terms");
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    ASSERT_TRUE(screen->isViewLoaded());

    // Taken after the reload, so this is the button of the new view. It has to get its disabled
    // state, title and small font again from the count that is running.
    const auto& button = screen->checkCodeBtn();
    // Read from the screen rather than fixed, since opening and closing the agreement used up
    // time. A value below 50 shows that the countdown went on while the view was unloaded.
    const int left = screen->num();
    ASSERT_LT(left, 50);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->titleForState(ui::ControlState::Disabled), std::to_string(left) + "秒后重发");
    EXPECT_EQ(button->titleLabel()->font(), ui::Font::systemFontOfSize(12));
    loop.advance(left + 1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), " 获取验证码");
}

// A refusal by the server leaves number and code in place, so the user can correct the code
// without typing everything again, and no success tip appears.
TEST_F(BindingTest, a_refused_binding_shows_the_servers_message_and_keeps_the_fields) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    type(screen->moblieField(), kNewNumber);
    type(screen->checkCodeField(), kBindWrongCode);
    tapAndFinish(*screen, "bindButton");
    EXPECT_EQ(shownMessage(*screen), "验证码错误");
    EXPECT_EQ(screen->moblieField()->text(), kNewNumber);
    EXPECT_EQ(screen->checkCodeField()->text(), kBindWrongCode);
    EXPECT_FALSE(screen->customToolTipView());
}

TEST_F(BindingTest, the_success_tip_grows_from_a_fifth_and_its_button_pops_to_the_root) {
    signIn(kUnboundUser);
    auto screen = pushBinding();
    type(screen->moblieField(), kNewNumber);
    type(screen->checkCodeField(), kRightCode);
    // Tapped without finish(), which would run the tip's animation to its end before it could be
    // examined.
    tapNamed(screen->view(), "bindButton");
    // Cleared between tap and reply, so that the last record read below belongs to what the reply
    // set off.
    ui::AnimationLog::shared().clear();
    // Delivers the reply without moving the clock, so the tip exists while its animation is still
    // in flight.
    ASSERT_TRUE(loop.settle());
    auto tip = screen->customToolTipView();
    ASSERT_TRUE(tip);
    // The frame already has its final size although the growth has not run. With 250 points on a
    // width of 320, the left edge at 35 centres it.
    EXPECT_EQ(tip->frame(), ui::Rect(35, 150, 250, 200));
    EXPECT_EQ(tip->animationsInFlight(), 1);
    const auto blocks = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.back().duration, BindingScreen::kTipSeconds);
    loop.advance(BindingScreen::kTipSeconds);
    EXPECT_TRUE(tip->transform().isIdentity());
    auto dim = ui::query::find(screen->view(), "translucenceView");
    ASSERT_TRUE(dim);
    // The dimming view starts 20 points above the screen's own view and is as high as that view.
    EXPECT_EQ(dim->frame(), ui::Rect(0, -20, 320, screen->view()->bounds().size.height));

    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find(tip, "tipButton")));
    // Gives the tip and the dimming view a full second to go away before their superviews are
    // checked.
    finish(1);
    EXPECT_EQ(tip->superview(), nullptr);
    EXPECT_EQ(dim->superview(), nullptr);
    EXPECT_EQ(navigation->topViewController(), first);
}

// ---- after an e-mail sign-in ----

TEST_F(BindingTest, after_an_email_sign_in_skip_and_back_return_past_the_sign_in) {
    signIn(kUnboundUser);
    // Each way out gets a newly pushed screen and must clear the come-from-login flag, then land
    // on `first`, leaving out the sign-in screen in between.
    for (const char* way : {"skip", "back"}) {
        SCOPED_TRACE(way);
        auto screen = pushBinding(fromEmailSignIn());  // `opener` plays the sign-in screen
        EXPECT_TRUE(requestsFor(kBindStatusPath).empty()) << "the state came from the sign-in";
        auto skip = ui::query::find(screen->view(), "skip");
        ASSERT_NE(skip, nullptr);
        // The button is centred by its width of 120, which puts its left edge at 100 on a screen
        // 320 points wide.
        EXPECT_EQ(skip->frame(), ui::Rect((ui::Screen::mainScreen().bounds().size.width - 120) / 2, 383, 120, 35));
        tapAndFinish(*screen, way);
        EXPECT_FALSE(screen->isComeFromLogin());
        EXPECT_EQ(navigation->topViewController(), first);
    }
}

// Success after an e-mail sign-in does not show the tip. It shows a message panel and sets
// needBack, and the screen stays on top until the panel is answered. Leaving clears needBack
// again.
TEST_F(BindingTest, after_an_email_sign_in_success_shows_the_switch_message_and_its_ok_returns_past_the_sign_in) {
    signIn(kUnboundUser);
    auto screen = pushBinding(fromEmailSignIn());
    type(screen->moblieField(), kNewNumber);
    type(screen->checkCodeField(), kRightCode);
    tapAndFinish(*screen, "bindButton");
    EXPECT_FALSE(screen->customToolTipView());
    EXPECT_EQ(shownMessage(*screen), BindingScreen::kSwitchToMobileMessage);
    EXPECT_EQ(screen->errorView()->title()->text(), "绑定");
    EXPECT_TRUE(screen->needBack());
    EXPECT_EQ(navigation->topViewController(), screen);

    // The return is called directly here instead of through a tap on the panel's button.
    screen->backToMainUI();
    finish(1);
    EXPECT_FALSE(screen->needBack());
    EXPECT_EQ(navigation->topViewController(), first);
}

// Here the sign-in is the root of a presented stack, so there is no screen beneath it to return
// to. Skipping has to dismiss the stack as a whole, which leaves `feature` presenting nothing.
TEST_F(BindingTest, a_sign_in_at_the_root_of_its_own_stack_is_dismissed_with_it) {
    signIn(kUnboundUser);
    auto signInStand = ui::ViewController::create();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(kit::presentInNavigation(signInStand, feature));
    finish();
    auto screen = fromEmailSignIn();
    stack->pushViewController(screen, ui::Animated::No);
    finish();
    tapAndFinish(*screen, "skip");
    EXPECT_EQ(feature->presentedViewController(), nullptr);
}

TEST_F(BindingTest, the_screen_table_makes_it_with_the_openers_settings) {
    // Fills the screen table first, since the next call finds the class by its name there.
    registerAccountScreens();
    auto made = std::dynamic_pointer_cast<BindingScreen>(ScreenTable::makeScreen(
        "UserBindingMobileViewController",
        base::Dictionary{{"loginType", std::int64_t{5}}, {"checkUser", "1"}, {"isComeFromLogin", true}}));
    // The table hands back a general screen. The cast succeeds only if the name led to the binding
    // screen, and the values from the dictionary must then be found in its own properties.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->loginType(), 5);
    EXPECT_EQ(made->checkUser(), "1");
    EXPECT_TRUE(made->isComeFromLogin());
}

}  // namespace
