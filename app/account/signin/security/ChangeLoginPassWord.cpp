/*
 * Builds a three-field password form, checks the entries against a digest kept on the device, and
 * sends the change to the server. Control runs from the ok button through the local checks to a
 * detached thread, then back over the main queue, where the digest is stored first and the screen,
 * if it still exists, is told second. The thread works on copied texts and a weak pointer, so it
 * touches no view. Local refusals and server refusals end in the same error panel.
 */
#include "app/account/signin/security/ChangeLoginPassWord.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/network/VekOauthCommon.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "platform/base/Text.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The form rests right under the bar.
constexpr double kLoginFormTop = 50;

// The digest the device keeps of a login password: 32 lower-case hex digits
// of the MD5 of its UTF-8 bytes.
std::string loginDigestOf(const std::string& password) {
    return VekOauthCommon::md5HexDigest(base::Value(password));
}

}  // namespace

// The constructor is protected, which std::make_shared cannot get past, so the object is made with
// new. A shared_ptr must own it before the view loads, as weakSelf() draws on that ownership.
std::shared_ptr<ChangeLoginPassWord> ChangeLoginPassWord::init() {
    return std::shared_ptr<ChangeLoginPassWord>(new ChangeLoginPassWord());
}

// ---- loading ----

void ChangeLoginPassWord::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    view()->setBackgroundColor(ui::Color::whiteColor());
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);

    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    mainScrollView_ = ui::ScrollView::create(ui::Rect(0, kLoginFormTop, width, height - kLoginFormTop));
    mainScrollView_->setName("mainScrollView");
    // The content is 7 points taller than the frame: a view 568 points high gives a frame of 518
    // and a content of 525. That leaves the form a little to scroll, and so a scroll that can come
    // to rest and close the keyboard.
    mainScrollView_->setContentSize(ui::Size(width, height - 43));
    mainScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    view()->addSubview(mainScrollView_);
    account_frame::addStatusBarStrip(*view());
    auto back = account_frame::buildExtendedTitleBar(*view(), kTitle);
    back->addTarget(weakSelf().lock(), &ChangeLoginPassWord::back, ui::ControlEvent::TouchUpInside);

    // The rows are 45 points high and start at 0, 45 and 90, so they meet without a gap and end at
    // 135, 20 points above the button. The first must start at exactly 0, since addRow picks its
    // line by that value.
    oldField_ = addRow(0, "原始密码", "oldpasswordField", ui::Rect(85, 0, 192, 45), ui::ReturnKeyType::Next);
    newField_ = addRow(45, "新密码", "newpasswordField", ui::Rect(85, 0, 192, 45), ui::ReturnKeyType::Next);
    repeatField_ = addRow(90, "确认密码", "repeatnewpasswordField", ui::Rect(85, 3, 192, 37), ui::ReturnKeyType::Done);

    okButton_ = ui::Button::create(ui::Rect(10, 155, width - 20, 43));
    okButton_->setName("确 定");
    okButton_->setBackgroundColor(kit::houseBlue());
    okButton_->layer().setCornerRadius(2);
    okButton_->setTitle("确 定", ui::ControlState::Normal);
    okButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    okButton_->addTarget(weakSelf().lock(), &ChangeLoginPassWord::ok_action, ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(okButton_);
}

void ChangeLoginPassWord::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Begin and end must name the same page to pair up, hence className() in both.
    sdk::AppAnalytics::beginLogPageView(className());
}

void ChangeLoginPassWord::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

