// Pictures of the security centre, the login password change with its error
// panel, the three steps of the pay-password recovery and the choice screen
// of the security-question reset.

#include <gtest/gtest.h>

#include "app/account/signin/security/AccountSafety.h"
#include "app/account/signin/security/ChangeLoginPassWord.h"
#include "app/account/signin/security/OneSefetViewController.h"
#include "app/account/signin/security/SeekBackPassWord.h"
#include "app/account/signin/security/SeekBackPassWordNext.h"
#include "app/account/signin/security/SeekBackQuesViewController.h"
#include "app/account/signin/tests/security_fixture.h"
#include "platform/render/Snapshot.h"

using namespace security_test;

namespace {

// Compares whole screens with stored pictures, one for each state a user can meet. Every test
// builds its stack, brings the screen into a fixed state and only then calls expectSecurityGolden,
// which takes the screen as it stands at that moment. SetUp signs in 10086 for all of them, so a
// test sets only what its own screen needs on top of that.
class SecurityGoldenTest : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        signIn("10086");
    }

    void expectSecurityGolden(const std::string& name) {
        const auto result = render::snapshotScreen(name, goldenOptions());
        // The message from the comparison is passed on, so a failure says more than that the
        // pictures differ.
        EXPECT_TRUE(result.passed) << result.message;
    }
};

TEST_F(SecurityGoldenTest, the_security_centre) {
    showStack({plainScreen(), AccountSafety::init()});
    expectSecurityGolden("security_centre");
}

TEST_F(SecurityGoldenTest, the_login_password_change_with_its_error_panel) {
    auto screen = ChangeLoginPassWord::init();
    showStack({plainScreen(), screen});
    // Stored after the screen is up but before the tap, which is when the old password is
    // compared.
    InforResource::setSecretValue(digest("qv123456"), "password");
    screen->oldpasswordField()->setText("qv123456");
    // Five units, one short of the six required. The old password matches, so the panel shows the
    // length message and no reply is needed.
    screen->newpasswordField()->setText("abc12");
    screen->repeatnewpasswordField()->setText("abc12");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->okButton()));
    finish();
    expectSecurityGolden("login_password_change_error");
}

TEST_F(SecurityGoldenTest, the_recovery_code_step_counting_down) {
    auto step = SeekBackPassWord::init();
    // Handed over before the step is shown, as is the check code in the questions step.
    step->setStr_mobilePhone(std::string("13700137000"));
    showStack({plainScreen(), step});
    step->checkCodeField()->setText("135790");
    ASSERT_TRUE(ui::TouchDriver::tap(*step->checkCodeBtn()));
    ASSERT_TRUE(loop.settle());
    // The request is settled first, then the loop's clock moves a fixed 13 seconds, so the
    // countdown shows the same number on every run.
    loop.advance(13);
    expectSecurityGolden("pay_password_recovery_code");
}

TEST_F(SecurityGoldenTest, the_recovery_questions_step) {
    auto step = SeekBackQuesViewController::init();
    step->setCheckCode("135790");
    showStack({plainScreen(), step});
    // Guards the next line, which would otherwise use a missing field.
    ASSERT_TRUE(step->answerField(1));
    step->answerField(1)->setText("王芳");
    expectSecurityGolden("pay_password_recovery_questions");
}

TEST_F(SecurityGoldenTest, the_recovery_password_step) {
    auto step = SeekBackPassWordNext::init();
    showStack({plainScreen(), step});
    step->passwordField()->setText("Back2026pay");
    expectSecurityGolden("pay_password_recovery_password");
}

TEST_F(SecurityGoldenTest, the_question_reset_choice) {
    showStack({plainScreen(), OneSefetViewController::init()});
    expectSecurityGolden("question_reset_choice");
}

}  // namespace
