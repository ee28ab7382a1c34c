// The shared radio player.

#include <gtest/gtest.h>

#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/players/PublicPlayRadioClass.h"
#include "app/video/tests/video_fixture.h"
#include "platform/media/MoviePlayerController.h"

namespace {

// A screen that started the radio and counts its callbacks.
class RadioScreen : public base::Object {
public:
    void Radio_PlayStart() { ++starts; }
    void Radio_PlayComplete() { ++completes; }
    int starts = 0;
    int completes = 0;
};

class RadioPlayerTest : public video_test::VideoTest {
protected:
    // The screen and its callbacks are bound before the start, so that a stream that gets ready
    // quickly finds them in place. The complete callback is the first argument of the binding and
    // the start callback the second; both have the same signature, so swapping them would still
    // compile.
    void startFrom(const std::shared_ptr<RadioScreen>& screen, const std::string& path) {
        radio->setCurrentOprateClass(screen);
        radio->bindingCompleteMethods(PublicPlayRadioClass::selector(&RadioScreen::Radio_PlayComplete),
                                      PublicPlayRadioClass::selector(&RadioScreen::Radio_PlayStart));
        radio->startPlayRadioWS(stream(path));
    }
    // Both pointers are followed without a check, so this is for use after startFrom has given the
    // radio a stream.
    media::MoviePlayerController& player() { return *radio->VideoController()->moviePlayer(); }

    // The member is set after the base constructor and released before the base destructor, which
    // then resets the shared player.
    std::shared_ptr<PublicPlayRadioClass> radio = PublicPlayRadioClass::getInstance();
};

}  // namespace

TEST_F(RadioPlayerTest, ItPlaysThroughAScreenItNeverShowsInThePlaybackCategory) {
    EXPECT_EQ(PublicPlayRadioClass::getInstance(), radio) << "one shared player";
    EXPECT_EQ(media::AudioSession::sharedInstance().category(), media::kAudioSessionCategoryPlayback);
    EXPECT_TRUE(media::AudioSession::sharedInstance().isActive());
    auto screen = std::make_shared<RadioScreen>();
    startFrom(screen, "/fm00001/live.m3u8");
    ASSERT_TRUE(loop.runUntil([&] { return screen->starts == 1; }));
    EXPECT_EQ(radio->currentStatus(), PublicPlayRadioClass::kPlaying);
    EXPECT_EQ(player().playbackState(), media::MoviePlaybackState::Playing);
    // The movie plays although the controller's view has not been loaded, so asking for that view
    // anywhere in the radio would break this.
    EXPECT_FALSE(radio->VideoController()->isViewLoaded());
}

TEST_F(RadioPlayerTest, ASecondStartReplacesTheFirstStream) {
    auto screen = std::make_shared<RadioScreen>();
    startFrom(screen, "/fm00001/live.m3u8");
    // The second start comes before the loop has run, so the first address has had no chance to
    // report that it is ready.
    startFrom(screen, "/fm00002/live.m3u8");
    ASSERT_TRUE(loop.runUntil([&] { return screen->starts >= 1; }));
    loop.settle();
    EXPECT_EQ(player().contentURL()->absoluteString(), stream("/fm00002/live.m3u8"));
    EXPECT_EQ(screen->starts, 1) << "only the second address became ready";
}

TEST_F(RadioPlayerTest, TheStatusFollowsTheEndAStopAndAnError) {
    auto screen = std::make_shared<RadioScreen>();
    startFrom(screen, "/files/voice.mp3");
    // The length has to be known as well, because the next step moves the clock 4 seconds to pass
    // the end of the file.
    ASSERT_TRUE(loop.runUntil([&] { return screen->starts == 1 && player().duration() > 0; }));
    loop.advance(4);
    ASSERT_TRUE(loop.runUntil([&] { return screen->completes == 1; }));
    EXPECT_EQ(radio->currentStatus(), PublicPlayRadioClass::kEnded);

    radio->stopPlayRadio();
    EXPECT_EQ(radio->currentStatus(), PublicPlayRadioClass::kStopped);

    startFrom(screen, "/missing.mp3");
    // The count stood at 1 after the natural end, so 2 means the address that failed to load
    // called the complete callback too.
    ASSERT_TRUE(loop.runUntil([&] { return screen->completes == 2; }));
    EXPECT_EQ(radio->currentStatus(), PublicPlayRadioClass::kStopped) << "an error counts as stopped";
}

TEST_F(RadioPlayerTest, AUsersExitChangesNothingAndCallsNothing) {
    auto screen = std::make_shared<RadioScreen>();
    startFrom(screen, "/fm00001/live.m3u8");
    ASSERT_TRUE(loop.runUntil([&] { return screen->starts == 1; }));
    player().userExited();
    loop.settle();
    EXPECT_EQ(radio->currentStatus(), PublicPlayRadioClass::kPlaying);
    EXPECT_EQ(screen->completes, 0);
}

TEST_F(RadioPlayerTest, CallbacksReachOnlyTheCurrentScreen) {
    auto first = std::make_shared<RadioScreen>();
    startFrom(first, "/files/voice.mp3");
    // The screen leaves before the stream is ready: it clears itself.
    radio->setCurrentOprateClass({});
    // With no screen set there is no callback to wait for, so the player's own prepared state
    // tells when the start would have been reported.
    ASSERT_TRUE(loop.runUntil([&] { return player().isPreparedToPlay(); }));
    loop.settle();
    EXPECT_EQ(first->starts, 0);

    // Another screen takes over; the first one, gone, hears nothing more.
    auto second = std::make_shared<RadioScreen>();
    startFrom(second, "/files/voice.mp3");
    std::weak_ptr<RadioScreen> gone = first;
    // This drops the test's own reference. If the radio kept a strong one to its former screen,
    // the weak pointer below would not expire.
    first.reset();
    ASSERT_TRUE(loop.runUntil([&] { return second->starts == 1; }));
    EXPECT_TRUE(gone.expired());
}
