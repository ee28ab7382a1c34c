/*
 * Collects a feedback text and an optional phone number and posts them to the web service.
 * sendButton checks the input and the network, fills one operation and sets isSending_; one of the
 * two wsopt methods later clears it. Success empties the text and pops the screen, while failure
 * leaves the input in place for another try. The length label follows the text through
 * textViewDidChange.
 */
#include "app/settings/help/FeedBackViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/widgets/RaskTextView.h"
#include "app/network/CheckNetwork.h"
#include "app/settings/help/HelpPages.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kRaised = 100;
constexpr int kWiFi = 2;

// Used for the messages after which the user stays on the screen: empty text, no network and a
// failed call. The success message uses the default placement.
sdk::ToastPlacement raisedToast() { return sdk::ToastPlacement::centerRaised(kRaised); }

}  // namespace

// As on the other help screens, a tall screen overrides the layout name that was passed in.
std::shared_ptr<FeedBackViewController> FeedBackViewController::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<FeedBackViewController>(
        new FeedBackViewController(help_pages::isTallScreen() ? kTallNibName : nibName));
}

// A call may outlive the screen, so it is cancelled here by raw address; sharedFromThis cannot be
// used in a destructor.
FeedBackViewController::~FeedBackViewController() { DownloadOperation::cancelDownloadByIdentity(this); }

void FeedBackViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    account_frame::extendUnderStatusBar(*view());
    auto self = sharedFromThis<FeedBackViewController>();
    const double width = kit::screenWidth();
    view()->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
    auto headBar = help_pages::buildHeadBg(*view(), kTitle, width);
    headBg_ = headBar.headBg;
    headBar.back->addTarget(self, &FeedBackViewController::backButton, ui::ControlEvent::TouchUpInside);

    textBackView_ = ui::View::create(ui::Rect(10, 60, width - 20, 150));
    textBackView_->setName("textBackView");
    view()->addSubview(textBackView_);
    // The text view is an outlet of the screen's interface file.
    contentTextView_ = RaskTextView::initWithCoder(ui::Rect(0, 0, width - 20, 150));
    contentTextView_->setName("contentTextView");
    contentTextView_->setPlaceholder(kPlaceholder);
    contentTextView_->setPlaceholderColor(RaskTextView::defaultPlaceholderColor());
    contentTextView_->setBackgroundColor(ui::Color::clearColor());
    contentTextView_->setFont(ui::Font::systemFontOfSize(17));
    auto& layer = contentTextView_->layer();
    layer.setCornerRadius(5);
    layer.setBorderWidth(1);
    layer.setBorderColor(ui::Color::rgb255(228, 228, 228));
    layer.setBackgroundColor(ui::Color::colorWithWhite(1, 0.5));
    // Connects typing to textViewDidChange, which keeps the length label up to date. The pointer
    // is weak because the screen already owns the text view.
    contentTextView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
    textBackView_->addSubview(contentTextView_);

    textLengthLabel_ = ui::Label::create(ui::Rect(width - 90, 215, 80, 20));
    textLengthLabel_->setName("textLengthLabel");
    textLengthLabel_->setTextAlignment(ui::TextAlignment::Right);
    textLengthLabel_->setTextColor(ui::Color::rgb255(153, 153, 153));
    textLengthLabel_->setFont(ui::Font::systemFontOfSize(13));
    view()->addSubview(textLengthLabel_);

    titleLab_ = ui::Label::create(ui::Rect(10, 245, 80, 34));
    titleLab_->setName("titleLab");
    titleLab_->setText("联系方式");
    titleLab_->setFont(ui::Font::systemFontOfSize(15));
    titleLab_->setTextColor(ui::Color::rgb255(51, 51, 51));
    view()->addSubview(titleLab_);
    phoneNum_ = ui::TextField::create(ui::Rect(90, 245, width - 100, 34));
    phoneNum_->setName("phoneNum");
    phoneNum_->setPlaceholder("手机号码（选填）");
    phoneNum_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    phoneNum_->setBackgroundColor(ui::Color::whiteColor());
    phoneNum_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    view()->addSubview(phoneNum_);

    sendButton_ = ui::Button::create(ui::Rect(10, 300, width - 20, 40));
    sendButton_->setName("sendButton");
    sendButton_->setTitle(std::string("提交"), ui::ControlState::Normal);
    sendButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    sendButton_->setBackgroundColor(kit::skyBlue());
    sendButton_->addTarget(self, &FeedBackViewController::sendButton, ui::ControlEvent::TouchUpInside);
    view()->addSubview(sendButton_);

    // The delegate reports changes only, so the first count has to be written by hand. Both the
    // text view and the label must exist by now, as showLength uses them unchecked.
    showLength();
    // Gives the text view the focus, so the user can start typing without tapping it first.
    contentTextView_->becomeFirstResponder();
}

