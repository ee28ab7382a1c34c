// The full-screen player: its bars, time texts, slides, live mode, advert
// sequence, tracked plays and the ways out of its faults.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/kit/frame/ProgressPanel.h"
#include "app/video/models/QVLLiveModel.h"
#include "app/video/players/MPMovieSoundSlider.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/players/MPMoviePlayerView.h"
#include "app/video/players/ProgramSlider.h"
#include "app/video/tests/video_fixture.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/render/Renderer.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/app/ShownOrientation.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using media::MoviePlaybackState;
using Screen = MPMoviePlayerNewViewController;

// A real transport-stream segment (two seconds of the backend's programme);
// the lists here say it lasts longer, and the picture waits on its last
// frame until the clock reaches the next segment.
std::string segment() {
    // Read in binary mode and whole, so that the bytes served are exactly those of the file.
    std::ifstream file(backend::defaultDataDir() / "host.stream" / "GET" / "media" / "seg0.ts", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Serves a long programme with no real waiting and presents the player over a root controller.
// Each test calls present() first, waits for playing(), and then moves the clock and the touches
// by hand.
class FullScreenPlayerTest : public video_test::VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        // A 90-second programme in three segments.
        server.route("host.stream", "GET", "/long/list.m3u8",
                     backend::Reply{.contentType = "application/vnd.apple.mpegurl",
                                    .body = "#EXTM3U\n#EXT-X-TARGETDURATION:30\n#EXTINF:30,\na.ts\n#EXTINF:30,\nb.ts\n"
                                            "#EXTINF:30,\nc.ts\n#EXT-X-ENDLIST\n"});
        // The list names its segments without a path, so they resolve beside it under /long/. All
        // three get the same bytes; only the list tells how long each one lasts.
        for (const char* name : {"/long/a.ts", "/long/b.ts", "/long/c.ts"}) {
            server.route("host.stream", "GET", name, backend::Reply{.contentType = "video/mp2t", .body = segment()});
        }
        // The player is presented from this controller, so `presentedViewController()` tells the
        // tests whether the screen is still open.
        root = ui::ViewController::create();
        window->setRootViewController(root);
    }

    // Opens the player as the callers do: made with the address, the
    // full-screen control style, the live flag, then presented.
    void present(const std::string& path, bool live = false, std::shared_ptr<QVLLiveModel> model = nullptr,
                 std::shared_ptr<sdk::VideoPlay> play = nullptr) {
        // Style, live flag, tracked play and model are all set before the screen is presented, so
        // they are in place when its view comes up and playback begins.
        screen = Screen::initWithContentURL(net::URL::withString(stream(path)));
        screen->moviePlayer()->setControlStyle(media::MovieControlStyle::Fullscreen);
        screen->setLiveBool(live);
        screen->setGsPlay(std::move(play));
        screen->setModel(std::move(model));
        root->presentViewController(screen, ui::Animated::No);
    }

    // Follows the `screen` pointer, so it may be used only after present(). The fixture keeps the
    // screen, which is why the player can still be asked about its state after the screen has
    // closed.
    media::MoviePlayerController& player() { return *screen->moviePlayer(); }

    bool playing() {
        // Three conditions together: prepared, in the playing state, and with some media held. The
        // state alone could already say Playing while there is nothing to show.
        return loop.runUntil([&] {
            // The player reads a window ahead, not the whole programme.
            return player().isPreparedToPlay() && player().playbackState() == MoviePlaybackState::Playing &&
                   player().playableDuration() > 0;
        });
    }

    // A point of the landscape picture on the screen.
    ui::Point at(double x, double y) { return player().view()->convertPointToView(ui::Point(x, y), nullptr); }

    void tap(double x, double y) {
        // An assertion in a helper leaves only the helper, so after a failed touch the test itself
        // goes on.
        ASSERT_TRUE(ui::TouchDriver::tap(at(x, y)));
        loop.advance(0.4);  // so the next touch counts as a new tap
    }

    // A finger down at (x, y), moved by each step in turn, then lifted.
    void slide(double x, double y, const std::vector<ui::Point>& steps) {
        auto touch = ui::TouchDriver::down(at(x, y));
        ASSERT_TRUE(touch);
        // Steps are relative and add up: {5, 0} then {0, 5} ends five points right and five down
        // from the start. Each step is sent as a move of its own, since the player counts moves
        // and not just the distance.
        for (const auto& step : steps) {
            x += step.x;
            y += step.y;
            ui::TouchDriver::move(touch, at(x, y));
        }
        ui::TouchDriver::up(touch);
        // The clock moves 0.4 seconds after each slide, with playback running, which is why tests
        // that compare times add 0.4.
        loop.advance(0.4);
    }

    static std::vector<ui::Point> repeated(ui::Point step, int count) { return std::vector<ui::Point>(count, step); }

    bool timerRunning() const {
        // A timer put on hold stays valid and only has its fire date moved to the distant future.
        // Asking isValid() alone would therefore call a held timer running.
        return screen->playerTimer() && screen->playerTimer()->isValid() &&
               screen->playerTimer()->fireDate() != base::Date::distantFuture();
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<Screen> screen;
};

}  // namespace

