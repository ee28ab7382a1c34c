// Recovering a forgotten pay password through its three screens: the code
// to the bound number with its countdown, the code check, the user's three
// questions and their check, the new password under the rule and the reset
// with everything carried forward; the failures of each step, the reply
// with fewer questions, and the screen table's maker.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/security/SeekBackPassWord.h"
#include "app/account/signin/security/SeekBackPassWordNext.h"
#include "app/account/signin/security/SeekBackQuesViewController.h"
#include "app/account/signin/tests/security_fixture.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"

using namespace security_test;

namespace {

// The number bound to 10086's pay password and the code the backend
// accepts for it.
constexpr const char* kRecoveryNumber = "13700137000";
// The cases that force a failing reply still type this code, so a refusal there can only come from
// the reply and not from the entry.
constexpr const char* kRecoveryCode = "135790";
constexpr const char* kCodeCheckPath = "/ucenter/user/checkVerifyCode";
constexpr const char* kAnswerCheckPath = "/ucenter/user/checkSecretQuestion";
constexpr const char* kRecoveryResetPath = "/ucenter/user/resetpaypassword";
// Eleven characters with letters and digits, so it passes the rule. Changing the case of the last
// letter alone ("Back2026paY") gives the tests a mismatch that still obeys the rule.
constexpr const char* kRecoveredPassword = "Back2026pay";

// The helpers build on one another: showFirstStep, then reachQuestions, then reachLastStep. A step
// that doesn't lead on comes back as null, because the cast of the top screen fails, so callers
// assert the result before they use it.
class PayPasswordRecoveryTest : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        // The question load, the answer check and the reset all send this id as "uid", and the
        // sign of the last two is built from it.
        signIn("10086");
    }

    // The first step over a user centre, as whoever opens it pushes it.
    std::shared_ptr<SeekBackPassWord> showFirstStep(std::optional<std::string> number = kRecoveryNumber) {
        // The user centre lies beneath step one so that a successful reset has a screen to return
        // to. It is kept in a member because the test compares the final top screen with this very
        // object.
        centre = UserCenterViewController::init();
        auto step = SeekBackPassWord::init();
        // The number is in place before the stack is shown, since the tests read the hint made
        // from it straight away. An empty optional passes through unchanged and stands for a user
        // without a bound number.
        step->setStr_mobilePhone(std::move(number));
        showStack({centre, step});
        return step;
    }

    // Step 1 with the accepted code, leading to step 2.
    std::shared_ptr<SeekBackQuesViewController> reachQuestions() {
        // EXPECT is used here and not ASSERT, because a fatal assertion returns without a value
        // and won't compile in a function that returns a pointer. If the code is refused, step one
        // is still on top and the cast gives null.
        auto first = showFirstStep();
        first->checkCodeField()->setText(kRecoveryCode);
        EXPECT_TRUE(ui::TouchDriver::tap(*first->nextButton()));
        finish();
        return std::dynamic_pointer_cast<SeekBackQuesViewController>(navigation->topViewController());
    }

    // Rows count from 1. The fields are only filled; the caller taps confirm itself, so an empty
    // string can leave one row unanswered on purpose.
    static void answer(SeekBackQuesViewController& step, const std::string& first, const std::string& second,
                       const std::string& third) {
        step.answerField(1)->setText(first);
        step.answerField(2)->setText(second);
        step.answerField(3)->setText(third);
    }

    std::shared_ptr<SeekBackPassWordNext> reachLastStep() {
        auto questions = reachQuestions();
        EXPECT_TRUE(questions);
        // The failed expectation above doesn't stop the function, so this return keeps the null
        // pointer from being dereferenced below.
        if (!questions) return nullptr;
        answer(*questions, "王芳", "李明", "张丽");
        EXPECT_TRUE(ui::TouchDriver::tap(*questions->confirmButton()));
        finish();
        return std::dynamic_pointer_cast<SeekBackPassWordNext>(navigation->topViewController());
    }

    // A button without a title for the normal state gives an empty string, so a comparison fails
    // with readable text and doesn't throw.
    static std::string title(const ui::Button& button) {
        return button.titleForState(ui::ControlState::Normal).value_or("");
    }

    std::shared_ptr<UserCenterViewController> centre;
};

