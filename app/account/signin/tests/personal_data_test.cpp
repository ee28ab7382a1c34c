// The personal data screen: the form from the user's record, the pickers,
// the nickname, the save and its failures, signing out, the avatar change
// and the screen without a network.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/account/signin/AccountScreens.h"
#include "app/account/signin/PersonalDataViewController.h"
#include "app/account/signin/SocialSignOut.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/account/signin/tests/account_fixture.h"
#include "app/util/Util.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/ImageView.h"

using namespace account_test;

namespace {

// Drives the personal data screen with simulated taps, typing and scrolling, then checks three
// places for the result: the views, the requests that reached the test server and the values kept
// on the device. PersonalDataTest::open() signs a user in, pushes the screen over another one and
// lets its load settle, so a test starts from a finished form or a finished failure. A test then
// acts, calls finish() to let requests and animations run out, and reads the bodies recorded under
// the paths below. Texts that show during a request have to be read before finish(). SignOutTest
// and AvatarTest build on the same fixture, adding a push binding and access to the picture
// picker.
constexpr const char* kUserInfoPath = "/ucenter/user/getuserinfo";
constexpr const char* kUpdatePath = "/ucenter/user/updateuserinfo";
constexpr const char* kRenamePath = "/ucenter/user/updateuname";
constexpr const char* kAvatarPath = "/ucenter/user/avatar";
constexpr const char* kUnbindPath = "/mcenter/push/cancelbind/";

// Holds the steps the screen's tests share: opening it on a navigation stack, telling whether it
// has left that stack, and reaching a row that may lie below the visible part of the form.
class PersonalDataTest : public AccountTest {
protected:
    // The picker's settings are static, so a camera switched off in one test would still be off in
    // the next one without this reset.
    void TearDown() override {
        media::ImagePickerController::resetForTesting();
        AccountTest::TearDown();
    }

    // The screen pushed from the screen table over a first screen, as the
    // user centre pushes it, and settled.
    std::shared_ptr<PersonalDataViewController> open(const std::string& uid) {
        // The stored nickname equals the one the server returns for 20001, so for that user an
        // untouched nickname counts as unchanged. Signing in again also puts this name back after
        // an earlier round of a loop has stored another.
        signIn(uid, base::Dictionary{{"nickname", "市民小陈"}});
        // Registration comes before makeScreen(), which looks the screen up by its name.
        registerAccountScreens();
        // A screen underneath gives the pop somewhere to go: when the tested screen leaves, this
        // one becomes the top and popped() turns true.
        first = ui::ViewController::create();
        navigation = ui::NavigationController::create(first);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        auto screen = std::dynamic_pointer_cast<PersonalDataViewController>(
            ScreenTable::makeScreen("PersonalDataViewController"));
        EXPECT_TRUE(screen);
        navigation->pushViewController(screen, ui::Animated::Yes);
        // Lets the push and the record's request finish, so callers can read the form at once.
        finish();
        return screen;
    }

    // Compares identity, not type: any other controller on top counts as popped. The caller's
    // shared pointer keeps the screen alive for the comparison after the stack has dropped it.
    bool popped(const PersonalDataViewController& screen) const {
        return navigation->topViewController().get() != &screen;
    }

