// The security-question reset: the choice screen, the proof by pay password
// and the proof by SMS code and the first old question, each leading to the
// question setting and back to the user centre; the failures, the code
// check that gates the answer check, the sign-in name that is no mobile
// number (sent, and answered by the server), and the question reply without three questions.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/security/EndSefetyPassViewController.h"
#include "app/account/signin/security/OneSefetViewController.h"
#include "app/account/signin/security/OthetTwoSeftyViewController.h"
#include "app/account/signin/security/TwoSefetyPassWordeViewController.h"
#include "app/account/signin/tests/security_fixture.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/ui/views/ImageView.h"

using namespace security_test;

namespace {

// Paths are written out here so that a test can give the path its own reply with server.route, or
// read back what was sent with bodiesFor and requestsFor. A changed path in the screens shows up
// as a missing request.
constexpr const char* kPayCheckPath = "/ucenter/user/checkPayPassword";
constexpr const char* kResetCodeCheckPath = "/ucenter/user/checkVerifyCode";
constexpr const char* kResetAnswerCheckPath = "/ucenter/user/checkSecretQuestion";
// 10087 is asked to renew its questions; it signs in with its number.
constexpr const char* kResetUser = "10087";
// Characters 1 to 3 and 8 to 11 appear in the code hint, so this number reads 137****7000 there.
// Changing it means changing that expected hint too.
constexpr const char* kResetNumber = "13700137000";
// The backend's check accepts this code; the failing cases below use 000000 as the wrong one.
constexpr const char* kResetCode = "135790";

// Signs in the user who is asked to renew the questions, then opens the flow from its choice
// screen. The helpers build a fresh stack on each call, so a test can walk the flow several times,
// and looped cases start without leftovers on screen.
class QuestionResetTest : public SecurityTest {
protected:
    // The base set-up runs first and the sign-in follows it. A test that needs another name or uid
    // calls signIn again before it opens a screen.
    void SetUp() override {
        SecurityTest::SetUp();
        signIn(kResetUser, base::Dictionary{{"username", kResetNumber}});
    }

    // The choice screen over a user centre, as the user centre pushes it.
    std::shared_ptr<OneSefetViewController> showChoice() {
        // Replaced on each call, so a later comparison with centre means the user centre at the
        // bottom of the newest stack, not one from an earlier walk.
        centre = UserCenterViewController::init();
        auto choice = OneSefetViewController::init();
        showStack({centre, choice});
        return choice;
    }

    // Taps next and returns whatever screen is then on top, cast to the expected type. If the
    // choice led elsewhere, or nothing was pushed, the cast gives null; callers therefore assert
    // the result before using it.
    template <typename Screen>
    std::shared_ptr<Screen> nextFrom(OneSefetViewController& choice) {
        EXPECT_TRUE(ui::TouchDriver::tap(*choice.nextButton()));
        finish();
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    // The choice starts on the pay password, so the mobile row has to be tapped before next. When
    // this returns, finish() has run and the question request made on opening has already been
    // answered.
    std::shared_ptr<OthetTwoSeftyViewController> showByMobile() {
        auto choice = showChoice();
        EXPECT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(choice->view(), "通过手机号码及原始密保问题验证")));
        return nextFrom<OthetTwoSeftyViewController>(*choice);
    }

    // Completes the question setting on top and confirms it.
    void finishQuestionSetting() {
        auto setting = std::dynamic_pointer_cast<EndSefetyPassViewController>(navigation->topViewController());
        // A fatal assertion in a helper returns from the helper alone. The calling test goes on,
        // and its own check that the user centre is on top then fails as well.
        ASSERT_TRUE(setting);
        completeForm(*setting);
        tapConfirm(*setting);
        finish();
    }

    // Compares with a fresh lookup of the same name, so it relies on two lookups of one picture
    // comparing equal.
    static bool shows(const ui::ImageView& mark, const char* picture) {
        return mark.image() == ui::Image::imageNamed(picture);
    }

