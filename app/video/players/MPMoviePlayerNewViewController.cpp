/*
 * Runs a full-screen landscape movie player with its own controls laid over the picture.
 * viewDidLoad builds the views and registers for notifications; from then on touches and player
 * notifications drive the screen. A repeating timer copies the player's position into the labels
 * and slider, and it is suspended during a pause, a drag or a seek. The play button's selected
 * state doubles as the paused flag, selectBool_ is true while the bars are hidden, and
 * awaitingResume_ marks a seek whose playback has not caught up. Finish notifications go to
 * exitFullScreen, which restarts a failed item, moves on through the model's sequence or stops.
 */
#include "app/video/players/MPMoviePlayerNewViewController.h"

#include <algorithm>
#include <cmath>

#include "app/kit/frame/KTGeneralControl.h"
#include "app/kit/frame/ProgressPanel.h"
#include "app/video/players/MPMoviePlayerView.h"
#include "app/video/players/MPMovieSoundSlider.h"
#include "app/video/players/PlayerSupport.h"
#include "app/video/players/ProgramSlider.h"
#include "app/video/players/VekTaAudioOperation.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/media/MovieError.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerView.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/analytics/VideoAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using media::MoviePlaybackState;

constexpr double kTopBarHeight = 44;
constexpr double kBottomBarHeight = 70;

bool systemAtLeast(double version) { return ui::DeviceProfile::current().systemVersionFloat() >= version; }

std::shared_ptr<ui::Label> timeLabel(const ui::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

std::string timeText(std::int64_t seconds, const std::string& prefix = {}) {
    return MPMoviePlayerNewViewController::getTimeString(
        MPMoviePlayerNewViewController::convertSecond2HourMinuteSecond(seconds), prefix);
}

}  // namespace

MPMoviePlayerNewViewController::MPMoviePlayerNewViewController(std::optional<net::URL> url)
    : media::MoviePlayerViewController(std::move(url)) {}

MPMoviePlayerNewViewController::~MPMoviePlayerNewViewController() {
    if (playerTimer_) playerTimer_->invalidate();
}

std::shared_ptr<MPMoviePlayerNewViewController> MPMoviePlayerNewViewController::initWithContentURL(
    std::optional<net::URL> url) {
    // The constructor is protected, so std::make_shared could not reach it. The object has to be
    // owned by a shared pointer in any case, because viewDidLoad and the timer call
    // sharedFromThis.
    return adopt(new MPMoviePlayerNewViewController(std::move(url)));
}

std::shared_ptr<MPMoviePlayerNewViewController> MPMoviePlayerNewViewController::create() {
    return initWithContentURL(std::nullopt);
}

// --- building ---------------------------------------------------------------