    // Scrolls the form until the row shows, as the user does, and taps it.
    void tapRow(PersonalDataViewController& screen, const std::string& name) {
        // Puts the keyboard away first, so that the row is tapped with no field being edited.
        ui::TextInputDriver::resign();
        auto row = ui::query::find(screen.mainView(), name);
        // A fatal assertion returns from this helper alone; the calling test goes on, so a missing
        // row can also show up as later failures there.
        ASSERT_TRUE(row) << name;
        // How far the row's bottom edge lies below the visible height. In a form 504 points high,
        // a row ending at 560 gives 56 and is scrolled up by that much; one ending at 300 gives
        // -204, which the max below turns into 0, the top of the form.
        const double hidden = row->frame().origin.y + row->frame().size.height -
                              screen.mainView()->frame().size.height;
        screen.mainView()->setContentOffset(ui::Point(0, std::max(0.0, hidden)));
        tapNamed(screen.mainView(), name);
    }
};

TEST_F(PersonalDataTest, the_form_shows_the_users_record) {
    struct Case {
        const char* uid;
        bool man, woman;
        const char* birthday;
        const char* profession;
        const char* idCard;
    };
    // One man, one woman, and one record with neither gender nor birthday. A missing birthday
    // shows as two dashes and a missing profession leaves the label's prefix alone; the runs of
    // spaces are part of the expected texts.
    const Case cases[] = {
        {"20001", true, false, "出生日期:   1988-6-15", "职  业:        企业白领", "110101198806150011"},
        {"20002", false, true, "出生日期:   1992-11-3", "职  业:        退休", ""},
        {"20003", false, false, "出生日期:   --", "职  业:        ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        // Each round signs in as another user and builds a new stack, so nothing of the earlier
        // form is reused.
        auto screen = open(c.uid);
        ASSERT_TRUE(screen->tureName());
        EXPECT_FALSE(screen->progress()->isShowing());
        EXPECT_EQ(screen->seleBtn1()->isSelected(), c.man);
        EXPECT_EQ(screen->seleBtn2()->isSelected(), c.woman);
        EXPECT_EQ(screen->BothW()->text(), c.birthday);
        EXPECT_EQ(screen->jopW()->text(), c.profession);
        EXPECT_EQ(screen->peoId()->text(), c.idCard);
        // The mobile number is read-only, and the nickname stays locked until its change button is
        // tapped.
        EXPECT_FALSE(screen->phoneNo()->isEnabled());
        EXPECT_FALSE(screen->userNie()->isEnabled());
        // Requests add up over the rounds, so the last body is the one this round's load sent.
        EXPECT_EQ(memberOf(bodiesFor(kUserInfoPath).back(), "uid"), c.uid);
    }
}

// The gender is the reply's value read as text and then as a number; the
// fields sit in their rows at 18, 18 and 20 points (from system 7).
TEST_F(PersonalDataTest, the_gender_is_read_as_a_number_and_the_fields_sit_in_their_rows) {
    // The gender is raw JSON, quotes included, so that strings, numbers and null can all be tried.
    // The last member is what an untouched save has to send back.
    struct Case {
        const char* gender;
        bool man, woman;
        const char* saved;
    };
    // A leading zero and a trailing space do not matter: "01" reads as 1 and "2 " as 2. A value
    // outside the two genders, such as 3, and null select neither button and go out as 0.
    const Case cases[] = {
        {R"("01")", true, false, "1"},
        {"2", false, true, "2"},
        {R"("2 ")", false, true, "2"},
        {R"("3")", false, false, "0"},
        {"null", false, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gender);
        // Replaces the server's answer for this path before the screen opens, since the load
        // starts with the opening. The record carries only a name and a gender, and the form is
        // still built from it.
        server.route("host.old", "POST", kUserInfoPath,
                     backend::Reply::json(std::string(R"({"errorCode":0,"errorMsg":"","data":{"uname":"市民小陈",)") +
                                          R"("gender":)" + c.gender + "}}"));
        auto screen = open("20001");
        ASSERT_TRUE(screen->seleBtn1());
        EXPECT_EQ(screen->seleBtn1()->isSelected(), c.man);
        EXPECT_EQ(screen->seleBtn2()->isSelected(), c.woman);
        // The number the screen holds and the text it sends are checked against the same expected
        // value.
        EXPECT_EQ(screen->isMan_or_woman(), std::stoi(c.saved));
        EXPECT_EQ(screen->tureName()->frame(), ui::Rect(100, 158, 200, 35));
        EXPECT_EQ(screen->phoneNo()->frame(), ui::Rect(100, 228, 200, 35));
        EXPECT_EQ(screen->peoId()->frame(), ui::Rect(100, 440, 200, 35));
        tapRow(*screen, "sure");
        finish();
        ASSERT_FALSE(bodiesFor(kUpdatePath).empty());
        EXPECT_EQ(memberOf(bodiesFor(kUpdatePath).back(), "gender"), c.saved);
    }
}

TEST_F(PersonalDataTest, a_refused_load_shows_the_error_panel_and_no_form) {
    // The server refuses this user. The form's fields are made from a loaded record, so the legal
    // name field is still null here.
    auto screen = open("99999");
    EXPECT_EQ(screen->errorMessage(), "用户不存在");
    EXPECT_FALSE(screen->tureName());
    EXPECT_FALSE(screen->progress()->isShowing());
}

TEST_F(PersonalDataTest, without_a_network_it_shows_the_picture_and_sends_nothing) {
    // Set before opening, because the screen consults the network state when it starts its load.
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    auto screen = open("20001");
    EXPECT_TRUE(ui::query::find(screen->view(), "noNetwork"));
    EXPECT_FALSE(screen->tureName());
    EXPECT_TRUE(requestsFor(kUserInfoPath).empty());
}

TEST_F(PersonalDataTest, an_untouched_save_sends_the_record_back_and_pops_with_the_toast) {
    auto screen = open("20003");
    tapRow(*screen, "sure");
    // Read before finish(): the text belongs to the time the request is under way, and the screen
    // is gone once it succeeds.
    EXPECT_EQ(screen->progress()->labelText(), "正在上传数据...");
    finish();
    const auto bodies = bodiesFor(kUpdatePath);
    ASSERT_EQ(bodies.size(), 1u);
    const base::Dictionary& body = bodies[0];
    EXPECT_EQ(memberOf(body, "uid"), "20003");
    EXPECT_EQ(memberOf(body, "mobile"), "13700137000");
    EXPECT_EQ(memberOf(body, "realname"), "周强");
    EXPECT_EQ(memberOf(body, "gender"), "0");
    // A missing birthday goes out as three empty strings, not as the dashes its label shows.
    EXPECT_EQ(memberOf(body, "byear"), "");
    EXPECT_EQ(memberOf(body, "bmonth"), "");
    EXPECT_EQ(memberOf(body, "bday"), "");
    EXPECT_EQ(memberOf(body, "idcard"), "");
    // This user's profession label shows no name, yet an id is sent: the id is kept apart from the
    // label's text.
    EXPECT_EQ(memberOf(body, "vocationid"), "12");
    // Checks only that a signature is sent, not its value.
    EXPECT_NE(memberOf(body, "sign"), "<missing>");
    EXPECT_EQ(sdk::Toast::lastText(), "修改个人信息成功");
    EXPECT_TRUE(popped(*screen));
}

TEST_F(PersonalDataTest, the_save_sends_the_chosen_gender_birthday_profession_and_typed_fields) {
    auto screen = open("20001");
    tapRow(*screen, "woman");
    // Typing adds to the field's text, so the name sent below ends in the new character; setText()
    // on the next line replaces the whole text.
    ui::TextInputDriver::type(screen->tureName(), "二");
    screen->peoId()->setText("");

    tapRow(*screen, "birthdayRow");
    ASSERT_TRUE(screen->birthdayPicker());
    // Keeps hold of the first picker, so a second one made by the repeated action would be
    // noticed.
    auto picker = screen->birthdayPicker();
    // The row's action again while the picker is up does nothing.
    screen->selectBirthday(*ui::query::find<ui::Button>(screen->mainView(), "birthdayRow"));
    EXPECT_EQ(screen->birthdayPicker(), picker);
    // The row comes first and the column second, as in the profession picker's call further down.
    ASSERT_TRUE(picker->locatePicker()->userSelectRow(2, 0));
    // Read back from the picker, so the test does not depend on which date the row stands for, and
    // taken as a copy before confirming closes the picker.
    const YearAndMonthAndDay chosen = picker->birthdayV();
    // Confirms the choice. Until then the form's field keeps its old date, as the cancelled case
    // shows.
    picker->locate();
    finish();
    EXPECT_FALSE(screen->is_show_picker());
    // A chosen date is written with a full-width colon and no padding, unlike the loaded one,
    // which has an ASCII colon followed by spaces.
    EXPECT_EQ(screen->BothW()->text(), "出生日期：" + chosen.year + "-" + chosen.month + "-" + chosen.day);

    tapRow(*screen, "professionRow");
    // Each row is a centred bold 20-point label that shrinks to fit, down to 8.
    auto row = std::dynamic_pointer_cast<ui::Label>(screen->viewForRow(*screen->pickerView_pro(), 4, 0, nullptr));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), "医生");
    EXPECT_EQ(row->font(), ui::Font::boldSystemFontOfSize(20));
    EXPECT_EQ(row->textAlignment(), ui::TextAlignment::Center);
    EXPECT_TRUE(row->adjustsFontSizeToFitWidth());
    EXPECT_EQ(row->minimumFontSize(), 8);
    // Rows count from 0 and the ids sent from 1: row 4 is stored as "5", which is checked below
    // and again in the saved body.
    ASSERT_TRUE(screen->pickerView_pro()->userSelectRow(4, 0));
    tapNamed(screen->profession(), "professionConfirm");
    finish();
    // One space fewer after the colon than in the label the load writes, so the two texts cannot
    // share one constant.
    EXPECT_EQ(screen->jopW()->text(), "职  业:       医生");
    // A second opening adds a fresh bar and picker over the earlier ones, so
    // the picker starts at its first row again.
    tapRow(*screen, "professionRow");
    EXPECT_EQ(screen->pickerView_pro()->selectedRowInComponent(0), 0);
    const auto& layers = screen->profession()->subviews();
    // Two openings with a bar and a picker each: indices 0 and 1 belong to the first, 2 and 3 to
    // the second.
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers.back(), screen->pickerView_pro());
    // Searches from the second bar, because the first one, still underneath, has a button of the
    // same name.
    tapNamed(layers[2], "professionBack");
    finish();
    // Going back keeps the confirmed profession, although the new picker stands at its first row.
    EXPECT_EQ(screen->str_profession(), "5");

    tapRow(*screen, "sure");
    finish();
    const auto bodies = bodiesFor(kUpdatePath);
    // None of the pickers' confirmations sends anything on its own; the choices travel together in
    // this one save.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(memberOf(bodies[0], "gender"), "2");
    EXPECT_EQ(memberOf(bodies[0], "realname"), "陈明二");
    EXPECT_EQ(memberOf(bodies[0], "idcard"), "");
    EXPECT_EQ(memberOf(bodies[0], "byear"), chosen.year);
    EXPECT_EQ(memberOf(bodies[0], "bmonth"), chosen.month);
    EXPECT_EQ(memberOf(bodies[0], "bday"), chosen.day);
    EXPECT_EQ(memberOf(bodies[0], "vocationid"), "5");
}

