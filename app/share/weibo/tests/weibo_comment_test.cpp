// The comment and forward screen over the circle's post page: the counter,
// the forward's length limit and binding prompt, the sign-in prompt, one
// comment per send, the server's answers, how the post page hears of the
// screen closing, and its page view.

#include <gtest/gtest.h>


#include "app/account/record/InforResource.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/share/weibo/tests/weibo_fixture.h"
#include "platform/base/Json.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/ui/textinput/Keyboard.h"

namespace weibo_test {
namespace {

// The tests reach the screen in two ways. openComment goes through the circle and the post page,
// so that page's reaction can be checked; presentAlone puts the screen over a bare host, where
// only its own behaviour counts. Both let the loop settle before they return.
class CommentTest : public WeiboTest {
protected:
    // The circle on the post page of 1001, and its comment button tapped.
    std::shared_ptr<CommentAndForwardViewController> openComment() {
        openCircle();
        EXPECT_TRUE(driverOf(*screen->mainWebViewController()).clickLink("评论(2)"));
        waitForPages();
        detail = screen->detailWebViewController();
        // Without a post page there is no button to tap. The null answer, like the one from the
        // cast below when another screen was presented, is why callers assert the result before
        // using it.
        if (!detail) return nullptr;
        detail->commentBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        loop.advance(0.5);
        EXPECT_TRUE(loop.settle());
        return std::dynamic_pointer_cast<CommentAndForwardViewController>(navigation->presentedViewController());
    }

    // The screen alone over a host, in a mode.
    std::shared_ptr<CommentAndForwardViewController> presentAlone(int mode) {
        auto host = ui::ViewController::create();
        showInNavigation(host);
        auto comment = CommentAndForwardViewController::create();
        // The id and the mode are set before the screen is presented, so its view loads with both
        // in place. No content is given, and nobody is signed in here; tests that need a user call
        // signIn first.
        comment->setWeiBoId("1001");
        comment->setWeiBoSendtype(mode);
        host->presentViewController(comment, ui::Animated::No);
        EXPECT_TRUE(loop.settle());
        return comment;
    }

    // Answers null while no alert is up, so a test can also use it to show that nothing was asked.
    std::shared_ptr<QVAlertView> prompt() const { return ui::query::find<QVAlertView>(window); }

    std::vector<base::Dictionary> apiBodies() const {
        std::vector<base::Dictionary> bodies;
        for (const auto& request : requestsFor("/weibo/Api")) {
            auto parsed = base::json::parse(request.body);
            // A body that is not a JSON dictionary becomes an empty one instead of being skipped,
            // so the size of the result still equals the number of requests sent.
            bodies.push_back(parsed && parsed->isDictionary() ? *parsed->asDictionary() : base::Dictionary{});
        }
        return bodies;
    }

    // Counts every load of post 1001 so far, the first included, so tests compare it with a count
    // taken earlier.
    std::size_t detailLoads() const { return requestsFor("/weibo/pageWeiboDetail/weiboid=1001").size(); }

