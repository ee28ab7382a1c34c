// The movie player against the local backend: what it reads, how its clock
// follows the bytes, and what it tells its observers.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "backend/testing/ReplyGate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/media/MediaLog.h"
#include "platform/media/MovieError.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/net/HostMap.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Window.h"

namespace {

using media::MovieFinishReason;
using media::MoviePlaybackState;
using media::MoviePlayerController;
using Recorder = fnd::testing::NotificationRecorder;

// The host name that the player's addresses use. The fixture's host map leads it to the local
// server, where the routes are registered under host.stream.
constexpr const char* kStream = "http://hls.bcs.test";

// A file the stream host serves (backend/data/host.stream), such as the
// two-second segments "media/seg0.ts" … "media/seg4.ts".
std::string served(const std::string& path) {
    // Opened as binary so that the segment bytes stay untouched. A file that cannot be opened
    // gives an empty string, not an error, so a wrong path shows up later as a movie that will not
    // play.
    std::ifstream file(backend::defaultDataDir() / "host.stream" / "GET" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Builds a reply from its body and content type, without a delay unless one is given.
backend::Reply reply(std::string body, std::string contentType, double delaySeconds = 0) {
    backend::Reply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.delaySeconds = delaySeconds;
    return r;
}

// Runs a player against a local server. A test opens an address, waits with runUntil for bytes to
// arrive, then moves playback time with advance. Waiting first matters: time advanced before the
// bytes are there ends in a stall.
class MoviePlayerTest : public ::testing::Test {
protected:
    MoviePlayerTest() {
        // EXPECT is used because a constructor cannot hold an ASSERT, which contains a return with
        // a value.
        EXPECT_TRUE(server.start());
        // Needs the port, which is known once the server has started, so the mapping cannot be
        // made in a member initialiser.
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
        media::MediaLog::shared().clear();
        media::MusicPlayerController::resetForTesting();
    }
    ~MoviePlayerTest() override {
        // The player goes first, then the loop settles what it left behind, while the server, the
        // host map and the recorders still exist.
        player.reset();
        loop.settle();
    }

    void open(const std::string& address) {
        player = MoviePlayerController::create(net::URL::withString(address));
        // A weak reference is enough to recognise the player's notifications and does not prolong
        // its life. Opening a new address switches the filter to the new player.
        sender = player;
    }

    // Every notification of the player, by short name.
    std::vector<std::string> events() const {
        // Names other than the four below are left out. A finish carries its reason as a number,
        // so a normal end reads "finish:0".
        std::vector<std::string> out;
        for (const auto& record : all.records()) {
            const auto& n = record.notification;
            // The recorder hears every player in the process, so notifications from a sender other
            // than the current one are skipped.
            if (n.objectAs<MoviePlayerController>() != sender.lock()) continue;
            if (n.name == media::kMediaPlaybackIsPreparedToPlayDidChangeNotification) {
                out.push_back("prepared");
            } else if (n.name == media::kMoviePlayerLoadStateDidChangeNotification) {
                out.push_back("load");
            } else if (n.name == media::kMoviePlayerPlaybackStateDidChangeNotification) {
                out.push_back("state");
            } else if (n.name == media::kMoviePlayerPlaybackDidFinishNotification) {
                out.push_back("finish:" +
                              std::to_string(static_cast<int>(*media::finishReasonFromUserInfo(n.userInfo))));
            }
        }
        return out;
    }

    const fnd::Notification* lastFinish() const {
        // Static so that the returned pointer stays valid after the local list of records is gone.
        // The next call overwrites it, so read what you need before calling again. Null means that
        // no finish was recorded.
        static fnd::Notification kept;
        const auto records = finishes.records();
        if (records.empty()) return nullptr;
        kept = records.back().notification;
        return &kept;
    }

    bool waitPrepared() {
        return loop.runUntil([&] { return player->isPreparedToPlay(); });
    }

    // Members are destroyed in reverse order: the player goes before the recorders, and the host
    // map before the server it points to. The loop is built first and outlives them all.
    testkit::MainLoop loop;
    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
    Recorder all;
    // Hears finish notifications alone, so tests can count them without filtering. Unlike events,
    // it does not look at the sender.
    Recorder finishes{media::kMoviePlayerPlaybackDidFinishNotification};
    std::shared_ptr<MoviePlayerController> player;
    std::weak_ptr<MoviePlayerController> sender;
};

}  // namespace

TEST_F(MoviePlayerTest, AnOnDemandListPlaysItsSegmentsInOrderAndEndsWhenItsTimeIsUp) {
    open(std::string(kStream) + "/vod/master.m3u8");
    player->play();
    // The state changes as soon as play is called, before anything is loaded. That is why "state"
    // comes before "prepared" in the events checked below.
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);
    ASSERT_TRUE(waitPrepared());
    // Waits for all five two-second segments, so that the clock steps below cannot run into
    // missing bytes.
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 10; }));
    EXPECT_NEAR(player->duration(), 5 * 2.0, 1e-9) << "the sum of the segments' durations";
    EXPECT_EQ(player->loadState(), media::kMovieLoadStatePlayable | media::kMovieLoadStatePlaythroughOK);

    loop.advance(2.5);
    EXPECT_NEAR(player->currentPlaybackTime(), 2.5, 1e-9);
    // 2.5 plus 10 would be 12.5, but the position stops at the duration of 10.
    loop.advance(10);
    EXPECT_NEAR(player->currentPlaybackTime(), 10, 1e-9);
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    const auto told = events();
    // Guards the iterator arithmetic below, which needs at least two entries at the end of the
    // list.
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told.front(), "state");
    EXPECT_EQ(std::count(told.begin(), told.end(), "prepared"), 1);
    // Observers hear about the stopped state before the finish, so a finish handler already finds
    // the player stopped.
    EXPECT_EQ(std::vector<std::string>(told.end() - 2, told.end()), (std::vector<std::string>{"state", "finish:0"}));

    std::vector<std::string> loaded;
    for (const auto& request : server.requests()) loaded.push_back(request.target);
    EXPECT_EQ(loaded, (std::vector<std::string>{"/vod/master.m3u8", "/vod/programme.m3u8", "/media/seg0.ts",
                                                "/media/seg1.ts", "/media/seg2.ts", "/media/seg3.ts", "/media/seg4.ts"}))
        << "the master list's first variant, then its segments one after another";
}

