/*
 * Ties a movie player to a full-screen view controller: creation makes the player and observes its
 * finish, loadView embeds its view, appearing prepares it, and the finish notification dismisses
 * the screen.
 */
#include "platform/media/MoviePlayerViewController.h"

#include "platform/media/MediaLog.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/ui/app/Screen.h"

namespace media {

MoviePlayerViewController::MoviePlayerViewController(std::optional<net::URL> contentURL)
    : moviePlayer_(MoviePlayerController::create(std::move(contentURL))) {
    // The player exists from construction, so moviePlayer() is usable before the view loads.
    moviePlayer_->setControlStyle(MovieControlStyle::Fullscreen);
}

std::shared_ptr<MoviePlayerViewController> MoviePlayerViewController::create(std::optional<net::URL> contentURL) {
    return adopt(new MoviePlayerViewController(std::move(contentURL)));
}

void MoviePlayerViewController::observePlaybackFinished() {
    // Passing moviePlayer_ as the object limits this to the screen's own player, so another
    // movie's finish does not dismiss it.
    fnd::NotificationCenter::defaultCenter().addObserver(
        sharedFromThis<MoviePlayerViewController>(), &MoviePlayerViewController::moviePlayerPlaybackDidFinish,
        kMoviePlayerPlaybackDidFinishNotification, moviePlayer_);
}

void MoviePlayerViewController::loadView() {
    auto view = ui::View::create(ui::Screen::mainScreen().bounds());
    view->setBackgroundColor(ui::Color::blackColor());
    view->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    auto playerView = moviePlayer_->view();
    playerView->setFrame(view->bounds());
    view->addSubview(playerView);
    setView(view);
}

void MoviePlayerViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    moviePlayer_->prepareToPlay();
}

void MoviePlayerViewController::moviePlayerPlaybackDidFinish(const fnd::Notification&) {
    MediaLog::shared().record("moviePlayer", "screenDismissed");
    // The observation starts at creation, so a finish can arrive while nothing presents this
    // screen; then there is nothing to dismiss.
    if (presentingViewController()) dismissViewControllerAnimated(ui::Animated::Yes);
}

}  // namespace media