    // Set by openComment and null in tests that use presentAlone.
    std::shared_ptr<WBQDetailWebViewController> detail;
};

TEST_F(CommentTest, the_keyboard_comes_up_for_the_text_when_the_screen_opens) {
    auto comment = presentAlone(CommentAndForwardViewController::kCommentMode);
    EXPECT_TRUE(comment->contentTextView()->isFirstResponder());
}

TEST_F(CommentTest, a_view_loaded_again_observes_the_keyboard_once_and_takes_it_again) {
    auto comment = presentAlone(CommentAndForwardViewController::kCommentMode);
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Taken after the first view load, as the figure to return to. If each load added an observer
    // and left the old one, the count after the second load would be higher.
    const std::size_t observing = centre.observerCount();
    // The sign-in screen covers it and its view goes at a memory warning.
    comment->presentViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    // Without this the test could pass with the first view still in place, and an equal count
    // would prove nothing about loading again.
    ASSERT_FALSE(comment->isViewLoaded());
    comment->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(comment->isViewLoaded());
    EXPECT_EQ(centre.observerCount(), observing);
    EXPECT_TRUE(comment->contentTextView()->isFirstResponder());
}

// The rows show when the bar takes a mode's texts: when content was set before the load, or when
// the mode is set after it. A mode alone, set too early, leaves the starting title and the spaced
// "发 表". In comment mode the title equals the starting one, so the button's text tells the two
// apart. Mode 5 is neither known mode and changes nothing.
TEST_F(CommentTest, the_bar_takes_the_modes_texts_only_once_it_exists_and_the_panel_fits_above_the_keyboard) {
    struct Case {
        const char* name;
        int mode;
        std::optional<std::string> content;  // set before the view loads
        std::optional<int> modeAfterLoad;
        const char* title;
        const char* send;
    };
    using C = CommentAndForwardViewController;
    for (const Case& c : {Case{"forward, no text", C::kForwardMode, std::nullopt, std::nullopt, "发表评论", "发 表"},
                          Case{"forward with text", C::kForwardMode, "转发", std::nullopt, "微博分享", "发表"},
                          Case{"comment with text", C::kCommentMode, "好", std::nullopt, "发表评论", "发表"},
                          Case{"forward after load", C::kCommentMode, std::nullopt, C::kForwardMode, "微博分享", "发表"},
                          Case{"other mode after load", C::kCommentMode, std::nullopt, 5, "发表评论", "发 表"}}) {
        SCOPED_TRACE(c.name);
        auto host = ui::ViewController::create();
        showInNavigation(host);
        ui::Keyboard::shared().setHeight(253);  // taller than the default the panel starts from
        auto comment = CommentAndForwardViewController::create();
        comment->setWeiBoId("1001");
        if (c.content) comment->setContent(*c.content);
        comment->setWeiBoSendtype(c.mode);
        host->presentViewController(comment, ui::Animated::No);
        loop.advance(0.5);
        ASSERT_TRUE(loop.settle());
        if (c.modeAfterLoad) comment->setWeiBoSendtype(*c.modeAfterLoad);
        EXPECT_EQ(comment->titleLab()->text(), c.title);
        EXPECT_EQ(comment->sendButtonView()->currentTitle(), c.send);
        EXPECT_EQ(comment->contentTextView()->text(), c.content.value_or(""));

        // The bar under the status bar of system 7; the panel reaches 410
        // less the keyboard, which came up with the screen.
        EXPECT_EQ(comment->backButtonView()->frame(), ui::Rect(0, 20, 50, 44));
        EXPECT_EQ(comment->sendButtonView()->frame(), ui::Rect(270, 20, 50, 44));
        // The bar fills a width of 320 without gaps: back takes 0 to 50, the title 50 to 270 and
        // send 270 to 320.
        EXPECT_EQ(comment->titleLab()->frame(), ui::Rect(50, 20, 220, 44));
        // With a keyboard of 253 the panel is 157 high. The height is set before the screen opens
        // because the keyboard comes up with it.
        EXPECT_EQ(comment->textBackView()->frame().size.height, 410 - 253);
        // Neither opening the screen nor changing its mode uses up the one send it allows.
        EXPECT_TRUE(comment->canSend());
    }
}

// The rows sit on both edges: 0 is red and 1 is black for a comment, 140 is black and 141 is red
// for a forward. "好" must count as 1, although it takes three bytes in UTF-8, so the counter goes
// by characters.
TEST_F(CommentTest, the_counter_turns_red_for_an_empty_comment_and_a_forward_over_140) {
    struct Case {
        int mode;
        std::string text;
        const char* shown;
        bool red;
    };
    const std::string forty(40, 'a');
    for (const auto& c : {Case{CommentAndForwardViewController::kCommentMode, "", "0", true},
                          Case{CommentAndForwardViewController::kCommentMode, "好", "1", false},
                          Case{CommentAndForwardViewController::kForwardMode, std::string(140, 'a'), "140", false},
                          Case{CommentAndForwardViewController::kForwardMode, std::string(141, 'a'), "141", true}}) {
        SCOPED_TRACE(c.shown);
        auto comment = presentAlone(c.mode);
        comment->setTextViewContent(c.text);
        EXPECT_EQ(comment->textLengthLabel()->text(), c.shown);
        EXPECT_EQ(comment->textLengthLabel()->textColor(), c.red ? ui::Color::redColor() : ui::Color::blackColor());
    }
}

TEST_F(CommentTest, a_forward_of_140_goes_on_141_is_refused_and_binding_starts_the_sina_authorisation) {
    auto comment = presentAlone(CommentAndForwardViewController::kForwardMode);

    comment->setTextViewContent(std::string(141, 'a'));
    comment->sendButton();
    EXPECT_EQ(sdk::Toast::lastText(), CommentAndForwardViewController::kTooLongToast);
    // The length is judged before the account: a forward that is too long gets the toast and is
    // not asked to bind.
    EXPECT_FALSE(prompt());

    // 140 passes the limit; no Sina account is bound yet.
    comment->setTextViewContent(std::string(140, 'a'));
    // The same screen sends again, so the refusal above must not have left it marked as sending.
    comment->sendButton();
    auto alert = prompt();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), "您还未绑定新浪微博");
    // The button that goes ahead is the second one, here and in the sign-in prompt, so the tests
    // tap index 1.
    ASSERT_EQ(alert->buttons().size(), 2u);
    EXPECT_EQ(alert->buttons()[1]->currentTitle(), "绑定");
    alert->buttons()[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    auto started = VekSMController::sharedController()->myClient();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->className(), "SinaWeiBoClient");
    // The client's results reach the screen through the registry's delegate, so it must be this
    // screen by the time the authorisation starts.
    EXPECT_EQ(VekSMController::sharedController()->delegate().get(), comment.get());
    // The server hears of a forward only once it has been published, so starting the authorisation
    // sends it nothing.
    EXPECT_TRUE(requestsFor("/weibo/Api").empty());
}

