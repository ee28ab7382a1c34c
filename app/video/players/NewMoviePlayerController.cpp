/*
 * Runs one movie from address to dismissal. playMovie creates the player, registers for its
 * notifications and starts it, and viewDidLoad sets up the audio session, the status bar and the
 * waiting indicator. The first load-state change stops the indicator; the end of playback tears
 * the player down and dismisses the screen, at once or after it has appeared. Turns of the device
 * reach resetFrame by two routes, the device notification on tall screens and the autorotation
 * query, and it lays out the root, movie and indicator together.
 */
#include "app/video/players/NewMoviePlayerController.h"

#include <cmath>

#include "app/video/players/PlayerSupport.h"
#include "platform/base/Guard.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/runloop/Perform.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Window.h"

namespace {

using player_support::isTallScreen;

// Falls back to the main screen's bounds while there is no key window, so layout has a size to
// work with either way.
ui::Rect keyWindowBounds() {
    if (auto window = ui::Application::shared().keyWindow()) return window->bounds();
    return ui::Screen::mainScreen().bounds();
}

ui::Point keyWindowCenter() { return keyWindowBounds().center(); }

}  // namespace

std::shared_ptr<NewMoviePlayerController> NewMoviePlayerController::initWithUrl(std::string url) {
    return std::shared_ptr<NewMoviePlayerController>(new NewMoviePlayerController(std::move(url)));
}

// Puts the status bar back even when the screen goes away without a playback-finished
// notification.
NewMoviePlayerController::~NewMoviePlayerController() {
    auto& application = ui::Application::shared();
    application.setStatusBarOrientation(ui::InterfaceOrientation::Portrait, ui::Animated::No);
    application.setStatusBarStyle(ui::StatusBarStyle::Default);
    application.setStatusBarHidden(false);
}

// The controller must already be owned by a shared_ptr, because the observers are registered
// through sharedFromThis. They are added before prepareToPlay so that a notification sent during
// preparation is not missed.
void NewMoviePlayerController::playMovie() {
    auto self = sharedFromThis<NewMoviePlayerController>();
    moviePlayer_ = media::MoviePlayerController::create(net::URL::withString(url_));
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(self, &NewMoviePlayerController::moviePreloadDidFinish,
                       media::kMoviePlayerLoadStateDidChangeNotification);
    // Passing moviePlayer_ limits this to the end of this player, so another player finishing does
    // not close the screen.
    center.addObserver(self, &NewMoviePlayerController::moviePlayBackDidFinish,
                       media::kMoviePlayerPlaybackDidFinishNotification, moviePlayer_);
    auto movieView = moviePlayer_->view();
    movieView->setFrame(keyWindowBounds());
    moviePlayer_->setControlStyle(media::MovieControlStyle::Fullscreen);
    moviePlayer_->prepareToPlay();
    moviePlayer_->setFullscreen(true);
    moviePlayer_->play();
    // The screen's view loads here, so viewDidLoad finds the player.
    view()->addSubview(movieView);
    // viewDidLoad adds the indicator before the movie view is added above, so without this the
    // movie would cover it.
    if (waitingIndicator_) view()->bringSubviewToFront(waitingIndicator_);
}

void NewMoviePlayerController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto& session = media::AudioSession::sharedInstance();
    session.setCategory(media::kAudioSessionCategoryPlayback);
    session.setActive(true);
    auto& application = ui::Application::shared();
    application.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight, ui::Animated::Yes);
    application.setStatusBarHidden(true);

    // The tall screen is tested first and gets 320 x 568; other screens get 320 x 480 on systems
    // above 5.1 and keep 480 x 320 on older ones.
    ui::Size size(480, 320);
    if (isTallScreen()) {
        size = ui::Size(320, 568);
    } else if (ui::DeviceProfile::current().systemVersionFloat() > 5.1) {
        size = ui::Size(320, 480);
    }
    auto root = view();
    root->setBounds(ui::Rect(0, 0, size.width, size.height));
    root->setCenter(keyWindowCenter());
    root->setTransform(ui::AffineTransform());
    root->setBackgroundColor(ui::Color::blackColor());
    // There is no player yet if the view is loaded before playMovie; playMovie then gives the
    // movie its frame itself.
    if (moviePlayer_) moviePlayer_->view()->setFrame(ui::Rect(0, 0, size.width, size.height));

    waitingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    waitingIndicator_->setHidesWhenStopped(true);
    // The window's centre is in window coordinates, while the indicator is placed in those of the
    // root view.
    waitingIndicator_->setCenter(root->convertPointFromView(keyWindowCenter(), nullptr));
    root->addSubview(waitingIndicator_);
    waitingIndicator_->startAnimating();

    // Other screens do not register here and are laid out through
    // shouldAutorotateToInterfaceOrientation.
    if (isTallScreen()) {
        ui::Device::currentDevice().beginGeneratingDeviceOrientationNotifications();
        fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<NewMoviePlayerController>(),
                                                              &NewMoviePlayerController::deviceOrientationDidChange,
                                                              kDeviceOrientationDidChangeNotification);
    }
}

