#pragma once

// The mail and message composers: screens the application presents with the
// recipients, subject and body filled in; the user sends, saves or cancels
// and the composer tells its delegate, which dismisses it.
//
// Stand-ins: nothing is sent. Whether the device can send (canSendMail /
// canSendText) and whether the classes exist at all are switches tests set.
// What the user does comes either from the test at any time
// (finishWithResult) or from a scripted queue: each composer that appears
// takes the next scripted result and reports it on the main loop right after
// it has appeared. A composer reports once; later results are ignored.
// Every presentation and result goes to the stand-in log (facility
// "composer": "mail"/"message" with the fields, "mailFinished"/
// "messageFinished" with the result). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/ui/controllers/ViewController.h"

namespace sdk {

class MailComposeViewController;
class MessageComposeViewController;

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };
enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

const char* mailComposeResultName(MailComposeResult result);
const char* messageComposeResultName(MessageComposeResult result);

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // mailComposeController:didFinishWithResult:error:
    virtual void mailComposeController(MailComposeViewController& controller, MailComposeResult result,
                                       const std::optional<fnd::Error>& error) {}
};

class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    // messageComposeViewController:didFinishWithResult:
    virtual void messageComposeViewController(MessageComposeViewController& controller, MessageComposeResult result) {}
};

struct MailAttachment {
    base::Data data;
    std::string mimeType;
    std::string fileName;
};

class MailComposeViewController : public ui::ViewController {
public:
    static constexpr const char* kFacility = "composer";

    static std::shared_ptr<MailComposeViewController> create();
    std::string className() const override { return "MFMailComposeViewController"; }

    // +canSendMail; true until a test says otherwise.
    static bool canSendMail();
    static void setCanSendMail(bool can);
    // Whether the class exists on this system (callers ask by name).
    static bool isAvailable();
    static void setAvailable(bool available);
    // Queues what the next composer to appear reports.
    static void scriptResult(MailComposeResult result, std::optional<fnd::Error> error = std::nullopt);
    // Switches back on, the script emptied.
    static void resetForTesting();

    const std::vector<std::string>& toRecipients() const { return to_; }
    void setToRecipients(std::vector<std::string> recipients);
    const std::vector<std::string>& ccRecipients() const { return cc_; }
    void setCcRecipients(std::vector<std::string> recipients);
    const std::vector<std::string>& bccRecipients() const { return bcc_; }
    void setBccRecipients(std::vector<std::string> recipients);
    const std::string& subject() const { return subject_; }
    void setSubject(std::string subject);
    const std::string& messageBody() const { return body_; }
    bool isHTML() const { return isHTML_; }
    void setMessageBody(std::string body, bool isHTML);
    const std::vector<MailAttachment>& attachments() const { return attachments_; }
    void addAttachmentData(base::Data data, std::string mimeType, std::string fileName);

    std::shared_ptr<MailComposeViewControllerDelegate> mailComposeDelegate() const { return delegate_.lock(); }
    void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> d) { delegate_ = std::move(d); }

    // The user's answer: tells the delegate (once).
    void finishWithResult(MailComposeResult result, std::optional<fnd::Error> error = std::nullopt);
    bool hasFinished() const { return finished_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

protected:
    MailComposeViewController() = default;

private:
    void refreshFields();
    base::Value describeMail() const;

    std::vector<std::string> to_, cc_, bcc_;
    std::string subject_, body_;
    bool isHTML_ = false;
    std::vector<MailAttachment> attachments_;
    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
    bool presented_ = false;
    bool finished_ = false;
};

class MessageComposeViewController : public ui::ViewController {
public:
    static std::shared_ptr<MessageComposeViewController> create();
    std::string className() const override { return "MFMessageComposeViewController"; }

    // +canSendText; true until a test says otherwise.
    static bool canSendText();
    static void setCanSendText(bool can);
    static bool isAvailable();
    static void setAvailable(bool available);
    static void scriptResult(MessageComposeResult result);
    static void resetForTesting();

    const std::vector<std::string>& recipients() const { return recipients_; }
    void setRecipients(std::vector<std::string> recipients);
    const std::string& body() const { return body_; }
    void setBody(std::string body);
    const std::string& subject() const { return subject_; }
    void setSubject(std::string subject);

    std::shared_ptr<MessageComposeViewControllerDelegate> messageComposeDelegate() const { return delegate_.lock(); }
    void setMessageComposeDelegate(std::weak_ptr<MessageComposeViewControllerDelegate> d) { delegate_ = std::move(d); }

    void finishWithResult(MessageComposeResult result);
    bool hasFinished() const { return finished_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

protected:
    MessageComposeViewController() = default;

private:
    void refreshFields();

    std::vector<std::string> recipients_;
    std::string body_, subject_;
    std::weak_ptr<MessageComposeViewControllerDelegate> delegate_;
    bool presented_ = false;
    bool finished_ = false;
};

}  // namespace sdk
