#pragma once

// The embedded player: a view that plays one stream or file address through
// the platform's AV player, with a cover picture and a control bar
// (JHPlayerToolView: play/pause, elapsed and total time, a progress slider,
// a zoom button). The live channel detail and the on-demand list share one
// instance (getInstance()) as a 38-point strip above their bottom bar for
// radio. Every change of the play status goes to the delegate.
//
// Preparing a new address cancels a preparation still under way; a play()
// asked for while an address is being prepared runs once it is prepared (or
// is dropped when it fails). A preparation that has not finished after
// kPrepareTimeout seconds is given up as failed, so no later play() waits on
// a load that never ends.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/video/players/JHPlayerLayer.h"
#include "app/video/players/JHPlayerToolView.h"
#include "platform/media/AVPlayer.h"
#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}
namespace ui {
class ImageView;
}

enum class JHPlayStatus : std::int64_t {
    Idle = 0,       // nothing prepared, or preparation failed
    Ready = 1,      // prepared, not playing
    Playing = 2,
    Paused = 3,     // by pause()
    Finished = 4,   // played to its end, or reset
    Buffering = 5,  // stalled
    Seeking = 6,    // the slider is being moved
};

class JHPlayerViewDelegate {
public:
    virtual ~JHPlayerViewDelegate() = default;
    virtual void jhPlayView_statusChanged(JHPlayStatus) {}
    virtual void jhPlayView_FullScreenChanged(bool) {}
    // The address could not be prepared or the item failed (the alert is
    // showing): whatever the delegate shows as playing goes back to stopped.
    virtual void jhPlayView_failedToPlay() {}
};

class JHPlayerView : public ui::View, public JHPlayerToolViewDelegate {
public:
    static constexpr double kPrepareTimeout = 20;
    static constexpr const char* kErrorDomain = "StitchedStreamPlayer";
    static constexpr const char* kUnplayableDescription = "Item cannot be played";
    static constexpr const char* kUnplayableReason = "The assets tracks were loaded, but could not be made playable.";
    static constexpr const char* kTimeoutDescription = "The stream did not load in time";

    // The application's one shared player, made on first use.
    static std::shared_ptr<JHPlayerView> getInstance();
    static void resetForTesting();
    // The picture, cover image and control bar; not full screen, fill mode
    // kLayerVideoGravityResizeAspect (the whole picture, letterboxed).
    static std::shared_ptr<JHPlayerView> initWithFrame(const ui::Rect& frame);
    // A zero frame unless given, as getInstance() makes it.
    static std::shared_ptr<JHPlayerView> create(const ui::Rect& frame = {});
    ~JHPlayerView() override;
    std::string className() const override { return "JHPlayerView"; }

    JHPlayStatus playStatus() const { return status_; }
    // Whether the slider is being dragged, and the rate to restore after it.
    bool isSeeking() const { return isSeeking_; }
    float restoreRateValue() const { return restoreRateValue_; }
    const std::string& urlString() const { return urlString_; }
    // Copies the address and prepares it.
    void setUrlString(const std::string& address);
    void play();
    void pause();
    void reset();
    void setPlayStatus(JHPlayStatus status);

    // A flag callers keep (whether radio plays); the view never reads it.
    bool living() const { return living_; }
    void setLiving(bool living) { living_ = living; }
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen);
    const std::string& videoFillMode() const { return videoFillMode_; }
    void setVideoFillMode(const std::string& gravity);
    std::string title() const;
    void setTitle(const std::string& title);
    bool toolBarHidden() const;
    void setToolBarHidden(bool hidden);

    void setDelegate(std::weak_ptr<JHPlayerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<JHPlayerViewDelegate> delegate() const { return delegate_.lock(); }

    // The three view setters only replace the stored pointer; the view
    // shown stays in the player until the caller removes it.
    const std::shared_ptr<JHPlayerToolView>& toolView() const { return toolView_; }
    void setToolView(std::shared_ptr<JHPlayerToolView> bar) { toolView_ = std::move(bar); }
    const std::shared_ptr<ui::ImageView>& coverImgView() const { return coverImgView_; }
    void setCoverImgView(std::shared_ptr<ui::ImageView> cover) { coverImgView_ = std::move(cover); }
    const std::shared_ptr<JHPlayerLayer>& playerLayer() const { return playerLayer_; }
    void setPlayerLayer(std::shared_ptr<JHPlayerLayer> layer) { playerLayer_ = std::move(layer); }
    const std::shared_ptr<media::Player>& player() const { return player_; }
    void setPlayer(std::shared_ptr<media::Player> player);
    const std::shared_ptr<media::PlayerItem>& playerItem() const { return playerItem_; }
    void setPlayerItem(std::shared_ptr<media::PlayerItem> item);
    bool preparing() const { return asset_ != nullptr; }
    // The token of the periodic time observer while one is installed.
    std::optional<std::uint64_t> timeObserver() const { return timeObserver_; }

    // JHPlayerToolViewDelegate.
    void playBtnClicked(ui::Button& sender) override;
    void zoomBtnClicked(ui::Button& sender) override;
    void beginPlayProgressChanging(float value) override;
    void playProgressChanged(float value) override;
    void endPlayProgressChanging(float value) override;

    void layoutSubviews() override;

protected:
    explicit JHPlayerView(const ui::Rect& frame);
    void didCreate() override;

private:
    void assetLoaded(const std::shared_ptr<media::URLAsset>& asset);
    void prepareTimedOut();
    void stopPreparing();
    void prepareToPlayAsset(const std::shared_ptr<media::URLAsset>& asset);
    void assetFailedToPrepareForPlayback(const fnd::Error& error);
    void playNow();

    void itemStatusChanged();
    void likelyToKeepUpChanged();
    void itemNotified(const fnd::Notification& notification);

    void addTimeObserver();
    void removeTimeObserver();
    void syncProgress();
    // The item's duration in seconds when it is a finite number.
    std::optional<double> finiteDuration() const;

    JHPlayStatus status_ = JHPlayStatus::Idle;
    std::string urlString_;
    bool living_ = false;
    bool fullScreen_ = false;
    std::string videoFillMode_{media::kLayerVideoGravityResizeAspect};
    std::shared_ptr<JHPlayerToolView> toolView_;
    std::shared_ptr<ui::ImageView> coverImgView_;
    std::shared_ptr<JHPlayerLayer> playerLayer_;
    std::shared_ptr<media::Player> player_;
    std::shared_ptr<media::PlayerItem> playerItem_;
    std::weak_ptr<JHPlayerViewDelegate> delegate_;

    // The address being prepared, its time-out, and a play() waiting for it.
    std::shared_ptr<media::URLAsset> asset_;
    std::shared_ptr<rt::Timer> prepareTimer_;
    bool playWhenPrepared_ = false;

    std::optional<std::uint64_t> timeObserver_;
    std::uint64_t statusToken_ = 0;
    std::uint64_t keepUpToken_ = 0;
    std::uint64_t currentItemToken_ = 0;
    std::uint64_t rateToken_ = 0;
    std::vector<std::shared_ptr<fnd::NotificationObserverToken>> itemTokens_;
    bool isSeeking_ = false;
    float restoreRateValue_ = 0;
};
