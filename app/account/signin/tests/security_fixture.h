#pragma once

// What the pay-password and security-question tests add to the account
// fixture: navigation stacks built from given screens, the question form's
// drivers, and the request signs and device digests to compare with.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/security/PayPasswordRule.h"
#include "app/account/signin/security/SecurityQuestionForm.h"
#include "app/account/signin/tests/account_fixture.h"
#include "app/util/Utility.h"
#include "platform/ui/controls/PickerView.h"

namespace security_test {

inline constexpr const char* kQuestionPath = "/ucenter/user/getSecurityQuestion";
inline constexpr const char* kSetPath = "/ucenter/user/setpaypassword";
inline constexpr const char* kResetPath = "/ucenter/user/resetSecretQuestion";
inline constexpr const char* kChangePath = "/ucenter/user/updatepaypassword";
inline constexpr const char* kPayCodePath = "/ucenter/user/getverifycode";
// The catalogue the backend serves: six questions, ids "1" to "6".
inline constexpr std::size_t kCatalogueSize = 6;
inline constexpr const char* kFirstQuestion = "您母亲的姓名是？";
inline constexpr const char* kThirdQuestion = "您配偶的姓名是？";

class SecurityTest : public account_test::AccountTest {
protected:
    // A navigation stack with a hidden bar holding `screens`, bottom first,
    // as the window's root; settled.
    void showStack(const std::vector<std::shared_ptr<ui::ViewController>>& screens) {
        navigation = ui::NavigationController::create(screens.front());
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        for (std::size_t i = 1; i < screens.size(); ++i) navigation->pushViewController(screens[i], ui::Animated::No);
        finish();
    }

    // A plain screen to stand below the ones under test.
    static std::shared_ptr<ui::ViewController> plainScreen() { return ui::ViewController::create(); }

    // Opens the panel of `row`, turns the wheel to `entry` unless it is 0,
    // and confirms.
    void chooseQuestion(SecurityQuestionForm& form, int row, long entry = 0) {
        ASSERT_TRUE(ui::TouchDriver::tap(*form.questionButton(row)));
        loop.advance(0.3);
        ASSERT_TRUE(form.questionPanel());
        if (entry != 0) {
            ASSERT_TRUE(form.questionPanel()->picker()->userSelectRow(entry, 0));
        }
        ASSERT_TRUE(ui::TouchDriver::tap(*form.questionPanel()->confirmButton()));
        loop.advance(0.3);
    }

    static void fillAnswers(SecurityQuestionForm& form, const std::string& first, const std::string& second,
                            const std::string& third) {
        form.answerField(1)->setText(first);
        form.answerField(2)->setText(second);
        form.answerField(3)->setText(third);
    }

    // All three rows chosen (entries 0, 1 and 2) and answered.
    void completeForm(SecurityQuestionForm& form) {
        chooseQuestion(form, 2, 1);
        chooseQuestion(form, 3, 2);
        fillAnswers(form, "王芳", "李明", "张丽");
    }

    // Taps the error panel's "确定" and lets it fade.
    void dismissError(const std::shared_ptr<ShowErrorView>& panel) {
        ASSERT_TRUE(panel);
        ASSERT_TRUE(ui::TouchDriver::tap(*panel->btn_ok()));
        finish();
    }

    void tapConfirm(SecurityQuestionForm& form) { ASSERT_TRUE(ui::TouchDriver::tap(*form.confirmButton())); }

    static std::string S(const std::string& text) { return Utility::settingSign(base::Value(text)); }
    static std::string digest(const std::string& text) { return pay_password::digestOf(text); }
    static std::optional<std::string> keptPayDigest() { return InforResource::secretValue("payPassWord"); }
};

}  // namespace security_test
