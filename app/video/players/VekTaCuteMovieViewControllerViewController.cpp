/*
 * Drives the streaming movie screen on top of VekTaMovieViewController. A streaming call turns the
 * view, checks the address and sets a locked overlay, then hands the URL to the base class, which
 * creates the player and puts the overlay above it. The overlay's buttons come back as delegate
 * calls that act on the base's moviePlayerController_ and isPlaying_. Closing and device turns go
 * through deferred calls where needed, so they read the screen's fields when they run and not when
 * they were asked for.
 */
#include "app/video/players/VekTaCuteMovieViewControllerViewController.h"

#include <cmath>

#include "app/video/players/NewMoviePlayerController.h"
#include "app/video/players/PlayerSupport.h"
#include "app/video/players/VekTaAudioOperation.h"
#include "platform/media/AudioSession.h"
#include "platform/runloop/Perform.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Label.h"

namespace {

using player_support::isTallScreen;
// The long side in points, paired with a fixed short side of 320 wherever the root view's bounds
// are set.
double longSide() { return isTallScreen() ? 568 : 480; }

// The screen's layout: black, with the spinner in the middle.
std::vector<std::shared_ptr<ui::View>> buildScreen(VekTaCuteMovieViewControllerViewController* owner) {
    auto root = ui::View::create(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(ui::Color::blackColor());
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner->setCenter(root->bounds().center());
    spinner->setName("movie.spinner");
    root->addSubview(spinner);
    // Handing the spinner to the owner matters: the base viewDidLoad finds it set and doesn't add
    // a second one. Without an owner the views are still built.
    if (owner) owner->setSpinner(spinner);
    return {root};
}

}  // namespace

void VekTaCuteMovieViewControllerViewController::registerInterfaceFiles() {
    // A pad asks for the "_ipad" variant of a name it is given.
    for (const std::string name : {kInterfaceFile, kTallInterfaceFile}) {
        // Two names with two variants each give four entries, all using the same builder. The
        // contains test makes repeated calls harmless, as initWithNibName calls this for each
        // screen it makes.
        for (const std::string& variant : {name, name + "_ipad"}) {
            if (!ui::NibRegistry::contains(variant)) {
                ui::NibRegistry::add<VekTaCuteMovieViewControllerViewController>(variant, buildScreen);
            }
        }
    }
}

std::shared_ptr<VekTaCuteMovieViewControllerViewController> VekTaCuteMovieViewControllerViewController::initWithNibName(
    std::string nibName) {
    registerInterfaceFiles();
    const bool pad = ui::DeviceProfile::current().idiom == ui::UserInterfaceIdiom::Pad;
    if (pad && !nibName.empty()) nibName += "_ipad";
    // Comes after the pad suffix and so wins over it: on a pad, "Movie" first becomes
    // "Movie_ipad", but a tall screen then replaces it with kTallInterfaceFile. An empty name
    // stays empty unless the screen is tall.
    if (isTallScreen()) nibName = kTallInterfaceFile;
    std::shared_ptr<VekTaCuteMovieViewControllerViewController> screen(
        new VekTaCuteMovieViewControllerViewController(std::move(nibName)));
    if (pad) screen->bNeedFullScreen_ = true;
    return screen;
}

VekTaCuteMovieViewControllerViewController::~VekTaCuteMovieViewControllerViewController() = default;

std::shared_ptr<cuteOverlayController> VekTaCuteMovieViewControllerViewController::overlay() const {
    // The base keeps the overlay under a more general type, so this gives null both when there is
    // none and when it is another kind of controller.
    return std::dynamic_pointer_cast<cuteOverlayController>(overlayController_);
}

void VekTaCuteMovieViewControllerViewController::viewDidLoad() {
    VekTaMovieViewController::viewDidLoad();
    // Set before the update request below, because prefersStatusBarHidden answers with this flag.
    hiddenBool_ = true;
    if (ui::DeviceProfile::current().systemVersionFloat() >= 7.0) setNeedsStatusBarAppearanceUpdate();
    auto& session = media::AudioSession::sharedInstance();
    session.setCategory(media::kAudioSessionCategoryPlayback);
    session.setActive(true);
    // Read once, as the view loads: setting the flag later doesn't start the orientation
    // notifications, though shouldAutorotateToInterfaceOrientation reads it on each call.
    if (bNeedFullScreen_) {
        ui::Application::shared().setStatusBarHidden(true);
        ui::Device::currentDevice().beginGeneratingDeviceOrientationNotifications();
        fnd::NotificationCenter::defaultCenter().addObserver(
            sharedFromThis<VekTaCuteMovieViewControllerViewController>(),
            &VekTaCuteMovieViewControllerViewController::deviceOrientationDidChange,
            NewMoviePlayerController::kDeviceOrientationDidChangeNotification);
    }
    // Matches the AspectFit scaling the base gives a new player, so the first fullScreen()
    // switches to AspectFill.
    bFullScreen_ = false;
}

void VekTaCuteMovieViewControllerViewController::viewWillAppear(bool animated) {
    VekTaMovieViewController::viewWillAppear(animated);
    // The page name has to be the same string in viewWillDisappear, so that the begin and end
    // calls refer to one page.
    sdk::AppAnalytics::beginLogPageView("VekTaCuteMovieViewControllerViewController");
}

void VekTaCuteMovieViewControllerViewController::viewWillDisappear(bool animated) {
    VekTaMovieViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView("VekTaCuteMovieViewControllerViewController");
}

bool VekTaCuteMovieViewControllerViewController::prepareStream(const std::string& address,
                                                               const char* overlayInterface) {
    auto root = view();
    ui::View::animateWithDuration(ui::View::kDefaultAnimationDuration, [root] {
        // The bounds are given unrotated, 568 by 320 or 480 by 320; the quarter turn then makes
        // the view stand 320 wide and 568 or 480 high in its parent.
        root->setBounds(ui::Rect(0, 0, longSide(), 320));
        root->setTransform(ui::AffineTransform::makeRotation(M_PI / 2));
    });
    const auto url = net::URL::withString(address);
    // The play methods parse the address again and dereference the result unchecked, so they
    // depend on this returning false for anything that doesn't parse.
    if (address.empty() || !url || url->scheme().empty()) return false;
    auto overlay = cuteOverlayController::initWithNibName(overlayInterface);
    // The overlay gets only a weak reference, since this screen owns the overlay and a strong one
    // back would keep both alive.
    overlay->setDelegate(std::weak_ptr<cuteOverlayControllerDelegate>(
        sharedFromThis<VekTaCuteMovieViewControllerViewController>()));
    overlay->lockUI(true);
    // Must happen before the base creates the player: addOverlayView runs during that setup and
    // skips a missing overlay.
    setOverlayController(overlay);
    return true;
}

void VekTaCuteMovieViewControllerViewController::playStreamingMovieForM3u8(const std::string& address) {
    if (!prepareStream(address, cuteOverlayController::kStreamingInterface)) return;
    playMovieStreamForM3u8(*net::URL::withString(address));
}

void VekTaCuteMovieViewControllerViewController::playStreamingMovieForMp4(const std::string& address) {
    if (!prepareStream(address, cuteOverlayController::kFileInterface)) return;
    playMovieStreamForMp4(*net::URL::withString(address));
}

void VekTaCuteMovieViewControllerViewController::playMovie(const std::string& path) {
    // A local file goes straight to the base, with no turn and no overlay set up here.
    playMovieFile(net::URL::fileURLWithPath(path));
}

void VekTaCuteMovieViewControllerViewController::mediaIsPreparedToPlayDidChange(
    const fnd::Notification& notification) {
    // The base goes first, telling the delegate and stopping the spinner, before the controls are
    // unlocked. A movie played without an overlay ends there.
    VekTaMovieViewController::mediaIsPreparedToPlayDidChange(notification);
    if (auto controls = overlay()) {
        controls->lockUI(false);
        controls->showToolbar(true);
        controls->hideAllToolbarsAfterDelay(int(cuteOverlayController::kHideDelay));
    }
}

void VekTaCuteMovieViewControllerViewController::deviceOrientationDidChange(const fnd::Notification&) {
    if (!player_support::takeDeviceOrientation(currentOrientation_)) return;
    // The zero delay moves the turn to a later run-loop turn. orientationChangedMethod takes no
    // argument and reads currentOrientation_ then, so it uses the latest value stored.
    rt::performAfterDelay(sharedFromThis<VekTaCuteMovieViewControllerViewController>(), "orientationChangedMethod",
                          [](VekTaCuteMovieViewControllerViewController& self) { self.orientationChangedMethod(); },
                          0);
}

void VekTaCuteMovieViewControllerViewController::orientationChangedMethod() {
    const auto orientation = static_cast<ui::DeviceOrientation>(currentOrientation_);
    double degrees = 0;
    switch (orientation) {
        case ui::DeviceOrientation::PortraitUpsideDown: degrees = 180; break;
        case ui::DeviceOrientation::LandscapeLeft: degrees = 90; break;
        case ui::DeviceOrientation::LandscapeRight: degrees = -90; break;
        // Portrait comes through here and keeps 0 degrees.
        default: break;
    }
    const bool portrait = orientation == ui::DeviceOrientation::Portrait ||
                          orientation == ui::DeviceOrientation::PortraitUpsideDown;
    auto root = view();
    ui::View::animateWithDuration(ui::View::kDefaultAnimationDuration, [root, degrees, portrait] {
        // The size is chosen before rotation. On a 480-point screen LandscapeLeft gives 480 by 320
        // turned by pi/2, while PortraitUpsideDown keeps 320 by 480 and turns by pi.
        root->setBounds(portrait ? ui::Rect(0, 0, 320, longSide()) : ui::Rect(0, 0, longSide(), 320));
        root->setTransform(ui::AffineTransform::makeRotation(degrees * M_PI / 180));
    });
}

bool VekTaCuteMovieViewControllerViewController::shouldAutorotateToInterfaceOrientation(
    ui::InterfaceOrientation orientation) {
    if (isTallScreen() && bNeedFullScreen_) {
        return orientation == ui::InterfaceOrientation::LandscapeLeft ||
               orientation == ui::InterfaceOrientation::LandscapeRight;
    }
    return true;
}

// --- the overlay's requests ----------------------------------------------------

void VekTaCuteMovieViewControllerViewController::closeMoviePlay() {
    // Once: a second 返回 while the screen goes would reach the presenter
    // again, and with the player gone it would close the screen under it.
    if (closing_) return;
    // Set before the early return below, because viewDidAppear reads it to finish a close that was
    // asked for during the presentation.
    closing_ = true;
    // A screen still coming up cannot be dismissed yet: it closes as soon
    // as it has appeared, rather than stopping and staying on show.
    if (isBeingPresented()) return;
    finishClosing();
}

void VekTaCuteMovieViewControllerViewController::viewDidAppear(bool animated) {
    VekTaMovieViewController::viewDidAppear(animated);
    if (!closing_) return;
    // The presentation ends once this returns: close on the next turn.
    rt::performAfterDelay(sharedFromThis<VekTaCuteMovieViewControllerViewController>(), "closeAfterAppearing",
                          [](VekTaCuteMovieViewControllerViewController& self) { self.finishClosing(); }, 0);
}

// The player is only stopped here; the base releases it in viewWillDisappear. The screen doesn't
// dismiss itself but leaves that to the delegate, which is held weakly and may be gone.
void VekTaCuteMovieViewControllerViewController::finishClosing() {
    if (moviePlayerController_) moviePlayerController_->stop();
    if (ui::DeviceProfile::current().systemVersionFloat() >= 7.0) {
        // Cleared before the update request, which makes the system ask prefersStatusBarHidden
        // again.
        hiddenBool_ = false;
        setNeedsStatusBarAppearanceUpdate();
    }
    ui::Application::shared().setStatusBarHidden(false);
    if (auto delegate = delegate_.lock()) delegate->moviePlayerWillClose(*this);
}

void VekTaCuteMovieViewControllerViewController::playMovie() {
    isPlaying_ = true;
    if (moviePlayerController_) moviePlayerController_->play();
}

void VekTaCuteMovieViewControllerViewController::pauseMovie() {
    // Cleared before pause(): the base's moviePlayBackStateDidChange restarts a paused player
    // while isPlaying_ is true, so the other order could undo the user's pause.
    isPlaying_ = false;
    if (moviePlayerController_) moviePlayerController_->pause();
}

void VekTaCuteMovieViewControllerViewController::volumeChange(float volume) {
    VekTaAudioOperation::setSystemVolume(volume);
}

void VekTaCuteMovieViewControllerViewController::initSlider(ui::Slider& slider) {
    slider.setValue(VekTaAudioOperation::systemVolume());
}

void VekTaCuteMovieViewControllerViewController::fullScreen() {
    if (moviePlayerController_) {
        moviePlayerController_->setScalingMode(bFullScreen_ ? media::MovieScalingMode::AspectFit
                                                            : media::MovieScalingMode::AspectFill);
    }
    // Holds the state now showing: the first press finds false, picks AspectFill and stores true;
    // the second picks AspectFit and stores false. It flips even without a player.
    bFullScreen_ = !bFullScreen_;
}
