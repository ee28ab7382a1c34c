// The simple movie screens: the news detail's player and the kit's movie
// screens with their overlay; and the screen table's makers.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/players/NewMoviePlayerController.h"
#include "app/video/players/VekTaCuteMovieViewControllerViewController.h"
#include "app/video/players/VekTaMovieViewController.h"
#include "app/video/screens/PZLiveMainViewController.h"
#include "app/video/tests/video_fixture.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/net/URL.h"
#include "platform/render/Renderer.h"
#include "platform/ui/app/Application.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"

namespace {

// Plays media from the test server in the news player, the kit's movie screens with their overlay
// and the player made by the screen table, and checks their layout, turns, controls, errors and
// closing. SetUp puts a plain root in the window; tests that present a player do so from it, and
// root's presentedViewController then shows whether the player has gone. Preparing a movie needs
// the loop to run, while animations and the hiding of the bars need the clock to move, so tests
// wait for the first and advance through the second. The device, the application and the
// notification centre are shared objects, so a change to them reaches each screen alive in the
// test.
class MovieScreensTest : public video_test::VideoTest {
protected:
    // The base class sets up first, as this step already uses the fixture's window.
    void SetUp() override {
        VideoTest::SetUp();
        root = ui::ViewController::create();
        window->setRootViewController(root);
    }

    std::shared_ptr<ui::ViewController> root;
};

// The screen that presents a kit movie screen and dismisses it when asked.
class Presenter : public VekTaMovieViewControllerDelegate {
public:
    // Back in the overlay ends here: the delegate carries out the dismissal, and the count shows
    // that it was asked exactly once.
    void moviePlayerWillClose(VekTaMovieViewController& player) override {
        ++closes;
        player.dismissViewControllerAnimated(ui::Animated::Yes);
    }
    // Tests wait for this count to reach 1 as the sign that the movie is ready and the overlay
    // unlocked.
    void mediaIsPreparedToPlay(VekTaMovieViewController&) override { ++prepared; }
    int closes = 0;
    int prepared = 0;
};

}  // namespace

TEST_F(MovieScreensTest, TheNewsPlayerClosesItselfAtAnyEndOfPlayback) {
    // Three ways for playback to end: the clip runs out, the user taps Done, or the file cannot be
    // loaded.
    const struct {
        const char* path;
        bool done;
    } cases[] = {{"/files/clip.mp4", false}, {"/files/clip.mp4", true}, {"/missing.mp4", false}};
    for (const auto& c : cases) {
        auto screen = NewMoviePlayerController::initWithUrl(stream(c.path));
        screen->playMovie();
        EXPECT_TRUE(screen->isViewLoaded()) << "playMovie loads the view";
        EXPECT_TRUE(screen->waitingIndicator()->isAnimating());
        root->presentViewController(screen, ui::Animated::Yes);
        loop.advance(0.5);
        // Kept in a local because the screen lets go of its player when it closes, and that
        // release is what the wait further down looks for.
        const auto player = screen->moviePlayer();
        // A missing file may already have failed and closed the screen by
        // now, depending on when its reply came over the network.
        if (player || std::string_view(c.path) != "/missing.mp4") {
            EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
            ASSERT_TRUE(player);
            EXPECT_EQ(player->controlStyle(), media::MovieControlStyle::Fullscreen);
        }
        if (c.done) {
            // Done is tapped only after preparation, so this case ends a movie that was ready to
            // play and not one still loading.
            ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
            EXPECT_FALSE(screen->waitingIndicator()->isAnimating());
            ASSERT_TRUE(ui::TouchDriver::tap(*player->view()->doneControl()));
        } else {
            // Ends when the clip is ready or when the screen has already dropped its player, as
            // with the missing file. The order of the two tests matters: player may be null here,
            // and then the first one is true and keeps it from being dereferenced.
            ASSERT_TRUE(loop.runUntil([&] { return !screen->moviePlayer() || player->isPreparedToPlay(); }));
            loop.advance(4);
        }
        ASSERT_TRUE(loop.runUntil([&] { return !screen->moviePlayer(); })) << c.path;
        // The player is released before the dismissal has finished its animation, so the clock
        // moves on before root is checked.
        loop.advance(1);
        EXPECT_EQ(root->presentedViewController(), nullptr) << c.path;
        // The screen hid the status bar while it was up and has to give it back, upright, when it
        // goes.
        EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
        EXPECT_EQ(ui::Application::shared().statusBarOrientation(), ui::InterfaceOrientation::Portrait);
    }
}

