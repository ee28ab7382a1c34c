// The registration form: the local checks in their order, the password
// rule, the register request, the record a success writes, a refusal, the
// ways the form leaves, and the birthday picker it opens.

#include <gtest/gtest.h>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/BirthdayPicker.h"
#include "app/account/signin/PersonalDataViewController.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/UserRegisterViewController.h"
#include "app/account/signin/tests/account_fixture.h"
#include "app/kit/nav/ModalNavigation.h"
#include "backend/UserAccounts.h"
#include "platform/base/Digest.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/nib/NibRegistry.h"

using namespace account_test;

namespace {

// The same path serves to override the server's reply and to pick out the recorded requests, so a
// test that routes and then counts must use this one constant.
constexpr const char* kRegisterPath = "/ucenter/user/register";
// A password that follows the rule.
constexpr const char* kPassword = "abc12345";

// Fixture for the form as the user meets it: `feature` presents `navigation`, and the form lies on
// top of its stack. The form can therefore leave in two ways, by a pop inside `navigation` or by
// `feature` losing what it presents, and the tests tell these apart by looking at both
// controllers.
class RegistrationFormTest : public AccountTest {
protected:
    // The form pushed onto a stack of `below` screens under a presented
    // navigation controller, as the phone step pushes it.
    std::shared_ptr<UserRegisterViewController> pushForm(std::vector<std::shared_ptr<ui::ViewController>> below = {}) {
        // The navigation controller takes its root from below.front(), which needs at least one
        // element, so an empty list gets one blank screen.
        if (below.empty()) below.push_back(ui::ViewController::create());
        navigation = ui::NavigationController::create(below.front());
        navigation->setNavigationBarHidden(true);
        // Presented without animation, so that the pushes that follow work on a stack that is
        // already in place.
        feature->presentViewController(navigation, ui::Animated::No);
        // Starts at 1 because below[0] is already the root. With two screens given, the form
        // becomes the third on the stack.
        for (std::size_t i = 1; i < below.size(); ++i) navigation->pushViewController(below[i], ui::Animated::No);
        auto form = UserRegisterViewController::init();
        // The number and the code come from the step before and have no field on this form, so
        // they are set here, before its view is pushed.
        form->setAccountName(kNewNumber);
        form->setAccountCode("246810");
        navigation->pushViewController(form, ui::Animated::No);
        finish();
        return form;
    }

    // The defaults pass every local check, so a case needs to name only the entries it wants to
    // spoil, and `{}` is a form ready to be sent.
    struct Entries {
        std::string nickname = "新市民", birthday = "1990-05-20", password = kPassword, repeated = kPassword;
    };
    // Sets the texts directly instead of typing, so no field takes the focus, the form is not
    // lifted by the keyboard, and a birthday can be given without opening the picker.
    static void fillForm(UserRegisterViewController& form, const Entries& entries) {
        form.userT()->setText(entries.nickname);
        form.birthdayT()->setText(entries.birthday);
        form.passworduser()->setText(entries.password);
        form.surePassword()->setText(entries.repeated);
    }