TEST_F(PersonalDataTest, a_cancelled_birthday_keeps_the_field) {
    auto screen = open("20001");
    tapRow(*screen, "birthdayRow");
    // Turning the wheel changes the picker alone; without a confirmation the date must not reach
    // the form or the values a save would send.
    ASSERT_TRUE(screen->birthdayPicker()->locatePicker()->userSelectRow(3, 0));
    screen->birthdayPicker()->cancel();
    finish();
    EXPECT_EQ(screen->BothW()->text(), "出生日期:   1988-6-15");
    EXPECT_EQ(screen->year(), "1988");
    EXPECT_FALSE(screen->is_show_picker());
}

TEST_F(PersonalDataTest, save_failures_show_the_reason) {
    // "errorCode" 1 ends the screen, with its message; any other refusal
    // shows the error panel and keeps the form as typed.
    auto screen = open("20001");
    // Set without typing, as a number the server will refuse.
    screen->peoId()->setText("123");
    tapRow(*screen, "sure");
    finish();
    EXPECT_EQ(screen->errorMessage(), "身份证号不正确");
    EXPECT_FALSE(popped(*screen));
    EXPECT_EQ(screen->peoId()->text(), "123");
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    // The panel is answered.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
    finish();

    // This name makes the server answer with the code that ends the screen. The form that outlived
    // the first refusal is now popped, and the reason appears as a toast, because a panel would go
    // with the screen.
    screen->tureName()->setText("过期");
    // Emptied so that the refusal of the ID card does not come first again.
    screen->peoId()->setText("");
    tapRow(*screen, "sure");
    finish();
    EXPECT_EQ(sdk::Toast::shownTexts(), std::vector<std::string>{"登录已过期"});
    EXPECT_TRUE(popped(*screen));
}

