/*
 * Base movie screen that makes a new player for each URL and follows it through notifications. The
 * play methods all end in createAndConfigurePlayerWithURL, which registers the handlers, stacks
 * the views and starts preparing; the handlers then hide the spinner, resume unwanted pauses and
 * deal with the finish. moviePlayerController_ is the shared state and is null before a play call
 * and after teardown, so the methods test it. A subclass sets overlayController_ before playing.
 * Teardown needs the pointer to remove the view and the observers, so resetting it comes last.
 */
#include "app/video/players/VekTaMovieViewController.h"

#include "app/video/players/PlayerSupport.h"
#include "platform/base/Guard.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<VekTaMovieViewController> VekTaMovieViewController::create(std::string nibName) {
    return std::shared_ptr<VekTaMovieViewController>(new VekTaMovieViewController(std::move(nibName)));
}

// The status bar belongs to the application and outlives this screen, so its orientation, style
// and visibility are put back here, however the screen ended.
VekTaMovieViewController::~VekTaMovieViewController() {
    auto& application = ui::Application::shared();
    application.setStatusBarOrientation(ui::InterfaceOrientation::Portrait, ui::Animated::Yes);
    application.setStatusBarStyle(ui::StatusBarStyle::Default);
    application.setStatusBarHidden(false);
}

void VekTaMovieViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A spinner is already set when an interface file supplied one.
    if (!spinner_) {
        // Without an interface file: the spinner in the middle.
        spinner_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
        spinner_->setCenter(view()->bounds().center());
        view()->addSubview(spinner_);
    }
    // Registered at each view load and taken back in viewDidUnload, apart from the player's own
    // observers.
    listenerToHeadSet();
}

// --- playing ----------------------------------------------------------------

void VekTaMovieViewController::playMovieFile(const net::URL& url) {
    createAndPlayMovieForURL(url, media::MovieSourceType::File);
}

void VekTaMovieViewController::playMovieStreamForMp4(const net::URL& url) {
    // A remote MP4 is one complete file, so it gets the same source type as a local one; a
    // playlist address is passed as Unknown instead.
    createAndPlayMovieForURL(url, media::MovieSourceType::File);
}

void VekTaMovieViewController::playMovieStreamForM3u8(const net::URL& url) {
    createAndPlayMovieForURL(url, media::MovieSourceType::Unknown);
}

void VekTaMovieViewController::createAndPlayMovieForURL(const net::URL& url, media::MovieSourceType sourceType) {
    createAndConfigurePlayerWithURL(url, sourceType);
    showLoadingSpinner();
}

void VekTaMovieViewController::showLoadingSpinner() {
    // Null before the view has loaded and again after viewDidUnload.
    if (!spinner_) return;
    spinner_->sizeToFit();
    spinner_->startAnimating();
}

void VekTaMovieViewController::hideLoadingSpinner() {
    if (spinner_) spinner_->stopAnimating();
}

void VekTaMovieViewController::createAndConfigurePlayerWithURL(const net::URL& url, media::MovieSourceType sourceType) {
    auto player = media::MoviePlayerController::create(url);
    view()->setBackgroundColor(ui::Color::blackColor());
    // Stored before the calls below, since the observers, settings, frame and overlay steps all
    // read the member and not the local variable.
    moviePlayerController_ = player;
    // Registered ahead of prepareToPlay, so that no notification from preparing is missed.
    installMovieNotificationObservers();
    player->setMovieSourceType(sourceType);
    applyUserSettingsToMoviePlayer();
    refreshMoviePlayerView();
    auto movieView = player->view();
    movieView->setBackgroundColor(ui::Color::blackColor());
    movieView->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    // The order of adding sets the stacking: movie at the bottom, then the background covering it,
    // then the overlay on top. The background stays in front until mediaIsPreparedToPlayDidChange
    // sends it to the back.
    view()->addSubview(movieView);
    if (backgroundView_) view()->addSubview(backgroundView_);
    addOverlayView();
    isPlaying_ = true;
    // It starts by itself once prepared.
    player->prepareToPlay();
}

