// The two screens reached only by name: the personal-data editing form
// (filled from the user's record, saving what the user left in it, one
// failure notice) and the social account binding (rows from the sharing
// client's authorisations, binding by sign-in, unbinding).

#include <gtest/gtest.h>

#include <algorithm>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/BirthdayPicker.h"
#include "app/account/signin/ChangeDataViewController.h"
#include "app/account/signin/ThirdBindController.h"
#include "app/account/signin/tests/account_fixture.h"
#include "platform/ui/drivers/AlertDriver.h"

using namespace account_test;

namespace {

// The path of the form's save request, used to count the saves in the server's log and read their
// members.
constexpr const char* kFormUpdatePath = "/ucenter/user/updateuserinfo";

// Opens each screen by its class name through the screen table, as the application does, on top of
// a plain root. A test can then tell from the top of the stack whether the screen has left, and
// from the fake server or the sharing client what it did.
class NamedScreenTest : public AccountTest {
protected:
    // Registers the screens, makes one by name and casts it to the expected type, then pushes it
    // and lets its first requests finish. Callers therefore get a screen already filled with
    // whatever the server returned.
    template <class Screen>
    std::shared_ptr<Screen> openByName(const std::string& className) {
        registerAccountScreens();
        first = ui::ViewController::create();
        navigation = ui::NavigationController::create(first);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::makeScreen(className));
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and this
        // function has to return one. The class name is printed on failure.
        EXPECT_TRUE(screen) << className;
        navigation->pushViewController(screen, ui::Animated::Yes);
        finish();
        // A keyboard left up elsewhere would cover the form's buttons.
        ui::TextInputDriver::resign();
        return screen;
    }
    // Compares addresses. After a save the test still holds the form, so being off the stack is
    // what shows that it has closed.
    bool onTop(const ui::ViewController& screen) const { return navigation->topViewController().get() == &screen; }
};

