/*
 * Lets the user write a text and send it either as a Sina Weibo forward or as a comment.
 * weiBoSendtype_ decides the titles, the length rule and the route: sendForward goes through the
 * shared client registry, which answers by delegate calls, while sendComment runs a blocking
 * request on its own thread and returns to the main thread. canSend_ is the lock between them: it
 * closes when a send starts and opens again when one fails, so a second tap cannot send twice. A
 * missing binding or sign-in leads to an alert instead of a send.
 */
#include "app/share/weibo/CommentAndForwardViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/network/NullSafe.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/share/weibo/WeiBoQuanWebViewController.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/textinput/Keyboard.h"

namespace {

constexpr double kCommentButtonWidth = 50;
// The panel's height is this less the keyboard's.
constexpr double kPanelReach = 410;

}  // namespace

CommentAndForwardViewController::CommentAndForwardViewController() : kit::BaseScreen("CommentAndForwardViewController") {}

std::shared_ptr<CommentAndForwardViewController> CommentAndForwardViewController::create() {
    return std::shared_ptr<CommentAndForwardViewController>(new CommentAndForwardViewController());
}

// The registry's one delegate slot is emptied as the screen goes, whoever
// set it last.
CommentAndForwardViewController::~CommentAndForwardViewController() {
    // The slot is shared by the whole app, so this clears it even when another object has since
    // been set there.
    VekSMController::sharedController()->setDelegate({});
}

unsigned CommentAndForwardViewController::supportedInterfaceOrientations() { return ui::kOrientationMaskPortrait; }

void CommentAndForwardViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // Needed before the two build calls, which place the bar and the panel with it.
    offset_ = kit::statusBarOffset();
    const double width = kit::screenWidth();
    view()->setBackgroundColor(ui::Color::grey255(240));
    buildBar(width);
    buildTextPanel(width);
    // A view loaded again (after a memory warning under the sign-in screen)
    // observes once, as the first load did.
    auto& centre = fnd::NotificationCenter::defaultCenter();
    const auto self = sharedFromThis<CommentAndForwardViewController>();
    centre.removeObserver(std::weak_ptr<void>(self), ui::kKeyboardDidShowNotification);
    centre.addObserver(self, &CommentAndForwardViewController::KeyboardDidShow, ui::kKeyboardDidShowNotification);
    if (content_) {
        contentTextView_->setText(*content_);
        // A mode set before the view existed was only stored, as there were no labels to change;
        // setting it again now brings the titles in line.
        setWeiBoSendtype(weiBoSendtype_);
    }
    // A text view takes the keyboard only inside a window, which the screen
    // reaches once it has appeared.
    focusOnAppear_ = true;
    // Needs the text view and the label, so it follows the build calls. It gives the counter its
    // first value and colour before anything is typed.
    updateCounter();
    canSend_ = true;
}

void CommentAndForwardViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void CommentAndForwardViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void CommentAndForwardViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    if (!focusOnAppear_) return;
    // Cleared at once, so the keyboard opens by itself only on the first appearance after a load,
    // not each time a covering screen closes.
    focusOnAppear_ = false;
    contentTextView_->becomeFirstResponder();
}