TEST_F(PersonalDataTest, the_nickname_is_sent_only_when_changed_and_stored_on_success) {
    auto screen = open("20001");
    // The field holds the stored nickname: confirming sends nothing.
    tapNamed(screen->mainView(), "change_userName");
    EXPECT_TRUE(screen->is_edit());
    EXPECT_TRUE(screen->userNie()->isEnabled());
    tapNamed(screen->mainView(), "change_userName");
    finish();
    EXPECT_FALSE(screen->is_edit());
    EXPECT_FALSE(screen->userNie()->isEnabled());
    EXPECT_TRUE(requestsFor(kRenamePath).empty());

    // A refused name changes nothing stored.
    tapNamed(screen->mainView(), "change_userName");
    screen->userNie()->setText("已有的名字");
    tapNamed(screen->mainView(), "change_userName");
    // The progress text is there only while the rename is on its way, so it is read before
    // finish().
    EXPECT_EQ(screen->progress()->labelText(), "正在修改昵称...");
    finish();
    EXPECT_FALSE(screen->progress()->isShowing());
    // The stored name may change only after the server has accepted the new one; otherwise the
    // device would show a name the server does not have.
    EXPECT_EQ(*recordFile().findString("nickname"), "市民小陈");
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());

    tapNamed(screen->mainView(), "change_userName");
    screen->userNie()->setText("新名字");
    tapNamed(screen->mainView(), "change_userName");
    finish();
    const auto bodies = bodiesFor(kRenamePath);
    // One body for the refused name and one for the accepted one; the untouched confirmation added
    // none, so index 1 is the accepted name.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(memberOf(bodies[1], "uname"), "新名字");
    EXPECT_EQ(memberOf(bodies[1], "uid"), "20001");
    EXPECT_EQ(sdk::Toast::lastText(), "修改昵称成功");
    EXPECT_EQ(*recordFile().findString("nickname"), "新名字");
    EXPECT_EQ(screen->userNie()->text(), "新名字");
}

// The field starts with the server's name, not the one kept on the device:
// when the two differ, confirming the untouched field sends the server's.
// The typed change's range counts characters of the nickname, so the
// background is laid out for the text the change leaves, between whole
// Chinese characters.
TEST_F(PersonalDataTest, a_typed_change_lays_the_nickname_background_out_for_the_text_it_leaves) {
    auto screen = open("20001");
    ASSERT_EQ(screen->userNie()->text(), "市民小陈");
    // Each range is a start and a length. {1, 2} takes out the two middle characters and puts W in
    // their place, and {3, 9} runs past the end and is cut there, leaving three. Counted in UTF-8
    // bytes, where each of these characters takes three, the same ranges would split them.
    const struct {
        base::Range range;
        const char* replacement;
        const char* leaves;
    } cases[] = {
        {{4, 0}, "A", "市民小陈A"},
        {{1, 2}, "W", "市W陈"},
        {{0, 1}, "", "民小陈"},
        {{3, 9}, "", "市民小"},
    };
    const ui::TextField& field = *screen->userNie();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaves);
        // Calls the delegate method directly and leaves the field's text alone, so every case
        // starts from the same four characters.
        EXPECT_TRUE(screen->shouldChangeCharactersInRange(*screen->userNie(), c.range, c.replacement));
        // The background is as wide as the text, but never wider than the field, so a long
        // nickname cannot push it out.
        const double width =
            std::min(ui::TextMetrics::sizeWithFont(c.leaves, field.font()).width, field.frame().size.width);
        EXPECT_DOUBLE_EQ(screen->userNieBg()->frame().size.width, width);
    }
}

