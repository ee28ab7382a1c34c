/*
 * Runs the mail and message composers: each shows its fields in a simple form, logs what it was
 * asked to compose when it first appears, and reports one result to its delegate. Results come
 * from finishWithResult, called directly or through a script queued beforehand with scriptResult.
 * The availability flags and script queues are shared by all composers of a kind, so they outlast
 * any one controller until resetForTesting. Field setters work before or after the view loads,
 * because loadView and the setters both end in refreshFields.
 */
#include "platform/sdk/composer/ComposeViewControllers.h"

#include <deque>

#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Label.h"

namespace sdk {

namespace {

// One queued outcome for a mail composer; the error is handed to the delegate along with the
// result.
struct MailScript {
    MailComposeResult result;
    std::optional<fnd::Error> error;
};

// The switches and scripts of both composers (main thread).
struct Switches {
    bool canSendMail = true;
    bool mailAvailable = true;
    // Scripts are used first in, first out, one for each composer that appears, whichever instance
    // that is.
    std::deque<MailScript> mailScript;
    bool canSendText = true;
    bool messageAvailable = true;
    std::deque<MessageComposeResult> messageScript;
};

Switches& switches() {
    // Created on first use and never deleted, so it stays valid even for code that runs during
    // static destruction at exit.
    static Switches* instance = new Switches();
    return *instance;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += ", ";
        text += item;
    }
    return text;
}

base::Value listValue(const std::vector<std::string>& items) {
    base::Array array;
    for (const auto& item : items) array.push_back(base::Value(item));
    return base::Value(std::move(array));
}

// A labelled row of the composer's form, found by name in tests.
void addField(ui::View& parent, const char* name, double y, double height) {
    // The row leaves 10 points at each side, measured from the parent's width at the time the form
    // is built.
    auto label = ui::Label::create(ui::Rect(10, y, parent.bounds().size.width - 20, height));
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(15));
    // Zero means no limit on lines, so a long body can wrap within its row.
    label->setNumberOfLines(0);
    parent.addSubview(label);
}

void setField(const std::shared_ptr<ui::View>& root, const char* name, const std::string& text) {
    // Searches direct subviews only, which is where addField puts the rows. A name without a row
    // is ignored.
    for (const auto& sub : root->subviews()) {
        if (sub->name() == name) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) label->setText(text);
        }
    }
}

}  // namespace

const char* mailComposeResultName(MailComposeResult result) {
    switch (result) {
        case MailComposeResult::Cancelled: return "cancelled";
        case MailComposeResult::Saved: return "saved";
        case MailComposeResult::Sent: return "sent";
        case MailComposeResult::Failed: return "failed";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "cancelled";
}

const char* messageComposeResultName(MessageComposeResult result) {
    switch (result) {
        case MessageComposeResult::Cancelled: return "cancelled";
        case MessageComposeResult::Sent: return "sent";
        case MessageComposeResult::Failed: return "failed";
    }
    return "cancelled";
}

// --- mail ----------------------------------------------------------------------

std::shared_ptr<MailComposeViewController> MailComposeViewController::create() {
    return std::shared_ptr<MailComposeViewController>(new MailComposeViewController());
}

bool MailComposeViewController::canSendMail() { return switches().canSendMail; }
void MailComposeViewController::setCanSendMail(bool can) { switches().canSendMail = can; }
bool MailComposeViewController::isAvailable() { return switches().mailAvailable; }
void MailComposeViewController::setAvailable(bool available) { switches().mailAvailable = available; }

void MailComposeViewController::scriptResult(MailComposeResult result, std::optional<fnd::Error> error) {
    // Takes effect at the next first appearance of a mail composer. One that is already showing
    // does not pick it up.
    switches().mailScript.push_back(MailScript{result, std::move(error)});
}

void MailComposeViewController::resetForTesting() {
    // Restores the mail half only; the message composer's flags and queue have their own reset.
    switches().canSendMail = true;
    switches().mailAvailable = true;
    switches().mailScript.clear();
}

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    to_ = std::move(recipients);
    refreshFields();
}

void MailComposeViewController::setCcRecipients(std::vector<std::string> recipients) {
    cc_ = std::move(recipients);
    refreshFields();
}

void MailComposeViewController::setBccRecipients(std::vector<std::string> recipients) {
    bcc_ = std::move(recipients);
    // The form has no row for these recipients; describeMail is where they come out.
    refreshFields();
}

void MailComposeViewController::setSubject(std::string subject) {
    subject_ = std::move(subject);
    refreshFields();
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    body_ = std::move(body);
    isHTML_ = isHTML;
    refreshFields();
}

void MailComposeViewController::addAttachmentData(base::Data data, std::string mimeType, std::string fileName) {
    // Attachments are kept in the order added and are not shown on the form, so there is nothing
    // to refresh.
    attachments_.push_back(MailAttachment{std::move(data), std::move(mimeType), std::move(fileName)});
}

void MailComposeViewController::loadView() {
    ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    addField(*root, "compose.to", 64, 22);
    addField(*root, "compose.cc", 90, 22);
    addField(*root, "compose.subject", 116, 22);
    addField(*root, "compose.body", 146, 300);
    // Fills in whatever was set before the view existed. It must follow the addField calls, since
    // setField finds rows by name.
    refreshFields();
}

void MailComposeViewController::refreshFields() {
    // Asks for the view without loading it, so a setter called early only stores its value and
    // leaves the form to loadView.
    const auto& root = viewIfLoaded();
    if (!root) return;
    setField(root, "compose.to", joined(to_));
    setField(root, "compose.cc", joined(cc_));
    setField(root, "compose.subject", subject_);
    setField(root, "compose.body", body_);
}