    std::shared_ptr<UserCenterViewController> centre;
};

TEST_F(QuestionResetTest, the_back_button_answers_on_each_screen_of_the_reset) {
    auto choice = showChoice();
    EXPECT_TRUE(backAnswersOverItsHeight(choice->view()));
    auto byPassword = nextFrom<TwoSefetyPassWordeViewController>(*choice);
    ASSERT_TRUE(byPassword);
    EXPECT_TRUE(backAnswersOverItsHeight(byPassword->view()));
    // Starts over with a new user centre and choice; the pay password screen from the step above
    // is no longer on the stack.
    auto byMobile = showByMobile();
    ASSERT_TRUE(byMobile);
    EXPECT_TRUE(backAnswersOverItsHeight(byMobile->view()));
}

TEST_F(QuestionResetTest, the_choice_starts_on_the_pay_password_and_swaps_its_marks) {
    auto choice = showChoice();
    EXPECT_TRUE(choice->selectOne());
    EXPECT_TRUE(shows(*choice->imageOne(), "User_selectMethOn.png"));
    EXPECT_TRUE(shows(*choice->imageTwo(), "User_selectMeth.png"));
    // The rows are found by their visible text, so rewording one on the screen breaks the lookup
    // here and in showByMobile.
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(choice->view(), "通过手机号码及原始密保问题验证")));
    EXPECT_FALSE(choice->selectOne());
    EXPECT_TRUE(shows(*choice->imageOne(), "User_selectMeth.png"));
    EXPECT_TRUE(shows(*choice->imageTwo(), "User_selectMethOn.png"));
    // Going back to the first row shows that the rows exclude one another in both directions,
    // rather than the second tap merely adding a mark.
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find<ui::Button>(choice->view(), "通过支付密码验证")));
    EXPECT_TRUE(choice->selectOne());
    EXPECT_TRUE(shows(*choice->imageOne(), "User_selectMethOn.png"));
}

TEST_F(QuestionResetTest, by_pay_password_the_check_leads_to_the_setting_and_back_to_the_user_centre) {
    auto choice = showChoice();
    auto check = nextFrom<TwoSefetyPassWordeViewController>(*choice);
    ASSERT_TRUE(check);
    check->passwordFie()->setText("Pay2024abc");
    ASSERT_TRUE(ui::TouchDriver::tap(*check->nextButton()));
    finish();
    const auto bodies = bodiesFor(kPayCheckPath);
    ASSERT_EQ(bodies.size(), 1u);
    const std::string pwd = S("Pay2024abc");
    // Whole dictionaries are compared, so an extra or missing field fails too. The sign is made
    // over the uid followed by pwd in the form it is sent, not over the text that was typed.
    EXPECT_EQ(bodies[0], (base::Dictionary{{"uid", kResetUser}, {"pwd", pwd}, {"sign", S(kResetUser + pwd)}}));
    finishQuestionSetting();
    EXPECT_EQ(requestsFor(kResetPath).size(), 1u);
    EXPECT_EQ(navigation->topViewController(), centre);
}

