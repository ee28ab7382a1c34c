/*
 * Signs a user in by password or through a social platform and then leaves in the way its opener
 * chose. Both routes end in finishLoginData(), which either opens the error panel or goes on to
 * loginSuccessOption(), where the record is written, the screen left and the push identity bound.
 * loginType_ and isComeFromThirdLogin_ carry the chosen route to that last step. Network callbacks
 * are guarded by a weak pointer to the screen. The screen also starts with a navigation controller
 * of its own, which it keeps alive until it is first shown.
 */
#include "app/account/signin/NewLoginViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/SignInRecord.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/BrwWebViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/CheckNetwork.h"
#include "app/network/ServerSettings.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/push/PushService.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The texts of the form.
constexpr const char* kTitle = "登录";
constexpr const char* kAccountPlaceholder = "手机号";
constexpr const char* kPasswordPlaceholder = "密 码";
constexpr const char* kRegisterTitle = "注册";
constexpr const char* kForgotPasswordTitle = "忘记密码？";
// The social sign-in buttons, a row below the form.
constexpr const char* kSinaTitle = "新浪微博";
constexpr const char* kQQTitle = "QQ";
constexpr const char* kWechatTitle = "微信";

// Used for the fields' text and, at half opacity, for the line between them.
ui::Color fieldGrey() { return ui::Color::rgb255(144, 146, 149); }
ui::Color buttonTitleGrey() { return ui::Color::grey255(102); }

// A position from system 7 on, or the one before.
double fromSystem7(double value, double before) { return kit::statusBarOverlaps() ? value : before; }

// The error panel: 220 x 150, centred across the screen at y 180.
ui::Rect errorPanelFrame() { return ui::Rect((kit::screenWidth() - 220) / 2, 180, 220, 150); }

// "uid" of the reply's "data", as text ("" when there is none).
std::string replyUid(const base::Value& reply) {
    const base::Value* data = reply.find("data");
    const base::Value* uid = data ? data->find("uid") : nullptr;
    // A missing or null uid becomes "". Otherwise its description is taken, not its string, so a
    // uid sent as a number can be compared as text too.
    if (uid == nullptr || uid->isNull()) return {};
    return uid->description();
}

}  // namespace

// The navigation controller holds the screen and, for now, the screen holds it back. That cycle is
// wanted: until someone presents the controller nothing else may own it. viewDidAppear() or
// leaveOwnNavigationController() breaks it. The observer is registered last because it needs the
// screen to be owned already.
std::shared_ptr<NewLoginViewController> NewLoginViewController::init() {
    std::shared_ptr<NewLoginViewController> screen(new NewLoginViewController());
    auto navigation = ui::NavigationController::create(screen);
    navigation->setNavigationBarHidden(true);
    // The lasting reference, which doesn't own. It is set before the next line moves the local
    // pointer away.
    screen->ownNavigation_ = navigation;
    screen->ownNavigationUntilShown_ = std::move(navigation);
    screen->observeDismissNotification();
    return screen;
}

// Call this before putting the screen into another navigation stack. A second call finds an empty
// reference and does nothing.
void NewLoginViewController::leaveOwnNavigationController() {
    // Emptying the stack frees the screen for another one; the navigation
    // controller then goes.
    auto navigation = std::exchange(ownNavigation_, {}).lock();
    // Dropping the owning pointer is fine at this point: the local one keeps the controller alive
    // until its stack has been emptied.
    ownNavigationUntilShown_.reset();
    if (navigation) navigation->setViewControllers({});
}

void NewLoginViewController::observeDismissNotification() {
    fnd::NotificationCenter::defaultCenter().addObserver(
        sharedFromThis<NewLoginViewController>(), &NewLoginViewController::dismissOnNotification, kDismissNotification);
}

