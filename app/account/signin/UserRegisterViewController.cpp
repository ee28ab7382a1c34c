/*
 * Builds the registration form and carries it from input to a stored sign-in. The views are
 * created in viewDidLoad, and the other methods use them without a null check, so the view must be
 * loaded before any action runs. A tap on the register button goes through firstFailedCheck, then
 * to a detached thread that sends copies of the fields, and comes back to registerAnswered on the
 * main thread. The birthday and the sex do not come from typing: the picker fills one, and two
 * linked buttons keep the other in isManOrWoman_. Scrolling and keyboard handling share
 * moveScrollView, which shifts the form or returns it to rest.
 */
#include "app/account/signin/UserRegisterViewController.h"

#include <algorithm>

#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/SignInRecord.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/network/CheckNetwork.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/RegularExpression.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kFormTitle = "设置密码";
// The back button's picture, in both states.
constexpr const char* kBackImage = "btn_back_white_on";
constexpr const char* kPasswordHint = "注：请输入8-20位由数字、字符（字母或符号）混合而成的密码。";
constexpr double kFormRowHeight = 45;
// The form's position while the repeated password is edited; account_frame::formTop() is the rest
// position it returns to.
constexpr double kEditingRepeatTop = -14;

// The unsigned char parameter matters: isdigit and isalpha are undefined for negative values,
// which the bytes of non-ASCII text can give where char is signed. Empty text yields true, as
// std::all_of does on an empty range.
bool allCharactersAre(const std::string& text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

}  // namespace

// Uses new because std::make_shared cannot reach the protected constructor. The instance has to be
// owned by a shared_ptr from the start, since sharedFromThis is used while the form is built.
std::shared_ptr<UserRegisterViewController> UserRegisterViewController::init() {
    return std::shared_ptr<UserRegisterViewController>(new UserRegisterViewController());
}

// The pattern settles length and alphabet, and the two exclusions force a mixture. "abcd1234"
// passes; "12345678" and "abcdefgh" match the pattern but are each turned down by one exclusion;
// "abc123" already fails the pattern with 6 characters.
bool UserRegisterViewController::passwordFollowsRule(const std::string& password) {
    return fnd::textMatchesPattern(password, kPasswordPattern) && !allCharactersAre(password, isdigit) &&
           !allCharactersAre(password, isalpha);
}

// ---- the views ----

void UserRegisterViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    view()->setBackgroundColor(ui::Color::grey255(239));
    // The form goes in before the status bar strip and the title bar, so that these lie over it
    // when it scrolls.
    buildForm();
    account_frame::addStatusBarStrip(*view());
    auto backButton = account_frame::buildTitleBar(*view(), kFormTitle, kBackImage);
    backButton->setBackgroundImage(ui::Image::imageNamed(kBackImage), ui::ControlState::Highlighted);
    backButton->addTarget(sharedFromThis<UserRegisterViewController>(), &UserRegisterViewController::back,
                          ui::ControlEvent::TouchUpInside);
}

void UserRegisterViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear; both must pass the same name for the page
    // view to be closed.
    sdk::AppAnalytics::beginLogPageView(className());
}

void UserRegisterViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void UserRegisterViewController::buildForm() {
    auto self = sharedFromThis<UserRegisterViewController>();
    const double width = kit::screenWidth();
    // Has to come first: the row helpers below add their views to scrollView_.
    scrollView_ = account_frame::addFormScrollView(*view(), std::weak_ptr<ui::ScrollViewDelegate>(self));

    userT_ = addRow(0, "昵    称:");
    userT_->setName("userT");
    userT_->setReturnKeyType(ui::ReturnKeyType::Next);

    birthdayT_ = addRow(1, "生    日:");
    birthdayT_->setName("birthdayT");
    // The field only displays the date. Touches go to the clear button laid over the whole row,
    // which opens the picker instead of a keyboard.
    birthdayT_->setUserInteractionEnabled(false);
    auto birthdayRow = ui::Button::create(ui::Rect(0, kFormRowHeight, width, kFormRowHeight));
    birthdayRow->setName("birthdayRow");
    birthdayRow->setBackgroundColor(ui::Color::clearColor());
    birthdayRow->addTarget(self, &UserRegisterViewController::openPicker, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(birthdayRow);

    addRowLabel(2, "性    别:");
    // Both sex buttons are 45 wide. On a 320 point screen this one covers x 228 to 273 and the
    // other 275 to 320, leaving 2 points between them.
    manButton_ = addSexButton(width - 92, "User_info_man_unselected.png", "User_info_man_selected.png",
                              &UserRegisterViewController::chooseMan);
    manButton_->setName("man");
    // Agrees with the "1" that isManOrWoman_ starts with, so a user who touches neither button
    // sends what is shown.
    manButton_->setSelected(true);
    womanButton_ = addSexButton(width - 45, "User_info_woman_unselected.png", "User_info_woman_selected.png",
                                &UserRegisterViewController::chooseWoman);
    womanButton_->setName("woman");

    passworduser_ = addRow(3, "密    码:");
    passworduser_->setName("passworduser");
    passworduser_->setSecureTextEntry(true);
    passworduser_->setReturnKeyType(ui::ReturnKeyType::Next);
    surePassword_ = addRow(4, "确认密码:");
    surePassword_->setName("surePassword");
    surePassword_->setSecureTextEntry(true);
    surePassword_->setReturnKeyType(ui::ReturnKeyType::Next);

    // The five rows end at 5 * 45 = 225, so the mark and the hint start 10 points below them. The
    // hint ends at 275 and the register button starts at 285; adding a row means moving all three.
    auto mark = ui::ImageView::create(ui::Rect(15, 235, 16, 16));
    mark->setImage(ui::Image::imageNamed("User_SafetyReport_Image.png"));
    scrollView_->addSubview(mark);
    auto hint = ui::Label::create(ui::Rect(35, 235, width - 50, 40));
    hint->setName("hint");
    hint->setText(kPasswordHint);
    hint->setNumberOfLines(2);
    hint->setFont(ui::Font::systemFontOfSize(14));
    hint->setTextColor(kit::houseBlue());
    hint->setBackgroundColor(ui::Color::clearColor());
    scrollView_->addSubview(hint);

    registerButton_ = ui::Button::create(ui::Rect(15, 285, width - 30, 50));
    registerButton_->setName("立即注册");
    registerButton_->setBackgroundColor(ui::Color::rgb255(17, 99, 141));
    registerButton_->layer().setCornerRadius(2);
    registerButton_->setTitle("立即注册", ui::ControlState::Normal);
    registerButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    registerButton_->addTarget(self, &UserRegisterViewController::registerUser, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(registerButton_);
}

// A row's label at the left and the line under it.
void UserRegisterViewController::addRowLabel(int index, const char* label) {
    const double width = kit::screenWidth();
    // Rows are numbered from 0 and stacked without gaps: row 4 covers y 180 to 225.
    const double top = index * kFormRowHeight;
    auto title = ui::Label::create(ui::Rect(15, top, 80, kFormRowHeight));
    title->setText(label);
    title->setFont(ui::Font::systemFontOfSize(18));
    title->setTextColor(ui::Color::grey255(51));
    title->setBackgroundColor(ui::Color::clearColor());
    scrollView_->addSubview(title);

    // The line takes the last half point inside the row, so the next row does not cover it: for
    // row 0 it lies at y 44.5.
    auto line = ui::View::create(ui::Rect(10, top + kFormRowHeight - 0.5, width - 10, 0.5));
    line->setBackgroundColor(ui::Color::grey255(204));
    scrollView_->addSubview(line);
}

// A row with a text field from x 112 to 8 points before the right edge.
std::shared_ptr<ui::TextField> UserRegisterViewController::addRow(int index, const char* label) {
    addRowLabel(index, label);
    const double top = index * kFormRowHeight;
    auto field = ui::TextField::create(ui::Rect(112, top, kit::screenWidth() - 8 - 112, kFormRowHeight));
    field->setFont(ui::Font::systemFontOfSize(18));
    field->setTextColor(ui::Color::rgb255(62, 62, 62));
    // All fields report to this one delegate, which tells them apart by comparing addresses.
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<UserRegisterViewController>()));
    scrollView_->addSubview(field);
    return field;
}

