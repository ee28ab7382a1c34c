// The reply to a road report: the emoji rule, the bar emptied after a send
// from it, the "add_comment" body without position, address or topic, and
// "Traffic_Replay_Comment" posted before the screen closes, also while the
// success sound plays; and the detail presenting the reply.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/traffic/reports/TrafficListDetailViewController.h"
#include "app/traffic/send/Traffic_Replay_ViewController.h"
#include "app/traffic/tests/traffic_send_fixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/toast/Toast.h"

namespace {

using ReplyScreen = Traffic_Replay_ViewController;

constexpr const char* kReplyCommentPath = "/api/traffic/add_comment";

// Adds to the send fixture a log of the reply notifications. An entry joins the text under "key"
// with whether a screen was still presented at that moment, as in "成功 while up", so one comparison
// checks the result, the count and the order of posting and closing.
class TrafficReplyTest : public traffic_test::TrafficSendTest {
protected:
    void SetUp() override {
        TrafficSendTest::SetUp();
        // Whether the screen was still up as each "Traffic_Replay_Comment" came.
        token = fnd::NotificationCenter::defaultCenter().addObserverForName(
            ReplyScreen::kCommentSentNotification, nullptr, [this](const fnd::Notification& notification) {
                const auto* info = notification.userInfo.asDictionary();
                // User info that is no dictionary, or has no "key", is logged as "(none)" and so
                // shows up as a mismatch in the test.
                const auto* key = info ? info->find("key") : nullptr;
                posted.push_back((key ? key->stringValue() : "(none)") + (screenUp() ? " while up" : " after"));
            });
    }

    void TearDown() override {
        // The observer captures this fixture while the default centre is shared, so it is removed
        // before the fixture goes; otherwise a later notification could call into a destroyed
        // object.
        fnd::NotificationCenter::defaultCenter().removeObserver(token);
        TrafficSendTest::TearDown();
    }

    std::shared_ptr<ReplyScreen> openReply(const std::string& trafficId = "3001") {
        auto screen = ReplyScreen::create();
        // The id is set before the screen is presented, so it is in place when the view comes up.
        screen->setCurrentTrafficId(trafficId);
        return present(screen);
    }

    // Whatever screen is presented counts, not just the reply. Without a navigation controller the
    // answer is false.
    bool screenUp() const { return navigation && navigation->presentedViewController() != nullptr; }

    void sendFromBar(ReplyScreen& screen, const std::string& text) {
        typeInBar(screen, text);
        // A failed assertion leaves this helper alone; the calling test goes on after it.
        ASSERT_TRUE(tap(screen.input_textView()->sendButton()));
        settleTransitions();
    }

    // Refused and unanswered replies are included, since the bodies are counted as requests and
    // not as successes.
    std::vector<base::Value> comments() const { return bodiesFor(kReplyCommentPath); }

    std::shared_ptr<fnd::NotificationObserverToken> token;
    std::vector<std::string> posted;
};

TEST(TrafficReplyEmojiTest, SymbolsKeycapsAndPictographsCountAsEmojiButChineseAndAsciiDoNot) {
    struct Case {
        const char* text;
        bool emoji;
    };
    const Case cases[] = {
        {"\u00A9", true},          {"版权\u00AE所有", true}, {"1\u20E3", true},  {"前方😀拥堵", true},
        {"\u2600", true},          {"\u3030", true},         {"\u2B50", true},   {"前方路口拥堵，请绕行", false},
        {"Road closed 3km!", false}, {"", false},            {"\U0001F900", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplyScreen::stringContainsEmoji(c.text), c.emoji) << c.text;
}

TEST_F(TrafficReplyTest, AnEmojiFromTheBarIsRefusedButTheUploadButtonSendsTheFieldsTextAsItIs) {
    auto screen = openReply();
    sendFromBar(*screen, "赞👍");
    EXPECT_EQ(sdk::Toast::lastText(), ReplyScreen::kEmojiToast);
    // The refusal comes before the request, so nothing has reached the comment path.
    EXPECT_TRUE(comments().empty());
    EXPECT_EQ(screen->input_textView()->public_textView()->text(), "赞👍");
    // The bar's text is mirrored in the field, and the refusal clears neither, which is what lets
    // the upload button send it below.
    EXPECT_EQ(screen->contentText()->text(), "赞👍");
    EXPECT_TRUE(screen->uploadButton()->isSelected());
    EXPECT_TRUE(posted.empty());

    // Closed, the bar leaves its text in the field, and the upload button
    // sends it with no emoji check.
    ui::TextInputDriver::pressReturn();
    settleTransitions();
    showPhotoPanel(*screen);
    ASSERT_TRUE(tap(screen->uploadButton()));
    settleTransitions();
    const auto sent = comments();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "content"), "赞👍");
}