TEST(TimeTextTest, SecondsBecomeHoursMinutesAndSecondsOfTwoDigitsAtLeast) {
    const struct {
        // Hours are not cut to two digits: 360000 seconds are 100 hours. A negative time counts as
        // zero, and the prefix is put in front whatever the value, so -7 with "-" gives -00:00:00.
        std::int64_t seconds;
        const char* prefix;
        const char* text;
    } cases[] = {{3725, "", "01:02:05"}, {59, "", "00:00:59"}, {360000, "", "100:00:00"},
                 {60, "-", "-00:01:00"}, {0, "-", "-00:00:00"}, {-7, "-", "-00:00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Screen::getTimeString(Screen::convertSecond2HourMinuteSecond(c.seconds), c.prefix), c.text)
            << c.seconds;
    }
    const auto parts = Screen::convertSecond2HourMinuteSecond(3725);
    EXPECT_EQ(parts.findInt("hour"), 1);
    EXPECT_EQ(parts.findInt("minute"), 2);
    EXPECT_EQ(parts.findInt("second"), 5);
}

TEST_F(FullScreenPlayerTest, TheBarsTimesFollowPlaybackAndTheSliderCatchesUpOneTickLater) {
    present("/long/list.m3u8");
    // Read before the loop has run, so the panel must be up from the moment the screen is
    // presented.
    EXPECT_FALSE(screen->progress()->isHidden()) << "loading";
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    EXPECT_TRUE(screen->StatusBarHidden());
    ASSERT_TRUE(playing());
    loop.advance(0.5);
    EXPECT_TRUE(screen->progress()->isHidden()) << "prepared";
    EXPECT_TRUE(screen->navView()->isHidden());
    EXPECT_TRUE(screen->barView()->isHidden());

    // With the half second above this makes 30 seconds, so 60 of the 90 remain and the end label
    // counts them down with a minus.
    loop.advance(29.5);
    EXPECT_EQ(screen->startTimeLabel()->text(), "00:00:30");
    EXPECT_EQ(screen->endTimeLabel()->text(), "-00:01:00");
    EXPECT_EQ(screen->slider()->maximumValue(), 90);
    EXPECT_EQ(screen->slider()->value(), 30);

    screen->refreshProgress(30, 90);
    // Both initialisers run the same set-up: 0...1, continuous, the thumb's picture.
    for (const auto& made : {ProgramSlider::initWithFrame(ui::Rect(0, 0, 100, 40)),
                             ProgramSlider::initWithCoder(ui::Rect(0, 0, 100, 40))}) {
        EXPECT_EQ(made->value(), 0);
        EXPECT_EQ(made->minimumValue(), 0);
        EXPECT_EQ(made->maximumValue(), 1);
        EXPECT_TRUE(made->continuous());
        EXPECT_FALSE(made->stepped());
        EXPECT_EQ(made->thumb()->image(), ui::Image::imageNamed("Video_sldeMoving_Image.png"));
    }
    auto fresh = ProgramSlider::initWithFrame(ui::Rect(0, 0, 100, 40));
    // The maximum is still 1, so 5 is refused and the value stays at 0; it is not cut down to 1.
    // The maximum therefore has to be raised before a larger value is set.
    fresh->setValue(5);
    EXPECT_EQ(fresh->value(), 0) << "a value above the maximum is ignored";
    fresh->setMaximumValue(90);
    fresh->setValue(45);
    EXPECT_EQ(fresh->value(), 45);
    // Position and value are in plain proportion over the full width: 45 of 90 is 50 of 100
    // points, and 25 points are a quarter of 90, or 22.5. The thumb's width takes no part.
    EXPECT_EQ(fresh->xForValue(45), 50);
    EXPECT_EQ(fresh->valueForX(25), 22.5);
    EXPECT_EQ(fresh->valueStringFormat(), "%.0f") << "the format, not the value";
    fresh->setDecimalPlaces(2);
    EXPECT_EQ(fresh->valueStringFormat(), "%.2f");
    // A stepped slider snaps to the nearest fifth of its width, halves up,
    // never past either end.
    const struct {
        // On a width of 100 the marks stand 20 apart. 9 is nearer to 0, 10 is half way and goes up
        // to 20, 31 is past the middle and goes to 40, and 90 goes up to 100. Points outside, -5
        // and 130, give the ends.
        float x, snapped;
    } steps[] = {{-5, 0}, {9, 0}, {10, 20}, {31, 40}, {90, 100}, {130, 100}};
    for (const auto& step : steps) EXPECT_FLOAT_EQ(fresh->stepMarkerXCloseToX(step.x), step.snapped) << step.x;
}

TEST_F(FullScreenPlayerTest, WhileLoadingThePanelSpansThePictureBelowTheTopBarAndTheWayBackStaysOpen) {
    present("/long/list.m3u8");
    ASSERT_FALSE(screen->progress()->isHidden());
    // The turned screen is 568 by 320; taking the 44 points of the top bar from the height leaves
    // 276.
    EXPECT_EQ(screen->progress()->frame(), ui::Rect(0, 44, 568, 276)) << "the turned screen, not the upright one";
    // Before the first picture: a tap in the band above the panel shows
    // the back button, which the panel does not cover.
    ASSERT_TRUE(ui::TouchDriver::tap(at(300, 20)));
    EXPECT_FALSE(screen->navView()->isHidden());
    EXPECT_FALSE(screen->progress()->isHidden()) << "still loading";
    // The button has to work while the movie is still loading, or a stream that never starts would
    // keep the person on this screen.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    // Gives the closing of the screen time to finish.
    loop.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(FullScreenPlayerTest, TapsShowAndHideTheBarsAndTheVolumeSliderGoesWithThem) {
    present("/long/list.m3u8");
    ASSERT_TRUE(playing());
    tap(300, 160);
    EXPECT_FALSE(screen->navView()->isHidden());
    EXPECT_FALSE(screen->barView()->isHidden());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->soundButton()));
    // The driver is used directly here, so the pause that tap() adds has to be made by hand to
    // keep the next tap from counting as a double one.
    loop.advance(0.4);
    EXPECT_FALSE(screen->soundView()->isHidden());
    tap(300, 160);
    EXPECT_TRUE(screen->navView()->isHidden());
    EXPECT_TRUE(screen->barView()->isHidden());
    // The volume slider was opened by its own button, but hiding the bars has to take it along, or
    // it would be left alone over the picture.
    EXPECT_TRUE(screen->soundView()->isHidden());

    // A move of five points or less is still a tap.
    slide(300, 160, {{5, 0}, {0, 5}});
    // The bars were hidden before this touch, so finding them shown proves that it was read as a
    // tap and not as a slide.
    EXPECT_FALSE(screen->navView()->isHidden());
}

