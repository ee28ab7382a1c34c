// The comment editor: an empty text, a signed-out user, the saves with and
// without an answered comment, the service's refusal, and the sync toggle
// with the binding screen and the post to a bound account after a save.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/account/signin/NewLoginViewController.h"
#include "app/news/News.h"
#include "app/news/detail/comments/CommentReplyViewController.h"
#include "app/news/detail/tests/reading_fixture.h"
#include "app/share/social/VekSMClientData.h"
#include "app/storage/DownloadManager.h"
#include "app/storage/DownloadOperation.h"
#include "app/share/social/VekSMController.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Keychain.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"

namespace detail_test {
namespace {

// The path alone does not identify a save: the calls are told apart by their "method" field, which
// saves() checks.
constexpr const char* kSavePath = "/Json";

// Drives the editor by taps and typed text against the test server, then judges it by the requests
// received, the alerts and the screens presented. Bound accounts live in VekSMController, outside
// any one editor, so they are reset on both sides of each test.
class CommentEditorTest : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        // An account left bound by an earlier test would change how the sync toggle starts.
        VekSMController::resetForTesting();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, while the base fixture is still in place.
        VekSMController::resetForTesting();
        ReadingTest::TearDown();
    }
    // The defaults open the editor for a plain comment on the news item. An order with fromOther
    // set, such as 7 and true, opens it as an answer to that comment.
    std::shared_ptr<CommentReplyViewController> openEditor(std::int64_t order = 0, bool fromOther = false) {
        base::Dictionary properties{{"news", base::Dictionary{{"newsId", "345"}, {"title", "城市快讯"}}},
                                    {"order", order},
                                    {"bCalledFromOther", fromOther}};
        auto editor = makeNamed<CommentReplyViewController>("CommentReplyViewController", properties);
        presentOverHost(editor);
        finishTransitions();
        return editor;
    }

    void type(const CommentReplyViewController& editor, const std::string& text) {
        ui::TextInputDriver::type(editor.commentTextView(), text);
    }

    void press(const std::shared_ptr<ui::Button>& button) {
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks
        // still run.
        ASSERT_TRUE(ui::TouchDriver::tap(*button));
        finishTransitions();
    }

    // Reads the server's log afresh on each call and keeps its order, so in a test with two saves
    // index 1 is the later one.
    std::vector<base::Dictionary> saves() const {
        std::vector<base::Dictionary> forms;
        for (const auto& request : requestsFor(kSavePath)) {
            base::Dictionary form = formOf(request);
            // Every call of the web service carries the version as well.
            form.erase("appVersion");
            // The field is looked up before it is compared, since a form may lack it. The spelling
            // has to match what is sent, or the list would stay empty.
            if (form.findString("method") && *form.findString("method") == "SaveComent") forms.push_back(form);
        }
        return forms;
    }

    // Binds a Tencent Weibo account as an earlier run left it.
    static void bindQQAccount() {
        VekSMClientData::registerArchivable();
        const base::Dictionary accounts{
            {"QQWeiBoClient", base::Value(std::static_pointer_cast<base::Object>(VekSMClientData::create("tk", "ts")))}};
        const auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(accounts));
        ASSERT_TRUE(archive);
        ASSERT_TRUE(fnd::Keychain::setPasswordData(*archive, VekSMController::kStoreKey, VekSMController::kStoreKey));
        // Reset after the write, so that the editor opened next finds the stored account and not
        // state held from before.
        VekSMController::resetForTesting();
    }
};

TEST_F(CommentEditorTest, AnEmptyCommentOrASignedOutUserSendsNothing) {
    auto editor = openEditor();
    EXPECT_TRUE(editor->commentTextView()->isFirstResponder());
    ASSERT_TRUE(editor->titleLab());
    EXPECT_EQ(editor->titleLab()->text(), CommentReplyViewController::kTitle);
    press(editor->sendBtn());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{CommentReplyViewController::kEmptyMessage});
    // The alert is closed before going on, because the next check compares the whole list of
    // messages.
    ui::AlertDriver::tapButton("确定");

    type(*editor, "好消息");
    press(editor->sendBtn());
    ASSERT_EQ(alertMessages(), std::vector<std::string>{CommentReplyViewController::kNotSignedInMessage});
    ui::AlertDriver::tapButton(CommentReplyViewController::kCancelButton);
    finishTransitions();
    EXPECT_FALSE(editor->presentedViewController());
    // Cancelling keeps the typed text, so the next press sends the same comment without typing it
    // again.
    EXPECT_EQ(editor->commentTextView()->text(), "好消息");

    press(editor->sendBtn());
    ui::AlertDriver::tapButton(CommentReplyViewController::kSignInButton);
    finishTransitions();
    // The sign-in screen arrives as the root of a navigation stack of its own, so the stack is
    // unwrapped first.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(editor->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(rootOf(stack));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
    EXPECT_FALSE(login->isComeFromTraffic()) << "the sign-in screen keeps its own layout";
    // Covers all three presses above: the empty text, the cancelled alert and the way to the
    // sign-in.
    EXPECT_TRUE(saves().empty());
}