    // A panel that exists but has left the view tree counts as no panel, so a message already
    // dismissed is not taken for one on the screen.
    std::optional<std::string> panelMessage(UserRegisterViewController& form) const {
        if (!form.errorView() || !form.errorView()->superview()) return std::nullopt;
        return form.errorView()->content()->text();
    }
};

TEST_F(RegistrationFormTest, the_password_rule_wants_8_to_20_ascii_letters_and_digits_of_both_kinds) {
    struct Case {
        std::string password;
        bool follows;
    };
    // The lengths sit on both sides of each limit: 7 characters fail and 8 pass, 20 pass and 21
    // fail. The last entry holds a valid password followed by a line break, which a pattern match
    // that ends at `$` could let through, so the rule has to cover the whole string.
    const std::vector<Case> cases = {
        {"abcdefgh", false},           {"12345678", false},        {"abcd1234", true},
        {"abcd_1234", false},          {"abc1234", false},         {"abcdefghij1234567890", true},
        {"abcdefghij12345678901", false}, {"ABCD1234", true},      {"abcd 1234", false},
        {"密码abcd1234", false},        {"abcd1234\n", false},
    };
    for (const auto& c : cases) {
        // The password is added to the failure message because one loop runs all the cases and the
        // line number alone would not tell which one failed.
        EXPECT_EQ(UserRegisterViewController::passwordFollowsRule(c.password), c.follows) << c.password;
    }
}

// The order is proved by spoiling later entries as well: the message shown must belong to the
// earliest check that fails. In "terms" the password is empty too, yet the terms message is the
// one that appears.
TEST_F(RegistrationFormTest, the_checks_run_in_their_order_and_stop_at_the_first_failure) {
    struct Case {
        std::string name;
        int haveRead;
        Entries entries;
        bool online;
        std::string message;
    };
    // Returns a copy of the valid defaults after one change, so a case shows only what it spoils.
    const auto with = [](auto change) {
        Entries entries;
        change(entries);
        return entries;
    };
    // A haveRead of 3 means the terms are not agreed to and 2 means they are. "Letters only"
    // changes both passwords so that they still match and only the rule can fail. An empty repeat
    // also differs from the password, and its own message must win over the mismatch. The offline
    // case leaves nickname and birthday empty, which puts the network check between the passwords
    // and those two.
    const std::vector<Case> cases = {
        {"terms", 3, with([](Entries& e) { e.password = ""; }), true, "请先阅读使用条款"},
        {"empty password", 2, with([](Entries& e) { e.password = ""; e.nickname = ""; }), true, "密码不能为空。"},
        {"letters only", 2, with([](Entries& e) { e.password = e.repeated = "abcdefgh"; }), true,
         "密码不符合规范,请重新输入"},
        {"empty repeat before mismatch", 2, with([](Entries& e) { e.repeated = ""; }), true, "密码不能为空。"},
        {"mismatch", 2, with([](Entries& e) { e.repeated = "abcd1235"; }), true, "密码与确认密码不一致"},
        {"offline before nickname", 2, with([](Entries& e) { e.nickname = ""; e.birthday = ""; }), false,
         "网络不给力啊!"},
        {"nickname", 2, with([](Entries& e) { e.nickname = ""; e.birthday = ""; }), true, "昵称不能为空"},
        {"birthday", 2, with([](Entries& e) { e.birthday = ""; }), true, "生日不能为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every round, online ones included, because the status is global and the offline
        // case would otherwise carry over into the nickname and birthday cases after it.
        sdk::Reachability::setSimulatedStatus(c.online ? sdk::NetworkStatus::ReachableViaWiFi
                                                       : sdk::NetworkStatus::NotReachable);
        auto form = pushForm();
        form->setHaveRead(c.haveRead);
        fillForm(*form, c.entries);
        tapNamed(form->view(), "立即注册");
        finish();
        EXPECT_EQ(panelMessage(*form), c.message);
        EXPECT_EQ(form->errorView()->title()->text(), "提 示");
        // A failed check must leave the button usable, or the user could not correct the entry and
        // try again.
        EXPECT_TRUE(form->registerButton()->isEnabled());
        // The next round presents a new navigation controller from `feature`, which has to be free
        // of this one first.
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
    // Checked once after the loop: requests and record would have added up over the rounds, so
    // nothing here means that no case sent or wrote anything.
    EXPECT_TRUE(requestsFor(kRegisterPath).empty());
    EXPECT_TRUE(recordFile().empty());
}

TEST_F(RegistrationFormTest, a_success_sends_the_form_and_writes_the_record_key_by_key) {
    // A record exists beforehand so that two things can be told apart later: headerImage is
    // overwritten, from "old.png" to an empty string, while isDownLoad must still be found.
    // Writing a whole new file instead of single keys would lose the second.
    InforResource::writePersonalInfoFile(base::Dictionary{{"isDownLoad", false}, {"headerImage", "old.png"}});
    auto form = pushForm();
    // The identity of a social sign-in. Both values have to reach the request unchanged, which is
    // checked further down.
    form->setOpen_id("qv-new-token");
    form->setBind_type("3");
    fillForm(*form, {});
    tapNamed(form->view(), "立即注册");
    // Read before finish() runs the request to its end. While the request is under way the button
    // is disabled, so a second tap cannot register twice.
    EXPECT_FALSE(form->registerButton()->isEnabled());
    finish();

    const auto bodies = bodiesFor(kRegisterPath);
    // An assertion that stops the test, since bodies[0] is read next and must exist.
    ASSERT_EQ(bodies.size(), 1u);
    const base::Dictionary& body = bodies[0];
    // Both password members carry the MD5 digest in hex. The form sends the same digest twice,
    // since the entries were compared before sending.
    const std::string digest = base::digest::md5Hex(kPassword);
    EXPECT_EQ(*body.findString("mobile"), kNewNumber);
    EXPECT_EQ(*body.findString("pwd1"), digest);
    EXPECT_EQ(*body.findString("pwd2"), digest);
    EXPECT_EQ(*body.findString("nick"), "新市民");
    EXPECT_EQ(*body.findString("birthday"), "1990-05-20");
    // The sex was never touched: man.
    EXPECT_EQ(*body.findString("sex"), "1");
    EXPECT_EQ(*body.findString("open_id"), "qv-new-token");
    EXPECT_EQ(*body.findString("bind_type"), "3");
    // Only the presence of the signature is checked here, not its value.
    EXPECT_TRUE(body.findString("sign"));
    // The SMS code and the plain password never travel with it.
    EXPECT_EQ(body.find("verifycode"), nullptr);
    // Searches the raw request text instead of the parsed members, so the plain password would be
    // found under whatever key it was sent.
    EXPECT_EQ(requestsFor(kRegisterPath)[0].body.find(kPassword), std::string::npos);

    // The user id and the session come from the reply, while the nickname and the user name are
    // what the form itself held. The file must have both kinds.
    const base::Dictionary record = recordFile();
    EXPECT_EQ(*record.findString("userId"), "10099");
    EXPECT_EQ(*record.findString("nickname"), "新市民");
    EXPECT_EQ(*record.findString("username"), kNewNumber);
    EXPECT_EQ(*record.findString("userType"), "0");
    EXPECT_EQ(*record.findString("headerImage"), "");
    EXPECT_EQ(*record.findString("sessionid"), "5b7e0a31");
    EXPECT_EQ(record.find("isDownLoad")->boolValue(), false);
    // The digest lives in the keychain stand-in only.
    EXPECT_EQ(record.find("password"), nullptr);
    EXPECT_EQ(InforResource::secretValue("password"), digest);
    // An MD5 digest has 16 bytes and each is written as two hex digits, hence 32 characters. This
    // guards against a stored value that is empty or was digested in another form.
    EXPECT_EQ(digest.size(), 32u);
    // Reads the record back through the accessor as well, to show that the keys written are the
    // ones it looks for.
    EXPECT_EQ(InforResource::getPersonalInfo()->userId, "10099");

    EXPECT_EQ(sdk::Toast::lastText(), "注册成功");
    // Page views are recorded too; the event is the one of its kind.
    std::vector<sdk::AppAnalytics::Record> events;
    // Keeps the events alone, so that the comparison below also fails when the registration is
    // counted twice.
    for (const auto& analytics : sdk::AppAnalytics::records()) {
        if (analytics.kind == "event") events.push_back(analytics);
    }
    EXPECT_EQ(events, (std::vector<sdk::AppAnalytics::Record>{{"event", "注册", "注册", "", 0}}));
    EXPECT_TRUE(form->registerButton()->isEnabled());
}

// Both failures must leave the user where they were: an alert over the form, no record, no stored
// digest and a button that works again.
TEST_F(RegistrationFormTest, a_refusal_or_no_reply_shows_the_alert_writes_nothing_and_keeps_the_form) {
    struct Case {
        std::string name;
        std::string account;
        std::optional<backend::Reply> reply;
        std::string message;
    };
    // The refused case has no reply of its own and relies on the server's normal answer to a
    // number it already knows. It runs before the case that overrides the route, so the override
    // cannot affect it.
    const std::vector<Case> cases = {
        {"refused", signin_test::kKnownAccount, std::nullopt, "该手机号已注册"},
        {"no reply", kNewNumber, backend::Reply{.fault = backend::Fault::CloseWithoutReply}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) server.route("host.old", "POST", kRegisterPath, *c.reply);
        auto form = pushForm();
        // Replaces the new number that pushForm() set; the tap reads the account name afterwards,
        // so the later value is the one sent.
        form->setAccountName(c.account);
        fillForm(*form, {});
        tapNamed(form->view(), "立即注册");
        finish();
        // When the connection closes without a reply there is no text to show, yet the alert still
        // appears. An empty string is thus expected here, not a missing alert.
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_EQ(shownAlert()->titleLabel()->text(), "提示");
        EXPECT_TRUE(recordFile().empty());
        // The digest is stored apart from the record file, so an empty file does not prove that it
        // was not written.
        EXPECT_EQ(InforResource::secretValue("password"), std::nullopt);
        EXPECT_EQ(navigation->topViewController(), form);
        EXPECT_TRUE(form->registerButton()->isEnabled());
        // Nobody taps the alert away here, so it is removed by hand and the next round cannot read
        // this one's message.
        shownAlert()->removeFromSuperview();
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

// Three ways out, depending on how the form was opened and what lies beneath it. Each part sets up
// its own stack and ends with `feature` free to present again.
TEST_F(RegistrationFormTest, after_a_success_it_leaves_presented_to_the_lowest_user_centre_or_with_the_whole_stack) {
    // Presented: it dismisses itself and the screen below stays.
    {
        auto below = ui::ViewController::create();
        window->setRootViewController(below);
        auto form = UserRegisterViewController::init();
        form->setAccountName(kNewNumber);
        // This flag makes the form dismiss itself instead of looking through the stack. It must be
        // set before the form leaves, as the form is opened here by presentation and not by a
        // push.
        form->setIsComeFromTraffic(true);
        kit::presentInNavigation(form, below);
        finish();
        fillForm(*form, {});
        tapNamed(form->view(), "立即注册");
        finish();
        EXPECT_EQ(below->presentedViewController(), nullptr);
        // pushForm() presents from `feature`, so it has to be the window's root again before the
        // next two parts.
        window->setRootViewController(feature);
    }
    // Pushed above two user centres: back to the lowest.
    {
        // Deletes the record the part before has written, so that this registration also starts
        // with nobody signed in.
        std::remove(InforResource::dataFilePath(InforResource::kPersonalInfoFileName).c_str());
        auto root = ui::ViewController::create();
        auto lowest = UserCenterViewController::init();
        auto higher = UserCenterViewController::init();
        // With the form on top the stack is six screens high. Going back to the first user centre
        // found from the bottom leaves two, the root and `lowest`; stopping at the nearest one
        // would leave four.
        auto form = pushForm({root, lowest, ui::ViewController::create(), higher, ui::ViewController::create()});
        fillForm(*form, {});
        tapNamed(form->view(), "立即注册");
        finish();
        EXPECT_EQ(navigation->topViewController(), lowest);
        EXPECT_EQ(navigation->viewControllers().size(), 2u);
        // Only the stack was cut back. The navigation controller must still be presented, unlike
        // in the next part.
        EXPECT_EQ(feature->presentedViewController(), navigation);
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
    // Pushed on a presented stack without a user centre: the stack goes.
    {
        std::remove(InforResource::dataFilePath(InforResource::kPersonalInfoFileName).c_str());
        // No user centre to go back to: popping would strand the user on a blank screen of the
        // flow, so the presented stack goes as a whole.
        auto form = pushForm({ui::ViewController::create(), ui::ViewController::create()});
        fillForm(*form, {});
        tapNamed(form->view(), "立即注册");
        finish();
        EXPECT_EQ(feature->presentedViewController(), nullptr);
    }
}

// Against the accounts `make run` keeps: the user centre the form goes back
// to shows the new account, not "用户不存在".
TEST_F(RegistrationFormTest, a_number_registered_in_the_run_has_its_user_centre) {
    // From here on the server keeps accounts, so the register request and the later profile
    // request work on the same data. The new account gets the id 10100.
    backend::UserAccounts::install(server);
    // The centre lies directly below the form, so the success pops to it and it has to load the
    // account that was just created.
    auto centre = UserCenterViewController::init();
    auto form = pushForm({ui::ViewController::create(), centre});
    fillForm(*form, {.nickname = "新用户"});
    tapNamed(form->view(), "立即注册");
    finish();
    ASSERT_EQ(navigation->topViewController(), centre);
    EXPECT_EQ(InforResource::getPersonalInfo()->userId, "10100");
    EXPECT_EQ(centre->userName()->text(), "新用户");
    const auto asked = bodiesFor("/ucenter/user/getuserinfo");
    ASSERT_FALSE(asked.empty());
    // The latest request counts: it has to ask for the id just registered, which requires the
    // record to be written before the centre comes back into view.
    EXPECT_EQ(memberOf(asked.back(), "uid"), "10100");
    // Searches the whole window, since an alert about an unknown user could be shown over any of
    // its views.
    EXPECT_FALSE(ui::query::find<QVAlertView>(window));
}

// Against the accounts `make run` keeps: the birthday turned on the picker
// and the sex tapped are in the new account's profile, with the number it
// registered.
TEST_F(RegistrationFormTest, the_birthday_sex_and_number_of_a_registration_show_in_the_new_profile) {
    backend::UserAccounts::install(server);
    // Needed for ScreenTable::makeScreen() below, which finds the profile screen by its name.
    registerAccountScreens();
    auto form = pushForm();
    // The birthday is left empty so that the date in the profile can only have come from the
    // picker.
    fillForm(*form, {.nickname = "新用户", .birthday = ""});
    tapNamed(form->view(), "woman");
    tapNamed(form->view(), "birthdayRow");
    auto picker = form->picker();
    ASSERT_TRUE(picker);
    // Rows count from 0: year 1940 + 52 = 1992, row 10 is month 11 and row 2 is day 03. The
    // columns must be turned from left to right, because turning one puts those to its right back
    // to their first rows.
    ASSERT_TRUE(picker->locatePicker()->userSelectRow(52, 0));  // 1992
    ASSERT_TRUE(picker->locatePicker()->userSelectRow(10, 1));  // 11
    ASSERT_TRUE(picker->locatePicker()->userSelectRow(2, 2));   // 03
    tapNamed(picker, "pickerLocate");
    // Lets the picker slide out before the register button is tapped, as it covers the lower part
    // of the form until then.
    loop.advance(BirthdayPicker::kSlideSeconds);
    EXPECT_EQ(form->birthdayT()->text(), "1992-11-03");
    tapNamed(form->view(), "立即注册");
    finish();
    // Stops here when the registration failed, since the profile below would have no account to
    // show.
    ASSERT_EQ(InforResource::getPersonalInfo()->userId, "10100");

    auto profile = std::dynamic_pointer_cast<PersonalDataViewController>(
        ScreenTable::makeScreen("PersonalDataViewController"));
    ASSERT_TRUE(profile);
    auto stack = ui::NavigationController::create(profile);
    stack->setNavigationBarHidden(true);
    window->setRootViewController(stack);
    finish();
    // The label exists only once the profile has built its form, so this guards the reads that
    // follow.
    ASSERT_TRUE(profile->phoneNo()) << "the profile built no form";
    EXPECT_EQ(profile->phoneNo()->text(), kNewNumber);
    EXPECT_EQ(profile->BothW()->text(), "出生日期:   1992-11-03");
    // The second button stands for the woman tapped on the form. The first is checked too, because
    // the two must not be selected together.
    EXPECT_TRUE(profile->seleBtn2()->isSelected());
    EXPECT_FALSE(profile->seleBtn1()->isSelected());
}

// The same button serves both ways of opening: a pop by default, a dismissal when the form is
// marked as presented.
TEST_F(RegistrationFormTest, the_back_button_pops_or_dismisses) {
    auto form = pushForm({ui::ViewController::create()});
    tapNamed(form->view(), "back");
    finish();
    // The stack held the blank root and the form. One screen left means that only the form went.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    feature->dismissViewControllerAnimated(ui::Animated::No);
    finish();

    form = pushForm();
    // The form is pushed as before and only the flag differs, which shows that the flag decides,
    // not the stack. Dismissing takes the navigation controller away with it.
    form->setIsComeFromTraffic(true);
    tapNamed(form->view(), "back");
    finish();
    EXPECT_EQ(feature->presentedViewController(), nullptr);
}

TEST_F(RegistrationFormTest, the_sex_buttons_choose_one_of_two) {
    auto form = pushForm();
    // "1" stands for man and holds from the start, so a form on which the sex is never touched
    // still sends a value. "2" stands for woman.
    EXPECT_EQ(form->isMan_or_woman(), "1");
    tapNamed(form->view(), "woman");
    EXPECT_EQ(form->isMan_or_woman(), "2");
    EXPECT_TRUE(ui::query::find<ui::Button>(form->view(), "woman")->isSelected());
    EXPECT_FALSE(ui::query::find<ui::Button>(form->view(), "man")->isSelected());
    tapNamed(form->view(), "man");
    EXPECT_EQ(form->isMan_or_woman(), "1");
    EXPECT_FALSE(ui::query::find<ui::Button>(form->view(), "woman")->isSelected());
}

// ---- the keyboard and the form's place ----

TEST_F(RegistrationFormTest, the_repeated_password_lifts_the_form_and_a_return_key_or_a_drag_at_rest_puts_it_back) {
    auto form = pushForm();
    // Reads the frame anew at each call, since the expectations follow it through the animations.
    const auto top = [&] { return form->scrollView()->frame().origin.y; };
    EXPECT_EQ(top(), 64);
    EXPECT_TRUE(backAnswersOverItsHeight(form->view()));

    // The password's return key goes on to the repeat, which lifts the form.
    ASSERT_TRUE(ui::TextInputDriver::focus(form->passworduser()));
    // The return key acts on the field in focus, so the focus has to be on the password first.
    ui::TextInputDriver::pressReturn();
    EXPECT_TRUE(form->surePassword()->isFirstResponder());
    finish(0.3);
    // The form moves up by 78 points, from 64 to -14, to keep the repeated password above the
    // keyboard.
    EXPECT_EQ(top(), -14);
    // The lifted form lies beneath the title band and its back button.
    EXPECT_TRUE(backAnswersOverItsHeight(form->view()));

    // The repeat's return key takes the keyboard away and puts the form back.
    ui::TextInputDriver::pressReturn();
    EXPECT_FALSE(form->surePassword()->isFirstResponder());
    finish(0.3);
    EXPECT_EQ(top(), 64);

    // A drag that comes to rest does the same.
    ASSERT_TRUE(ui::TextInputDriver::focus(form->surePassword()));
    finish(0.3);
    EXPECT_EQ(top(), -14);
    ui::ScrollDriver::drag(form->scrollView(), ui::Point(0, 15), 5, ui::Point(0, 200));
    // Two things follow one another here: the scroll comes to rest, and only then does the form
    // slide back, which takes another 0.3 s.
    finish(ui::ScrollView::kDecelerationDuration + 0.3);
    EXPECT_EQ(top(), 64);
    EXPECT_FALSE(form->surePassword()->isFirstResponder());
}

// ---- the birthday picker ----

TEST_F(RegistrationFormTest, the_picker_columns_follow_the_list_and_go_back_to_their_first_rows_when_a_column_left_turns) {
    auto form = pushForm();
    tapNamed(form->view(), "birthdayRow");
    auto picker = form->picker();
    ASSERT_TRUE(picker);
    auto& wheel = *picker->locatePicker();
    EXPECT_EQ(picker->titleLabel()->text(), "出生日期");
    // One row a year from 1940 on, so 87 rows end at 2026.
    EXPECT_EQ(wheel.numberOfRowsInComponent(0), 87);
    EXPECT_EQ(wheel.titleForRow(0, 0), "1940");
    EXPECT_EQ(wheel.numberOfRowsInComponent(1), 12);
    EXPECT_EQ(wheel.numberOfRowsInComponent(2), 31);
    EXPECT_EQ(picker->birthdayV(), (YearAndMonthAndDay{"1940", "01", "01"}));

    // Each step turns one column; the columns right of it go back to their
    // first row and show the lists of the new choice.
    struct Step {
        long row, column;
        YearAndMonthAndDay shown;
        long dayRows;
    };
    // The steps build on each other, so their order matters. Row 28 in February 1940 picks the
    // 29th; turning the year to row 50 then gives 1990-01-01, not a 29th carried over. The last
    // step starts from 28 day rows with the last one selected and must arrive at 31 rows with the
    // first selected.
    const Step steps[] = {
        {1, 1, {"1940", "02", "01"}, 29},   // February of a leap year
        {28, 2, {"1940", "02", "29"}, 29},
        {50, 0, {"1990", "01", "01"}, 31},  // a new year: its January in full
        {3, 1, {"1990", "04", "01"}, 30},   // a shorter month
        {29, 2, {"1990", "04", "30"}, 30},
        {1, 1, {"1990", "02", "01"}, 28},   // a common year's February
        {27, 2, {"1990", "02", "28"}, 28},
        {60, 0, {"2000", "01", "01"}, 31},  // after a short month, the full January
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown.year + "-" + step.shown.month + "-" + step.shown.day);
        ASSERT_TRUE(wheel.userSelectRow(step.row, step.column));
        // The picker's own date and the rows the wheel shows are kept separately and could drift
        // apart, so both are compared with the same expected date.
        EXPECT_EQ(picker->birthdayV(), step.shown);
        EXPECT_EQ(wheel.numberOfRowsInComponent(2), step.dayRows);
        EXPECT_EQ(wheel.titleForRow(wheel.selectedRowInComponent(1), 1), step.shown.month);
        EXPECT_EQ(wheel.titleForRow(wheel.selectedRowInComponent(2), 2), step.shown.day);
    }
}

TEST_F(RegistrationFormTest, a_birthday_is_turned_to_by_finger_and_wheel_and_written_by_the_locate_button) {
    auto form = pushForm();
    tapNamed(form->view(), "birthdayRow");
    auto picker = form->picker();
    ASSERT_TRUE(picker);
    // Touches are given in screen coordinates, so the frame is read only after the picker has
    // finished sliding in.
    loop.advance(BirthdayPicker::kSlideSeconds);
    // The wheel's three columns (100 points wide) and its middle line, on the screen.
    const ui::Rect wheel = ui::query::screenFrame(*picker->locatePicker());
    const double row = ui::PickerView::kDefaultRowHeight, middle = wheel.midY();
    // The middles of the columns lie 105 points apart: 55, 160 and 265 from the wheel's left edge.
    const double yearX = wheel.minX() + 55, monthX = wheel.minX() + 160, dayX = wheel.minX() + 265;
    // Dragging up moves on to later rows. Five drags of 10 rows make 50, which turns 1940 into
    // 1990. The year comes first because it resets the other two columns.
    for (int flick = 0; flick < 5; ++flick) ui::TouchDriver::drag({yearX, middle}, {yearX, middle - 10 * row});
    ui::TouchDriver::drag({monthX, middle}, {monthX, middle - 4 * row});
    // The day is turned by the scroll wheel instead of a finger: 19 rows on from 01 is 20. Both
    // kinds of input have to update the picker's date.
    ASSERT_TRUE(ui::ScrollDriver::scrollAt({dayX, middle}, 0, 19 * row));
    EXPECT_EQ(picker->birthdayV(), (YearAndMonthAndDay{"1990", "05", "20"}));
    tapNamed(picker, "pickerLocate");
    EXPECT_EQ(form->birthdayT()->text(), "1990-05-20");
}

TEST_F(RegistrationFormTest, either_picker_button_writes_the_shown_date_and_a_second_picker_cannot_open) {
    // Cancel behaves like locate here: both write the date that the wheel shows, so one set of
    // expectations serves both.
    for (const char* button : {"pickerCancel", "pickerLocate"}) {
        SCOPED_TRACE(button);
        auto form = pushForm();
        // Gives the keyboard something to leave: opening the picker must take the focus from the
        // field, as both use the bottom of the screen.
        form->userT()->becomeFirstResponder();
        tapNamed(form->view(), "birthdayRow");
        EXPECT_FALSE(form->userT()->isFirstResponder());
        EXPECT_TRUE(form->is_show_picker());
        auto picker = form->picker();
        // The picker is 260 points high and stands at the bottom of a 568-point screen, so its top
        // is at 308.
        EXPECT_EQ(picker->frame(), ui::Rect(0, 568 - 260, 320, 260));
        // The row can still be tapped while the picker is open. The count that follows must stay
        // at one.
        tapNamed(form->view(), "birthdayRow");
        EXPECT_EQ(ui::query::findAll<BirthdayPicker>(form->view()).size(), 1u);

        ASSERT_TRUE(picker->locatePicker()->userSelectRow(57, 0));
        ASSERT_TRUE(picker->locatePicker()->userSelectRow(4, 1));
        ASSERT_TRUE(picker->locatePicker()->userSelectRow(19, 2));
        tapNamed(picker, button);
        EXPECT_EQ(form->birthdayT()->text(), "1997-05-20");
        // The flag drops as soon as the button is tapped, while the view itself is gone only after
        // the slide has ended.
        EXPECT_FALSE(form->is_show_picker());
        loop.advance(BirthdayPicker::kSlideSeconds);
        EXPECT_TRUE(ui::query::findAll<BirthdayPicker>(form->view()).empty());

        // Gone, it can open again.
        tapNamed(form->view(), "birthdayRow");
        EXPECT_EQ(ui::query::findAll<BirthdayPicker>(form->view()).size(), 1u);
        feature->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
}

TEST_F(RegistrationFormTest, the_picker_is_loaded_from_its_interface_file_and_is_null_when_that_yields_nothing) {
    // Loaded from the builder registered under "BirthdayPicker", wired to
    // its list and to the delegate given.
    ui::NibRegistry::remove(BirthdayPicker::kInterfaceFileName);
    auto form = pushForm();
    // The picker is given a weak reference to its delegate, so `form` has to stay alive in this
    // test for the comparison below to hold.
    auto picker = BirthdayPicker::initWithTitle("出生日期", std::weak_ptr<ui::ActionSheetDelegate>(form));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(ui::NibRegistry::contains(BirthdayPicker::kInterfaceFileName));
    EXPECT_EQ(picker->delegate(), form);
    EXPECT_EQ(picker->locatePicker()->numberOfRowsInComponent(0), 87);
    EXPECT_EQ(picker->birthdayV(), (YearAndMonthAndDay{"1940", "01", "01"}));

    // A file that yields no picker gives none.
    ui::NibRegistry::add(BirthdayPicker::kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{ui::View::create()}; });
    // The interface file yields a plain view that is no BirthdayPicker. The result is null, so
    // callers have to check it before use.
    EXPECT_FALSE(BirthdayPicker::initWithTitle("出生日期", std::weak_ptr<ui::ActionSheetDelegate>(form)));
    // The registry is shared by the whole process. Without this, later tests would be handed the
    // builder that makes no picker; with the entry gone, the next load registers the proper one.
    ui::NibRegistry::remove(BirthdayPicker::kInterfaceFileName);
}

}  // namespace
