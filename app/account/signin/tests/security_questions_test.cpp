// Setting the security questions again: the same form sends
// "resetSecretQuestion", returns to the user centre on success, touches
// nothing on the device, and sends every confirmed tap, one request after
// the other.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/security/EndSefetyPassViewController.h"
#include "app/account/signin/tests/security_fixture.h"

using namespace security_test;

namespace {

// Covers setting the security questions again, from the filled form to the "resetSecretQuestion"
// request and the screen the user ends on. showSetting puts the form on top of the screens a test
// names, and those decide where a success leads: back to a user centre if one is below, otherwise
// nowhere. The fixture's helpers choose, answer and confirm; finish() then lets the replies in
// before the results are read.
class SecurityQuestionsTest : public SecurityTest {
protected:
    // The list is taken by value, bottom first, and the form is added as its top.
    std::shared_ptr<EndSefetyPassViewController> showSetting(std::vector<std::shared_ptr<ui::ViewController>> below) {
        auto screen = EndSefetyPassViewController::init();
        below.push_back(screen);
        showStack(below);
        return screen;
    }
};

TEST_F(SecurityQuestionsTest, resetSecretQuestion_carries_the_three_questions_and_returns_to_the_user_centre) {
    signIn("10086");
    // A pay password digest is kept beforehand, so the test can show that the reset leaves it
    // alone.
    InforResource::setSecretValue(digest("Keep1234"), "payPassWord");
    // The user centre refreshes the avatar's address when it shows again;
    // nothing else of the record may change.
    auto recordWithoutAvatar = [] {
        base::Dictionary record = recordFile();
        record.erase("headerImage");
        return record;
    };
    // Read before the user centre is first shown, so that any change it or the reset makes to
    // other fields would show.
    const base::Dictionary recordBefore = recordWithoutAvatar();
    auto centre = UserCenterViewController::init();
    // Two screens lie between the form and the user centre, so going back a single step would not
    // pass.
    auto screen = showSetting({centre, plainScreen(), plainScreen()});
    EXPECT_EQ(ui::query::find<ui::Label>(screen->view(), "title")->text(), "密保问题设置");
    EXPECT_EQ(screen->confirmButton()->frame().origin.y, 410);
    completeForm(*screen);
    tapConfirm(*screen);
    // Looked at before finish(), while the request is still under way.
    EXPECT_TRUE(screen->progress()->isShowing());
    EXPECT_EQ(screen->progress()->labelText(), "");
    finish();

    const auto bodies = bodiesFor(kResetPath);
    ASSERT_EQ(bodies.size(), 1u);
    // Entries 0, 1 and 2 of the wheel give the ids "1", "2" and "3". The first pair carries no
    // number in its keys, and the sign covers the uid only, not the answers.
    const base::Dictionary expected{{"uid", "10086"},  {"question", "1"},  {"answer", "王芳"},
                                    {"question2", "2"}, {"answer2", "李明"}, {"question3", "3"},
                                    {"answer3", "张丽"}, {"sign", S("10086")}};
    EXPECT_EQ(bodies[0], expected);
    EXPECT_TRUE(requestsFor(kSetPath).empty());
    EXPECT_EQ(sdk::Toast::lastText(), "设置成功");
    EXPECT_EQ(navigation->topViewController(), centre);
    EXPECT_EQ(keptPayDigest(), digest("Keep1234"));
    EXPECT_EQ(recordWithoutAvatar(), recordBefore);
}

TEST_F(SecurityQuestionsTest, a_success_without_a_user_centre_below_leaves_the_screen_in_place) {
    signIn("10086");
    auto below = plainScreen();
    auto screen = showSetting({below});
    completeForm(*screen);
    tapConfirm(*screen);
    finish();
    // The reset itself succeeds and is announced; only the way back is missing, and that must not
    // appear as an error.
    EXPECT_EQ(requestsFor(kResetPath).size(), 1u);
    EXPECT_EQ(sdk::Toast::lastText(), "设置成功");
    EXPECT_FALSE(screen->progress()->isShowing());
    EXPECT_FALSE(screen->shownError());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(SecurityQuestionsTest, two_quick_taps_send_the_request_twice_one_after_the_other) {
    signIn("10086");
    // A refusal keeps the form open, so the requests can be counted and a further try made on the
    // same screen.
    server.route("host.old", "POST", kResetPath, backend::Reply::json(R"({"errorCode":4,"errorMsg":"答案过短"})"));
    auto screen = showSetting({plainScreen()});
    completeForm(*screen);
    tapConfirm(*screen);
    // Unlike the login password change, this button stays enabled during a request, so the second
    // tap is taken too.
    EXPECT_TRUE(screen->confirmButton()->isEnabled());
    tapConfirm(*screen);
    finish();
    EXPECT_EQ(requestsFor(kResetPath).size(), 2u);
    EXPECT_EQ(screen->shownError(), "答案过短");
    EXPECT_EQ(screen->errorView()->title()->text(), "设置密码结果");
    EXPECT_FALSE(screen->progress()->isShowing());
    // Refused: the user may try again, with the form as it was.
    dismissError(screen->errorView());
    EXPECT_EQ(screen->answerField(1)->text(), "王芳");
    tapConfirm(*screen);
    finish();
    EXPECT_EQ(requestsFor(kResetPath).size(), 3u);
}

TEST_F(SecurityQuestionsTest, an_unanswered_request_shows_an_empty_panel_and_the_screen_stays) {
    signIn("10086");
    server.route("host.old", "POST", kResetPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    // The user centre is below, so the screen stays because of the failure and not for want of a
    // place to return to.
    auto screen = showSetting({UserCenterViewController::init()});
    completeForm(*screen);
    tapConfirm(*screen);
    finish();
    // An empty text still means that a panel is shown; without a panel shownError() holds no value
    // at all.
    EXPECT_EQ(screen->shownError(), "");
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_TRUE(screen->confirmButton()->isEnabled());
}

TEST_F(SecurityQuestionsTest, without_a_question_or_an_answer_nothing_is_sent) {
    signIn("10086");
    auto screen = showSetting({plainScreen()});
    // Row 3 is left unchosen while every answer is filled in, so only the question check can stop
    // the form. Row 1 needs no choice, as it starts with its first question.
    chooseQuestion(*screen, 2, 1);
    fillAnswers(*screen, "王芳", "李明", "张丽");
    tapConfirm(*screen);
    finish();
    EXPECT_EQ(screen->shownError(), "请选择问题");
    dismissError(screen->errorView());
    // Completes the choices, which leaves the emptied second answer as the only thing to stop the
    // form.
    chooseQuestion(*screen, 3, 1);
    screen->answerField(2)->setText("");
    tapConfirm(*screen);
    finish();
    EXPECT_EQ(screen->shownError(), "请输入正确答案");
    EXPECT_TRUE(requestsFor(kResetPath).empty());
    EXPECT_TRUE(screen->confirmButton()->isEnabled());
}

TEST_F(SecurityQuestionsTest, the_back_button_answers_at_rest_and_over_the_form_raised_for_each_lower_answer) {
    signIn("10086");
    auto screen = showSetting({plainScreen()});
    // Reads the frame anew at each call, because the form moves between the checks.
    const auto formTop = [&] { return screen->scrollView()->frame().origin.y; };
    EXPECT_EQ(formTop(), 50);
    EXPECT_TRUE(backAnswersOverItsHeight(screen->view()));
    ASSERT_TRUE(screen->answerField(1)->becomeFirstResponder());
    // Return moves from the first answer to the second and then the third. The form rises by 70
    // points, from 50 to -20, and then by another 120 to -140, so its top passes the upper edge
    // while the back button must still answer.
    for (double raised : {-20.0, -140.0}) {
        ui::TextInputDriver::pressReturn();
        loop.advance(0.3);
        EXPECT_EQ(formTop(), raised);
        EXPECT_TRUE(backAnswersOverItsHeight(screen->view())) << raised;
    }
}

TEST_F(SecurityQuestionsTest, the_screen_table_opens_the_setting) {
    // The screens must be registered before the table can make one by name. The cast gives null
    // for a missing screen or another type, so both fail the test.
    registerAccountScreens();
    EXPECT_TRUE(std::dynamic_pointer_cast<EndSefetyPassViewController>(
        ScreenTable::makeScreen("EndSefetyPassViewController")));
}

}  // namespace
