// Help, about and feedback: the questions last first and their pages, the
// about page's version and links, and the feedback form's checks, fields
// and single send.

#include <gtest/gtest.h>

#include "app/kit/widgets/RaskTextView.h"
#include "app/settings/help/AbountInfoViewController.h"
#include "app/settings/help/FAQDetailViewController.h"
#include "app/settings/help/FAQViewController.h"
#include "app/settings/help/FeedBackViewController.h"
#include "app/settings/help/HelpPages.h"
#include "app/storage/WSOperation.h"
#include "app/util/Util.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebContentView.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/WebViewDriver.h"
#include "settings_fixture.h"

using namespace settings_test;

namespace {

// Shared steps for the help screens. The screens talk to canned answers and their work runs on the
// test's own loop, so a test lets the loop settle before it looks at a result.
class HelpTest : public SettingsTest {
protected:
    template <class Screen>
    std::shared_ptr<Screen> pushed(std::shared_ptr<Screen> screen) {
        // An empty screen goes underneath, so that a form that leaves itself has something to
        // return to.
        showInNavigation(ui::ViewController::create());
        navigation->pushViewController(screen, ui::Animated::No);
        finishTransitions();
        return screen;
    }

    static FAQModel question(std::string title, std::string content) {
        FAQModel faq;
        faq.title = std::move(title);
        faq.content = std::move(content);
        return faq;
    }

    // Asks the page's own link check directly, as if the link had been tapped; true means the web
    // view loads it itself.
    static bool follows(AbountInfoViewController& about, const std::string& address) {
        return about.shouldStartLoadWithRequest(*about.myWebView(), net::URLRequest(net::URL::withString(address)),
                                                web::NavigationType::LinkClicked);
    }
};

}  // namespace

TEST_F(HelpTest, TheQuestionsShowLastFirstAndOpenTheirAnswer) {
    auto list = pushed(FAQViewController::create());
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(list->faqList().size(), 3u);
    EXPECT_EQ(list->questionAtRow(0)->title, "如何关闭推送通知？");
    EXPECT_EQ(list->questionAtRow(2)->title, "如何修改登录密码？");
    EXPECT_TRUE(ui::query::findByText(list->faqTableView(), "如何关闭推送通知？"));
    // Rows come from the interface file "FAQViewCell", reused under its name.
    EXPECT_TRUE(ui::NibRegistry::contains(FAQViewCell::kInterfaceFileName));
    auto row = std::dynamic_pointer_cast<FAQViewCell>(list->faqTableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "FAQViewCell");

    ASSERT_TRUE(ui::TableDriver::tapRow(list->faqTableView(), ui::IndexPath{0, 0}));
    finishTransitions();
    auto detail = std::dynamic_pointer_cast<FAQDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->faq()->faqId, "3");
    EXPECT_EQ(detail->nibName(), FAQDetailViewController::kTallNibName);
}

TEST_F(HelpTest, AFailedListCallKeepsTheList) {
    auto list = pushed(FAQViewController::create());
    ASSERT_TRUE(loop.settle());
    // Set after the first load has succeeded, so the list is full when the failing call comes.
    answer("GetHelpList", R"({"errorCode":1,"errorMessage":"busy"})");
    list->loadFAQList();
    ASSERT_TRUE(loop.settle());
    // A loader that cleared its rows before checking the reply would fail here.
    EXPECT_EQ(list->faqList().size(), 3u);
}