TEST_F(PayPasswordRecoveryTest, the_code_goes_to_the_bound_number_and_counts_down) {
    auto step = showFirstStep();
    // The first three and last four characters stay and the four between them become asterisks:
    // 137 0013 7000 turns into 137****7000.
    EXPECT_EQ(step->message_vercode()->text(), "请输入手机137****7000收到的短信验证码");
    auto& button = *step->checkCodeBtn();
    // The untouched button has a leading blank in its title, and the title after the countdown has
    // none. Both are compared exactly, so the two strings aren't interchangeable.
    EXPECT_EQ(title(button), " 获取验证码");
    ASSERT_TRUE(ui::TouchDriver::tap(button));
    ASSERT_TRUE(loop.settle());
    const auto bodies = bodiesFor(kPayCodePath);
    ASSERT_EQ(bodies.size(), 1u);
    // The whole body is compared, so an additional member would fail too. The sign is made from
    // the number alone, without the user's id.
    EXPECT_EQ(bodies[0], (base::Dictionary{{"mobile", kRecoveryNumber}, {"sign", S(kRecoveryNumber)}}));
    // One second in, the title reads 59, so the count starts at 60. The further 60 seconds bring
    // the total to 61, just past the end, where the button must be enabled again.
    loop.advance(1);
    EXPECT_EQ(title(button), "59秒后重发");
    EXPECT_FALSE(button.isEnabled());
    loop.advance(60);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(title(button), "获取验证码");
}

TEST_F(PayPasswordRecoveryTest, every_code_asked_for_goes_out_also_when_step_one_has_gone_meanwhile) {
    auto step = showFirstStep();
    // getCode is called directly because the button is disabled while the countdown runs and
    // couldn't ask for a second code.
    step->getCode();
    step->getCode();
    navigation->popViewControllerAnimated(ui::Animated::No);
    std::weak_ptr<SeekBackPassWord> gone = step;
    // The local pointer has to go as well as the place in the stack, or the weak pointer could
    // never expire. Its expiry shows that neither the two requests nor the countdown keeps the
    // screen alive, while the count of two shows that both requests still went out.
    step.reset();
    finish();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(requestsFor(kPayCodePath).size(), 2u);
}

TEST_F(PayPasswordRecoveryTest, a_number_that_is_not_eleven_characters_gets_no_code_and_no_hint) {
    for (const std::optional<std::string>& number :
         {std::optional<std::string>("1370013700"), std::optional<std::string>(), std::optional<std::string>(""),
          // Four characters, twelve bytes.
          std::optional<std::string>("一二三四")}) {
        SCOPED_TRACE(number.value_or("<none>"));
        auto step = showFirstStep(number);
        EXPECT_EQ(step->message_vercode()->text(), "");
        ASSERT_TRUE(ui::TouchDriver::tap(*step->checkCodeBtn()));
        finish();
        EXPECT_EQ(step->shownError(), "手机号码不规范");
        EXPECT_EQ(step->errorView()->title()->text(), "提示");
        // A refused number starts no countdown, so the button stays ready for another try.
        EXPECT_TRUE(step->checkCodeBtn()->isEnabled());
    }
    // Checked once after the loop: the recorded requests cover all four numbers, so a single one
    // sent by any of them fails here.
    EXPECT_TRUE(requestsFor(kPayCodePath).empty());
}

TEST_F(PayPasswordRecoveryTest, the_hint_masks_a_number_by_its_characters) {
    // Each full-width digit takes three bytes in UTF-8, so the eleven characters are 33 bytes.
    // Counting bytes would keep one character in front where three belong, and would find the
    // number too long to be valid.
    auto step = showFirstStep("１３７００１３７０００");
    EXPECT_EQ(step->message_vercode()->text(), "请输入手机１３７****７０００收到的短信验证码");
}

TEST_F(PayPasswordRecoveryTest, the_code_check_keeps_step_one_on_any_failure) {
    // A case without a reply leaves the answer to the fixture's backend; one with a reply
    // overrides it for the code check only. A non-empty message counts as a failure even with code
    // 0, and code 1 without a message still shows a panel, with empty text.
    struct Case {
        std::string name, code;
        std::optional<backend::Reply> reply;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"empty field", "", std::nullopt, "请输入验证码"},
        {"wrong code", "000000", std::nullopt, "验证码错误"},
        {"message with code 0", kRecoveryCode, backend::Reply::json(R"({"errorCode":0,"errorMsg":"验证码已过期"})"),
         "验证码已过期"},
        {"code 1 without message", kRecoveryCode, backend::Reply::json(R"({"errorCode":1,"errorMsg":""})"), ""},
        {"no reply", kRecoveryCode, backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "网络连接失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route set for one case would otherwise answer the next. Clearing comes before the
        // new route, since the reverse order would remove that route too.
        server.clearRoutes();
        if (c.reply) server.route("host.old", "POST", kCodeCheckPath, *c.reply);
        auto step = showFirstStep();
        step->checkCodeField()->setText(c.code);
        ASSERT_TRUE(ui::TouchDriver::tap(*step->nextButton()));
        finish();
        EXPECT_EQ(step->shownError(), c.message);
        EXPECT_EQ(navigation->topViewController(), step);
        // The typed code stays in the field after a failure, so the user can correct it without
        // entering it all again.
        EXPECT_EQ(step->checkCodeField()->text(), c.code);
    }
}