TEST_F(CommentEditorTest, AStoredUserIdThatNamesNobodyOffersTheSignIn) {
    // An empty text, the text "(null)" and a number. The last shows that the stored type counts:
    // 123 as a number names nobody, while the text "123" is a signed-in user in the tests below.
    const std::vector<base::Value> noUsers{base::Value(""), base::Value("(null)"), base::Value(std::int64_t{123})};
    for (const auto& stored : noUsers) {
        SCOPED_TRACE(stored.description());
        writeUser(base::Dictionary{{"userId", stored}, {"nickname", "小明"}});
        const auto read = CommentReplyViewController::getUserID();
        // getUserID does not filter; the value is turned down only when the send button is
        // pressed.
        ASSERT_TRUE(read) << "the stored value is read as it is";
        EXPECT_EQ(*read, stored);
        auto editor = openEditor();
        type(*editor, "好消息");
        press(editor->sendBtn());
        EXPECT_EQ(alertMessages(), std::vector<std::string>{CommentReplyViewController::kNotSignedInMessage});
        ui::AlertDriver::tapButton(CommentReplyViewController::kCancelButton);
        // Takes the editor away so that the next round can present its own.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
    }
    EXPECT_TRUE(saves().empty());
}

TEST_F(CommentEditorTest, ASaveCarriesTheAnsweredOrderOnlyForAnAnswerAndDismissesTheEditor) {
    writeUser(base::Dictionary{{"userId", "123"}, {"nickname", "小明"}});
    auto editor = openEditor();
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"CommentReplyViewController"});
    type(*editor, "支持");
    press(editor->sendBtn());
    // An ASSERT, because the next check indexes the list.
    ASSERT_EQ(saves().size(), 1u);
    // The whole form is compared, so a stray "relatedOrder" on a plain comment would fail here.
    // That is the "only" in the test's name.
    EXPECT_EQ(saves()[0], (base::Dictionary{{"method", "SaveComent"},
                                           {"relateId", "345"},
                                           {"type", "1"},
                                           {"comment", "支持"},
                                           {"userId", "123"},
                                           {"username", "小明"}}));
    EXPECT_EQ(sdk::Toast::lastText(), CommentReplyViewController::kSavedToast);
    finishTransitions();  // the dismissal starts when the reply is in
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty()) << "the editor's page view ends as it goes";

    auto answer = openEditor(7, true);
    type(*answer, "同意");
    press(answer->sendBtn());
    // The first editor's save is still in the log, so the answer is the second entry.
    ASSERT_EQ(saves().size(), 2u);
    // The order given as the number 7 is sent as text, and the type changes from "1" to "2".
    EXPECT_EQ(*saves()[1].findString("relatedOrder"), "7");
    EXPECT_EQ(*saves()[1].findString("type"), "2");
}

TEST_F(CommentEditorTest, ARefusedSaveShowsTheServicesTextAndKeepsTheComment) {
    writeUser(base::Dictionary{{"userId", "123"}, {"nickname", "小明"}});
    // The refusal is in the body of the reply: a non-zero errorCode with the text to show.
    backend::Reply refusal = backend::Reply::html(R"({"errorCode":1,"errorMessage":"评论含有不当内容"})");
    server.route("host.old", "POST", "/Json?method=SaveComent", refusal);
    auto editor = openEditor();
    type(*editor, "再试一次");
    press(editor->sendBtn());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"评论含有不当内容"});
    EXPECT_EQ(editor->commentTextView()->text(), "再试一次");
    // Unlike after a successful save, the editor stays open, so the user can change the comment
    // and send it again.
    EXPECT_EQ(navigation->presentedViewController(), editor);
}

