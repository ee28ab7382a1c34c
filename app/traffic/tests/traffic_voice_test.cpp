// The shared voice player with the scripted synthesiser and the backend's
// recordings: handing the sound from caller to caller, the callbacks each
// root hears, and when.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/traffic/tests/traffic_fixture.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "app/video/VideoScreens.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"
#include "platform/sdk/speech/SpeechUtility.h"

namespace {

using Player = TrafficPublicVoicePlayer;
using Status = TrafficPublicVoicePlayer::Status;
using Type = TrafficPublicVoicePlayer::ContentType;
using Caller = TrafficPublicVoicePlayer::Caller;

// The end of this recording has to fall within the 3.5 seconds that the address test lets pass
// once it has arrived.
constexpr const char* kRecording = "http://upload.traffic.quvimarsk.test/files/audio/report-3s.mp3";
constexpr const char* kBrokenRecording = "http://upload.traffic.quvimarsk.test/files/audio/broken.mp3";

using Calls = std::vector<std::string>;

// A caller of the player: writes each callback it hears, with its name.
class VoiceRoot : public base::Object {
public:
    // Roots made with the same `calls` write into one log, so a test sees the order of callbacks
    // across roots, as in "broadcast start" followed by "list start".
    VoiceRoot(std::string name, std::shared_ptr<Calls> calls) : name_(std::move(name)), calls_(std::move(calls)) {}
    void stopped() { calls_->push_back(name_ + " stop"); }
    void completed() { calls_->push_back(name_ + " complete"); }
    void started() { calls_->push_back(name_ + " start"); }
    void cancelled() { calls_->push_back(name_ + " cancel"); }

private:
    std::string name_;
    // Shared ownership lets the log outlive a root, which is how the silence of a destroyed root
    // can be checked.
    std::shared_ptr<Calls> calls_;
};

// A root that answers only start and complete.
class QuietRoot : public base::Object {
public:
    void started() { ++starts; }
    int starts = 0;
};

// The roots, the log and the player are members, while the synthesiser is fetched from its shared
// instance whenever it is needed.
class VoicePlayerTest : public traffic_test::TrafficScreenTest {
protected:
    void SetUp() override {
        traffic_test::TrafficScreenTest::SetUp();
        // The speech utility is made before the player is fetched, so it is there by the time a
        // test starts the first text.
        sdk::SpeechUtility::createUtility("appid=test,timeout=20000");
        registerVideoScreens();
        player = Player::getInstance();
    }

    void resetState() override {
        traffic_test::TrafficScreenTest::resetState();
        // The player, the synthesiser and the utility are shared by the whole process. Without
        // these resets a bound callback, a status or a running text would leak into the next test.
        Player::resetForTesting();
        sdk::SpeechSynthesizer::destroy();
        sdk::SpeechUtility::destroy();
    }

    void bindAll() const {
        // The order is stop, complete, start, cancel. The four methods have the same type, so two
        // swapped arguments would still compile. The methods are bound without a root; the root
        // comes with each start, so one binding serves both `broadcast` and `list`.
        player->bindingStopMethods(&VoiceRoot::stopped, &VoiceRoot::completed, &VoiceRoot::started,
                                   &VoiceRoot::cancelled);
    }

    // Speaks a text for `seconds` on the main clock for the root.
    void speak(const std::string& text, double seconds, std::int64_t caller, const std::shared_ptr<VoiceRoot>& root) const {
        // The duration applies to the next text, so it has to be set before the player starts one.
        synthesizer()->setNextDuration(seconds);
        player->startPlayVoiceWS(text, Type::Speech, caller, root);
    }

    static std::shared_ptr<sdk::SpeechSynthesizer> synthesizer() { return sdk::SpeechSynthesizer::sharedInstance(); }

    std::shared_ptr<media::MoviePlayerController> moviePlayer() const {
        // The player has no video controller until an address is played, and the cast then yields
        // null, so callers can poll this from the start.
        auto holder = std::dynamic_pointer_cast<media::MoviePlayerViewController>(player->VideoController());
        return holder ? holder->moviePlayer() : nullptr;
    }

    // The recording is in once every byte has arrived.
    bool recordingArrived() {
        return loop.runUntil([&] {
            auto movie = moviePlayer();
            // The duration must be above 0 first: before anything has loaded, 0 >= 0 would make an
            // empty movie look complete.
            return movie && movie->duration() > 0 && movie->playableDuration() >= movie->duration() &&
                   movie->isPreparedToPlay();
        });
    }