TEST_F(HelpTest, TheAnswerPageUnescapesOnceInOrderAndKeepsTheTitleText) {
    struct Case {
        const char* content;
        const char* page;
    };
    // The cases fix the order of the replacements. "&amp;lt;" must end as "&lt;", so &lt; is
    // replaced before &amp;; "&amp;quot;" must end as a plain quote, so &quot; is replaced after
    // &amp;.
    for (const Case& c : {Case{"&lt;b&gt;粗体&lt;/b&gt;", "<b>粗体</b>"},
                          Case{"&amp;lt;", "&lt;"},
                          Case{"&amp;quot;", "\""},
                          Case{"&quot;引号&quot; &amp; 和", "\"引号\" & 和"}}) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(FAQDetailViewController::unescapedContent(c.content), c.page);
    }
    // The title is escaped and the content unescaped: a title with a script tag shows as text,
    // while the content's markup takes effect. The content marker appears twice to show that both
    // places are filled.
    const std::string page = FAQDetailViewController::pageHTML("<h1>_TITLE_</h1>_CONTENT_|_CONTENT_",
                                                               question("<script>x</script>", "&lt;p&gt;"));
    EXPECT_EQ(page, "<h1>&lt;script&gt;x&lt;/script&gt;</h1><p>|<p>");

    auto detail = FAQDetailViewController::create();
    auto faq = std::make_shared<FAQModel>(question("如何关闭推送通知？", "&lt;b&gt;设置&lt;/b&gt;"));
    // Given before the page is pushed, so it is there when the view loads.
    detail->setFaq(faq);
    pushed(detail);
    ASSERT_TRUE(loop.runUntil([&] { return !detail->detailWebView()->isLoading(); }));
    EXPECT_EQ(detail->detailWebView()->pageTitle(), "如何关闭推送通知？");
}

TEST_F(HelpTest, AboutShowsTheVersionAndOpensWebLinksOutside) {
    EXPECT_EQ(AbountInfoViewController::pageName(), "about5");
    const auto page = help_pages::readPage("about5");
    ASSERT_TRUE(page);
    const std::string shown = AbountInfoViewController::pageHTML(*page, Util::appVersion());
    // No marker may be left over, and 2.1 must stand where the version is shown.
    EXPECT_EQ(shown.find("_VERSION_"), std::string::npos);
    EXPECT_NE(shown.find("版本 2.1"), std::string::npos);
    EXPECT_NE(shown.find("当前版本 2.1"), std::string::npos);

    showInNavigation(ui::ViewController::create());
    auto about = AbountInfoViewController::create();
    navigation->presentViewController(about, ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(loop.runUntil([&] { return !about->myWebView()->isLoading(); }));
    web::WebViewDriver links(about->myWebView());
    ASSERT_TRUE(links.clickLink("官方网站"));
    ASSERT_TRUE(loop.settle());
    // Compared as a whole list, so a link opened twice would fail too. It comes before the direct
    // checks below, which may hand out the same address again.
    EXPECT_EQ(ui::Application::shared().openedURLs(), (std::vector<std::string>{"http://www.quvimarsk.test/"}));
    // False: the web address goes outside and the web view stays on its page.
    EXPECT_FALSE(follows(*about, "http://www.quvimarsk.test/"));
    EXPECT_TRUE(follows(*about, "terms.html")) << "a relative link loads in the page";

    // Stands for a system that refuses to open the address; the page then stays and an alert names
    // the address.
    ui::Application::shared().setURLOpener([](const std::string&) { return false; });
    EXPECT_FALSE(follows(*about, "http://elsewhere.test/"));
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "无法打开 http://elsewhere.test/");
}

TEST_F(HelpTest, FeedbackNeedsATextAndANetwork) {
    auto form = pushed(FeedBackViewController::create());
    EXPECT_EQ(form->textLengthLabel()->text(), "0");
    // The first press has no text; with a text in place, the second press meets the missing
    // network instead.
    form->sendButton();
    EXPECT_EQ(sdk::Toast::lastText(), FeedBackViewController::kEmptyMessage);

    form->contentTextView()->setText("很好用");
    sdk::Reachability::setSimulatedStatus(sdk::NetworkStatus::NotReachable);
    form->sendButton();
    EXPECT_EQ(sdk::Toast::lastText(), FeedBackViewController::kNoNetworkMessage);
    // Gives a wrongly sent request time to show up before the calls are counted.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(callsOf("SaveFeedback").empty());
}