// Only the gender and the name are changed. The other members must go back as the record gave
// them, for example the birthday 1988-6-15 as "1988", "6" and "15", without padding.
TEST_F(NamedScreenTest, the_editing_form_opens_filled_from_the_record_and_saves_what_is_left_in_it) {
    signIn("20001");
    auto form = openByName<ChangeDataViewController>("ChangeDataViewController");
    EXPECT_EQ(form->tureName()->text(), "陈明");
    EXPECT_EQ(form->phoneNo()->text(), "13800138000");
    EXPECT_EQ(form->peoId()->text(), "110101198806150011");
    EXPECT_TRUE(form->seleBtn1()->isSelected());
    EXPECT_EQ(form->birthdayLabel()->text(), "生  日:   1988-6-15");
    EXPECT_EQ(form->professionLabel()->text(), "职  业:   企业白领");
    EXPECT_TRUE(form->sureButton()->isEnabled());

    tapNamed(form->mainView(), "woman");
    // Typing adds to the field, so the stored name 陈明 becomes 陈明二.
    ui::TextInputDriver::type(form->tureName(), "二");
    ui::TextInputDriver::resign();
    tapNamed(form->mainView(), "sureButton");
    finish();
    const auto bodies = bodiesFor(kFormUpdatePath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(memberOf(bodies[0], "uid"), "20001");
    EXPECT_EQ(memberOf(bodies[0], "realname"), "陈明二");
    EXPECT_EQ(memberOf(bodies[0], "mobile"), "13800138000");
    EXPECT_EQ(memberOf(bodies[0], "idcard"), "110101198806150011");
    EXPECT_EQ(memberOf(bodies[0], "gender"), "2");
    EXPECT_EQ(memberOf(bodies[0], "byear"), "1988");
    EXPECT_EQ(memberOf(bodies[0], "bmonth"), "6");
    EXPECT_EQ(memberOf(bodies[0], "bday"), "15");
    EXPECT_EQ(memberOf(bodies[0], "vocationid"), "3");
    EXPECT_FALSE(onTop(*form));
}

// The backend has no record for this user, so the form shows a notice and keeps its save button
// disabled.
TEST_F(NamedScreenTest, the_editing_form_sends_nothing_before_the_record_arrives) {
    signIn("99999");
    auto form = openByName<ChangeDataViewController>("ChangeDataViewController");
    EXPECT_FALSE(form->sureButton()->isEnabled());
    ASSERT_TRUE(form->tipLabel());
    // Calls the handler directly, past the disabled button, to show that the form itself also
    // refuses to save while it has no record.
    form->selectBirthday(*form->sureButton());
    finish();
    EXPECT_TRUE(requestsFor(kFormUpdatePath).empty());
}

TEST_F(NamedScreenTest, each_failed_save_adds_a_notice_that_stays) {
    signIn("20001");
    auto form = openByName<ChangeDataViewController>("ChangeDataViewController");
    // This ID number makes the save fail, and it stays in the field afterwards so that the user
    // can correct it.
    form->peoId()->setText("123");
    // Counts the labels by name in the whole view, because tipLabel() gives only one of them and
    // could not show that notices pile up.
    const auto notices = [&] {
        const auto labels = ui::query::findAll<ui::Label>(form->view());
        return std::count_if(labels.begin(), labels.end(), [](auto& l) { return l->name() == "tipLabel"; });
    };
    for (int attempt = 1; attempt <= 2; ++attempt) {
        tapNamed(form->mainView(), "sureButton");
        finish();
        EXPECT_EQ(notices(), attempt) << "a second failure adds a second notice over the first";
    }
    EXPECT_EQ(form->tipLabel()->text(), "网络请求失败,请重试");
    EXPECT_EQ(form->tipLabel()->tag(), ChangeDataViewController::kNoticeTag);
    EXPECT_TRUE(onTop(*form));
    EXPECT_EQ(form->peoId()->text(), "123");

    form->peoId()->setText("110101198806150011");
    tapNamed(form->mainView(), "sureButton");
    // Checked before the loop runs, while the save is still under way: starting a new attempt does
    // not clear the two older notices.
    EXPECT_EQ(notices(), 2) << "the notices stay while the save runs";
    finish();
    EXPECT_FALSE(onTop(*form));
}

// Goes through the picker twice with the same choice, cancelled first and then confirmed, so the
// cancelled round has to leave the old birthday standing. Afterwards it follows Return through the
// fields and saves.
TEST_F(NamedScreenTest, the_editing_form_takes_a_confirmed_birthday_only_and_returns_from_field_to_field) {
    signIn("20001");
    auto form = openByName<ChangeDataViewController>("ChangeDataViewController");
    // A picker cancelled keeps the birthday; one confirmed replaces it.
    for (const char* button : {"pickerCancel", "pickerLocate"}) {
        tapNamed(form->mainView(), "birthdayRow");
        auto picker = form->picker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->titleLabel()->text(), "出生日期");
        // Rows count from zero. Row 52 of the first column is 1992, and row 10 of the second is
        // November. The day column is left alone and gives 01.
        ASSERT_TRUE(picker->locatePicker()->userSelectRow(52, 0));  // 1992
        ASSERT_TRUE(picker->locatePicker()->userSelectRow(10, 1));  // 11
        tapNamed(picker, button);
        // Waits until the picker has slid away, so that the next round opens a new one from a form
        // at rest.
        loop.advance(BirthdayPicker::kSlideSeconds);
        EXPECT_EQ(form->birthdayLabel()->text(),
                  std::string(button) == "pickerCancel" ? "生  日:   1988-6-15" : "生  日:   1992-11-01");
    }

    // Return leads from the name to the mobile number to the ID card, whose
    // return puts the keyboard away and the form back under the bar.
    ASSERT_TRUE(ui::TextInputDriver::focus(form->tureName()));
    // Puts the form at a frame it never rests in, so the check after the last Return can only pass
    // if the form was really moved back to 44 points from the top.
    form->mainView()->setFrame(ui::Rect(0, 0, 320, 100));
    ui::TextInputDriver::pressReturn();
    EXPECT_TRUE(form->phoneNo()->isFirstResponder());
    ui::TextInputDriver::pressReturn();
    EXPECT_TRUE(form->peoId()->isFirstResponder());
    ui::TextInputDriver::pressReturn();
    loop.advance(0.3);
    EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
    EXPECT_EQ(form->mainView()->frame(), ui::Rect(0, 44, 320, form->view()->bounds().size.height - 44));

    tapNamed(form->mainView(), "sureButton");
    finish();
    const auto bodies = bodiesFor(kFormUpdatePath);
    ASSERT_EQ(bodies.size(), 1u);
    // The picked date 1992-11-01 is sent in its parts as written, so the day goes out as "01",
    // while a birthday left as the record gave it keeps its unpadded form.
    EXPECT_EQ(memberOf(bodies[0], "byear"), "1992");
    EXPECT_EQ(memberOf(bodies[0], "bmonth"), "11");
    EXPECT_EQ(memberOf(bodies[0], "bday"), "01");
}

