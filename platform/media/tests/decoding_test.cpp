// The players decode what the backend serves: the picture shown at a time is
// that second's colour, the sound is the tone it was made with, picture and
// sound keep together, live lists are followed, a held segment stalls, a
// seek lands, and damaged or hostile media fail with an error in bounded
// memory. The clock is the test's virtual clock; after each step the test
// waits for the decoder to catch up (it counts as background work).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/LiveChannels.h"
#include "backend/Server.h"
#include "backend/testing/ReplyGate.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/MediaLog.h"
#include "platform/media/MovieError.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/media/internal/AudioOutput.h"
#include "platform/media/internal/MediaDecoder.h"
#include "platform/media/testing/TestMedia.h"
#include "platform/net/HostMap.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/image/Image.h"

// Named, not anonymous: the unity build joins the test files of a folder.
namespace decoding_test {

using media::MovieFinishReason;
using media::MoviePlaybackState;
using media::MoviePlayerController;
using media::internal::AudioOutput;
using media::testing::secondShown;

constexpr const char* kStream = "http://hls.bcs.test";
constexpr double kStep = 0.02;

std::string served(const std::string& path) {
    std::ifstream file(backend::defaultDataDir() / "host.stream" / "GET" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

backend::Reply reply(std::string body, std::string contentType) {
    backend::Reply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

backend::Reply list(const std::string& text) { return reply(text, "application/vnd.apple.mpegurl"); }

class DecodingTest : public ::testing::Test {
protected:
    DecodingTest() {
        EXPECT_TRUE(server.start());
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
        media::MediaLog::shared().clear();
        media::MusicPlayerController::resetForTesting();
        AudioOutput::shared().captureForTesting(true);
    }
    ~DecodingTest() override {
        player.reset();
        loop.settle();
        AudioOutput::shared().captureForTesting(false);
    }

    void open(const std::string& path) { player = MoviePlayerController::create(net::URL::withString(kStream + path)); }

    bool waitPrepared() { return loop.runUntil([&] { return player->isPreparedToPlay(); }); }

    // Moves the clock on in small steps, letting the decoder catch up after each.
    void playFor(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += kStep) {
            loop.advance(std::min(kStep, seconds - done));
            ASSERT_TRUE(loop.settleLeaving(held));
        }
    }

    int shownSecond() const { return player->currentPicture() ? secondShown(*player->currentPicture()) : -1; }

    // The sound handed to the output so far, end to end.
    static std::vector<std::int16_t> playedSamples() {
        std::vector<std::int16_t> all;
        for (const auto& sound : AudioOutput::shared().captured()) {
            all.insert(all.end(), sound.samples.begin(), sound.samples.end());
        }
        return all;
    }

    testkit::MainLoop loop;
    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
    fnd::testing::NotificationRecorder finishes{media::kMoviePlayerPlaybackDidFinishNotification};
    std::shared_ptr<MoviePlayerController> player;
    std::size_t held = 0;
};

TEST_F(DecodingTest, the_picture_shown_at_a_time_is_that_seconds_colour_and_the_sound_is_the_tone) {
    open("/vod/programme.m3u8");
    player->play();
    ASSERT_TRUE(waitPrepared());
    EXPECT_EQ(player->naturalSize().width, 640);
    EXPECT_EQ(player->naturalSize().height, 360);
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 10; }));
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(player->currentPicture());
    EXPECT_EQ(shownSecond(), 0);

    player->setPictureSize(320, 180);
    for (const double at : {0.5, 1.5, 2.5, 4.5, 7.5}) {
        playFor(at - player->currentPlaybackTime());
        ASSERT_TRUE(player->currentPicture());
        EXPECT_EQ(shownSecond(), int(at) % 6) << "at " << at << " s";
        EXPECT_NEAR(player->currentPictureTime(), at, 0.04) << "the picture due, within a frame";
    }
    EXPECT_EQ(player->currentPicture()->pixelWidth(), 320) << "converted at the size asked for";
    EXPECT_EQ(player->currentPicture()->pixelHeight(), 180);

