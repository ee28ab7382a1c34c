// Pictures of the sign-in screen: the form as it opens over a feature, and
// the error panel over it.

#include <gtest/gtest.h>

#include "app/account/signin/tests/signin_fixture.h"
#include "platform/render/Snapshot.h"

using namespace signin_test;

namespace {

class SignInGoldenTest : public SignInTest {
protected:
    void expectScreenGolden(const std::string& name) {
        const auto result = render::snapshotScreen(name, goldenOptions());
        EXPECT_TRUE(result.passed) << result.message;
    }
};

TEST_F(SignInGoldenTest, the_form_over_a_feature) {
    presentSignIn();
    expectScreenGolden("signin_form");
}

TEST_F(SignInGoldenTest, the_error_panel_over_the_form) {
    auto screen = presentSignIn(false);
    fill(*screen, kKnownAccount, "");
    tap(*screen, "登录");
    settle();
    expectScreenGolden("signin_error_panel");
}

}  // namespace