void CommentAndForwardViewController::buildBar(double width) {
    auto bar = ui::ImageView::create(ui::Rect(0, 0, width, kit::kBarHeight + offset_));
    bar->setName("titleBar");
    bar->setImage(ui::Image::imageNamed("Public-NarBar-Image.png"));
    view()->addSubview(bar);

    auto self = sharedFromThis<CommentAndForwardViewController>();
    backButton_ = ui::Button::create(ui::Rect(0, offset_, kCommentButtonWidth, kit::kBarHeight));
    backButton_->setName("back");
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public-BackBtnOn.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(self, &CommentAndForwardViewController::backButton, ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    sendButton_ = ui::Button::create(ui::Rect(width - kCommentButtonWidth, offset_, kCommentButtonWidth, kit::kBarHeight));
    sendButton_->setName("send");
    sendButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    sendButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    sendButton_->setTitle(std::string("发 表"), ui::ControlState::Normal);
    sendButton_->addTarget(self, &CommentAndForwardViewController::sendButton, ui::ControlEvent::TouchUpInside);
    view()->addSubview(sendButton_);

    // Fills what the two 50-point buttons leave: on a 320-point screen x 50 to 270, which keeps
    // the centred text in the middle of the bar.
    titleLab_ = ui::Label::create(ui::Rect(kCommentButtonWidth, offset_, width - 2 * kCommentButtonWidth, kit::kBarHeight));
    titleLab_->setName("title");
    titleLab_->setFont(ui::Font::systemFontOfSize(18));
    titleLab_->setTextColor(ui::Color::whiteColor());
    titleLab_->setTextAlignment(ui::TextAlignment::Center);
    titleLab_->setText("发表评论");
    view()->addSubview(titleLab_);
}

void CommentAndForwardViewController::buildTextPanel(double width) {
    const double top = offset_ + kit::kBarHeight + 10;
    // Sized for the default keyboard from the start, so the layout is usable before
    // KeyboardDidShow brings the real height.
    textBackView_ = ui::View::create(ui::Rect(10, top, width - 20, kPanelReach - ui::Keyboard::kDefaultHeight));
    textBackView_->setName("textPanel");
    view()->addSubview(textBackView_);
    const ui::Size panel = textBackView_->bounds().size;

    // The lowest 24 points of the panel are left for the counter, which is 20 high and has 2
    // points free above and below.
    contentTextView_ = ui::TextView::create(ui::Rect(0, 0, panel.width, panel.height - 24));
    contentTextView_->setName("text");
    // KeyboardDidShow resizes only the panel; this mask makes the text area take up the whole
    // difference.
    contentTextView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight | ui::AutoresizingMask::FlexibleWidth);
    contentTextView_->setBackgroundColor(ui::Color::whiteColor());
    contentTextView_->setFont(ui::Font::systemFontOfSize(15));
    contentTextView_->layer().setCornerRadius(5);
    contentTextView_->layer().setBorderWidth(1);
    contentTextView_->layer().setBorderColor(ui::Color::grey255(205));
    contentTextView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(sharedFromThis<CommentAndForwardViewController>()));
    textBackView_->addSubview(contentTextView_);

    textLengthLabel_ = ui::Label::create(ui::Rect(panel.width - 60, panel.height - 22, 60, 20));
    textLengthLabel_->setName("counter");
    // The flexible top margin keeps the counter at the panel's lower edge when the height changes.
    textLengthLabel_->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    textLengthLabel_->setFont(ui::Font::systemFontOfSize(14));
    textLengthLabel_->setTextAlignment(ui::TextAlignment::Right);
    textBackView_->addSubview(textLengthLabel_);

    activityIndicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activityIndicatorView_->setName("spinner");
    // Centred by its 20-point width: on a 320-point screen x is 150. It is added to the screen's
    // view after the panel, so it shows over the text area.
    activityIndicatorView_->setFrame(ui::Rect((width - 20) / 2, top + 60, 20, 20));
    view()->addSubview(activityIndicatorView_);
}

void CommentAndForwardViewController::setWeiBoSendtype(int mode) {
    // Stored even before the views exist, because the counter rule and sendButton read it. A value
    // that is neither mode leaves the titles alone, and sendButton then sends nothing.
    weiBoSendtype_ = mode;
    if (!titleLab_ || !sendButton_) return;
    if (mode == kForwardMode) titleLab_->setText("微博分享");
    if (mode == kCommentMode) titleLab_->setText("发表评论");
    if (mode == kForwardMode || mode == kCommentMode) sendButton_->setTitle(std::string("发表"), ui::ControlState::Normal);
}

void CommentAndForwardViewController::setTextViewContent(const std::string& text) {
    contentTextView_->setText(text);
    // Called by hand so the counter follows text set from code without relying on the text view's
    // delegate call.
    updateCounter();
}

void CommentAndForwardViewController::textViewDidChange(ui::TextView&) { updateCounter(); }

void CommentAndForwardViewController::updateCounter() {
    // Counts UTF-16 units: "发表" is 2, and an emoji outside the basic plane is 2 as well.
    // sendForward measures the same way, so a red counter and a refused forward agree.
    const std::size_t length = base::text::utf16Length(contentTextView_->text());
    textLengthLabel_->setText(std::to_string(length));
    // A forward may be empty but not too long; a comment may have any length but 0.
    const bool wrong = weiBoSendtype_ == kForwardMode ? length > kMaxForwardLength : length == 0;
    textLengthLabel_->setTextColor(wrong ? ui::Color::redColor() : ui::Color::blackColor());
}

