/*
 * Shows the phone number bound to the signed-in account and lets the user bind, verify or replace
 * it. The state in checkUser_ steers the screen: statusAnswered works it out from the service's
 * reply, and buildForm, getCode and bind choose texts, checks and request arguments by it.
 * Requests run on a serial operation queue and hand their replies to the main queue, where the
 * matching handler updates the views. A successful binding ends in a tip on an ordinary visit, or,
 * after an email sign-in, in a message whose dismissal leaves the screen.
 */
#include "app/account/signin/UserBindingMobileViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "app/network/CheckNetwork.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kTitle = "手机绑定";
constexpr const char* kRequestingText = "正在请求...";
constexpr const char* kAgreementPath = "/html/agreement.html";
// Tops of the scroll view while a field is edited. The code row lies 45 points below the number
// row, so the form moves further up for it: to -50 instead of -35.
constexpr double kEditingMobileTop = -35;
constexpr double kEditingCodeTop = -50;
constexpr double kBindRestTop = 30;

// Where the form rests: under the taller bar from system 7 on.
double bindingFormTop() { return kit::statusBarOverlaps() ? 30 : 50; }

// Lengths are counted in characters as the field shows them, not in bytes.
std::size_t characterCount(const std::string& text) { return base::text::utf16Length(text); }

ui::Color readyBlue() { return ui::Color::rgb255(87, 189, 235); }
ui::Color idleGrey() { return ui::Color::grey255(203); }
ui::Color lineGrey() { return ui::Color::grey255(204); }
ui::Color fieldText() { return ui::Color::grey255(51); }

// The line is half a point high and its lower edge sits at `bottom`. Callers pass the parent's own
// height, 130 for the header and 45 for a row, so the line stays inside the parent.
void addFootLine(ui::View& parent, double bottom, double width) {
    auto line = ui::View::create(ui::Rect(0, bottom - 0.5, width, 0.5));
    line->setBackgroundColor(lineGrey());
    parent.addSubview(line);
}

// Takes the vertical centre, not the top. The nickname, centred at 29 with a height of 18, spans y
// 20 to 38 and so ends exactly where the link mark starts (47 - 9).
std::shared_ptr<ui::Label> addCentredLabel(ui::View& parent, double width, double centreY, double height,
                                           const std::string& text, const char* name) {
    auto label = ui::Label::create(ui::Rect((width - 120) / 2, centreY - height / 2, 120, height));
    label->setName(name);
    label->setText(text);
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    parent.addSubview(label);
    return label;
}

}  // namespace

std::shared_ptr<UserBindingMobileViewController> UserBindingMobileViewController::init() {
    return std::shared_ptr<UserBindingMobileViewController>(new UserBindingMobileViewController());
}

std::string UserBindingMobileViewController::maskedNumber(const std::string& number) {
    return account_frame::maskedMobileNumber(number);
}

// The number comes from the last status reply, not from the stored user record, and is empty when
// that reply had none.
std::string UserBindingMobileViewController::boundNumber() const {
    return account_reply::textOf(userInfo_.find("mobile")).value_or("");
}

// Empty when no user record is stored; the requests pass the id on as it stands.
std::string UserBindingMobileViewController::userId() const {
    auto user = InforResource::getPersonalInfo();
    return user ? user->userId : std::string();
}

// ---- loading ----

void UserBindingMobileViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    scrollView_ = ui::ScrollView::create(ui::Rect(0, bindingFormTop(), width, height - 50));
    scrollView_->setName("scrollView");
    scrollView_->setContentSize(ui::Size(width, height - (kit::statusBarOverlaps() ? 63 : 43)));
    // Scrolling is off at rest. textFieldDidBeginEditing turns it on, and the paths that put the
    // form back turn it off again.
    scrollView_->setScrollEnabled(false);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    view()->addSubview(scrollView_);
    view()->setBackgroundColor(ui::Color::whiteColor());

    auto back = account_frame::buildExtendedTitleBar(*view(), kTitle);
    back->addTarget(weakSelf().lock(), &UserBindingMobileViewController::back, ui::ControlEvent::TouchUpInside);

    // Offline, loading ends before the progress panel, the queue and the form exist. The back
    // button already works because it was wired above, and showMessage checks progress_ for null.
    if (!CheckNetwork::isExistenceNetwork()) {
        account_frame::showNoNetworkImage(*view());
        return;
    }
    progress_ = ProgressPanel::initWithDiscloseView(view());
    view()->addSubview(progress_);
    operationQueue_ = rt::OperationQueue::create();
    // One operation at a time, so requests run one after another and not side by side.
    operationQueue_->setMaxConcurrentOperationCount(1);
    // The state outlives the view: when the view is loaded again, the form is rebuilt from the
    // known state without another request.
    if (checkUser_) {
        buildForm();
        return;
    }
    progress_->setLabelText(kit::kLoadingText);
    progress_->show(ui::Animated::Yes);
    // The user id is read here, before the work moves to the queue, and the block holds the screen
    // only weakly, so a slow request does not keep it alive. The reply goes back to the main queue
    // because its handler touches views.
    operationQueue_->addOperationWithBlock([weak = weakSelf(), uid = userId()] {
        auto reply = GetUserCenterData().getmobilestatus(uid);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](UserBindingMobileViewController& self) { self.statusAnswered(reply); }));
    });
}

void UserBindingMobileViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void UserBindingMobileViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void UserBindingMobileViewController::statusAnswered(const GetUserCenterData::Reply& reply) {
    // On failure the state stays unset and no form is built, so only the message appears.
    // showMessage also hides the progress panel.
    if (!account_reply::succeeded(reply)) {
        showMessage(kStatusFailedMessage);
        return;
    }
    progress_->hide(ui::Animated::Yes);
    // A success without "data" reads as no number bound.
    const base::Dictionary* data = reply->findDictionary("data");
    userInfo_ = data ? *data : base::Dictionary();
    // A missing key counts as false, just like a zero.
    auto flag = [&](const char* key) {
        const base::Value* value = userInfo_.find(key);
        return value != nullptr && value->intValue() != 0;
    };
    // "isverify" matters only once "isbind" is set: isbind 1 with isverify 0 gives kUnverified,
    // while isbind 0 gives kUnbound whatever isverify says.
    if (!flag("isbind")) {
        checkUser_ = kUnbound;
    } else {
        checkUser_ = flag("isverify") ? kVerified : kUnverified;
    }
    buildForm();
}

// ---- the form ----