    const auto samples = playedSamples();
    ASSERT_GT(samples.size(), std::size_t(7 * media::internal::kOutputSampleRate * 2));
    EXPECT_NEAR(media::testing::pitchOf(samples, media::internal::kOutputSampleRate), 440, 4);
    EXPECT_EQ(media::internal::MediaDecoder::decodesOnMainThread(), 0u) << "decoding stays off the main loop";

    playFor(3);
    ASSERT_EQ(finishes.count(), 1u);
    const auto userInfo = finishes.records().back().notification.userInfo;
    EXPECT_EQ(media::finishReasonFromUserInfo(userInfo), MovieFinishReason::PlaybackEnded);
}

// The sound played out is the clock: the test holds the output and plays
// sound out by hand, at three quarters of the main clock's pace; the
// position, the picture shown and the sound heard all follow the sound.
TEST_F(DecodingTest, the_sound_clock_leads_and_the_picture_keeps_with_it_within_a_frame) {
    open("/files/clip.mp4");
    player->play();
    ASSERT_TRUE(waitPrepared());
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 3; }));
    ASSERT_TRUE(player->soundLeads());
    AudioOutput::shared().holdForTesting(true);
    double played = player->currentPlaybackTime();
    for (int step = 0; step < 100; ++step) {
        AudioOutput::shared().playOutForTesting(kStep * 3 / 4);
        played += kStep * 3 / 4;
        loop.advance(kStep);  // the frame timer's turn: the picture due by the sound
        const double now = player->currentPlaybackTime();
        ASSERT_TRUE(loop.settle());
        EXPECT_NEAR(now, played, 1e-4) << "the position is the sound played out, not the main clock";
        if (now < 0.1) continue;  // the first picture comes a little after the sound
        EXPECT_NEAR(player->currentPictureTime(), now, 0.04) << "picture at " << now;
        const auto& heard = AudioOutput::shared().captured();
        ASSERT_FALSE(heard.empty());
        const auto& last = heard.back();
        const double heardEnd = last.mediaTime + double(last.samples.size() / 2) / media::internal::kOutputSampleRate;
        EXPECT_NEAR(heardEnd, now, 1e-4) << "the sound played last ends where the clock reads";
    }
    EXPECT_NEAR(player->currentPlaybackTime(), 1.5, 0.03) << "two seconds of main clock, one and a half of sound";
}

// A device takes its sound a buffer (1024 frames, 23 ms) at a time; between
// its calls the sound clock moves on with time, so the picture follows it
// smoothly instead of standing and then jumping a buffer. A pause stands it
// where it read and play goes on from there.
TEST_F(DecodingTest, the_sound_clock_moves_between_device_buffers_and_never_stands_while_sound_plays) {
    open("/files/clip.mp4");
    player->play();
    ASSERT_TRUE(waitPrepared());
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 3; }));
    ASSERT_TRUE(player->soundLeads());
    AudioOutput::shared().holdForTesting(true);
    constexpr std::size_t kBuffer = 1024;
    const double bufferSeconds = double(kBuffer) / media::internal::kOutputSampleRate;
    const double step = 0.001;
    double nextBuffer = 0;
    double elapsed = 0;
    double last = player->currentPlaybackTime();
    double standing = 0;
    double longestStand = 0;
    const auto run = [&](double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += step) {
            if (elapsed >= nextBuffer - 1e-9) {
                AudioOutput::shared().takeDeviceBufferForTesting(kBuffer);
                nextBuffer += bufferSeconds;
            }
            loop.advance(step);
            elapsed += step;
            ASSERT_TRUE(loop.settle());
            const double now = player->currentPlaybackTime();
            ASSERT_GE(now, last - 1e-9) << "the clock never goes back";
            standing = now - last < 1e-5 ? standing + step : 0;
            longestStand = std::max(longestStand, standing);
            last = now;
        }
    };
    run(1.0);
    EXPECT_LE(longestStand, 0.002) << "the clock stood between two device buffers";
    EXPECT_NEAR(player->currentPlaybackTime(), 1.0, bufferSeconds + 0.002) << "it keeps with the sound taken";

    player->pause();
    const double paused = player->currentPlaybackTime();
    loop.advance(0.1);
    ASSERT_TRUE(loop.settle());
    EXPECT_NEAR(player->currentPlaybackTime(), paused, 1e-9) << "paused, it stands where it read";
    player->play();
    last = player->currentPlaybackTime();
    EXPECT_NEAR(last, paused, 1e-9);
    longestStand = 0;
    standing = 0;
    run(0.5);
    EXPECT_LE(longestStand, 0.002);
}

