// Turning the pay password on: the rule, step 1's checks and hand-over,
// the question catalogue and its panel, the "setpaypassword" request, what
// success stores, posts and where it returns, and the submit guard.

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/security/NextPasswordViewController.h"
#include "app/account/signin/security/PayPasswordViewController.h"
#include "app/account/signin/tests/security_fixture.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"

using namespace security_test;

namespace {

// Ten characters with both letters and digits, so step one lets it through and the tests of step
// two start from a valid entry.
constexpr const char* kPayPassword = "Pay2024abc";

// No user is signed in here by default. Tests that need an id in a request or a kept digest sign
// in themselves, and the ones about step one's checks or the moving form run without a user.
class PayPasswordSetupTest : public SecurityTest {
protected:
    // Step 1 pushed over `below` (a plain screen when empty).
    std::shared_ptr<PayPasswordViewController> showStepOne(std::vector<std::shared_ptr<ui::ViewController>> below = {},
                                                           bool fromPayment = false) {
        // The plain screen isn't a user centre, so by default a successful setup finds nothing
        // below to return to. Tests about the return pass their own screens, lowest first.
        if (below.empty()) below.push_back(plainScreen());
        auto step = PayPasswordViewController::init();
        // The flag is set before the screen is shown and is handed on to step two, where it
        // decides whether success posts "isOpenSen".
        step->setIsfilm(fromPayment);
        below.push_back(step);
        showStack(below);
        return step;
    }

    // Step 2, reached from step 1 with a valid password typed twice.
    std::shared_ptr<NextPasswordViewController> showStepTwo(std::vector<std::shared_ptr<ui::ViewController>> below = {},
                                                            bool fromPayment = false) {
        auto step = showStepOne(std::move(below), fromPayment);
        step->passwordField()->setText(kPayPassword);
        step->RepeatPasswordField()->setText(kPayPassword);
        tapNamed(step->view(), "下一步");
        finish();
        // If step one refuses the entries it is still on top and the cast gives null. After
        // finish() the question catalogue has been answered too, so callers can use the rows at
        // once.
        return std::dynamic_pointer_cast<NextPasswordViewController>(navigation->topViewController());
    }
};

// The rule is a static function of the text alone, so no fixture, window or server is needed.
TEST(PayPasswordRule, holds_eight_to_twenty_ascii_letters_and_digits_with_at_least_one_of_each) {
    struct Case {
        const char* text;
        bool passes;
    };
    // The texts with a foreign character are eight or nine characters long, and no more than ten
    // bytes. Their length is within range either way, so only the character itself can make them
    // fail.
    const Case cases[] = {
        {"abcd1234", true},                 // 8
        {"abcdefghij123456789Z", true},     // 20
        {"ABCD1234", true},                 // upper case counts as letters
        {"abc1234", false},                 // 7
        {"abcdefghij1234567890Z", false},   // 21
        {"12345678", false},                // digits only
        {"abcdefgh", false},                // letters only
        {"abcd 1234", false},               // a blank
        {"abcd_1234", false},               // an underscore
        {"abcd!1234", false},               // another symbol
        {"abcd１234", false},               // a full-width digit
        {"ａbcd1234", false},               // a full-width letter
        {"abcdя1234", false},               // a non-Latin letter
        {"abcd1234 ", false},               // a trailing blank
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PayPasswordViewController::checkPassworduser(c.text), c.passes);
    }
}

TEST_F(PayPasswordSetupTest, step_one_tests_the_rule_before_the_equality_and_hands_both_entries_on) {
    struct Case {
        std::string first, second;
        std::optional<std::string> message;
    };
    // The first pair breaks both checks, and the message tells which one ran first. In the last
    // pair "Abcd12" is too short for the rule, yet the message is about equality, because the rule
    // is applied to the first entry alone.
    const std::vector<Case> cases = {
        {"abc", "xyz", "密码不符合规范，请重新输入"},            // the rule first, whatever the confirmation
        {"12345678", "12345678", "密码不符合规范，请重新输入"},
        {"Abcd1234", "abcd1234", "两次密码输入不一致，请重新输入"},  // case counts
        {"Abcd1234", "Abcd12", "两次密码输入不一致，请重新输入"},    // the confirmation is only compared
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        auto step = showStepOne();
        step->passwordField()->setText(c.first);
        step->RepeatPasswordField()->setText(c.second);
        tapNamed(step->view(), "下一步");
        finish();
        EXPECT_EQ(step->shownError(), c.message);
        EXPECT_EQ(step->errorView()->title()->text(), "设置密码结果");
        EXPECT_EQ(navigation->topViewController(), step);
    }
    // No request of any kind has gone out after four refusals: both checks run on the device.
    EXPECT_TRUE(server.requests().empty());

    auto next = showStepTwo({}, true);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->passwardStr(), kPayPassword);
    EXPECT_EQ(next->passwardSureStr(), kPayPassword);
    EXPECT_TRUE(next->isfilmNext());
    // The plain screen, step one and step two: step one stays in the stack beneath, so going back
    // from the questions leads to the password entries.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    // Moving on only hands the entries over. The request to set the password waits for confirm on
    // step two.
    EXPECT_TRUE(requestsFor(kSetPath).empty());
}