void UserBindingMobileViewController::buildForm() {
    // The state must be known before this runs, because the header, the placeholder and the bind
    // button's title depend on it. The views go into scrollView_, which viewDidLoad has already
    // created.
    auto self = weakSelf().lock();
    const double width = kit::screenWidth();
    buildHeader(width);

    moblieField_ = ui::TextField::create(ui::Rect(85, 3, width - 95, 37));
    moblieField_->setName("moblieField");
    moblieField_->setKeyboardType(ui::KeyboardType::NumberPad);
    if (inState(kVerified)) moblieField_->setPlaceholder("输入新手机号");
    // The bound number is only a placeholder, so the field's text stays empty. getCode and bind
    // take the real number from boundNumber() in this state.
    if (inState(kUnverified)) moblieField_->setPlaceholder(maskedNumber(boundNumber()));
    moblieField_->addTarget(self, &UserBindingMobileViewController::numberChanged, ui::ControlEvent::EditingChanged);
    addRow(130, "手机号", moblieField_);

    // Narrower than the number field to leave room for the code button: at a width of 320 the
    // field ends at 235 and the button starts at 245.
    checkCodeField_ = ui::TextField::create(ui::Rect(85, 3, width - 170, 37));
    checkCodeField_->setName("checkCodeField");
    checkCodeField_->setKeyboardType(ui::KeyboardType::PhonePad);
    auto codeRow = addRow(175, "验证码:", checkCodeField_);

    checkCodeBtn_ = ui::Button::create(ui::Rect(width - 75, 0, 75, 45));
    checkCodeBtn_->setName("checkCodeBtn");
    checkCodeBtn_->setBackgroundColor(idleGrey());
    // The same string serves as the button's first title and as the countdown's ready title, so
    // the button reads the same before and after a countdown.
    const std::string ready = std::string(" ") + VerificationCodeCountdown::kReadyTitle;
    checkCodeBtn_->setTitle(ready, ui::ControlState::Normal);
    checkCodeBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    checkCodeBtn_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(12));
    checkCodeBtn_->addTarget(self, &UserBindingMobileViewController::getCode, ui::ControlEvent::TouchUpInside);
    codeRow->addSubview(checkCodeBtn_);
    // The countdown is the screen's: a form built again (after a memory
    // warning) goes on counting on its own button.
    if (countdown_) {
        countdown_->setButton(checkCodeBtn_);
    } else {
        countdown_ = std::make_unique<VerificationCodeCountdown>(
            checkCodeBtn_, VerificationCodeCountdown::Titles{ready, "%d秒后重发", true, 12});
    }

    readImage_ = ui::ImageView::create(ui::Rect(10, 225, 20, 20));
    readImage_->setName("readImage");
    readImage_->setImage(ui::Image::imageNamed(termsBoxImage()));
    // Interaction is switched on so that the tap recogniser added next receives touches; the terms
    // label below gets the same treatment.
    readImage_->setUserInteractionEnabled(true);
    readImage_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(self, &UserBindingMobileViewController::toggleTerms));
    scrollView_->addSubview(readImage_);

    // A tap on this text opens the agreement and leaves the box as it is; agreeing or not is
    // changed only through readImage_.
    auto terms = ui::Label::create(ui::Rect(35, 225, 234, 16));
    terms->setName("terms");
    terms->setText("已阅读并同意使用条款及隐私政策。");
    terms->setFont(ui::Font::systemFontOfSize(11));
    terms->setTextColor(kit::houseBlue());
    terms->setUserInteractionEnabled(true);
    terms->addGestureRecognizer(ui::TapGestureRecognizer::create(self, &UserBindingMobileViewController::openTerms));
    scrollView_->addSubview(terms);

    auto bindButton = ui::Button::create(ui::Rect(10, 261, width - 20, 43));
    bindButton->setName("bindButton");
    bindButton->setBackgroundColor(kit::houseBlue());
    bindButton->layer().setCornerRadius(2);
    bindButton->setTitle(inState(kVerified) ? "绑定新手机" : "立即绑定", ui::ControlState::Normal);
    bindButton->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    bindButton->addTarget(self, &UserBindingMobileViewController::bind, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(bindButton);

    // Skipping is offered only when the screen follows a sign-in. The same flag makes back and
    // bindAnswered take their sign-in paths.
    if (isComeFromLogin_) {
        auto skipLabel = ui::Label::create(ui::Rect((width - 120) / 2, 383, 120, 35));
        skipLabel->setName("skip");
        skipLabel->setText("跳 过");
        skipLabel->setTextColor(readyBlue());
        skipLabel->setTextAlignment(ui::TextAlignment::Center);
        skipLabel->setUserInteractionEnabled(true);
        skipLabel->addGestureRecognizer(ui::TapGestureRecognizer::create(self, &UserBindingMobileViewController::skip));
        scrollView_->addSubview(skipLabel);
    }
}

void UserBindingMobileViewController::buildHeader(double width) {
    auto header = ui::View::create(ui::Rect(0, 0, width, 130));
    header->setName("header");
    header->setBackgroundColor(kit::houseBlue());
    scrollView_->addSubview(header);
    addFootLine(*header, 130, width);

    auto avatar = ui::ImageView::create(ui::Rect(30, 30, 52, 52));
    avatar->setName("avatar");
    // Half of the 52-point side, which makes the picture a circle; masksToBounds is needed to clip
    // the image to it.
    avatar->layer().setCornerRadius(26);
    avatar->layer().setMasksToBounds(true);
    auto placeholder = ui::Image::imageNamed("User_info_profile_default_images.png");
    // The default picture stands in while the user's own one loads, and stays when the address is
    // missing or empty.
    if (headUrl_ && !headUrl_->empty()) {
        sdk::setImageWithURL(avatar, *headUrl_, placeholder);
    } else {
        avatar->setImage(placeholder);
    }
    header->addSubview(avatar);

    // Whatever is neither unbound nor unverified gets the verified picture. stateText below tests
    // in the same order, so picture and text agree.
    const char* link = inState(kUnbound) ? "icon_link_2.png" : inState(kUnverified) ? "icon_link_3.png" : "icon_link_1.png";
    auto linkImage = ui::ImageView::create(ui::Rect((width - 109) / 2, 47 - 9, 109, 18));
    linkImage->setName("linkImage");
    linkImage->setImage(ui::Image::imageNamed(link));
    header->addSubview(linkImage);

    auto user = InforResource::getPersonalInfo();
    // The title bar hides the header's top 20 points: the name sits just
    // below it, above the link mark.
    addCentredLabel(*header, width, 29, 18, user ? user->nickname.value_or("") : "", "nickname");
    const char* stateText = inState(kUnbound) ? "未绑定" : inState(kUnverified) ? "已绑定 未验证" : "已绑定";
    addCentredLabel(*header, width, 70, 30, stateText, "stateText");
    addCentredLabel(*header, width, 90, 30, maskedNumber(boundNumber()), "maskedNumber");

    auto phone = ui::ImageView::create(ui::Rect(width - 82, 30, 52, 52));
    phone->setImage(ui::Image::imageNamed("icon_phone"));
    header->addSubview(phone);
}

