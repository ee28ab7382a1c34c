/*
 * Shows one notice text, either handed in before the view loads or fetched from the server.
 * viewDidLoad decides between the two: a long enough resultStr_ is shown at once, otherwise a
 * detached thread fetches a reply, saves it to a file and hands the outcome to finishRequestData
 * on the main queue. The file is the only path from the thread to the screen, so a notice saved
 * earlier still appears when a request fails. Both routes end in showText.
 */
#include "app/utilities/electricity/mailbox/PromptViewController.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/requests/SynchronousPost.h"
#include "app/utilities/electricity/grid/DetailHeader.h"
#include "app/utilities/electricity/requests/HttpModelObject.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/net/URL.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kMailboxBarHeight = 44;

std::string mailboxFile(const char* name) { return fnd::documentsDirectory() + "/" + name; }

// The electricity user id: the first element of "UserElectry.plist", or
// the empty text without one.
std::string mailboxUserId() {
    const auto users = fnd::arrayWithContentsOfFile(mailboxFile(PromptViewController::kUserFile));
    if (!users || users->empty()) return {};
    // The element is turned into text whatever its kind, so an id stored as a number works as well
    // as one stored as a string.
    return base::Value::description(&users->front());
}

}  // namespace

std::shared_ptr<PromptViewController> PromptViewController::create() {
    return std::shared_ptr<PromptViewController>(new PromptViewController());
}

void PromptViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    initTitleBar();
    // resultStr_ has to be set before the view loads to count here. A text of 11 UTF-16 units is
    // shown as it is, one of 10 leads to a request.
    if (base::text::utf16Length(resultStr_) < kShortestNotice) {
        reloadTableView();
        return;
    }
    showText(displayText(resultStr_, userID_));
}

void PromptViewController::initTitleBar() {
    // The bar starts below the status bar, which covers the screen's top
    // from system 7 on.
    const double top = kit::statusBarOffset();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    view()->addSubview(electricity::detailHeaderImage({0, 0, width, top + kMailboxBarHeight}));

    backButton_ = electricity::detailBackButton(top);
    backButton_->addTarget(sharedFromThis<PromptViewController>(), &PromptViewController::popView,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    auto title = ui::Label::create({93, top + 9, 123, 21});
    title->setName("title");
    title->setText(kTitle);
    title->setFont(ui::Font::boldSystemFontOfSize(18));
    title->setTextColor(ui::Color::rgb255(77, 188, 230));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(title);
}

void PromptViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void PromptViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}

void PromptViewController::popView(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }

std::string PromptViewController::noticeAddress(const std::string& userId) {
    return HttpModelObject::baseURL() + "?method=GetDeviceNotice&user_id=" + HttpModelObject::encodeString(userId);
}

bool PromptViewController::fetchAndSaveNotice() {
    auto url = net::URL::withString(noticeAddress(mailboxUserId()));
    if (!url) return false;
    // Blocks until the exchange ends, so this function belongs on a background thread, as
    // reloadTableView runs it.
    const auto text = SynchronousPost::sendForText(net::URLRequest::requestWithURL(std::move(url)));
    if (!text) return false;
    // Whatever parses to a container is kept; the display reads only a
    // dictionary's "list", so any other reply shows no notice.
    const auto reply = base::json::parse(*text);
    if (!reply || !(reply->isDictionary() || reply->isArray())) return false;
    // Written atomically, so a reader finds either the old file or the complete new one. The
    // earlier returns leave the previous notice in place.
    return fnd::writePropertyListToFile(*reply, mailboxFile(kNoticeFile), fnd::Atomically::Yes);
}

void PromptViewController::reloadTableView() {
    // Only a weak reference goes to the thread, so a slow request does not keep a dismissed screen
    // alive.
    const std::weak_ptr<PromptViewController> weak = sharedFromThis<PromptViewController>();
    rt::Thread::detach([weak] {
        // A static function that touches no member of the screen, which is why it may run off the
        // main thread.
        const bool saved = fetchAndSaveNotice();
        // The result changes members and views, so it goes back to the main queue.
        rt::DispatchQueue::main()->async(
            base::guard(weak, [saved](PromptViewController& self) { self.finishRequestData(saved); }));
    });
}

void PromptViewController::finishRequestData(bool requestSucceeded) {
    // Reads the file, not the reply, so after a failed request this is the notice of an earlier
    // load, if one was saved.
    const auto saved = fnd::dictionaryWithContentsOfFile(mailboxFile(kNoticeFile));
    const base::Value* list = saved ? saved->find("list") : nullptr;
    const base::Array* notices = list ? list->asArray() : nullptr;
    const bool hasNotice = notices != nullptr && !notices->empty();
    if (hasNotice) {
        const base::Dictionary* first = notices->front().asDictionary();
        // A notice without a text (or with a value of another kind) has no
        // content to show.
        const std::string* content = first ? first->findString("content") : nullptr;
        // This only sorts out empty and one-unit texts. A content of 2 to 10 units is stored
        // below, yet displayText still turns it into the no-arrears text.
        if (content == nullptr || base::text::utf16Length(*content) < 2) {
            resultStr_.clear();
        } else {
            resultStr_ = *content;
            userID_ = base::Value::description(first->find("targetUserId"));
        }
    }
    // A failed request with nothing saved is a failure, not "no arrears".
    if (!requestSucceeded && !hasNotice) {
        showText(kRequestFailed);
        return;
    }
    showText(displayText(resultStr_, userID_));
}

std::string PromptViewController::displayText(const std::string& message, const std::string& userID) {
    if (base::text::utf16Length(message) < kShortestNotice) return kNoArrears;
    // With the id 123, "用户您好" becomes "用户(123)您好". The message is returned unchanged when it has
    // no "户".
    return base::text::replaceOccurrences(message, "户", "户(" + userID + ")");
}

void PromptViewController::showText(const std::string& text) {
    const ui::Font font = ui::Font::boldSystemFontOfSize(17);
    // Measured at 278 points although the label is 300 wide, so the text has room to spare and
    // does not need more lines than were measured. A short text still gets a height of 30.
    const ui::Size needed =
        ui::TextMetrics::sizeWithFont(text, font, ui::Size{278, 10000}, ui::LineBreakMode::WordWrap);
    messageLabel_ = ui::Label::create({10, kit::statusBarOffset() + 50, 300, std::max(30.0, needed.height)});
    messageLabel_->setName("message");
    messageLabel_->setFont(font);
    messageLabel_->setTextColor(ui::Color::blueColor());
    messageLabel_->setBackgroundColor(ui::Color::whiteColor());
    // Zero means no limit on the number of lines; otherwise a long notice would be cut off.
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    messageLabel_->setText(text);
    view()->addSubview(messageLabel_);
}