TEST_F(PayPasswordSetupTest, the_form_answers_beside_the_panel_and_a_new_failure_takes_its_place) {
    auto step = showStepOne();
    step->passwordField()->setText("abc");
    step->RepeatPasswordField()->setText("abc");
    tapNamed(step->view(), "下一步");
    finish();
    EXPECT_EQ(step->shownError(), "密码不符合规范，请重新输入");
    // The panel lies in the screen's view, not over the window.
    EXPECT_EQ(step->errorView()->superview(), step->view());

    // The entries are corrected with the panel still shown: "下一步" answers
    // where the panel leaves it uncovered (its left end), and one panel at
    // most is on show.
    auto next = ui::query::find(step->view(), "下一步");
    ASSERT_TRUE(next);
    // The point is converted to window coordinates once and used for both taps. Tapping a place
    // and not the button itself shows that the panel really leaves that spot free.
    const ui::Point leftEnd = next->convertPointToView(ui::Point(20, 22), nullptr);
    step->passwordField()->setText(kPayPassword);
    // One letter short of the password but, with nine characters, still within the rule. The first
    // entry is now valid, so the message must change to the one about equality, which proves that
    // the panel is new.
    step->RepeatPasswordField()->setText("Pay2024ab");
    ASSERT_TRUE(ui::TouchDriver::tap(leftEnd));
    finish();
    EXPECT_EQ(step->shownError(), "两次密码输入不一致，请重新输入");
    // The search covers the whole window, so an earlier panel left anywhere beneath the new one
    // would be counted.
    EXPECT_EQ(ui::query::findAll<ShowErrorView>(window).size(), 1u);

    step->RepeatPasswordField()->setText(kPayPassword);
    ASSERT_TRUE(ui::TouchDriver::tap(leftEnd));
    finish();
    // The second panel is still open when the entries finally match, and it doesn't keep step two
    // from being pushed.
    EXPECT_TRUE(std::dynamic_pointer_cast<NextPasswordViewController>(navigation->topViewController()));
}

TEST_F(PayPasswordSetupTest, step_one_lifts_the_form_for_the_confirmation_and_a_drag_at_rest_puts_it_back) {
    auto step = showStepOne();
    const auto form = [&] { return step->scrollViewN()->frame(); };
    // The height is taken from the view and not written as a number, so the expected form height
    // follows the screen the test runs on.
    const double height = step->view()->bounds().size.height;
    EXPECT_EQ(form().origin.y, 50);
    EXPECT_TRUE(backAnswersOverItsHeight(step->view()));

    // The first entry's return key goes on to the confirmation, which lifts
    // the form to y -20 at the view's height less 50.
    ASSERT_TRUE(ui::TextInputDriver::focus(step->passwordField()));
    ui::TextInputDriver::pressReturn();
    EXPECT_TRUE(step->RepeatPasswordField()->isFirstResponder());
    finish(0.3);
    // From 50 to -20 is a lift of 70 points. The height is the same here as after the form
    // settles, so lifting moves the form without stretching it.
    EXPECT_EQ(form().origin.y, -20);
    EXPECT_EQ(form().size.height, height - 50);
    // The lifted form slides under the title band, beneath the back button.
    EXPECT_TRUE(backAnswersOverItsHeight(step->view()));

    // A drag of the form that comes to rest puts it back under the bar and
    // takes the keyboard away.
    ui::ScrollDriver::drag(step->scrollViewN(), ui::Point(0, 15), 5, ui::Point(0, 200));
    finish(ui::ScrollView::kDecelerationDuration + 0.3);
    EXPECT_EQ(form().origin.y, 50);
    EXPECT_EQ(form().size.height, height - 50);
    // Both fields are checked, because the end of the drag must leave neither with the focus, not
    // just pass it back to the first.
    EXPECT_FALSE(step->passwordField()->isFirstResponder());
    EXPECT_FALSE(step->RepeatPasswordField()->isFirstResponder());
}

