/*
 * Turns the notifications of a movie engine into asset, item and player state that observers can
 * follow. Loading an asset creates the engine; an item takes that engine over, or prepares its own
 * if the asset has none. The player drives the engine of its current item, and the layer view
 * finds the same engine through player and item when it draws. Engine observers and timers hold
 * their owner weakly, which requires that a shared_ptr already owns the object when they are set
 * up.
 */
#include "platform/media/AVPlayer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/media/MediaLog.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/ui/geometry/Color.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/RunLoopMode.h"
#include "platform/runloop/Timer.h"

namespace media {

namespace {

constexpr const char* kAvFacility = "avPlayer";

void avLog(std::string name, std::string detail = {}) {
    MediaLog::shared().record(kAvFacility, std::move(name), std::move(detail));
}

// Three decimals keep log lines comparable: 1.5 becomes "1.500".
std::string avSecondsText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Observes one notification of the engine with a guarded member call.
template <class T, class Fn>
std::shared_ptr<fnd::NotificationObserverToken> observeAvEngine(const std::shared_ptr<MoviePlayerController>& engine,
                                                              std::string_view name, std::weak_ptr<T> weak, Fn fn) {
    return fnd::NotificationCenter::defaultCenter().addObserverForName(
        name, engine, [weak, fn](const fnd::Notification& notification) {
            // The lock does two things: a notification that arrives after the owner is gone is
            // ignored, and an owner that is still there stays alive until its handler returns.
            if (auto self = weak.lock()) fn(*self, notification);
        });
}

void removeAvTokens(std::vector<std::shared_ptr<fnd::NotificationObserverToken>>& tokens) {
    for (const auto& token : tokens) fnd::NotificationCenter::defaultCenter().removeObserver(token);
    tokens.clear();
}

}  // namespace

// --- observers ------------------------------------------------------------------

std::uint64_t KeyObservers::add(std::string key, Callback callback) {
    // Tokens only grow and the map is ordered by them, so observers are told in the order in which
    // they registered.
    const std::uint64_t token = next_++;
    entries_.emplace(token, std::make_pair(std::move(key), std::move(callback)));
    return token;
}

void KeyObservers::remove(std::uint64_t token) { entries_.erase(token); }

void KeyObservers::tell(std::string_view key) {
    // Works from a snapshot of the matching tokens, since a callback may change the map. An
    // observer added during the round is not in the snapshot and waits for the next change.
    std::vector<std::uint64_t> tokens;
    for (const auto& [token, entry] : entries_) {
        if (entry.first == key) tokens.push_back(token);
    }
    // An observer may remove itself or others while being told.
    for (const std::uint64_t token : tokens) {
        const auto found = entries_.find(token);
        if (found == entries_.end()) continue;
        // Called through a copy: if the callback removes its own registration, the stored function
        // is destroyed while the copy is still running.
        const Callback callback = found->second.second;
        callback();
    }
}

// --- the asset ----------------------------------------------------------------------

URLAsset::URLAsset(net::URL url) : url_(std::move(url)) {}

// The weak pointers in the callbacks have expired by now, so nothing would be called; removing the
// tokens keeps dead registrations out of the notification center.
URLAsset::~URLAsset() { removeAvTokens(tokens_); }

std::shared_ptr<URLAsset> URLAsset::create(const net::URL& url) {
    avLog("asset", url.absoluteString());
    return std::shared_ptr<URLAsset>(new URLAsset(url));
}

void URLAsset::loadValuesAsynchronously(std::vector<std::string>, std::function<void()> done) {
    done_ = std::move(done);
    if (engine_) return;
    // Must be set before the engine can report, because settle() drops any result that comes while
    // the status is not Loading.
    status_ = KeyValueStatus::Loading;
    engine_ = MoviePlayerController::create(url_);
    engine_->setShouldAutoplay(false);
    const std::weak_ptr<URLAsset> weak = weak_from_this();
    tokens_.push_back(observeAvEngine(engine_, kMediaPlaybackIsPreparedToPlayDidChangeNotification, weak,
                                    [](URLAsset& self, const fnd::Notification&) {
                                        self.settle(KeyValueStatus::Loaded, std::nullopt);
                                    }));
    tokens_.push_back(observeAvEngine(engine_, kMoviePlayerPlaybackDidFinishNotification, weak,
                                    [](URLAsset& self, const fnd::Notification& notification) {
                                        if (self.status_ != KeyValueStatus::Loading) return;
                                        self.settle(KeyValueStatus::Failed,
                                                    movieErrorFromUserInfo(notification.userInfo));
                                    }));
    // Comes last so that both observers are in place before the engine has anything to announce.
    engine_->prepareToPlay();
}

void URLAsset::settle(KeyValueStatus status, std::optional<fnd::Error> error) {
    // The first outcome wins. A finish notification that follows a successful load, or one that
    // follows a cancel, changes nothing.
    if (status_ != KeyValueStatus::Loading) return;
    status_ = status;
    error_ = std::move(error);
    avLog(status == KeyValueStatus::Loaded ? "loaded" : "failed", url_.absoluteString());
    removeAvTokens(tokens_);
    // Status and error are final and the member is already empty when the completion runs, so it
    // can query the asset or set a new completion without having that one wiped afterwards.
    if (auto done = std::exchange(done_, nullptr)) done();
}

void URLAsset::cancelLoading() {
    if (status_ != KeyValueStatus::Loading) return;
    avLog("cancel", url_.absoluteString());
    // Leaving the Loading state and dropping tokens and completion come before stop(), so whatever
    // the engine posts while stopping cannot settle the asset or call the completion.
    status_ = KeyValueStatus::Cancelled;
    removeAvTokens(tokens_);
    done_ = nullptr;
    if (engine_) engine_->stop();
}

KeyValueStatus URLAsset::statusOfValue(std::string_view key, std::optional<fnd::Error>* error) const {
    if (key != "playable") return KeyValueStatus::Unknown;
    // Writes through the pointer even without an error, which clears a value left there by the
    // caller. For a key other than "playable" the caller's value stays untouched.
    if (error) *error = error_;
    return status_;
}

// --- the item --------------------------------------------------------------------------

PlayerItem::PlayerItem(std::shared_ptr<URLAsset> asset) : asset_(std::move(asset)) {}

PlayerItem::~PlayerItem() {
    removeAvTokens(tokens_);
    if (engine_) engine_->stop();
}

std::shared_ptr<PlayerItem> PlayerItem::create(std::shared_ptr<URLAsset> asset) {
    std::shared_ptr<PlayerItem> item(new PlayerItem(std::move(asset)));
    avLog("item", item->asset_->url().absoluteString());
    // Cannot move into the constructor: weak_from_this() yields an empty pointer until a
    // shared_ptr owns the item, and the observers would then never reach it.
    item->listen();
    return item;
}

void PlayerItem::listen() {
    // Sharing the asset's engine avoids loading the medium a second time. An asset that was never
    // asked to load has no engine, so the item creates and prepares one.
    engine_ = asset_->engine();
    if (!engine_) {
        engine_ = MoviePlayerController::create(asset_->url());
        engine_->setShouldAutoplay(false);
        engine_->prepareToPlay();
    }
    const std::weak_ptr<PlayerItem> weak = weak_from_this();
    const auto changed = [](PlayerItem& self, const fnd::Notification&) { self.engineChanged(); };
    tokens_.push_back(observeAvEngine(engine_, kMediaPlaybackIsPreparedToPlayDidChangeNotification, weak, changed));
    tokens_.push_back(observeAvEngine(engine_, kMoviePlayerLoadStateDidChangeNotification, weak, changed));
    tokens_.push_back(observeAvEngine(engine_, kMoviePlayerPlaybackDidFinishNotification, weak,
                                    [](PlayerItem& self, const fnd::Notification& notification) {
                                        self.engineFinished(notification);
                                    }));
    // An asset that has loaded makes an item that is ready on the next turn,
    // once its maker has had the chance to observe it.
    if (engine_->isPreparedToPlay()) {
        auto timer = rt::Timer::oneShot(0, base::guard(weak, [](PlayerItem& self) { self.engineChanged(); }));
        rt::RunLoop::main().addTimer(timer, rt::kCommonModes);
    }
}

void PlayerItem::engineChanged() {
    // Failure is final, and load state changes before the engine is prepared are ignored. This
    // also makes it harmless that several notifications and the timer all lead here.
    if (status_ == PlayerItemStatus::Failed || !engine_->isPreparedToPlay()) return;
    setStatus(PlayerItemStatus::ReadyToPlay);
    const bool stalled = (engine_->loadState() & kMovieLoadStateStalled) != 0;
    // Posted before the flag flips, so a stall is announced once and only after playback had been
    // keeping up. An item that is already stalled when it first becomes ready has the flag at
    // false and posts nothing.
    if (stalled && likelyToKeepUp_) post(kPlayerItemPlaybackStalledNotification);
    setLikelyToKeepUp(!stalled);
}

void PlayerItem::engineFinished(const fnd::Notification& notification) {
    const auto reason = finishReasonFromUserInfo(notification.userInfo);
    if (reason == MovieFinishReason::PlaybackEnded) {
        avLog("playedToEnd", asset_->url().absoluteString());
        post(kPlayerItemDidPlayToEndTimeNotification);
        return;
    }
    if (reason != MovieFinishReason::PlaybackError) return;
    // Stored before the status changes, because status observers run inside setStatus() and may
    // read the error there.
    error_ = movieErrorFromUserInfo(notification.userInfo);
    // Taken before setStatus() overwrites it. An item that fails while still loading only changes
    // its status; one that had been ready also posts the failed-to-play notification.
    const bool wasReady = status_ == PlayerItemStatus::ReadyToPlay;
    setStatus(PlayerItemStatus::Failed);
    if (wasReady) post(kPlayerItemFailedToPlayToEndTimeNotification);
}

void PlayerItem::setStatus(PlayerItemStatus status) {
    if (status_ == status) return;
    status_ = status;
    avLog("status", std::to_string(static_cast<int>(status)));
    observers_.tell("status");
}

void PlayerItem::setLikelyToKeepUp(bool likely) {
    if (likelyToKeepUp_ == likely) return;
    likelyToKeepUp_ = likely;
    observers_.tell("playbackLikelyToKeepUp");
}

void PlayerItem::post(std::string_view name, base::Value userInfo) {
    // Needs an item owned by a shared_ptr, and holds it so that a receiver dropping its last
    // reference cannot destroy the item during the post.
    auto self = shared_from_this();
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        name, base::Value(std::static_pointer_cast<base::Object>(self)), std::move(userInfo));
}