// A turn lays the news player out again: a landscape turn rotates the view a
// quarter turn (on the tall phone with its bounds swapped) and gives the
// movie the swapped window; a portrait turn gives the movie the view's frame.
TEST_F(MovieScreensTest, TheNewsPlayerLaysItselfOutAgainAtATurn) {
    // Turns one player to landscape and back on the current device and compares the results with
    // the given rectangles. The device has to be chosen before the call; the phone text serves
    // only the failure messages.
    const auto check = [&](const char* phone, ui::Rect landscapeBounds, ui::Rect landscapeMovie,
                           ui::Rect portraitFrame) {
        auto screen = NewMoviePlayerController::initWithUrl(stream("/files/clip.mp4"));
        screen->playMovie();
        // Hides the fixture's root: here it is the player's own view, and the screen is never
        // presented.
        auto root = screen->view();
        auto movie = screen->moviePlayer()->view();
        // Centres are compared with a tolerance, since positions worked out through a rotation
        // carry rounding errors.
        const auto centredOnMovie = [&] {
            const ui::Point a = screen->waitingIndicator()->center(), b = movie->center();
            return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
        };

        // Asking is what lays the view out: the method answers whether the turn is allowed and
        // also turns the view, so the checks below depend on this call.
        EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight));
        // In a rotation matrix b is the sine of the angle, so it is 1 after a quarter turn and 0
        // when upright.
        EXPECT_NEAR(root->transform().b, 1, 1e-9) << phone << ": a quarter turn";
        EXPECT_EQ(root->bounds(), landscapeBounds) << phone;
        EXPECT_EQ(movie->frame(), landscapeMovie) << phone << ": the window's bounds swapped";
        EXPECT_TRUE(centredOnMovie()) << phone;
        EXPECT_EQ(ui::Application::shared().statusBarOrientation(), ui::InterfaceOrientation::LandscapeRight);
        EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());

        EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
        // The frame is derived from bounds, centre and transform, so its parts are compared with a
        // tolerance and not for equality.
        const ui::Rect frame = root->frame();
        EXPECT_NEAR(frame.origin.x, portraitFrame.origin.x, 1e-9) << phone;
        EXPECT_NEAR(frame.origin.y, portraitFrame.origin.y, 1e-9) << phone;
        EXPECT_NEAR(frame.size.width, portraitFrame.size.width, 1e-9) << phone;
        EXPECT_NEAR(frame.size.height, portraitFrame.size.height, 1e-9) << phone;
        EXPECT_EQ(movie->frame(), root->frame()) << phone << ": the movie follows the view's frame";
        EXPECT_TRUE(centredOnMovie()) << phone;
    };
    // The tall phone turns back to upright; the 3.5-inch one keeps its turn,
    // its frame the turned bounds around the window's centre.
    check("4-inch", ui::Rect(0, 0, 568, 320), ui::Rect(0, 0, 568, 320), ui::Rect(0, 0, 320, 568));
    // The first check ran on the fixture's own device, the tall phone; the second needs the short
    // one before its player is made.
    useDevice(ui::DeviceProfile::iPhone35Inch());
    // The window is 320 by 480 with its centre at (160, 240). The bounds stay 320 by 480, and a
    // quarter turn makes the frame 480 by 320 around that centre: x is 160 - 240 = -80 and y is
    // 240 - 160 = 80.
    check("3.5-inch", ui::Rect(0, 0, 320, 480), ui::Rect(0, 0, 480, 320), ui::Rect(-80, 80, 480, 320));
}

