// The audio player: what loads, playing to the end on the main clock, stop,
// a scripted decoding failure, and a delegate that releases the player from
// its own callback.

#include "platform/media/AudioPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/media/MediaLog.h"
#include "platform/testing/MainLoop.h"

namespace {

// MPEG-2 layer III, 8 kbit/s, 16 kHz, mono frames: 36 bytes, 36 ms each.
std::string mp3Frames(int count) {
    // The frame length follows from the header: 72 × 8000 / 16000 = 36 bytes, and 576 samples /
    // 16000 Hz = 36 ms. Changing a header byte changes both, and with them the durations the tests
    // count on.
    std::string frame = {'\xFF', '\xF3', '\x18', '\xC0'};
    // The four header bytes are followed by 32 zeros, so the next header starts exactly where the
    // length in this one says it will.
    frame.resize(36, '\0');
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += frame;
    return bytes;
}

// Notes each callback as text and then drops `held`. When `held` is the last owner, the player is
// destroyed inside its own call to the delegate, which is the case under test. The note is made
// first, and the recorder itself stays alive through the test's own pointer. With `held` empty the
// reset does nothing and the player lives on.
class PlayerRecorder : public media::AudioPlayerDelegate {
public:
    void audioPlayerDidFinishPlaying(media::AudioPlayer&, bool successfully) override {
        calls.push_back(successfully ? "finished" : "finished badly");
        held.reset();
    }
    void audioPlayerDecodeErrorDidOccur(media::AudioPlayer&, const fnd::Error& error) override {
        calls.push_back("decode error " + std::to_string(error.code));
        held.reset();
    }
    std::vector<std::string> calls;
    std::shared_ptr<media::AudioPlayer> held;
};

// Clears the player's class-wide test state on both sides of a test, and the log only before it,
// which is enough for the log to start empty. Playback is moved by advancing the loop's clock, so
// no test waits in real time.
class AudioPlayerTest : public ::testing::Test {
protected:
    AudioPlayerTest() {
        media::AudioPlayer::resetForTesting();
        media::MediaLog::shared().clear();
    }
    ~AudioPlayerTest() override { media::AudioPlayer::resetForTesting(); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = fnd::temporaryDirectory() + "/" + name;
        EXPECT_TRUE(fnd::writeDataToFile(std::string_view(bytes), path, fnd::Atomically::Yes));
        return path;
    }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
};

TEST_F(AudioPlayerTest, OnlyAReadableFileWithMp3FramesLoads) {
    struct Case {
        const char* what;
        std::string path;
        bool loads;
    };
    // The files are written while the table is built, each under its own name, so that all of them
    // are in place together when the loop starts.
    const Case cases[] = {
        {"mp3", write("a.mp3", mp3Frames(3)), true},
        {"text", write("b.mp3", "not a sound"), false},
        {"empty", write("c.mp3", ""), false},
        {"missing", fnd::temporaryDirectory() + "/none.mp3", false},
    };
    for (const Case& c : cases) {
        fnd::Error error;
        const auto player = media::AudioPlayer::createWithContentsOfFile(c.path, &error);
        EXPECT_EQ(player != nullptr, c.loads) << c.what;
        if (!c.loads) {
            EXPECT_NE(error.code, 0) << c.what;
        }
    }
}

TEST_F(AudioPlayerTest, APlayerPlaysForTheFilesDurationThenTellsItsDelegateWhichMayReleaseIt) {
    auto delegate = std::make_shared<PlayerRecorder>();
    auto player = media::AudioPlayer::createWithContentsOfFile(write("a.mp3", mp3Frames(50)));
    ASSERT_TRUE(player);
    // 50 frames × 36 ms = 1.8 s.
    EXPECT_NEAR(player->duration(), 1.8, 1e-9);
    player->setDelegate(delegate);
    player->setVolume(1.0f);
    EXPECT_TRUE(player->prepareToPlay());
    EXPECT_TRUE(player->play());
    // The weak pointer has to be taken before the move, which leaves `player` null. From here on
    // the test reaches the player only through `weak`, and the delegate holds the test's one
    // strong reference.
    std::weak_ptr<media::AudioPlayer> weak = player;
    delegate->held = std::move(player);

    // 1.7 s is just short of the end at 1.8 s; the 0.2 s that follow bring the clock to 1.9 s,
    // past it.
    loop.advance(1.7);
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(weak.lock()->isPlaying());
    EXPECT_TRUE(delegate->calls.empty());
    loop.advance(0.2);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"finished"}));
    // Expired means that nothing else, such as a pending timer, still owned the player once the
    // delegate let go.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(media::MediaLog::shared().lines("audioPlayer"),
              (std::vector<std::string>{"init a.mp3", "volume 1.00", "prepare", "play a.mp3", "finish"}));
}

// Ten frames last 0.36 s, so each advance of 2 s goes far past the end. `held` is never set here,
// so the player survives its callbacks and can be played again.
TEST_F(AudioPlayerTest, AStoppedPlayerReportsNothingAndAScriptedFailureIsReportedOnceInsteadOfTheEnd) {
    auto delegate = std::make_shared<PlayerRecorder>();
    auto player = media::AudioPlayer::createWithContentsOfFile(write("a.mp3", mp3Frames(10)));
    ASSERT_TRUE(player);
    player->setDelegate(delegate);
    player->play();
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    // An end still scheduled from before the stop would be reported during this advance.
    loop.advance(2);
    EXPECT_TRUE(delegate->calls.empty());

    // The failure is scripted before play() and takes the place of the end: one call is recorded,
    // not two.
    media::AudioPlayer::scriptNextDecodeError(-50);
    player->play();
    loop.advance(2);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"decode error -50"}));
    EXPECT_FALSE(player->isPlaying());

    // The script was used up: the next play ends normally.
    player->play();
    loop.advance(2);
    // The calls are never cleared, so the list holds the earlier failure as well as the normal
    // end.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"decode error -50", "finished"}));
}

}  // namespace