// Runs for each new player and again in viewWillAppear, where there may be no player yet. Autoplay
// is what lets prepareToPlay lead to playback without a play() call.
void VekTaMovieViewController::applyUserSettingsToMoviePlayer() {
    if (!moviePlayerController_) return;
    moviePlayerController_->setScalingMode(media::MovieScalingMode::AspectFit);
    moviePlayerController_->setControlStyle(media::MovieControlStyle::None);
    moviePlayerController_->setRepeatMode(media::MovieRepeatMode::None);
    moviePlayerController_->setUseApplicationAudioSession(false);
    moviePlayerController_->setShouldAutoplay(true);
}

void VekTaMovieViewController::refreshMoviePlayerView() {
    // Asking view() for its bounds would load the view, so nothing is sized until it exists. Later
    // size changes are left to the autoresizing mask.
    if (moviePlayerController_ && isViewLoaded()) moviePlayerController_->view()->setFrame(view()->bounds());
}

void VekTaMovieViewController::addOverlayView() {
    if (!overlayController_ || !moviePlayerController_) return;
    auto overlay = overlayController_->view();
    // Already in place: a repeated call neither adds it again nor resets its frame.
    if (overlay->superview() == view()) return;
    // The overlay has to lie above the movie, so it isn't added until the movie's view is in this
    // screen.
    if (moviePlayerController_->view()->superview() != view()) return;
    const ui::Rect frame = overlay->frame();
    // Keeps the size and drops the offset: a frame at (0, 20) of 480 by 300 becomes (0, 0) of 480
    // by 300.
    overlay->setFrame(ui::Rect(0, 0, frame.size.width, frame.size.height));
    view()->addSubview(overlay);
}

void VekTaMovieViewController::removeOverlayView() {
    // Without the isViewLoaded test, view() could load the overlay's view just to remove it.
    if (overlayController_ && overlayController_->isViewLoaded()) overlayController_->view()->removeFromSuperview();
}

void VekTaMovieViewController::removeMovieViewFromViewHierarchy() {
    if (moviePlayerController_) moviePlayerController_->view()->removeFromSuperview();
}

void VekTaMovieViewController::displayError(const fnd::Error* error) {
    if (error) player_support::showPlaybackError(*error);
}

// --- notifications ------------------------------------------------------------

void VekTaMovieViewController::installMovieNotificationObservers() {
    // Each registration names this player as the sender, so notifications from another movie
    // player in the application don't arrive here. The prepared handler is virtual, so its member
    // pointer reaches a subclass's override.
    auto self = sharedFromThis<VekTaMovieViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    const auto& player = moviePlayerController_;
    center.addObserver(self, &VekTaMovieViewController::loadStateDidChange,
                       media::kMoviePlayerLoadStateDidChangeNotification, player);
    center.addObserver(self, &VekTaMovieViewController::moviePlayBackDidFinish,
                       media::kMoviePlayerPlaybackDidFinishNotification, player);
    center.addObserver(self, &VekTaMovieViewController::mediaIsPreparedToPlayDidChange,
                       media::kMediaPlaybackIsPreparedToPlayDidChangeNotification, player);
    center.addObserver(self, &VekTaMovieViewController::moviePlayBackStateDidChange,
                       media::kMoviePlayerPlaybackStateDidChangeNotification, player);
}

void VekTaMovieViewController::removeMovieNotificationHandlers() {
    // The player is part of what identifies the registrations, so this has to run before the
    // pointer is reset. The route listener isn't in the list and stays.
    if (!moviePlayerController_) return;
    auto& center = fnd::NotificationCenter::defaultCenter();
    const auto self = weak_from_this();
    for (auto name : {media::kMoviePlayerLoadStateDidChangeNotification, media::kMoviePlayerPlaybackDidFinishNotification,
                      media::kMediaPlaybackIsPreparedToPlayDidChangeNotification,
                      media::kMoviePlayerPlaybackStateDidChangeNotification}) {
        center.removeObserver(self, name, moviePlayerController_);
    }
}

void VekTaMovieViewController::deletePlayerAndNotificationObservers() {
    removeMovieNotificationHandlers();
    // Released, the player ends its playback.
    moviePlayerController_.reset();
}