// On the tall phone the news player follows the device's turns (face up and
// the like are no turn); elsewhere it leaves them to the rotation answers.
TEST_F(MovieScreensTest, TheNewsPlayerOnTheTallPhoneFollowsTheDeviceButNotFaceUp) {
    auto& device = ui::Device::currentDevice();
    // Sets the orientation first and then posts the notification by hand, so a listener that reads
    // the device when told finds the new value.
    const auto turn = [&](ui::DeviceOrientation orientation) {
        device.setOrientation(orientation);
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            NewMoviePlayerController::kDeviceOrientationDidChangeNotification);
        loop.advance(0.5);
    };
    auto screen = NewMoviePlayerController::initWithUrl(stream("/files/clip.mp4"));
    screen->playMovie();
    auto root = screen->view();
    // The value stays 0 until the first turn; after that it is 3 for LandscapeLeft and 1 for
    // Portrait.
    EXPECT_EQ(screen->currentOrientation(), 0);

    turn(ui::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(screen->currentOrientation(), 3);
    EXPECT_NEAR(root->transform().b, 1, 1e-9) << "a quarter turn";
    EXPECT_EQ(root->bounds(), ui::Rect(0, 0, 568, 320));
    turn(ui::DeviceOrientation::FaceUp);
    // The device now reports FaceUp, but the screen keeps the last real turn, and its view stays
    // rotated with it.
    EXPECT_EQ(screen->currentOrientation(), 3) << "face up is no turn";
    EXPECT_NEAR(root->transform().b, 1, 1e-9);
    turn(ui::DeviceOrientation::Portrait);
    EXPECT_EQ(screen->currentOrientation(), 1);
    EXPECT_NEAR(root->transform().b, 0, 1e-9);
    EXPECT_EQ(root->frame(), ui::Rect(0, 0, 320, 568));

    // Changed before the second player is made, so that player is on the short phone from its
    // start.
    useDevice(ui::DeviceProfile::iPhone35Inch());
    auto shorter = NewMoviePlayerController::initWithUrl(stream("/files/clip.mp4"));
    shorter->playMovie();
    turn(ui::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(shorter->currentOrientation(), 0) << "the 3.5-inch player does not follow the device";
}

TEST_F(MovieScreensTest, APlaybackThatEndsWhileTheScreenIsStillComingUpClosesItOnceItHasAppeared) {
    auto screen = NewMoviePlayerController::initWithUrl(stream("/files/clip.mp4"));
    screen->playMovie();
    root->presentViewController(screen, ui::Animated::Yes);
    const auto player = screen->moviePlayer();
    // Only the loop runs here, not the clock, so the movie gets ready while the presentation's
    // animation is still at its beginning.
    ASSERT_TRUE(loop.runUntil([&] { return player->isPreparedToPlay(); }));
    ASSERT_TRUE(screen->isBeingPresented()) << "the clock has not moved: the screen is still coming up";
    ASSERT_TRUE(ui::TouchDriver::tap(*player->view()->doneControl()));
    // This second has to cover both the rest of the presentation and the dismissal that follows
    // it.
    loop.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr) << "a dismissal refused during the presentation is not lost";
}