// Dismisses whatever backType_ says, unlike the back button.
void NewLoginViewController::dismissOnNotification(const fnd::Notification&) {
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// ---- the views ----

void NewLoginViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    view()->setBackgroundColor(ui::Color::grey255(239));
    // The form comes first: the progress panel below is built on mainScrollView_, which
    // buildForm() creates. The title bar and the panel are added later and so lie above the form.
    buildForm();
    buildTitleBar();
    progress_ = ProgressPanel::initWithDiscloseView(mainScrollView_);
    progress_->setLabelText(kLoadingText);
    view()->addSubview(progress_);
}

void NewLoginViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Paired with endLogPageView() in viewWillDisappear(); both must use the same page name.
    sdk::AppAnalytics::beginLogPageView(className());
}

void NewLoginViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void NewLoginViewController::buildTitleBar() {
    // The back button goes to leaveByBackType(), so it leaves the same way as a finished mobile
    // sign-in.
    auto back = account_frame::buildTitleBar(*view(), kTitle, "Public-BackBtn.png");
    back->addTarget(sharedFromThis<NewLoginViewController>(), &NewLoginViewController::leaveByBackType,
                    ui::ControlEvent::TouchUpInside);
}

void NewLoginViewController::buildForm() {
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    // 64 only if the status bar overlaps the view and the screen came from the traffic feature;
    // otherwise 44. The height below shrinks by the same amount, so on a view 568 high the form
    // covers 64 to 568 or 44 to 568.
    const double top = kit::statusBarOverlaps() && isComeFromTraffic_ ? 64 : 44;

    mainScrollView_ = ui::ScrollView::create(ui::Rect(0, top, width, height - top));
    mainScrollView_->setName("mainScrollView");
    // Slightly taller than the frame so that the form can be dragged: at height 568 the content is
    // 525 against a frame of 524, or of 504 when the top is 64. The drag is what leads to
    // scrollViewDidEndDecelerating(), which closes the keyboard.
    mainScrollView_->setContentSize(ui::Size(width, height - 43));
    mainScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<NewLoginViewController>()));
    view()->addSubview(mainScrollView_);

    // The white strip behind both fields, from y 30 to 136 or from 10 to 116. The icons, fields
    // and line are added after it and keep their own y values, so moving it means moving them too.
    auto band = ui::View::create(ui::Rect(0, fromSystem7(30, 10), width, 106));
    band->setName("band");
    band->setBackgroundColor(ui::Color::whiteColor());
    mainScrollView_->addSubview(band);

    auto userIcon = ui::ImageView::create(ui::Rect(35, fromSystem7(50, 30), 20, 20));
    userIcon->setName("userIcon");
    userIcon->setImage(ui::Image::imageNamed("icon_user_gray"));
    mainScrollView_->addSubview(userIcon);
    accountName_ = makeField(ui::Rect(60, fromSystem7(44, 30), 200, 35), kAccountPlaceholder);
    accountName_->setName("accountName");

    // Runs 55 points below the top of the band in both layouts (85 - 30 and 65 - 10).
    auto line = ui::View::create(ui::Rect(17, fromSystem7(85, 65), width - 17, 0.5));
    line->setName("separator");
    line->setBackgroundColor(fieldGrey().colorWithAlphaComponent(0.5));
    mainScrollView_->addSubview(line);

    auto passwordIcon = ui::ImageView::create(ui::Rect(35, fromSystem7(104, 84), 20, 20));
    passwordIcon->setName("passwordIcon");
    passwordIcon->setImage(ui::Image::imageNamed("icon_password_gray"));
    mainScrollView_->addSubview(passwordIcon);
    passworduser_ = makeField(ui::Rect(60, fromSystem7(97, 83), width - 120, 35), kPasswordPlaceholder);
    passworduser_->setName("passworduser");
    passworduser_->setSecureTextEntry(true);
    // Keeps the typed password when the user comes back to the field, for instance after an error.
    passworduser_->setClearsOnBeginEditing(false);

    const double buttonsTop = fromSystem7(165, 145);
    makeButton(ui::Rect(15, buttonsTop, 140, 40), kRegisterTitle, kRegisterTag, ui::Color::lightGrayColor(),
               buttonTitleGrey());
    // Mirrors the register button: it ends 15 points from the right edge. At width 320 the two
    // cover 15 to 155 and 165 to 305.
    makeButton(ui::Rect(width - 155, buttonsTop, 140, 40), kTitle, kLoginTag, kit::houseBlue(),
               ui::Color::whiteColor());
    auto forgot = makeButton(ui::Rect(15, fromSystem7(220, 200), 100, 35), kForgotPasswordTitle, kForgotPasswordTag,
                             ui::Color::clearColor(), buttonTitleGrey());
    // makeButton() rounds corners by 3; this one is drawn as plain text without a background, so
    // the rounding is taken back.
    forgot->layer().setCornerRadius(0);

    // The social sign-in actions: three buttons in a row below the form.
    const double socialTop = fromSystem7(275, 255);
    // Three equal widths after four gaps of 15. At width 320 each is about 86.7, the buttons start
    // at 15, 116.7 and 218.3, and the last ends at 305.
    const double socialWidth = (width - 60) / 3;
    makeButton(ui::Rect(15, socialTop, socialWidth, 36), kSinaTitle, kSinaTag, ui::Color::whiteColor(),
               buttonTitleGrey());
    makeButton(ui::Rect(30 + socialWidth, socialTop, socialWidth, 36), kQQTitle, kQQTag, ui::Color::whiteColor(),
               buttonTitleGrey());
    makeButton(ui::Rect(45 + 2 * socialWidth, socialTop, socialWidth, 36), kWechatTitle, kWechatTag,
               ui::Color::whiteColor(), buttonTitleGrey());
}

