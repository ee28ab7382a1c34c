/*
 * Builds a scrolling form with two secure password fields and checks both entries on the device
 * before handing them to the next screen. viewDidLoad has to run first: it creates the scroll view
 * that holds the rows and stores the fields that the later handlers read. From then on control
 * arrives through button taps and the text field and scroll view delegates. A refused entry ends
 * in the error panel, an accepted pair in a push onto the navigation stack, and moveForm does the
 * shifting for the keyboard in between.
 */
#include "app/account/signin/security/PayPasswordViewController.h"

#include "app/account/signin/security/NextPasswordViewController.h"
#include "app/account/signin/security/PayPasswordRule.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"

namespace {

constexpr const char* kSetupPasswordHint = "请输入8-20位由数字、字符（字母或符号）混合而成的密码。";
// Resting top of the form, used when it is built and again when scrolling ends, so both places
// must agree.
constexpr double kPayFormTop = 50;
// 70 points above the resting top of 50. With the content unscrolled, the confirmation row at 78
// inside the form goes from 128 to 58 in the view.
constexpr double kRepeatEditingTop = -20;

}  // namespace

// The constructor is protected, so std::make_shared could not reach it. The shared_ptr must own
// the object before viewDidLoad runs, because weakSelf() relies on that ownership.
std::shared_ptr<PayPasswordViewController> PayPasswordViewController::init() {
    return std::shared_ptr<PayPasswordViewController>(new PayPasswordViewController());
}

bool PayPasswordViewController::checkPassworduser(const std::string& text) { return pay_password::followsRule(text); }

void PayPasswordViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    auto back = account_frame::buildPayPasswordFrame(*view(), kTitle);
    back->addTarget(weakSelf().lock(), &PayPasswordViewController::back, ui::ControlEvent::TouchUpInside);

    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    scrollViewN_ = ui::ScrollView::create(ui::Rect(0, kPayFormTop, width, height - account_frame::payFormInset()));
    scrollViewN_->setName("scrollView");
    scrollViewN_->setContentSize(ui::Size(width, height - 43));
    scrollViewN_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    // Beneath the title band: the form raised for the keyboard slides under
    // the band, so the back button stays whole and reachable.
    account_frame::addBeneathTitleBand(*view(), scrollViewN_);

    // Rows step by 58 points: 20, then 78, then the hint at 136. The order matches the return
    // keys, Next on the first field and Done on the second.
    passwordField_ = addPasswordRow(20, "设置密码", "passwordField", ui::ReturnKeyType::Next);
    passwordField_->setMinimumFontSize(14);
    repeatPasswordField_ = addPasswordRow(78, "确认密码", "RepeatPasswordField", ui::ReturnKeyType::Done);
    account_frame::addBandHint(*scrollViewN_, 136, 32, 12, kSetupPasswordHint);

    auto next = ui::Button::create(ui::Rect(10, 180, 300, 45));
    next->setName("下一步");
    next->setBackgroundColor(ui::Color::rgb255(87, 189, 230));
    next->setTitle("下一步", ui::ControlState::Normal);
    next->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    next->addTarget(weakSelf().lock(), &PayPasswordViewController::getNextViewEvent, ui::ControlEvent::TouchUpInside);
    scrollViewN_->addSubview(next);
}

void PayPasswordViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Paired with the end call in viewWillDisappear; both pass className(), so the page name is
    // the same at both ends.
    sdk::AppAnalytics::beginLogPageView(className());
}

void PayPasswordViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// The field's frame is in the coordinates of its row, not of the form. Both fields get this screen
// as delegate, so the delegate methods tell them apart by comparing addresses.
std::shared_ptr<ui::TextField> PayPasswordViewController::addPasswordRow(double top, const char* label,
                                                                         const char* name, ui::ReturnKeyType key) {
    auto field = ui::TextField::create(ui::Rect(85, 3, 192, 37));
    field->setName(name);
    field->setSecureTextEntry(true);
    field->setReturnKeyType(key);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    account_frame::addBandRow(*scrollViewN_, top, 280, label, field, false);
    return field;
}

// ---- the next step ----

void PayPasswordViewController::getNextViewEvent() {
    const std::string password = passwordField_->text();
    const std::string repeated = repeatPasswordField_->text();
    // The rule first: a broken first entry is named as such whatever the
    // confirmation says.
    if (!checkPassworduser(password)) {
        requestError(kBreaksRuleMessage);
        return;
    }
    if (password != repeated) {
        requestError(kMismatchMessage);
        return;
    }
    auto questions = NextPasswordViewController::init();
    // Everything is set before the push, so the next screen already holds both entries and the
    // flag when it comes up.
    questions->setPasswardStr(password);
    questions->setPasswardSureStr(repeated);
    questions->setIsfilmNext(isfilm_);
    if (auto navigation = navigationController()) navigation->pushViewController(questions, ui::Animated::Yes);
}

// ---- the keyboard ----

// The form's moves give it the height of the view less 50.
void PayPasswordViewController::moveForm(double top) {
    account_frame::moveFormScrollView(scrollViewN_, top, view()->bounds().size.height - 50);
}

// Editing the first field causes no move; only the lower row raises the form.
void PayPasswordViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field == repeatPasswordField_.get()) moveForm(kRepeatEditingTop);
}

bool PayPasswordViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == passwordField_.get()) repeatPasswordField_->becomeFirstResponder();
    return true;
}

// Puts the form back to rest and dismisses the keyboard. Both fields are asked to resign because
// the screen does not record which one is being edited.
void PayPasswordViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    moveForm(kPayFormTop);
    passwordField_->resignFirstResponder();
    repeatPasswordField_->resignFirstResponder();
}

// ---- leaving and the error panel ----

void PayPasswordViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void PayPasswordViewController::requestError(const std::string& message) {
    // Centred on a 320-point width: 50 + 220 + 50. The screen passes itself as a weak delegate,
    // and backToMainUI then takes the panel away.
    errorPanel_.show(*view(), ui::Rect(50, 180, 220, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

// Only the panel goes; the typed entries stay in their fields to be corrected.
void PayPasswordViewController::backToMainUI() { errorPanel_.fadeOut(); }