TEST_F(FullScreenPlayerTest, DuringAStartAdvertATapShowsOnlyTheTopBar) {
    auto model = QVLLiveModel::create();
    // The screen is opened on the advert's address, with the flag for its end still unset. It is
    // this flag that keeps the lower bar, and so the seeking, away from the advert.
    model->startAdUrl = stream("/ads/start.mp4");
    model->playUrl = stream("/files/clip.mp4");
    present("/ads/start.mp4", false, model);
    ASSERT_TRUE(playing());
    tap(300, 160);
    EXPECT_FALSE(screen->navView()->isHidden());
    EXPECT_TRUE(screen->barView()->isHidden());
    tap(300, 160);
    // The flag is set by hand instead of playing the advert out, so only the rule for the bars is
    // tested. The tap before has hidden the top bar again, so the next one shows both.
    model->startEndFlag = true;
    tap(300, 160);
    EXPECT_FALSE(screen->barView()->isHidden()) << "after the advert both bars show";
}

TEST_F(FullScreenPlayerTest, ADoubleTapZoomsInAndOut) {
    present("/long/list.m3u8");
    ASSERT_TRUE(playing());
    ASSERT_TRUE(ui::TouchDriver::doubleTap(at(300, 160)));
    EXPECT_EQ(player().scalingMode(), media::MovieScalingMode::AspectFill);
    // The full-screen button has to follow the zoom made by touch, since it shows the same state.
    EXPECT_TRUE(screen->fullButton()->isSelected());
    EXPECT_FALSE(screen->navView()->isHidden()) << "its first tap also showed the bars";
    // Without this wait the next two taps could be joined to the first two.
    loop.advance(0.4);
    ASSERT_TRUE(ui::TouchDriver::doubleTap(at(300, 160)));
    EXPECT_EQ(player().scalingMode(), media::MovieScalingMode::AspectFit);
}

TEST_F(FullScreenPlayerTest, VerticalSlidesSetTheBrightnessAndNeverSeek) {
    present("/long/list.m3u8");
    ASSERT_TRUE(playing());
    loop.advance(10);
    // The brightness starts at 0.5 and changes by 0.01 a point: three steps of 10 upwards add 0.3.
    slide(300, 200, repeated({0, -10}, 3));
    EXPECT_NEAR(ui::Screen::mainScreen().brightness(), 0.8, 1e-6) << "up 30 points: 0.3 brighter";
    // Eighty points more would give 1.6; the brightness stops at 1.
    slide(300, 100, repeated({0, -40}, 2));
    EXPECT_EQ(ui::Screen::mainScreen().brightness(), 1);

    // A brightness step first: the sideways rest of the slide seeks nothing.
    const double before = player().currentPlaybackTime();
    // Twenty points down take 0.2 from 1. The three sideways moves that follow are larger than the
    // first, yet the direction of the first step decides for the whole touch.
    slide(300, 200, {{0, 20}, {40, 0}, {40, 0}, {40, 0}});
    EXPECT_NEAR(ui::Screen::mainScreen().brightness(), 0.8, 1e-6);
    EXPECT_TRUE(screen->scheduleLabel()->isHidden());
    // The time has gone on only by the 0.4 seconds that slide() lets pass.
    EXPECT_NEAR(player().currentPlaybackTime(), before + 0.4, 1e-6);
}