// Makes a field already placed in the scroll view, so mainScrollView_ must exist. This screen is
// the delegate of both fields, which is why textFieldShouldReturn() has to tell them apart.
std::shared_ptr<ui::TextField> NewLoginViewController::makeField(const ui::Rect& frame,
                                                                 const std::string& placeholder) {
    auto field = ui::TextField::create(frame);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFontOfSize(18));
    field->setTextColor(fieldGrey());
    field->setReturnKeyType(ui::ReturnKeyType::Next);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<NewLoginViewController>()));
    mainScrollView_->addSubview(field);
    return field;
}

// The tag decides what a press does, since the buttons share clickBtn() as their action. A new
// button needs its own tag and a case there.
std::shared_ptr<ui::Button> NewLoginViewController::makeButton(const ui::Rect& frame, const std::string& title,
                                                               ButtonTag tag, const ui::Color& background,
                                                               const ui::Color& titleColor) {
    auto button = ui::Button::create(frame);
    button->setName(title);
    button->setTag(tag);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(titleColor, ui::ControlState::Normal);
    button->setBackgroundColor(background);
    button->layer().setCornerRadius(3);
    button->addTarget(sharedFromThis<NewLoginViewController>(), &NewLoginViewController::clickBtn,
                      ui::ControlEvent::TouchUpInside);
    mainScrollView_->addSubview(button);
    return button;
}

// ---- keyboard and scrolling ----

bool NewLoginViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return in the account field moves on to the password. In the password field it puts the form
    // back in place and closes the keyboard; it doesn't start the sign-in.
    if (&field == accountName_.get()) {
        passworduser_->becomeFirstResponder();
        return true;
    }
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    if (!kit::statusBarOverlaps()) {
        moveScrollView(ui::Rect(0, 44, width, height - 44));
    } else {
        const double top = backType_ == kBackRemoveView ? 24 : 44;
        moveScrollView(ui::Rect(0, top, width, height - 24));
    }
    endEditing();
    return true;
}

void NewLoginViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    moveScrollView(ui::Rect(0, 44, kit::screenWidth(), view()->bounds().size.height - 44));
    endEditing();
}

void NewLoginViewController::moveScrollView(const ui::Rect& frame) {
    // The block captures the scroll view and not the screen, so a running animation doesn't depend
    // on the screen's lifetime.
    ui::View::animateWithDuration(kScrollMoveSeconds, [scroll = mainScrollView_, frame] { scroll->setFrame(frame); });
}