MediaTime PlayerItem::duration() const {
    if (status_ != PlayerItemStatus::ReadyToPlay) return {};
    const double length = engine_->duration();
    // A ready engine that reports no length stands for a live stream: 12.5 gives a numeric time, 0
    // an indefinite one. Before the item is ready the result is invalid.
    return length > 0 ? MediaTime::numeric(length) : MediaTime::indefinite();
}

MediaTime PlayerItem::currentTime() const { return MediaTime::numeric(engine_->currentPlaybackTime()); }

double PlayerItem::loadedSeconds() const { return engine_->playableDuration(); }

std::uint64_t PlayerItem::observe(std::string key, KeyObservers::Options options, KeyObservers::Callback callback) {
    const bool initial = options == KeyObservers::Options::NewAndInitial;
    // Runs before the registration, so the observer has no token yet and is not told of changes it
    // causes itself during this first call. The callback must not be empty.
    if (initial) callback();
    return observers_.add(std::move(key), std::move(callback));
}

// --- the player ---------------------------------------------------------------------------

Player::Player(std::shared_ptr<PlayerItem> item) : item_(std::move(item)) {}

Player::~Player() {
    for (auto& [token, observer] : timeObservers_) {
        if (observer.timer) observer.timer->invalidate();
    }
    // The item may be held elsewhere and outlive the player, so its engine is paused here and
    // would otherwise play on.
    if (item_ && item_->engine_) item_->engine_->pause();
}

