/*
 * Takes an address through preparation to playback and keeps the control bar in step with it.
 * setUrlString starts an asynchronous load under a time-out; a load that succeeds becomes a player
 * item, which is observed and handed to a player kept for later addresses. Item events, button
 * taps and the caller's own calls meet in setPlayStatus, which sets the bar, starts or pauses the
 * player and tells the delegate. While a load is pending, asset_ is set and play() only leaves a
 * request. The periodic time observer belongs to the current player, so it has to be removed
 * before that player is let go.
 */
#include "app/video/players/JHPlayerView.h"

#include <cmath>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/net/URL.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopMode.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/ImageView.h"

namespace {

// playerError stores the reason under this key, and assetFailedToPrepareForPlayback reads it back
// as the alert's message.
constexpr const char* kFailureReasonKey = "NSLocalizedFailureReason";
constexpr double kProgressInterval = 1.0;

// Returned by reference so that getInstance() can fill the empty slot and resetForTesting() can
// clear it.
std::shared_ptr<JHPlayerView>& sharedEmbeddedPlayer() {
    static std::shared_ptr<JHPlayerView> instance;
    return instance;
}

// A null reason leaves the key unset, and the alert then shows the description alone.
fnd::Error playerError(const char* description, const char* reason) {
    fnd::Error error = fnd::Error::withDescription(JHPlayerView::kErrorDomain, 0, description);
    if (reason) error.userInfo.set(kFailureReasonKey, std::string(reason));
    return error;
}

}  // namespace

JHPlayerView::JHPlayerView(const ui::Rect& frame) : ui::View(frame) {}

// removeTimeObserver needs player_, so it runs before the player is cleared. The two setters
// return early on null, before they would ask for a shared pointer to an object already being
// destroyed.
JHPlayerView::~JHPlayerView() {
    if (asset_) asset_->cancelLoading();
    if (prepareTimer_) prepareTimer_->invalidate();
    removeTimeObserver();
    setPlayerItem(nullptr);
    setPlayer(nullptr);
}

std::shared_ptr<JHPlayerView> JHPlayerView::initWithFrame(const ui::Rect& frame) {
    return adopt(new JHPlayerView(frame));
}

std::shared_ptr<JHPlayerView> JHPlayerView::create(const ui::Rect& frame) { return initWithFrame(frame); }

std::shared_ptr<JHPlayerView> JHPlayerView::getInstance() {
    auto& instance = sharedEmbeddedPlayer();
    if (!instance) {
        instance = create();
        // The status is already Idle by default; the call is made for its effect on the bar, which
        // gets an enabled play button and a disabled slider.
        instance->setPlayStatus(JHPlayStatus::Idle);
    }
    return instance;
}

void JHPlayerView::resetForTesting() {
    auto& instance = sharedEmbeddedPlayer();
    if (!instance) return;
    instance->reset();
    instance->removeFromSuperview();
    instance.reset();
}

// The work is done here and not in the constructor because the bar's delegate is a shared pointer
// to this view, which needs an owner first. Subviews go in from back to front: picture, cover,
// bar. The fill mode comes last since it is passed on to playerLayer_.
void JHPlayerView::didCreate() {
    ui::View::didCreate();
    setName("jhPlayer");
    playerLayer_ = JHPlayerLayer::create();
    addSubview(playerLayer_);
    coverImgView_ = ui::ImageView::create();
    coverImgView_->setName("cover");
    addSubview(coverImgView_);
    toolView_ = JHPlayerToolView::create();
    toolView_->setDelegate(std::static_pointer_cast<JHPlayerToolViewDelegate>(sharedFromThis<JHPlayerView>()));
    addSubview(toolView_);
    setVideoFillMode(std::string(media::kLayerVideoGravityResizeAspect));
}

void JHPlayerView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The cover fills the view; the bar and the picture pin themselves.
    coverImgView_->setFrame(ui::Rect(ui::Point(), bounds().size));
}

// --- preparing an address --------------------------------------------------