TEST_F(MovieScreensTest, TheKitScreenUnlocksItsOverlayWhenPreparedAndHidesItsBarsTenSecondsLater) {
    auto presenter = std::make_shared<Presenter>();
    auto screen = VekTaCuteMovieViewControllerViewController::create();
    // Set before the screen is presented, so the view comes up in its full-screen form.
    screen->setBNeedFullScreen(true);
    screen->setDelegate(presenter);
    root->presentViewController(screen, ui::Animated::Yes);
    screen->playStreamingMovieForM3u8(stream("/vod/master.m3u8"));
    screen->moviePlayerController()->play();
    auto overlay = screen->overlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isUILocked());
    EXPECT_EQ(screen->view()->bounds(), ui::Rect(0, 0, 568, 320)) << "turned to landscape";

    // Locked until the movie is prepared: a touch does nothing.
    overlay->hideAllBars(true);
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, 300)));
    EXPECT_TRUE(overlay->naviBar()->isHidden());

    ASSERT_TRUE(loop.runUntil([&] { return presenter->prepared == 1; }));
    EXPECT_FALSE(overlay->isUILocked());
    EXPECT_FALSE(overlay->toolBar()->isHidden());
    EXPECT_FALSE(screen->spinner()->isAnimating());
    // 9.5 and 0.6 seconds make 10.1, so the two checks stand just before and just after the
    // ten-second limit. The wait for preparation did not use up any of that time.
    loop.advance(9.5);
    EXPECT_FALSE(overlay->toolBar()->isHidden());
    loop.advance(0.6);
    EXPECT_TRUE(overlay->toolBar()->isHidden());
    EXPECT_TRUE(overlay->naviBar()->isHidden());

    // A touch shows both and starts the ten seconds again; another hides them.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(160, 300)));
    EXPECT_FALSE(overlay->naviBar()->isHidden());
    // Half a second is far from ten, so it must be the second tap that hides the bars and not the
    // timer.
    loop.advance(0.5);
    ASSERT_TRUE(ui::TouchDriver::tap(ui::Point(100, 200)));
    EXPECT_TRUE(overlay->naviBar()->isHidden());

    // Back asks the presenter to close the screen.
    overlay->goBack(*ui::Button::create());
    loop.advance(1);
    EXPECT_EQ(presenter->closes, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(MovieScreensTest, MutingSetsTheVolumeToNothingAndUnmutingRestoresTheLastChosen) {
    auto screen = VekTaCuteMovieViewControllerViewController::create();
    root->presentViewController(screen, ui::Animated::No);
    screen->playStreamingMovieForMp4(stream("/files/clip.mp4"));
    auto overlay = screen->overlay();
    ASSERT_TRUE(overlay && overlay->slider());
    EXPECT_DOUBLE_EQ(overlay->slider()->value(), 0.5) << "the slider starts at the system volume";
    auto& music = media::MusicPlayerController::applicationMusicPlayer();

    // Setting the value and then calling the action by hand stands in for a drag of the slider.
    overlay->slider()->setValue(0.7);
    overlay->slideValueChanged(*overlay->slider());
    // The volume is a float, and 0.7 has no exact binary form, hence the float comparison with
    // 0.7f.
    EXPECT_FLOAT_EQ(music.volume(), 0.7f);
    auto mute = ui::query::find<ui::Button>(overlay->view(), "overlay.mute");
    ASSERT_TRUE(mute);
    overlay->toggleSoundState(*mute);
    EXPECT_FLOAT_EQ(music.volume(), 0);
    EXPECT_TRUE(mute->isSelected());
    // The music player's volume is 0 by now, so the 0.7 must come from a value remembered before
    // muting.
    overlay->toggleSoundState(*mute);
    EXPECT_FLOAT_EQ(music.volume(), 0.7f);

    // Play and pause through the overlay; a pause nobody asked for is undone.
    ASSERT_TRUE(loop.runUntil([&] { return screen->moviePlayerController()->isPreparedToPlay(); }));
    auto play = ui::query::find<ui::Button>(overlay->view(), "overlay.play");
    // The movie is already playing once it is prepared, so the first toggle pauses it and the
    // second starts it again.
    overlay->playButtonToggle(*play);
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_EQ(screen->moviePlayerController()->playbackState(), media::MoviePlaybackState::Paused);
    overlay->playButtonToggle(*play);
    EXPECT_TRUE(screen->isPlaying());
    // This pauses the player without telling the screen, whose isPlaying() remains true, so the
    // screen starts playback again. The pause through the overlay held because it had made
    // isPlaying() false.
    screen->moviePlayerController()->pause();
    EXPECT_EQ(screen->moviePlayerController()->playbackState(), media::MoviePlaybackState::Playing);

    // Each call switches the scaling: the first fills the screen, the second fits the picture
    // inside it again.
    overlay->fullScreen(*ui::Button::create());
    EXPECT_EQ(screen->moviePlayerController()->scalingMode(), media::MovieScalingMode::AspectFill);
    overlay->fullScreen(*ui::Button::create());
    EXPECT_EQ(screen->moviePlayerController()->scalingMode(), media::MovieScalingMode::AspectFit);
}

// The headset's and the lock screen's play and pause reach the player while
// the screen is on show; other commands change nothing.
TEST_F(MovieScreensTest, RemotePlayAndPauseReachThePlayerWhileTheScreenIsShown) {
    auto screen = VekTaCuteMovieViewControllerViewController::create();
    root->presentViewController(screen, ui::Animated::No);
    screen->playStreamingMovieForMp4(stream("/files/clip.mp4"));
    // The commands are tried only on a prepared movie, so each resulting state comes from the
    // command and not from loading.
    ASSERT_TRUE(loop.runUntil([&] { return screen->moviePlayerController()->isPreparedToPlay(); }));
    auto& application = ui::Application::shared();
    // The screen registers for remote commands by being shown, without any call from the test.
    ASSERT_TRUE(application.isReceivingRemoteControlEvents());
    // Paused from the overlay first, so the screen does not undo a pause.
    screen->pauseMovie();
    const auto& player = screen->moviePlayerController();
    struct Case {
        ui::EventSubtype command;
        media::MoviePlaybackState after;
    };
    // The cases run in order on one player, and each starts from the state the last one left.
    // Paused at first, it plays after Play, still plays after NextTrack, and pauses after Pause.
    // TogglePlayPause leaves it paused, so it is among the commands that change nothing.
    for (const Case& c : {Case{ui::EventSubtype::RemoteControlPlay, media::MoviePlaybackState::Playing},
                          Case{ui::EventSubtype::RemoteControlNextTrack, media::MoviePlaybackState::Playing},
                          Case{ui::EventSubtype::RemoteControlPause, media::MoviePlaybackState::Paused},
                          Case{ui::EventSubtype::RemoteControlTogglePlayPause, media::MoviePlaybackState::Paused}}) {
        application.receiveRemoteControlEvent(c.command);
        EXPECT_EQ(player->playbackState(), c.after) << static_cast<int>(c.command);
    }

    screen->dismissViewControllerAnimated(ui::Animated::No);
    EXPECT_FALSE(application.isReceivingRemoteControlEvents()) << "the screen gave the commands back";
}

TEST_F(MovieScreensTest, AnEmptyOrSchemelessAddressTurnsTheScreenAndPlaysNothing) {
    // The second address has host and path but no scheme such as http, so it is refused like the
    // empty one.
    for (const char* address : {"", "hls.bcs.test/vod/master.m3u8"}) {
        auto screen = VekTaCuteMovieViewControllerViewController::create();
        screen->playStreamingMovieForM3u8(address);
        // The turn to landscape does not depend on the address; only the player and the overlay
        // are left unmade.
        EXPECT_EQ(screen->view()->bounds(), ui::Rect(0, 0, 568, 320)) << address;
        EXPECT_FALSE(screen->moviePlayerController()) << address;
        EXPECT_FALSE(screen->overlay()) << address;
    }
}

TEST_F(MovieScreensTest, AnUnloadedKitScreenLetsThePlayerAndTheRouteListenerGoAndTheNextViewHasItsSpinner) {
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Taken before the screen exists, as the base for the later counts: any observer above it
    // belongs to the screen or its player.
    const std::size_t before = centre.observerCount();
    auto screen = VekTaMovieViewController::create();
    root->presentViewController(screen, ui::Animated::No);
    screen->playMovieStreamForM3u8(*net::URL::withString(stream("/vod/master.m3u8")));
    ASSERT_TRUE(screen->moviePlayerController());
    ASSERT_TRUE(screen->spinner());
    const std::size_t listening = centre.observerCount();
    EXPECT_GT(listening, before);

    // Covered by another screen, the player's view goes at a memory warning.
    screen->presentViewController(ui::ViewController::create(), ui::Animated::No);
    // The covering screen must be presented first, because a view on show would not be unloaded.
    ui::ViewController::simulateMemoryWarning();
    // Fatal, since the remaining checks mean nothing if the old view is still there.
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->moviePlayerController());
    EXPECT_EQ(centre.observerCount(), before) << "neither the player nor the audio route is observed";

    // Uncovering the screen loads a new view, which has to be fitted out again without a new call
    // to play.
    screen->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_TRUE(screen->spinner());
    EXPECT_EQ(screen->spinner()->superview(), screen->view()) << "the new view has its spinner";
    // Exactly one more than at the start: the player is gone, so only the audio route is left to
    // observe. A second registration for the route would make it two.
    EXPECT_EQ(centre.observerCount(), before + 1) << "the audio route is observed again";
}