void CommentAndForwardViewController::KeyboardDidShow(const fnd::Notification& notification) {
    const auto keyboard = ui::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey);
    ui::Rect frame = textBackView_->frame();
    // With a 216-point keyboard the panel is 410 - 216 = 194 high, the text area 170. When the
    // notification has no frame the keyboard counts as 0 and the panel takes the full 410.
    frame.size.height = kPanelReach - (keyboard ? keyboard->size.height : 0);
    textBackView_->setFrame(frame);
}

void CommentAndForwardViewController::sendButton() {
    // Comes before the lock check, so a tap closes the keyboard even while a send is under way.
    contentTextView_->resignFirstResponder();
    if (!canSend_) return;
    const std::string text = contentTextView_->text();
    if (weiBoSendtype_ == kForwardMode) sendForward(text);
    if (weiBoSendtype_ == kCommentMode) sendComment(text);
}

// The length is checked first, then the binding: a text that is too long is refused without asking
// the user to bind an account.
void CommentAndForwardViewController::sendForward(const std::string& text) {
    if (base::text::utf16Length(text) > kMaxForwardLength) {
        sdk::Toast::show(kTooLongToast);
        return;
    }
    auto registry = VekSMController::sharedController();
    // Set before the binding check because the alert can start an authorisation, whose result has
    // to reach this screen as well.
    registry->setDelegate(std::weak_ptr<VekSMControllerDelegate>(sharedFromThis<CommentAndForwardViewController>()));
    if (!registry->isAuthorized(kSinaClient)) {
        showNotLoginAlert();
        return;
    }
    registry->reportMessageUseClient(kSinaClient, text, weiBoId_);
    // Stays closed until the registry reports back: a failure opens it again, a success dismisses
    // the screen.
    canSend_ = false;
    startSpinner();
}

// Both checks come before the lock is closed, so a refused comment leaves the button usable.
void CommentAndForwardViewController::sendComment(const std::string& text) {
    if (text.empty()) {
        sdk::Toast::show(kEmptyToast);
        return;
    }
    auto user = InforResource::signedInUser();
    if (!user) {
        showNotLoginAlert();
        return;
    }
    canSend_ = false;
    startSpinner();
    std::weak_ptr<CommentAndForwardViewController> weak = sharedFromThis<CommentAndForwardViewController>();
    // The user's id and name are read here on the main thread and copied, so the worker touches no
    // account data or screen members. The weak pointer lets the screen close while the request
    // runs; the comment is still sent.
    rt::Thread::detach([weak, text, userId = user->userId, name = user->nickname.value_or(""), id = weiBoId_] {
        saveWeiBoCommentRequest(weak, text, userId, name, id);
    });
}

void CommentAndForwardViewController::saveWeiBoCommentRequest(
    const std::weak_ptr<CommentAndForwardViewController>& screen, const std::string& text, const std::string& userId,
    const std::string& nickname, const std::string& weiBoId) {
    // Blocks until the server answers, which is why it runs on a detached thread. If the screen is
    // gone by then, the guard drops the reply.
    auto reply = NewPublicNetWorkClass().saveWeiBoComment(text, userId, nickname, weiBoId);
    rt::DispatchQueue::main()->async(
        base::guard(screen, [reply = std::move(reply)](CommentAndForwardViewController& self) {
            self.finishWeiBoCommentRequest(reply);
        }));
}

void CommentAndForwardViewController::startForwardSuccessdWithWeiBoID(const std::string& weiBoId) {
    // Tells the server that the post was forwarded. The outcome is not used, so a failure here
    // does not show to the user.
    NewPublicNetWorkClass().forwardCountWithWeiBoID(weiBoId);
}

// The common end of a comment request, on the main thread. The lock opens and the spinner stops
// before the reply is judged, so the user can try again after a missing or refused reply.
void CommentAndForwardViewController::finishWeiBoCommentRequest(const std::optional<base::Value>& reply) {
    canSend_ = true;
    stopSpinner();
    if (!reply) {
        sdk::Toast::show(kCommentFailedToast);
        return;
    }
    const base::Dictionary* body = reply->asDictionary();
    // The code is compared in its text form, and only "0" counts as accepted.
    if (!body || base::Value::description(body->find("errorCode")) != "0") {
        // Refused: the server's own words as they are, when it sent any; a
        // reply without a message (or no dictionary at all) leaves the screen
        // as it is.
        const base::Value* message = body ? body->find("errorMessage") : nullptr;
        if (message && !message->isNull()) sdk::Toast::show(stringObjectForKey(*reply, "errorMessage"));
        return;
    }
    commentAccepted();
}