// Both fields are told, which saves finding out which one has the keyboard.
void NewLoginViewController::endEditing() {
    accountName_->resignFirstResponder();
    passworduser_->resignFirstResponder();
}

// ---- actions ----

void NewLoginViewController::clickBtn(ui::Button& sender) {
    // Single entry for the form's buttons. A tag without a case is ignored.
    switch (sender.tag()) {
        case kForgotPasswordTag:
            openForgotPassword();
            break;
        case kRegisterTag:
            openRegistration(base::Dictionary{{"isComeFromTraffic", isComeFromTraffic_}});
            break;
        case kLoginTag:
            signInWithPassword();
            break;
        case kSinaTag:
            // Two names for one platform: the string is for the share library, the LoginType for
            // the server query and the sign-in record. Each case must pass a matching pair.
            signInWithPlatform(std::string(sdk::kLoginPlatformSina), kLoginSina);
            break;
        case kQQTag:
            signInWithPlatform(std::string(sdk::kLoginPlatformQzone), kLoginQQ);
            break;
        case kWechatTag:
            signInWithPlatform(std::string(sdk::kLoginPlatformWechatSession), kLoginWechat);
            break;
        default:
            break;
    }
}

// Follows the way the screen was put up: presented, pushed, or its view added to another one.
// Popping needs a navigation controller and does nothing without one.
void NewLoginViewController::leaveByBackType() {
    switch (backType_) {
        case kBackDismiss:
            dismissViewControllerAnimated(ui::Animated::Yes);
            break;
        case kBackPop:
            if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
            break;
        case kBackRemoveView:
            // Checked first because asking for view() on a screen not yet loaded could build it
            // just to remove it.
            if (isViewLoaded()) view()->removeFromSuperview();
            break;
        default:
            break;
    }
}

void NewLoginViewController::openForgotPassword() {
    auto page =
        BrwWebViewController::initWithAddress(ServerSettings::value(ServerSettings::kOldHost) + kForgotPasswordPath);
    page->setIs_come_where(2);
    page->setSelectBool(true);
    // Wrapped in a navigation controller of its own, since it is presented and not pushed onto
    // this screen's stack.
    presentViewController(ui::NavigationController::create(page), ui::Animated::Yes);
}

// Registration comes from the screen table: presented over this screen when
// it was itself presented over a feature, else pushed.
void NewLoginViewController::openRegistration(const base::Dictionary& properties) {
    // Both callers pass their properties through here: the register button with the origin flag
    // alone, a social sign-in without a bound account with the identity as well.
    auto screen = ScreenTable::makeScreen("RegisterOneViewController", properties);
    if (isComeFromTraffic_) {
        // Presented, it goes on by presenting its form and leaves by
        // dismissal, so it needs no stack of its own.
        presentViewController(screen, ui::Animated::Yes);
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

// ---- password sign-in ----

void NewLoginViewController::signInWithPassword() {
    // The panel goes up before the checks. Each early exit below runs through requestError(),
    // which takes it down again; a plain return here would leave it showing.
    progress_->show(ui::Animated::Yes);
    endEditing();
    // The texts are copied on the main thread, because the request runs on another one and must
    // not read the fields.
    const std::string account = accountName_->text();
    const std::string password = passworduser_->text();
    if (account.empty()) {
        requestError(kEmptyAccountMessage);
        return;
    }
    if (password.empty()) {
        requestError(kEmptyPasswordMessage);
        return;
    }
    // Any '@' makes it an e-mail sign-in: "a@b" is kLoginEmail, a text without one is
    // kLoginMobile. This is set before the request because loginSuccessOption() and loginSuccess()
    // choose their path by it.
    loginType_ = account.find('@') != std::string::npos ? kLoginEmail : kLoginMobile;
    if (!CheckNetwork::isExistenceNetwork()) {
        requestError(kNoNetworkMessage);
        return;
    }
    // The client blocks: it runs on a thread of its own and hands the reply
    // to the main thread.
    rt::Thread::detach([weak = weakSelf(), account, password] {
        // The client belongs to this thread alone. Only the reply moves on to the main queue,
        // where it is dropped if the screen has gone.
        GetUserCenterData client;
        auto reply = client.getUserLogin(account, password);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](NewLoginViewController& self) { self.finishLoginData(reply); }));
    });
}