TEST_F(NamedScreenTest, the_binding_rows_follow_the_sharing_clients_authorisations) {
    // The client is one object for the whole application. The screen reads its authorisations on
    // opening, and this test plays the service's answers through the same object.
    auto& client = sdk::ShareClient::shared();
    // Sina was authorised elsewhere in the application.
    ASSERT_TRUE(client.loginWithPlatform("sina", feature, [](const sdk::ShareResponse&) {}));
    ASSERT_TRUE(client.finishLogin(200, "sina-token"));
    loop.settle();

    auto screen = openByName<ThirdBindController>("ThirdBindController");
    // The second row stands for RenRen and the third for Sina, which was authorised before the
    // screen existed and so must show as bound from the start.
    EXPECT_FALSE(ThirdBindController::isBound(*screen->selectBindSecond()));
    EXPECT_TRUE(ThirdBindController::isBound(*screen->selectBindThrid()));

    // A cancelled sign-in leaves RenRen unbound; a 200 binds it.
    tapNamed(screen->view(), "renrenButton");
    // A tap only begins the sign-in. It stays pending in the client until finishLogin gives the
    // answer, and the row changes on a 200 but not on a cancel.
    EXPECT_EQ(client.pendingLoginPlatform(), "renren");
    ASSERT_TRUE(client.finishLogin(sdk::kShareResponseCancel));
    finish();
    EXPECT_FALSE(ThirdBindController::isBound(*screen->selectBindSecond()));
    tapNamed(screen->view(), "renrenButton");
    ASSERT_TRUE(client.finishLogin(200, "renren-token"));
    finish();
    EXPECT_TRUE(ThirdBindController::isBound(*screen->selectBindSecond()));
    EXPECT_TRUE(client.isAuthorized("renren"));

    // A bound row offers to remove the authorisation; "取消" keeps it.
    tapNamed(screen->view(), "sinaButton");
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    EXPECT_TRUE(client.isAuthorized("sina"));
    // A removal the service refuses leaves the row bound, as the client is.
    client.setNextRemovalResponseCode(500);
    // The refusal set above holds for the next removal only, so the attempt after this one goes
    // through.
    tapNamed(screen->view(), "sinaButton");
    ASSERT_TRUE(ui::AlertDriver::tapButton("解除授权"));
    finish();
    EXPECT_TRUE(client.isAuthorized("sina"));
    EXPECT_TRUE(ThirdBindController::isBound(*screen->selectBindThrid()));
    tapNamed(screen->view(), "sinaButton");
    ASSERT_TRUE(ui::AlertDriver::tapButton("解除授权"));
    EXPECT_TRUE(ThirdBindController::isBound(*screen->selectBindThrid())) << "bound until the removal ends";
    finish();
    EXPECT_FALSE(client.isAuthorized("sina"));
    EXPECT_FALSE(ThirdBindController::isBound(*screen->selectBindThrid()));
    // Removing one authorisation must leave the other row as it was.
    EXPECT_TRUE(ThirdBindController::isBound(*screen->selectBindSecond()));
}

}  // namespace