TEST_F(PersonalDataTest, an_untouched_nickname_is_sent_when_the_kept_one_differs) {
    auto screen = open("20001");
    // Changed after the load, so the kept name differs from the untouched field. The comparison at
    // the confirmation is with the name kept at that moment, not with the text the editing began
    // with.
    Util::setPersonalInfoValue(base::Value(std::string("旧名字")), "nickname");
    ASSERT_EQ(screen->userNie()->text(), "市民小陈");
    tapNamed(screen->mainView(), "change_userName");
    tapNamed(screen->mainView(), "change_userName");
    finish();
    const auto bodies = bodiesFor(kRenamePath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(memberOf(bodies[0], "uname"), "市民小陈");
    // After success the kept name is the one that was sent, so the two agree again.
    EXPECT_EQ(*recordFile().findString("nickname"), "市民小陈");
}

// The legal name and the ID card slide the form up to stay above the
// keyboard; Return in the ID card, a row's tap and a scroll that comes to
// rest put it back under the title bar and put the keyboard away.
TEST_F(PersonalDataTest, the_form_slides_up_while_a_low_field_is_edited_and_back_when_done) {
    auto screen = open("20001");
    const double viewHeight = screen->view()->bounds().size.height;
    // The form's place when nothing is edited: 50 points down and 504 high. It is the frame every
    // way of ending the editing must restore.
    const ui::Rect rest(0, 50, 320, 568 - 64);
    // Runs the clock for the slide, then reads the frame, so the comparisons see where the form
    // ends up and not a point along the way.
    auto settled = [&] {
        loop.advance(0.3);
        return screen->mainView()->frame();
    };

    ASSERT_TRUE(ui::TextInputDriver::focus(screen->tureName()));
    EXPECT_TRUE(screen->now_is_edit());
    // The legal name lifts the form to -100 at the view's full height. The ID card, which sits
    // lower, lifts it to -180 with 44 points less height.
    EXPECT_EQ(settled(), ui::Rect(0, -100, 320, viewHeight));
    // Return hands on to the read-only mobile field, which takes nothing:
    // the editing ends and the form stays where it is.
    ui::TextInputDriver::pressReturn();
    EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
    EXPECT_EQ(settled(), ui::Rect(0, -100, 320, viewHeight));
    // The birthday row puts the form back first.
    screen->selectBirthday(*ui::query::find<ui::Button>(screen->mainView(), "birthdayRow"));
    EXPECT_FALSE(screen->now_is_edit());
    EXPECT_EQ(settled(), rest);
    ASSERT_TRUE(screen->birthdayPicker());
    screen->birthdayPicker()->cancel();
    finish();

    ASSERT_TRUE(ui::TextInputDriver::focus(screen->peoId()));
    EXPECT_EQ(settled(), ui::Rect(0, -180, 320, viewHeight - 44));
    ui::TextInputDriver::pressReturn();
    EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
    EXPECT_FALSE(screen->now_is_edit());
    EXPECT_EQ(settled(), rest);

    ASSERT_TRUE(ui::TextInputDriver::focus(screen->peoId()));
    // A flick: the form glides on and comes to rest.
    ui::ScrollDriver::drag(screen->mainView(), ui::Point(0, 40), 5, ui::Point(0, 400));
    // Longer than the usual settling time, because the form is put back when the glide stops, not
    // when the finger lifts.
    finish(3.0);
    EXPECT_EQ(ui::TextInputDriver::current(), nullptr);
    EXPECT_FALSE(screen->now_is_edit());
    EXPECT_EQ(screen->mainView()->frame(), rest);

    // The form cannot be pulled below its top.
    screen->mainView()->setContentOffset(ui::Point(0, -30));
    EXPECT_EQ(screen->mainView()->contentOffset(), ui::Point(0, 0));
}

// A code other than 0 ends the change silently; a code that is missing or
// null leaves it to the message.
TEST_F(PersonalDataTest, the_nickname_reply_is_read_by_its_code_then_its_message) {
    struct Case {
        const char* reply;
        bool stored;
        const char* panel;  // nullptr: no error panel
    };
    // An empty message with a null, missing or textual zero code counts as success. With a null
    // code, a message counts as a refusal and is shown. Code 3 fails without a panel or a toast,
    // so the unchanged stored name is the visible result.
    const Case cases[] = {
        {R"({"errorCode":null,"errorMsg":""})", true, nullptr},
        {R"({"errorMsg":""})", true, nullptr},
        {R"({"errorCode":"0","errorMsg":""})", true, nullptr},
        {R"({"errorCode":null,"errorMsg":"昵称不可用"})", false, "昵称不可用"},
        {R"({"errorCode":3,"errorMsg":""})", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        server.route("host.old", "POST", kRenamePath, backend::Reply::json(c.reply));
        // The record of shown toasts outlives a round; without clearing it, an earlier success
        // would be counted in a round that expects none.
        sdk::Toast::clearRecord();
        auto screen = open("20001");
        tapNamed(screen->mainView(), "change_userName");
        screen->userNie()->setText("新名字");
        tapNamed(screen->mainView(), "change_userName");
        finish();
        EXPECT_FALSE(screen->progress()->isShowing());
        EXPECT_EQ(*recordFile().findString("nickname"), c.stored ? "新名字" : "市民小陈");
        EXPECT_EQ(sdk::Toast::shownTexts(), c.stored ? std::vector<std::string>{"修改昵称成功"}
                                                     : std::vector<std::string>{});
        // An empty optional stands for no panel at all, which differs from a panel with an empty
        // message.
        EXPECT_EQ(screen->errorMessage(), c.panel ? std::optional<std::string>(c.panel) : std::nullopt);
        // Answers the panel, so the next round does not start with it still up.
        if (screen->errorView()) {
            ASSERT_TRUE(ui::TouchDriver::tap(*screen->errorView()->btn_ok()));
            finish();
        }
    }
}

// Adds the push service's identity, which signing out has to release on the server. A test that
// leaves out bindPushService() covers a device with nothing to release.
class SignOutTest : public PersonalDataTest {
protected:
    // The ids set here are the ones the unbinding request must carry, so "push-user" turns up
    // again as its user_id. The binding's own reply is ignored.
    static void bindPushService() {
        sdk::ChannelPushService::registerChannel(base::Value(), "api-key", sdk::kChannelPushModeDevelopment);
        sdk::ChannelPushService::registerDeviceToken(base::toData("device-token"));
        sdk::ChannelPushService::setBindIds("push-user", "push-channel");
        sdk::ChannelPushService::bindChannel([](const base::Dictionary&) {});
    }
};

TEST_F(SignOutTest, cancel_keeps_the_user_and_confirm_signs_out_unbinds_and_pops) {
    bindPushService();
    // The step the application installs to unbind the social accounts.
    int socialSignOuts = 0;
    // The sum checks both the count and the order. A call after the user is gone adds 1, a call
    // while the user is still signed in adds 100, and two late calls make 2, so exactly 1 means
    // once and after the sign-out.
    SocialSignOut::install([&] { socialSignOuts += InforResource::getPersonalInfo() ? 100 : 1; });
    auto screen = open("20001");
    // The value comes first and the key second; the password is read back by its key below.
    InforResource::setSecretValue("digest", "password");
    // Planted so that the sign-out has a cached record to remove; cachedUserInfo() tells whether
    // it did.
    fnd::UserDefaults::standardUserDefaults()->setObject(base::Value(base::Dictionary{{"uname", "x"}}),
                                                         "user_info_Detail");
    tapNamed(screen->view(), "signOut");
    ASSERT_TRUE(ui::AlertDriver::top());
    EXPECT_EQ(ui::AlertDriver::top()->message, "是否退出登录?");
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    finish();
    EXPECT_TRUE(InforResource::getPersonalInfo());
    EXPECT_FALSE(popped(*screen));

    tapNamed(screen->view(), "signOut");
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    finish();
    EXPECT_FALSE(InforResource::getPersonalInfo());
    EXPECT_FALSE(InforResource::secretValue("password"));
    EXPECT_FALSE(cachedUserInfo());
    EXPECT_TRUE(popped(*screen));
    EXPECT_EQ(socialSignOuts, 1) << "once, after the user was signed out; not on cancel";
    // The installed step refers to a local counter, so it has to be taken out before this test
    // returns.
    SocialSignOut::install(nullptr);
    const auto unbinds = bodiesFor(kUnbindPath);
    ASSERT_EQ(unbinds.size(), 1u);
    EXPECT_EQ(memberOf(unbinds[0], "user_id"), "push-user");
    // The request still names the user, although the record on the device has been removed by now.
    EXPECT_EQ(memberOf(unbinds[0], "uid"), "20001");
}

TEST_F(SignOutTest, on_a_full_disk_with_a_password_kept_it_says_so_keeps_the_screen_and_works_once_there_is_space) {
    bindPushService();
    auto screen = open("20001");
    InforResource::setSecretValue("digest", "password");
    fnd::UserDefaults::standardUserDefaults()->setObject(base::Value(base::Dictionary{{"uname", "x"}}),
                                                         "user_info_Detail");
    // The question is raised while there is still space, so that only the confirmed sign-out meets
    // the full disk.
    tapNamed(screen->view(), "signOut");
    {
        // The disk is full until the end of this block. finish() is inside it, so the whole
        // attempt runs without space.
        fnd::testing::FullDisk full;
        ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
        finish();
    }
    ASSERT_TRUE(ui::AlertDriver::top());
    EXPECT_EQ(ui::AlertDriver::top()->message, InforResource::kSignOutFailedMessage);
    // A sign-out that cannot be written down must leave everything as it was. Unbinding or
    // clearing the cache before that was known would leave a signed-in user without push messages
    // or offline data.
    EXPECT_EQ(InforResource::signedInUserId(), "20001");
    EXPECT_FALSE(popped(*screen));
    EXPECT_TRUE(requestsFor(kUnbindPath).empty()) << "the push identity stays with the user";
    EXPECT_TRUE(cachedUserInfo()) << "the signed-in user's offline copy stays";
    // Answers the failure message, so the screen can be used for the second attempt.
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    finish();

    tapNamed(screen->view(), "signOut");
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    finish();
    EXPECT_FALSE(InforResource::getPersonalInfo());
    EXPECT_FALSE(InforResource::secretValue("password"));
    EXPECT_TRUE(popped(*screen));
}

TEST_F(SignOutTest, without_a_push_user_id_nothing_is_unbound) {
    auto screen = open("20001");
    tapNamed(screen->view(), "signOut");
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    finish();
    EXPECT_FALSE(InforResource::getPersonalInfo());
    EXPECT_TRUE(requestsFor(kUnbindPath).empty());
    EXPECT_TRUE(popped(*screen));
}

// Adds what the picture tests need: the panel opened from the avatar, the picker it presents and
// the file the chosen picture is kept in.
class AvatarTest : public PersonalDataTest {
protected:
    // Looks on the screen first and then on the navigation controller, as either may be the one
    // presenting. Gives null when nothing is presented or when it is something other than a
    // picker.
    std::shared_ptr<media::ImagePickerController> presentedPicker(PersonalDataViewController& screen) {
        auto presented = screen.presentedViewController();
        return std::dynamic_pointer_cast<media::ImagePickerController>(presented ? presented
                                                                               : navigation->presentedViewController());
    }
    // A fixed name, so each new choice overwrites the one before.
    static std::string avatarFile() {
        return fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), "currentImage.png");
    }
    void openPanel(PersonalDataViewController& screen) {
        ASSERT_TRUE(ui::TouchDriver::tap(*screen.headI()));
        // Runs the clock for exactly the slide's length, so the panel is in its final place when
        // its rows are tapped.
        loop.advance(PersonalDataViewController::kPanelSlideSeconds);
    }
};