void JHPlayerView::setUrlString(const std::string& address) {
    // The item already in the player is not touched here; only prepareToPlayAsset replaces it. A
    // play() still waiting on an earlier address is kept too and carries over to this one.
    urlString_ = address;
    stopPreparing();
    const auto url = net::URL::withString(address);
    if (!url) {
        playWhenPrepared_ = false;
        // The failure comes before Idle: it disables the play button and Idle enables it again,
        // and the delegate hears of the failure before the status.
        assetFailedToPrepareForPlayback(playerError(kUnplayableDescription, kUnplayableReason));
        setPlayStatus(JHPlayStatus::Idle);
        return;
    }
    auto asset = media::URLAsset::create(*url);
    asset_ = asset;
    const std::weak_ptr<JHPlayerView> weak = sharedFromThis<JHPlayerView>();
    // The callback carries its own asset so that assetLoaded can tell which load has finished, and
    // holds the view weakly so that a slow load does not keep it alive.
    asset->loadValuesAsynchronously({"playable"}, base::guard(weak, [asset](JHPlayerView& self) {
                                        self.assetLoaded(asset);
                                    }));
    prepareTimer_ = rt::Timer::oneShot(kPrepareTimeout, base::guard(weak, [](JHPlayerView& self) {
                                           self.prepareTimedOut();
                                       }));
    // In the common modes the time-out can also fire while the user is scrolling, when the default
    // mode alone would hold it back.
    rt::RunLoop::main().addTimer(prepareTimer_, rt::kCommonModes);
}

// Clearing asset_ does two things: play() acts at once again instead of waiting, and a late
// callback from the dropped load no longer matches in assetLoaded.
void JHPlayerView::stopPreparing() {
    if (prepareTimer_) prepareTimer_->invalidate();
    prepareTimer_.reset();
    if (asset_) asset_->cancelLoading();
    asset_.reset();
}

void JHPlayerView::assetLoaded(const std::shared_ptr<media::URLAsset>& asset) {
    if (asset != asset_) return;  // an address asked for later replaced it
    // Ends the time-out before the result is used. The parameter refers to the callback's copy, so
    // resetting asset_ does not empty it.
    stopPreparing();
    prepareToPlayAsset(asset);
    // The request is taken and cleared whatever the outcome, so it cannot start a later address.
    // Idle here means that preparation failed.
    const bool wanted = std::exchange(playWhenPrepared_, false);
    if (wanted && status_ != JHPlayStatus::Idle) playNow();
}

void JHPlayerView::prepareTimedOut() {
    // Comes first so that a load finishing after the time-out is ignored.
    stopPreparing();
    playWhenPrepared_ = false;
    assetFailedToPrepareForPlayback(playerError(kTimeoutDescription, nullptr));
    setPlayStatus(JHPlayStatus::Idle);
}

void JHPlayerView::prepareToPlayAsset(const std::shared_ptr<media::URLAsset>& asset) {
    std::optional<fnd::Error> error;
    // A failed load is checked first because it can bring its own error; an asset that loaded but
    // cannot be played gets the fixed one.
    if (asset->statusOfValue("playable", &error) == media::KeyValueStatus::Failed) {
        assetFailedToPrepareForPlayback(error.value_or(playerError(kUnplayableDescription, kUnplayableReason)));
        setPlayStatus(JHPlayStatus::Idle);
        return;
    }
    if (!asset->isPlayable()) {
        assetFailedToPrepareForPlayback(playerError(kUnplayableDescription, kUnplayableReason));
        setPlayStatus(JHPlayStatus::Idle);
        return;
    }
    auto item = media::PlayerItem::create(asset);
    setPlayerItem(item);
    // The first address makes the player with its item already current, so the replacement below
    // is skipped. Later addresses reuse the player and swap the item, until reset() drops it.
    if (!player_) {
        setPlayer(media::Player::create(item));
        playerLayer_->setPlayer(player_);
    }
    if (player_->currentItem() != item) player_->replaceCurrentItem(item);
    // Has to come last: if the new item first reports Unknown, itemStatusChanged sets Idle, and
    // this line moves the status on to Ready.
    setPlayStatus(JHPlayStatus::Ready);
}

// The common end of each failure: a bad address, a time-out, a failed load or a failed item. The
// error's description becomes the alert's title and its reason, if there is one, the message. A
// time-out therefore shows "The stream did not load in time" with no message.
void JHPlayerView::assetFailedToPrepareForPlayback(const fnd::Error& error) {
    removeTimeObserver();
    syncProgress();
    toolView_->showPlayBtnEnable(false);
    toolView_->setProgressViewEnable(false);
    const std::string* reason = error.userInfo.findString(kFailureReasonKey);
    ui::AlertView::create(error.localizedDescription(), reason ? std::optional<std::string>(*reason) : std::nullopt,
                          {}, std::string("OK"))
        ->show();
    if (auto delegate = delegate_.lock()) delegate->jhPlayView_failedToPlay();
}

