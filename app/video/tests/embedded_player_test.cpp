// The embedded player against the stream host: preparing and playing an
// address, the end and a replay, live streams, stalls, the slider, failures
// and a load that never ends.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "app/video/players/JHPlayerLayer.h"
#include "app/video/players/JHPlayerView.h"
#include "app/video/tests/video_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

using video_test::VideoTest;

// Records the statuses the player reports.
class StatusRecorder : public JHPlayerViewDelegate {
public:
    // Statuses are appended, not overwritten, so a test can still find one that was passed through
    // while the loop ran on to a later one.
    void jhPlayView_statusChanged(JHPlayStatus status) override { statuses.push_back(status); }
    std::vector<JHPlayStatus> statuses;
};

// Body and type are taken by value and moved into the reply. With the default delay of 0 it is
// sent without waiting; the tests of stuck loads pass 3600 seconds, far beyond what they let the
// clock run.
backend::Reply streamReply(std::string body, std::string type, double delay = 0) {
    backend::Reply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(type);
    reply.delaySeconds = delay;
    return reply;
}

// Gives each test its own player view, placed in the window with a recorder as its delegate and no
// address set. A test then sets an address and moves the loop on by hand, since preparing and
// playing go forward only as the loop runs.
class EmbeddedPlayerTest : public VideoTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the window used below belongs to it.
        VideoTest::SetUp();
        player = JHPlayerView::create(ui::Rect(0, 400, 320, 38));
        window->addSubview(player);
        // The fixture holds the recorder itself, so the statuses can be read whatever kind of
        // reference the player keeps to its delegate.
        recorder = std::make_shared<StatusRecorder>();
        player->setDelegate(recorder);
    }
    void TearDown() override {
        // Two different resets stand here: this one is the view's own method, which lets go of its
        // media player, while `player.reset()` below drops the fixture's pointer. Both come before
        // the base tears down the window and the loop.
        player->reset();
        player->removeFromSuperview();
        player.reset();
        VideoTest::TearDown();
    }

    // Looks at the current status on each turn of the loop, not at the recorder's history, and
    // gives false if the status is never met. Callers assert on it so that a test stops there
    // instead of failing on later lines.
    bool reaches(JHPlayStatus status) {
        return loop.runUntil([&] { return player->playStatus() == status; });
    }
    std::string total() const { return player->toolView()->totalTimeLabel()->text(); }

    std::shared_ptr<JHPlayerView> player;
    std::shared_ptr<StatusRecorder> recorder;
};

TEST(JHPlayerToolViewTime, minutes_and_seconds_then_hours) {
    // The values sit on the edges of the format: 3599 is the last time without hours and 3600 the
    // first with them. 36061 is 10 hours, 1 minute and 1 second, so each field needs its padding.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00"}, {59, "00:59"}, {3599, "59:59"}, {3600, "01:00:00"}, {36061, "10:01:01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(JHPlayerToolView::timeformatFromSeconds(seconds), text);
}