base::Value MailComposeViewController::describeMail() const {
    base::Dictionary details;
    details.set("to", listValue(to_));
    details.set("cc", listValue(cc_));
    details.set("bcc", listValue(bcc_));
    details.set("subject", base::Value(subject_));
    details.set("body", base::Value(body_));
    details.set("isHTML", base::Value(isHTML_));
    // Only the number of attachments goes into the description, not their data, types or names.
    details.set("attachments", base::Value(static_cast<std::int64_t>(attachments_.size())));
    return base::Value(std::move(details));
}

void MailComposeViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // A view can appear again, for instance after something covering it is dismissed. The flag
    // keeps the mail from being logged twice and from using up a second script.
    if (presented_) return;
    presented_ = true;
    StandInLog::shared().record(kFacility, "mail", describeMail());
    // Without a script the composer stays open until something else calls finishWithResult.
    if (switches().mailScript.empty()) return;
    // The script is moved out before the pop, which destroys the front element.
    MailScript script = std::move(switches().mailScript.front());
    switches().mailScript.pop_front();
    // The queued block holds the controller weakly, so a pending script does not keep a dismissed
    // composer alive.
    std::weak_ptr<MailComposeViewController> weak = sharedFromThis<MailComposeViewController>();
    // Queued rather than called here, so the delegate hears the result after viewDidAppear has
    // returned and not in the middle of the appearance.
    rt::DispatchQueue::main()->async(base::guard(weak, [script](MailComposeViewController& self) {
        self.finishWithResult(script.result, script.error);
    }));
}

void MailComposeViewController::finishWithResult(MailComposeResult result, std::optional<fnd::Error> error) {
    // The first result wins: a scripted one arriving after a direct call, or the reverse, is
    // neither logged nor passed on.
    if (finished_) return;
    // Set before the delegate is called, so a delegate that calls back into finishWithResult gets
    // no second round.
    finished_ = true;
    StandInLog::shared().record(kFacility, "mailFinished", base::Value(mailComposeResultName(result)));
    // The delegate may drop the last reference to the controller while handling the result; this
    // one keeps it alive until the call is over.
    auto keepAlive = sharedFromThis<MailComposeViewController>();
    if (auto d = mailComposeDelegate()) d->mailComposeController(*this, result, error);
}

// --- messages ------------------------------------------------------------------

std::shared_ptr<MessageComposeViewController> MessageComposeViewController::create() {
    return std::shared_ptr<MessageComposeViewController>(new MessageComposeViewController());
}

bool MessageComposeViewController::canSendText() { return switches().canSendText; }
void MessageComposeViewController::setCanSendText(bool can) { switches().canSendText = can; }
bool MessageComposeViewController::isAvailable() { return switches().messageAvailable; }
void MessageComposeViewController::setAvailable(bool available) { switches().messageAvailable = available; }
void MessageComposeViewController::scriptResult(MessageComposeResult result) {
    switches().messageScript.push_back(result);
}

void MessageComposeViewController::resetForTesting() {
    // Leaves the mail composer's switches and queue as they are.
    switches().canSendText = true;
    switches().messageAvailable = true;
    switches().messageScript.clear();
}

void MessageComposeViewController::setRecipients(std::vector<std::string> recipients) {
    recipients_ = std::move(recipients);
    refreshFields();
}

void MessageComposeViewController::setBody(std::string body) {
    body_ = std::move(body);
    refreshFields();
}

void MessageComposeViewController::setSubject(std::string subject) {
    subject_ = std::move(subject);
    // The form has no subject row, so this text appears only in the log entry made in
    // viewDidAppear.
    refreshFields();
}

void MessageComposeViewController::loadView() {
    ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    addField(*root, "compose.to", 64, 22);
    addField(*root, "compose.body", 96, 300);
    // As in the mail form, the rows must exist before their text can be set.
    refreshFields();
}

void MessageComposeViewController::refreshFields() {
    const auto& root = viewIfLoaded();
    if (!root) return;
    setField(root, "compose.to", joined(recipients_));
    setField(root, "compose.body", body_);
}

void MessageComposeViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Logs and takes a script once per controller, however often the view appears.
    if (presented_) return;
    presented_ = true;
    base::Dictionary details;
    details.set("recipients", listValue(recipients_));
    details.set("body", base::Value(body_));
    details.set("subject", base::Value(subject_));
    // Messages are logged under the mail composer's facility, so both kinds share one and differ
    // by the event name.
    StandInLog::shared().record(MailComposeViewController::kFacility, "message", base::Value(std::move(details)));
    if (switches().messageScript.empty()) return;
    const MessageComposeResult result = switches().messageScript.front();
    // Taken off the queue before the block runs, so another composer appearing in between gets the
    // next result, not this one.
    switches().messageScript.pop_front();
    std::weak_ptr<MessageComposeViewController> weak = sharedFromThis<MessageComposeViewController>();
    rt::DispatchQueue::main()->async(
        base::guard(weak, [result](MessageComposeViewController& self) { self.finishWithResult(result); }));
}

void MessageComposeViewController::finishWithResult(MessageComposeResult result) {
    // Same rule as for mail: one result per controller, with the flag set before the delegate can
    // call back.
    if (finished_) return;
    finished_ = true;
    StandInLog::shared().record(MailComposeViewController::kFacility, "messageFinished",
                                base::Value(messageComposeResultName(result)));
    // Holds the controller through the delegate call, which receives it by reference.
    auto keepAlive = sharedFromThis<MessageComposeViewController>();
    if (auto d = messageComposeDelegate()) d->messageComposeViewController(*this, result);
}

}  // namespace sdk