TEST_F(PayPasswordSetupTest, the_catalogue_comes_on_a_thread_of_its_own_without_a_user_id) {
    // Lets the held reply go, at the latest when the test ends.
    struct Release {
        std::promise<void> promise;
        bool done = false;
        void now() {
            // A promise accepts a value only once and throws on a second try, so the flag turns
            // repeated calls into no-ops. The destructor calls this as well, so an assertion that
            // leaves the test early can't keep the handler waiting for good.
            if (!std::exchange(done, true)) promise.set_value();
        }
        ~Release() { now(); }
    } release;
    // A shared future can be copied into the handler and waited on again if the path is asked more
    // than once.
    std::shared_future<void> released = release.promise.get_future().share();
    // The flag is written in the handler and read by the test while the handler is blocked, so it
    // has to be atomic. Shared ownership keeps it alive as long as the handler holds its copy.
    auto asked = std::make_shared<std::atomic<bool>>(false);
    server.handle("host.old", "POST", kQuestionPath, [asked, released](const backend::RecordedRequest&) {
        *asked = true;
        rt::DispatchQueue::main()->async([] {});  // wakes the test's main loop
        released.wait();
        return backend::Reply::json(R"({"errorCode":0,"data":[{"id":7,"value":"您的小名是？"}]})");
    });
    signIn("10086");
    // The screen is made the root directly and not reached through showStepTwo, so the test itself
    // decides how far the loop runs while the reply is held.
    auto step = NextPasswordViewController::init();
    navigation = ui::NavigationController::create(step);
    window->setRootViewController(navigation);
    // From here on the request is known to have arrived and its reply to be held back. The checks
    // that follow therefore see the screen truly in mid-load, whatever the speed of the threads.
    ASSERT_TRUE(loop.runUntil([&] { return asked->load(); }));
    // The screen works while the server holds the reply.
    loop.advance(0.5);
    EXPECT_TRUE(step->myPickerData().empty());
    tapNamed(step->view(), "questionButton1");
    // The panel opens although no question has arrived yet: the load must not block the main loop.
    EXPECT_TRUE(step->hasShowQuestion());
    release.now();
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(step->myPickerData().size(), 1u);
    EXPECT_EQ(step->myPickerData()[0].id, "7");  // a number id reads as its text
    const auto bodies = bodiesFor(kQuestionPath);
    ASSERT_EQ(bodies.size(), 1u);
    // A user is signed in, yet the catalogue request names nobody, and its sign is built without
    // the id as well. The load on the recovery road does send the id, to the same path.
    EXPECT_EQ(memberOf(bodies[0], "uid"), "<missing>");
    EXPECT_EQ(memberOf(bodies[0], "sign"), S(""));
}

TEST_F(PayPasswordSetupTest, the_panel_opens_once_at_a_time_and_its_rows_are_independent) {
    signIn("10086");
    auto step = showStepTwo();
    ASSERT_TRUE(step);
    ASSERT_EQ(step->myPickerData().size(), kCatalogueSize);
    // The first row starts with the catalogue's first question chosen, while the second has no id
    // and shows only the prompt.
    EXPECT_EQ(step->questionId(1), "1");
    EXPECT_EQ(step->questionId(2), std::nullopt);
    EXPECT_EQ(step->questionField(2)->text(), "请选择问题");

    // While a panel is open, other rows do nothing.
    tapNamed(step->view(), "questionButton2");
    loop.advance(0.3);
    auto panel = step->questionPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->frame().maxY(), step->view()->bounds().maxY());
    tapNamed(step->view(), "questionButton3");
    // selectQuestion tells which row the open panel serves. Had the tap on row 3 got through, it
    // would read 3, and confirming would fill the wrong row.
    EXPECT_EQ(step->selectQuestion(), 2);
    EXPECT_EQ(step->questionPanel(), panel);
    // Confirming without turning picks the first entry.
    ASSERT_TRUE(ui::TouchDriver::tap(*panel->confirmButton()));
    loop.advance(0.3);
    EXPECT_FALSE(step->hasShowQuestion());
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(step->questionId(2), "1");
    EXPECT_EQ(step->questionField(2)->text(), kFirstQuestion);

    // The same question may serve two rows; a row may be chosen again.
    chooseQuestion(*step, 3, 2);
    chooseQuestion(*step, 1, 2);
    EXPECT_EQ(step->questionId(1), "3");
    EXPECT_EQ(step->questionId(3), "3");
    EXPECT_EQ(step->questionField(1)->text(), kThirdQuestion);
    // Row 2 keeps its own choice while rows 1 and 3 share another, so no row writes into its
    // neighbours.
    EXPECT_EQ(step->questionId(2), "1");

    // Cancel chooses nothing.
    tapNamed(step->view(), "questionButton2");
    loop.advance(0.3);
    // The wheel is turned to the fifth question before Cancel. An id of "5" afterwards would mean
    // that turning alone already chooses.
    ASSERT_TRUE(step->questionPanel()->picker()->userSelectRow(4, 0));
    ASSERT_TRUE(ui::TouchDriver::tap(*step->questionPanel()->cancelButton()));
    loop.advance(0.3);
    EXPECT_FALSE(step->hasShowQuestion());
    EXPECT_EQ(step->questionId(2), "1");
}