std::shared_ptr<Player> Player::create(std::shared_ptr<PlayerItem> item) {
    avLog("player", item ? item->asset()->url().absoluteString() : std::string());
    return std::shared_ptr<Player>(new Player(std::move(item)));
}

void Player::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
    if (item_ == item) return;
    avLog("replaceCurrentItem", item ? item->asset()->url().absoluteString() : std::string());
    if (item_ && item_->engine_) item_->engine_->pause();
    item_ = std::move(item);
    observers_.tell("currentItem");
    // The rate belongs to the player and not to the item: with a rate of 1 the new item starts at
    // once. Observers of "currentItem" run first, so a rate they set is the one applied.
    applyRate();
}

void Player::setRate(float rate) {
    avLog("rate", avSecondsText(rate));
    const bool changed = rate_ != rate;
    rate_ = rate;
    // Applied even when the value is the same, so a repeated play() reaches the engine again,
    // while observers hear only of real changes. Without an item the rate is just kept for the
    // next one.
    applyRate();
    if (changed) observers_.tell("rate");
}

void Player::applyRate() {
    if (!item_ || !item_->engine_) return;
    if (rate_ > 0) {
        item_->engine_->play();
    } else {
        item_->engine_->pause();
    }
}

void Player::seekToTime(double seconds) {
    avLog("seek", avSecondsText(seconds));
    if (item_ && item_->engine_) item_->engine_->setCurrentPlaybackTime(seconds);
}