TEST_F(CommentEditorTest, UnloadingTheViewCancelsASaveStillOnItsWay) {
    writeUser(base::Dictionary{{"userId", "123"}, {"nickname", "小明"}});
    // The server takes the request but holds back its reply, which keeps the save pending while
    // the view is unloaded.
    server.route("host.old", "POST", "/Json?method=SaveComent", backend::Reply{.fault = backend::Fault::Hang});
    auto editor = openEditor();
    type(*editor, "支持");
    ASSERT_TRUE(ui::TouchDriver::tap(*editor->sendBtn()));
    // Waits until the request has reached the server, so that there is really a save under way to
    // cancel.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // The operations are fetched before the view goes, so that the save can still be asked about
    // its state afterwards.
    const auto pending = DownloadManager::defaultManager()->pendingOperations();
    ASSERT_EQ(pending.size(), 1u);

    // Covered by another screen, the editor's view goes at a memory warning.
    editor->presentViewController(ui::ViewController::create(), ui::Animated::No);
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(editor->isViewLoaded());
    // Asked before the server stops, so the cancellation must come from the unloading and not from
    // the connection ending.
    EXPECT_TRUE(pending[0]->isCancelled());
    server.stop();  // lets the held request end
    editor->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_TRUE(editor->isViewLoaded());
    EXPECT_EQ(navigation->presentedViewController(), editor) << "no reply dismissed the editor";
}

TEST_F(CommentEditorTest, AnEditorLoadedAgainOpensTheKeyboardAgain) {
    auto editor = openEditor();
    ASSERT_TRUE(editor->commentTextView()->isFirstResponder());
    editor->presentViewController(ui::ViewController::create(), ui::Animated::No);
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    // Without a real unload the last check would prove nothing, as the first text view could
    // simply have kept the keyboard.
    ASSERT_FALSE(editor->isViewLoaded());
    editor->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(editor->isViewLoaded());
    EXPECT_TRUE(editor->commentTextView()->isFirstResponder());
}

TEST_F(CommentEditorTest, TheToggleOpensTheBindingScreenWithoutAnAccountAndPostsThroughABoundOneAfterASave) {
    auto unbound = openEditor();
    EXPECT_FALSE(unbound->synBtn()->isSelected());
    press(unbound->synBtn());
    // The toggle turns on at the press, before any account exists; coming back without one turns
    // it off again below.
    EXPECT_TRUE(unbound->synBtn()->isSelected());
    ASSERT_EQ(openedClasses(), std::vector<std::string>{"SocialBandSettingViewController"});
    EXPECT_EQ(opened[0].properties, (base::Dictionary{{"bCalledFromOtherModel", true}}));
    // Back without binding an account: the toggle shows that nothing is bound.
    unbound->presentedViewController()->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_FALSE(unbound->synBtn()->isSelected());
    // The binding screen is made once and shown again on the next try.
    const auto binding = unbound->synSocialScreen();
    ASSERT_TRUE(binding);
    press(unbound->synBtn());
    EXPECT_EQ(unbound->presentedViewController(), binding);
    // Still one entry: the second press showed the kept screen and made no new one.
    EXPECT_EQ(opened.size(), 1u);
    binding->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    // The account is bound before the editor opens, which is why its toggle starts switched on.
    bindQQAccount();
    writeUser(base::Dictionary{{"userId", "123"}, {"nickname", "小明"}});
    auto bound = openEditor();
    EXPECT_TRUE(bound->synBtn()->isSelected());
    press(bound->synBtn());  // off, and nothing opens
    EXPECT_FALSE(bound->synBtn()->isSelected());
    press(bound->synBtn());  // on again: an account is bound, nothing opens
    EXPECT_TRUE(bound->synBtn()->isSelected());
    // The one entry dates from the unbound editor above, so neither press here opened a screen.
    EXPECT_EQ(opened.size(), 1u);

    type(*bound, "转发到微博");
    press(bound->sendBtn());
    // The post to the bound account follows the save and may not have arrived when press returns,
    // so the loop runs until the server has seen it.
    ASSERT_TRUE(loop.runUntil([&] { return !requestsFor("/tencent/t/add").empty(); }));
    // These six bytes are the percent-encoded UTF-8 of "转发", the first two characters of the
    // comment: E8 BD AC and E5 8F 91.
    EXPECT_NE(requestsFor("/tencent/t/add")[0].body.find("%E8%BD%AC%E5%8F%91"), std::string::npos);
}

}  // namespace
}  // namespace detail_test