TEST_F(HelpTest, ALongFeedbackScrollsToTheCaretAsItIsTyped) {
    auto form = pushed(FeedBackViewController::create());
    const auto& box = form->contentTextView();
    ASSERT_TRUE(ui::TouchDriver::tap(*box));
    ASSERT_TRUE(box->isFirstResponder());
    const double height = box->bounds().size.height;
    std::string typed;
    // Makes 20 sentences of 50 characters. Each character takes 3 bytes in UTF-8, so the label's
    // 1000 shows that it counts characters, not the 3000 bytes.
    for (int i = 0; i < 1000; ++i) typed += i % 50 == 49 ? "。" : "意";
    ui::TextInputDriver::type(typed);
    ASSERT_EQ(form->textLengthLabel()->text(), "1000");
    // The text is far taller than the box; the box shows its end, where the
    // caret is, and can be scrolled back to the start.
    EXPECT_GT(box->contentSize().height, 3 * height);
    // The largest offset is the content height less the box height; 1 point is allowed for
    // rounding.
    EXPECT_NEAR(box->contentOffset().y, box->contentSize().height - height, 1) << "the caret is out of sight";
    ui::ScrollDriver::drag(box, {0, 0});
    loop.advance(1);
    EXPECT_EQ(box->contentOffset().y, 0);
}

TEST_F(HelpTest, TheContactFieldStopsAtElevenCharacters) {
    auto form = pushed(FeedBackViewController::create());
    ASSERT_TRUE(ui::TextInputDriver::focus(form->phoneNum()));
    // Twelve characters are typed and eleven taken; the last 1 is dropped, and the eleven before
    // it stay.
    EXPECT_EQ(ui::TextInputDriver::type("138001380001"), 11u);
    EXPECT_EQ(form->phoneNum()->text(), "13800138000");
}

TEST_F(HelpTest, FeedbackSendsItsFieldsOnceAndLeavesOnSuccess) {
    Util::setPersonalInfoValue(base::Value(kUser), "userId");
    auto form = pushed(FeedBackViewController::create());
    ASSERT_TRUE(ui::TextInputDriver::focus(form->contentTextView()));
    // Written into the form unescaped, this text would end UserFeedback at "a" and add a second
    // method field. It counts 16 characters: 1 for a, 1 for &, 6 for method, 1 for = and 7 for
    // LoginIn.
    ui::TextInputDriver::type("a&method=LoginIn");
    EXPECT_EQ(form->textLengthLabel()->text(), "16");
    form->phoneNum()->setText("13800138000");

    form->sendButton();
    // Checked before the loop runs, while the reply cannot have come yet.
    EXPECT_TRUE(form->isSending());
    form->sendButton();  // ignored while sending
    ASSERT_TRUE(loop.settle());
    const auto calls = callsOf("SaveFeedback");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (backend::FormPairs{{"method", "SaveFeedback"},
                                            {"PlatformType", "1"},
                                            {"NetworkType", "1"},
                                            {"PhoneType", Util::getSystemName()},
                                            {"SystnVersion", Util::getSystemVersion()},
                                            {"userId", kUser},
                                            {"UserFeedback", "a&method=LoginIn"},
                                            {"PhoneNumber", "13800138000"},
                                            {"appVersion", "2.1"}}));
    // The form leaves through a transition, which must end before the top screen is compared.
    finishTransitions();
    EXPECT_FALSE(form->isSending());
    EXPECT_EQ(sdk::Toast::lastText(), FeedBackViewController::kSentMessage);
    EXPECT_NE(navigation->topViewController(), form);
}