TEST_F(PayPasswordRecoveryTest, the_whole_road_carries_the_code_and_the_answers_to_the_reset) {
    auto questions = reachQuestions();
    ASSERT_TRUE(questions);
    const auto checks = bodiesFor(kCodeCheckPath);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(memberOf(checks[0], "mobile"), kRecoveryNumber);
    EXPECT_EQ(memberOf(checks[0], "verifycode"), kRecoveryCode);
    // Step two sends the code nowhere itself; it holds it because the reset at the end must name
    // it again as "verifycode".
    EXPECT_EQ(questions->checkCode(), kRecoveryCode);
    ASSERT_TRUE(questions->operationQueue());
    // With a limit of one, operations on the step's queue run one after another and can't overlap.
    EXPECT_EQ(questions->operationQueue()->maxConcurrentOperationCount(), 1);

    // The user's own three questions, asked with the user's id.
    const auto loads = bodiesFor(kQuestionPath);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(memberOf(loads[0], "uid"), "10086");
    EXPECT_EQ(questions->questionField(1)->text(), "您父亲的姓名是？");
    EXPECT_EQ(questions->questionField(2)->text(), "您的出生地是？");
    EXPECT_EQ(questions->questionField(3)->text(), "您高中班主任的名字是？");
    // The question fields only display the user's questions, so they take no input; the answer
    // fields are the ones to fill.
    EXPECT_FALSE(questions->questionField(1)->isEnabled());

    answer(*questions, "王芳", "李明", "张丽");
    ASSERT_TRUE(ui::TouchDriver::tap(*questions->confirmButton()));
    finish();
    // The ids, not the texts, in the server's order.
    const auto answerChecks = bodiesFor(kAnswerCheckPath);
    ASSERT_EQ(answerChecks.size(), 1u);
    // Rows 1, 2 and 3 carry the ids 2, 4 and 5, so an id can't be mistaken for a row number. The
    // first pair has no suffix, the others end in 2 and 3, and the sign covers only the user's id.
    const base::Dictionary expectedCheck{{"uid", "10086"},   {"question", "2"},  {"answer", "王芳"},
                                         {"question2", "4"}, {"answer2", "李明"}, {"question3", "5"},
                                         {"answer3", "张丽"}, {"sign", S("10086")}};
    EXPECT_EQ(answerChecks[0], expectedCheck);

    auto last = std::dynamic_pointer_cast<SeekBackPassWordNext>(navigation->topViewController());
    ASSERT_TRUE(last);
    last->passwordField()->setText(kRecoveredPassword);
    last->RepeatPasswordField()->setText(kRecoveredPassword);
    ASSERT_TRUE(ui::TouchDriver::tap(*last->confirmButton()));
    finish();
    const auto resets = bodiesFor(kRecoveryResetPath);
    ASSERT_EQ(resets.size(), 1u);
    // The answers and ids of step two travel on unchanged beside the code of step one. Both
    // password entries go through S, and the sign is made from the id and the code joined without
    // a separator: "10086135790".
    const base::Dictionary expectedReset{{"uid", "10086"},
                                         {"answer", "王芳"},
                                         {"question", "2"},
                                         {"answer2", "李明"},
                                         {"question2", "4"},
                                         {"answer3", "张丽"},
                                         {"question3", "5"},
                                         {"newpwd1", S(kRecoveredPassword)},
                                         {"newpwd2", S(kRecoveredPassword)},
                                         {"verifycode", kRecoveryCode},
                                         {"sign", S(std::string("10086") + kRecoveryCode)}};
    EXPECT_EQ(resets[0], expectedReset);
    // What is kept is the digest of the password as typed, 32 characters long. The record file
    // must not contain the key at all, so the value lives only in the secret store.
    EXPECT_EQ(keptPayDigest(), digest(kRecoveredPassword));
    EXPECT_EQ(keptPayDigest()->size(), 32u);
    EXPECT_FALSE(recordFile().contains("payPassWord"));
    EXPECT_EQ(sdk::Toast::lastText(), "重置密码成功");
    // The comparison is by object, so a newly made user centre on top wouldn't pass.
    EXPECT_EQ(navigation->topViewController(), centre);
}