TEST_F(QuestionResetTest, a_refused_pay_password_stays_with_the_message) {
    struct Case {
        std::string name;
        backend::Reply reply;
        std::string message;
    };
    // The second case shows that errorCode 0 is not enough to pass: a reply that also carries a
    // message keeps the user here. Without any reply the text comes from the app itself, while a
    // reply lacking a message shows an empty one.
    const std::vector<Case> cases = {
        {"refused", backend::Reply::json(R"({"errorCode":1,"errorMsg":"支付密码不正确"})"), "支付密码不正确"},
        {"message with code 0", backend::Reply::json(R"({"errorCode":0,"errorMsg":"请稍后再试"})"), "请稍后再试"},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, "网络连接失败"},
        // A reply says what it says, even nothing.
        {"reply without a message", backend::Reply::json(R"({"errorCode":1})"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route is replaced before the screen is opened and tapped, so the request of this
        // round gets this round's reply.
        server.route("host.old", "POST", kPayCheckPath, c.reply);
        auto choice = showChoice();
        auto check = nextFrom<TwoSefetyPassWordeViewController>(*choice);
        ASSERT_TRUE(check);
        // Nothing is judged on the device: an empty field goes as typed.
        ASSERT_TRUE(ui::TouchDriver::tap(*check->nextButton()));
        finish();
        EXPECT_EQ(check->shownError(), c.message);
        EXPECT_EQ(check->errorView()->title()->text(), "设置密码结果");
        EXPECT_EQ(navigation->topViewController(), check);
    }
}

TEST_F(QuestionResetTest, by_mobile_the_code_then_the_first_answer_lead_to_the_setting) {
    auto check = showByMobile();
    ASSERT_TRUE(check);
    // The questions are asked for by uid as the screen opens, before any tap on it.
    EXPECT_EQ(memberOf(bodiesFor(kQuestionPath).at(0), "uid"), kResetUser);
    EXPECT_FALSE(check->progress()->isShowing());
    EXPECT_EQ(check->QuestionField()->text(), "您父亲的姓名是？");
    // The id of the question, kept beside its text because the answer check sends the id and not
    // the wording.
    EXPECT_EQ(check->typeQuestion(), "2");
    EXPECT_EQ(check->codeHint()->text(), "请输入手机137****7000收到的短信验证码");
    // The code field's return key closes the keyboard; the answer field's does not.
    EXPECT_TRUE(check->passwordFie()->delegate());
    EXPECT_FALSE(check->answerFie()->delegate());

    ASSERT_TRUE(ui::TouchDriver::tap(*check->codeBtn()));
    // Lets the reply to the code request arrive before time is moved. The countdown begins with
    // that reply, so one second later it has gone from 60 to 59.
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(memberOf(bodiesFor(kPayCodePath).at(0), "mobile"), kResetNumber);
    loop.advance(1);
    EXPECT_EQ(check->codeBtn()->titleForState(ui::ControlState::Normal), "59s");
    EXPECT_FALSE(check->codeBtn()->isEnabled());

    check->passwordFie()->setText(kResetCode);
    check->answerFie()->setText("王芳");
    // The countdown is still running at this point; it blocks a new code, not the way forward.
    ASSERT_TRUE(ui::TouchDriver::tap(*check->nextButton()));
    finish();
    // One tap on next sends two requests in a row: the code check, and after its success the
    // answer check.
    const auto codeChecks = bodiesFor(kResetCodeCheckPath);
    ASSERT_EQ(codeChecks.size(), 1u);
    EXPECT_EQ(memberOf(codeChecks[0], "mobile"), kResetNumber);
    EXPECT_EQ(memberOf(codeChecks[0], "verifycode"), kResetCode);
    // The first question alone, the other four values empty.
    const auto answerChecks = bodiesFor(kResetAnswerCheckPath);
    ASSERT_EQ(answerChecks.size(), 1u);
    // Unused questions are sent as empty values rather than left out. The sign covers the uid
    // alone, not the question or the answer.
    const base::Dictionary expected{{"uid", kResetUser}, {"question", "2"}, {"answer", "王芳"}, {"question2", ""},
                                    {"answer2", ""},     {"question3", ""}, {"answer3", ""},   {"sign", S(kResetUser)}};
    EXPECT_EQ(answerChecks[0], expected);
    finishQuestionSetting();
    EXPECT_EQ(navigation->topViewController(), centre);
}

TEST_F(QuestionResetTest, by_mobile_the_fields_are_needed_and_a_failing_code_check_never_sends_the_answer) {
    auto check = showByMobile();
    ASSERT_TRUE(check);
    struct Case {
        std::string code, answer, message;
    };
    // The order follows the gates. The first two cases stop at an empty field, the third at the
    // code check, and the fourth passes the code and fails on the answer.
    const std::vector<Case> cases = {
        {"", "王芳", "验证码不能为空。"},
        {kResetCode, "", "请输入密保答案"},
        // The backend refuses any other code, and the first answer but "王芳".
        {"000000", "王芳", "验证码错误"},
        {kResetCode, "错的", "密保问题答案不正确"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        check->passwordFie()->setText(c.code);
        check->answerFie()->setText(c.answer);
        ASSERT_TRUE(ui::TouchDriver::tap(*check->nextButton()));
        finish();
        EXPECT_EQ(check->shownError(), c.message);
        EXPECT_EQ(check->errorView()->title()->text(), "设置密码结果");
        EXPECT_EQ(navigation->topViewController(), check);
        // The same screen serves all the cases, so the message is closed before the next one;
        // otherwise an old error could be taken for the new one.
        dismissError(check->errorView());
    }
    // Empty fields send nothing, so of the four cases the last two reach the code check, and the
    // last alone reaches the answer check: 2 and 1.
    EXPECT_EQ(requestsFor(kResetCodeCheckPath).size(), 2u);
    EXPECT_EQ(requestsFor(kResetAnswerCheckPath).size(), 1u);

    server.route("host.old", "POST", kResetCodeCheckPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    check->passwordFie()->setText(kResetCode);
    check->answerFie()->setText("王芳");
    ASSERT_TRUE(ui::TouchDriver::tap(*check->nextButton()));
    finish();
    EXPECT_EQ(check->shownError(), "网络连接失败");
    // The count runs over the whole test, so a total still at 1 means that the lost code check
    // sent no answer.
    EXPECT_EQ(requestsFor(kResetAnswerCheckPath).size(), 1u);
}

TEST_F(QuestionResetTest, two_codes_sent_before_the_first_tick_run_one_countdown) {
    auto check = showByMobile();
    ASSERT_TRUE(check);
    // Two taps before the first reply: both codes go out, one countdown runs.
    check->getCode();
    check->getCode();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(requestsFor(kPayCodePath).size(), 2u);
    loop.advance(1);
    // Two countdowns sharing this number would have taken it from 60 to 58 in the same second.
    EXPECT_EQ(check->num(), 59);
    EXPECT_EQ(check->codeBtn()->titleForState(ui::ControlState::Normal), "59s");
    // With the second already passed this makes 61, enough to run from 60 down to the end and put
    // the button back.
    loop.advance(60);
    EXPECT_TRUE(check->codeBtn()->isEnabled());
    EXPECT_FALSE(check->timer());
    // A leftover timer would go on lowering the number here; after five more seconds it must still
    // stand at 60.
    loop.advance(5);
    EXPECT_EQ(check->num(), 60);
    EXPECT_EQ(check->codeBtn()->titleForState(ui::ControlState::Normal), "获取验证码");
}

TEST_F(QuestionResetTest, a_view_loaded_again_counts_from_60_again_and_asks_for_the_questions_again) {
    auto check = showByMobile();
    ASSERT_TRUE(check);
    ASSERT_TRUE(ui::TouchDriver::tap(*check->codeBtn()));
    ASSERT_TRUE(loop.settle());
    loop.advance(10);
    ASSERT_EQ(check->num(), 50);

    // Covered by another screen, the check's view goes at a memory warning.
    navigation->pushViewController(plainScreen(), ui::Animated::No);
    finish();
    // The view is dropped while the controller stays on the stack with its countdown. Without the
    // covering screen the view would be in use and would not be unloaded.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(check->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(check->isViewLoaded());
    // Popping loads the view again, and loading sets the number back to 60 at once, before the
    // loop has run.
    EXPECT_EQ(check->num(), 60);
    finish();
    EXPECT_EQ(requestsFor(kQuestionPath).size(), 2u);
    EXPECT_EQ(check->QuestionField()->text(), "您父亲的姓名是？");

    // The running countdown goes on from 60 on the new, disabled button.
    const int left = check->num();
    ASSERT_GT(left, 50);
    EXPECT_FALSE(check->codeBtn()->isEnabled());
    loop.advance(1);
    EXPECT_EQ(check->codeBtn()->titleForState(ui::ControlState::Normal), std::to_string(left - 1) + "s");
    // Together with the second above this is left + 1 seconds: from 60 that is 61, the same span
    // as in the test of two codes.
    loop.advance(left);
    EXPECT_TRUE(check->codeBtn()->isEnabled());
    EXPECT_EQ(check->codeBtn()->titleForState(ui::ControlState::Normal), "获取验证码");
    // Loading the view again restarts the number but sends no second code.
    EXPECT_EQ(requestsFor(kPayCodePath).size(), 1u);
}

TEST_F(QuestionResetTest, requests_made_before_the_screen_goes_still_go_out_and_their_replies_are_dropped) {
    auto check = showByMobile();
    ASSERT_TRUE(check);
    check->passwordFie()->setText(kResetCode);
    check->answerFie()->setText("王芳");
    ASSERT_TRUE(ui::TouchDriver::tap(*check->codeBtn()));
    ASSERT_TRUE(ui::TouchDriver::tap(*check->nextButton()));
    // The loop has not run since the two taps, so the screen leaves the stack before either reply
    // can reach it.
    navigation->popViewControllerAnimated(ui::Animated::No);
    std::weak_ptr<OthetTwoSeftyViewController> gone = check;
    // Drops the test's own reference. From here a request or timer that still held the screen
    // would keep the weak pointer alive and fail the check below.
    check.reset();
    ASSERT_TRUE(loop.runUntil(
        [&] { return requestsFor(kPayCodePath).size() == 1 && requestsFor(kResetCodeCheckPath).size() == 1; }));
    finish();
    EXPECT_TRUE(gone.expired());
    // The accepted code reached no screen, so the answer check never started.
    EXPECT_TRUE(requestsFor(kResetAnswerCheckPath).empty());
    // The user centre and the choice remain, so no late reply pushed the question setting.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(QuestionResetTest, a_sign_in_name_that_is_no_mobile_number_is_sent_and_the_server_answers) {
    struct Case {
        std::string name, hint;
    };
    // Only a name of at least 11 characters is shown masked; a shorter one
    // (or none) leaves the number out of the hint.
    const std::vector<Case> cases = {{"citizen_example", "请输入手机cit****_exa收到的短信验证码"},
                                     {"1370013700", "请输入手机收到的短信验证码"},
                                     {"", "请输入手机收到的短信验证码"}};
    // The server refuses whatever name comes, so the message below can appear only if the request
    // was really sent.
    server.route("host.old", "POST", kPayCodePath,
                 backend::Reply::json(R"({"errorCode":3,"errorMsg":"手机号码不存在"})"));
    std::size_t sent = 0;
    for (const auto& [name, hint] : cases) {
        SCOPED_TRACE(name);
        // Signed in before the screen is opened, as the hint is checked as soon as it is up,
        // before any tap.
        signIn(kResetUser, base::Dictionary{{"username", name}});
        auto check = showByMobile();
        ASSERT_TRUE(check);
        // The mask keeps characters 1 to 3 and 8 to 11, not the last four: citizen_example gives
        // cit and _exa, and its ending mple is left out.
        EXPECT_EQ(check->codeHint()->text(), hint);
        ASSERT_TRUE(ui::TouchDriver::tap(*check->codeBtn()));
        finish();
        const auto requests = requestsFor(kPayCodePath);
        // Requests add up over the cases, so the expected totals are 1, 2 and 3, one per tap.
        ASSERT_EQ(requests.size(), ++sent);
        // Searching for an empty string succeeds in any body, so the check would prove nothing for
        // the empty name.
        if (!name.empty()) {
            EXPECT_NE(requests.back().body.find(name), std::string::npos) << requests.back().body;
        }
        EXPECT_EQ(check->shownError(), "手机号码不存在");
        // A refused code starts no countdown, so the user can ask again at once.
        EXPECT_TRUE(check->codeBtn()->isEnabled());
    }
}

TEST_F(QuestionResetTest, a_failed_question_load_hides_the_panel_and_builds_nothing) {
    struct Case {
        std::string name;
        backend::Reply reply;
        std::string message;
    };
    // Empty data counts as a failure even with errorCode 0. A lost reply shows an error with empty
    // text here, unlike the pay password check, which names the network.
    const std::vector<Case> cases = {
        {"refused", backend::Reply::json(R"({"errorCode":4,"errorMsg":"未设置密保问题"})"), "未设置密保问题"},
        {"empty data", backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[]})"), kIncompleteQuestionsMessage},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the screen opens, because opening it is what loads the questions.
        server.route("host.old", "POST", kQuestionPath, c.reply);
        auto check = showByMobile();
        ASSERT_TRUE(check);
        EXPECT_FALSE(check->progress()->isShowing());
        EXPECT_EQ(check->shownError(), c.message);
        // The form is built from a good reply, so after a failed load these pointers are null and
        // must not be dereferenced.
        EXPECT_FALSE(check->nextButton());
        EXPECT_FALSE(check->codeBtn());
    }
}

TEST_F(QuestionResetTest, the_first_question_alone_is_enough_for_the_mobile_check) {
    server.route("host.old", "POST", kQuestionPath,
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":[{"id":"2","value":"甲"}]})"));
    auto check = showByMobile();
    ASSERT_TRUE(check);
    // No value means that no error is up, which differs from the empty message of a lost reply
    // above.
    EXPECT_EQ(check->shownError(), std::nullopt);
    ASSERT_TRUE(check->QuestionField());
    EXPECT_EQ(check->QuestionField()->text(), "甲");
    EXPECT_EQ(check->typeQuestion(), "2");
    EXPECT_TRUE(check->nextButton());
}

TEST_F(QuestionResetTest, offline_the_screens_are_covered_by_the_no_network_picture) {
    // Set before the choice is created, so the screen comes up already offline.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto choice = showChoice();
    auto cover = ui::query::find<ui::ImageView>(choice->view(), "noNetwork");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->frame(), ui::Rect(0, 170, 320, 120));
    EXPECT_TRUE(cover->isUserInteractionEnabled());
}