    std::vector<std::string> synthesizerCalls() const {
        // Only starts and stops are kept from the log, in order, so a test can tell what the
        // player asked of the synthesiser from what it told the root.
        std::vector<std::string> names;
        for (const auto& event : sdk::StandInLog::shared().events("speech")) {
            if (event.name == "startSpeaking") names.push_back("speak " + *event.details.findString("text"));
            if (event.name == "stopSpeaking") names.push_back("stop");
        }
        return names;
    }

    std::shared_ptr<Player> player;
    // Must stay above the two roots: members are initialised in the order they are declared, and
    // both roots copy this pointer.
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    std::shared_ptr<VoiceRoot> broadcast = std::make_shared<VoiceRoot>("broadcast", calls);
    std::shared_ptr<VoiceRoot> list = std::make_shared<VoiceRoot>("list", calls);
};

}  // namespace

TEST_F(VoicePlayerTest, TheSynthesiserSpeaksWithTheVoiceXiaoyanAndTheEndCompletes) {
    bindAll();
    speak("前方拥堵", 2, Caller::Broadcast, broadcast);
    EXPECT_TRUE(calls->empty()) << "callbacks come on a later turn";
    loop.runUntilIdle();
    EXPECT_EQ(*calls, (Calls{"broadcast start"}));
    EXPECT_EQ(player->currentStatus(), Status::Playing);
    EXPECT_EQ(synthesizer()->parameterForKey(std::string(sdk::kSpeechParamVoiceName)), "xiaoyan");
    // The text lasts 2 seconds, so 2.5 carry the clock past its end.
    loop.advance(2.5);
    EXPECT_EQ(*calls, (Calls{"broadcast start", "broadcast complete"}));
    EXPECT_EQ(player->currentStatus(), Status::Completed);
    EXPECT_EQ(player->playContentU(), "前方拥堵");
}

TEST_F(VoicePlayerTest, ASecondTextWaitsForTheCancellationAndTheFirstNeverCompletes) {
    bindAll();
    speak("第一条", 5, Caller::Broadcast, broadcast);
    loop.runUntilIdle();
    speak("第二条", 2, Caller::Broadcast, broadcast);
    // Asked before the loop runs again: the stop has gone out at once, but the second text is held
    // until the synthesiser reports the end of the first.
    EXPECT_EQ(synthesizerCalls(), (std::vector<std::string>{"speak 第一条", "stop"}))
        << "the second waits for the first to end";
    loop.runUntilIdle();
    EXPECT_EQ(synthesizerCalls(), (std::vector<std::string>{"speak 第一条", "stop", "speak 第二条"}));
    EXPECT_EQ(*calls, (Calls{"broadcast start", "broadcast start"}));
    // Six seconds outlast both the 5 of the first text and the 2 of the second, so a late
    // completion of the first would show up as another entry.
    loop.advance(6);
    EXPECT_EQ(*calls, (Calls{"broadcast start", "broadcast start", "broadcast complete"}));
    EXPECT_EQ(synthesizer()->text(), "第二条");
}

TEST_F(VoicePlayerTest, AnAddressWhileSpeakingStopsTheSpeechSilentlyAndPlaysToTheEnd) {
    bindAll();
    speak("前方拥堵", 10, Caller::Broadcast, broadcast);
    loop.runUntilIdle();
    player->startPlayVoiceWS(kRecording, Type::Address, Caller::List, list);
    EXPECT_EQ(player->currentType(), Type::Address);
    EXPECT_EQ(player->getOldPlayClass(), Caller::List);
    EXPECT_EQ(player->VideoController()->className(), "MPMoviePlayerNewViewController");
    // Playing time is counted only after the data is in; advancing the clock earlier could run out
    // before the recording had begun.
    ASSERT_TRUE(recordingArrived());
    // The broadcast hears neither stop nor cancel when its text gives way to an address; the
    // list's start comes next in the log.
    EXPECT_EQ(*calls, (Calls{"broadcast start", "list start"}));
    EXPECT_EQ(player->currentStatus(), Status::Playing);
    loop.advance(3.5);
    loop.runUntilIdle();
    EXPECT_EQ(*calls, (Calls{"broadcast start", "list start", "list complete"}));
    EXPECT_EQ(player->currentStatus(), Status::Completed);
    EXPECT_EQ(synthesizerCalls(), (std::vector<std::string>{"speak 前方拥堵", "stop"}));
}

