/*
 * Runs a comment editor from its layout through the send to the service's answer. viewDidLoad
 * builds the controls, whose button taps arrive in btnPressed and are told apart by tag.
 * sendComment checks the text and the stored user, then starts an asynchronous operation with this
 * object as delegate; one wsopt overload finishes the job and closes the editor, the other reports
 * the error and leaves it open. The sync button's selected state is itself the record of the
 * toggle, so viewWillAppear, synSocial and sentSynContent all work on the button.
 */
#include "app/news/detail/comments/CommentReplyViewController.h"

#include <string>

#include "app/account/record/CachedOAuthData.h"
#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/news/News.h"
#include "app/share/social/VekSMController.h"
#include "app/storage/DownloadOperation.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kEditorTop = 60;
constexpr double kEditorTextHeight = 150;
constexpr const char* kSyncOffTitle = "同步到分享平台：关";
constexpr const char* kSyncOnTitle = "同步到分享平台：开";

}  // namespace

std::shared_ptr<CommentReplyViewController> CommentReplyViewController::create() {
    // The constructor is protected, so std::make_shared cannot reach it and the object is built
    // with a plain new.
    return std::shared_ptr<CommentReplyViewController>(new CommentReplyViewController());
}

// A save still running is cancelled by this object's address, since a shared pointer to it can no
// longer be obtained during destruction.
CommentReplyViewController::~CommentReplyViewController() { DownloadOperation::cancelDownloadByDelegate(this); }

void CommentReplyViewController::setUpCommentNews(std::shared_ptr<News> news, int order) {
    commentOrder_ = order;
    commentNews_ = std::move(news);
}

// ---- the editor ----

std::shared_ptr<ui::Button> CommentReplyViewController::addButton(long tag, const char* name, const ui::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setName(name);
    button->setTag(tag);
    // sharedFromThis needs an object already owned by a shared pointer, which create() provides;
    // this helper therefore cannot be called from the constructor.
    button->addTarget(sharedFromThis<CommentReplyViewController>(), &CommentReplyViewController::btnPressed,
                      ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    return button;
}

void CommentReplyViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    auto self = sharedFromThis<CommentReplyViewController>();
    const ui::Rect bounds = view()->bounds();
    const double width = kit::screenWidth();
    view()->setBackgroundColor(ui::Color::whiteColor());

    // Added before the title bar, buttons and text box so that it lies beneath them and gets the
    // taps they leave over.
    bgControl_ = ui::Control::create(bounds);
    bgControl_->setName("bgControl");
    bgControl_->addTarget(self, &CommentReplyViewController::backgroundTap, ui::ControlEvent::TouchUpInside);
    view()->addSubview(bgControl_);

    auto close = account_frame::buildExtendedTitleBar(*view(), kTitle);
    close->setTag(kCloseTag);
    close->addTarget(self, &CommentReplyViewController::btnPressed, ui::ControlEvent::TouchUpInside);
    // Has to follow buildExtendedTitleBar, because the search finds the label only once it is
    // among the subviews.
    titleLab_ = findTitleLabel();

    sendBtn_ = addButton(kSendTag, "sendBtn", ui::Rect(width - 60, 3, 60, 44));
    sendBtn_->setTitle(std::string("发送"), ui::ControlState::Normal);
    sendBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);

    commentTextView_ = ui::TextView::create(ui::Rect(10, kEditorTop, width - 20, kEditorTextHeight));
    commentTextView_->setName("commentTextView");
    commentTextView_->setFont(ui::Font::systemFontOfSize(16));
    commentTextView_->layer().setBorderWidth(1);
    commentTextView_->layer().setBorderColor(ui::Color::grey255(210));
    commentTextView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
    view()->addSubview(commentTextView_);

    // Placed 10 points below the text box: 60 + 150 + 10 = 220 from the top.
    synBtn_ = addButton(kSyncTag, "synBtn", ui::Rect(10, kEditorTop + kEditorTextHeight + 10, 200, 30));
    synBtn_->setTitle(std::string(kSyncOffTitle), ui::ControlState::Normal);
    synBtn_->setTitle(std::string(kSyncOnTitle), ui::ControlState::Selected);
    synBtn_->setTitleColor(ui::Color::grayColor(), ui::ControlState::Normal);
    synBtn_->setTitleColor(kit::houseBlue(), ui::ControlState::Selected);
    synBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // A view loaded again (after a memory warning) opens the keyboard again.
    keyboardShown_ = false;
}

void CommentReplyViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Overwrites the toggle at each appearance with whether an account is bound, so an earlier
    // choice by the user does not last beyond it. The button must exist by now, which viewDidLoad
    // sees to.
    synBtn_->setSelected(anySyncAccountBound());
    sdk::AppAnalytics::beginLogPageView(className());
}

void CommentReplyViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// A save still running when the view goes has no editor left to report to.
void CommentReplyViewController::viewWillUnload() {
    kit::BaseScreen::viewWillUnload();
    DownloadOperation::cancelDownloadByDelegate(this);
}

void CommentReplyViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    // The keyboard comes up once for each load of the view, when the editor
    // first shows.
    if (keyboardShown_) return;
    keyboardShown_ = true;
    commentTextView_->becomeFirstResponder();
}

std::shared_ptr<ui::Label> CommentReplyViewController::findTitleLabel() {
    const auto& subviews = view()->subviews();
    // Goes from the newest subview back, so the latest one named "title" wins over an earlier
    // namesake. A match that is not a label is passed over, and the result is null when none fits.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if ((*it)->name() != "title") continue;
        if (auto label = std::dynamic_pointer_cast<ui::Label>(*it)) return label;
    }
    return nullptr;
}

bool CommentReplyViewController::anySyncAccountBound() {
    auto registry = VekSMController::sharedController();
    // One authorised network is enough. The registry is asked afresh on each call, so a binding
    // made on another screen counts without any notice to this one.
    for (const char* client : kSyncClients) {
        if (registry->isAuthorized(client)) return true;
    }
    return false;
}

void CommentReplyViewController::btnPressed(ui::Button& sender) {
    switch (sender.tag()) {
        case kCloseTag: dismissViewControllerAnimated(ui::Animated::Yes); return;
        case kSendTag: sendComment(); return;
        case kSyncTag: synSocial(); return;
        default: return;
    }
}

void CommentReplyViewController::backgroundTap() { commentTextView_->resignFirstResponder(); }

void CommentReplyViewController::textViewDidEndEditing(ui::TextView& textView) { textView.resignFirstResponder(); }

// ---- sending ----

std::optional<base::Value> CommentReplyViewController::getUserID() {
    const auto record =
        fnd::dictionaryWithContentsOfFile(InforResource::dataFilePath(InforResource::kPersonalInfoFileName));
    const base::Value* userId = record ? record->find("userId") : nullptr;
    if (!userId) return std::nullopt;
    // Copied out, because the pointer refers into `record`, which ends with this function.
    return *userId;
}

void CommentReplyViewController::sendComment() {
    sdk::AppAnalytics::event("评论", "图文详情", "评论");
    const std::string text = commentTextView_->text();
    if (text.empty()) {
        ui::AlertView::create(std::nullopt, std::string(kEmptyMessage), {}, std::string("确定"))->show();
        return;
    }
    const auto userId = getUserID();
    // Points into `userId`, so that optional has to live until the checks below are done.
    const std::string* userIdText = userId ? userId->asString() : nullptr;
    if (!userIdText || userIdText->empty() || *userIdText == "(null)") {
        showNotLoginAlert();
        return;
    }
    // The id read above only decides whether to offer the sign-in; the id and nickname that are
    // sent come from this second lookup. Without a user id here the send ends with neither a
    // request nor a message.
    auto user = InforResource::getPersonalInfo();
    if (!user || user->userId.empty()) return;

    // Drops an earlier save of this editor, so a second tap on send does not leave two of them
    // reporting back. It comes before the new operation is made, which keeps that one out of the
    // cancellation.
    DownloadOperation::cancelDownloadByDelegate(this);
    auto operation = WSOperation::operationWithType(kSaveCommentMethod, sharedFromThis<CommentReplyViewController>());
    // With no item set, or an item without an id, "relateId" goes out as empty text rather than
    // being left out.
    operation->addPostData("relateId", base::Value(commentNews_ ? commentNews_->newsId.value_or("") : std::string()));
    operation->addPostData("type", base::Value(bCalledFromOther_ ? "2" : "1"));
    operation->addPostData("comment", base::Value(text));
    operation->addPostData("userId", base::Value(user->userId));
    operation->addPostData("username", base::Value(user->nickname.value_or("")));
    // Order 0 leaves the key out altogether instead of sending "0"; order 3 sends the text "3".
    if (commentOrder_ != 0) operation->addPostData("relatedOrder", base::Value(std::to_string(commentOrder_)));
    operation->doAsyncConnnect();
}