TEST_F(MovieScreensTest, APlaybackErrorShowsTheAlertAndRemovesTheMovie) {
    auto screen = VekTaCuteMovieViewControllerViewController::create();
    root->presentViewController(screen, ui::Animated::No);
    // The server has no such list, so the error comes back through the loop and the alert is what
    // the test waits for.
    screen->playStreamingMovieForM3u8(stream("/missing/list.m3u8"));
    ASSERT_TRUE(loop.runUntil([&] { return !ui::AlertDriver::visible().empty(); }));
    const auto alert = *ui::AlertDriver::top();
    EXPECT_EQ(alert.title, "错误");
    EXPECT_EQ(alert.message, "无法载入媒体");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"确定"}));
    // The player object itself stays with the screen; only its view is taken out of the view tree.
    EXPECT_FALSE(screen->moviePlayerController()->view()->superview());
    EXPECT_EQ(root->presentedViewController(), screen) << "the screen stays until the user goes back";
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    // Called after the first alert has been closed, so an alert visible now could come only from
    // this call.
    screen->displayError(nullptr);
    EXPECT_TRUE(ui::AlertDriver::visible().empty()) << "no error, no alert";
}

TEST_F(MovieScreensTest, TheKitPlayerAndItsOverlayPickTheirLayoutByDevice) {
    struct Case {
        const char* what;
        ui::DeviceProfile profile;
        // The name handed to both the screen and its overlay; each turns it into its own layout
        // name.
        const char* given;
        // The layout name expected of the movie screen, which can differ from the overlay's for
        // the same given name.
        const char* screenNib;
        bool fullScreen;
        const char* overlayNib;
    };
    // The short phone uses the name as given, and the tall phone replaces it with a fixed one. The
    // iPad appends "_ipad", so "Other" becomes "Other_ipad". With no name the iPad's movie screen
    // keeps the empty name while the overlay still appends and ends up with "_ipad". Only the iPad
    // starts in full screen.
    const Case cases[] = {
        {"3.5-inch, no name", ui::DeviceProfile::iPhone35Inch(), "", "", false, ""},
        {"3.5-inch, named", ui::DeviceProfile::iPhone35Inch(), "Other", "Other", false, "Other"},
        {"4-inch: the tall files whatever was asked", ui::DeviceProfile::iPhone4Inch(), "Other",
         VekTaCuteMovieViewControllerViewController::kTallInterfaceFile, false,
         cuteOverlayController::kTallStreamingInterface},
        {"iPad, named", ui::DeviceProfile::iPad(), "Other", "Other_ipad", true, "Other_ipad"},
        {"iPad, no name", ui::DeviceProfile::iPad(), "", "", true, "_ipad"},
    };
    for (const auto& c : cases) {
        // The name is chosen while the object is being made, so the device must be set before
        // either initializer runs.
        useDevice(c.profile);
        auto screen = VekTaCuteMovieViewControllerViewController::initWithNibName(c.given);
        EXPECT_EQ(screen->nibName(), c.screenNib) << c.what;
        EXPECT_EQ(screen->bNeedFullScreen(), c.fullScreen) << c.what;
        // Making the screen without a name must reach the same full-screen default as making it
        // with one.
        EXPECT_EQ(VekTaCuteMovieViewControllerViewController::create()->bNeedFullScreen(), c.fullScreen) << c.what;
        EXPECT_EQ(cuteOverlayController::initWithNibName(c.given)->nibName(), c.overlayNib) << c.what;
    }
}