TEST_F(FullScreenPlayerTest, SideSlidesSeekByTheirStepsCountingOnFromTheSlideBefore) {
    auto tracking = std::make_shared<PlayTracking>();
    // The play must be created before `gsPlay()` is handed to the screen below, since that is the
    // object whose reports are counted.
    tracking->createVodPlay(tracking->initInfo(base::Dictionary{{"contentID", "v1"}, {"title", "纪录片"}}, "点播", {}));
    present("/long/list.m3u8", false, nullptr, tracking->gsPlay());
    ASSERT_TRUE(playing());
    loop.advance(10);
    // The seek counts from this position, so it is made sure of first.
    ASSERT_EQ(screen->slider()->value(), 10);

    // A first slide of six steps right ends seven seconds on: the offset starts at 1.
    auto touch = ui::TouchDriver::down(at(100, 160));
    // Six moves of 20 points, from x 100 to x 220. The length of a step does not matter for the
    // seek: each one counts as one second.
    for (int i = 1; i <= 6; ++i) ui::TouchDriver::move(touch, at(100 + 20 * i, 160));
    EXPECT_FALSE(screen->scheduleLabel()->isHidden());
    // 10 seconds played, 1 for the starting offset and 6 for the steps make 17. The text is shown
    // while the finger is still down.
    EXPECT_EQ(screen->scheduleLabel()->text(), "00:00:17");
    ui::TouchDriver::up(touch);
    EXPECT_TRUE(screen->scheduleLabel()->isHidden());
    // The clock has not moved since the finger was lifted, so the time must be exactly the one
    // that was shown.
    EXPECT_NEAR(player().currentPlaybackTime(), 17, 1e-6);
    int seeks = 0;
    // The comparison gives 0 or 1, so the sum counts the matching reports.
    for (const auto& report : tracking->gsPlay()->reports()) seeks += report == "state:7";
    EXPECT_EQ(seeks, 6) << "each step is reported as seeking";
    loop.advance(0.4);

    // The next slide's first step is compared with where the last one ended
    // (x 220): starting left of it, that step goes back.
    slide(100, 160, repeated({20, 0}, 3));
    // The offset starts at 1 again; the first step, to x 120, is left of 220 and takes one off,
    // and the other two add one each: 1 - 1 + 2 = 2. The 0.4 is the wait made above.
    EXPECT_NEAR(player().currentPlaybackTime(), 17 + 0.4 + 2, 0.6);

    // Far left: never before the start; far right: never past the end.
    media::MediaLog::shared().clear();
    // The first step ends at x 540, right of where the last slide stopped, and counts forward; the
    // other 24 go back. That is more than the roughly 19 seconds played, so the seek is held at 0.
    slide(560, 160, repeated({-20, 0}, 25));
    // Called directly, with a time far past the 90 seconds, so it becomes a seek to 90. That is
    // the end itself, so the movie finishes and is stopped, as the list below shows.
    screen->loadingMPMoviePlayer(500);
    // The end's segment is read again after the seek past what was held.
    EXPECT_TRUE(loop.runUntil([] {
        const auto lines = media::MediaLog::shared().lines("moviePlayer");
        return !lines.empty() && lines.back() == "stop";
    }));
    EXPECT_EQ(media::MediaLog::shared().lines("moviePlayer"),
              (std::vector<std::string>{"seek 0.000", "play", "seek 90.000", "play", "ended 90.000", "finish 0", "stop"}));
}

TEST_F(FullScreenPlayerTest, AfterASeekSlideThePanelHidesAndTheTimerResumesOncePlaybackGoesOn) {
    present("/long/list.m3u8");
    ASSERT_TRUE(playing());
    loop.advance(5);
    // The timer must be seen running first, or the later wait for it would prove nothing about a
    // resume.
    ASSERT_TRUE(timerRunning());
    slide(100, 160, repeated({20, 0}, 4));
    // The panel goes first and the timer is looked for after it: a timer that ran during the seek
    // would write times from before it into the bar.
    ASSERT_TRUE(loop.runUntil([&] { return screen->progress()->isHidden(); }));
    ASSERT_TRUE(loop.runUntil([&] { return timerRunning(); }));
    loop.advance(3);
    // The slide takes the time from 5 to 10 seconds, by 1 and four steps. With the 0.4 of the
    // slide and these 3 seconds it is a little over 13, and the fraction is dropped.
    EXPECT_EQ(screen->startTimeLabel()->text(), "00:00:13");
}