TEST_F(VoicePlayerTest, ARecordingThatCannotBePlayedEndsWithStop) {
    bindAll();
    player->startPlayVoiceWS(kBrokenRecording, Type::Address, Caller::Detail, list);
    // Waits for the first callback rather than a fixed time. The idle run after it then brings out
    // any second callback, so a start or complete beside the stop would be noticed.
    ASSERT_TRUE(loop.runUntil([&] { return !calls->empty(); }));
    loop.runUntilIdle();
    EXPECT_EQ(*calls, (Calls{"list stop"}));
    EXPECT_EQ(player->currentStatus(), Status::Stopped);
}

TEST_F(VoicePlayerTest, StoppingQuietlyWhileNothingPlaysChangesNothing) {
    bindAll();
    player->stopPlayVoice();
    loop.runUntilIdle();
    EXPECT_EQ(player->currentStatus(), Status::Stopped);
    // With nothing playing, the stop is not even passed on to the synthesiser.
    EXPECT_TRUE(synthesizerCalls().empty());
    EXPECT_TRUE(calls->empty());

    // While a text plays it stops, and nobody hears of it.
    speak("前方拥堵", 5, Caller::List, list);
    loop.runUntilIdle();
    player->stopPlayVoice();
    // Ten seconds exceed the text's 5, so a completion that had survived the stop would appear by
    // now.
    loop.advance(10);
    EXPECT_EQ(*calls, (Calls{"list start"}));
    EXPECT_EQ(player->currentStatus(), Status::Stopped);
}

TEST_F(VoicePlayerTest, AKindOtherThanTextOrAddressIsKeptButPlaysNothing) {
    bindAll();
    // 7 is neither Speech nor Address. The caller, text and root are recorded as for any start,
    // yet the status stays Stopped and no video controller is made.
    player->startPlayVoiceWS("前方拥堵", 7, Caller::MapMark, list);
    loop.advance(5);
    EXPECT_EQ(player->getOldPlayClass(), Caller::MapMark);
    EXPECT_EQ(player->playContentU(), "前方拥堵");
    EXPECT_EQ(player->currentClass(), list);
    EXPECT_EQ(player->currentStatus(), Status::Stopped);
    EXPECT_EQ(player->VideoController(), nullptr);
    EXPECT_TRUE(synthesizerCalls().empty());
    EXPECT_TRUE(calls->empty());
}

TEST_F(VoicePlayerTest, StoppingAFinishedBroadcastCancelsItOnceOnly) {
    bindAll();
    speak("前方拥堵", 1, Caller::Broadcast, broadcast);
    loop.advance(2);
    // The text of 1 second has already completed after 2, and its root still gets a cancel. The
    // second call below adds none, and the remembered caller reads DetailComment afterwards.
    player->stopOldPlayVoice();
    EXPECT_EQ(*calls, (Calls{"broadcast start", "broadcast complete"})) << "the cancel comes on a later turn";
    loop.runUntilIdle();
    player->stopOldPlayVoice();
    loop.runUntilIdle();
    EXPECT_EQ(*calls, (Calls{"broadcast start", "broadcast complete", "broadcast cancel"}));
    EXPECT_EQ(player->getOldPlayClass(), Caller::DetailComment);
}

TEST_F(VoicePlayerTest, StoppingWhatPlaysTellsTheRootCancelAndNothingElse) {
    bindAll();
    speak("前方拥堵", 5, Caller::Detail, list);
    loop.runUntilIdle();
    // Unlike stopPlayVoice(), which ends a text without a word, this call tells the root cancel.
    // No stop or complete may follow in the 10 seconds after.
    player->stopOldPlayVoice();
    loop.advance(10);
    EXPECT_EQ(*calls, (Calls{"list start", "list cancel"}));
    EXPECT_EQ(player->currentStatus(), Status::Stopped);
}