// A stream without sound keeps the main clock; while the sound clock is held
// still, a player with sound does not move on.
TEST_F(DecodingTest, without_sound_the_main_clock_leads_and_a_held_sound_clock_holds_a_player_with_sound) {
    AudioOutput::shared().holdForTesting(true);

    open("/files/silent.mp4");
    player->play();
    ASSERT_TRUE(waitPrepared());
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 2; }));
    EXPECT_FALSE(player->soundLeads());
    playFor(1.5);
    EXPECT_NEAR(player->currentPlaybackTime(), 1.5, 1e-5) << "the main clock";
    EXPECT_EQ(shownSecond(), 1);

    open("/vod/programme.m3u8");
    player->play();
    ASSERT_TRUE(waitPrepared());
    ASSERT_TRUE(player->soundLeads());
    playFor(1);
    EXPECT_NEAR(player->currentPlaybackTime(), 0, 1e-9) << "no sound played out, no time passed";
    AudioOutput::shared().playOutForTesting(0.5);
    playFor(kStep);
    EXPECT_NEAR(player->currentPlaybackTime(), 0.5, 1e-5);
    EXPECT_NEAR(player->currentPictureTime(), 0.5, 0.04);
}

// What the worker has decoded shows in the player only once the main loop
// has taken the worker's news in: until then the player is not prepared,
// posts nothing and its clock does not start, however far the worker got
// (a test that waits for "prepared" and then moves the clock must find the
// clock started where it waited). The clock starts at the moment the news is
// taken in, with the sound leading, and moves on exactly with the clock.
TEST_F(DecodingTest, a_player_is_prepared_only_once_the_main_loop_has_taken_in_the_workers_news) {
    fnd::testing::NotificationRecorder prepared{media::kMediaPlaybackIsPreparedToPlayDidChangeNotification};
    // Let go however the test ends.
    const std::unique_ptr<void, void (*)(void*)> letGo(
        &prepared, [](void*) { media::internal::MediaDecoder::holdReportsForTesting(false); });
    for (const char* path : {"/vod/programme.m3u8", "/files/clip.mp4"}) {
        SCOPED_TRACE(path);
        const std::size_t preparedBefore = prepared.count();
        media::internal::MediaDecoder::holdReportsForTesting(true);
        open(path);
        player->play();
        // The source loads and the worker decodes until its queues are full.
        ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 3; }));
        ASSERT_TRUE(loop.settle());
        playFor(1);
        EXPECT_FALSE(player->isPreparedToPlay()) << "the worker's first picture is not yet the player's";
        EXPECT_EQ(prepared.count(), preparedBefore);
        EXPECT_EQ(player->currentPlaybackTime(), 0) << "the clock waits for the player to be prepared";

        media::internal::MediaDecoder::holdReportsForTesting(false);
        ASSERT_TRUE(waitPrepared());
        EXPECT_EQ(prepared.count(), preparedBefore + 1);
        EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);
        EXPECT_TRUE(player->soundLeads());
        EXPECT_EQ(player->currentPlaybackTime(), 0);
        playFor(1);
        EXPECT_NEAR(player->currentPlaybackTime(), 1, 1e-5) << "started where the test waited";
        player.reset();
        ASSERT_TRUE(loop.settle());
    }
}