TEST_F(AvatarTest, the_panel_opens_over_a_dim_layer_and_cancel_closes_it) {
    auto screen = open("20001");
    const double height = screen->view()->bounds().size.height;
    openPanel(*screen);
    ASSERT_TRUE(screen->middleView());
    // Open, the panel's 190 points stand on the view's bottom edge; in a view 568 high its top is
    // at 378. Closed, its top is at the full height, just out of sight.
    EXPECT_EQ(screen->changeHeadView()->frame().origin.y, height - 190);
    tapNamed(screen->changeHeadView(), "cancelRow");
    finish();
    EXPECT_FALSE(screen->middleView());
    EXPECT_EQ(screen->changeHeadView()->frame().origin.y, height);
}

TEST_F(AvatarTest, without_a_camera_the_camera_row_does_nothing) {
    media::ImagePickerController::setSourceTypeAvailable(media::ImagePickerSourceType::Camera, false);
    auto screen = open("20001");
    openPanel(*screen);
    tapNamed(screen->changeHeadView(), "cameraRow");
    finish();
    EXPECT_FALSE(presentedPicker(*screen));
    // The panel stays open, so the user can still choose the library or cancel.
    EXPECT_TRUE(screen->middleView());
}

TEST_F(AvatarTest, a_cancelled_picker_closes_the_panel_and_writes_nothing) {
    // Removes a file left by an earlier run, which would otherwise look like one written by the
    // cancelled picker.
    fnd::FileManager::defaultManager().removeItemAtPath(avatarFile());
    auto screen = open("20001");
    openPanel(*screen);
    tapNamed(screen->changeHeadView(), "libraryRow");
    finish();
    auto picker = presentedPicker(*screen);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(media::ImagePickerDriver(picker).cancel());
    finish();
    EXPECT_FALSE(presentedPicker(*screen));
    EXPECT_FALSE(screen->middleView());
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(avatarFile()));
    EXPECT_TRUE(requestsFor(kAvatarPath).empty());
}

