#pragma once

// The AV player (AVURLAsset, AVPlayerItem, AVPlayer, AVPlayerLayer) over a
// movie player of its own (MoviePlayerController, not playing by itself):
// it loads through the same loader (playlists and segments, movie headers,
// MP3 frames through platform/net), decodes on that player's worker, plays
// its sound through the audio output and keeps the same clock (the sound
// played out, else the main clock), moving on only as far as the bytes have
// arrived; PlayerLayerView draws its pictures. Every call is written to the
// media log under "avPlayer".
//
// Observable values ("status", "playbackLikelyToKeepUp" of the item;
// "currentItem", "rate" of the player) are told to observers registered with
// observe(); with Initial the current value is told at once as well.
// Notifications (object: the item), posted on the main thread: played to
// end, playback stalled, failed to play to end, new access log entry.
//
// Main thread only: the asset's completion runs on a later main-loop turn.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URL.h"
#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}

namespace media {

class MoviePlayerController;

inline constexpr std::string_view kPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
inline constexpr std::string_view kPlayerItemPlaybackStalledNotification = "AVPlayerItemPlaybackStalledNotification";
inline constexpr std::string_view kPlayerItemFailedToPlayToEndTimeNotification =
    "AVPlayerItemFailedToPlayToEndTimeNotification";
inline constexpr std::string_view kPlayerItemNewAccessLogEntryNotification = "AVPlayerItemNewAccessLogEntryNotification";

inline constexpr std::string_view kLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr std::string_view kLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
inline constexpr std::string_view kLayerVideoGravityResize = "AVLayerVideoGravityResize";

// A time: invalid while unknown, indefinite for a live stream.
struct MediaTime {
    enum class Kind { Invalid, Numeric, Indefinite };
    Kind kind = Kind::Invalid;
    double seconds = 0;

    static MediaTime numeric(double s) { return {Kind::Numeric, s}; }
    static MediaTime indefinite() { return {Kind::Indefinite, 0}; }
    bool isValid() const { return kind != Kind::Invalid; }
    // A number of seconds (not invalid, not indefinite).
    bool isFinite() const { return kind == Kind::Numeric; }
};

enum class KeyValueStatus { Unknown = 0, Loading = 1, Loaded = 2, Failed = 3, Cancelled = 4 };
enum class PlayerItemStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

// Observers of named values. A token removes its registration.
class KeyObservers {
public:
    using Callback = std::function<void()>;
    enum class Options { New, NewAndInitial };
    std::uint64_t add(std::string key, Callback callback);
    void remove(std::uint64_t token);
    void tell(std::string_view key);
    std::size_t count() const { return entries_.size(); }

private:
    std::map<std::uint64_t, std::pair<std::string, Callback>> entries_;
    std::uint64_t next_ = 1;
};

class URLAsset : public base::Object, public std::enable_shared_from_this<URLAsset> {
public:
    static std::shared_ptr<URLAsset> create(const net::URL& url);
    ~URLAsset() override;
    std::string className() const override { return "AVURLAsset"; }

    const net::URL& url() const { return url_; }
    // Starts loading (only "playable" is known) and calls `done` on a later
    // main-loop turn once its fate is known. A cancelled load calls nothing.
    void loadValuesAsynchronously(std::vector<std::string> keys, std::function<void()> done);
    void cancelLoading();
    KeyValueStatus statusOfValue(std::string_view key, std::optional<fnd::Error>* error = nullptr) const;
    bool isPlayable() const { return status_ == KeyValueStatus::Loaded; }

    // The loaded medium, handed on to the item made from this asset.
    const std::shared_ptr<MoviePlayerController>& engine() const { return engine_; }

private:
    explicit URLAsset(net::URL url);
    void settle(KeyValueStatus status, std::optional<fnd::Error> error);

    net::URL url_;
    std::shared_ptr<MoviePlayerController> engine_;
    std::vector<std::shared_ptr<fnd::NotificationObserverToken>> tokens_;
    KeyValueStatus status_ = KeyValueStatus::Unknown;
    std::optional<fnd::Error> error_;
    std::function<void()> done_;
};

class PlayerItem : public base::Object, public std::enable_shared_from_this<PlayerItem> {
public:
    static std::shared_ptr<PlayerItem> create(std::shared_ptr<URLAsset> asset);
    ~PlayerItem() override;
    std::string className() const override { return "AVPlayerItem"; }

