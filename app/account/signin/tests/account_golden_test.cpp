// Pictures of the user centre signed in and signed out, the phone step
// counting down, the registration form with the birthday picker, mobile
// binding in each state and its success tip, the favourites list with a row
// slid open, the pay-password setup's two steps (the second with its
// question panel open) and the pay-password change counting down.

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/MyCollectingViewController.h"
#include "app/account/signin/PersonalDataViewController.h"
#include "app/account/signin/RegisterOneViewController.h"
#include "app/account/signin/UserBindingMobileViewController.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/UserRegisterViewController.h"
#include "app/account/signin/security/ChangePayPasswordViewController.h"
#include "app/account/signin/security/NextPasswordViewController.h"
#include "app/account/signin/security/PayPasswordViewController.h"
#include "app/account/signin/tests/account_fixture.h"
#include "app/kit/nav/ModalNavigation.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controls/PickerView.h"

using namespace account_test;

namespace {

// The renderer has no picture of a wheel; this one shows each column's
// selected row with two rows above and below it as the delegate's titles,
// the columns side by side, between the selection indicator's lines.
void drawTitledWheel(ui::PickerView& picker, render::DrawContext& c) {
    const ui::Rect b = picker.bounds();
    c.fillRect(b, ui::Color::whiteColor());
    const long columns = picker.numberOfComponents();
    // With no columns there is nothing to draw beyond the white ground, and the width below would
    // divide by zero.
    if (columns == 0) return;
    const double width = b.size.width / static_cast<double>(columns);
    const double height = ui::PickerView::kDefaultRowHeight;
    // The top of the selected row's band, centred in the picker. With a picker 216 high and rows
    // of 44 it would be 86, and the row after the selected one would start at 130.
    const double middle = (b.size.height - height) / 2;
    for (long column = 0; column < columns; ++column) {
        const long selected = picker.selectedRowInComponent(column);
        for (long row = selected - 2; row <= selected + 2; ++row) {
            // Near either end of a column the missing neighbours are left blank: with row 0
            // selected, rows -2 and -1 are skipped and 0, 1 and 2 are drawn.
            if (row < 0 || row >= picker.numberOfRowsInComponent(column)) continue;
            const double size = row == selected ? 20 : 16;
            // Gives 24 for the selected row's size 20 and 20 for size 16 (19.2 rounded up); the
            // rectangle below uses it to centre each title vertically in its row.
            const double lineHeight = std::ceil(1.2 * size);
            const ui::Rect line(width * static_cast<double>(column),
                                middle + static_cast<double>(row - selected) * height + (height - lineHeight) / 2,
                                width, lineHeight);
            c.drawTextLine(picker.titleForRow(row, column), ui::Font::systemFontOfSize(size),
                           row == selected ? ui::Color::blackColor() : ui::Color::grey255(150), line,
                           ui::TextAlignment::Center);
        }
    }
    // Drawn after the titles, so the two lines at the band's top and bottom edges stay on top of
    // them.
    if (picker.showsSelectionIndicator()) {
        const ui::Color line = ui::Color::grey255(180);
        c.strokeHairline({0, middle}, {b.size.width, middle}, line);
        c.strokeHairline({0, middle + height}, {b.size.width, middle + height}, line);
    }
}

// Adds the wheel drawing, the picture comparison and a way to push a screen onto a stack. Tests
// set up the user record first, bring the screen to a settled state and then compare the whole
// screen by name.
class AccountGoldenTest : public AccountTest {
protected:
    AccountGoldenTest() {
        // Each test constructs its own fixture, but the drawer is registered once for the whole
        // process, before the first test body runs.
        static std::once_flag once;
        std::call_once(once, [] { render::registerDrawer<ui::PickerView>(&drawTitledWheel); });
    }

    void expectScreenGolden(const std::string& name) {
        // The name selects the reference picture, so each state needs its own. A mismatch is a
        // non-fatal failure, which lets a test with several pictures go on to the next.
        const auto result = render::snapshotScreen(name, goldenOptions());
        EXPECT_TRUE(result.passed) << result.message;
    }

