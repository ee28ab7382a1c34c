/*
 * Sends a start either to the speech synthesiser or to a freshly made movie player, and turns what
 * both engines report into one status and the callbacks bound by the caller. A start does not
 * itself set the status to Playing: that waits for the engine's report, and the stop paths test
 * this status. Callers bind their callbacks before starting, because binding still needs the
 * previous root in place to send it the cancel, while the start replaces the root.
 */
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"

#include "app/kit/nav/ScreenTable.h"
#include "platform/base/Guard.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/net/URL.h"
#include "platform/runloop/RunLoop.h"

namespace {

std::shared_ptr<TrafficPublicVoicePlayer>& sharedPlayer() {
    static std::shared_ptr<TrafficPublicVoicePlayer> player;
    return player;
}

}  // namespace

std::shared_ptr<TrafficPublicVoicePlayer> TrafficPublicVoicePlayer::getInstance() {
    auto& player = sharedPlayer();
    // The constructor is private, so std::make_shared cannot be used here. Ownership by a
    // shared_ptr is required, as the player hands out weak pointers to itself.
    if (!player) player.reset(new TrafficPublicVoicePlayer());
    return player;
}

// The old player is taken off the notification centre and the synthesiser before its pointer is
// dropped, so that the next getInstance() starts without its registrations.
void TrafficPublicVoicePlayer::resetForTesting() {
    if (auto& player = sharedPlayer()) {
        if (auto movie = player->moviePlayer()) movie->stop();
        player->dropVideoController();
        player->detachFromSynthesizer();
    }
    sharedPlayer().reset();
}

TrafficPublicVoicePlayer::TrafficPublicVoicePlayer() : synthesizer_(sdk::SpeechSynthesizer::sharedInstance()) {
    synthesizer_->setParameter(kVoiceName, std::string(sdk::kSpeechParamVoiceName));
}

TrafficPublicVoicePlayer::~TrafficPublicVoicePlayer() = default;

void TrafficPublicVoicePlayer::tellRoot(const TrafficVoiceMethod& method) const {
    // The task carries its own copies of the root and the method. A cancel posted during a
    // takeover therefore still reaches the old root, although the members are overwritten right
    // afterwards.
    std::weak_ptr<base::Object> weakRoot = currentClass_;
    rt::postToMainLoop([weakRoot, method] {
        if (auto root = weakRoot.lock()) method.sendTo(*root);
    });
}

void TrafficPublicVoicePlayer::attachToSynthesizer() {
    if (synthesizer_->delegate().get() != this) synthesizer_->setDelegate(weak_from_this());
}

void TrafficPublicVoicePlayer::detachFromSynthesizer() {
    // A delegate set by another user of the shared synthesiser is left in place.
    if (synthesizer_->delegate().get() == this) synthesizer_->setDelegate({});
}

// --- binding and starting ---------------------------------------------------

void TrafficPublicVoicePlayer::bindingStopMethods(TrafficVoiceMethod stop, TrafficVoiceMethod complete,
                                                  TrafficVoiceMethod start, TrafficVoiceMethod cancel) {
    // This must come before the assignments below, while the members still hold the old root's
    // callbacks. The sound itself goes on until the next start or stop.
    if (isPlaying() && !mainBool_) {
        if (auto present = root(); present && currentCancelM_.answeredBy(*present)) tellRoot(currentCancelM_);
    }
    currentStopM_ = std::move(stop);
    currentCompleteM_ = std::move(complete);
    currentStartM_ = std::move(start);
    currentCancelM_ = std::move(cancel);
}

void TrafficPublicVoicePlayer::startPlayVoiceWS(const std::string& content, std::int64_t type, std::int64_t caller,
                                                const std::shared_ptr<base::Object>& root) {
    // These are replaced before the old sound is stopped, so callbacks sent from here on go to the
    // new root. A kind that plays nothing replaces them too.
    classType_ = caller;
    playContentU_ = content;
    currentClass_ = root;
    if (type == ContentType::Address) {
        if (isPlaying()) stopPlayVoice();
        // Set after the stop, because stopPlayVoice() chooses the engine by the type of what is
        // playing.
        currentType_ = ContentType::Address;
        playAddress(content);
        return;
    }
    // A kind other than text or an address plays nothing.
    if (type != ContentType::Speech) return;
    // An earlier stopOldPlayVoice() or setVoiceDelete() may have detached the player, and without
    // the delegate neither the status nor a waiting text would move on.
    attachToSynthesizer();
    if (isPlaying()) {
        if (currentType_ == ContentType::Speech) {
            // The new text starts once the synthesiser has ended the old one.
            stopBool_ = true;
            stopPlayVoice();
            currentType_ = ContentType::Speech;
            return;
        }
        // What plays here is a recording, in the other engine, so the text need not wait for its
        // end.
        stopPlayVoice();
    }
    currentType_ = ContentType::Speech;
    synthesizer_->startSpeaking(content);
}