// Returns the row so that the caller can add to it, as buildForm does with the code button. The
// delegate is set here, so both fields share the same editing handlers, which tell them apart by
// pointer.
std::shared_ptr<ui::View> UserBindingMobileViewController::addRow(double top, const char* text,
                                                                  const std::shared_ptr<ui::TextField>& field) {
    const double width = kit::screenWidth();
    auto row = ui::View::create(ui::Rect(0, top, width, 45));
    row->setBackgroundColor(ui::Color::whiteColor());
    scrollView_->addSubview(row);
    addFootLine(*row, 45, width);

    auto label = ui::Label::create(ui::Rect(10, 15, 75, 15));
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(fieldText());
    row->addSubview(label);

    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setFont(ui::Font::systemFontOfSize(16));
    field->setTextColor(fieldText());
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(weakSelf()));
    row->addSubview(field);
    return row;
}

// Only the colour follows the length. The button can be tapped at any time, and getCode checks the
// number again.
void UserBindingMobileViewController::numberChanged() {
    const bool complete = characterCount(moblieField_->text()) == kPhoneLength;
    checkCodeBtn_->setBackgroundColor(complete ? readyBlue() : idleGrey());
}

// ---- the code ----

void UserBindingMobileViewController::getCode() {
    std::string number = moblieField_->text();
    // With a bound but unverified number, fewer than two typed characters count as an untouched
    // field and the bound number is checked instead. A longer entry is checked as typed and must
    // have the full length.
    if (inState(kUnverified) && characterCount(number) < 2) number = boundNumber();
    if (characterCount(number) != kPhoneLength) {
        showMessage(kBadNumberMessage);
        return;
    }
    // A number bound but not verified gets the code, whatever is typed.
    const std::string target = inState(kUnverified) ? boundNumber() : moblieField_->text();
    progress_->setLabelText(kRequestingText);
    progress_->show(ui::Animated::Yes);
    operationQueue_->addOperationWithBlock([weak = weakSelf(), target] {
        auto reply = GetUserCenterData().getverifycode(target);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](UserBindingMobileViewController& self) { self.codeAnswered(reply); }));
    });
}

void UserBindingMobileViewController::codeAnswered(const GetUserCenterData::Reply& reply) {
    if (!account_reply::succeeded(reply)) {
        // A reply without a message still opens the panel, with an empty text. The countdown has
        // not started, so the code can be asked for again at once.
        showMessage(account_reply::messageOf(reply).value_or(""));
        return;
    }
    progress_->hide(ui::Animated::Yes);
    // The countdown starts only from rest (60 seconds left), so a second
    // reply while counting leaves the running countdown alone.
    if (countdown_->num() == VerificationCodeCountdown::kSeconds) countdown_->start();
}

// ---- binding ----