// --- the item and the player ------------------------------------------------

void JHPlayerView::setPlayerItem(std::shared_ptr<media::PlayerItem> item) {
    // Setting the same item again would otherwise drop and rebuild its observers.
    if (playerItem_ == item) return;
    if (playerItem_) {
        // The tokens belong to the old item, so they are removed while playerItem_ still points to
        // it.
        playerItem_->removeObserver(statusToken_);
        playerItem_->removeObserver(keepUpToken_);
        for (const auto& token : itemTokens_) fnd::NotificationCenter::defaultCenter().removeObserver(token);
        itemTokens_.clear();
    }
    playerItem_ = std::move(item);
    if (!playerItem_) return;
    const std::weak_ptr<JHPlayerView> weak = sharedFromThis<JHPlayerView>();
    // The initial value is asked for because an item may already have its status when observing
    // starts; for the buffer state below only changes matter.
    statusToken_ = playerItem_->observe("status", media::KeyObservers::Options::NewAndInitial,
                                        base::guard(weak, [](JHPlayerView& self) { self.itemStatusChanged(); }));
    keepUpToken_ = playerItem_->observe("playbackLikelyToKeepUp", media::KeyObservers::Options::New,
                                        base::guard(weak, [](JHPlayerView& self) { self.likelyToKeepUpChanged(); }));
    for (const std::string_view name :
         {media::kPlayerItemDidPlayToEndTimeNotification, media::kPlayerItemPlaybackStalledNotification,
          media::kPlayerItemFailedToPlayToEndTimeNotification, media::kPlayerItemNewAccessLogEntryNotification}) {
        // Passing the item as the object limits these notifications to this item.
        itemTokens_.push_back(fnd::NotificationCenter::defaultCenter().addObserverForName(
            name, playerItem_, base::guard(weak, [](JHPlayerView& self, const fnd::Notification& notification) {
                self.itemNotified(notification);
            })));
    }
}

// The periodic time observer is not handled here: whoever replaces a player calls
// removeTimeObserver first, while player_ is still the one that issued the token.
void JHPlayerView::setPlayer(std::shared_ptr<media::Player> player) {
    if (player_ == player) return;
    if (player_) {
        player_->removeObserver(currentItemToken_);
        player_->removeObserver(rateToken_);
    }
    player_ = std::move(player);
    if (!player_) return;
    // The player's "currentItem" and "rate" are watched; their changes have
    // no effect here.
    currentItemToken_ = player_->observe("currentItem", media::KeyObservers::Options::NewAndInitial, [] {});
    rateToken_ = player_->observe("rate", media::KeyObservers::Options::NewAndInitial, [] {});
}

void JHPlayerView::itemStatusChanged() {
    switch (playerItem_->status()) {
    case media::PlayerItemStatus::Failed:
        assetFailedToPrepareForPlayback(playerItem_->error().value_or(
            playerError(kUnplayableDescription, kUnplayableReason)));
        return;
    case media::PlayerItemStatus::ReadyToPlay:
        if (!isSeeking_) addTimeObserver();
        // If play() ran before the item was ready, the rate is already above 0 and setPlayStatus
        // turns this Ready into Playing, so playback goes on.
        setPlayStatus(JHPlayStatus::Ready);
        return;
    case media::PlayerItemStatus::Unknown:
        setPlayStatus(JHPlayStatus::Idle);
        return;
    }
}

// Acts only on the pair Playing and Buffering. A paused or finished item whose buffer fills up is
// therefore not started by it.
void JHPlayerView::likelyToKeepUpChanged() {
    const bool likely = playerItem_->isPlaybackLikelyToKeepUp();
    if (likely && status_ == JHPlayStatus::Buffering) {
        play();
    } else if (!likely && status_ == JHPlayStatus::Playing) {
        setPlayStatus(JHPlayStatus::Buffering);
    }
}

void JHPlayerView::itemNotified(const fnd::Notification& notification) {
    if (notification.name == media::kPlayerItemDidPlayToEndTimeNotification) {
        setPlayStatus(JHPlayStatus::Finished);
    } else if (notification.name == media::kPlayerItemPlaybackStalledNotification) {
        // Playback resumes from here through likelyToKeepUpChanged once the buffer has recovered.
        setPlayStatus(JHPlayStatus::Buffering);
    }
}

// --- status ---------------------------------------------------------------------