TEST_F(MoviePlayerTest, TimeMovesOnlyAsFarAsTheBytesHaveArrivedThenStalls) {
    // Two segments of two seconds make a four-second movie. The second one is held back
    // separately, so the player can prepare and start with half of it.
    server.route("host.stream", "GET", "/slow/list.m3u8",
                 reply("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\na.ts\n#EXTINF:2,\nb.ts\n#EXT-X-ENDLIST\n",
                       "application/vnd.apple.mpegurl"));
    server.route("host.stream", "GET", "/slow/a.ts", reply(served("media/seg0.ts"), "video/mp2t"));
    // Held until the test has seen the player stall, however slowly the
    // machine runs.
    backend::testing::ReplyGate gate;
    server.handle("host.stream", "GET", "/slow/b.ts", gate.handler(reply(served("media/seg1.ts"), "video/mp2t")));
    open(std::string(kStream) + "/slow/list.m3u8");
    player->play();
    ASSERT_TRUE(waitPrepared());
    ASSERT_LT(player->playableDuration(), 3) << "the second segment is held back";

    // Five seconds pass but just two are playable, so the position stops at 2. The remaining three
    // seconds are lost, not saved up for later.
    loop.advance(5);
    EXPECT_NEAR(player->currentPlaybackTime(), 2, 1e-9) << "only the first segment has arrived";
    EXPECT_EQ(player->loadState(), media::kMovieLoadStateStalled);
    // A stall shows in the load state alone. The playback state stays Playing, so the player
    // resumes without another play call.
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);

    gate.open();
    // The newly arrived segment has to be noticed before time moves on, otherwise the next second
    // would also be spent in the stall.
    ASSERT_TRUE(loop.runUntil([&] { return player->loadState() != media::kMovieLoadStateStalled; }));
    loop.advance(1);
    EXPECT_NEAR(player->currentPlaybackTime(), 3, 1e-9) << "it goes on from where it stalled";
    // From 3 this would reach 5, past the end at 4, and brings exactly one finish.
    loop.advance(2);
    EXPECT_EQ(finishes.count(), 1u);
}