TEST_F(HelpTest, AFailedSendKeepsTheText) {
    answer("SaveFeedback", R"({"errorCode":1,"errorMessage":"busy"})");
    auto form = pushed(FeedBackViewController::create());
    form->contentTextView()->setText("很好用");
    form->sendButton();
    ASSERT_TRUE(loop.settle());
    // The flag must drop after a failure too, or a further press would be ignored.
    EXPECT_FALSE(form->isSending());
    EXPECT_EQ(sdk::Toast::lastText(), FeedBackViewController::kFailedMessage);
    EXPECT_EQ(form->contentTextView()->text(), "很好用");
    EXPECT_EQ(navigation->topViewController(), form);
}

TEST_F(HelpTest, AnUnloadedFormLetsItsViewsGoAndBuildsThemAgainAndAReplyMeanwhileStillEndsTheSend) {
    auto form = pushed(FeedBackViewController::create());
    // Holding the old text view keeps its address in use, so the rebuilt one cannot get the same
    // address and the comparison below means something.
    const auto oldText = form->contentTextView();
    const auto cover = [&] {
        // Covered by another screen, the form's view goes at a memory warning.
        navigation->presentViewController(ui::ViewController::create(), ui::Animated::No);
        finishTransitions();
        ui::ViewController::simulateMemoryWarning();
    };
    cover();
    // From here the accessors are read with the view gone: they must give null rather than an old
    // view.
    ASSERT_FALSE(form->isViewLoaded());
    EXPECT_FALSE(form->contentTextView());
    EXPECT_FALSE(form->phoneNum());
    EXPECT_FALSE(form->sendButtonView());
    EXPECT_FALSE(form->textLengthLabel());
    EXPECT_FALSE(form->headBg());
    // Uncovering the form loads its view again, with new fields and an empty count.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(form->isViewLoaded());
    ASSERT_TRUE(form->contentTextView());
    EXPECT_NE(form->contentTextView(), oldText);
    EXPECT_EQ(form->textLengthLabel()->text(), "0");

    cover();
    ASSERT_FALSE(form->isViewLoaded());
    // No request is sent: a reply is handed to the form directly, while its view is gone.
    auto operation = WSOperation::operationWithType(FeedBackViewController::kFeedbackType, form);
    form->wsopt(*operation, base::Value(base::Dictionary{}));
    EXPECT_EQ(sdk::Toast::lastText(), FeedBackViewController::kSentMessage);
    // Asking for view() in the reply handler would load it again, so the handler has to do without
    // its fields.
    EXPECT_FALSE(form->isViewLoaded()) << "the reply loads no view";
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    // The form left the stack while covered, so uncovering shows another screen.
    EXPECT_NE(navigation->topViewController(), form);
}

TEST_F(HelpTest, Golden) {
    pushed(FeedBackViewController::create());
    finishTransitions();
    EXPECT_TRUE(render::snapshotScreen("feedback_form", goldenOptions()));
}

TEST_F(HelpTest, AboutGolden) {
    showInNavigation(ui::ViewController::create());
    auto about = AbountInfoViewController::create();
    navigation->presentViewController(about, ui::Animated::No);
    finishTransitions();
    // The web page loads apart from the transition, so both have to end before anything is
    // measured.
    ASSERT_TRUE(loop.runUntil([&] { return !about->myWebView()->isLoading(); }));
    ASSERT_TRUE(loop.settle());
    // The page fills the view under the bar; its first picture still shows
    // below the bar, not under it.
    auto bar = ui::query::find<ui::View>(about->view(), "titleBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(about->myWebView()->frame(), about->view()->bounds());
    const auto layout = about->myWebView()->pageLayout();
    ASSERT_TRUE(layout);
    const auto icon = layout->elementFrame("icon");
    ASSERT_TRUE(icon);
    // Both rectangles are converted with a null target, which brings them into window coordinates;
    // in their own views' coordinates they could not be compared.
    const ui::Rect shown = about->myWebView()->contentView()->convertRectToView(*icon, nullptr);
    EXPECT_GE(shown.minY(), bar->convertRectToView(bar->bounds(), nullptr).maxY());
    EXPECT_TRUE(render::snapshotScreen("about_page", goldenOptions()));
}