// Shared by password and social sign-in. Success means "errorMsg" is a string and empty. A missing
// field or one of another type is a failure too and opens the panel without text.
void NewLoginViewController::finishLoginData(const GetUserCenterData::Reply& reply) {
    // No reply, or one without a message of its own: the panel opens with
    // no message.
    if (!reply) {
        requestError("");
        return;
    }
    const base::Value* message = reply->find("errorMsg");
    if (message != nullptr && message->isString() && message->asString()->empty()) {
        loginSuccessOption(*reply);
        return;
    }
    // The message is shown as it comes: only a text counts.
    requestError(message != nullptr && message->isString() ? *message->asString() : std::string());
}

// ---- social sign-in ----

void NewLoginViewController::signInWithPlatform(const std::string& platform, LoginType type) {
    sdk::ShareClient::shared().loginWithPlatform(
        platform, sharedFromThis<ui::ViewController>(),
        base::guard(weakSelf(), [type](NewLoginViewController& self, const sdk::ShareResponse& response) {
            self.socialSignInFinished(response, type);
        }));
    loginType_ = type;
}

void NewLoginViewController::socialSignInFinished(const sdk::ShareResponse& response, LoginType type) {
    // Cancelled or refused on the platform's page: nothing to say.
    if (response.responseCode != sdk::kShareResponseSuccess) return;
    // Looked up by the platform the response names. Without a stored account there is no token to
    // send, and the attempt ends without a message.
    const auto account = sdk::ShareClient::shared().account(response.target);
    if (!account) return;
    // The type's number as text is the query's kind, and the same text reaches registration as
    // "bind_type".
    thirdLogin(std::to_string(type), account->accessToken);
}

void NewLoginViewController::thirdLogin(const std::string& kind, const std::string& openId) {
    isComeFromThirdLogin_ = true;
    // One query at a time: a new attempt cancels the one still running, so an older answer doesn't
    // compete with the newer.
    if (socialQuery_) socialQuery_->cancel();
    // kind and openId are copied into the success callback because registration needs them if no
    // account is bound.
    socialQuery_ = GetUserCenterData::thirdLogin(
        kind, openId,
        base::guard(weakSelf(),
                    [kind, openId](NewLoginViewController& self, const QVHTTPRequestOperation::Pointer&,
                                   const QVHTTPRequestOperation::ResponseObject& reply) {
                        self.socialQueryAnswered(reply, kind, openId);
                    }),
        base::guard(weakSelf(), [](NewLoginViewController& self, const QVHTTPRequestOperation::Pointer& operation,
                                   const fnd::Error&) {
            // A cancelled query returns before the reset below. By then socialQuery_ may already
            // hold its successor, which must not be cleared.
            if (operation && operation->isCancelled()) return;
            self.socialQuery_.reset();
            QVAlertView::showWithTitle("提示", kSocialQueryFailedMessage, nullptr, std::nullopt, "确定");
        }));
}

void NewLoginViewController::socialQueryAnswered(const std::optional<base::Value>& reply, const std::string& kind,
                                                 const std::string& openId) {
    // The query is over, so the next attempt has nothing to cancel.
    socialQuery_.reset();
    if (reply && replyUid(*reply) == "0") {
        // No account is bound to that identity yet: registration carries it on.
        openRegistration(base::Dictionary{{"isComeFromTraffic", isComeFromTraffic_},
                                          {"isComeFromThirdLogin", true},
                                          {"open_id", openId},
                                          {"bind_type", kind}});
        return;
    }
    isComeFromThirdLogin_ = true;
    const base::Dictionary* object = reply ? reply->asDictionary() : nullptr;
    // A missing reply, or one that is no dictionary, becomes an empty Reply and ends in the error
    // panel without text.
    finishLoginData(object ? GetUserCenterData::Reply(*object) : std::nullopt);
}