TEST_F(FullScreenPlayerTest, TheProgressSliderSeeksWhenLetGoInsideAndPausesWhileHeld) {
    present("/long/list.m3u8");
    ASSERT_TRUE(playing());
    loop.advance(10);
    // The slider lies in the lower bar, so the bars have to be shown before its thumb can be
    // touched.
    tap(300, 160);
    const auto thumb = screen->slider()->thumb();
    const ui::Point start = ui::TouchDriver::centerOf(*thumb);
    auto touch = ui::TouchDriver::down(start);
    // Touching the thumb is enough, without a move: playback pauses and the timer is held, so
    // neither can push the thumb from under the finger.
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Paused);
    EXPECT_FALSE(timerRunning());
    // Half way along the slider (388 points wide, 90 seconds).
    const ui::Point target = screen->slider()->convertPointToView(ui::Point(194, 20), nullptr);
    ui::TouchDriver::move(touch, target);
    // The label follows the finger although nothing has been sought yet; the seek comes when the
    // finger is lifted.
    EXPECT_EQ(screen->startTimeLabel()->text(), "00:00:45");
    ui::TouchDriver::up(touch);
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Playing);
    EXPECT_NEAR(player().currentPlaybackTime(), 45, 1e-3);

    // Let go outside: no seek, still paused.
    loop.advance(1);
    // The thumb has moved since the first drag, so its centre is looked up again instead of using
    // `start`.
    touch = ui::TouchDriver::down(ui::TouchDriver::centerOf(*thumb));
    // This point is in the top bar, well outside the slider, so lifting there ends the drag as let
    // go outside.
    ui::TouchDriver::move(touch, at(300, 20));
    ui::TouchDriver::up(touch);
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Paused);
    EXPECT_FALSE(timerRunning());
}

TEST_F(FullScreenPlayerTest, ALiveStreamShowsLiveAndCannotBeSought) {
    present("/tv00001/live.m3u8", true);
    // Waits only until the stream is prepared, as the checks below are about the bars and the
    // touches.
    ASSERT_TRUE(loop.runUntil([&] { return player().isPreparedToPlay(); }));
    loop.advance(1);
    EXPECT_EQ(screen->startTimeLabel()->text(), "00:00:00");
    EXPECT_EQ(screen->endTimeLabel()->text(), "-live");
    EXPECT_FALSE(screen->slider()->isEnabled());
    // The touch view has its own copy of the live flag, and it is there that sideways slides are
    // dropped.
    EXPECT_TRUE(screen->touchView()->livBool());

    const double before = player().currentPlaybackTime();
    // Six steps right would seek seven seconds on in a programme; here not even the time text may
    // appear.
    slide(100, 160, repeated({30, 0}, 6));
    EXPECT_TRUE(screen->scheduleLabel()->isHidden());
    EXPECT_NEAR(player().currentPlaybackTime(), before + 0.4, 1e-6) << "no seek";
    slide(300, 200, repeated({0, -10}, 2));
    // Twenty points up from the starting 0.5.
    EXPECT_NEAR(ui::Screen::mainScreen().brightness(), 0.7, 1e-6) << "brightness still works";
}

TEST_F(FullScreenPlayerTest, ATrackedPlayHearsTheStatesInOrder) {
    auto tracking = std::make_shared<PlayTracking>();
    tracking->createVodPlay(tracking->initInfo(base::Dictionary{{"contentID", "v1"}, {"title", "节目"}}, "点播", {}));
    const auto play = tracking->gsPlay();
    present("/vod/master.m3u8", false, nullptr, play);
    ASSERT_TRUE(playing());
    loop.advance(1);
    tap(300, 160);
    // Two taps with no clock step between them: the first pauses and the second resumes. Their
    // reports stand in the middle of the list below.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->playButton()));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->playButton()));
    // Plays on to the end in small steps, each segment asked for arriving
    // before the clock moves on, so the stream never waits on the server.
    for (int step = 0; step < 40; ++step) {
        // Forty steps of 0.25 seconds are ten seconds, enough to reach the end of this programme.
        ASSERT_TRUE(loop.settle());
        loop.advance(0.25);
    }
    // The whole list is compared, so a report that is missing, doubled or out of order fails the
    // test. The closing report is expected twice.
    EXPECT_EQ(play->reports(),
              (std::vector<std::string>{"setVideoInfo", "event", "endLoading", "state:4", "state:3", "state:3",
                                        "event", "endLoading", "state:4", "state:8", "endPlay", "endPlay"}));
    const auto log = sdk::StandInLog::shared().events("videoAnalytics");
    bool sawDuration = false;
    for (const auto& event : log) {
        // One event with a duration above 6 seconds is enough. An event that carries no duration
        // counts as 0, so it does not match and does not break the check either.
        if (event.name == "endLoading") sawDuration |= event.details.findDouble("duration").value_or(0) > 6;
    }
    EXPECT_TRUE(sawDuration) << "the media facts carry the movie's duration";
}

TEST_F(FullScreenPlayerTest, PausingShowsThePausePictureAndResumingHidesIt) {
    auto model = QVLLiveModel::create();
    model->playUrl = stream("/long/list.m3u8");
    // The pause picture comes from the model, so without a model that names one there would be
    // nothing to load.
    model->pausePicStr = stream("/pictures/pause.png");
    present("/long/list.m3u8", false, model);
    ASSERT_TRUE(playing());
    tap(300, 160);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->playButton()));
    EXPECT_TRUE(screen->playButton()->isSelected());
    // The picture's view appears with the pause itself, while its image is still on the way; the
    // loop has to run before the image can be looked at.
    EXPECT_FALSE(screen->coverImageV()->isHidden());
    ASSERT_TRUE(loop.runUntil([&] { return screen->coverImageV()->image() != nullptr; }));
    EXPECT_EQ(screen->coverImageV()->image()->size(), ui::Size(96, 72));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->playButton()));
    // Resuming has to hide the cover at once, or the movie would play on unseen behind it.
    EXPECT_TRUE(screen->coverImageV()->isHidden());
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Playing);
}