TEST_F(CommentTest, the_registry_delegate_is_emptied_as_the_screen_goes_whoever_set_it_last) {
    // Held outside the block so that it outlives the screen. An empty delegate afterwards
    // therefore means the screen cleared it, not that the object behind it had gone.
    auto later = std::make_shared<VekSMControllerDelegate>();
    {
        auto comment = CommentAndForwardViewController::create();
        // Set after the screen was created, so the screen is no longer the registered delegate
        // when it is destroyed at the end of the block.
        VekSMController::sharedController()->setDelegate(later);
    }
    EXPECT_FALSE(VekSMController::sharedController()->delegate());
}

TEST_F(CommentTest, a_null_user_is_asked_to_sign_in) {
    // The id is the text "(null)", not an absent value, and the screen must treat it as nobody
    // signed in.
    ASSERT_TRUE(InforResource::writePersonalInfoFile(base::Dictionary{{"userId", "(null)"}}));
    auto comment = presentAlone(CommentAndForwardViewController::kCommentMode);
    // A text is entered so that an empty comment cannot be what stops the send.
    comment->setTextViewContent("好");
    comment->sendButton();
    auto alert = prompt();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), "您还未登录");
    alert->buttons()[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    loop.advance(0.5);
    ASSERT_TRUE(loop.settle());
    // The sign-in screen comes inside a navigation controller of its own, presented by the comment
    // screen, which stays underneath.
    auto signIn = std::dynamic_pointer_cast<ui::NavigationController>(comment->presentedViewController());
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->viewControllers().front()->className(), "NewLoginViewController");
    EXPECT_TRUE(requestsFor("/weibo/Api").empty());
}