TEST_F(AvatarTest, a_view_loaded_again_under_the_picker_opens_the_profession_picker_in_its_own_view) {
    auto screen = open("20001");
    // Opened and closed once, so the screen has already made its profession views when the view
    // they sit in is dropped.
    tapRow(*screen, "professionRow");
    tapNamed(screen->profession(), "professionBack");
    finish();
    // The photo library covers the screen, whose view goes at a memory
    // warning.
    screen->mainView()->setContentOffset(ui::Point(0, 0));
    openPanel(*screen);
    tapNamed(screen->changeHeadView(), "libraryRow");
    finish();
    auto picker = presentedPicker(*screen);
    ASSERT_TRUE(picker);
    ui::ViewController::simulateMemoryWarning();
    // Proves that the view really went; otherwise the rest of the test would pass without
    // reloading anything.
    ASSERT_FALSE(screen->isViewLoaded());
    ASSERT_TRUE(media::ImagePickerDriver(picker).cancel());
    finish();
    ASSERT_TRUE(screen->isViewLoaded());

    tapRow(*screen, "professionRow");
    ASSERT_TRUE(screen->profession());
    // A container kept from the dropped view would not be inside the new one, and the picker would
    // open where nobody sees it.
    EXPECT_TRUE(screen->profession()->isDescendantOfView(screen->view().get()));
    // A container reused from before would hold four layers, counting the pair from the first
    // opening.
    EXPECT_EQ(screen->profession()->subviews().size(), 2u) << "one bar and one picker";
    ASSERT_TRUE(screen->pickerView_pro()->userSelectRow(4, 0));
    tapNamed(screen->profession(), "professionConfirm");
    finish();
    EXPECT_EQ(screen->jopW()->text(), "职  业:       医生");
}