void JHPlayerView::setPlayStatus(JHPlayStatus status) {
    // Ready pauses the player, which would stop one that is already running. With a rate of 1 the
    // status becomes Playing; with 0 it stays Ready.
    if (status == JHPlayStatus::Ready && player_ && player_->rate() > 0) status = JHPlayStatus::Playing;
    status_ = status;
    switch (status) {
    case JHPlayStatus::Idle:
        removeTimeObserver();
        // Idle differs from Ready and Paused on the bar only in the slider: there is nothing to
        // seek in, but play can still be tapped.
        toolView_->setProgressViewEnable(false);
        toolView_->showPlayBtnEnable(true);
        if (player_) player_->pause();
        toolView_->showWithAutoHidden(false);
        break;
    case JHPlayStatus::Ready:
    case JHPlayStatus::Paused:
        removeTimeObserver();
        toolView_->showPlayBtnEnable(true);
        toolView_->setProgressViewEnable(true);
        if (player_) player_->pause();
        toolView_->showWithAutoHidden(false);
        break;
    case JHPlayStatus::Playing:
        addTimeObserver();
        toolView_->showPauseBtnEnable(true);
        toolView_->setProgressViewEnable(true);
        if (player_) player_->play();
        toolView_->showWithAutoHidden(true);
        // The cover stays hidden through pauses and the end of the item; in this class only
        // reset() shows it again.
        coverImgView_->setHidden(true);
        break;
    case JHPlayStatus::Finished:
        removeTimeObserver();
        toolView_->showPlayBtnEnable(true);
        toolView_->setProgressViewEnable(true);
        // Only the bar goes back to the start here; the player itself is rewound by playNow when
        // it next starts.
        toolView_->progressView()->setValue(0);
        toolView_->setCurrentTime(0);
        if (player_) player_->pause();
        toolView_->showWithAutoHidden(false);
        break;
    case JHPlayStatus::Buffering:
    // Neither state touches the player, the buttons or the time observer; only the total time and
    // the delegate below are updated.
    case JHPlayStatus::Seeking:
        break;
    }
    // Read again at each change, since the length may be known only once the item is ready.
    // Fractions are cut off, so 125.9 seconds gives 125; a stream without a finite length, such as
    // a live one, gives 0.
    const auto length = finiteDuration();
    toolView_->setTotalTime(length ? static_cast<std::int64_t>(*length) : 0);
    // Sends status_ after any turn from Ready to Playing, so the delegate hears the status
    // actually in force.
    if (auto delegate = delegate_.lock()) delegate->jhPlayView_statusChanged(status_);
}

// --- playing ----------------------------------------------------------------------

void JHPlayerView::play() {
    if (asset_) {
        playWhenPrepared_ = true;  // runs once the address is prepared
        return;
    }
    playNow();
}

// With nothing prepared there is no player to start, but the status still
// becomes "playing" and the delegate hears of it, as after any play().
void JHPlayerView::playNow() {
    if (player_) {
        // A finished item stands at its end, so it is rewound before it starts.
        if (status_ == JHPlayStatus::Finished) player_->seekToTime(0);
        player_->play();
    }
    setPlayStatus(JHPlayStatus::Playing);
}

void JHPlayerView::pause() {
    // Withdraws a waiting play(), so an address still being prepared ends in Ready and does not
    // start by itself.
    playWhenPrepared_ = false;
    if (player_) player_->pause();
    setPlayStatus(JHPlayStatus::Paused);
}

void JHPlayerView::reset() {
    stopPreparing();
    playWhenPrepared_ = false;
    coverImgView_->setHidden(false);
    toolView_->reset();
    // The item goes before the status is set, so that Finished finds no duration and shows a total
    // time of 0. The player goes after it, since Finished still has to pause it.
    setPlayerItem(nullptr);
    setPlayStatus(JHPlayStatus::Finished);
    removeTimeObserver();
    setPlayer(nullptr);
    playerLayer_->setPlayer(nullptr);
}

// Changes only the flag and the zoom button's image; resizing the view is left to the delegate.
void JHPlayerView::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    if (fullScreen) {
        toolView_->showZoomInBtn();
    } else {
        toolView_->showZoomOutBtn();
    }
    if (auto delegate = delegate_.lock()) delegate->jhPlayView_FullScreenChanged(fullScreen);
}

void JHPlayerView::setVideoFillMode(const std::string& gravity) {
    videoFillMode_ = gravity;
    playerLayer_->setVideoFillMode(gravity);
}