// Pause stops the sound clock and the sound (what waits in the voice plays
// on after play); a seek sets both anew at the target.
TEST_F(DecodingTest, pause_stops_the_sound_clock_and_a_seek_sets_it_anew) {
    open("/vod/programme.m3u8");
    player->play();
    ASSERT_TRUE(waitPrepared());
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 10; }));
    AudioOutput::shared().holdForTesting(true);
    // The device plays out in step with the clock, as the test says.
    const auto hearFor = [&](double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += kStep) {
            AudioOutput::shared().playOutForTesting(kStep);
            playFor(kStep);
        }
    };
    hearFor(0.5);
    EXPECT_NEAR(player->currentPlaybackTime(), 0.5, 1e-5);

    player->pause();
    const std::size_t heard = AudioOutput::shared().captured().size();
    hearFor(0.5);
    EXPECT_NEAR(player->currentPlaybackTime(), 0.5, 1e-5) << "paused, the sound clock stands";
    EXPECT_EQ(AudioOutput::shared().captured().size(), heard) << "a paused player is silent";

    player->play();
    hearFor(0.26);
    EXPECT_NEAR(player->currentPlaybackTime(), 0.76, 1e-5);
    ASSERT_GT(AudioOutput::shared().captured().size(), heard);
    EXPECT_NEAR(AudioOutput::shared().captured()[heard].mediaTime, 0.5, 1e-5) << "the sound goes on where it stopped";

    player->setCurrentPlaybackTime(6.5);
    ASSERT_TRUE(loop.settle());
    const std::size_t beforeSeek = AudioOutput::shared().captured().size();
    hearFor(0.6);
    EXPECT_NEAR(player->currentPlaybackTime(), 7.1, 1e-5);
    EXPECT_NEAR(player->currentPictureTime(), 7.1, 0.04);
    EXPECT_EQ(shownSecond(), 7 % 6);
    EXPECT_NEAR(AudioOutput::shared().captured()[beforeSeek].mediaTime, 6.5, 1e-5) << "the sound starts at the target";
    std::vector<std::int16_t> afterSeek;
    for (std::size_t i = beforeSeek; i < AudioOutput::shared().captured().size(); ++i) {
        const auto& samples = AudioOutput::shared().captured()[i].samples;
        afterSeek.insert(afterSeek.end(), samples.begin(), samples.end());
    }
    EXPECT_NEAR(media::testing::pitchOf(afterSeek, media::internal::kOutputSampleRate), 440, 4);
}

// Pictures that come too late for the sound clock are dropped, not shown
// late: the test holds the pictures back while the sound plays on; let go,
// the picture shown is the one due at the sound's time.
TEST_F(DecodingTest, late_pictures_are_dropped_and_the_picture_catches_up_with_the_sound) {
    open("/vod/programme.m3u8");
    player->play();
    ASSERT_TRUE(waitPrepared());
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 4; }));
    playFor(0.5);
    ASSERT_TRUE(player->soundLeads());
    const std::size_t droppedBefore = player->droppedPictureCount();
    const double shownBefore = player->currentPictureTime();

    media::internal::MediaDecoder::holdPicturesForTesting(true);
    playFor(0.3);
    EXPECT_EQ(player->currentPictureTime(), shownBefore) << "no picture came";
    EXPECT_NEAR(player->currentPlaybackTime(), 0.8, 1e-5) << "the sound played on";
    media::internal::MediaDecoder::holdPicturesForTesting(false);
    playFor(kStep);

    EXPECT_NEAR(player->currentPictureTime(), player->currentPlaybackTime(), 0.04) << "caught up at once";
    EXPECT_GE(player->droppedPictureCount() - droppedBefore, 5u) << "the pictures of the held time were dropped";
    const auto samples = playedSamples();
    EXPECT_NEAR(media::testing::pitchOf(samples, media::internal::kOutputSampleRate), 440, 4)
        << "the sound went on unbroken";
    playFor(1);
    EXPECT_EQ(shownSecond(), 1);
}