void CommentAndForwardViewController::commentAccepted() {
    sdk::Toast::show(kCommentedToast);
    // The page below is held weakly and may already be gone; then only the refresh is skipped.
    if (auto page = superViewController_.lock()) page->refreshDetailView();
    // Posted before the dismissal, with this screen as the object, so observers receive it while
    // the screen is still alive.
    fnd::NotificationCenter::defaultCenter().postNotificationName(kCommentedNotification,
                                                                  base::Value(sharedFromThis<CommentAndForwardViewController>()));
    dismissViewControllerAnimated(ui::Animated::No);
}

// Judges a reply by its status field. 0 is treated as an accepted comment, and so is a body that
// is no dictionary, since its missing status also reads as 0; 1 closes the screen without a toast
// or notification.
void CommentAndForwardViewController::getJsonObjectFromUrlDidFinish(const base::Value& object, const base::Value&) {
    const base::Dictionary* body = object.asDictionary();
    const base::Value* status = body ? body->find("status") : nullptr;
    // A missing status reads as 0.
    const auto value = status ? status->integerValue() : 0;
    if (value == 0) {
        canSend_ = true;
        stopSpinner();
        commentAccepted();
    } else if (value == 1) {
        dismissViewControllerAnimated(ui::Animated::No);
    }
}

void CommentAndForwardViewController::getJsonObjectFromUrlFail(const base::Value&) {
    // No reply object exists in this case, so the empty value takes the path of a failed request:
    // unlock, stop the spinner, show the toast.
    finishWeiBoCommentRequest(std::nullopt);
}

void CommentAndForwardViewController::publishMessageDidFinishWithClient(const std::string&) {
    sdk::Toast::show(kForwardedToast);
    // Only the id is captured, because the screen is dismissed on the next line and the counting
    // request must not depend on it.
    rt::Thread::detach([id = weiBoId_] { startForwardSuccessdWithWeiBoID(id); });
    dismissViewControllerAnimated(ui::Animated::No);
}

void CommentAndForwardViewController::publishMessageDidFailWithClient(const std::string&, const std::string& error) {
    // The screen stays open with its text, so the lock must open for another attempt.
    canSend_ = true;
    stopSpinner();
    sdk::Toast::show(error);
}

void CommentAndForwardViewController::showNotLoginAlert() {
    // Fixed when the alert opens, so the wording and the action behind the second button belong to
    // the same mode.
    const bool forward = weiBoSendtype_ == kForwardMode;
    std::weak_ptr<CommentAndForwardViewController> weak = sharedFromThis<CommentAndForwardViewController>();
    QVAlertView::showWithTitle(
        std::string("提示"), std::string(forward ? "您还未绑定新浪微博" : "您还未登录"),
        [weak, forward](long index) {
            auto self = weak.lock();
            // Index 1 is the bind or sign-in button; cancel does nothing. The screen is held
            // weakly, so an open alert does not keep it alive.
            if (!self || index != 1) return;
            if (forward) {
                // Binding Sina Weibo is the registry's authorisation; its
                // result comes back to this screen as the registry's delegate.
                VekSMController::sharedController()->beginAuthorize(kSinaClient);
            } else {
                account::presentSignIn(self);
            }
        },
        std::string("取消"), std::string(forward ? "绑定" : "登录"));
}

// Empty because the alert's buttons are handled by the closure given in showNotLoginAlert.
void CommentAndForwardViewController::clickedButtonAtIndex(ui::AlertView&, long) {}

void CommentAndForwardViewController::backButton() {
    // Posts the closed notification, not the commented one, so observers can tell leaving from an
    // accepted comment. A comment request already running is not cancelled.
    fnd::NotificationCenter::defaultCenter().postNotificationName(kClosedNotification);
    dismissViewControllerAnimated(ui::Animated::No);
}

void CommentAndForwardViewController::startSpinner() { activityIndicatorView_->startAnimating(); }

void CommentAndForwardViewController::stopSpinner() { activityIndicatorView_->stopAnimating(); }