TEST_F(TrafficReplyTest, AReplyFromTheBarEmptiesItGoesWithoutPositionAndAnnouncesItselfBeforeClosing) {
    // The server refuses replies while its service is paused.
    auto screen = openReply("3001");
    // No route is set up in this test: of the two texts sent, this one brings the refusal and
    // "谢谢提醒" the success.
    typeInBar(*screen, "暂停服务");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->input_textView()->sendButton()));
    // Looked at straight after the tap, before anything settles, while a HUD would still be up.
    EXPECT_FALSE(screen->publicProgress()->isShowing()) << "no HUD over the panel on the bar's path";
    settleWithPictures();
    settleTransitions();
    EXPECT_EQ(sdk::Toast::lastText(), ReplyScreen::kRefusedToast);
    EXPECT_EQ(screen->input_textView()->public_textView()->text(), "") << "emptied even when refused";
    EXPECT_EQ(screen->input_textView()->reportLabel()->text(), "");
    // A refusal keeps the screen open and posts nothing, so a second reply can be sent from the
    // same screen.
    EXPECT_TRUE(isPresented(screen));
    EXPECT_TRUE(posted.empty());

    sendFromBar(*screen, "谢谢提醒");
    const auto sent = comments();
    // The refused reply was recorded as well, so the accepted one is the second body.
    ASSERT_EQ(sent.size(), 2u);
    // The complete list is compared, order included, so an added position, address or topic member
    // would fail here.
    EXPECT_EQ(keysOf(sent[1]), (std::vector<std::string>{"uid", "sign", "traffic_id", "content", "all_api_phone",
                                                         "all_api_os", "all_api_version", "all_api_uid"}));
    EXPECT_EQ(field(sent[1], "traffic_id"), "3001");
    EXPECT_EQ(field(sent[1], "content"), "谢谢提醒");
    EXPECT_EQ(posted, (std::vector<std::string>{"成功 while up"}));
    EXPECT_EQ(sdk::Toast::lastText(), ReplyScreen::kSuccessToast);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(TrafficReplyTest, AReplyWithoutAnAnswerShowsNothingAndTheHudGoes) {
    // The request reaches the server and the connection then closes, which is a different case
    // from an answer that refuses.
    server.route("host.traffic", "POST", kReplyCommentPath, backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto screen = openReply();
    typeInBar(*screen, "赞同");
    // Return closes the bar and leaves its text in the field, so the reply goes by the upload
    // button.
    ui::TextInputDriver::pressReturn();
    settleTransitions();
    showPhotoPanel(*screen);
    // Cleared right before the tap, so the empty list below speaks for this send alone.
    sdk::Toast::clearRecord();
    ASSERT_TRUE(tap(screen->uploadButton()));
    settleTransitions();
    ASSERT_EQ(comments().size(), 1u);
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_TRUE(isPresented(screen));
    // The text stays in the field of the open screen after the failure.
    EXPECT_EQ(screen->contentText()->text(), "赞同");
    EXPECT_TRUE(posted.empty());
}

TEST_F(TrafficReplyTest, AVoiceReplyAnnouncesItselfWhileTheSoundPlaysAndClosesAtItsEnd) {
    auto screen = openReply("3002");
    takePhoto(*screen, ui::Color::rgb255(90, 90, 200));
    record(*screen, "前面已经疏通", 2);
    const auto sent = comments();
    ASSERT_EQ(sent.size(), 1u);
    // The numbers run on across both uploads: the photo came first and got 1, the sound second and
    // got 2.
    EXPECT_EQ(field(sent[0], "img1"), "http://upload.traffic.quvimarsk.test/files/photo-1.jpg");
    EXPECT_EQ(field(sent[0], "audio"), "http://upload.traffic.quvimarsk.test/files/audio-2.mp3");
    // The spoken words travel under "xf_content", beside the address of the uploaded sound.
    EXPECT_EQ(field(sent[0], "xf_content"), "前面已经疏通");
    // "(missing)" is how an absent member reads here, so these three lines show members left out,
    // not sent empty.
    EXPECT_EQ(field(sent[0], "baidu_lat"), "(missing)");
    EXPECT_EQ(field(sent[0], "address"), "(missing)");
    EXPECT_EQ(field(sent[0], "cate"), "(missing)");
    const auto uploads = requestsFor(traffic_test::kUploadPath);
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& upload : uploads) {
        const auto parts = upload.multipartParts();
        ASSERT_TRUE(parts);
        // Photo and sound both carry the comment category.
        EXPECT_EQ(backend::findPart(*parts, "category")->data, "traffic_comment");
    }

    EXPECT_EQ(posted, (std::vector<std::string>{"成功 while up"}));
    ASSERT_TRUE(screen->theAudio());
    // The reply has been accepted and announced, yet the screen stays up until the success sound
    // ends. One second on the loop's clock is enough to get past that end.
    EXPECT_TRUE(isPresented(screen));
    loop.advance(1);
    settleWithPictures();
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(TrafficReplyTest, TheDetailPresentsTheReplyOverAPictureOfItselfAndTheUploadButtonStandsAtItsPlace) {
    auto detail = open<TrafficListDetailViewController>("TrafficListDetailViewController", {{"trafficID", "3001"}});
    ASSERT_TRUE(detail);
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->commentButton()));
    settleTransitions();
    // The cast gives null if another kind of screen was presented, so the assertion checks the
    // type as well.
    auto reply = std::dynamic_pointer_cast<ReplyScreen>(navigation->presentedViewController());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->currentTrafficId(), "3001");
    ASSERT_TRUE(reply->backImage());
    // The picture behind the reply has the full size of the detail's view.
    EXPECT_EQ(reply->backImage()->size(), detail->view()->bounds().size);
    EXPECT_EQ(reply->uploadButton()->frame(), ui::Rect(260, 9, 50, 32));
    EXPECT_EQ(reply->voiceArray().front()->tag(), 1);
}

}  // namespace