// ---- success ----

void NewLoginViewController::loginSuccessOption(const base::Dictionary& reply) {
    const base::Dictionary* data = reply.findDictionary("data");
    // Tells the two routes apart for the record: mobile and e-mail are stored as Password with
    // type "0", the others as Social with the number of their LoginType.
    const bool byPassword = loginType_ == kLoginMobile || loginType_ == kLoginEmail;
    // Has to run before loginSuccess(), which empties the account field on the e-mail path; the
    // record would otherwise get an empty account name.
    SignInRecord::write(
        data ? *data : base::Dictionary(), byPassword ? SignInRecord::Kind::Password : SignInRecord::Kind::Social,
        byPassword ? std::string("0") : std::to_string(loginType_), accountName_->text(), passworduser_->text());
    sdk::AppAnalytics::event("登录", "登录", "");
    loginSuccess();

    auto user = InforResource::getPersonalInfo();
    // "0" stands in when there is no user or the id is empty, so analytics and push binding get a
    // value either way.
    const std::string uid = user && !user->userId.empty() ? user->userId : std::string("0");
    sdk::AppAnalytics::setUserID(uid);
    bindPushIdentity(uid);

    progress_->hide(ui::Animated::Yes);
    // Optional callback, run last, when the record is written and leaving the screen has begun.
    if (refershWeb_) refershWeb_();
}

void NewLoginViewController::loginSuccess() {
    // Tested first, so a mobile sign-in leaves and shows its toast even if an earlier social
    // attempt has set isComeFromThirdLogin_.
    if (loginType_ == kLoginMobile) {
        leaveByBackType();
        sdk::Toast::show(kSignedInToast);
        return;
    }
    if (isComeFromThirdLogin_) {
        if (backType_ == kBackDismiss) dismissViewControllerAnimated(ui::Animated::Yes);
        if (backType_ == kBackPop) leaveByBackType();
        return;
    }
    if (loginType_ == kLoginEmail) {
        // An account signed in by e-mail is led on to bind a mobile number.
        accountName_->setText("");
        // "loginType" is widened to a 64-bit integer for the property dictionary. The screen is
        // pushed, so without a navigation controller it isn't shown.
        auto binding = ScreenTable::makeScreen(
            "UserBindingMobileViewController",
            base::Dictionary{{"loginType", std::int64_t{kLoginEmail}}, {"checkUser", "1"}, {"isComeFromLogin", true}});
        if (auto navigation = navigationController()) navigation->pushViewController(binding, ui::Animated::Yes);
    }
}

// No body means there is nothing to bind, and the call ends. Otherwise it is sent on its own
// thread; the body is moved into the block, which doesn't touch the screen and so needs no guard.
void NewLoginViewController::bindPushIdentity(const std::string& uid) {
    auto body = SignInRecord::pushBindingBody(sdk::ChannelPushService::getUserId(),
                                              sdk::ChannelPushService::getChannelId(), uid);
    if (!body) return;
    // The reply is not used.
    rt::Thread::detach([body = std::move(*body)] { NewPublicNetWorkClass().sendBindInformation(body); });
}

// ---- the error panel ----

void NewLoginViewController::requestError(const std::string& message) {
    // Common end of the failed paths. Hiding the progress panel here is what lets callers return
    // straight after the call.
    progress_->hide(ui::Animated::Yes);
    errorPanel_.show(*view(), errorPanelFrame(), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(sharedFromThis<NewLoginViewController>()));
}

// Only the panel goes; the form stays with what was typed, ready for another try.
void NewLoginViewController::backToMainUI() { errorPanel_.fadeOut(); }

// ---- lifecycle ----

void NewLoginViewController::viewDidAppear(bool animated) {
    // From here on ownNavigation_ still finds the controller without keeping it alive, so it can
    // go when its presenter lets go. Later appearances reset a pointer that is already empty.
    kit::BaseScreen::viewDidAppear(animated);
    // Shown: whoever presented the navigation controller holds it now.
    ownNavigationUntilShown_.reset();
}