void UserBindingMobileViewController::bind() {
    // haveRead_ counts taps on the box and only its parity matters: with 0 or 2 the terms are
    // accepted, with 1 the box is cleared and binding stops here.
    if (haveRead_ % 2 != 0) {
        showMessage(kTermsMessage);
        return;
    }
    const std::string typed = moblieField_->text();
    // The typed number is checked only in the two states that send it. For kUnverified the request
    // uses the bound number, so the field may stay empty.
    if (inState(kUnbound) && characterCount(typed) != kPhoneLength) {
        showMessage(kBadBindNumberMessage);
        return;
    }
    if (inState(kVerified) && characterCount(typed) != kPhoneLength) {
        showMessage(kBadNewNumberMessage);
        return;
    }
    const std::string code = checkCodeField_->text();
    // Only an empty code is caught here; a wrong one comes back as a failed reply, whose message
    // bindAnswered shows.
    if (code.empty()) {
        showMessage(kNoCodeMessage);
        return;
    }
    progress_->setLabelText(kit::kLoadingText);
    progress_->show(ui::Animated::Yes);
    // The field texts were copied above, so what happens to the form from here on cannot change
    // the request.
    restForm();
    // The state picks the call. Unbound sends the typed number and the code, unverified sends the
    // bound number and the code, and verified sends the bound number as the old one, the typed
    // number as the new one, and the code.
    const bool replacing = inState(kVerified);
    const std::string number = inState(kUnbound) ? typed : boundNumber();
    operationQueue_->addOperationWithBlock([weak = weakSelf(), uid = userId(), number, typed, code, replacing] {
        GetUserCenterData client;
        auto reply = replacing ? client.bindmobile(uid, number, typed, code) : client.bindmobile(uid, number, code);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](UserBindingMobileViewController& self) { self.bindAnswered(reply); }));
    });
}

void UserBindingMobileViewController::bindAnswered(const GetUserCenterData::Reply& reply) {
    if (!account_reply::succeeded(reply)) {
        showMessage(account_reply::messageOf(reply).value_or(""));
        return;
    }
    progress_->hide(ui::Animated::Yes);
    if (!isComeFromLogin_) {
        showTip();
        return;
    }
    // The sign-in flow ends with the binding, so a later tap on back takes the ordinary way to the
    // root of the stack.
    isComeFromLogin_ = false;
    if (loginType_ == kEmailLogin) {
        // Makes the dismissal of the coming message leave the screen: backToMainUI does so only
        // while this flag is set. After other messages the user stays on the form.
        needBack_ = true;
        showMessage(kSwitchToMobileMessage);
    }
}

void UserBindingMobileViewController::showTip() {
    // The dimming view goes in first so that the tip lies above it. Both are kept as members
    // because tooptipBtnAction has to remove them later.
    translucenceView_ = ui::View::create(view()->bounds());
    translucenceView_->setName("translucenceView");
    translucenceView_->setBackgroundColor(ui::Color::rgb255(102, 102, 102, 0.8));
    view()->addSubview(translucenceView_);
    tip_ = CustomToolTipView::initWithFrame(ui::Rect(35, 150, 250, 200));
    tip_->setDelgete(std::weak_ptr<customViewDelgete>(weakSelf()));
    // The tip starts at the reduced scale and the animation below brings it to full size;
    // tooptipBtnAction plays the same change backwards.
    tip_->setTransform(ui::AffineTransform::makeScale(kTipStartScale, kTipStartScale));
    view()->addSubview(tip_);
    ui::View::animateWithDuration(kTipSeconds, [tip = tip_] { tip->setTransform(ui::AffineTransform::identity()); });
}

// Shrinks the tip and, once that has finished, removes it with the dimming view and returns to the
// root screen. Without a tip on show it does nothing.
void UserBindingMobileViewController::tooptipBtnAction(ui::Button&) {
    auto tip = tip_;
    if (!tip) return;
    ui::View::animateWithDuration(
        kTipSeconds, [tip] { tip->setTransform(ui::AffineTransform::makeScale(kTipStartScale, kTipStartScale)); },
        base::guard(weakSelf(), [](UserBindingMobileViewController& self, bool) {
            if (self.tip_) self.tip_->removeFromSuperview();
            if (self.translucenceView_) self.translucenceView_->removeFromSuperview();
            self.tip_.reset();
            self.translucenceView_.reset();
            if (auto navigation = self.navigationController()) navigation->popToRootViewControllerAnimated(ui::Animated::Yes);
        }));
}

// ---- terms, leaving and the message panel ----

void UserBindingMobileViewController::toggleTerms() {
    // The count only grows; the picture and the check in bind both take its parity, so they cannot
    // disagree.
    ++haveRead_;
    readImage_->setImage(ui::Image::imageNamed(termsBoxImage()));
}

// The box follows the count, also on a view loaded again after an unload.
const char* UserBindingMobileViewController::termsBoxImage() const {
    return haveRead_ % 2 != 0 ? "btn_check-off.png" : "btn_check-on.png";
}