    // `screen` pushed over a first screen in a navigation controller with a
    // hidden bar, as the user centre pushes it; settled.
    void pushOverFirst(const std::shared_ptr<ui::ViewController>& screen) {
        first = ui::ViewController::create();
        navigation = ui::NavigationController::create(first);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        navigation->pushViewController(screen, ui::Animated::No);
        // Lets the screen's loads and pictures finish, so callers can use its fields and rows at
        // once.
        finish();
    }
};

TEST_F(AccountGoldenTest, the_user_centre_signed_in) {
    // The record is written before the screen is made, so the screen finds a signed-in user from
    // the start.
    signIn("10086");
    kit::presentInNavigation(UserCenterViewController::init(), feature);
    finish();
    expectScreenGolden("usercentre_signed_in");
}

TEST_F(AccountGoldenTest, the_user_centre_signed_out) {
    // No record is written here; the test relies on the fixture starting without a signed-in user.
    kit::presentInNavigation(UserCenterViewController::init(), feature);
    finish();
    expectScreenGolden("usercentre_signed_out");
}

TEST_F(AccountGoldenTest, the_phone_step_counting_down) {
    auto screen = RegisterOneViewController::init();
    kit::presentInNavigation(screen, feature);
    finish();
    ui::TextInputDriver::type(screen->userPhone(), kNewNumber);
    ui::TextInputDriver::type(screen->securityCode(), kRightCode);
    // Ends editing so that the picture does not depend on a field still having the focus.
    ui::TextInputDriver::resign();
    ui::TouchDriver::tap(*screen->codeButton());
    // The code request has to be answered before time moves on, otherwise the 13 seconds below
    // would not be measured from a running countdown.
    ASSERT_TRUE(loop.settle());
    // A fixed step stops the countdown part way, at the same number on each run.
    loop.advance(13);
    expectScreenGolden("registration_phone_counting");
}

TEST_F(AccountGoldenTest, the_form_with_the_birthday_picker) {
    auto form = UserRegisterViewController::init();
    // Set before presenting, so the form has the account name when its view loads.
    form->setAccountName(kNewNumber);
    kit::presentInNavigation(form, feature);
    finish();
    form->userT()->setText("新市民");
    form->passworduser()->setText("abcd1234");
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find(form->view(), "birthdayRow")));
    // The arguments are row, then column, both counted from 0: row 50 of the first column, row 4
    // of the second and row 19 of the third.
    ASSERT_TRUE(form->picker()->locatePicker()->userSelectRow(50, 0));
    ASSERT_TRUE(form->picker()->locatePicker()->userSelectRow(4, 1));
    ASSERT_TRUE(form->picker()->locatePicker()->userSelectRow(19, 2));
    // Advances by the slide's own length, so the picker is photographed at rest and not half way
    // up.
    loop.advance(BirthdayPicker::kSlideSeconds);
    expectScreenGolden("registration_form_picker");
}

// The screens the user centre's avatar leads to, pushed as it pushes them.
class PersonalGoldenTest : public AccountGoldenTest {
protected:
    // Makes the screen by class name through the screen table, so these tests also cover its
    // registration. The same instance is returned for callers that need to cast it and reach its
    // views.
    std::shared_ptr<ui::ViewController> pushNamed(const std::string& className) {
        // Has to come before makeScreen, which looks the class name up in the table.
        registerAccountScreens();
        navigation = ui::NavigationController::create(ui::ViewController::create());
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto screen = ScreenTable::makeScreen(className);
        navigation->pushViewController(screen, ui::Animated::Yes);
        // The push is animated, so the transition must end before a picture is taken.
        finish();
        return screen;
    }
};

TEST_F(PersonalGoldenTest, the_personal_data_form) {
    signIn("20001", base::Dictionary{{"nickname", "市民小陈"}});
    pushNamed("PersonalDataViewController");
    expectScreenGolden("personal_data_form");
}

TEST_F(PersonalGoldenTest, the_avatar_panel) {
    signIn("20001", base::Dictionary{{"nickname", "市民小陈"}});
    // The table hands out the base type; the cast gives access to the avatar view tapped below.
    auto screen = std::dynamic_pointer_cast<PersonalDataViewController>(pushNamed("PersonalDataViewController"));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->headI()));
    loop.advance(PersonalDataViewController::kPanelSlideSeconds);
    expectScreenGolden("personal_data_avatar_panel");
}

TEST_F(PersonalGoldenTest, the_social_binding_with_sina_bound) {
    // The login is started and then completed with a token before the screen is pushed, so the
    // screen opens with the account already bound. The callback is empty because only the stored
    // result matters here.
    ASSERT_TRUE(sdk::ShareClient::shared().loginWithPlatform("sina", feature, [](const sdk::ShareResponse&) {}));
    ASSERT_TRUE(sdk::ShareClient::shared().finishLogin(200, "sina-token"));
    loop.settle();
    pushNamed("ThirdBindController");
    expectScreenGolden("social_binding");
}