void MPMoviePlayerNewViewController::viewDidLoad() {
    media::MoviePlayerViewController::viewDidLoad();
    auto self = sharedFromThis<MPMoviePlayerNewViewController>();
    auto player = moviePlayer();
    // Turns off the player's built-in controls, since the two bars and the touch layer built below
    // take their place.
    player->setControlStyle(media::MovieControlStyle::None);
    playerTimer_.reset();
    fnd::NotificationCenter::defaultCenter().addObserver(self, &MPMoviePlayerNewViewController::onpreparedListener,
                                                          media::kMediaPlaybackIsPreparedToPlayDidChangeNotification,
                                                          player);

    // Everything is laid out across the screen's long side.
    const ui::Size size = player_support::landscapeScreenSize();
    const double w = size.width, h = size.height;
    auto root = view();
    // Changing the bounds keeps the view's centre, so the quarter turn at the end of this method
    // makes the landscape layout cover the upright screen. On a 320 by 480 screen the root becomes
    // 480 wide and 320 high here, and fills 320 by 480 once turned.
    root->setBounds(ui::Rect(0, 0, w, h));
    auto picture = player->view();
    picture->setFrame(ui::Rect(0, 0, w, h));

    scheduleLabel_ = ui::Label::create(ui::Rect(w / 2 - 85, h / 2 - 40, 170, 60));
    scheduleLabel_->setName("player.seekTarget");
    scheduleLabel_->setBackgroundColor(ui::Color::whiteColor());
    scheduleLabel_->setTextAlignment(ui::TextAlignment::Center);
    scheduleLabel_->setFont(ui::Font::boldSystemFontOfSize(23));
    scheduleLabel_->setHidden(true);
    picture->addSubview(scheduleLabel_);

    progress_ = ProgressPanel::initWithDiscloseView(root);
    // The panel comes sized for the upright screen (its short side wide,
    // 416 high); here it spans the turned screen below the top bar, so its
    // label sits mid-picture, clear of the bottom bar and of the way back.
    progress_->setFrame(ui::Rect(0, kTopBarHeight, w, h - kTopBarHeight));
    progress_->setLabelText(kLoadingText);
    root->addSubview(progress_);
    progress_->show(ui::Animated::Yes);

    // The touch layer covers the whole picture, so whatever needs touches of its own (volume
    // slider, top bar, bottom bar) must be added after it to lie above it.
    touchView_ = MPMoviePlayerView::create(ui::Rect(0, 0, w, h));
    touchView_->setBackgroundColor(ui::Color::clearColor());
    touchView_->setUserInteractionEnabled(true);
    touchView_->setDelegate(std::weak_ptr<ToChangePlayerOperationDelegate>(self));
    // The touch layer is told the live flag only here, so a later setLiveBool changes what the
    // timer shows but is not passed on to this layer.
    touchView_->setLivBool(liveBool_);
    picture->addSubview(touchView_);

    // The height leaves out both bars, 44 + 70 = 114. With h = 320 the slider is 206 high and runs
    // from 44 to 250, where the bottom bar begins.
    soundView_ = MPMovieSoundSlider::initWithFrame(ui::Rect(w - 50, kTopBarHeight, 50, h - 114));
    soundView_->setDelegate(std::weak_ptr<ToChangeSoundOperationDelegate>(self));
    soundView_->setValue(VekTaAudioOperation::systemVolume());
    soundView_->setHidden(true);
    picture->addSubview(soundView_);

    // The volume slider must exist before the bars can be toggled, because hiding them also hides
    // it.
    initUpView();
    initBarView();

    if (systemAtLeast(5.0)) {
        root->setTransform(ui::AffineTransform::makeRotation(M_PI / 2));
        ui::Application::shared().setIdleTimerDisabled(true);
    }
    // The argument means hidden, so true takes the status bar away and the false passed when
    // playback ends brings it back.
    showStatusBar(true);
    observeNotifications();
    // Both bars were built hidden, so the flag has to start as true for the first toggle to show
    // them.
    selectBool_ = true;
}