std::shared_ptr<ui::TextField> ChangeLoginPassWord::addRow(double top, const char* label, const char* name,
                                                           const ui::Rect& fieldFrame, ui::ReturnKeyType key) {
    auto row = ui::View::create(ui::Rect(0, top, kit::screenWidth(), 45));
    row->setBackgroundColor(ui::Color::whiteColor());
    mainScrollView_->addSubview(row);

    auto caption = ui::Label::create(ui::Rect(10, 15, 70, 15));
    caption->setText(label);
    caption->setFont(ui::Font::systemFontOfSize(16));
    caption->setTextColor(ui::Color::grey255(51));
    caption->setBackgroundColor(ui::Color::clearColor());
    row->addSubview(caption);

    auto field = ui::TextField::create(fieldFrame);
    field->setName(name);
    field->setFont(ui::Font::systemFontOfSize(16));
    field->setTextColor(ui::Color::grey255(51));
    field->setSecureTextEntry(true);
    field->setReturnKeyType(key);
    field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    row->addSubview(field);

    // The first row's line is the house image view with no picture, the
    // others plain views; both are grey 204 lines.
    const ui::Rect lineFrame(0, 44.5, kit::screenWidth(), 0.5);
    std::shared_ptr<ui::View> line;
    if (top == 0) {
        line = KTGeneralControl::createImageView(lineFrame, "");
    } else {
        line = ui::View::create(lineFrame);
    }
    line->setName("rowLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    row->addSubview(line);
    return field;
}

// ---- the change ----

std::optional<std::string> ChangeLoginPassWord::failedCheck(const std::optional<std::string>& keptDigest) const {
    // A missing digest ends the check before the comparison reads it, so the optional is not
    // dereferenced empty.
    if (!keptDigest || loginDigestOf(oldField_->text()) != *keptDigest) return kWrongOldMessage;
    const std::string& fresh = newField_->text();
    if (fresh.empty()) return kMissingNewMessage;
    // Counted in UTF-16 units, not bytes: "abc12" counts 5 and is refused, "abc123" counts 6 and
    // passes, and a character outside the basic plane counts 2, so three of them are enough.
    if (base::text::utf16Length(fresh) < kMinimumLength) return kTooShortMessage;
    if (fresh != repeatField_->text()) return kMismatchMessage;
    return std::nullopt;
}

void ChangeLoginPassWord::ok_action() {
    auto user = InforResource::getPersonalInfo();
    const std::optional<std::string> kept = user ? user->password : std::nullopt;
    if (auto message = failedCheck(kept)) {
        requestError(*message);
        return;
    }
    // Disabled only once the checks have passed, so a refused entry leaves the button usable;
    // changeAnswered enables it again.
    okButton_->setEnabled(false);
    // Reading user->userId needs no null test here: without a user, kept is empty and failedCheck
    // has already returned a message. The texts are copied before the thread starts, so later
    // typing changes neither the request nor the digest stored for it.
    rt::Thread::detach([weak = weakSelf(), uid = user->userId, kept, fresh = newField_->text(),
                        repeated = repeatField_->text()] {
        auto reply = GetUserCenterData().getUCenterUpdatePassword(uid, kept, fresh, repeated);
        rt::DispatchQueue::main()->async([weak, fresh, reply = std::move(reply)] {
            // The server has the new password: its digest is kept even when
            // the user has left the screen meanwhile.
            if (account_reply::succeededWithZeroCode(reply)) {
                InforResource::setSecretValue(loginDigestOf(fresh), "password");
            }
            if (auto self = weak.lock()) self->changeAnswered(reply);
        });
    });
}

// A reply with "errorCode" "0" that is no success says why in its
// "errorMsg", shown as it is (an empty panel when it has none); any other
// reply without a message, and no reply, read as a failed connection.
std::string ChangeLoginPassWord::failureMessageOf(const GetUserCenterData::Reply& reply) {
    const std::optional<std::string> message = account_reply::messageOf(reply);
    // Code "0" with message "x" gives "x", code "0" without a message gives an empty text, and
    // another code with an empty message gives kNoReplyMessage. The reply is tested first because
    // there may be none to search.
    if (reply && account_reply::textOf(reply->find("errorCode")) == "0") return message.value_or("");
    return message && !message->empty() ? *message : std::string(kNoReplyMessage);
}

void ChangeLoginPassWord::changeAnswered(const GetUserCenterData::Reply& reply) {
    okButton_->setEnabled(true);
    if (!account_reply::succeededWithZeroCode(reply)) {
        requestError(failureMessageOf(reply));
        return;
    }
    sdk::Toast::show(kChangedToast);
    back();
}

// ---- the keyboard ----

bool ChangeLoginPassWord::textFieldShouldReturn(ui::TextField& field) {
    // Fields are told apart by address. Whatever is neither the old nor the new field counts as
    // the confirmation, the end of the chain.
    if (&field == oldField_.get()) {
        newField_->becomeFirstResponder();
    } else if (&field == newField_.get()) {
        repeatField_->becomeFirstResponder();
    } else {
        repeatField_->resignFirstResponder();
        restForm();
    }
    return true;
}

void ChangeLoginPassWord::scrollViewDidEndDecelerating(ui::ScrollView&) {
    restForm();
    for (const auto& field : {oldField_, newField_, repeatField_}) field->resignFirstResponder();
}

void ChangeLoginPassWord::restForm() { account_frame::moveFormScrollView(mainScrollView_, kLoginFormTop); }

// ---- leaving and the error panel ----

void ChangeLoginPassWord::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void ChangeLoginPassWord::requestError(const std::string& message) {
    // Leaves 50 points on either side: a 320-point screen gives a panel 220 wide.
    errorPanel_.show(*view(), ui::Rect(50, 180, kit::screenWidth() - 100, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

void ChangeLoginPassWord::backToMainUI() { errorPanel_.fadeOut(); }