std::string JHPlayerView::title() const { return toolView_->title(); }
void JHPlayerView::setTitle(const std::string& title) { toolView_->setTitle(title); }
bool JHPlayerView::toolBarHidden() const { return toolView_->hidden(); }
void JHPlayerView::setToolBarHidden(bool hidden) { toolView_->setHidden(hidden); }

void JHPlayerView::playBtnClicked(ui::Button&) {
    switch (status_) {
    case JHPlayStatus::Playing:
        pause();
        return;
    case JHPlayStatus::Seeking:
        return;
    default:
        play();
    }
}

void JHPlayerView::zoomBtnClicked(ui::Button&) { setFullScreen(!fullScreen_); }

// --- progress ------------------------------------------------------------------------

std::optional<double> JHPlayerView::finiteDuration() const {
    // An empty result means the length is unknown: no item, or a duration that is not a finite
    // number. Callers then skip any arithmetic with it.
    if (!playerItem_) return std::nullopt;
    const media::MediaTime length = playerItem_->duration();
    if (!length.isFinite() || !std::isfinite(length.seconds)) return std::nullopt;
    return length.seconds;
}

void JHPlayerView::addTimeObserver() {
    if (!player_ || !playerItem_ || !playerItem_->duration().isValid()) return;
    // Removing the old observer first keeps at most one installed, however often Playing is set.
    removeTimeObserver();
    const std::weak_ptr<JHPlayerView> weak = sharedFromThis<JHPlayerView>();
    timeObserver_ = player_->addPeriodicTimeObserver(
        kProgressInterval, base::guard(weak, [](JHPlayerView& self, media::MediaTime) { self.syncProgress(); }));
}

// A token is valid only for the player that issued it. Without a player it is just forgotten.
void JHPlayerView::removeTimeObserver() {
    if (timeObserver_ && player_) player_->removeTimeObserver(*timeObserver_);
    timeObserver_.reset();
}

void JHPlayerView::syncProgress() {
    const auto& slider = toolView_->progressView();
    if (!playerItem_ || !playerItem_->duration().isValid()) {
        slider->setMinimumValue(0);
        toolView_->setCurrentTime(0);
        return;
    }
    const auto length = finiteDuration();
    // A length that is valid but not finite leaves the bar as it is, and a length of 0 would
    // divide by zero below.
    if (!length || *length <= 0) return;
    const double current = playerItem_->currentTime().seconds;
    toolView_->setCurrentTime(static_cast<std::int64_t>(current));
    const double low = slider->minimumValue(), high = slider->maximumValue();
    // On a slider from 0 to 1, 30 seconds into a 120-second item gives 0 + 1 * 30 / 120 = 0.25.
    slider->setValue(low + (high - low) * current / *length);
}

void JHPlayerView::beginPlayProgressChanging(float) {
    // Kept so that the end of the drag can restore it: a paused player stores 0 and is not started
    // afterwards.
    restoreRateValue_ = player_ ? player_->rate() : 0;
    if (player_) player_->setRate(0);
    // Otherwise syncProgress would pull the slider away from the finger during the drag.
    removeTimeObserver();
    isSeeking_ = true;
}

void JHPlayerView::playProgressChanged(float value) {
    const auto& slider = toolView_->progressView();
    const double range = slider->maximumValue() - slider->minimumValue();
    if (const auto length = finiteDuration(); length && player_ && range > 0) {
        // The reverse of syncProgress: on a slider from 0 to 1, a value of 0.25 in a 120-second
        // item seeks to 30 seconds. With no known length or an empty slider range nothing is
        // sought.
        const double target = *length * (value - slider->minimumValue()) / range;
        player_->seekToTime(target);
        toolView_->setCurrentTime(static_cast<std::int64_t>(target));
    }
    setPlayStatus(JHPlayStatus::Seeking);
}

void JHPlayerView::endPlayProgressChanging(float value) {
    const auto& slider = toolView_->progressView();
    const double range = slider->maximumValue() - slider->minimumValue();
    if (const auto length = finiteDuration(); length && player_ && range > 0) {
        // Seeks once more to the value at release, which may differ from the last one reported
        // during the drag.
        player_->seekToTime(*length * (value - slider->minimumValue()) / range);
    }
    isSeeking_ = false;
    // Puts back the observer that the start of the drag removed, unless one has been installed in
    // the meantime.
    if (!timeObserver_) addTimeObserver();
    if (restoreRateValue_ != 0 && player_) {
        player_->setRate(restoreRateValue_);
        restoreRateValue_ = 0;
    }
}