TEST_F(AvatarTest, a_picked_picture_is_kept_shown_and_uploaded_scaled) {
    auto screen = open("20001");
    // Two rounds, because both write the same file name: the second shows whether the new picture
    // really takes the first one's place.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        openPanel(*screen);
        tapNamed(screen->changeHeadView(), round == 1 ? "cameraRow" : "libraryRow");
        finish();
        auto picker = presentedPicker(*screen);
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->allowsEditing());
        // The edited picture differs in size from the 1000-pixel original, and from round to
        // round, so the widths below tell which picture was used.
        const int side = round == 1 ? 800 : 400;
        ASSERT_TRUE(media::ImagePickerDriver(picker).pickImage(ui::Image::filled(1000, 1000, ui::Color::redColor()),
                                                               ui::Image::filled(side, side, ui::Color::blueColor())));
        EXPECT_EQ(screen->progress()->labelText(), "正在上传头像...");
        finish();
        EXPECT_FALSE(presentedPicker(*screen));
        EXPECT_FALSE(screen->middleView());

        // The kept file is JPEG whatever its name says.
        const auto kept = fnd::dataWithContentsOfFile(avatarFile());
        ASSERT_TRUE(kept);
        const std::string bytes(kept->begin(), kept->end());
        // The two bytes that open every JPEG stream.
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
        ASSERT_TRUE(screen->headI()->image());
        // In the second round an image cached under the unchanged file name would still be 800
        // wide instead of 400.
        EXPECT_EQ(screen->headI()->image()->pixelWidth(), side);

        const auto uploads = requestsFor(kAvatarPath);
        ASSERT_EQ(uploads.size(), static_cast<std::size_t>(round));
        const auto parts = uploads.back().multipartParts();
        ASSERT_TRUE(parts);
        // The parts are compared by position, so their order counts as well as their content.
        ASSERT_EQ(parts->size(), 3u);
        EXPECT_EQ((*parts)[0].name, "uid");
        EXPECT_EQ((*parts)[0].data, "20001");
        EXPECT_EQ((*parts)[1].name, "sign");
        EXPECT_EQ((*parts)[2].name, "imgFile");
        EXPECT_EQ((*parts)[2].filename, "image.jpg");
        EXPECT_EQ((*parts)[2].contentType, "image/jpeg");
        auto uploaded = ui::Image::imageWithData((*parts)[2].data);
        ASSERT_TRUE(uploaded);
        // The cast drops any fraction, so the uploaded width is the scaled side rounded down.
        EXPECT_EQ(uploaded->pixelWidth(), static_cast<int>(side * PersonalDataViewController::kUploadScale));
        EXPECT_EQ(sdk::Toast::lastText(), "修改头像成功");
    }
}

TEST_F(AvatarTest, a_picture_tapped_in_the_librarys_grid_becomes_the_avatar_and_is_uploaded) {
    // The first of the sample photos the application's bundle ships.
    const auto sample = ui::Image::imageWithContentsOfFile(std::string(QV_RESOURCES_DIR) + "/SamplePhotos/photo-01.png");
    ASSERT_TRUE(sample);
    auto screen = open("20001");
    openPanel(*screen);
    tapNamed(screen->changeHeadView(), "libraryRow");
    finish();
    auto picker = presentedPicker(*screen);
    ASSERT_TRUE(picker);
    // Finds the first item in the grid, which should be the sample photo loaded above; the widths
    // are compared further down.
    auto photo = ui::query::find(picker->view(), "pickerItem");
    ASSERT_TRUE(photo);
    ASSERT_TRUE(ui::TouchDriver::tap(*photo));
    finish();
    EXPECT_FALSE(presentedPicker(*screen));
    ASSERT_TRUE(screen->headI()->image());
    EXPECT_EQ(screen->headI()->image()->pixelWidth(), sample->pixelWidth());
    EXPECT_EQ(requestsFor(kAvatarPath).size(), 1u);
}

// A picture that cannot be kept (a full disk) ends the change: the file
// would still hold the earlier choice, which must not be shown or sent as
// the new one.
TEST_F(AvatarTest, a_picture_that_cannot_be_kept_is_neither_shown_nor_uploaded) {
    auto screen = open("20001");
    openPanel(*screen);
    tapNamed(screen->changeHeadView(), "libraryRow");
    finish();
    // A first change that succeeds, so the file and the avatar hold a 300-pixel picture which the
    // failed one could be confused with.
    ASSERT_TRUE(media::ImagePickerDriver(presentedPicker(*screen))
                    .pickImage(ui::Image::filled(300, 300, ui::Color::blueColor())));
    finish();
    ASSERT_EQ(requestsFor(kAvatarPath).size(), 1u);

    openPanel(*screen);
    tapNamed(screen->changeHeadView(), "libraryRow");
    finish();
    auto picker = presentedPicker(*screen);
    ASSERT_TRUE(picker);
    {
        fnd::testing::FullDisk full;
        // The space is back before finish() runs, so the failing write has to happen within this
        // call.
        ASSERT_TRUE(media::ImagePickerDriver(picker).pickImage(ui::Image::filled(200, 200, ui::Color::greenColor())));
    }
    finish();
    EXPECT_FALSE(presentedPicker(*screen));
    EXPECT_FALSE(screen->middleView());
    EXPECT_FALSE(screen->progress()->isShowing());
    // Still the first picture and still one upload: the 200-pixel one has left no trace.
    EXPECT_EQ(screen->headI()->image()->pixelWidth(), 300);
    EXPECT_EQ(requestsFor(kAvatarPath).size(), 1u);
}

TEST_F(AvatarTest, a_failed_upload_shows_the_panel_and_keeps_the_new_picture) {
    auto screen = open("20001");
    // Stopped after the form has loaded, so it is the upload that fails and not the opening.
    server.stop();
    openPanel(*screen);
    tapNamed(screen->changeHeadView(), "libraryRow");
    finish();
    ASSERT_TRUE(media::ImagePickerDriver(presentedPicker(*screen))
                    .pickImage(ui::Image::filled(200, 200, ui::Color::greenColor())));
    finish();
    // A panel with an empty message: a connection that fails has no text from the server to show.
    EXPECT_EQ(screen->errorMessage(), "");
    // The picture is shown from the kept file, so a failed upload does not take it back.
    EXPECT_EQ(screen->headI()->image()->pixelWidth(), 200);
    EXPECT_FALSE(popped(*screen));
}

}  // namespace
