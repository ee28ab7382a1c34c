#include "platform/sdk/composer/ComposeViewControllers.h"

#include <gtest/gtest.h>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::MailComposeResult;
using sdk::MailComposeViewController;
using sdk::MessageComposeResult;
using sdk::MessageComposeViewController;

// A screen that presents composers and dismisses them when they report, as
// the browser screen does.
class Screen : public ui::ViewController,
               public sdk::MailComposeViewControllerDelegate,
               public sdk::MessageComposeViewControllerDelegate {
public:
    static std::shared_ptr<Screen> create() { return std::shared_ptr<Screen>(new Screen()); }
    void mailComposeController(MailComposeViewController&, MailComposeResult result,
                               const std::optional<fnd::Error>& error) override {
        // The result is recorded before the dismissal starts. The error is overwritten by each
        // report, even with nothing, so lastError belongs to the latest result only.
        mailResults.push_back(result);
        lastError = error;
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
    void messageComposeViewController(MessageComposeViewController&, MessageComposeResult result) override {
        messageResults.push_back(result);
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
    std::vector<MailComposeResult> mailResults;
    std::vector<MessageComposeResult> messageResults;
    std::optional<fnd::Error> lastError;
};

// Owns the Screen that serves as root view controller and, in most tests, as delegate. The
// destructor resets the composers as well, so that a scripted result or a refused setCanSendText
// does not reach a later test.
class ComposerTest : public ::testing::Test {
protected:
    ComposerTest() {
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
        MailComposeViewController::resetForTesting();
        MessageComposeViewController::resetForTesting();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        screen = Screen::create();
        window->setRootViewController(screen);
    }
    ~ComposerTest() override {
        MailComposeViewController::resetForTesting();
        MessageComposeViewController::resetForTesting();
        ui::Application::resetForTesting();
    }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Screen> screen;
};

TEST_F(ComposerTest, AScriptedMailResultReachesTheDelegateAfterTheComposerAppears) {
    ASSERT_TRUE(MailComposeViewController::canSendMail());
    // Must come before the presentation, as the composer then finishes by itself without a call
    // from the test.
    MailComposeViewController::scriptResult(MailComposeResult::Sent);
    auto mail = MailComposeViewController::create();
    mail->setMailComposeDelegate(screen);
    mail->setToRecipients({"help@example.test"});
    mail->setSubject("意见反馈");
    mail->setMessageBody("<p>你好</p>", true);
    screen->presentViewController(mail, ui::Animated::Yes);
    // Presenting alone reports nothing; the delegate hears only once the loop has run.
    EXPECT_TRUE(screen->mailResults.empty());

    loop.advance(1);  // the presentation, the scripted tap, the dismissal
    EXPECT_EQ(screen->mailResults, std::vector<MailComposeResult>{MailComposeResult::Sent});
    // The composer does not close itself in this flow: the Screen's delegate method asked for the
    // dismissal.
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    auto events = sdk::StandInLog::shared().events("composer");
    // The first event holds the composed fields and the second the result. The assertion stops the
    // test before the indexing below if either is absent.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "mail");
    const auto& details = *events[0].details.asDictionary();
    EXPECT_EQ(*details.findString("subject"), "意见反馈");
    EXPECT_EQ(details.findBool("isHTML"), true);
    EXPECT_EQ(details.get("to"), base::Value(base::Array{base::Value("help@example.test")}));
    EXPECT_EQ(events[1].details, base::Value("sent"));
}

TEST_F(ComposerTest, TheFormShowsTheFieldsAndTheTestAnswersOnlyOnce) {
    auto mail = MailComposeViewController::create();
    mail->setMailComposeDelegate(screen);
    mail->setToRecipients({"a@example.test", "b@example.test"});
    screen->presentViewController(mail, ui::Animated::No);
    mail->setSubject("later");  // fields set after loading show too
    // The form's labels are looked up by identifier in the loaded view; several recipients share
    // one label, joined by a comma and a space.
    auto to = ui::query::find<ui::Label>(mail->view(), "compose.to");
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->text(), "a@example.test, b@example.test");
    EXPECT_EQ(ui::query::find<ui::Label>(mail->view(), "compose.subject")->text(), "later");

    // Only the first answer counts. Had the second got through, there would be two results, and
    // lastError would have been emptied by the call without an error.
    mail->finishWithResult(MailComposeResult::Failed, fnd::Error("MFMailComposeErrorDomain", 1));
    mail->finishWithResult(MailComposeResult::Sent);
    EXPECT_EQ(screen->mailResults, std::vector<MailComposeResult>{MailComposeResult::Failed});
    ASSERT_TRUE(screen->lastError);
    EXPECT_EQ(screen->lastError->code, 1);
}

TEST_F(ComposerTest, MessagesTakeRecipientsAndBodyAndReportTheScriptedResult) {
    MessageComposeViewController::setCanSendText(false);
    EXPECT_FALSE(MessageComposeViewController::canSendText());
    // The ability to send is shared by the whole class, so it is turned back on before a message
    // is composed.
    MessageComposeViewController::setCanSendText(true);

    MessageComposeViewController::scriptResult(MessageComposeResult::Cancelled);
    auto sms = MessageComposeViewController::create();
    sms->setMessageComposeDelegate(screen);
    sms->setRecipients({"10086"});
    sms->setBody("分享给你");
    screen->presentViewController(sms, ui::Animated::Yes);
    loop.advance(1);
    EXPECT_EQ(screen->messageResults, std::vector<MessageComposeResult>{MessageComposeResult::Cancelled});
    EXPECT_EQ(sdk::StandInLog::shared().names("composer"), (std::vector<std::string>{"message", "messageFinished"}));
    // The test still holds the composer after its dismissal, so its view can be read.
    EXPECT_EQ(ui::query::find<ui::Label>(sms->view(), "compose.body")->text(), "分享给你");
}

TEST_F(ComposerTest, AComposerWhoseDelegateHasGoneReportsToNobody) {
    auto mail = MailComposeViewController::create();
    {
        auto gone = Screen::create();
        // The composer does not own its delegate: this Screen goes at the end of the block, and
        // the composer must cope with having nobody to tell.
        mail->setMailComposeDelegate(gone);
    }
    mail->finishWithResult(MailComposeResult::Cancelled);
    // Finishing still takes effect without a delegate, and without the composer ever having been
    // presented. The fixture's Screen was not its delegate, so it hears nothing.
    EXPECT_TRUE(mail->hasFinished());
    EXPECT_TRUE(screen->mailResults.empty());
}

}  // namespace