TEST_F(DecodingTest, an_mp3_voice_decodes_to_its_tone_and_the_volume_scales_it) {
    media::MusicPlayerController::applicationMusicPlayer().setVolume(0.25f);
    open("/files/voice.mp3");
    player->play();
    ASSERT_TRUE(waitPrepared());
    EXPECT_EQ(player->naturalSize().width, 0) << "sound alone";
    playFor(2);
    const auto samples = playedSamples();
    ASSERT_GT(samples.size(), std::size_t(media::internal::kOutputSampleRate * 2));
    EXPECT_NEAR(media::testing::pitchOf(samples, media::internal::kOutputSampleRate), 330, 4);
    int loudest = 0;
    for (const auto sample : samples) loudest = std::max(loudest, std::abs(int(sample)));
    // The tone is made at full scale (lavfi's sine: 1/8 of it); a quarter of the volume is heard.
    EXPECT_GT(loudest, 500);
    EXPECT_LT(loudest, 32767 / 8 / 4 + 600);
}

TEST_F(DecodingTest, the_audio_player_decodes_its_file_and_plays_it_at_its_volume) {
    const auto path = backend::defaultDataDir() / "host.stream" / "GET" / "files" / "voice.mp3";
    auto audio = media::AudioPlayer::createWithContentsOfFile(path.string());
    ASSERT_TRUE(audio);
    audio->setVolume(0.5f);
    ASSERT_TRUE(audio->play());
    playFor(2);
    const auto samples = playedSamples();
    ASSERT_GT(samples.size(), std::size_t(media::internal::kOutputSampleRate * 2 * 19 / 10));
    EXPECT_NEAR(media::testing::pitchOf(samples, media::internal::kOutputSampleRate), 330, 4);
    audio->stop();
    const std::size_t kept = AudioOutput::shared().captured().size();
    playFor(0.5);
    EXPECT_EQ(AudioOutput::shared().captured().size(), kept) << "a stopped player is silent";
}

TEST_F(DecodingTest, a_seek_lands_on_the_picture_at_or_before_and_plays_on) {
    open("/vod/programme.m3u8");
    player->setShouldAutoplay(false);
    player->prepareToPlay();
    ASSERT_TRUE(waitPrepared());
    ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= 10; }));
    player->setCurrentPlaybackTime(6.5);
    ASSERT_TRUE(loop.runUntil([&] { return player->currentPictureTime() > 6; }));
    EXPECT_EQ(shownSecond(), 0) << "second 6 is colour 0 again";
    EXPECT_LE(player->currentPictureTime(), 6.5);
    EXPECT_GT(player->currentPictureTime(), 6.5 - 0.041) << "the nearest picture at or before";

    player->setCurrentPlaybackTime(3.3);
    ASSERT_TRUE(loop.runUntil([&] { return player->currentPictureTime() < 4; }));
    EXPECT_EQ(shownSecond(), 3);
    player->play();
    playFor(1);
    EXPECT_NEAR(player->currentPlaybackTime(), 4.3, 1e-5);
    EXPECT_EQ(shownSecond(), 4) << "and it plays on";
}