TEST_F(MoviePlayerTest, PauseStopsTheClockAndSeeksStayWithinTheMovie) {
    open(std::string(kStream) + "/files/clip.mp4");
    // Only preparation is asked for; the wait below shows that playback follows without a call to
    // play.
    player->prepareToPlay();
    ASSERT_TRUE(loop.runUntil([&] { return player->playbackState() == MoviePlaybackState::Playing; }))
        << "it plays by itself once prepared";
    EXPECT_NEAR(player->duration(), 3, 1e-9) << "the movie header's duration";
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 3; }));

    loop.advance(1);
    player->pause();
    // Time passes while paused, yet the position stays at the one second played before.
    loop.advance(5);
    EXPECT_NEAR(player->currentPlaybackTime(), 1, 1e-9);

    // Targets outside the movie are pulled to its edges: -4 becomes 0 and 99 becomes 3. Seeking to
    // the end while paused does not count as finishing, as the count of 0 below confirms.
    player->setCurrentPlaybackTime(-4);
    EXPECT_EQ(player->currentPlaybackTime(), 0);
    player->setCurrentPlaybackTime(99);
    EXPECT_NEAR(player->currentPlaybackTime(), 3, 1e-9);
    player->setCurrentPlaybackTime(2);
    player->play();
    loop.advance(0.5);
    EXPECT_NEAR(player->currentPlaybackTime(), 2.5, 1e-9);
    EXPECT_EQ(finishes.count(), 0u);

    player->stop();
    // Stopping rewinds to 0 and drops the preparation, so the player would have to prepare again
    // before playing on.
    EXPECT_EQ(player->currentPlaybackTime(), 0);
    EXPECT_FALSE(player->isPreparedToPlay());
    EXPECT_EQ(finishes.count(), 0u) << "a stop is no end of playback";
}

TEST_F(MoviePlayerTest, AnMp3FileLastsAsLongAsItsFramesSay) {
    open(std::string(kStream) + "/files/voice.mp3");
    player->play();
    ASSERT_TRUE(waitPrepared());
    // 117 times 576 is 67392 samples, which at 22050 a second last about 3.06 seconds. The four
    // seconds advanced next therefore pass the end.
    EXPECT_NEAR(player->duration(), 117 * 576 / 22050.0, 1e-9) << "117 frames of 576 samples at 22.05 kHz";
    loop.advance(4);
    ASSERT_EQ(finishes.count(), 1u);
    EXPECT_EQ(media::finishReasonFromUserInfo(lastFinish()->userInfo), MovieFinishReason::PlaybackEnded);
}