TEST_F(PayPasswordRecoveryTest, the_answers_are_all_needed_and_a_refusal_keeps_the_step) {
    auto questions = reachQuestions();
    ASSERT_TRUE(questions);
    // One blank row among three filled ones is enough to stop the check on the device, before a
    // request is made.
    answer(*questions, "王芳", "", "张丽");
    ASSERT_TRUE(ui::TouchDriver::tap(*questions->confirmButton()));
    finish();
    EXPECT_EQ(questions->shownError(), "请输入正确答案");
    EXPECT_TRUE(requestsFor(kAnswerCheckPath).empty());
    // The first panel is closed so that the message read after the second attempt can only belong
    // to that attempt.
    dismissError(questions->errorView());

    // The backend accepts only "王芳" as the first answer.
    answer(*questions, "错的", "李明", "张丽");
    ASSERT_TRUE(ui::TouchDriver::tap(*questions->confirmButton()));
    finish();
    EXPECT_EQ(questions->shownError(), "密保问题答案不正确");
    EXPECT_EQ(navigation->topViewController(), questions);
    EXPECT_EQ(questions->answerField(1)->text(), "错的");
}

// Step 2 lifts its form for the second and third answers and settles it
// back under the bar; step 3 keeps its form still. Return walks the fields
// and the last one's Return, or a drag coming to rest, ends the typing.
TEST_F(PayPasswordRecoveryTest, the_keyboard_walks_the_fields_and_the_form_settles_under_the_bar) {
    auto questions = reachQuestions();
    ASSERT_TRUE(questions);
    // The frame is read afresh at each call because the form moves between the checks; a stored
    // value would go stale.
    const auto questionsTop = [&] { return questions->scrollViewN()->frame().origin.y; };
    const double height = questions->scrollViewN()->frame().size.height;
    EXPECT_EQ(questionsTop(), 50);

    ASSERT_TRUE(ui::TextInputDriver::focus(questions->answerField(1)));
    finish(0.3);
    EXPECT_EQ(questionsTop(), 50);
    // Rest is at y 50. The second answer lifts the form by 70 points to -20, and the third by 190
    // points to -140; the first answer leaves it where it is.
    const struct {
        int focused;
        double top;
    } walk[] = {{2, -20}, {3, -140}};
    for (const auto& step : walk) {
        SCOPED_TRACE(step.focused);
        // Return acts on the field that has the focus, so the rows must come in this order: from
        // row 1 to 2, then from 2 to 3. The focus is checked before any time passes, the position
        // only after 0.3 seconds.
        ui::TextInputDriver::pressReturn();
        EXPECT_TRUE(questions->answerField(step.focused)->isFirstResponder());
        finish(0.3);
        EXPECT_EQ(questionsTop(), step.top);
        EXPECT_EQ(questions->scrollViewN()->frame().size.height, height);
    }
    ui::TextInputDriver::pressReturn();
    finish(0.3);
    EXPECT_FALSE(questions->answerField(3)->isFirstResponder());
    EXPECT_EQ(questionsTop(), 50);

    ASSERT_TRUE(ui::TextInputDriver::focus(questions->answerField(2)));
    finish(0.3);
    EXPECT_EQ(questionsTop(), -20);
    ui::ScrollDriver::drag(questions->scrollViewN(), ui::Point(0, 15), 5, ui::Point(0, 200));
    // The form settles only once the drag has come to rest, so the wait covers the whole
    // deceleration and then the 0.3 seconds of the move back.
    finish(ui::ScrollView::kDecelerationDuration + 0.3);
    EXPECT_EQ(questionsTop(), 50);
    for (int row = 1; row <= SeekBackQuesViewController::kRows; ++row) {
        EXPECT_FALSE(questions->answerField(row)->isFirstResponder()) << row;
    }

    answer(*questions, "王芳", "李明", "张丽");
    ASSERT_TRUE(ui::TouchDriver::tap(*questions->confirmButton()));
    finish();
    auto last = std::dynamic_pointer_cast<SeekBackPassWordNext>(navigation->topViewController());
    ASSERT_TRUE(last);
    const auto lastTop = [&] { return last->scrollViewN()->frame().origin.y; };
    ASSERT_TRUE(ui::TextInputDriver::focus(last->passwordField()));
    ui::TextInputDriver::pressReturn();
    EXPECT_TRUE(last->RepeatPasswordField()->isFirstResponder());
    finish(0.3);
    // The second field has the focus here, and unlike on step two the form hasn't moved.
    EXPECT_EQ(lastTop(), 50);
    ui::TextInputDriver::pressReturn();
    finish(0.3);
    EXPECT_FALSE(last->RepeatPasswordField()->isFirstResponder());
    EXPECT_EQ(lastTop(), 50);

    // The last Return ended the typing, so the field is focused again. That way only the drag can
    // account for the focus being lost.
    ASSERT_TRUE(ui::TextInputDriver::focus(last->RepeatPasswordField()));
    ui::ScrollDriver::drag(last->scrollViewN(), ui::Point(0, 5), 5, ui::Point(0, 200));
    finish(ui::ScrollView::kDecelerationDuration + 0.3);
    EXPECT_FALSE(last->RepeatPasswordField()->isFirstResponder());
    EXPECT_EQ(lastTop(), 50);
}