TEST_F(CommentTest, an_accepted_comment_goes_once_toasts_tells_the_post_page_and_closes) {
    signIn("20001");
    auto comment = openComment();
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->weiBoId(), "1001");
    EXPECT_EQ(comment->weiBoSendtype(), CommentAndForwardViewController::kCommentMode);
    // Read once the post page is up, so its first load is already in the figure and only a reload
    // can raise it.
    const std::size_t loadsBefore = detailLoads();
    fnd::testing::NotificationRecorder commented(CommentAndForwardViewController::kCommentedNotification);
    fnd::testing::NotificationRecorder closed(CommentAndForwardViewController::kClosedNotification);

    comment->setTextViewContent("路上注意安全");
    comment->sendButton();
    comment->sendButton();  // the second tap while the first is under way
    // The answer comes asynchronously, so the loop runs until the success toast appears; the post
    // page's reload is waited for after that.
    ASSERT_TRUE(loop.runUntil([&] { return sdk::Toast::lastText() == CommentAndForwardViewController::kCommentedToast; }));
    waitForPages();

    const auto bodies = apiBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // The whole body is compared, so an extra or renamed key fails too. The user id is the one
    // given to signIn, and the name goes out as an empty text.
    EXPECT_EQ(base::Value(bodies[0]), base::Value(base::Dictionary{{"method", "sendComment"},
                                                                   {"weiboid", "1001"},
                                                                   {"commuserid", "20001"},
                                                                   {"comminfo", "路上注意安全"},
                                                                   {"commusername", ""}}));
    EXPECT_EQ(commented.records().size(), 1u);
    // The two notifications exclude each other: a sent comment posts only the commented one, and
    // the back button only the closed one. The post page reloads for the first and not for the
    // second.
    EXPECT_TRUE(closed.records().empty());
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(detailLoads(), loadsBefore + 1);  // the post page reloaded itself
    // The one list request dates from opening the circle; a comment reloads the post page but not
    // the list behind it.
    EXPECT_EQ(queriesFor("/weibo/pageWeiboList").size(), 1u);
}

TEST_F(CommentTest, the_back_button_says_hidden_and_nothing_reloads) {
    signIn("20001");
    auto comment = openComment();
    ASSERT_TRUE(comment);
    const std::size_t loadsBefore = detailLoads();
    fnd::testing::NotificationRecorder closed(CommentAndForwardViewController::kClosedNotification);
    comment->backButton();
    waitForPages();
    // Exactly one closing notice is expected, and the load count below shows that the post page
    // does not take it as a reason to reload.
    EXPECT_EQ(closed.records().size(), 1u);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(detailLoads(), loadsBefore);
}

TEST_F(CommentTest, the_screens_page_view_lasts_while_it_is_in_sight) {
    auto comment = presentAlone(CommentAndForwardViewController::kCommentMode);
    // The list is compared as a whole, so the host underneath must not have a page view open
    // either.
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"CommentAndForwardViewController"});
    comment->backButton();
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(comment->presentingViewController());
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
}