TEST_F(MoviePlayerTest, ALiveListHasNoDurationAndIsReadAgainEveryTargetDuration) {
    // Shared by both versions of the list. The target duration of 2 seconds sets how soon the
    // player reads the list again.
    const std::string head = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:50\n";
    server.route("host.stream", "GET", "/on/live.m3u8",
                 reply(head + "#EXTINF:2,\ns50.ts\n#EXTINF:2,\ns51.ts\n", "application/vnd.apple.mpegurl"));
    // Serves s50, s51 and s52 from the start, though the first list names just two of them; the
    // third is fetched once the list mentions it.
    for (int n = 0; n < 3; ++n) {
        server.route("host.stream", "GET", "/on/s5" + std::to_string(n) + ".ts",
                     reply(served("live/tv/seg" + std::to_string(n) + ".ts"), "video/mp2t"));
    }
    open(std::string(kStream) + "/on/live.m3u8");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 4 && player->isPreparedToPlay(); }));
    EXPECT_EQ(player->duration(), 0) << "live";

    // The next reading adds a segment; one with the end tag finishes the stream.
    server.route("host.stream", "GET", "/on/live.m3u8",
                 reply(head + "#EXTINF:2,\ns50.ts\n#EXTINF:2,\ns51.ts\n#EXTINF:2,\ns52.ts\n#EXT-X-ENDLIST\n",
                       "application/vnd.apple.mpegurl"));
    // One target duration passes, which makes the player read the list again. The new version was
    // put in place before this step so that this reading finds it.
    loop.advance(2);
    ASSERT_TRUE(loop.runUntil([&] { return player->duration() > 0; }));
    EXPECT_EQ(player->duration(), 6);
    // The position survives the new reading: the two seconds just played still stand while the
    // duration goes from 0 to three segments of 2 seconds.
    EXPECT_NEAR(player->currentPlaybackTime(), 2, 1e-9);
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 6; }));
    loop.advance(5);
    EXPECT_EQ(finishes.count(), 1u);

    int listReads = 0;
    for (const auto& request : server.requests()) listReads += request.target == "/on/live.m3u8";
    // One reading at the start and one after two seconds. The five seconds advanced later bring no
    // third, because the end tag closed the list.
    EXPECT_EQ(listReads, 2);
}

TEST_F(MoviePlayerTest, WhatCannotBePlayedFinishesWithAnError) {
    server.route("host.stream", "GET", "/page.html", backend::Reply::html("<html><body>节目不存在</body></html>"));
    server.route("host.stream", "GET", "/broken/list.m3u8",
                 reply("#EXTM3U\n#EXTINF:4,\nx.ts\n#EXT-X-ENDLIST\n", "application/vnd.apple.mpegurl"));
    server.route("host.stream", "GET", "/broken/x.ts", reply("not a transport stream", "video/mp2t"));
    // The three cases fail at different points: a reply that is no movie, an address answered with
    // 404, and a good list whose segment is no transport stream. Only the refused request carries
    // a status.
    const struct {
        std::string path;
        std::int64_t code;
        std::int64_t status;
    } cases[] = {
        {"/page.html", media::kMovieErrorCannotOpen, 0},
        {"/missing.m3u8", media::kMovieErrorLoadFailed, 404},
        {"/broken/list.m3u8", media::kMovieErrorCannotOpen, 0},
    };
    for (const auto& c : cases) {
        // The recorder keeps the finishes of earlier cases, so each case waits for one more than
        // it started with.
        const std::size_t before = finishes.count();
        open(std::string(kStream) + c.path);
        player->play();
        ASSERT_TRUE(loop.runUntil([&] { return finishes.count() == before + 1; })) << c.path;
        const auto& userInfo = lastFinish()->userInfo;
        EXPECT_EQ(media::finishReasonFromUserInfo(userInfo), MovieFinishReason::PlaybackError) << c.path;
        const auto error = media::movieErrorFromUserInfo(userInfo);
        ASSERT_TRUE(error) << c.path;
        EXPECT_EQ(error->domain, media::kMovieErrorDomain);
        EXPECT_EQ(error->code, c.code) << c.path;
        // A missing status is read as 0, which lets the cases without an HTTP failure share this
        // check.
        EXPECT_EQ(error->userInfo.findInt(media::kMovieErrorStatusCodeKey).value_or(0), c.status) << c.path;
        EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    }
    // Refers to the last case, the broken segment, whose code is the cannot-open one and whose
    // text must match it.
    const auto error = media::movieErrorFromUserInfo(lastFinish()->userInfo);
    EXPECT_EQ(error->localizedDescription(), media::kMovieErrorCannotOpenDescription);
}