TEST_F(PayPasswordRecoveryTest, a_question_reply_without_three_questions_builds_no_form) {
    struct Case {
        std::string name;
        backend::Reply reply;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"two questions",
         backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[{"id":"2","value":"甲"},{"id":"4","value":"乙"}]})"),
         kIncompleteQuestionsMessage},
        {"empty data", backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[]})"), kIncompleteQuestionsMessage},
        {"data not a list", backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":""})"),
         kIncompleteQuestionsMessage},
        {"refused", backend::Reply::json(R"({"errorCode":4,"errorMsg":"未设置密保问题"})"), "未设置密保问题"},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "网络连接失败"},
    };
    // Each case routes the same question path before step two opens, because the load starts with
    // that screen. The code check is left alone, so step two is reached every time, even when its
    // questions can't be had.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("host.old", "POST", kQuestionPath, c.reply);
        auto questions = reachQuestions();
        ASSERT_TRUE(questions);
        EXPECT_EQ(questions->shownError(), c.message);
        // Null pointers show that the controls were never built, not just hidden, so there is
        // nothing to fill in or submit.
        EXPECT_FALSE(questions->confirmButton());
        EXPECT_FALSE(questions->answerField(1));
    }
}

TEST_F(PayPasswordRecoveryTest, the_new_password_follows_the_rule_and_a_refused_reset_keeps_the_digest) {
    // An older digest is stored first. Without it, a refused reset that wrote nothing couldn't be
    // told from one that erased what was there.
    InforResource::setSecretValue(digest("Old2024pay"), "payPassWord");
    auto last = reachLastStep();
    ASSERT_TRUE(last);
    struct Case {
        std::string password, repeated, message;
    };
    // "short1" has six characters, two under the minimum; "onlyletters" is long enough but has no
    // digit. The last pair differs only in the case of the final letter, so it passes the rule and
    // fails on equality.
    const std::vector<Case> cases = {
        {"short1", "short1", "密码不符合规范，请重新输入"},
        {"onlyletters", "onlyletters", "密码不符合规范，请重新输入"},
        {kRecoveredPassword, "Back2026paY", "两次密码输入不一致，请重新输入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        last->passwordField()->setText(c.password);
        last->RepeatPasswordField()->setText(c.repeated);
        ASSERT_TRUE(ui::TouchDriver::tap(*last->confirmButton()));
        finish();
        EXPECT_EQ(last->shownError(), c.message);
        dismissError(last->errorView());
    }
    // All three refusals happen on the device. The forced reply is set only after this check, so
    // the one below is the first reset the server sees.
    EXPECT_TRUE(requestsFor(kRecoveryResetPath).empty());

    server.route("host.old", "POST", kRecoveryResetPath,
                 backend::Reply::json(R"({"errorCode":2,"errorMsg":"验证码已失效"})"));
    last->passwordField()->setText(kRecoveredPassword);
    last->RepeatPasswordField()->setText(kRecoveredPassword);
    ASSERT_TRUE(ui::TouchDriver::tap(*last->confirmButton()));
    finish();
    EXPECT_EQ(last->shownError(), "验证码已失效");
    EXPECT_EQ(keptPayDigest(), digest("Old2024pay"));
    EXPECT_EQ(navigation->topViewController(), last);
}

TEST_F(PayPasswordRecoveryTest, every_step_s_form_spans_a_screen_wider_than_320_points) {
    // The profile is in force before a screen is built, and it lasts to the end of the test
    // because it is a scoped object.
    ui::ScopedDeviceProfile wide(ui::DeviceProfile::iPhone47Inch());
    auto formWidth = [](ui::ViewController& screen) {
        for (const auto& view : screen.view()->subviews()) {
            if (view->name() == "scrollView") return view->frame().size.width;
        }
        // A screen without a view of that name gives width 0, which fails against 375 and so
        // reports the missing form.
        return 0.0;
    };
    auto first = showFirstStep();
    EXPECT_EQ(formWidth(*first), 375);
    auto last = reachLastStep();
    ASSERT_TRUE(last);
    EXPECT_EQ(formWidth(*last), 375);
    // The stack holds the user centre at 0, step one at 1, the questions at 2 and the last step at
    // 3.
    auto questions = navigation->viewControllers().at(2);
    EXPECT_EQ(formWidth(*questions), 375);
}

TEST_F(PayPasswordRecoveryTest, step_one_s_form_runs_from_under_the_bar_to_the_bottom_of_the_view) {
    auto step = showFirstStep();
    std::shared_ptr<ui::View> form;
    for (const auto& view : step->view()->subviews()) {
        if (view->name() == "scrollView") form = view;
    }
    ASSERT_TRUE(form);
    const ui::Rect bounds = step->view()->bounds();
    // The view's bounds start 20 points higher from system 7: the form must
    // not run on below what the view shows.
    EXPECT_EQ(bounds.minY(), -20);
    EXPECT_EQ(form->frame().minY(), 50);
    EXPECT_EQ(form->frame().maxY(), bounds.maxY());
    // For a view of height H the form runs from 50 to H - 20, which makes it H - 70 high. The
    // content of H - 43 is 27 points taller than that.
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ScrollView>(form)->contentSize().height, bounds.size.height - 43);
}