TEST_F(EmbeddedPlayerTest, the_bars_title_label_is_clear_even_where_labels_start_white) {
    // Before system 7 a label starts with a white background.
    ui::ScopedDeviceProfile old(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    // The bar must be made while the older profile is in force, because the label's starting
    // background depends on the system version at that time.
    auto bar = JHPlayerToolView::create();
    auto title = ui::query::find<ui::Label>(bar, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "我是一个视频");
    EXPECT_EQ(title->backgroundColor(), ui::Color::clearColor());
}

TEST_F(EmbeddedPlayerTest, a_time_with_hours_widens_both_time_labels_so_no_digit_is_cut) {
    auto bar = player->toolView();
    bar->setFrame(ui::Rect(0, 0, 320, 38));  // the strip's size on the screen
    bar->layoutIfNeeded();
    // The widths before any time with hours are the base line: 46 for the label, and the slider's
    // width kept for the comparison at the end.
    EXPECT_EQ(bar->playTimeLabel()->frame().size.width, 46);
    const double sliderWidth = bar->progressView()->frame().size.width;
    bar->setTotalTime(3725);   // 01:02:05
    bar->setCurrentTime(61);   // 01:01
    bar->layoutIfNeeded();
    // Both labels are measured against the long text, although the current time, 61 seconds, shows
    // only minutes. The total decides the width, so the play label already has room when playing
    // passes the first hour.
    for (const auto& label : {bar->playTimeLabel(), bar->totalTimeLabel()}) {
        const double needed = ui::TextMetrics::sizeWithFont("01:02:05", label->font()).width;
        EXPECT_GE(label->frame().size.width, needed) << label->name();
    }
    EXPECT_EQ(bar->playTimeLabel()->frame().size.width, bar->totalTimeLabel()->frame().size.width);
    // The slider has to lie between the two labels without touching either, and the room they
    // gained must come out of its own width.
    EXPECT_GE(bar->progressView()->frame().minX(), bar->playTimeLabel()->frame().maxX());
    EXPECT_LE(bar->progressView()->frame().maxX(), bar->totalTimeLabel()->frame().minX());
    EXPECT_LT(bar->progressView()->frame().size.width, sliderWidth);
}

TEST_F(EmbeddedPlayerTest, a_play_right_after_a_new_address_plays_the_new_item_and_a_replay_starts_at_zero) {
    player->setUrlString(stream("/files/voice.mp3"));
    ASSERT_TRUE(reaches(JHPlayStatus::Ready));
    player->setUrlString(stream("/files/clip.mp4"));
    // No loop turn runs between the new address and this call, so the clip cannot be ready yet.
    // The play has to be remembered and carried out later, not given to the voice item, which is
    // ready.
    player->play();
    EXPECT_TRUE(player->preparing()) << "the play waits for the new address";
    ASSERT_TRUE(reaches(JHPlayStatus::Playing));
    EXPECT_EQ(player->playerItem()->asset()->url().absoluteString(), stream("/files/clip.mp4"));
    // The media player must hold the very item the view reports. If the voice item were left in
    // it, the status could still say Playing.
    EXPECT_EQ(player->player()->currentItem(), player->playerItem());
    EXPECT_EQ(total(), "00:03");
    EXPECT_EQ(player->toolView()->smallButtonImage(), "jhvideoplayer_pause_mini");

    // Waiting until all three seconds are held keeps the clock steps below from running into a
    // stall.
    ASSERT_TRUE(loop.runUntil([&] { return player->playerItem()->loadedSeconds() >= 3; }));
    loop.advance(2);
    EXPECT_EQ(player->toolView()->playTimeLabel()->text(), "00:02");
    // Two seconds of three put the slider near 0.67; the test asks only for more than half.
    EXPECT_GT(player->toolView()->progressView()->value(), 0.5);

    // Five seconds in all take the clock well past the end of the clip. Finishing puts the slider
    // and the time label back to zero by itself, before any replay is asked for.
    loop.advance(3);
    ASSERT_EQ(player->playStatus(), JHPlayStatus::Finished);
    EXPECT_EQ(player->toolView()->progressView()->value(), 0);
    EXPECT_EQ(player->toolView()->playTimeLabel()->text(), "00:00");

    player->play();
    // Checked without running the loop: a replay of an item already prepared starts within the
    // call itself, with no second preparation.
    EXPECT_EQ(player->playStatus(), JHPlayStatus::Playing);
    EXPECT_LT(player->playerItem()->currentTime().seconds, 0.01) << "a replay starts from the beginning";
}

TEST_F(EmbeddedPlayerTest, a_live_stream_shows_no_total_and_its_slider_stays) {
    player->setUrlString(stream("/tv00001/live.m3u8"));
    player->play();
    ASSERT_TRUE(reaches(JHPlayStatus::Playing));
    // An unset duration would not be finite either, so the test first waits for a valid one. Only
    // then does the next check show that the stream is endless.
    ASSERT_TRUE(loop.runUntil([&] { return player->playerItem()->duration().isValid(); }));
    EXPECT_FALSE(player->playerItem()->duration().isFinite());
    loop.advance(2);
    // Two seconds of playing must move neither the total nor the slider, since an endless duration
    // gives no fraction to show.
    EXPECT_EQ(total(), "00:00");
    EXPECT_EQ(player->toolView()->progressView()->value(), 0);
}

TEST_F(EmbeddedPlayerTest, a_stall_reports_buffering_and_playing_goes_on_when_the_bytes_come) {
    const std::string head = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n";
    // The list names two segments of two seconds and closes with an end mark, so it is a
    // four-second programme and not a live stream. That way the stall comes from the missing bytes
    // and not from waiting for a newer list.
    server.route("host.stream", "GET", "/slow/list.m3u8",
                 streamReply(head + "#EXTINF:2,\n/media/seg0.ts\n#EXTINF:2,\n/slow/late.ts\n#EXT-X-ENDLIST\n",
                             "application/vnd.apple.mpegurl"));
    // Real media bytes are read in binary mode, because the second segment has to decode for
    // playing to go on after the stall.
    std::ifstream file(backend::defaultDataDir() / "host.stream" / "GET" / "media" / "seg1.ts", std::ios::binary);
    const std::string segment(std::istreambuf_iterator<char>(file), {});
    // The second segment is held until the first has played out.
    backend::testing::ReplyGate late;
    server.handle("host.stream", "GET", "/slow/late.ts", late.handler(streamReply(segment, "video/mp2t")));
    player->setUrlString(stream("/slow/list.m3u8"));
    player->play();
    ASSERT_TRUE(reaches(JHPlayStatus::Playing));
    // Half a second more than the first segment lasts, so the player runs dry while the gate is
    // still shut.
    loop.advance(2.5);
    ASSERT_TRUE(reaches(JHPlayStatus::Buffering));
    late.open();
    ASSERT_TRUE(reaches(JHPlayStatus::Playing)) << "the late segment came in";
    const auto& seen = recorder->statuses;
    // The status was already seen on the player; this checks that the delegate was told of it as
    // well.
    EXPECT_NE(std::find(seen.begin(), seen.end(), JHPlayStatus::Buffering), seen.end());
}

TEST_F(EmbeddedPlayerTest, moving_the_slider_seeks_and_the_small_button_waits_for_the_next_change) {
    player->setUrlString(stream("/files/clip.mp4"));
    player->play();
    ASSERT_TRUE(reaches(JHPlayStatus::Playing));
    // The whole clip is held before the drag, so the seek to 1.5 seconds lands on loaded media and
    // the rate can be checked at once.
    ASSERT_TRUE(loop.runUntil([&] { return player->playerItem()->loadedSeconds() >= 3; }));
    // The three calls follow the order of a finger on the slider: begin, change, end. Beginning
    // sets the rate to 0, so playback does not pull the slider away from the finger.
    player->beginPlayProgressChanging(0);
    EXPECT_EQ(player->player()->rate(), 0);
    // Slider values are fractions of the duration: 0.5 of three seconds is 1.5, and the label
    // drops the half second to show 00:01.
    player->playProgressChanged(0.5);
    EXPECT_EQ(player->playStatus(), JHPlayStatus::Seeking);
    EXPECT_EQ(player->toolView()->playTimeLabel()->text(), "00:01");
    player->playBtnClicked(*player->toolView()->miniPlayBtn());
    EXPECT_EQ(player->playStatus(), JHPlayStatus::Seeking) << "the small button ignores taps while seeking";
    player->endPlayProgressChanging(0.5);
    EXPECT_EQ(player->player()->rate(), 1) << "the rate comes back";
    EXPECT_NEAR(player->playerItem()->currentTime().seconds, 1.5, 1e-3) << "half of the three-second clip";
    // A time observer has to be in place once the drag is over, or the label and slider would stop
    // following playback.
    EXPECT_TRUE(player->timeObserver().has_value());
}

TEST_F(EmbeddedPlayerTest, an_address_that_cannot_play_shows_the_alert_and_drops_the_play) {
    // The address answers at once, but with a page instead of media, so the failure comes from the
    // content and not from a missing reply or a time-out.
    server.route("host.stream", "GET", "/page.html", streamReply("<html></html>", "text/html"));
    player->setUrlString(stream("/page.html"));
    player->play();
    // The play was asked for before the failure is known, so it is still waiting when the alert
    // appears.
    ASSERT_TRUE(loop.runUntil([&] { return !ui::AlertDriver::visible().empty(); }));
    EXPECT_EQ(player->playStatus(), JHPlayStatus::Idle);
    EXPECT_FALSE(player->toolView()->progressView()->isEnabled());
    EXPECT_EQ(ui::AlertDriver::top()->buttons.front(), "OK");
    // One more second gives a play that was wrongly kept the chance to start.
    loop.advance(1);
    EXPECT_EQ(player->playStatus(), JHPlayStatus::Idle) << "the play was dropped";
}

TEST_F(EmbeddedPlayerTest, a_load_that_never_ends_is_given_up_and_blocks_no_later_play) {
    server.route("host.stream", "GET", "/stuck.mp3", streamReply("", "audio/mpeg", 3600));
    player->setUrlString(stream("/stuck.mp3"));
    player->play();
    // One second past the view's own limit, so even the later of the two possible time-outs has
    // fired.
    loop.advance(JHPlayerView::kPrepareTimeout + 1);
    EXPECT_FALSE(player->preparing());
    EXPECT_EQ(player->playStatus(), JHPlayStatus::Idle);
    // Given up by the view's own time-out or, sooner, by the player's stall
    // time-out: either way the person is told.
    ASSERT_TRUE(ui::AlertDriver::top());
    EXPECT_TRUE(ui::AlertDriver::top()->title == JHPlayerView::kTimeoutDescription ||
                ui::AlertDriver::top()->title == "无法载入媒体")
        << ui::AlertDriver::top()->title;
    ui::AlertDriver::tapButton("OK");

    // The same view takes the new address without a reset between them, so giving up must have
    // left no preparing state behind.
    player->setUrlString(stream("/files/clip.mp4"));
    player->play();
    ASSERT_TRUE(reaches(JHPlayStatus::Playing));
}

TEST_F(EmbeddedPlayerTest, a_new_address_cancels_the_preparation_under_way) {
    server.route("host.stream", "GET", "/stuck.mp3", streamReply("", "audio/mpeg", 3600));
    player->setUrlString(stream("/stuck.mp3"));
    // Set with no loop turn in between, so the stuck load is still under way when it is replaced.
    player->setUrlString(stream("/files/voice.mp3"));
    player->play();
    ASSERT_TRUE(reaches(JHPlayStatus::Playing));
    EXPECT_EQ(player->urlString(), stream("/files/voice.mp3"));
    // Runs past the limit of the first load. Had its time-out survived the change of address, the
    // alert would appear during this wait, over a player that is working.
    loop.advance(JHPlayerView::kPrepareTimeout + 1);
    EXPECT_TRUE(ui::AlertDriver::visible().empty()) << "the cancelled load reports nothing";
}

TEST_F(EmbeddedPlayerTest, a_play_with_nothing_prepared_still_reports_playing) {
    ASSERT_FALSE(player->player());
    player->play();
    EXPECT_EQ(player->playStatus(), JHPlayStatus::Playing);
    // The whole list is compared, so a second report of the same status would fail as well.
    EXPECT_EQ(recorder->statuses, (std::vector<JHPlayStatus>{JHPlayStatus::Playing}));
    player->pause();
    EXPECT_EQ(player->playStatus(), JHPlayStatus::Paused);
}

TEST_F(EmbeddedPlayerTest, the_picture_view_draws_the_player_in_the_fill_mode) {
    auto picture = player->playerLayer();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->className(), "JHPlayerLayer");
    EXPECT_EQ(picture->videoGravity(), media::kLayerVideoGravityResizeAspect);
    // The mode is changed while there is no media player yet, and the picture view has to take it
    // at once.
    player->setVideoFillMode(std::string(media::kLayerVideoGravityResizeAspectFill));
    EXPECT_EQ(picture->videoGravity(), media::kLayerVideoGravityResizeAspectFill);

    player->setUrlString(stream("/files/clip.mp4"));
    player->play();
    ASSERT_TRUE(reaches(JHPlayStatus::Playing));
    // The picture view must draw the very player that plays, and after a reset it must hold none,
    // or it would keep the old player on the screen.
    EXPECT_EQ(picture->player(), player->player());
    player->reset();
    EXPECT_FALSE(picture->player());
}