TEST_F(MoviePlayerTest, ANewAddressStopsTheOldOneWithoutFinishingIt) {
    open(std::string(kStream) + "/ads/start.mp4");
    player->play();
    ASSERT_TRUE(waitPrepared());
    player->setContentURL(net::URL::withString(std::string(kStream) + "/files/clip.mp4"));
    // These three checks run before the loop turns, so changing the address has to reset the
    // player on the spot.
    EXPECT_FALSE(player->isPreparedToPlay());
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    EXPECT_EQ(player->currentPlaybackTime(), 0);
    player->play();
    ASSERT_TRUE(waitPrepared());
    EXPECT_NEAR(player->duration(), 3, 1e-9);
    // Neither the dropped movie nor the new one has reported an end, so observers do not mistake a
    // change of address for a finished movie.
    EXPECT_EQ(finishes.count(), 0u);
}

TEST_F(MoviePlayerTest, TheDoneControlOfTheFullScreenStyleEndsAsTheUsersExit) {
    open(std::string(kStream) + "/files/clip.mp4");
    auto window = ui::Window::createFullScreen();
    window->makeKeyAndVisible();
    auto view = player->view();
    view->setFrame(window->bounds());
    window->addSubview(view);
    // The control is hidden until the full-screen style is chosen below.
    EXPECT_TRUE(view->doneControl()->isHidden());

    player->setControlStyle(media::MovieControlStyle::Fullscreen);
    player->play();
    ASSERT_TRUE(waitPrepared());
    loop.advance(1);
    // Shows the position after one second beside the clip's three-second length.
    EXPECT_EQ(view->describeContent(), "time=\"0:01 / 0:03\" picture") << "a decoded picture is shown";
    ASSERT_TRUE(ui::TouchDriver::tap(*view->doneControl()));
    ASSERT_EQ(finishes.count(), 1u);
    // The reason tells a person leaving apart from a movie that ran out, though both end in the
    // stopped state.
    EXPECT_EQ(media::finishReasonFromUserInfo(lastFinish()->userInfo), MovieFinishReason::UserExited);
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
}

TEST_F(MoviePlayerTest, ThePlayersScreenPreparesAsItAppearsAndDismissesItselfAtTheEnd) {
    auto window = ui::Window::createFullScreen();
    auto root = ui::ViewController::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto screen = media::MoviePlayerViewController::create(net::URL::withString(std::string(kStream) + "/ads/end.mp4"));
    // The screen makes its own player, so the fixture takes that one over instead of calling open.
    // Both members are set so that cleanup and event filtering work as usual.
    player = screen->moviePlayer();
    sender = player;
    EXPECT_EQ(player->controlStyle(), media::MovieControlStyle::Fullscreen);

    root->presentViewController(screen, ui::Animated::No);
    // The test calls neither prepareToPlay nor play; presenting the screen has to be enough.
    ASSERT_TRUE(loop.runUntil([&] { return player->playbackState() == MoviePlaybackState::Playing; }));
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() > 1.5; }));
    loop.advance(2);
    EXPECT_EQ(finishes.count(), 1u);
    // The dismissal follows the finish, so the loop gets another second before the root is checked
    // for a presented screen.
    loop.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(MoviePlayerTest, TheMusicPlayersVolumeIsAStoredValueKeptWithinZeroAndOne) {
    auto& music = media::MusicPlayerController::applicationMusicPlayer();
    // The starting value after the reset in the fixture; the volume is held by a shared player and
    // would otherwise carry over.
    EXPECT_EQ(music.volume(), 0.5f);
    music.setVolume(0.25f);
    EXPECT_EQ(music.volume(), 0.25f);
    // Values outside the range are clamped, not refused: 3 becomes 1 and -1 becomes 0. The log
    // shows the value after clamping, with two decimals.
    music.setVolume(3);
    EXPECT_EQ(music.volume(), 1.0f);
    music.setVolume(-1);
    EXPECT_EQ(music.volume(), 0.0f);
    EXPECT_EQ(media::MediaLog::shared().lines("musicPlayer"),
              (std::vector<std::string>{"setVolume 0.25", "setVolume 1.00", "setVolume 0.00"}));
}