// Every layout the overlay asks for, a pad's "_ipad" ones too, has its bars
// and controls: without them a pad's player would have no way back.
TEST_F(MovieScreensTest, EveryOverlayLayoutHasItsBarsAndBackButton) {
    for (const auto& profile : {ui::DeviceProfile::iPhone35Inch(), ui::DeviceProfile::iPhone4Inch(),
                                ui::DeviceProfile::iPad()}) {
        useDevice(profile);
        for (const char* name : {cuteOverlayController::kStreamingInterface, cuteOverlayController::kFileInterface}) {
            auto overlay = cuteOverlayController::initWithNibName(name);
            // The checks below carry no text of their own, so the trace names the layout that
            // failed.
            SCOPED_TRACE(overlay->nibName());
            // Asking for the view loads the layout, and the bars and the slider are taken from it,
            // so this comes before the checks on them.
            ASSERT_TRUE(overlay->view());
            EXPECT_TRUE(overlay->toolBar());
            EXPECT_TRUE(overlay->naviBar());
            EXPECT_TRUE(overlay->slider());
            EXPECT_TRUE(ui::query::find<ui::Button>(overlay->view(), "overlay.back"));
        }
        // The movie screen's own layout goes through the same three devices; the spinner is the
        // part it has to supply.
        auto screen = VekTaCuteMovieViewControllerViewController::initWithNibName(
            VekTaCuteMovieViewControllerViewController::kInterfaceFile);
        SCOPED_TRACE(screen->nibName());
        ASSERT_TRUE(screen->view());
        EXPECT_TRUE(screen->spinner());
    }
}