TEST_F(FullScreenPlayerTest, TheBackgroundPausesWhatPlaysAndTheForegroundResumesOnlyThat) {
    present("/long/list.m3u8");
    ASSERT_TRUE(playing());
    auto& application = ui::Application::shared();
    application.enterBackground();
    // No loop turn is needed: pausing and resuming happen within the two application calls.
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Paused);
    application.enterForeground();
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Playing);

    // Paused by the user: it stays paused through both.
    screen->playButtonPressed(*screen->playButton());
    application.enterBackground();
    // Going to the background must not act as a press of the play button, which would start the
    // paused movie.
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Paused) << "not played in the background";
    application.enterForeground();
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Paused);
    // The selected button stands for a pause made by the user, and it is what has to survive the
    // trip to the background.
    EXPECT_TRUE(screen->playButton()->isSelected());
}

TEST_F(FullScreenPlayerTest, TheBackgroundHoldsAMovieStillLoadingAndLeavesAnEndedOneStopped) {
    auto& application = ui::Application::shared();
    // Sent away before the first picture: it must not start by itself out
    // of sight once prepared.
    present("/long/list.m3u8");
    // Sent right after presenting, with no loop turn between, so the movie cannot be prepared yet.
    application.enterBackground();
    ASSERT_TRUE(loop.runUntil([&] { return player().isPreparedToPlay(); }));
    // Leaves time for a start that should not happen, as preparing normally leads straight to
    // playing.
    loop.advance(1);
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Paused);
    application.enterForeground();
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Playing);
    // The pause was not the user's, so the button must not show one after the return.
    EXPECT_FALSE(screen->playButton()->isSelected());
    // Closes this screen through its own way out, so the root controller is free to present the
    // second one.
    screen->backNSNotification();
    loop.advance(1);
    ASSERT_EQ(root->presentedViewController(), nullptr);

    // Played to its end: coming back does not start it again.
    present("/files/clip.mp4");
    ASSERT_TRUE(playing());
    // The clip lasts three seconds, so it has ended by itself.
    loop.advance(4);
    ASSERT_EQ(player().playbackState(), MoviePlaybackState::Stopped);
    application.enterBackground();
    application.enterForeground();
    // A restart could come a little after the return, so the clock moves on before the state is
    // read.
    loop.advance(1);
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Stopped);
    EXPECT_FALSE(screen->playButton()->isSelected());
}

TEST_F(FullScreenPlayerTest, WithAStartAdvertTheProgrammeFollowsThenTheEndAdvertAndTheScreenCloses) {
    auto model = QVLLiveModel::create();
    model->startAdUrl = stream("/ads/start.mp4");
    model->playUrl = stream("/files/clip.mp4");
    model->endAdUrl = stream("/ads/end.mp4");
    present("/ads/start.mp4", false, model);
    ASSERT_TRUE(playing());
    // Long enough for the start advert to end. That end sets the flag in the model and gives the
    // same player the programme's address, without a new screen.
    loop.advance(2);
    EXPECT_TRUE(model->startEndFlag);
    EXPECT_EQ(player().contentURL()->absoluteString(), stream("/files/clip.mp4"));
    EXPECT_FALSE(screen->prefersStatusBarHidden()) << "shown at every end of playback";
    EXPECT_FALSE(screen->StatusBarHidden());
    // The address changes before the programme is ready, so playing is waited for again after each
    // change.
    ASSERT_TRUE(playing());
    EXPECT_EQ(root->presentedViewController(), screen);
    // The three seconds of the clip and a little more; its end brings the end advert in its turn.
    loop.advance(4);
    EXPECT_EQ(player().contentURL()->absoluteString(), stream("/ads/end.mp4"));
    // The end advert's bytes come over the network in real time: the clock
    // moves on once they are there, so a loaded machine cannot stall it.
    ASSERT_TRUE(playing());
    loop.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the screen closes as the end advert starts";
    // The player is still held by the fixture after the screen has closed, so it can be seen that
    // the advert's end starts nothing more.
    loop.advance(2);
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Stopped) << "the end advert is played once";
}

TEST_F(FullScreenPlayerTest, WithoutAStartAdvertTheProgrammePlaysTwiceBeforeTheEndAdvert) {
    auto model = QVLLiveModel::create();
    model->playUrl = stream("/files/clip.mp4");
    model->endAdUrl = stream("/ads/end.mp4");
    present("/files/clip.mp4", false, model);
    ASSERT_TRUE(playing());
    // Half a second past the end of the clip. This first end sets the flag and plays the same
    // address again; the second end finds the flag set and goes on to the advert.
    loop.advance(3.5);
    EXPECT_TRUE(model->endPlayFlag);
    EXPECT_EQ(player().contentURL()->absoluteString(), stream("/files/clip.mp4"));
    ASSERT_TRUE(playing());
    loop.advance(3.5);
    EXPECT_EQ(player().contentURL()->absoluteString(), stream("/ads/end.mp4"));
}

