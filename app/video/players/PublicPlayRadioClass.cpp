/*
 * Runs a single radio stream through the movie player of a screen that is created along with the
 * shared instance. Starting an address registers this object for that player's prepared and
 * finished notifications, and the handlers record the new status before queuing a stored callback
 * for the current screen. The screen and the callbacks are set separately from the start, so a
 * caller sets them first; a callback with no screen or no selector is dropped.
 */
#include "app/video/players/PublicPlayRadioClass.h"

#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "platform/base/Guard.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/runloop/Dispatch.h"

namespace {

std::shared_ptr<PublicPlayRadioClass>& sharedSlot() {
    // The slot is allocated once and not freed, so no static destructor tears the player down at
    // exit in an order the code can't control.
    static auto* slot = new std::shared_ptr<PublicPlayRadioClass>();
    return *slot;
}

}  // namespace

PublicPlayRadioClass::PublicPlayRadioClass() {
    auto& session = media::AudioSession::sharedInstance();
    session.setCategory(media::kAudioSessionCategoryPlayback);
    session.setActive(true);
    videoController_ = MPMoviePlayerNewViewController::create();
}

std::shared_ptr<PublicPlayRadioClass> PublicPlayRadioClass::getInstance() {
    auto& slot = sharedSlot();
    // The object must be owned by a shared_ptr from the outset: startPlayRadioWS calls
    // shared_from_this, which throws without an owner.
    if (!slot) slot.reset(new PublicPlayRadioClass());
    return slot;
}

void PublicPlayRadioClass::resetForTesting() {
    auto& slot = sharedSlot();
    if (!slot) return;
    fnd::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(slot));
    slot->videoController_->moviePlayer()->stop();
    slot.reset();
}

void PublicPlayRadioClass::bindingCompleteMethods(Selector complete, Selector start) {
    currentCompleteM_ = std::move(complete);
    currentStartM_ = std::move(start);
}

void PublicPlayRadioClass::startPlayRadioWS(const std::string& address) {
    auto self = shared_from_this();
    auto player = videoController_->moviePlayer();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Clears what an earlier start registered, so handlers don't add up over repeated starts.
    center.removeObserver(std::weak_ptr<void>(self));
    center.addObserver(self, &PublicPlayRadioClass::mediaIsPreparedToPlayDidChange,
                       media::kMediaPlaybackIsPreparedToPlayDidChangeNotification, player);
    center.addObserver(self, &PublicPlayRadioClass::finishPlay, media::kMoviePlayerPlaybackDidFinishNotification,
                       player);
    // One shared player: a new address replaces the one playing.
    player->setContentURL(net::URL::withString(address));
    player->play();
}

void PublicPlayRadioClass::stopPlayRadio() {
    currentStatus_ = kStopped;
    videoController_->moviePlayer()->stop();
}

void PublicPlayRadioClass::mediaIsPreparedToPlayDidChange(const fnd::Notification&) {
    currentStatus_ = kPlaying;
    performOnCurrentScreen(currentStartM_);
}

void PublicPlayRadioClass::finishPlay(const fnd::Notification& notification) {
    // Drops the prepared registration too; the next startPlayRadioWS adds both again.
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    // A notification without a reason counts as UserExited, which returns with the status
    // unchanged and no callback.
    switch (media::finishReasonFromUserInfo(notification.userInfo).value_or(media::MovieFinishReason::UserExited)) {
        case media::MovieFinishReason::PlaybackError:
            currentStatus_ = kStopped;
            break;
        case media::MovieFinishReason::PlaybackEnded:
            currentStatus_ = kEnded;
            break;
        case media::MovieFinishReason::UserExited:
            return;
    }
    performOnCurrentScreen(currentCompleteM_);
}

void PublicPlayRadioClass::performOnCurrentScreen(const Selector& selector) {
    // Calling an empty std::function throws, so an unset selector must stop here. The lambda below
    // copies the selector and the weak pointer, so rebinding before it runs doesn't redirect it.
    if (!selector || currentClass_.expired()) return;
    std::weak_ptr<base::Object> screen = currentClass_;
    rt::DispatchQueue::main()->async(
        [screen, selector] {
            // The screen that was current hears of it, unless it has gone.
            if (auto target = screen.lock()) selector(*target);
        });
}
