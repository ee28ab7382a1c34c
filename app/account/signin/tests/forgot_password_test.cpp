// The forgotten-password page, used as a person uses it: from the sign-in
// screen's "忘记密码？" they type their number into the page's field, read
// the code the backend sends to their phone, type it and a new password
// twice, submit, see the result page, and sign in with the new password.

#include <gtest/gtest.h>

#include "app/account/signin/tests/signin_fixture.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "backend/UserAccounts.h"
#include "platform/base/Digest.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/web/testing/WebViewDriver.h"

using namespace signin_test;

namespace {

constexpr const char* kResetPassword = "newpass88";

class ForgotPasswordTest : public SignInTest {
protected:
    // The page "忘记密码？" opens over the sign-in screen, once it shows its
    // first field.
    std::shared_ptr<web::WebView> openForgottenPasswordPage(NewLoginViewController& screen) {
        tap(screen, "忘记密码？");
        loop.advance(kModalSeconds);
        auto pages = std::dynamic_pointer_cast<ui::NavigationController>(
            screen.ownNavigationController()->presentedViewController());
        if (!pages) return nullptr;
        page = std::dynamic_pointer_cast<BrwWebViewController>(pages->topViewController());
        if (!page) return nullptr;
        auto view = page->mainWebView();
        web::WebViewDriver driver(view);
        if (!loop.runUntil([&] { return driver.findField("mobile").has_value(); })) return nullptr;
        return view;
    }
    static bool pageShows(const web::WebView& view, const std::string& text) {
        return view.document() && view.document()->bodyText().find(text) != std::string::npos;
    }

    std::shared_ptr<BrwWebViewController> page;
};

TEST_F(ForgotPasswordTest, a_person_resets_the_password_in_the_page_and_signs_in_with_the_new_one) {
    // A fixed code, so the picture of the filled page is the same each run.
    const auto messages = backend::UserAccounts::install(server, {}, [] { return std::string("472913"); });
    auto screen = presentSignIn(false);
    auto view = openForgottenPasswordPage(*screen);
    ASSERT_TRUE(view);
    web::WebViewDriver driver(view);

    // The number, typed into the page's field; return submits its form.
    ASSERT_TRUE(driver.tapField("mobile"));
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(ui::TextInputDriver::type(kKnownAccount), 11u);
    EXPECT_EQ(driver.findField("mobile")->value, kKnownAccount);
    ui::TextInputDriver::pressReturn();
    ASSERT_TRUE(loop.runUntil([&] { return driver.findField("verifycode").has_value(); }));
    EXPECT_TRUE(pageShows(*view, "验证码已发送至 138****8000"));
    const auto code = messages->lastCodeTo(kKnownAccount);
    ASSERT_TRUE(code) << "the code went to the phone";

    ASSERT_TRUE(driver.tapField("verifycode"));
    ui::TextInputDriver::type(*code);
    ASSERT_TRUE(driver.tapField("newpwd"));
    ui::TextInputDriver::type(kResetPassword);
    ASSERT_TRUE(driver.tapField("newpwd2"));
    ui::TextInputDriver::type(kResetPassword);
    EXPECT_EQ(driver.findField("newpwd2")->shown, "•••••••••");
    loop.advance(ui::Keyboard::kAnimationDuration);
    const auto golden = render::snapshotScreen("forgot_password_filled", goldenOptions());
    EXPECT_TRUE(golden.passed) << golden.message;

    ASSERT_TRUE(driver.tapElement("reset"));
    ASSERT_TRUE(loop.runUntil([&] { return pageShows(*view, "密码重置成功"); }));
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    const auto posts = requestsFor("/ucenter/user/findpwd");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body,
              "mobile=13800138000&verifycode=" + *code + "&newpwd=" + kResetPassword + "&newpwd2=" + kResetPassword);

    // Back on the sign-in screen, the new password signs in; the old one
    // no longer does.
    page->backPressed();
    loop.advance(kModalSeconds);
    fill(*screen, kKnownAccount, kKnownPassword);
    tap(*screen, "登录");
    settle();
    EXPECT_EQ(errorMessage(*screen), "帐号或密码错误");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
    loop.advance(NewLoginViewController::kErrorFadeSeconds);
    screen->passworduser()->setText("");
    fill(*screen, "", kResetPassword);
    tap(*screen, "登录");
    settle();
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{" 登录成功。"});
    auto user = InforResource::getPersonalInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, "10086");
    EXPECT_EQ(user->password, base::digest::md5Hex(kResetPassword));
}

TEST_F(ForgotPasswordTest, an_unknown_number_is_told_on_the_page_and_no_code_is_sent) {
    const auto messages = backend::UserAccounts::install(server);
    auto screen = presentSignIn(false);
    auto view = openForgottenPasswordPage(*screen);
    ASSERT_TRUE(view);
    web::WebViewDriver driver(view);
    ASSERT_TRUE(driver.tapField("mobile"));
    ui::TextInputDriver::type("13912345678");
    ASSERT_TRUE(driver.tapElement("send"));
    // The page's text is read when it arrives; its fields once it is laid out.
    ASSERT_TRUE(loop.runUntil([&] { return pageShows(*view, "该手机号未注册") && !view->isLoading(); }));
    EXPECT_EQ(driver.findField("mobile")->value, "13912345678") << "the number stays to be corrected";
    EXPECT_TRUE(messages->sent().empty());
}

}  // namespace