TEST_F(PayPasswordSetupTest, a_failed_or_empty_catalogue_leaves_nothing_to_choose) {
    struct Case {
        std::string name;
        backend::Reply reply;
        std::optional<std::string> message;
    };
    // An empty catalogue is a success without a message, so no panel appears. The refusal sends
    // its code as the text "3", which must count as an error just as a number does.
    const std::vector<Case> cases = {
        {"empty", backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[]})"), std::nullopt},
        {"refused", backend::Reply::json(R"({"errorCode":"3","errorMsg":"服务繁忙"})"), "服务繁忙"},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "网络连接失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route is set before step two opens, since the catalogue load starts with the screen.
        server.route("host.old", "POST", kQuestionPath, c.reply);
        auto step = showStepTwo();
        EXPECT_EQ(step->shownError(), c.message);
        if (c.message) {
            EXPECT_EQ(step->errorView()->title()->text(), "提示");
            dismissError(step->errorView());
        }
        tapNamed(step->view(), "questionButton2");
        loop.advance(0.3);
        EXPECT_EQ(step->questionPanel()->picker()->numberOfRowsInComponent(0), 0);
        // Confirming an empty wheel only closes the panel.
        ASSERT_TRUE(ui::TouchDriver::tap(*step->questionPanel()->confirmButton()));
        loop.advance(0.3);
        EXPECT_FALSE(step->hasShowQuestion());
        // There is no entry to pick, so the row keeps no id and its prompt. Confirming must not
        // read the first entry of an empty list.
        EXPECT_EQ(step->questionId(2), std::nullopt);
        EXPECT_EQ(step->questionField(2)->text(), "请选择问题");
    }
}

TEST_F(PayPasswordSetupTest, setpaypassword_carries_every_member_with_the_signed_passwords) {
    signIn("10086");
    auto step = showStepTwo();
    // Places 3 and 5 give the ids "4" and "6". Row 1 is left alone and is sent with the question
    // it started with, "1".
    chooseQuestion(*step, 2, 3);
    chooseQuestion(*step, 3, 5);
    // An answer of blanks only is sent as typed.
    fillAnswers(*step, "王芳", "  ", "Zhang Li ");
    tapConfirm(*step);
    // Read right after the tap, before the loop has run on, because the progress display belongs
    // to the time in which the request is under way.
    EXPECT_TRUE(step->progress()->isShowing());
    EXPECT_EQ(step->progress()->labelText(), "正在提交...");
    finish();
    const auto bodies = bodiesFor(kSetPath);
    ASSERT_EQ(bodies.size(), 1u);
    // The sign is taken over the id followed by both signed passwords, not the plain ones. The
    // trailing blank of "Zhang Li " must arrive as well, so the answers aren't trimmed.
    const base::Dictionary expected{{"uid", "10086"},
                                    {"pwd1", S(kPayPassword)},
                                    {"pwd2", S(kPayPassword)},
                                    {"question", "1"},
                                    {"answer", "王芳"},
                                    {"question2", "4"},
                                    {"answer2", "  "},
                                    {"question3", "6"},
                                    {"answer3", "Zhang Li "},
                                    {"sign", S(std::string("10086") + S(kPayPassword) + S(kPayPassword))}};
    EXPECT_EQ(bodies[0], expected);
}