TEST_F(DecodingTest, a_held_segment_stalls_playback_and_its_arrival_resumes_it) {
    backend::testing::ReplyGate gate;
    server.route("host.stream", "GET", "/held/list.m3u8",
                 list("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\na.ts\n#EXTINF:2,\nb.ts\n#EXT-X-ENDLIST\n"));
    server.route("host.stream", "GET", "/held/a.ts", reply(served("media/seg0.ts"), "video/mp2t"));
    server.handle("host.stream", "GET", "/held/b.ts", gate.handler(reply(served("media/seg1.ts"), "video/mp2t")));
    held = 1;
    open("/held/list.m3u8");
    player->play();
    ASSERT_TRUE(waitPrepared());
    playFor(3);
    EXPECT_NEAR(player->currentPlaybackTime(), 2, 1e-9);
    EXPECT_EQ(player->loadState(), media::kMovieLoadStateStalled);
    EXPECT_EQ(shownSecond(), 1) << "the last picture that arrived stays";

    gate.open();
    held = 0;
    ASSERT_TRUE(loop.runUntil([&] { return player->loadState() != media::kMovieLoadStateStalled; }));
    playFor(0.5);
    EXPECT_NEAR(player->currentPlaybackTime(), 2.5, 1e-9);
    EXPECT_EQ(shownSecond(), 2);
}

TEST_F(DecodingTest, a_live_list_is_followed_across_three_windows) {
    // Each reading of the list is the next window of the sliding channel.
    auto readings = std::make_shared<std::atomic<int>>(0);
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1000));
    server.handle("host.stream", "GET", "/tv09999/live.m3u8", [readings, start](const backend::RecordedRequest&) {
        const int n = readings->fetch_add(1);
        return list(backend::LiveChannels::playlist("tv", start + std::chrono::seconds(2 * n)));
    });
    open("/tv09999/live.m3u8");
    player->play();
    ASSERT_TRUE(waitPrepared());
    EXPECT_EQ(player->duration(), 0) << "live";
    for (int window = 0; window < 3; ++window) {
        playFor(2);
        ASSERT_TRUE(loop.runUntil([&] { return player->playableDuration() >= player->currentPlaybackTime() + 2; }));
    }
    EXPECT_GE(readings->load(), 3);
    EXPECT_NEAR(player->currentPlaybackTime(), 6, 1e-5) << "no stall on the way";
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);
    // Sequence 500 (1000 s / 2) is recorded segment 2, seconds 4 and 5; the
    // third window's segment 4 holds seconds 8 and 9, segment 5 second 10
    // from 6 s on.
    playFor(0.5);
    EXPECT_EQ(shownSecond(), 10 % 6);
    std::vector<std::string> segments;
    for (const auto& request : server.requests()) {
        if (request.target.find(".ts") != std::string::npos) segments.push_back(request.target);
    }
    ASSERT_GE(segments.size(), 4u);
    EXPECT_EQ(segments[0], "/live/tv/seg2.ts");
    EXPECT_EQ(segments[3], "/live/tv/seg5.ts");
    EXPECT_EQ(finishes.count(), 0u);
}

TEST_F(DecodingTest, players_decoding_at_once_are_bounded_and_a_player_let_go_frees_its_decoder) {
    using media::internal::MediaDecoder;
    ASSERT_EQ(MediaDecoder::activeDecoders(), 0);
    std::vector<std::shared_ptr<MoviePlayerController>> players;
    for (int n = 0; n < media::internal::kMaxDecoders; ++n) {
        players.push_back(MoviePlayerController::create(net::URL::withString(std::string(kStream) + "/files/clip.mp4")));
        players.back()->play();
        ASSERT_TRUE(loop.runUntil([&] { return players.back()->isPreparedToPlay(); }));
    }
    EXPECT_EQ(MediaDecoder::activeDecoders(), media::internal::kMaxDecoders);

    open("/files/clip.mp4");
    player->play();
    ASSERT_TRUE(loop.runUntil([&] { return finishes.count() == 1; })) << "one more is refused";
    const auto error = media::movieErrorFromUserInfo(finishes.records().back().notification.userInfo);
    ASSERT_TRUE(error);
    EXPECT_NE(error->userInfo.findString(media::kMovieErrorFailureReasonKey)->find("at once"), std::string::npos);

    players.front()->stop();
    players.pop_back();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(MediaDecoder::activeDecoders(), media::internal::kMaxDecoders - 2)
        << "a stopped player and a released one free their decoders";
    players.clear();
    player.reset();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(MediaDecoder::activeDecoders(), 0);
}