void MPMoviePlayerNewViewController::viewWillAppear(bool animated) {
    media::MoviePlayerViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void MPMoviePlayerNewViewController::viewWillDisappear(bool animated) {
    media::MoviePlayerViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void MPMoviePlayerNewViewController::initUpView() {
    auto self = sharedFromThis<MPMoviePlayerNewViewController>();
    const double width = player_support::landscapeScreenSize().width;
    navView_ = ui::View::create(ui::Rect(0, 0, width, kTopBarHeight));
    navView_->setName("player.topBar");
    navView_->setBackgroundColor(ui::Color::clearColor());
    navView_->addSubview(KTGeneralControl::createImageView(ui::Rect(0, 0, width, kTopBarHeight), "Video_NavBar_Image.png"));
    backButton_ = player_support::imageButton(ui::Rect(0, 0, 50, kTopBarHeight), "Video_Back_Image.png",
                                              "Video_Back_ImageON.png");
    backButton_->setName("player.back");
    backButton_->addTarget(self, &MPMoviePlayerNewViewController::backButtonPressed, ui::ControlEvent::TouchUpInside);
    navView_->addSubview(backButton_);
    navView_->setHidden(true);
    moviePlayer()->view()->addSubview(navView_);
}

void MPMoviePlayerNewViewController::initBarView() {
    auto self = sharedFromThis<MPMoviePlayerNewViewController>();
    const ui::Size size = player_support::landscapeScreenSize();
    const double width = size.width, height = size.height;
    auto picture = moviePlayer()->view();
    coverImageV_ = KTGeneralControl::createImageView(ui::Rect(0, 0, width, height), "");
    coverImageV_->setName("player.cover");
    // The cover is added after the top bar and the touch layer and spans both. With interaction
    // off, touches pass through it, so the back button and the slides still work during a pause.
    coverImageV_->setUserInteractionEnabled(false);
    picture->addSubview(coverImageV_);

    barView_ = ui::View::create(ui::Rect(0, height - kBottomBarHeight, width, kBottomBarHeight));
    barView_->setName("player.bottomBar");
    barView_->setBackgroundColor(ui::Color::clearColor());
    barView_->addSubview(
        KTGeneralControl::createImageView(ui::Rect(0, 0, width, kBottomBarHeight), "Video_Bar_Image.png"));

    startTimeLabel_ = timeLabel(ui::Rect(5, 0, 70, 30), "00:00:00");
    startTimeLabel_->setName("player.elapsed");
    barView_->addSubview(startTimeLabel_);
    endTimeLabel_ = timeLabel(ui::Rect(width - 80, 0, 70, 30), "-00:00:00");
    endTimeLabel_->setName("player.remaining");
    barView_->addSubview(endTimeLabel_);

    // The slider fills the gap between the time labels with a margin on each side. At width 480 it
    // runs from 90 to 390, while the left label ends at 75 and the right one starts at 400.
    slider_ = ProgramSlider::initWithFrame(ui::Rect(90, 0, width - 180, 40));
    slider_->setName("player.slider");
    slider_->setMinimumValue(0);
    slider_->setValue(0);
    // A drag reaches the three handlers as start on touch down, value changes while moving, and
    // done on release inside the slider.
    slider_->addTarget(self, &MPMoviePlayerNewViewController::onDragSlideValueChanged, ui::ControlEvent::ValueChanged);
    slider_->addTarget(self, &MPMoviePlayerNewViewController::onDragSlideDone, ui::ControlEvent::TouchUpInside);
    slider_->addTarget(self, &MPMoviePlayerNewViewController::onDragSlideStart, ui::ControlEvent::TouchDown);
    barView_->addSubview(slider_);

    fullButton_ = player_support::imageButton(ui::Rect(15, 40, 30, 30), "Video_bigger_Image.png",
                                              "Video_bigger_ImageON.png");
    fullButton_->setName("player.zoom");
    fullButton_->addTarget(self, &MPMoviePlayerNewViewController::fullButtonPressed, ui::ControlEvent::TouchUpInside);
    barView_->addSubview(fullButton_);

    playButton_ = player_support::imageButton(ui::Rect(width / 2 - 15, 40, 30, 30), "Video_Stop_Image.png",
                                              "Video_Stop_ImageON.png");
    // An unselected button stands for a movie that plays and offers to stop it; the selected one
    // stands for a paused movie and offers to play it. isPlayingByButton relies on this meaning.
    playButton_->setImage(ui::Image::imageNamed("Video_Play_Image.png"), ui::ControlState::Selected);
    playButton_->setTag(kPlayButtonTag);
    playButton_->setName("player.play");
    playButton_->addTarget(self, &MPMoviePlayerNewViewController::playButtonPressed, ui::ControlEvent::TouchUpInside);
    barView_->addSubview(playButton_);

    soundButton_ = player_support::imageButton(ui::Rect(width - 45, 40, 30, 30), "Video_sound_Image.png",
                                               "Video_sound_ImageON.png");
    soundButton_->setName("player.volume");
    soundButton_->addTarget(self, &MPMoviePlayerNewViewController::soundButtonPressed, ui::ControlEvent::TouchUpInside);
    barView_->addSubview(soundButton_);

    barView_->setHidden(true);
    picture->addSubview(barView_);
}

void MPMoviePlayerNewViewController::observeNotifications() {
    auto self = sharedFromThis<MPMoviePlayerNewViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(self, &MPMoviePlayerNewViewController::loadStateDidChange,
                       media::kMoviePlayerLoadStateDidChangeNotification);
    center.addObserver(self, &MPMoviePlayerNewViewController::playbackStateDidChange,
                       media::kMoviePlayerPlaybackStateDidChangeNotification);
    center.addObserver(self, &MPMoviePlayerNewViewController::appEnterBackground,
                       ui::Application::kDidEnterBackgroundNotification);
    center.addObserver(self, &MPMoviePlayerNewViewController::appEnterForeground,
                       ui::Application::kWillEnterForegroundNotification);
    // The end of playback is this screen's to handle, not its base's.
    center.removeObserver(std::weak_ptr<void>(self), media::kMoviePlayerPlaybackDidFinishNotification, moviePlayer());
    // This has to follow the removal above: that call names the same observer, notification and
    // player, so in the other order it would take away this registration too.
    center.addObserver(self, &MPMoviePlayerNewViewController::exitFullScreen,
                       media::kMoviePlayerPlaybackDidFinishNotification, moviePlayer());
}

void MPMoviePlayerNewViewController::showStatusBar(bool hidden) {
    // The flag is stored before the update is requested, because prefersStatusBarHidden answers
    // with it when the system asks. Systems before 7.0 are told directly instead.
    statusBarHidden_ = hidden;
    if (systemAtLeast(7.0)) {
        setNeedsStatusBarAppearanceUpdate();
    } else {
        ui::Application::shared().setStatusBarHidden(hidden);
    }
}

// --- the progress timer -------------------------------------------------------------

void MPMoviePlayerNewViewController::startTimer() {
    // The work is queued on the main queue, so playerTimer() may still be null right after
    // startTimer returns. The block is given a weak reference and so does not itself keep the
    // screen alive.
    rt::DispatchQueue::main()->async(base::guard(weak_from_this(), [](ui::Responder& self) {
        static_cast<MPMoviePlayerNewViewController&>(self).startTimeroOnMainThread();
    }));
}

void MPMoviePlayerNewViewController::startTimeroOnMainThread() {
    // There is at most one timer. If one exists, suspended or not, it is made to fire again rather
    // than joined by a second that would refresh the same labels.
    if (playerTimer_) {
        resumeTimer();
        return;
    }
    // The timer holds the screen until it is invalidated.
    playerTimer_ = rt::Timer::scheduledTimer(
        kTimerInterval, sharedFromThis<MPMoviePlayerNewViewController>(),
        [](MPMoviePlayerNewViewController& self, rt::Timer& timer) { self.timerHandler(timer); }, {},
        rt::Repeats::Yes);
}

void MPMoviePlayerNewViewController::stopTimer() {
    // A scheduled timer holds the screen, so it must be invalidated here before the screen can be
    // freed after it is dismissed.
    if (playerTimer_) playerTimer_->invalidate();
    // An invalidated timer cannot be scheduled again. Clearing the pointer makes the next
    // startTimer create a new one instead of trying to resume this one.
    playerTimer_.reset();
    moviePlayer()->stop();
    // The play button may still look as if the movie plays. This flag keeps appEnterBackground
    // from taking a stopped movie for a playing one; playItem clears it.
    movieStopped_ = true;
}

void MPMoviePlayerNewViewController::suspendTimer() {
    // The timer stays scheduled with its next firing moved out of reach, so resuming needs only a
    // new fire date and the interval is kept.
    if (playerTimer_) playerTimer_->setFireDate(base::Date::distantFuture());
}

void MPMoviePlayerNewViewController::resumeTimer() {
    // A fire date of now makes the timer tick at once, so labels and slider catch up without
    // waiting for the next half second.
    if (playerTimer_) playerTimer_->setFireDate(rt::now());
}

void MPMoviePlayerNewViewController::timerHandler(rt::Timer&) {
    // A live stream has no position to follow, so the labels get fixed texts and the slider is
    // disabled on each tick, before the player is asked for a time or duration.
    if (liveBool_) {
        startTimeLabel_->setText("00:00:00");
        endTimeLabel_->setText(kLiveText);
        slider_->setEnabled(false);
        return;
    }
    const auto player = moviePlayer();
    // Both times are cut to whole seconds before the subtraction, so the two labels add up to the
    // shown length. A position of 75.9 in 3700.2 gives 75 and 3700.
    refreshProgress(static_cast<std::int64_t>(player->currentPlaybackTime()),
                    static_cast<std::int64_t>(player->duration()));
}

void MPMoviePlayerNewViewController::refreshProgress(std::int64_t position, std::int64_t totalDuration) {
    startTimeLabel_->setText(timeText(position));
    // Position 75 of 3700 leaves 3625 seconds, shown as "-01:00:25". While the length is still 0
    // the difference is -75, which is shown as "-00:00:00".
    endTimeLabel_->setText(timeText(totalDuration - position, "-"));
    // The value first: one above the old maximum is ignored, and the thumb
    // catches up on the next tick.
    slider_->setValue(float(position));
    slider_->setMaximumValue(float(totalDuration));
}

base::Dictionary MPMoviePlayerNewViewController::convertSecond2HourMinuteSecond(std::int64_t seconds) {
    // A count below zero (a position past an unknown length) shows as zero.
    seconds = std::max<std::int64_t>(seconds, 0);
    // 3725 seconds give hour 1, then 125 left over for minute 2, and second 5. Hours are not
    // wrapped into days, so 360000 seconds give hour 100.
    return base::Dictionary{{"hour", seconds / 3600}, {"minute", seconds % 3600 / 60}, {"second", seconds % 60}};
}

std::string MPMoviePlayerNewViewController::getTimeString(const base::Dictionary& time, const std::string& prefix) {
    auto part = [&](const char* key) {
        // A missing key counts as 0, so an incomplete dictionary still yields a full time text.
        const std::int64_t n = time.findInt(key).value_or(0);
        return n < 10 ? base::format("0%d", n) : base::format("%d", n);
    };
    return base::format("%@%@:%@:%@", prefix, part("hour"), part("minute"), part("second"));
}

// --- the bars ---------------------------------------------------------------

bool MPMoviePlayerNewViewController::isPlayingByButton() const {
    // A movie still loading counts: it starts by itself once prepared. One
    // this screen stopped (its end, its errors) does not.
    return playButton_ && !playButton_->isSelected() && !movieStopped_;
}

void MPMoviePlayerNewViewController::playButtonPressed(ui::Button& sender) {
    // The selected state is read as it was before the press and flipped only at the end, so this
    // branch is the one that pauses. The background and foreground handlers press the button
    // through this same method, which keeps timer, cover, player and button in step.
    if (!sender.isSelected()) {
        suspendTimer();
        // The highlighted image is not tied to the selected state, so it is swapped on each press
        // to match the icon the button is about to show.
        sender.setImage(ui::Image::imageNamed("Video_Play_ImageON.png"), ui::ControlState::Highlighted);
        coverImageV_->setHidden(false);
        // The picture's address is optional twice over: there may be no model, and its address may
        // be absent or empty. In those cases the cover is unhidden without loading anything.
        if (model_ && model_->pausePicStr && !model_->pausePicStr->empty()) {
            sdk::setImageWithURL(coverImageV_, *model_->pausePicStr);
        }
        moviePlayer()->pause();
        if (gsPlay_) gsPlay_->onStateChanged(sdk::kVideoStatePaused);
    } else {
        // This does nothing while no timer exists, as when the first item is still loading.
        // onpreparedListener starts one in that case.
        resumeTimer();
        coverImageV_->setHidden(true);
        sender.setImage(ui::Image::imageNamed("Video_Stop_ImageON.png"), ui::ControlState::Highlighted);
        moviePlayer()->play();
    }
    sender.setSelected(!sender.isSelected());
}

void MPMoviePlayerNewViewController::fullButtonPressed(ui::Button& sender) {
    // Unselected means the whole picture is fitted to the screen; selected means it fills the
    // screen and its overhanging edges are cut off. Image, scaling mode and flag change together,
    // so settingBigOrSmall goes through this method as well.
    if (!sender.isSelected()) {
        player_support::setButtonImages(sender, "Video_smaller_Image.png", "Video_smaller_ImageON.png");
        moviePlayer()->setScalingMode(media::MovieScalingMode::AspectFill);
    } else {
        player_support::setButtonImages(sender, "Video_bigger_Image.png", "Video_bigger_ImageON.png");
        moviePlayer()->setScalingMode(media::MovieScalingMode::AspectFit);
    }
    sender.setSelected(!sender.isSelected());
}

// This only shows the volume slider. It goes away again together with the bars, in
// MPMoviePlayerWithShowOrHidden.
void MPMoviePlayerNewViewController::soundButtonPressed(ui::Button&) { soundView_->setHidden(false); }

void MPMoviePlayerNewViewController::MPMoviePlayerWithShowOrHidden() {
    if (selectBool_) {
        navView_->setHidden(false);
        // No bottom bar while the start advert plays.
        const bool startAdvertPlaying = model_ && model_->hasStartAdvert() && !model_->startEndFlag;
        // The top bar is shown even during the advert, so the back button stays in reach. If the
        // bars were opened during the advert, the bottom bar appears only after they have been
        // hidden and shown once more.
        if (!startAdvertPlaying) barView_->setHidden(false);
        selectBool_ = false;
    } else {
        navView_->setHidden(true);
        barView_->setHidden(true);
        if (!soundView_->isHidden()) soundView_->setHidden(true);
        selectBool_ = true;
    }
}

void MPMoviePlayerNewViewController::settingBigOrSmall() { fullButtonPressed(*fullButton_); }

void MPMoviePlayerNewViewController::settingScreenBrightness(float change) {
    auto& screen = ui::Screen::mainScreen();
    // The change is relative to the present brightness: 0.5 with a change of 0.25 gives 0.75,
    // while 0.9 with the same change is held at 1.
    const double brightness = screen.brightness() + change;
    screen.setBrightness(brightness >= 1 ? 1 : brightness);
}

void MPMoviePlayerNewViewController::MPMoviePlayerWithVoice(float volume) { VekTaAudioOperation::setSystemVolume(volume); }

// --- seeking ----------------------------------------------------------------

void MPMoviePlayerNewViewController::onDragSlideStart(ProgramSlider&) {
    // Ticks must stop during the drag, because refreshProgress would set the slider back to the
    // player's position under the user's finger.
    suspendTimer();
    moviePlayer()->pause();
}

void MPMoviePlayerNewViewController::onDragSlideValueChanged(ProgramSlider& sender) {
    // Only the elapsed label follows the finger. The player is not asked to seek until the drag is
    // done, which saves a seek for each small movement.
    startTimeLabel_->setText(timeText(static_cast<std::int64_t>(sender.value())));
}

void MPMoviePlayerNewViewController::onDragSlideDone(ProgramSlider& sender) {
    // startTimer only queues its work, so when this runs on the main thread the timer resumes
    // after the new position below has been set.
    startTimer();
    moviePlayer()->setCurrentPlaybackTime(sender.value());
    moviePlayer()->play();
}

void MPMoviePlayerNewViewController::ShowScheduleLabel(std::int32_t offset) {
    if (gsPlay_) gsPlay_->onStateChanged(sdk::kVideoStateSeeking);
    // The target is previewed here and nothing is sought yet. With the slider at 100 and an offset
    // of -130 the label shows 00:00:00. std::clamp needs its bounds in order, so the slider's
    // maximum must not be negative.
    const float target = std::clamp(slider_->value() + float(offset), 0.0f, slider_->maximumValue());
    scheduleLabel_->setText(timeText(static_cast<std::int64_t>(target)));
    scheduleLabel_->setHidden(false);
}

void MPMoviePlayerNewViewController::loadingMPMoviePlayer(std::int32_t offset) {
    scheduleLabel_->setHidden(true);
    // Without this, ticks arriving before the player reaches the target could draw the old
    // position again.
    suspendTimer();
    progress_->show(ui::Animated::Yes);
    // The offset counts from the slider's value and is limited to the same range as in
    // ShowScheduleLabel. At 3500 of 3600 an offset of 300 lands on 3600.
    const float sum = slider_->value() + float(offset);
    float target = sum >= slider_->maximumValue() ? slider_->maximumValue() : sum;
    if (target <= 0) target = 0;
    moviePlayer()->setCurrentPlaybackTime(target);
    moviePlayer()->play();
    // The flag is set before the check because the player may already be playing, with no state
    // change to come. If the check fails, the flag lets later notifications repeat it.
    awaitingResume_ = true;
    resumeWhenPlaying();
}

void MPMoviePlayerNewViewController::resumeWhenPlaying() {
    const auto player = moviePlayer();
    if (player->playbackState() != MoviePlaybackState::Playing || !player->isPreparedToPlay() ||
        (player->loadState() & media::kMovieLoadStateStalled)) {
        // awaitingResume_ stays set, so the next load-state change or change to playing tries
        // again. Until then the loading panel remains and the timer stays suspended.
        return;
    }
    awaitingResume_ = false;
    progress_->hide(ui::Animated::Yes);
    startTimer();
}

// --- the movie player's notifications ---------------------------------------------

void MPMoviePlayerNewViewController::onpreparedListener(const fnd::Notification&) {
    // The item loads: a later error may restart it again.
    errorsOfItem_ = 0;
    // Being prepared also ends the wait of a seek, with the same steps as resumeWhenPlaying.
    // Clearing the flag keeps later notifications from doing them a second time.
    awaitingResume_ = false;
    progress_->hide(ui::Animated::Yes);
    startTimer();
}

void MPMoviePlayerNewViewController::loadStateDidChange(const fnd::Notification&) {
    const unsigned state = moviePlayer()->loadState();
    // The load state is a set of flags. Stalled may be combined with others and is tested by its
    // bit, while unknown is compared as a whole value.
    if (gsPlay_ && (state == media::kMovieLoadStateUnknown || (state & media::kMovieLoadStateStalled))) {
        gsPlay_->onStateChanged(sdk::kVideoStateBuffering);
    }
    if (awaitingResume_) resumeWhenPlaying();
}

void MPMoviePlayerNewViewController::playbackStateDidChange(const fnd::Notification&) {
    switch (moviePlayer()->playbackState()) {
        case MoviePlaybackState::Stopped:
            if (gsPlay_) {
                gsPlay_->onStateChanged(sdk::kVideoStateStopped);
                gsPlay_->endPlay(true);
            }
            break;
        case MoviePlaybackState::Playing:
            if (gsPlay_) {
                gsPlay_->trackEvent("播放", "播放状态");
                // This runs at each change to playing, after a pause or seek as well as at the
                // first start. The facts are fetched at this point so that they carry the duration
                // the player reports now.
                gsPlay_->endLoading(true, getVodMetaInfoImpl());
                gsPlay_->onStateChanged(sdk::kVideoStatePlaying);
            }
            if (awaitingResume_) resumeWhenPlaying();
            break;
        case MoviePlaybackState::Paused:
            if (gsPlay_) gsPlay_->onStateChanged(sdk::kVideoStatePaused);
            break;
        case MoviePlaybackState::Interrupted:
            if (gsPlay_) gsPlay_->onStateChanged(sdk::kVideoStateBuffering);
            break;
        // Nothing is reported for these states; the seeking state is sent by ShowScheduleLabel
        // while the user slides.
        case MoviePlaybackState::SeekingForward:
        case MoviePlaybackState::SeekingBackward:
            break;
    }
}

std::shared_ptr<PlayTrackVodMetaInfoImplA> MPMoviePlayerNewViewController::getVodMetaInfoImpl() {
    // A provider set by the caller is kept and filled in; one is created only if none was given.
    // Either way the same object is returned on later calls.
    if (!vodInfoProvider_) vodInfoProvider_ = std::make_shared<PlayTrackVodMetaInfoImplA>();
    // The duration is written again on each call, since it may not be known before the movie has
    // loaded.
    vodInfoProvider_->setTotalTime(float(moviePlayer()->duration()));
    return vodInfoProvider_;
}

void MPMoviePlayerNewViewController::appEnterBackground(const fnd::Notification&) {
    // The state has to be recorded before the press, which flips the button it is read from. The
    // press is made only for a playing movie, since on a paused one it would start playback.
    resumeInForeground_ = isPlayingByButton();
    if (resumeInForeground_) playButtonPressed(*playButton_);
}

void MPMoviePlayerNewViewController::appEnterForeground(const fnd::Notification&) {
    // resumeInForeground_ can be true only if the play button existed, so the button is not null
    // here. It must also still be selected, or the press would pause a movie that is already
    // playing.
    if (resumeInForeground_ && playButton_->isSelected()) playButtonPressed(*playButton_);
    resumeInForeground_ = false;
}

void MPMoviePlayerNewViewController::exitFullScreen(const fnd::Notification& notification) {
    // A notification without a reason counts as the user leaving and changes nothing here.
    switch (media::finishReasonFromUserInfo(notification.userInfo).value_or(media::MovieFinishReason::UserExited)) {
        case media::MovieFinishReason::PlaybackError:
            // The count is compared before it is raised: the first error sees 0 and restarts, a
            // second one sees 1 and stops. onpreparedListener and playItem set it back to 0.
            if (errorsOfItem_++ == 0) {
                // The same address again, unless the last restart never
                // became ready to play.
                auto player = moviePlayer();
                player->setContentURL(player->contentURL());
                player->play();
            } else {
                stopAfterErrors(notification);
            }
            break;
        case media::MovieFinishReason::PlaybackEnded:
            vedioEnd();
            break;
        case media::MovieFinishReason::UserExited:
            break;
    }
}

// --- the end of playback and the advert sequence -------------------------------------

void MPMoviePlayerNewViewController::vedioEnd() {
    // The timer is dropped even when another item follows. onpreparedListener makes a new one once
    // that item is ready.
    stopTimer();
    showStatusBar(false);
    if (gsPlay_) gsPlay_->endPlay(true);
    if (!model_) {
        stopWithBarsShown();
        return;
    }
    // With a start advert, its end sets the flag and moves on to playUrl; the end of that item
    // then passes both branches and reaches the end advert. The flags live in the model, so a
    // model used again continues from where its sequence stood. startEndFlag also lets the bottom
    // bar appear.
    if (model_->hasStartAdvert() && !model_->startEndFlag) {
        model_->startEndFlag = true;  // the start advert just ended
        if (!playItem(model_->playUrl)) stopWithBarsShown();
        return;
    }
    // The flag lets this branch run once per model, so the following end goes on to the end
    // advert.
    if (!model_->hasStartAdvert() && !model_->endPlayFlag) {
        model_->endPlayFlag = true;  // the programme ended the first time
        if (!playItem(model_->playUrl)) stopWithBarsShown();
        return;
    }
    if (endAdvertPlaying_) return;  // the end advert itself ended: the sequence is over
    if (!model_->endAdUrl || model_->endAdUrl->empty()) return;
    if (playItem(model_->endAdUrl)) endAdvertPlaying_ = true;
    dismissViewControllerAnimated(ui::Animated::Yes);
}

bool MPMoviePlayerNewViewController::playItem(const std::optional<std::string>& address) {
    // An absent address, an empty one and one that does not parse as a URL all end as no URL. The
    // method then returns before touching any state, which leaves the movie stopped for the caller
    // to deal with.
    const auto url = address && !address->empty() ? net::URL::withString(*address) : std::nullopt;
    if (!url) return false;
    // Each item of the sequence gets its own single restart, so errors of the item before it must
    // not count against it.
    errorsOfItem_ = 0;
    movieStopped_ = false;
    auto player = moviePlayer();
    player->setContentURL(url);
    // The panel stays up until onpreparedListener or resumeWhenPlaying hides it.
    progress_->show(ui::Animated::Yes);
    player->setCurrentPlaybackTime(0);
    player->play();
    return true;
}

void MPMoviePlayerNewViewController::stopWithBarsShown() {
    progress_->hide(ui::Animated::Yes);
    // The call is a toggle, so it is made only while the bars are hidden; otherwise it would hide
    // them and the back button with them.
    if (selectBool_) MPMoviePlayerWithShowOrHidden();
}

void MPMoviePlayerNewViewController::stopAfterErrors(const fnd::Notification& notification) {
    stopTimer();
    showStatusBar(false);
    if (gsPlay_) gsPlay_->endPlay(true);
    stopWithBarsShown();
    const auto error = media::movieErrorFromUserInfo(notification.userInfo);
    // If the notification carries no error, a cannot-open error in the movie error domain stands
    // in, so the alert always has something to show.
    player_support::showPlaybackError(error.value_or(fnd::Error(std::string(media::kMovieErrorDomain),
                                                                media::kMovieErrorCannotOpen)));
}

// --- leaving ----------------------------------------------------------------

void MPMoviePlayerNewViewController::backButtonPressed(ui::Button&) { backNSNotification(); }

// The back button and outside callers share this one way out, so both stop the movie and the timer
// before the screen goes.
void MPMoviePlayerNewViewController::backNSNotification() {
    stopTimer();
    showStatusBar(false);
    if (gsPlay_) gsPlay_->endPlay(true);
    // The block is optional, and calling an empty std::function would throw. It runs before the
    // dismissal starts, while this screen is still presented.
    if (refershData_) refershData_();
    dismissViewControllerAnimated(ui::Animated::Yes);
}