TEST_F(EmbeddedPlayerTest, the_picture_view_put_in_a_view_turns_black_and_follows_its_edges) {
    auto picture = JHPlayerLayer::create();
    // Cleared first, so the black found below can only have been set by adding the view to its
    // holder.
    picture->setBackgroundColor(ui::Color::clearColor());
    auto holder = ui::View::create(ui::Rect(10, 20, 200, 100));
    holder->addSubview(picture);
    EXPECT_EQ(picture->backgroundColor(), ui::Color::blackColor());
    // Checked before any layout pass: adding the view already sizes it. The origin is 0, 0 and not
    // 10, 20, as the frame is in the holder's own coordinates.
    EXPECT_EQ(picture->frame(), ui::Rect(0, 0, 200, 100));
    holder->setFrame(ui::Rect(0, 0, 320, 180));
    holder->layoutIfNeeded();
    EXPECT_EQ(picture->frame(), ui::Rect(0, 0, 320, 180));

    // The embedded player's own picture spans it.
    player->setFrame(ui::Rect(0, 300, 320, 76));
    player->layoutIfNeeded();
    EXPECT_EQ(player->playerLayer()->frame(), ui::Rect(0, 0, 320, 76));
}

TEST_F(EmbeddedPlayerTest, the_bar_stays_on_screen) {
    player->setToolBarHidden(true);
    player->layoutIfNeeded();
    player->toolView()->layoutIfNeeded();
    // The request to hide is refused outright: the flag stays false too, so callers who read it
    // are not told of a hidden bar.
    EXPECT_FALSE(player->toolBarHidden());
    EXPECT_FALSE(player->toolView()->isHidden());
    EXPECT_EQ(player->toolView()->tapMaskView()->frame().size.width, 320);
    // Nor does the bar's own view hide when asked directly.
    player->toolView()->setHidden(true);
    EXPECT_FALSE(player->toolView()->isHidden());
    EXPECT_FALSE(player->toolView()->hidden());

    // A tap between the two bars asks to toggle the bar, and it stays.
    player->setFrame(ui::Rect(0, 100, 320, 180));
    player->layoutIfNeeded();
    player->toolView()->layoutIfNeeded();
    // Exactly one recogniser, so the tap below cannot be answered twice and toggle the bar back
    // unseen.
    ASSERT_EQ(player->toolView()->tapMaskView()->gestureRecognizers().size(), 1u);
    ASSERT_TRUE(ui::TouchDriver::tap(*player->toolView()->tapMaskView()));
    EXPECT_FALSE(player->toolBarHidden());
    EXPECT_FALSE(player->toolView()->isHidden());
    // The handler is called directly instead of waiting for its timer. It is the third way to hide
    // the bar, after the setter and the tap.
    player->toolView()->hiddenTimerHandler();
    EXPECT_FALSE(player->toolBarHidden());
}

}  // namespace

// What a person sees: the embedded player over the clip 1.2 seconds in, the
// decoded picture of second 1 (green, the white square sliding along its
// foot, between the two times) under the player's bar.
TEST_F(EmbeddedPlayerTest, the_embedded_player_shows_the_decoded_picture) {
    player->setFrame(ui::Rect(0, 100, 320, 180));
    player->setUrlString(stream("/files/clip.mp4"));
    player->play();
    ASSERT_TRUE(reaches(JHPlayStatus::Playing));
    // With the whole clip held, the picture depends on the clock alone and not on when bytes
    // arrive.
    ASSERT_TRUE(loop.runUntil([&] { return player->playerItem()->loadedSeconds() >= 3; }));
    // Sixty steps of 0.02 seconds make the 1.2 seconds. Settling after each step lets pending work
    // finish before the clock moves again, so the same picture is on the screen in every run.
    for (int step = 0; step < 60; ++step) {
        loop.advance(0.02);
        ASSERT_TRUE(loop.settle());
    }
    auto result = render::snapshotScreen("embedded_player_playing", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}