// Lets go of the views so they can be freed; viewDidLoad creates new ones. isSending_ is left as
// it is, because a call may still be running, and this is why the reply handler has to test
// contentTextView_ before using it.
void FeedBackViewController::viewDidUnload() {
    kit::BaseScreen::viewDidUnload();
    contentTextView_.reset();
    phoneNum_.reset();
    titleLab_.reset();
    sendButton_.reset();
    textLengthLabel_.reset();
    textBackView_.reset();
    headBg_.reset();
}

void FeedBackViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void FeedBackViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// Counts UTF-16 units, not bytes or visible characters: two common Chinese characters count as 2,
// although they take six bytes in UTF-8, and an emoji outside the basic plane counts as 2 on its
// own.
void FeedBackViewController::showLength() {
    textLengthLabel_->setText(base::format("%d", static_cast<int>(base::text::utf16Length(contentTextView_->text()))));
}

void FeedBackViewController::textViewDidChange(ui::TextView&) { showLength(); }

// Looks at where an edit starts. Typing at the end is accepted while the field holds fewer than
// kContactLength units. In a field holding exactly that many, the next one would start at
// kContactLength and is refused, but deleting the last one starts one position earlier and still
// works.
bool FeedBackViewController::shouldChangeCharactersInRange(ui::TextField&, base::Range range, const std::string&) {
    return range.location < kContactLength;
}

void FeedBackViewController::sendButton() {
    // The checks run from the cheapest on, and each failed one leaves the input untouched. The
    // phone number is not checked, because it is optional.
    if (contentTextView_->text().empty()) {
        sdk::Toast::show(kEmptyMessage, raisedToast());
        return;
    }
    const int network = CheckNetwork::getNetworkType();
    if (network == 0) {
        sdk::Toast::show(kNoNetworkMessage, raisedToast());
        return;
    }
    // A second tap during a running call is ignored without a message. This test has to stay above
    // the cancel below, otherwise the second tap would stop the feedback already on its way.
    if (isSending_) return;
    DownloadOperation::cancelDownloadByDelegate(this);
    auto operation = WSOperation::operationWithType(kFeedbackType, sharedFromThis<FeedBackViewController>());
    operation->addPostData("PlatformType", base::Value("1"));
    // The service's numbering differs from the one in CheckNetwork: 2 is sent as "1", and any
    // other type that gets this far is sent as "2". Type 0 has already returned above.
    operation->addPostData("NetworkType", base::Value(network == kWiFi ? "1" : "2"));
    operation->addPostData("PhoneType", base::Value(Util::getSystemName()));
    operation->addPostData("SystnVersion", base::Value(Util::getSystemVersion()));
    // The user's id is sent only when one is stored; without it the feedback still goes out, just
    // with no "userId" field.
    if (auto user = Util::personalInfoValueForKey("userId")) operation->addPostData("userId", *user);
    operation->addPostData("UserFeedback", base::Value(contentTextView_->text()));
    operation->addPostData("PhoneNumber", base::Value(phoneNum_->text()));
    operation->doAsyncConnnect();
    isSending_ = true;
}

// Clears the flag first, so the screen can send again if it stays open. It closes itself only
// inside a navigation controller; otherwise it remains, with the text emptied.
void FeedBackViewController::wsopt(WSOperation&, const base::Value&) {
    isSending_ = false;
    sdk::Toast::show(kSentMessage);
    // The reply may come while the view is unloaded: the next load starts empty.
    if (contentTextView_) contentTextView_->setText("");
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// The text and the number are kept, and clearing the flag lets the next tap on the send button
// through, so the user can try again without retyping.
bool FeedBackViewController::wsopt(WSOperation&, const fnd::Error&) {
    isSending_ = false;
    sdk::Toast::show(kFailedMessage, raisedToast());
    return true;
}

void FeedBackViewController::backButton() { leave(); }

// Pops a pushed screen and dismisses a presented one, so the back button works however the screen
// was opened.
void FeedBackViewController::leave() {
    if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    } else {
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
}