TEST_F(VoicePlayerTest, AListTakingOverCancelsTheBroadcastUnlessTheBroadcastRebindsItself) {
    struct Case {
        bool mainBool;
        Calls heard;
    };
    for (const Case& c : {Case{false, {"broadcast start", "broadcast cancel"}}, Case{true, {"broadcast start"}}}) {
        SCOPED_TRACE(c.mainBool);
        // The log, the flag and the bindings are shared by both passes, so each pass puts them
        // back to the same start.
        calls->clear();
        player->setMainBool(false);
        bindAll();
        speak("前方拥堵", 5, Caller::Broadcast, broadcast);
        loop.runUntilIdle();
        player->setMainBool(c.mainBool);
        // Nothing new is spoken here. Binding again is itself the takeover: with the flag false it
        // cancels the running broadcast, with true the broadcast goes on unheard of.
        bindAll();
        loop.runUntilIdle();
        EXPECT_EQ(*calls, c.heard);
        // The quiet stop ends the text still running in the second case without adding a callback
        // to the log.
        player->stopPlayVoice();
        loop.runUntilIdle();
    }
}

TEST_F(VoicePlayerTest, ARootThatHasGoneHearsNothingAndOnlyAnsweredCallbacksAreSent) {
    bindAll();
    auto gone = std::make_shared<VoiceRoot>("gone", calls);
    speak("前方拥堵", 1, Caller::List, gone);
    // Drops the one reference the test holds before the start callback is due. Were the player to
    // keep the root alive, "gone start" would land in the log, which outlives the root.
    gone.reset();
    loop.advance(2);
    EXPECT_TRUE(calls->empty());

    // A root of another class answers none of these callbacks.
    auto quiet = std::make_shared<QuietRoot>();
    // Empty entries are allowed, and only the start is bound. speak() takes a VoiceRoot, so the
    // player is called directly for this root.
    player->bindingStopMethods({}, {}, &QuietRoot::started, {});
    player->startPlayVoiceWS("路况", Type::Speech, Caller::List, quiet);
    loop.advance(2);
    EXPECT_EQ(quiet->starts, 1);
    bindAll();
    player->startPlayVoiceWS("路况", Type::Speech, Caller::List, quiet);
    loop.advance(2);
    // The methods bound now belong to VoiceRoot, so the player has to notice that this root is of
    // another class and leave them uncalled; the count stays at 1.
    EXPECT_EQ(quiet->starts, 1);
    EXPECT_TRUE(calls->empty());

    // After setVoiceDelete nothing is delivered until the next start.
    speak("前方拥堵", 5, Caller::List, list);
    loop.runUntilIdle();
    player->setVoiceDelete();
    // This would normally send the root a cancel, so its absence from the log shows that
    // setVoiceDelete() cut the root off.
    player->stopOldPlayVoice();
    loop.advance(10);
    EXPECT_EQ(*calls, (Calls{"list start"}));
}

TEST_F(VoicePlayerTest, SpeechThatFailsDoesNotHoldUpTheNextText) {
    bindAll();
    synthesizer()->setNextErrorCode(10114);
    speak("前方拥堵", 1, Caller::Broadcast, broadcast);
    loop.advance(2);
    // The start is still heard although the text fails, and neither stop nor cancel follows it.
    EXPECT_EQ(*calls, (Calls{"broadcast start"})) << "a failed text completes nothing";
    EXPECT_EQ(player->currentStatus(), Status::Stopped);
    // A player still waiting for the failed text to end would hold this one back for good.
    speak("下一条", 1, Caller::Broadcast, broadcast);
    loop.advance(2);
    EXPECT_EQ(*calls, (Calls{"broadcast start", "broadcast start", "broadcast complete"}));
}

TEST_F(VoicePlayerTest, PauseAndResumeFollowTheSynthesiserWithoutTellingTheRoot) {
    bindAll();
    speak("前方拥堵", 2, Caller::Broadcast, broadcast);
    loop.runUntilIdle();
    // The pause goes to the synthesiser, not through the player, so the player can know of it only
    // from what the synthesiser reports.
    synthesizer()->pauseSpeaking();
    loop.runUntilIdle();
    EXPECT_EQ(player->currentStatus(), Status::Paused);
    // Five seconds would have ended the text of 2 had it not been paused.
    loop.advance(5);
    EXPECT_EQ(*calls, (Calls{"broadcast start"})) << "a paused text does not end";
    synthesizer()->resumeSpeaking();
    loop.runUntilIdle();
    EXPECT_EQ(player->currentStatus(), Status::Playing);
    loop.advance(3);
    EXPECT_EQ(*calls, (Calls{"broadcast start", "broadcast complete"}));
    EXPECT_EQ(player->currentStatus(), Status::Completed);
}