TEST_F(QuestionResetTest, the_user_centres_security_row_opens_the_reset_or_the_security_centre) {
    // The row opens its target by class name through the screen table, so the names have to be
    // registered before the tap.
    registerAccountScreens();
    struct Case {
        std::string uid;
        std::string opens;
    };
    // The user-centre service asks 10087 to renew its questions, not 10086.
    for (const auto& c : std::vector<Case>{{kResetUser, "OneSefetViewController"}, {"10086", "AccountSafety"}}) {
        SCOPED_TRACE(c.uid);
        signIn(c.uid, base::Dictionary{{"username", kResetNumber}});
        centre = UserCenterViewController::init();
        showStack({centre});
        // The service's reply decides where the row leads, so it has to be in before the row is
        // tapped.
        finish();
        tapWhereNamed(centre->view(), "安全中心");
        finish();
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        EXPECT_EQ(navigation->topViewController()->className(), c.opens);
        // The real screen, loaded, not a placeholder.
        EXPECT_TRUE(navigation->topViewController()->isViewLoaded());
    }
    // Asks the table directly, so the entry is shown to build the real type and not just something
    // that reports the same class name.
    EXPECT_TRUE(std::dynamic_pointer_cast<OneSefetViewController>(ScreenTable::makeScreen("OneSefetViewController")));
}

}  // namespace
