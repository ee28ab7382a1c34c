#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/video/models/QVLLiveModel.h"
#include "app/video/players/PlayerOperationDelegates.h"
#include "app/video/tracking/PlayTrackAdaptors.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/ui/app/Application.h"

class MPMovieSoundSlider;
class MPMoviePlayerView;
class ProgramSlider;
class ProgressPanel;

namespace rt {
class Timer;
}
namespace sdk {
class VideoPlay;
}
namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

// The application's one full-screen player, always in landscape: its own
// top bar (back) and bottom bar (elapsed and remaining time, progress
// slider, zoom, play/pause, volume) over the movie player's picture, a
// touch layer for the bars, brightness and seek slides, a vertical volume
// slider, a centre label showing a slide's seek target, the loading panel
// and the pause picture's cover. A live stream shows "-live" and cannot be
// sought. An on-demand item runs the advert sequence of its QVLLiveModel;
// a tracked play (a play object of the video-analytics client) hears the
// player's state changes.
//
// Made with initWithContentURL; callers set the movie player's control
// style, the live flag (before the view loads), then optionally the play
// object, the model and the refresh block, and present it. The radio player
// and the traffic voice player make it with create() and never show it:
// they use only its movie player.
//
// A playback error restarts the item; a second one before the restarted
// item is ready to play stops it with the alert "错误". An end of playback with no model to go on with stops with the
// bars shown, so the way back is in sight. After a seek slide the loading
// panel hides and the progress timer resumes as soon as playback goes on,
// whether or not the player becomes prepared again. Going to the background
// pauses what plays (or is loading to play) and remembers it; coming back
// resumes only that.
class MPMoviePlayerNewViewController : public media::MoviePlayerViewController,
                                       public ToChangePlayerOperationDelegate,
                                       public ToChangeSoundOperationDelegate {
public:
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kLiveText = "-live";
    static constexpr double kTimerInterval = 0.5;
    static constexpr long kPlayButtonTag = 2;

    static std::shared_ptr<MPMoviePlayerNewViewController> initWithContentURL(std::optional<net::URL> url);
    // init: a screen to play through without showing it.
    static std::shared_ptr<MPMoviePlayerNewViewController> create();
    std::string className() const override { return "MPMoviePlayerNewViewController"; }
    ~MPMoviePlayerNewViewController() override;

    bool liveBool() const { return liveBool_; }
    void setLiveBool(bool live) { liveBool_ = live; }
    const std::shared_ptr<QVLLiveModel>& model() const { return model_; }
    void setModel(std::shared_ptr<QVLLiveModel> model) { model_ = std::move(model); }
    const std::shared_ptr<sdk::VideoPlay>& gsPlay() const { return gsPlay_; }
    const std::shared_ptr<PlayTrackVodMetaInfoImplA>& vodInfoProvider() const { return vodInfoProvider_; }
    void setVodInfoProvider(std::shared_ptr<PlayTrackVodMetaInfoImplA> provider) {
        vodInfoProvider_ = std::move(provider);
    }
    void setGsPlay(std::shared_ptr<sdk::VideoPlay> play) { gsPlay_ = std::move(play); }
    void setRefershData(std::function<void()> block) { refershData_ = std::move(block); }
    const std::function<void()>& refershData() const { return refershData_; }
    // The media facts given to the tracked play, with the movie's duration.
    std::shared_ptr<PlayTrackVodMetaInfoImplA> getVodMetaInfoImpl();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Whether the status bar is hidden: hidden once the view has loaded,
    // shown again at back and at every end of playback.
    bool StatusBarHidden() const { return statusBarHidden_; }
    bool prefersStatusBarHidden() override { return statusBarHidden_; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return false; }

    // Actions.
    void backButtonPressed(ui::Button& sender);
    // Leaves the screen as the back button does: timer stopped, status bar
    // shown, a tracked play ended, `refershData` run, the screen dismissed.
    void backNSNotification();
    void playButtonPressed(ui::Button& sender);
    void fullButtonPressed(ui::Button& sender);
    void soundButtonPressed(ui::Button& sender);
    void onDragSlideStart(ProgramSlider& sender);
    void onDragSlideValueChanged(ProgramSlider& sender);
    void onDragSlideDone(ProgramSlider& sender);

    // The touch layer's and the volume slider's requests.
    void MPMoviePlayerWithShowOrHidden() override;
    void ShowScheduleLabel(std::int32_t offset) override;
    void loadingMPMoviePlayer(std::int32_t offset) override;
    void settingScreenBrightness(float change) override;
    void settingBigOrSmall() override;
    void MPMoviePlayerWithVoice(float volume) override;

    // Progress.
    void refreshProgress(std::int64_t position, std::int64_t totalDuration);
    // Whole seconds as "hour", "minute" and "second" (a negative count as 0).
    static base::Dictionary convertSecond2HourMinuteSecond(std::int64_t seconds);
    // prefix + "hh:mm:ss", each part written with two digits at least.
    static std::string getTimeString(const base::Dictionary& time, const std::string& prefix);
    void startTimer();
    void stopTimer();
    const std::shared_ptr<rt::Timer>& playerTimer() const { return playerTimer_; }

    // The views, for tests and the snapshot.
    const std::shared_ptr<ui::View>& navView() const { return navView_; }
    const std::shared_ptr<ui::View>& barView() const { return barView_; }
    const std::shared_ptr<MPMoviePlayerView>& touchView() const { return touchView_; }
    const std::shared_ptr<ui::Label>& scheduleLabel() const { return scheduleLabel_; }
    const std::shared_ptr<MPMovieSoundSlider>& soundView() const { return soundView_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Button>& fullButton() const { return fullButton_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& soundButton() const { return soundButton_; }
    const std::shared_ptr<ui::ImageView>& coverImageV() const { return coverImageV_; }
    const std::shared_ptr<ProgramSlider>& slider() const { return slider_; }
    const std::shared_ptr<ui::Label>& startTimeLabel() const { return startTimeLabel_; }
    const std::shared_ptr<ui::Label>& endTimeLabel() const { return endTimeLabel_; }
    bool selectBool() const { return selectBool_; }

protected:
    explicit MPMoviePlayerNewViewController(std::optional<net::URL> url);

private:
    void initUpView();
    void initBarView();
    void observeNotifications();

    void startTimeroOnMainThread();
    void suspendTimer();
    void resumeTimer();
    void timerHandler(rt::Timer& timer);

    void onpreparedListener(const fnd::Notification& notification);
    void loadStateDidChange(const fnd::Notification& notification);
    void playbackStateDidChange(const fnd::Notification& notification);
    void exitFullScreen(const fnd::Notification& notification);
    void appEnterBackground(const fnd::Notification& notification);
    void appEnterForeground(const fnd::Notification& notification);

    void vedioEnd();
    // Plays an address of the sequence from its start behind the loading
    // panel; false when the address is empty or no address.
    bool playItem(const std::optional<std::string>& address);
    void stopWithBarsShown();
    void stopAfterErrors(const fnd::Notification& notification);
    // After a seek: once playback goes on, the panel hides and the timer
    // resumes.
    void resumeWhenPlaying();
    void showStatusBar(bool hidden);
    // Playing, or loading to play, as the play button shows it.
    bool isPlayingByButton() const;

    bool liveBool_ = false;
    std::shared_ptr<QVLLiveModel> model_;
    std::shared_ptr<sdk::VideoPlay> gsPlay_;
    std::shared_ptr<PlayTrackVodMetaInfoImplA> vodInfoProvider_;
    std::function<void()> refershData_;

    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::View> barView_;
    std::shared_ptr<MPMoviePlayerView> touchView_;
    std::shared_ptr<ui::Label> scheduleLabel_;
    std::shared_ptr<MPMovieSoundSlider> soundView_;
    std::shared_ptr<ProgressPanel> progress_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Button> fullButton_;
    std::shared_ptr<ui::Button> soundButton_;
    std::shared_ptr<ui::ImageView> coverImageV_;
    std::shared_ptr<ProgramSlider> slider_;
    std::shared_ptr<ui::Label> startTimeLabel_;
    std::shared_ptr<ui::Label> endTimeLabel_;
    std::shared_ptr<rt::Timer> playerTimer_;

    bool selectBool_ = false;
    bool statusBarHidden_ = false;
    // Playback errors since the item last became ready to play: the first
    // restarts it.
    int errorsOfItem_ = 0;
    // What the background took away.
    bool resumeInForeground_ = false;
    bool awaitingResume_ = false;
    // stopTimer stopped the movie (an end, errors, back) and no item has
    // been started since.
    bool movieStopped_ = false;
    // The end advert has been started: its own end closes the sequence.
    bool endAdvertPlaying_ = false;
};