void VekTaMovieViewController::mediaIsPreparedToPlayDidChange(const fnd::Notification&) {
    // The delegate hears first, while the spinner is still running and the background still covers
    // the movie.
    if (auto delegate = delegate_.lock()) delegate->mediaIsPreparedToPlay(*this);
    hideLoadingSpinner();
    if (backgroundView_) view()->sendSubviewToBack(backgroundView_);
}

void VekTaMovieViewController::moviePlayBackStateDidChange(const fnd::Notification&) {
    // A pause the user did not ask for is undone.
    if (moviePlayerController_ && isPlaying_ &&
        moviePlayerController_->playbackState() == media::MoviePlaybackState::Paused) {
        moviePlayerController_->play();
    }
}

void VekTaMovieViewController::moviePlayBackDidFinish(const fnd::Notification& notification) {
    // A missing reason is taken as a normal end, which leaves the views and the player as they
    // are.
    switch (media::finishReasonFromUserInfo(notification.userInfo).value_or(media::MovieFinishReason::PlaybackEnded)) {
        case media::MovieFinishReason::UserExited:
            removeMovieViewFromViewHierarchy();
            dismissViewControllerAnimated(ui::Animated::Yes);
            break;
        case media::MovieFinishReason::PlaybackError: {
            const auto error = media::movieErrorFromUserInfo(notification.userInfo);
            // The alert waits for the main queue. The lambda holds its own copy of the error, as
            // the notification won't last that long, and only a weak reference to the screen.
            rt::DispatchQueue::main()->async(
                base::guard(weak_from_this(), [error](ui::Responder& self) {
                    // weak_from_this is typed for the responder base class; the cast holds because
                    // the object guarded is this screen. A missing error becomes null, which
                    // displayError ignores.
                    static_cast<VekTaMovieViewController&>(self).displayError(error ? &*error : nullptr);
                }));
            removeMovieViewFromViewHierarchy();
            break;
        }
        case media::MovieFinishReason::PlaybackEnded:
            break;
    }
}

// Registered without a sender, so route changes are heard whoever posts them.
void VekTaMovieViewController::listenerToHeadSet() {
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<VekTaMovieViewController>(),
                                                          &VekTaMovieViewController::audioRouteChanged,
                                                          media::kAudioSessionRouteChangeNotification);
}

void VekTaMovieViewController::removeHeadSetListener() {
    // Removal by name leaves the player's registrations alone.
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this(), media::kAudioSessionRouteChangeNotification);
}

void VekTaMovieViewController::audioRouteChanged(const fnd::Notification&) {
    // The route is read and nothing changes: playback goes on as it was.
    (void)media::AudioSession::sharedInstance().category();
}

// --- appearance ---------------------------------------------------------------

void VekTaMovieViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    applyUserSettingsToMoviePlayer();
}

void VekTaMovieViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    ui::Application::shared().beginReceivingRemoteControlEvents();
    // Remote control events go to the first responder, so receiving them takes both this and the
    // call above; viewWillDisappear undoes both.
    becomeFirstResponder();
}

void VekTaMovieViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    ui::Application::shared().endReceivingRemoteControlEvents();
    resignFirstResponder();
    // Must come before deletePlayerAndNotificationObservers, which clears the pointer this uses. A
    // screen that appears again has no player until one of the play methods is called.
    removeMovieViewFromViewHierarchy();
    removeOverlayView();
    deletePlayerAndNotificationObservers();
    if (backgroundView_) backgroundView_->removeFromSuperview();
}

void VekTaMovieViewController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    // Usually a second run after viewWillDisappear; with the player already null it changes
    // nothing.
    deletePlayerAndNotificationObservers();
    removeHeadSetListener();
    // The spinner went with the view; the next load (its interface file, or
    // viewDidLoad) puts a new one in the new view.
    spinner_.reset();
}

void VekTaMovieViewController::remoteControlReceived(const ui::Event& event) {
    // The player test here covers both calls below, so events that arrive after teardown are
    // ignored.
    if (event.type() != ui::EventType::RemoteControl || !moviePlayerController_) return;
    if (event.subtype() == ui::EventSubtype::RemoteControlPlay) moviePlayerController_->play();
    if (event.subtype() == ui::EventSubtype::RemoteControlPause) moviePlayerController_->pause();
}