TEST_F(MovieScreensTest, OnATallPhoneTheFullScreenKitPlayerTurnsOnlyBetweenTheLandscapes) {
    auto screen = VekTaCuteMovieViewControllerViewController::create();
    // Full screen is what narrows the allowed turns, so it is set before asking.
    screen->setBNeedFullScreen(true);
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight));
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    // Neither a name nor a device was given, so this also shows that the fixture's phone is the
    // tall one.
    EXPECT_EQ(screen->nibName(), VekTaCuteMovieViewControllerViewController::kTallInterfaceFile);
}

TEST_F(MovieScreensTest, TheFullScreenKitPlayerFollowsTheDeviceButNotFaceUp) {
    auto screen = VekTaCuteMovieViewControllerViewController::create();
    screen->setBNeedFullScreen(true);
    root->presentViewController(screen, ui::Animated::No);
    auto& device = ui::Device::currentDevice();
    // Nothing in the test asks for these notifications; presenting the screen switches them on.
    EXPECT_TRUE(device.isGeneratingDeviceOrientationNotifications());
    // Posts the notification under the name declared by the news player, which this screen listens
    // for as well. The orientation is set first, so the listener finds the new value.
    const auto turn = [&](ui::DeviceOrientation orientation) {
        device.setOrientation(orientation);
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            NewMoviePlayerController::kDeviceOrientationDidChangeNotification);
        loop.advance(0.5);
    };
    turn(ui::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(screen->currentOrientation(), 3);
    // The view's bounds are given in its own turned coordinates, so the 320 by 568 window appears
    // as 568 by 320 until the device is upright again.
    EXPECT_EQ(screen->view()->bounds(), ui::Rect(0, 0, 568, 320));
    EXPECT_NEAR(screen->view()->transform().b, 1, 1e-9) << "a quarter turn";
    turn(ui::DeviceOrientation::FaceUp);
    EXPECT_EQ(screen->currentOrientation(), 3);
    EXPECT_NEAR(screen->view()->transform().b, 1, 1e-9) << "face up is ignored";
    turn(ui::DeviceOrientation::Portrait);
    EXPECT_EQ(screen->currentOrientation(), 1);
    EXPECT_EQ(screen->view()->bounds(), ui::Rect(0, 0, 320, 568));
    EXPECT_NEAR(screen->view()->transform().b, 0, 1e-9);
    root->dismissViewControllerAnimated(ui::Animated::No);
}