// Bytes of `bytes` with the big-endian 32-bit `value` written `after` bytes
// past the first `marker`.
std::string patched(std::string bytes, const std::string& marker, std::size_t after, std::uint32_t value) {
    const auto at = bytes.find(marker);
    if (at == std::string::npos) return {};
    for (int i = 0; i < 4; ++i) bytes[at + after + i] = char(value >> (24 - 8 * i));
    return bytes;
}

std::string garbageSegment() {
    std::string bytes;
    std::uint32_t state = 12345;
    for (int packet = 0; packet < 64; ++packet) {
        bytes += char(0x47);
        for (int i = 0; i < 187; ++i) {
            state = state * 1103515245 + 12345;
            bytes += char(state >> 16);
        }
    }
    return bytes;
}

std::string damagedMp3() {
    std::string bytes = served("files/voice.mp3");
    // Every frame's body from the fifth on is overwritten: the decoder meets
    // side information and Huffman data that do not add up.
    std::size_t frames = 0;
    for (std::size_t at = 0; at + 4 < bytes.size(); ++at) {
        if (std::uint8_t(bytes[at]) == 0xFF && (std::uint8_t(bytes[at + 1]) & 0xE0) == 0xE0 && ++frames > 4) {
            for (std::size_t i = at + 4; i < std::min(bytes.size(), at + 60); ++i) bytes[i] = char(0xFF);
            break;
        }
    }
    return bytes;
}

TEST_F(DecodingTest, hostile_and_damaged_media_fail_with_an_error_in_bounded_memory) {
    std::string hugeList = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n";
    for (int n = 0; n < 100000; ++n) hugeList += "#EXTINF:2,\ns" + std::to_string(n) + ".ts\n";
    hugeList += "#EXT-X-ENDLIST\n";
    const std::string oneSegment = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nx.ts\n#EXT-X-ENDLIST\n";
    server.route("host.stream", "GET", "/bad/huge.m3u8", list(hugeList));
    server.route("host.stream", "GET", "/bad/garbage.m3u8", list(oneSegment));
    server.route("host.stream", "GET", "/bad/x.ts", reply(garbageSegment(), "video/mp2t"));
    server.route("host.stream", "GET", "/bad/table.mp4",
                 reply(patched(served("files/clip.mp4"), "stsz", 12, 1000000000u), "video/mp4"));
    server.route("host.stream", "GET", "/bad/damaged.mp3", reply(damagedMp3(), "audio/mpeg"));
    server.route("host.stream", "GET", "/bad/cut.m3u8", list(oneSegment));
    backend::Reply cut = reply(served("media/seg0.ts"), "video/mp2t");
    cut.fault = backend::Fault::Truncate;
    server.route("host.stream", "GET", "/bad/cut/x.ts", cut);
    server.route("host.stream", "GET", "/bad/cut.m3u8",
                 list("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\ncut/x.ts\n#EXT-X-ENDLIST\n"));

    const struct {
        const char* path;
        const char* why;  // in the failure reason, when it is the decoder's
    } cases[] = {
        {"/bad/huge.m3u8", ""},
        {"/bad/garbage.m3u8", "no picture or sound"},
        {"/bad/table.mp4", "cannot be read"},
        {"/bad/damaged.mp3", "damaged"},
        {"/bad/cut.m3u8", ""},
        {"/crafted/huge-picture.mp4", "16384x16384"},
    };
    for (const auto& c : cases) {
        const std::size_t before = finishes.count();
        open(c.path);
        player->play();
        // A segment cut short is tried again a second apart before it fails.
        for (int step = 0; step < 40 && finishes.count() == before; ++step) {
            loop.advance(0.25);
            ASSERT_TRUE(loop.settle()) << c.path;
        }
        ASSERT_EQ(finishes.count(), before + 1) << c.path;
        const auto userInfo = finishes.records().back().notification.userInfo;
        EXPECT_EQ(media::finishReasonFromUserInfo(userInfo), MovieFinishReason::PlaybackError) << c.path;
        const auto error = media::movieErrorFromUserInfo(userInfo);
        ASSERT_TRUE(error) << c.path;
        EXPECT_EQ(error->domain, media::kMovieErrorDomain) << c.path;
        const std::string reason = error->userInfo.findString(media::kMovieErrorFailureReasonKey)
                                       ? *error->userInfo.findString(media::kMovieErrorFailureReasonKey)
                                       : std::string();
        EXPECT_NE(reason.find(c.why), std::string::npos) << c.path << ": " << reason;
        EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped) << c.path;
        EXPECT_FALSE(player->currentPicture()) << c.path << ": its decoder is gone";
    }
}