    const std::shared_ptr<URLAsset>& asset() const { return asset_; }
    PlayerItemStatus status() const { return status_; }
    const std::optional<fnd::Error>& error() const { return error_; }
    bool isPlaybackLikelyToKeepUp() const { return likelyToKeepUp_; }
    MediaTime duration() const;
    MediaTime currentTime() const;
    // Seconds from the start that have arrived (the loaded time ranges).
    double loadedSeconds() const;
    // The movie player that loads, decodes and times this item.
    const std::shared_ptr<MoviePlayerController>& engine() const { return engine_; }

    // "status", "playbackLikelyToKeepUp".
    std::uint64_t observe(std::string key, KeyObservers::Options options, KeyObservers::Callback callback);
    void removeObserver(std::uint64_t token) { observers_.remove(token); }

private:
    friend class Player;
    explicit PlayerItem(std::shared_ptr<URLAsset> asset);
    void listen();
    void engineChanged();
    void engineFinished(const fnd::Notification& notification);
    void post(std::string_view name, base::Value userInfo = {});
    void setStatus(PlayerItemStatus status);
    void setLikelyToKeepUp(bool likely);

    std::shared_ptr<URLAsset> asset_;
    std::shared_ptr<MoviePlayerController> engine_;
    std::vector<std::shared_ptr<fnd::NotificationObserverToken>> tokens_;
    PlayerItemStatus status_ = PlayerItemStatus::Unknown;
    std::optional<fnd::Error> error_;
    bool likelyToKeepUp_ = false;
    KeyObservers observers_;
};

class Player : public base::Object, public std::enable_shared_from_this<Player> {
public:
    static std::shared_ptr<Player> create(std::shared_ptr<PlayerItem> item);
    ~Player() override;
    std::string className() const override { return "AVPlayer"; }

    const std::shared_ptr<PlayerItem>& currentItem() const { return item_; }
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item);
    float rate() const { return rate_; }
    void setRate(float rate);
    void play() { setRate(1); }
    void pause() { setRate(0); }
    // Kept within 0 and the duration when that is known.
    void seekToTime(double seconds);

    // addPeriodicTimeObserverForInterval:queue:usingBlock: on the main
    // queue: every `interval` seconds of wall time while the rate is above 0.
    std::uint64_t addPeriodicTimeObserver(double interval, std::function<void(MediaTime)> block);
    void removeTimeObserver(std::uint64_t token);
    std::size_t timeObserverCount() const { return timeObservers_.size(); }

    // "currentItem", "rate".
    std::uint64_t observe(std::string key, KeyObservers::Options options, KeyObservers::Callback callback);
    void removeObserver(std::uint64_t token) { observers_.remove(token); }

private:
    explicit Player(std::shared_ptr<PlayerItem> item);
    void applyRate();
    void tick(std::uint64_t token);

    struct TimeObserver {
        double interval;
        std::function<void(MediaTime)> block;
        std::shared_ptr<rt::Timer> timer;
    };
    void armTimeObserver(std::uint64_t token, TimeObserver& observer);

    std::shared_ptr<PlayerItem> item_;
    float rate_ = 0;
    std::map<std::uint64_t, TimeObserver> timeObservers_;
    std::uint64_t nextTimeObserver_ = 1;
    KeyObservers observers_;
};

// A view whose layer shows a player's picture, placed by its video gravity
// (black until the first picture is decoded).
class PlayerLayerView : public ui::View {
public:
    static std::shared_ptr<PlayerLayerView> create();
    std::string className() const override { return "AVPlayerLayer"; }

    std::shared_ptr<Player> player() const { return player_.lock(); }
    void setPlayer(const std::shared_ptr<Player>& player) { player_ = player; }
    const std::string& videoGravity() const { return videoGravity_; }
    void setVideoGravity(std::string gravity) { videoGravity_ = std::move(gravity); }
    std::string describeContent() const override;
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    bool drawsContent() const override { return true; }

protected:
    PlayerLayerView();
    void didCreate() override;

private:
    std::weak_ptr<Player> player_;
    std::string videoGravity_{kLayerVideoGravityResizeAspect};
};

}  // namespace media