TEST_F(PayPasswordSetupTest, nothing_is_sent_without_every_question_and_answer) {
    struct Case {
        std::string name;
        bool chooseSecond, chooseThird;
        std::string third;
        std::string message;
    };
    // Each case lacks exactly one thing and is otherwise complete, so the message can be traced to
    // it. A missing answer and a missing question have different messages.
    const std::vector<Case> cases = {
        {"an empty answer", true, true, "", "请输入正确答案"},
        {"no second question", false, true, "张丽", "请选择问题"},
        {"no third question", true, false, "张丽", "请选择问题"},
    };
    signIn("10086");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto step = showStepTwo();
        if (c.chooseSecond) chooseQuestion(*step, 2, 1);
        if (c.chooseThird) chooseQuestion(*step, 3, 2);
        fillAnswers(*step, "王芳", "李明", c.third);
        tapConfirm(*step);
        finish();
        EXPECT_EQ(step->shownError(), c.message);
        // The recorded requests add up over the cases, so a submit that slipped through in an
        // earlier one would show here too.
        EXPECT_TRUE(requestsFor(kSetPath).empty());
    }
}

TEST_F(PayPasswordSetupTest, success_keeps_the_digest_in_the_keychain_and_returns_to_the_lowest_user_centre) {
    signIn("10086");
    fnd::testing::NotificationRecorder opened("isOpenSen");
    auto lowest = UserCenterViewController::init();
    // From the bottom: user centre, plain screen, another user centre, step one, step two.
    // Returning to the nearest centre would stop at the third screen, so this stack tells the two
    // apart.
    auto step = showStepTwo({lowest, plainScreen(), UserCenterViewController::init()});
    completeForm(*step);
    tapConfirm(*step);
    finish();
    EXPECT_EQ(navigation->topViewController(), lowest);
    EXPECT_EQ(sdk::Toast::lastText(), "设置成功");
    EXPECT_EQ(keptPayDigest(), digest(kPayPassword));
    EXPECT_EQ(keptPayDigest()->size(), 32u);
    EXPECT_FALSE(recordFile().contains("payPassWord"));
    // The user's info reads the digest back under the same name, although the record file doesn't
    // contain it.
    EXPECT_EQ(InforResource::getPersonalInfo()->payPassWord, digest(kPayPassword));
    // The flow wasn't opened from a payment, so success posts nothing. The recorder was created
    // before the submit, or an early post would go unseen.
    EXPECT_EQ(opened.count(), 0u);
}

TEST_F(PayPasswordSetupTest, from_a_payment_without_a_user_centre_it_posts_isOpenSen_and_stays_spent) {
    signIn("10086");
    fnd::testing::NotificationRecorder opened("isOpenSen");
    // Two plain screens lie below and the payment flag is set, so the notification is the only way
    // left to report the result.
    auto step = showStepTwo({plainScreen(), plainScreen()}, true);
    completeForm(*step);
    tapConfirm(*step);
    finish();
    ASSERT_EQ(opened.count(), 1u);
    EXPECT_EQ(opened.records()[0].notification.object, base::Value());
    EXPECT_EQ(opened.records()[0].notification.userInfo, base::Value(base::Dictionary{{"isOpen", "Yes"}}));
    EXPECT_EQ(sdk::Toast::lastText(), "设置成功");
    EXPECT_EQ(keptPayDigest(), digest(kPayPassword));
    // Nothing below is a user centre: the screen stays, "确 定" spent.
    EXPECT_EQ(navigation->topViewController(), step);
    // Success doesn't clear the flag that guards the submit. As the screen stays, the flag is what
    // keeps a later tap from setting the password a second time.
    EXPECT_TRUE(step->hasShowDialog());
    tapConfirm(*step);
    finish();
    EXPECT_EQ(requestsFor(kSetPath).size(), 1u);
}