TEST_F(CommentTest, a_refused_or_unanswered_comment_keeps_the_screen_and_its_text) {
    signIn("20001");
    struct Case {
        const char* what;
        backend::Reply reply;
        // Null means that no toast may appear at all, while "" means that one appears with an
        // empty text. The check on the number of shown texts tells the two apart.
        const char* toast;
        bool accepted;
    };
    // The error code may come as a number or as text, and only zero accepts. A server message is
    // shown as it stands, even when empty; a null or absent one shows nothing. A status of 500
    // counts as no answer and brings the screen's own failure toast.
    const std::vector<Case> cases = {
        {"refused", backend::Reply::json(R"({"errorCode":1,"errorMessage":"内容违规"})"), "内容违规", false},
        {"refused without a message", backend::Reply::json(R"({"errorCode":"2"})"), nullptr, false},
        {"refused with an empty message", backend::Reply::json(R"({"errorCode":3,"errorMessage":""})"), "", false},
        {"refused with a null message", backend::Reply::json(R"({"errorCode":"2","errorMessage":null})"), nullptr,
         false},
        {"a reply that is no dictionary", backend::Reply::json(R"([0])"), nullptr, false},
        {"no answer", backend::Reply::json("{}", 500), CommentAndForwardViewController::kCommentFailedToast, false},
        {"a text zero", backend::Reply::json(R"({"errorCode":"0","errorMessage":""})"),
         CommentAndForwardViewController::kCommentedToast, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.route("host.old", "POST", "/weibo/Api", c.reply);
        // The record is emptied for each case, so the count of shown texts below covers this send
        // alone.
        sdk::Toast::clearRecord();
        auto comment = presentAlone(CommentAndForwardViewController::kCommentMode);
        comment->setTextViewContent("你好");
        comment->sendButton();
        // Sending is blocked from the tap until the answer. It opens again after every outcome, an
        // accepted one included, which makes it the signal to wait for.
        ASSERT_FALSE(comment->canSend());
        ASSERT_TRUE(loop.runUntil([&] { return comment->canSend(); }));
        ASSERT_TRUE(loop.settle());
        if (c.toast) {
            EXPECT_EQ(sdk::Toast::shownTexts().size(), 1u);
            EXPECT_EQ(sdk::Toast::lastText(), c.toast);
        } else {
            EXPECT_TRUE(sdk::Toast::shownTexts().empty()) << sdk::Toast::lastText();
        }
        // The screen is still presented exactly when the comment was not accepted.
        EXPECT_EQ(comment->presentingViewController() != nullptr, !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(comment->contentTextView()->text(), "你好");
            EXPECT_TRUE(comment->canSend());
        }
        // Refused cases leave their screen up, so the modal stack is emptied before the next case
        // presents its own.
        ui::ModalStack::shared().reset();
    }
}

// The callbacks are called directly, so no request or signed-in user is needed. Status 0 counts as
// a sent comment; status 1, here as text, closes the screen without a toast or a notification;
// status 2 leaves it open and says nothing.
TEST_F(CommentTest, the_older_senders_results_accept_close_or_fail_like_a_comment) {
    struct Case {
        const char* what;
        const char* object;  // nothing for the failure callback
        const char* toast;
        bool closed;
        std::size_t commented;
    };
    const std::vector<Case> cases = {
        {"status 0", R"({"status":0})", CommentAndForwardViewController::kCommentedToast, true, 1},
        {"status 1", R"({"status":"1"})", "", true, 0},
        {"another status", R"({"status":2})", "", false, 0},
        {"failure", nullptr, CommentAndForwardViewController::kCommentFailedToast, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sdk::Toast::clearRecord();
        fnd::testing::NotificationRecorder commented(CommentAndForwardViewController::kCommentedNotification);
        auto comment = presentAlone(CommentAndForwardViewController::kCommentMode);
        comment->setTextViewContent("你好");
        if (c.object) {
            comment->getJsonObjectFromUrlDidFinish(*base::json::parse(c.object), base::Value());
        } else {
            comment->getJsonObjectFromUrlFail(base::Value("timed out"));
        }
        ASSERT_TRUE(loop.settle());
        // The record was emptied above, so "" here stands for a case that puts up no text.
        EXPECT_EQ(sdk::Toast::lastText(), c.toast);
        EXPECT_EQ(comment->presentingViewController() == nullptr, c.closed);
        EXPECT_EQ(commented.records().size(), c.commented);
        if (!c.closed) {
            EXPECT_EQ(comment->contentTextView()->text(), "你好");
        }
        ui::ModalStack::shared().reset();
    }
}

// No Sina account takes part: the test plays the client and calls the screen's two result methods
// itself, first the failure and then the success, on the same screen.
TEST_F(CommentTest, a_forward_that_fails_can_be_sent_again_one_that_goes_reports_the_count_and_closes) {
    auto comment = presentAlone(CommentAndForwardViewController::kForwardMode);
    comment->publishMessageDidFailWithClient(CommentAndForwardViewController::kSinaClient, "授权已过期");
    EXPECT_EQ(sdk::Toast::lastText(), "授权已过期");
    EXPECT_TRUE(comment->canSend());
    EXPECT_TRUE(comment->presentingViewController());

    // Counted before the success callback, so that the wait below ends at the first request sent
    // after it.
    const std::size_t before = server.requests().size();
    comment->publishMessageDidFinishWithClient(CommentAndForwardViewController::kSinaClient);
    EXPECT_EQ(sdk::Toast::lastText(), CommentAndForwardViewController::kForwardedToast);
    ASSERT_TRUE(server.waitForRequests(before + 1, std::chrono::seconds(10)));
    ASSERT_TRUE(loop.settle());
    const auto bodies = apiBodies();
    // One body in all shows that the failed attempt reported nothing; only the finished forward
    // raises the post's count.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(base::Value(bodies[0]), base::Value(base::Dictionary{{"method", "acountReportCount"}, {"weiboid", "1001"}}));
    EXPECT_FALSE(comment->presentingViewController());
}

}  // namespace
}  // namespace weibo_test