void UserBindingMobileViewController::openTerms() {
    auto page = BrwWebViewController::initWithAddress(ServerSettings::value(ServerSettings::kOldHost) + kAgreementPath);
    page->setIs_come_where(3);
    page->setSelectBool(true);
    // The page is presented in a navigation stack of its own, so this screen keeps its entries and
    // the depth that returnPastSignIn counts on does not change.
    presentViewController(ui::NavigationController::create(page), ui::Animated::Yes);
}

void UserBindingMobileViewController::back() {
    // After a sign-in the root may not be where the user came from, so the way back passes over
    // the sign-in screen instead of popping to the root.
    if (isComeFromLogin_) {
        isComeFromLogin_ = false;
        returnPastSignIn();
        return;
    }
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(ui::Animated::Yes);
}

void UserBindingMobileViewController::skip() {
    isComeFromLogin_ = false;
    returnPastSignIn();
}

// Back to the screen under the sign-in screen. A sign-in screen at the root
// of a stack of its own was presented: the whole stack goes.
void UserBindingMobileViewController::returnPastSignIn() {
    auto navigation = navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    // The top screen is this one and the next is the sign-in, so the target is the third from the
    // end: index 0 in a stack of three, index 2 in a stack of five. The size check also keeps the
    // unsigned subtraction from wrapping.
    if (stack.size() >= 3) {
        navigation->popToViewController(stack[stack.size() - 3], ui::Animated::Yes);
        return;
    }
    navigation->dismissViewControllerAnimated(ui::Animated::Yes);
}

void UserBindingMobileViewController::showMessage(const std::string& message) {
    // Hiding the progress here spares the failure paths from doing it themselves. The panel is
    // null when the screen was loaded without a network.
    if (progress_) progress_->hide(ui::Animated::Yes);
    errorPanel_.show(*view(), ui::Rect(50, 180, kit::screenWidth() - 100, 150),
                     loginType_ == kEmailLogin ? "绑定" : "错误提示", message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

void UserBindingMobileViewController::backToMainUI() {
    errorPanel_.fadeOut();
    if (!needBack_) return;
    // Cleared before the delayed call is queued, so a repeated dismissal does not schedule a
    // second departure.
    needBack_ = false;
    // Leaves once the panel has faded.
    rt::DispatchQueue::main()->asyncAfter(account_frame::kErrorFadeSeconds,
                                          base::guard(weakSelf(), [](UserBindingMobileViewController& self) {
                                              self.returnPastSignIn();
                                          }));
}

// ---- keyboard and scrolling ----

void UserBindingMobileViewController::textFieldDidBeginEditing(ui::TextField& field) {
    scrollView_->setScrollEnabled(true);
    // A field other than moblieField_ is taken to be the code field.
    account_frame::moveFormScrollView(scrollView_, &field == moblieField_.get() ? kEditingMobileTop : kEditingCodeTop);
}

bool UserBindingMobileViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == moblieField_.get()) {
        // The form is not moved here: giving the code field the focus starts its editing, and
        // textFieldDidBeginEditing then sets the new position.
        checkCodeField_->becomeFirstResponder();
        return true;
    }
    checkCodeField_->resignFirstResponder();
    account_frame::moveFormScrollView(scrollView_, bindingFormTop());
    scrollView_->setScrollEnabled(false);
    return true;
}

// A drag that comes to rest ends the editing: the form goes back to its
// place and scrolls again only while a field is edited.
void UserBindingMobileViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    account_frame::moveFormScrollView(scrollView_, bindingFormTop());
    scrollView_->setScrollEnabled(false);
    endEditing();
}

// Gives up the focus of both fields, since either may hold it. It does not move the form; the
// callers do that.
void UserBindingMobileViewController::endEditing() {
    moblieField_->resignFirstResponder();
    checkCodeField_->resignFirstResponder();
}

// A bind request puts the form back at y 30 on every system.
void UserBindingMobileViewController::restForm() {
    endEditing();
    // Under an overlapping status bar this equals bindingFormTop(), 30. Elsewhere the form
    // normally rests at 50, so it then sits 20 points higher until it is next moved.
    account_frame::moveFormScrollView(scrollView_, kBindRestTop);
    scrollView_->setScrollEnabled(false);
}