TEST_F(FullScreenPlayerTest, AnEndWithoutAModelStopsWithTheBarsShown) {
    present("/files/clip.mp4");
    ASSERT_TRUE(playing());
    loop.advance(4);
    // Without a model there is no next address to go to, so the end of the clip is the end of
    // playing.
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Stopped);
    ASSERT_TRUE(loop.runUntil([&] { return screen->progress()->isHidden(); }));
    EXPECT_FALSE(screen->navView()->isHidden()) << "the way back shows";
    // The timer is gone here and not just held, as nothing more will play that it could follow.
    EXPECT_FALSE(screen->playerTimer());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    loop.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(FullScreenPlayerTest, APlaybackErrorRestartsOnceThenStopsWithAnAlert) {
    present("/gone/list.m3u8");
    ASSERT_TRUE(loop.runUntil([&] { return !ui::AlertDriver::visible().empty(); }));
    int loads = 0;
    // Counts the requests the server received for the list: the first load and the single restart.
    for (const auto& request : server.requests()) loads += request.path() == "/gone/list.m3u8";
    EXPECT_EQ(loads, 2) << "one restart";
    // Copied, so the texts can still be read whatever happens to the alert itself.
    const auto alert = *ui::AlertDriver::top();
    EXPECT_EQ(alert.title, "错误");
    EXPECT_EQ(alert.message, "无法载入媒体");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"确定"}));
    loop.advance(1);
    // The panel hides and the way back shows, so the person is not left in front of a loading sign
    // for a stream that failed.
    EXPECT_TRUE(screen->progress()->isHidden());
    EXPECT_FALSE(screen->navView()->isHidden());
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    loop.settle();
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Stopped);
}

TEST_F(FullScreenPlayerTest, AnErrorAfterTheRestartedItemPlaysAgainRestartsItAgain) {
    present("/long/list.m3u8");
    ASSERT_TRUE(playing());
    // The player reports an error in the middle of the stream, twice, each
    // after the restart has become ready to play.
    auto failMidStream = [&] {
        // Makes the same notification a real failure would: the reason under its key, and the
        // screen's own movie player as the sender, so that an observer of that player alone
        // receives it.
        base::Dictionary info;
        info.set(std::string(media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey),
                 static_cast<int>(media::MovieFinishReason::PlaybackError));
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            media::kMoviePlayerPlaybackDidFinishNotification,
            base::Value(std::static_pointer_cast<base::Object>(screen->moviePlayer())), base::Value(std::move(info)));
    };
    // Two errors are more than the one restart allowed to a stream that never starts. The second
    // is forgiven because the restarted item became ready in between.
    for (int error = 1; error <= 2; ++error) {
        loop.advance(3);
        failMidStream();
        // Read right after the error: the restart uses the same address as before.
        EXPECT_EQ(player().contentURL()->absoluteString(), stream("/long/list.m3u8"));
        ASSERT_TRUE(playing()) << "restarted after error " << error;
    }
    EXPECT_TRUE(ui::AlertDriver::visible().empty());
}