TEST_F(PayPasswordRecoveryTest, the_back_button_answers_on_every_step_and_over_the_raised_question_form) {
    auto first = showFirstStep();
    EXPECT_TRUE(backAnswersOverItsHeight(first->view()));
    first->checkCodeField()->setText(kRecoveryCode);
    ASSERT_TRUE(ui::TouchDriver::tap(*first->nextButton()));
    finish();
    auto questions = std::dynamic_pointer_cast<SeekBackQuesViewController>(navigation->topViewController());
    ASSERT_TRUE(questions);
    EXPECT_TRUE(backAnswersOverItsHeight(questions->view()));

    // The second and third answers raise the form under the title band.
    ASSERT_TRUE(questions->answerField(1)->becomeFirstResponder());
    // Each pass presses Return once: the first moves from answer 1 to 2, the second from 2 to 3.
    // The back button is tried at both raised positions, since the higher one brings the form
    // further under the band.
    for (double raised : {-20.0, -140.0}) {
        ui::TextInputDriver::pressReturn();
        loop.advance(0.3);
        EXPECT_EQ(questions->scrollViewN()->frame().origin.y, raised);
        EXPECT_TRUE(backAnswersOverItsHeight(questions->view())) << raised;
    }
    // The third Return ends the typing and lets the form settle, so confirm is tapped with the
    // form back in its place.
    ui::TextInputDriver::pressReturn();
    loop.advance(0.3);

    answer(*questions, "王芳", "李明", "张丽");
    ASSERT_TRUE(ui::TouchDriver::tap(*questions->confirmButton()));
    finish();
    auto last = std::dynamic_pointer_cast<SeekBackPassWordNext>(navigation->topViewController());
    ASSERT_TRUE(last);
    EXPECT_TRUE(backAnswersOverItsHeight(last->view()));
}

TEST_F(PayPasswordRecoveryTest, the_screen_table_opens_step_one_with_the_number) {
    registerAccountScreens();
    auto screen = std::dynamic_pointer_cast<SeekBackPassWord>(
        ScreenTable::makeScreen("SeekBackPassWord", base::Dictionary{{"str_mobilePhone", kRecoveryNumber}}));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->str_mobilePhone(), kRecoveryNumber);
    auto bare = std::dynamic_pointer_cast<SeekBackPassWord>(ScreenTable::makeScreen("SeekBackPassWord"));
    ASSERT_TRUE(bare);
    // Without parameters the number stays absent; it doesn't become an empty string.
    EXPECT_FALSE(bare->str_mobilePhone());
}

}  // namespace