TEST_F(PayPasswordSetupTest, hasShowDialog_stops_a_second_submit_while_one_runs_and_while_its_panel_shows) {
    signIn("10086");
    auto step = showStepTwo();
    completeForm(*step);
    // The refusal is routed after the screen is up but before the first tap, so it answers every
    // submit in this test.
    server.route("host.old", "POST", kSetPath, backend::Reply::json(R"({"errorCode":1,"errorMsg":"支付密码已开启"})"));
    tapConfirm(*step);
    // No time passes between the two taps, so the second meets the flag raised by the first while
    // that request is still under way.
    tapConfirm(*step);
    finish();
    EXPECT_EQ(requestsFor(kSetPath).size(), 1u);
    EXPECT_EQ(step->shownError(), "支付密码已开启");
    EXPECT_EQ(step->errorView()->title()->text(), "提示");
    EXPECT_FALSE(step->progress()->isShowing());
    EXPECT_FALSE(keptPayDigest());
    // The form keeps what was entered.
    EXPECT_EQ(step->questionId(2), "2");
    EXPECT_EQ(step->answerField(3)->text(), "张丽");

    // The form beneath the panel still answers; its submit is refused
    // while the panel shows.
    ASSERT_TRUE(ui::TouchDriver::tap(*step->confirmButton()));
    finish();
    EXPECT_EQ(requestsFor(kSetPath).size(), 1u);
    dismissError(step->errorView());
    // Closing the panel lowers the flag, which is the only way back to a working submit after a
    // refusal: the next tap raises the count to two.
    EXPECT_FALSE(step->hasShowDialog());
    tapConfirm(*step);
    finish();
    EXPECT_EQ(requestsFor(kSetPath).size(), 2u);
}

TEST_F(PayPasswordSetupTest, without_a_user_centre_or_a_payment_success_stays_with_confirm_spent) {
    signIn("10086");
    auto step = showStepTwo();
    completeForm(*step);
    tapConfirm(*step);
    finish();
    // With no user centre below and no payment to report to, the digest is stored all the same and
    // the screen stays where it is.
    EXPECT_EQ(navigation->topViewController(), step);
    EXPECT_EQ(keptPayDigest(), digest(kPayPassword));
    EXPECT_TRUE(step->hasShowDialog());
    tapConfirm(*step);
    finish();
    EXPECT_EQ(requestsFor(kSetPath).size(), 1u);
}

TEST_F(PayPasswordSetupTest, no_reply_shows_an_empty_panel_and_stores_nothing) {
    signIn("10086");
    server.route("host.old", "POST", kSetPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto step = showStepTwo();
    completeForm(*step);
    tapConfirm(*step);
    finish();
    // An empty string means that a panel is on show without text; no panel at all would read as an
    // absent value. The catalogue load differs here: without a reply it shows a message of its
    // own.
    EXPECT_EQ(step->shownError(), "");
    EXPECT_FALSE(keptPayDigest());
    EXPECT_EQ(navigation->topViewController(), step);
}

TEST_F(PayPasswordSetupTest, the_form_rises_for_the_lower_answers_and_settles_on_the_last_return) {
    auto step = showStepTwo();
    const auto formTop = [&] { return step->scrollView()->frame().origin.y; };
    EXPECT_EQ(formTop(), 50);
    EXPECT_TRUE(backAnswersOverItsHeight(step->view()));
    // The first answer is given the focus directly, as nothing comes before it; the later rows are
    // reached through Return. Pressing Return in row 1 lifts the form by 70 points, from 50 to
    // -20.
    ASSERT_TRUE(step->answerField(1)->becomeFirstResponder());
    ui::TextInputDriver::pressReturn();
    loop.advance(0.3);
    EXPECT_TRUE(step->answerField(2)->isFirstResponder());
    EXPECT_EQ(formTop(), -20);
    // The raised form slides under the title band: back stays reachable
    // while an answer is edited.
    EXPECT_TRUE(backAnswersOverItsHeight(step->view()));
    ui::TextInputDriver::pressReturn();
    loop.advance(0.3);
    EXPECT_TRUE(step->answerField(3)->isFirstResponder());
    // The third answer lies lowest, so the form rises another 120 points, to 190 above its rest.
    EXPECT_EQ(formTop(), -140);
    EXPECT_TRUE(backAnswersOverItsHeight(step->view()));
    ui::TextInputDriver::pressReturn();
    loop.advance(0.3);
    // Return on the last row has no field to go on to, so it ends the typing, and with it the
    // reason for the raised form.
    EXPECT_FALSE(step->answerField(3)->isFirstResponder());
    EXPECT_EQ(formTop(), 50);
}

TEST_F(PayPasswordSetupTest, the_screen_table_opens_the_setup_with_isfilm) {
    registerAccountScreens();
    auto screen = std::dynamic_pointer_cast<PayPasswordViewController>(
        ScreenTable::makeScreen("PayPasswordViewController", base::Dictionary{{"isfilm", true}}));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isfilm());
    auto plain = std::dynamic_pointer_cast<PayPasswordViewController>(
        ScreenTable::makeScreen("PayPasswordViewController"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isfilm());
}

}  // namespace