TEST_F(AccountGoldenTest, mobile_binding_in_each_state) {
    // 10086 has no number, 10087 an unverified one, 10088 a verified one.
    for (const char* uid : {"10086", "10087", "10088"}) {
        // Adds the user id to failure messages, since the three passes share the same lines.
        SCOPED_TRACE(uid);
        signIn(uid, base::Dictionary{{"nickname", "市民小王"}});
        auto screen = UserBindingMobileViewController::init();
        pushOverFirst(screen);
        // The picture's name comes from the state the screen itself reports, with "none" when it
        // has none. A user who loads in the wrong state is therefore compared with another state's
        // picture.
        expectScreenGolden(std::string("binding_state_") + screen->checkUser().value_or("none"));
    }
}

TEST_F(AccountGoldenTest, mobile_binding_success_tip) {
    signIn("10086", base::Dictionary{{"nickname", "市民小王"}});
    auto screen = UserBindingMobileViewController::init();
    pushOverFirst(screen);
    ui::TextInputDriver::type(screen->moblieField(), kNewNumber);
    ui::TextInputDriver::type(screen->checkCodeField(), kRightCode);
    ui::TextInputDriver::resign();
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::find(screen->view(), "bindButton")));
    // Waits one second instead of the fixture's default; the next check makes sure the tip is
    // still up when the picture is taken.
    finish(1);
    ASSERT_TRUE(screen->customToolTipView());
    expectScreenGolden("binding_success_tip");
}

TEST_F(AccountGoldenTest, favourites_with_a_row_open) {
    signIn("10086");
    auto screen = MyCollectingViewController::init();
    pushOverFirst(screen);
    // Row 1 of section 0 is the second favourite. It exists only because pushOverFirst has already
    // let the list load.
    auto cell = std::dynamic_pointer_cast<CollectionCell>(
        screen->mainTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    const ui::Point centre = ui::TouchDriver::centerOf(*cell);
    // A drag of 60 points to the left from the cell's middle slides the row open; the finish that
    // follows lets it come to rest.
    ui::TouchDriver::drag(centre, ui::Point(centre.x - 60, centre.y));
    finish();
    expectScreenGolden("favourites_row_open");
}

TEST_F(AccountGoldenTest, pay_password_setup_first_step) {
    signIn("10086");
    auto screen = PayPasswordViewController::init();
    pushOverFirst(screen);
    // Set, not typed: editing the confirmation raises the form for the
    // keyboard until a scroll puts it back.
    screen->passwordField()->setText("Pay2024abc");
    screen->RepeatPasswordField()->setText("Pay2024abc");
    finish();
    expectScreenGolden("pay_password_setup");
}

TEST_F(AccountGoldenTest, pay_password_questions_with_the_panel_open) {
    signIn("10086");
    auto screen = NextPasswordViewController::init();
    // Both passwords are given before the push, standing in for the setup's first step, which this
    // test does not go through.
    screen->setPasswardStr("Pay2024abc");
    screen->setPasswardSureStr("Pay2024abc");
    pushOverFirst(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->questionButton(2)));
    finish();
    // Choosing row 3 and confirming completes the second question, so the picture also shows a row
    // filled through the panel.
    ASSERT_TRUE(screen->questionPanel()->picker()->userSelectRow(3, 0));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->questionPanel()->confirmButton()));
    finish();
    screen->answerField(1)->setText("王芳");
    screen->answerField(2)->setText("李明");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->questionButton(3)));
    finish();
    // The choice for the third question is left unconfirmed on purpose of the picture: the panel
    // stays open with row 2 of its wheel selected.
    ASSERT_TRUE(screen->questionPanel()->picker()->userSelectRow(2, 0));
    finish();
    expectScreenGolden("pay_password_questions_panel");
}

TEST_F(AccountGoldenTest, pay_password_change_counting_down) {
    signIn("10086");
    auto screen = ChangePayPasswordViewController::init();
    // The phone number is supplied before the push, so it is in place when the code button is
    // tapped.
    screen->setStr_mobilePhone(std::string("13700137000"));
    pushOverFirst(screen);
    screen->oldpasswordField()->setText("Old2024pay");
    screen->newpasswordField()->setText("New2025pay");
    screen->repeatnewpasswordField()->setText("New2025pay");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->checkCodeBtn()));
    // As in the phone step, the reply must arrive first so that the countdown has started before
    // the clock is moved 13 seconds.
    ASSERT_TRUE(loop.settle());
    loop.advance(13);
    expectScreenGolden("pay_password_change_counting");
}

}  // namespace