void TrafficPublicVoicePlayer::playAddress(const std::string& address) {
    // Removes the observers of the previous movie player, so that its late notifications cannot
    // change the status of the new recording.
    dropVideoController();
    auto holder = std::dynamic_pointer_cast<media::MoviePlayerViewController>(
        ScreenTable::makeScreen(kMoviePlayerScreen, {}));
    // Without the application's player screen the platform's plays alike.
    if (!holder) holder = media::MoviePlayerViewController::create();
    videoController_ = holder;
    auto player = holder->moviePlayer();
    auto self = shared_from_this();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Both observers are in place before the address is set and playback begins, so an early
    // report is not missed. They are tied to this one movie player.
    centre.addObserver(self, &TrafficPublicVoicePlayer::mediaPreparedChanged,
                       media::kMediaPlaybackIsPreparedToPlayDidChangeNotification, player);
    centre.addObserver(self, &TrafficPublicVoicePlayer::mediaDidFinish,
                       media::kMoviePlayerPlaybackDidFinishNotification, player);
    player->setContentURL(net::URL::withString(address));
    player->play();
}

void TrafficPublicVoicePlayer::dropVideoController() {
    if (!videoController_) return;
    // The observers are removed while the holder can still name its movie player, since that
    // player is the key for the removal.
    if (auto player = moviePlayer()) {
        fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this(), {}, player);
    }
    videoController_.reset();
}

std::shared_ptr<media::MoviePlayerController> TrafficPublicVoicePlayer::moviePlayer() const {
    return videoController_ ? videoController_->moviePlayer() : nullptr;
}

// --- stopping ---------------------------------------------------------------

void TrafficPublicVoicePlayer::stopPlayVoice() {
    if (!isPlaying()) return;
    // The status changes at once, without waiting for the engine, so a repeated stop returns at
    // the check above.
    currentStatus_ = Status::Stopped;
    if (currentType_ == ContentType::Address) {
        if (auto player = moviePlayer()) player->stop();
    } else {
        synthesizer_->stopSpeaking();
    }
}

void TrafficPublicVoicePlayer::stopOldPlayVoice() {
    auto present = root();
    if (isPlaying()) {
        // Detached before the stop, so the synthesiser's own reports of the cancellation no longer
        // reach the player; the root hears its cancel from the line below.
        detachFromSynthesizer();
        if (present && currentCancelM_.answeredBy(*present)) tellRoot(currentCancelM_);
        currentStatus_ = Status::Stopped;
        if (currentType_ == ContentType::Address) {
            if (auto player = moviePlayer()) player->stop();
        } else {
            synthesizer_->stopSpeaking();
        }
        return;
    }
    // A broadcast that has just finished still counts as the present one,
    // once: afterwards the caller kind no longer names it.
    if (classType_ != Caller::Broadcast) return;
    // With classType_ 0 and nothing playing, the first call posts the cancel and sets 4; a second
    // call returns at the check above. A new player also starts at 0, but without a root nobody is
    // told.
    detachFromSynthesizer();
    if (present && currentCancelM_.answeredBy(*present)) tellRoot(currentCancelM_);
    classType_ = Caller::DetailComment;
}

// Stops no sound. Callbacks already posted hold their own weak pointer and still arrive if the
// root lives.
void TrafficPublicVoicePlayer::setVoiceDelete() {
    currentClass_.reset();
    detachFromSynthesizer();
}

// --- the media player's notifications --------------------------------------

void TrafficPublicVoicePlayer::mediaPreparedChanged(const fnd::Notification&) {
    currentStatus_ = Status::Playing;
    tellRoot(currentStartM_);
}

void TrafficPublicVoicePlayer::mediaDidFinish(const fnd::Notification& notification) {
    // A new playAddress() registers again for its own movie player. A finish reason other than the
    // two below leaves the status alone and tells nobody, so a stop keeps the Stopped status it
    // has already set.
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    const auto reason = media::finishReasonFromUserInfo(notification.userInfo);
    if (reason == media::MovieFinishReason::PlaybackError) {
        currentStatus_ = Status::Stopped;
        tellRoot(currentStopM_);
    } else if (reason == media::MovieFinishReason::PlaybackEnded) {
        currentStatus_ = Status::Completed;
        tellRoot(currentCompleteM_);
    }
}

// --- the synthesiser's callbacks -------------------------------------------

void TrafficPublicVoicePlayer::onSpeakBegin() {
    // Ties the flag to the speech that begins now; left set, it would make a normal completion
    // count as a cancelled one.
    isCanceled_ = false;
    currentStatus_ = Status::Playing;
    tellRoot(currentStartM_);
}

void TrafficPublicVoicePlayer::onSpeakPaused() { currentStatus_ = Status::Paused; }

void TrafficPublicVoicePlayer::onSpeakResumed() { currentStatus_ = Status::Playing; }

void TrafficPublicVoicePlayer::onSpeakCancel() { isCanceled_ = true; }

void TrafficPublicVoicePlayer::onCompleted(const sdk::SpeechError& error) {
    // Tested before the error code, so a cancelled speech takes this path whatever error comes
    // with it.
    if (isCanceled_) {
        currentStatus_ = Status::Stopped;
        if (stopBool_) {
            // Cleared even when the root has gone; the waiting text is then dropped.
            stopBool_ = false;
            if (root()) {
                // Speaking starts on a later turn, after this callback has returned, and reads
                // playContentU_ at that moment, so the text stored last is the one spoken.
                rt::postToMainLoop(base::guard(weak_from_this(), [](TrafficPublicVoicePlayer& self) {
                    self.synthesizer_->startSpeaking(self.playContentU_);
                }));
            }
        }
        return;
    }
    if (error.errorCode != 0) {
        // Speech that failed is over: the next text must not wait for it.
        currentStatus_ = Status::Stopped;
        return;
    }
    currentStatus_ = Status::Completed;
    tellRoot(currentCompleteM_);
}
