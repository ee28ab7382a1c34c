/*
 * Builds a dialog with an editable text and posts that text through one client of the shared
 * account registry. One of the setUp methods must run before the view loads, because viewDidLoad
 * fills the text from the content they store. send() makes the dialog the registry's delegate and
 * records the client in pendingClient_. The two publish callbacks act only while that name
 * matches, then either close the dialog or make sending possible again.
 */
#include "app/share/ShareDialogViewController.h"

#include <iterator>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/ServerSettings.h"
#include "app/news/News.h"
#include "app/share/ShareScreenParts.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

// The "Grid" prefix goes onto a name passed in as well as the default one: inside the grid channel
// "Custom" becomes "GridCustom".
std::shared_ptr<ShareDialogViewController> ShareDialogViewController::initWithNibName(
    std::optional<std::string> nibName) {
    std::string nib = nibName.value_or("ShareDialogViewController");
    if (GlobalStatus::stayInGridChannel()) nib = "Grid" + nib;
    return std::shared_ptr<ShareDialogViewController>(new ShareDialogViewController(std::move(nib)));
}

std::string ShareDialogViewController::clientNameOfShareType(std::int32_t shareType) {
    static constexpr const char* kClients[] = {"SinaWeiBoClient", "QQWeiBoClient", "RenRenClient", "KaiXinClient",
                                               "DouBanWeiBoClient"};
    // The share type is used directly as an index, so it is checked at both ends: 4 gives
    // "DouBanWeiBoClient", while -1 and 5 give an empty name, which send() answers with the
    // not-bound message.
    if (shareType < 0 || shareType >= static_cast<std::int32_t>(std::size(kClients))) return {};
    return kClients[shareType];
}

std::string ShareDialogViewController::newsShareText(const News& news) {
    const std::string pageBase = "http://" + GlobalStatus::currentWSHost() + "/news/Clientview/";
    const std::string download = ServerSettings::value(ServerSettings::kOldHost) + "/share/down";
    // The second line joins three values: news id "12" and version "3.0" end the address with
    // "/12.html?appVersion=3.0". A missing title leaves the first line empty, and a missing id
    // leaves nothing before ".html".
    return base::format("%@\n%@%@.html?%@\n%@\n", news.title.value_or(""), pageBase, news.newsId.value_or(""),
                        "appVersion=" + Util::appVersion(), base::format("来自QuviMarsk %@", download));
}

void ShareDialogViewController::setUpShareNews(std::shared_ptr<News> news, std::int32_t shareType) {
    shareNews_ = std::move(news);
    shareType_ = shareType;
    // The content type decides which stored fields count, so values left from an earlier
    // setUpShareMedia call need no clearing.
    contentType_ = ContentType::News;
}

void ShareDialogViewController::setUpShareMedia(std::string clientName, std::string content) {
    shareClientName_ = std::move(clientName);
    shareContent_ = std::move(content);
    contentType_ = ContentType::Text;
}

// --- building --------------------------------------------------------------------------

void ShareDialogViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    const double offset = kit::statusBarOffset();
    view()->setBackgroundColor(ui::Color::grey255(242));
    // Covers the whole view and is added first, which puts it beneath the other controls. It
    // therefore receives touches on the uncovered area, and these end editing.
    bgControl_ = ui::Control::create(view()->bounds());
    bgControl_->setName("bgControl");
    bgControl_->addTarget(sharedFromThis<ShareDialogViewController>(), &ShareDialogViewController::backgroundTap,
                          ui::ControlEvent::TouchDown);
    view()->addSubview(bgControl_);

    // Everything is laid out for a width of 320 and shifted down by the status bar offset. With an
    // offset of 20 the bar is 64 high and the text view starts at 74, 10 below it.
    auto bar = ui::View::create(ui::Rect(0, 0, 320, 44 + offset));
    bar->setName("titleBar");
    bar->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
    view()->addSubview(bar);
    auto title = ui::Label::create(ui::Rect(80, offset, 160, 44));
    title->setText("分享");
    title->setFont(ui::Font::boldSystemFontOfSize(20));
    title->setTextColor(ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);
    addButton("closeButton", ui::Rect(8, offset + 7, 56, 30), "关闭", kCloseTag);
    // This button is kept in a member because send() and the failure callback switch it off and
    // on.
    sendBtn_ = addButton("sendButton", ui::Rect(256, offset + 7, 56, 30), "发送", kSendTag);

    shareTextView_ = ui::TextView::create(ui::Rect(10, offset + 54, 300, 160));
    shareTextView_->setName("shareTextView");
    shareTextView_->setFont(ui::Font::systemFontOfSize(15));
    shareTextView_->setBackgroundColor(ui::Color::whiteColor());
    shareTextView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(sharedFromThis<ShareDialogViewController>()));
    // The news text needs both the News type and a news object; a null one falls back to
    // shareContent_.
    shareTextView_->setText(contentType_ == ContentType::News && shareNews_ ? newsShareText(*shareNews_)
                                                                            : shareContent_);
    view()->addSubview(shareTextView_);
}

void ShareDialogViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Begin and end must pass the same name to form one page view. className() is fixed, so the
    // nib chosen for the grid channel does not alter it.
    sdk::AppAnalytics::beginLogPageView(className());
}

void ShareDialogViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

std::shared_ptr<ui::Button> ShareDialogViewController::addButton(const char* name, const ui::Rect& frame,
                                                                 const char* title, ButtonTag tag) {
    auto button = makeTitledButton(name, frame, title, tag);
    // sharedFromThis needs the dialog to be owned by a shared_ptr already, so buttons are added
    // from viewDidLoad and not from the constructor.
    button->addTarget(sharedFromThis<ShareDialogViewController>(), &ShareDialogViewController::btnPressed,
                      ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    return button;
}

void ShareDialogViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    shareTextView_->becomeFirstResponder();
}

// --- actions ------------------------------------------------------------------------------

void ShareDialogViewController::btnPressed(ui::Button& sender) {
    if (sender.tag() == kSendTag) send();
    if (sender.tag() == kCloseTag) close();
}

void ShareDialogViewController::backgroundTap() { ui::endEditing(*view(), ui::Force::Yes); }

std::string ShareDialogViewController::chosenClientName() const {
    return contentType_ == ContentType::News ? clientNameOfShareType(shareType_) : shareClientName_;
}

// The dialog hears the registry's result for its own post; until then the
// send button rests, so one tap gives one post.
void ShareDialogViewController::send() {
    auto registry = VekSMController::sharedController();
    const std::string client = chosenClientName();
    // The empty name is tested first, so the registry is not asked about a client that has no
    // name.
    if (client.empty() || !registry->isAuthorized(client)) {
        sdk::Toast::show(view(), kNotBoundMessage);
        return;
    }
    registry->setDelegate(std::weak_ptr<VekSMControllerDelegate>(sharedFromThis<ShareDialogViewController>()));
    // The pending name and the disabled button are set before the post, so that a result delivered
    // during the call itself already finds them in place.
    pendingClient_ = client;
    sendBtn_->setEnabled(false);
    // A text the client refuses sends nothing, and no result will come.
    if (!registry->postMessageUseClient(client, shareTextView_->text()) && pendingClient_) {
        // Reached only when the post was refused and no callback has cleared the pending name. Had
        // the failure callback run during the call, it would have restored the button and shown
        // its own message, and a second toast would follow here.
        pendingClient_.reset();
        sendBtn_->setEnabled(true);
        sdk::Toast::show(view(), kEmptyMessage);
    }
}

void ShareDialogViewController::publishMessageDidFinishWithClient(const std::string& clientName) {
    // An empty optional never equals a string, so this turns away results for other clients as
    // well as a repeated result after the first.
    if (pendingClient_ != clientName) return;
    pendingClient_.reset();
    // This toast is not given view(), which close() is about to take off the screen.
    sdk::Toast::show(kSucceededMessage);
    close();
}

void ShareDialogViewController::publishMessageDidFailWithClient(const std::string& clientName,
                                                                const std::string& error) {
    if (pendingClient_ != clientName) return;
    pendingClient_.reset();
    // The dialog stays open with its text untouched, so the user can press send again.
    sendBtn_->setEnabled(true);
    sdk::Toast::show(view(), error);
}

void ShareDialogViewController::close() {
    // A presented dialog is dismissed and a pushed one is popped; with neither a presenter nor a
    // navigation controller, nothing happens.
    if (presentingViewController()) {
        dismissViewControllerAnimated(ui::Animated::Yes);
    } else if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    }
}