TEST_F(MovieScreensTest, TheScreenTableMakesTheVideoScreensOthersOpen) {
    // The table returns the general screen type, so the cast is what proves which class was made.
    EXPECT_TRUE(std::dynamic_pointer_cast<PZLiveMainViewController>(ScreenTable::makeScreen("PZLiveMainViewController")));

    // The parameters travel as loose dictionary values: the bare number 2 must arrive as the
    // Fullscreen control style, and the text as a URL.
    auto player = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(ScreenTable::makeScreen(
        "MPMoviePlayerNewViewController",
        base::Dictionary{{"contentURL", stream("/files/voice.mp3")}, {"liveBool", true}, {"controlStyle", 2}}));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->moviePlayer()->contentURL()->absoluteString(), stream("/files/voice.mp3"));
    EXPECT_TRUE(player->liveBool());
    EXPECT_EQ(player->moviePlayer()->controlStyle(), media::MovieControlStyle::Fullscreen);

    // Without parameters the screen must still be made, with a player that simply has no address.
    auto headless = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(
        ScreenTable::makeScreen("MPMoviePlayerNewViewController"));
    ASSERT_TRUE(headless);
    EXPECT_FALSE(headless->moviePlayer()->contentURL());

    auto news = std::dynamic_pointer_cast<NewMoviePlayerController>(
        ScreenTable::makeScreen("NewMoviePlayerController", base::Dictionary{{"url", stream("/files/clip.mp4")}}));
    ASSERT_TRUE(news);
    // The test never calls playMovie, so a player here means the table's maker has done it.
    EXPECT_TRUE(news->moviePlayer()) << "made and started";

    auto kit = std::dynamic_pointer_cast<VekTaCuteMovieViewControllerViewController>(ScreenTable::makeScreen(
        "VekTaCuteMovieViewControllerViewController", base::Dictionary{{"bNeedFullScreen", true}}));
    ASSERT_TRUE(kit);
    EXPECT_TRUE(kit->bNeedFullScreen());
}

// What a person sees: the live channel, the programme on demand and the video
// news item each show a moving picture in the full-screen player, so two
// pictures of the screen a second apart differ.
TEST_F(MovieScreensTest, TheLiveChannelTheProgrammeAndTheVideoNewsMove) {
    for (const char* path : {"/tv00001/live.m3u8", "/vod/programme.m3u8", "/media/news.m3u8"}) {
        auto screen = MPMoviePlayerNewViewController::initWithContentURL(net::URL::withString(stream(path)));
        screen->moviePlayer()->setControlStyle(media::MovieControlStyle::Fullscreen);
        root->presentViewController(screen, ui::Animated::No);
        const auto player = screen->moviePlayer();
        // Being prepared is not enough: the movie must be running with at least two seconds
        // loaded, so the second measured below cannot stall for lack of data.
        ASSERT_TRUE(loop.runUntil([&] {
            return player->isPreparedToPlay() && player->playbackState() == media::MoviePlaybackState::Playing &&
                   player->playableDuration() >= 2;
        })) << path;
        // Draws the whole screen at scale 1, which keeps the pictures small and is enough to tell
        // whether they differ.
        const auto shoot = [] {
            render::RenderOptions options;
            options.scale = 1;
            return render::renderScreen(options);
        };
        const auto before = shoot();
        // Fifty steps of 0.02 make one second. Settling after each step lets the work that
        // playback needs keep pace with the clock, which a single jump of a second would not.
        for (int step = 0; step < 50; ++step) {
            loop.advance(0.02);
            ASSERT_TRUE(loop.settle()) << path;
        }
        const auto after = shoot();
        // Both pictures must exist before the comparison below dereferences them.
        ASSERT_TRUE(before && after) << path;
        EXPECT_NE(before->pixels().pixels, after->pixels().pixels) << path << ": the picture moved on";
        // After one second the position may lag slightly, so 0.9 is the limit. This also shows
        // that the player's own clock moved, not just some other part of the screen.
        EXPECT_GT(player->currentPlaybackTime(), 0.9) << path;
        // The next path presents its screen from the same root, so this one has to be gone first;
        // the loop then finishes whatever it still had queued.
        root->dismissViewControllerAnimated(ui::Animated::No);
        loop.runUntilIdle();
    }
}