void CommentReplyViewController::wsopt(WSOperation& operation, const base::Value&) {
    if (operation.optType() != kSaveCommentMethod) return;
    sdk::Toast::show(kSavedToast);
    // Reads the text view and the toggle, so it runs while the editor is still up, before the
    // dismissal.
    sentSynContent();
    dismissViewControllerAnimated(ui::Animated::Yes);
}

bool CommentReplyViewController::wsopt(WSOperation& operation, const fnd::Error& error) {
    if (operation.optType() != kSaveCommentMethod) return true;
    // The text stays for another try.
    ui::AlertView::create(std::string(), error.localizedDescription(), {}, std::string("确定"))->show();
    return true;
}

void CommentReplyViewController::showNotLoginAlert() {
    // Held weakly, so an alert waiting for its answer does not keep the editor alive.
    std::weak_ptr<ui::AlertViewDelegate> delegate = sharedFromThis<CommentReplyViewController>();
    auto alert = ui::AlertView::create(std::nullopt, std::string(kNotSignedInMessage), delegate,
                                       std::string(kSignInButton), {kCancelButton});
    alert->setTag(kNotSignedInAlertTag);
    alert->show();
}

void CommentReplyViewController::clickedButtonAtIndex(ui::AlertView& alertView, long index) {
    // The sign-in title is handed to the alert ahead of the cancel title and answers as index 0;
    // any other index ends here, as does an alert with another tag, such as the empty-text one if
    // it reported here.
    if (alertView.tag() != kNotSignedInAlertTag || index != 0) return;
    // The sign-in screen in its own layout, with nothing more than its way back set.
    account::SignInPresentation how;
    how.featureLayout = false;
    account::presentSignIn(sharedFromThis<CommentReplyViewController>(), how);
}

// ---- the bound social accounts ----

void CommentReplyViewController::synSocial() {
    if (synBtn_->isSelected()) {
        synBtn_->setSelected(false);
        return;
    }
    // Switched on before the account check, so the button already shows as on while the binding
    // screen opens. When the editor appears again, viewWillAppear settles it by whether an account
    // was bound.
    synBtn_->setSelected(true);
    if (anySyncAccountBound()) return;
    if (!synSocial_) {
        synSocial_ = ScreenTable::makeScreen("SocialBandSettingViewController",
                                             base::Dictionary{{"bCalledFromOtherModel", true}});
    }
    presentViewController(synSocial_, ui::Animated::Yes);
}

void CommentReplyViewController::sentSynContent() {
    // The button is null until viewDidLoad has run, so a call before that posts nothing.
    if (!synBtn_ || !synBtn_->isSelected()) return;
    auto registry = VekSMController::sharedController();
    const std::string text = commentTextView_->text();
    for (const char* client : kSyncClients) {
        // Asked for each network, since the toggle says only that at least one may be bound: with
        // two of the five authorised, the text is posted twice.
        if (registry->isAuthorized(client)) registry->postMessageUseClient(client, text);
    }
}

// ---- the cached social authorisation ----

bool CommentReplyViewController::storeCachedOAuthData(const base::Value& data, const std::string&) {
    return CachedOAuthData::store(data);
}

// The name goes no further than here, so asking for "a" and asking for "b" reach the same entry.
std::optional<base::Value> CommentReplyViewController::cachedOAuthDataForUsername(const std::string&) {
    return CachedOAuthData::cached();
}

// For the same reason, removing the data for one name removes it for the others too.
void CommentReplyViewController::removeCachedOAuthDataForUsername(const std::string&) { CachedOAuthData::remove(); }