std::uint64_t Player::addPeriodicTimeObserver(double interval, std::function<void(MediaTime)> block) {
    const std::uint64_t token = nextTimeObserver_++;
    auto& observer = timeObservers_[token];
    // An interval of 0 or below the timer's minimum is raised to that minimum.
    observer.interval = std::max(interval, rt::Timer::kMinimumInterval);
    observer.block = std::move(block);
    armTimeObserver(token, observer);
    return token;
}

void Player::armTimeObserver(std::uint64_t token, TimeObserver& observer) {
    // The callback captures the token and not the entry, which may be erased before the timer
    // fires. The player is held weakly, so a running timer does not keep it alive.
    observer.timer = rt::Timer::timer(observer.interval, rt::Repeats::Yes,
                                      base::guard(weak_from_this(), [token](Player& self, rt::Timer&) {
                                          self.tick(token);
                                      }));
    rt::RunLoop::main().addTimer(observer.timer, rt::kCommonModes);
}

void Player::tick(std::uint64_t token) {
    const auto found = timeObservers_.find(token);
    // The timer goes on firing while the player is paused or has no item; those ticks are skipped
    // here, and nothing has to be armed again when playback resumes.
    if (found == timeObservers_.end() || rate_ <= 0 || !item_) return;
    // A copy, since the block may remove its own observer and so destroy the stored function
    // during the call.
    const auto block = found->second.block;
    block(item_->currentTime());
}

void Player::removeTimeObserver(std::uint64_t token) {
    const auto found = timeObservers_.find(token);
    if (found == timeObservers_.end()) return;
    // The run loop was handed the timer as well, so it is invalidated explicitly and not just
    // released with the entry.
    if (found->second.timer) found->second.timer->invalidate();
    timeObservers_.erase(found);
}

std::uint64_t Player::observe(std::string key, KeyObservers::Options options, KeyObservers::Callback callback) {
    if (options == KeyObservers::Options::NewAndInitial) callback();
    return observers_.add(std::move(key), std::move(callback));
}

// --- the layer ----------------------------------------------------------------------------------

PlayerLayerView::PlayerLayerView() : ui::View(ui::Rect()) {}

void PlayerLayerView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::blackColor());
}

void PlayerLayerView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    const auto player = player_.lock();
    // The conditional yields a temporary pointer, and binding it to a const reference keeps it,
    // and with it the item, alive until drawing ends.
    const auto& item = player ? player->currentItem() : nullptr;
    const auto& engine = item ? item->engine() : nullptr;
    if (!engine) return;
    // Done at each draw because the player, or its current item, may have changed since the last
    // one and brought another engine.
    engine->addPictureView(sharedFromThis<ui::View>());
    // A gravity string that matches neither name falls back to fitting the whole picture inside
    // the bounds.
    const MovieScalingMode mode = videoGravity_ == kLayerVideoGravityResizeAspectFill ? MovieScalingMode::AspectFill
                                  : videoGravity_ == kLayerVideoGravityResize         ? MovieScalingMode::Fill
                                                                                      : MovieScalingMode::AspectFit;
    MoviePlayerView::drawPicture(canvas, *engine, mode, bounds().size);
}

std::shared_ptr<PlayerLayerView> PlayerLayerView::create() { return adopt(new PlayerLayerView()); }

std::string PlayerLayerView::describeContent() const { return "gravity=\"" + videoGravity_ + "\""; }

}  // namespace media