// The landscape player whose stream cannot be loaded: its alert, and the
// status bar that comes back with it, stand the way the player does, so a
// person holding the phone sideways reads them upright (in this portrait
// picture they run along the player, turned with it).
TEST_F(FullScreenPlayerTest, ThePlayerWithItsErrorAlertLooksRight) {
    present("/gone/list.m3u8");
    ASSERT_TRUE(loop.runUntil([&] { return !ui::AlertDriver::visible().empty(); }));
    // The screen is given a second to settle in its final state before the picture is taken.
    loop.advance(1);
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    // The turned orientation is checked apart from the picture, so a wrong turn fails with a clear
    // message and not only as a difference between images.
    EXPECT_EQ(ui::turnedInterfaceOrientation(), ui::InterfaceOrientation::LandscapeRight);
    auto result = render::snapshotScreen("fullscreen_player_alert", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

TEST_F(FullScreenPlayerTest, BackEndsThePlayRunsTheRefreshAndCloses) {
    auto tracking = std::make_shared<PlayTracking>();
    tracking->createVodPlay(tracking->initInfo(base::Dictionary{{"contentID", "v1"}, {"title", "节目"}}, "点播", {}));
    present("/long/list.m3u8", false, nullptr, tracking->gsPlay());
    int refreshed = 0;
    // Set after the screen is presented, which is early enough, because it runs only on the way
    // out.
    screen->setRefershData([&] { ++refreshed; });
    ASSERT_TRUE(playing());
    tap(300, 160);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    loop.advance(1);
    // Exactly once: leaving by the button must not run the refresh a second time when the screen
    // closes.
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Leaving in the middle of the programme has to end the tracked play too, and nothing may be
    // reported after that.
    EXPECT_EQ(tracking->gsPlay()->reports().back(), "endPlay");
    EXPECT_EQ(player().playbackState(), MoviePlaybackState::Stopped);
}

TEST_F(FullScreenPlayerTest, TheVolumeSliderReportsItsBandAndIgnoresTheEnds) {
    // Keeps each volume it is told, in order, so the touches that set nothing can be counted as
    // well.
    struct Listener : ToChangeSoundOperationDelegate {
        std::vector<float> volumes;
        void MPMoviePlayerWithVoice(float volume) override { volumes.push_back(volume); }
    };
    auto listener = std::make_shared<Listener>();
    auto slider = MPMovieSoundSlider::initWithFrame(ui::Rect(0, 0, 50, 200));
    slider->setDelegate(listener);
    window->addSubview(slider);
    ASSERT_TRUE(ui::TouchDriver::tap({25, 120}));
    EXPECT_TRUE(listener->volumes.empty()) << "a touch that does not move sets nothing";
    auto touch = ui::TouchDriver::down({25, 150});
    // The usable band lies between y 10 and y 190, without the ends themselves. The second 100
    // repeats the first, and 10, 190 and 5 are on or outside the ends, which leaves 100, 11 and
    // 189.
    for (double y : {100.0, 100.0, 11.0, 189.0, 10.0, 190.0, 5.0}) ui::TouchDriver::move(touch, {25, y});
    ui::TouchDriver::up(touch);
    ASSERT_EQ(listener->volumes.size(), 3u) << "a repeated y and the ends are ignored";
    // The volume is the distance from the foot of the band over its 180 points: at y 100 it is 90
    // of 180, or 0.5. At 11 it is just under 1 and at 189 just over 0.
    EXPECT_FLOAT_EQ(listener->volumes[0], 0.5f);
    EXPECT_NEAR(listener->volumes[1], 1, 0.01);
    EXPECT_NEAR(listener->volumes[2], 0, 0.01);
    // The knob stays at the last accepted point and does not follow the finger out of the band.
    EXPECT_EQ(slider->knob()->center().y, 189);

    slider->setValue(0.25f);
    // The same scale the other way round: a quarter of 180 is 45, and 190 - 45 = 145. The fill
    // reaches from the knob down to the foot, so it is 45 high.
    EXPECT_EQ(slider->knob()->center().y, 145);
    EXPECT_EQ(slider->fill()->frame(), ui::Rect(20, 145, 10, 45));
}

TEST_F(FullScreenPlayerTest, TheVolumeButtonsSliderSetsTheMusicPlayersVolume) {
    present("/long/list.m3u8");
    ASSERT_TRUE(playing());
    EXPECT_FLOAT_EQ(screen->soundView()->value(), 0.5f) << "it starts at the current volume";
    // Calls the delegate method that the slider would call, so no touch is needed to show that the
    // value reaches the music player.
    screen->MPMoviePlayerWithVoice(0.3f);
    EXPECT_FLOAT_EQ(media::MusicPlayerController::applicationMusicPlayer().volume(), 0.3f);
}

TEST_F(FullScreenPlayerTest, AScreenNeverShownPlaysAnMp3ForTheDurationItsFramesGive) {
    // The screen is made but never presented, and its player has to work without any view.
    auto headless = Screen::create();
    auto player = headless->moviePlayer();
    // Set up before playing starts and bound to this one player, so notifications from others are
    // not counted.
    fnd::testing::NotificationRecorder finished(media::kMoviePlayerPlaybackDidFinishNotification,
                                                fnd::NotificationCenter::defaultCenter(), player);
    player->setContentURL(net::URL::withString(stream("/files/voice.mp3")));
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
    // 117 × 576 / 22050 is about 3.056 seconds. The duration has to come from the frames
    // themselves, which is why the tolerance is so small.
    EXPECT_NEAR(player->duration(), 117 * 576 / 22050.0, 1e-9) << "117 frames of 576 samples at 22.05 kHz";
    // Using the player must not load the view as a side effect.
    EXPECT_FALSE(headless->isViewLoaded());
    // A little longer than those 3.056 seconds, so the end has been reached, and it must be
    // announced once and as a normal end.
    loop.advance(3.2);
    ASSERT_EQ(finished.count(), 1u);
    EXPECT_EQ(media::finishReasonFromUserInfo(finished.records()[0].notification.userInfo),
              media::MovieFinishReason::PlaybackEnded);
}

// The backend's own programme with its bars shown by a tap at the screen's
// centre, as `quvimarsk --snapshot OUT.png --open MPMoviePlayerNewViewController
// --properties '{"contentURL": "http://hls.bcs.test/vod/programme.m3u8",
// "controlStyle": 2}' --tap 160,284` shows it (README, "Seeing a screen").
TEST_F(FullScreenPlayerTest, ThePlayerWithItsBarsLooksRight) {
    present("/vod/programme.m3u8");
    ASSERT_TRUE(playing());
    // The point is given in upright screen coordinates, the centre of 320 by 568, and so does not
    // go through `at()`, which expects a point of the turned picture.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, 284)));
    // Makes sure the bars are up before the picture is compared, so a missed tap is not mistaken
    // for a fault in the drawing.
    ASSERT_FALSE(screen->barView()->isHidden());
    auto result = render::snapshotScreen("fullscreen_player_bars", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}