// Places a button on row 2 with a picture for each state, so chooseMan and chooseWoman change the
// picture through setSelected alone.
std::shared_ptr<ui::Button> UserRegisterViewController::addSexButton(double x, const char* image,
                                                                     const char* selectedImage,
                                                                     void (UserRegisterViewController::*action)()) {
    auto button = ui::Button::create(ui::Rect(x, 2 * kFormRowHeight, 45, 45));
    button->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    button->setImage(ui::Image::imageNamed(selectedImage), ui::ControlState::Selected);
    button->addTarget(sharedFromThis<UserRegisterViewController>(), action, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(button);
    return button;
}

// ---- sex and birthday ----

void UserRegisterViewController::chooseMan() {
    // The two buttons act as a radio pair: each handler sets both states, so tapping the chosen
    // one again leaves it chosen. The string is what registerUser sends as the sex.
    manButton_->setSelected(true);
    womanButton_->setSelected(false);
    isManOrWoman_ = "1";
}

void UserRegisterViewController::chooseWoman() {
    womanButton_->setSelected(true);
    manButton_->setSelected(false);
    isManOrWoman_ = "2";
}

void UserRegisterViewController::openPicker() {
    userT_->resignFirstResponder();
    // One picker at a time: the flag stays set until removePickerView clears it.
    if (isShowPicker_) return;
    auto self = sharedFromThis<UserRegisterViewController>();
    picker_ = BirthdayPicker::initWithTitle(kPickerTitle, std::weak_ptr<ui::ActionSheetDelegate>(self));
    if (picker_) {
        picker_->showInView(view());
        picker_->setDelegatee(std::weak_ptr<cancelPickerDelegate>(self));
    }
    isShowPicker_ = true;
}

// Either button keeps the date on show.
void UserRegisterViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, long) {
    // The delegate method receives a plain ActionSheet, so any other kind of sheet is ignored
    // here. The date is read from the sheet passed in, not from picker_, so it does not depend on
    // picker_ still being held.
    auto* picker = dynamic_cast<BirthdayPicker*>(&sheet);
    if (picker == nullptr) return;
    const YearAndMonthAndDay& value = picker->birthdayV();
    // This text is also the stored value: firstFailedCheck tests it for being empty and
    // registerUser sends it as it stands.
    birthdayT_->setText(base::format("%@-%@-%@", value.year, value.month, value.day));
}

void UserRegisterViewController::removePickerView() {
    // Lets openPicker build a fresh picker next time; the date already in birthdayT_ stays.
    isShowPicker_ = false;
    picker_.reset();
}

// ---- keyboard and scrolling ----

void UserRegisterViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // The repeated password is the lowest field, and the only one that shifts the form.
    if (&field == surePassword_.get()) moveScrollView(kEditingRepeatTop);
}

bool UserRegisterViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return here passes the focus on and leaves early, so the form is not sent back to its rest
    // position just as the next field begins editing.
    if (&field == passworduser_.get()) {
        surePassword_->becomeFirstResponder();
        return true;
    }
    field.resignFirstResponder();
    moveScrollView(account_frame::formTop());
    return true;
}

void UserRegisterViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { restScrollView(); }

void UserRegisterViewController::restScrollView() {
    moveScrollView(account_frame::formTop());
    passworduser_->resignFirstResponder();
    surePassword_->resignFirstResponder();
}

void UserRegisterViewController::moveScrollView(double top) { account_frame::moveFormScrollView(scrollView_, top); }

// ---- registering ----