void NewMoviePlayerController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void NewMoviePlayerController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void NewMoviePlayerController::moviePreloadDidFinish(const fnd::Notification&) {
    // Handles one load-state change and then stops listening, so later changes do not come back
    // here.
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this(),
                                                            media::kMoviePlayerLoadStateDidChangeNotification);
    if (waitingIndicator_) waitingIndicator_->stopAnimating();
}

void NewMoviePlayerController::moviePlayBackDidFinish(const fnd::Notification&) {
    // Holds the controller until the method returns, since unregistering or dismissing may drop
    // other references to it.
    auto keep = sharedFromThis<NewMoviePlayerController>();
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    if (moviePlayer_) {
        // The view is taken off the screen while the player still exists, and then the player is
        // released. From here on the null moviePlayer_ makes resetFrame leave out the movie.
        moviePlayer_->view()->removeFromSuperview();
        moviePlayer_.reset();
    }
    auto& application = ui::Application::shared();
    application.setStatusBarOrientation(ui::InterfaceOrientation::Portrait, ui::Animated::Yes);
    application.setStatusBarStyle(ui::StatusBarStyle::Default);
    application.setStatusBarHidden(false);
    if (isBeingPresented()) {
        dismissOnAppear_ = true;
        return;
    }
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void NewMoviePlayerController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (!dismissOnAppear_) return;
    // Cleared before the dismissal is scheduled, so a later appearance does not schedule a second
    // one.
    dismissOnAppear_ = false;
    // The presentation ends once this returns: dismiss on the next turn.
    rt::performAfterDelay(sharedFromThis<NewMoviePlayerController>(), "dismissAfterAppearing",
                          [](NewMoviePlayerController& self) { self.dismissViewControllerAnimated(ui::Animated::Yes); },
                          0);
}

void NewMoviePlayerController::deviceOrientationDidChange(const fnd::Notification&) {
    // Stores the new orientation in currentOrientation_ when it accepts one, which is where the
    // delayed call below reads it from.
    if (!player_support::takeDeviceOrientation(currentOrientation_)) return;
    rt::performAfterDelay(sharedFromThis<NewMoviePlayerController>(), "orientationChangedMethod",
                          [](NewMoviePlayerController& self) { self.orientationChangedMethod(); }, 0);
}

void NewMoviePlayerController::orientationChangedMethod() {
    // The device orientation's number is reused as an interface orientation. resetFrame asks just
    // whether it is a portrait one, so which landscape side it names makes no difference.
    resetFrame(static_cast<ui::InterfaceOrientation>(currentOrientation_));
}

// Answering the query also lays the screen out for the orientation asked about, so the call has a
// visible effect.
bool NewMoviePlayerController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) {
    resetFrame(orientation);
    return true;
}

// Either landscape orientation gets the same quarter turn and the LandscapeRight status bar. The
// movie is optional here, since playback may have ended before a delayed call arrives.
void NewMoviePlayerController::resetFrame(ui::InterfaceOrientation orientation) {
    auto& application = ui::Application::shared();
    application.setStatusBarHidden(true);
    auto root = view();
    const ui::Rect window = keyWindowBounds();
    const bool portrait = orientation == ui::InterfaceOrientation::Portrait ||
                          orientation == ui::InterfaceOrientation::PortraitUpsideDown;
    std::shared_ptr<ui::View> movieView;
    if (moviePlayer_) movieView = moviePlayer_->view();
    if (!portrait) {
        application.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight, ui::Animated::Yes);
        root->setTransform(ui::AffineTransform::makeRotation(M_PI / 2));
        // Width and height change places because the root is rotated: a 320 x 568 window gives 568
        // x 320 inside it.
        const ui::Rect swapped(0, 0, window.size.height, window.size.width);
        if (isTallScreen()) root->setBounds(swapped);
        if (movieView) movieView->setFrame(swapped);
    } else {
        if (isTallScreen()) {
            // The rotation is cleared before the frame is set, because a frame is interpreted
            // through the view's transform.
            root->setTransform(ui::AffineTransform());
            root->setFrame(window);
            root->setBounds(window);
        } else {
            root->setFrame(window);
        }
        if (movieView) movieView->setFrame(root->frame());
    }
    // Both views sit in the root view, so the movie's centre can be used without conversion.
    if (waitingIndicator_ && movieView) waitingIndicator_->setCenter(movieView->center());
}