// Pictures of odd sizes: libswscale writes whole vectors, so the buffer it
// converts into must be FFmpeg's padded one (a 2×2 picture overran an exact
// buffer). Each plays at its own size in the second's colour, or fails with
// its reason: past the size bound, or in a codec the players do not decode.
TEST_F(DecodingTest, pictures_of_odd_sizes_play_and_what_the_players_do_not_decode_fails_cleanly) {
    const media::testing::MediaFolder folder;
    const std::string h264 = "-c:v libx264 -pix_fmt yuv444p -preset ultrafast -threads 1";
    const struct {
        const char* scale;  // ffmpeg's colour source makes nothing smaller than 2×2: scaled from it
        std::string codec;
        int width;
        int height;
        const char* why;  // in the failure reason; empty when it plays
    } cases[] = {
        {"1:1", h264, 1, 1, ""},
        {"2:2", h264, 2, 2, ""},
        {"3:5", h264, 3, 5, ""},
        {"4095:3", h264, 4095, 3, "larger than"},
        {"64:36", "-c:v mpeg4 -threads 1", 64, 36, "not one the players decode"},
    };
    int made = 0;
    for (const auto& c : cases) {
        const std::string name = "odd" + std::to_string(++made) + ".mp4";
        ASSERT_TRUE(folder.ffmpeg(std::string("-f lavfi -i color=c=0x2040E0:s=2x2:r=25:d=1 -vf scale=") + c.scale + " " +
                                  c.codec + " " + name))
            << name;
        server.route("host.stream", "GET", "/odd/" + name, reply(folder.read(name), "video/mp4"));
        const std::size_t before = finishes.count();
        open("/odd/" + name);
        player->play();
        ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay() || finishes.count() > before; })) << name;
        if (*c.why) {
            ASSERT_EQ(finishes.count(), before + 1) << name;
            const auto error = media::movieErrorFromUserInfo(finishes.records().back().notification.userInfo);
            ASSERT_TRUE(error) << name;
            const std::string* reason = error->userInfo.findString(media::kMovieErrorFailureReasonKey);
            ASSERT_TRUE(reason) << name;
            EXPECT_NE(reason->find(c.why), std::string::npos) << name << ": " << *reason;
            continue;
        }
        ASSERT_EQ(finishes.count(), before) << name;
        EXPECT_EQ(player->naturalSize().width, c.width) << name;
        EXPECT_EQ(player->naturalSize().height, c.height) << name;
        playFor(0.5);
        ASSERT_TRUE(player->currentPicture()) << name;
        EXPECT_EQ(player->currentPicture()->pixelWidth(), c.width) << name;
        EXPECT_EQ(shownSecond(), 2) << name;
        for (int step = 0; step < 40 && finishes.count() == before; ++step) playFor(0.05);
        ASSERT_EQ(finishes.count(), before + 1) << name;
        EXPECT_EQ(media::finishReasonFromUserInfo(finishes.records().back().notification.userInfo),
                  MovieFinishReason::PlaybackEnded)
            << name;
        player->stop();  // its decoder goes (the notifications recorded keep the player)
    }
}

}  // namespace decoding_test