// The local checks in their order; the message of the first that fails.
std::optional<std::string> UserRegisterViewController::firstFailedCheck() const {
    const std::string password = passworduser_->text();
    const std::string repeated = surePassword_->text();
    // Only parity counts: the initial 2 passes, while 1 or 3 stops the registration.
    if (haveRead_ % 2 != 0) return kTermsNotReadMessage;
    // Tested before the rule, which an empty password would fail too, so that the user gets the
    // more exact message. The repeated password is likewise tested for being empty before the
    // comparison.
    if (password.empty()) return kEmptyPasswordMessage;
    if (!passwordFollowsRule(password)) return kBadPasswordMessage;
    if (repeated.empty()) return kEmptyPasswordMessage;
    if (password != repeated) return kMismatchMessage;
    // Comes before the nickname and birthday checks, so an offline user hears about the network
    // even when those are still empty.
    if (!CheckNetwork::isExistenceNetwork()) return kNoNetworkMessage;
    if (userT_->text().empty()) return kEmptyNicknameMessage;
    if (birthdayT_->text().empty()) return kEmptyBirthdayMessage;
    return std::nullopt;
}

void UserRegisterViewController::registerUser() {
    if (auto failure = firstFailedCheck()) {
        showMessage(*failure);
        return;
    }
    // Keeps a second tap from sending another registration while this one is pending;
    // registerAnswered enables the button again.
    registerButton_->setEnabled(false);
    // The client blocks: a thread of its own, the reply on the main thread.
    rt::Thread::detach([weak = weakSelf(), account = accountName_, password = passworduser_->text(),
                        repeated = surePassword_->text(), openId = openId_, bindType = bindType_,
                        nickname = userT_->text(), birthday = birthdayT_->text(), sex = isManOrWoman_] {
        GetUserCenterData client;
        auto reply = client.getUserRegister(account, password, repeated, openId, bindType, nickname, birthday, sex);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply), password](UserRegisterViewController& self) {
                self.registerAnswered(reply, password);
            }));
    });
}

void UserRegisterViewController::registerAnswered(const GetUserCenterData::Reply& reply,
                                                  const std::string& password) {
    // Done before the outcome is looked at, so the user can try again after a failure.
    registerButton_->setEnabled(true);
    // Success is an "errorMsg" that is present and empty. A text in it is a refusal, and no value
    // means no reply or no such message; both of these end at the alert, so past it the reply is
    // known to exist.
    const std::optional<std::string> message = reply ? account_reply::textOf(reply->find("errorMsg")) : std::nullopt;
    if (!message || !message->empty()) {
        // A refusal, a reply without a message of its own, or none at all.
        QVAlertView::showWithTitle("提示", message, nullptr, std::nullopt, "确定");
        return;
    }
    sdk::AppAnalytics::event("注册", "注册", "");
    const base::Dictionary* data = reply->findDictionary("data");
    // Without a "data" dictionary the record is still written, from an empty one plus the account
    // name and password. The password is the copy that was sent, not what the field holds by now.
    SignInRecord::writeRegistration(data ? *data : base::Dictionary(), accountName_, password);
    sdk::Toast::show(kRegisteredToast);
    leaveAfterRegistering();
}

void UserRegisterViewController::leaveAfterRegistering() {
    // Tested before the navigation controller, so a form opened this way is dismissed even when it
    // sits on a stack.
    if (isComeFromTraffic_) {
        dismissViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    auto navigation = navigationController();
    if (!navigation) {
        dismissViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    if (account_frame::popToFirstUserCentre(*navigation)) return;
    navigation->dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- leaving and the message panel ----

void UserRegisterViewController::back() {
    // Unlike leaving after success, this goes back a single screen when the form is on a stack.
    if (isComeFromTraffic_) {
        dismissViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void UserRegisterViewController::showMessage(const std::string& message) {
    // The panel is centred on a 320 point width: 50 + 220 + 50. This controller is its delegate,
    // and backToMainUI fades it out.
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(sharedFromThis<UserRegisterViewController>()));
}

void UserRegisterViewController::backToMainUI() { errorPanel_.fadeOut(); }
