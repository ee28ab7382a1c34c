/*
 * Draws the controls laid over a player: a title bar, a bottom bar with play button, times, slider
 * and zoom button, and a large play button in the middle. It plays nothing itself. Button and
 * slider events are passed to a weakly held delegate, and the times, pictures and enabled states
 * are set from outside through the setters. The child views are made once in didCreate and placed
 * in layoutSubviews, which runs again when a time text changes. The hidden timer is stopped while
 * the slider is being dragged and set again when the drag ends.
 */
#include "app/video/players/JHPlayerToolView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Format.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kButtonSide = 24;
constexpr double kTimeLabelWidth = 46;
constexpr double kTimeLabelHeight = 14;
constexpr double kGap = 6;
constexpr const char* kPlayMiniImage = "jhvideoplayer_play_mini";
constexpr const char* kPauseMiniImage = "jhvideoplayer_pause_mini";

// Starts with the same text that timeformatFromSeconds gives for 0, so the bar looks right before
// a time is set.
std::shared_ptr<ui::Label> barTimeLabel(const std::string& name) {
    auto label = ui::Label::create();
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText("00:00");
    return label;
}

}  // namespace

// The children are not built here: their targets need sharedFromThis, which works only once a
// shared pointer owns the view, so that is left to didCreate.
JHPlayerToolView::JHPlayerToolView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<JHPlayerToolView> JHPlayerToolView::initWithFrame(const ui::Rect& frame) {
    return adopt(new JHPlayerToolView(frame));
}

std::shared_ptr<JHPlayerToolView> JHPlayerToolView::create() { return initWithFrame(ui::Rect()); }

// Hours are shown only when there are some: 125 gives "02:05" and 3725 gives "01:02:05". Two
// digits are a minimum, so 100 hours would print as "100".
std::string JHPlayerToolView::timeformatFromSeconds(std::int64_t seconds) {
    const std::string hours = base::format("%02lld", static_cast<long long>(seconds / 3600));
    const std::string minutes = base::format("%02lld", static_cast<long long>(seconds % 3600 / 60));
    const std::string secs = base::format("%02lld", static_cast<long long>(seconds % 60));
    if (hours == "00") return minutes + ":" + secs;
    return hours + ":" + minutes + ":" + secs;
}

void JHPlayerToolView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    auto self = sharedFromThis<JHPlayerToolView>();

    // The order in which the children are added is their stacking order: title bar, tap mask,
    // bottom bar, large play button.
    topToolBar_ = ui::View::create();
    topToolBar_->setName("topToolBar");
    topToolBar_->setHidden(true);
    titleLabel_ = ui::Label::create();
    titleLabel_->setName("title");
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setText(kDefaultTitle);
    topToolBar_->addSubview(titleLabel_);
    addSubview(topToolBar_);

    // A clear view that takes the taps between the two bars. As the bars lie outside its frame, a
    // tap on them does not reach its gesture.
    tapMaskView_ = ui::View::create();
    tapMaskView_->setName("tapMask");
    tapMaskView_->setBackgroundColor(ui::Color::clearColor());
    tapGesture_ = ui::TapGestureRecognizer::create(self, &JHPlayerToolView::tapGestureRecognizerHandler);
    tapMaskView_->addGestureRecognizer(tapGesture_);
    addSubview(tapMaskView_);

    bottomToolBar_ = ui::View::create();
    bottomToolBar_->setName("bottomToolBar");
    bottomToolBar_->setBackgroundColor(ui::Color::clearColor());
    miniPlayBtn_ = ui::Button::create();
    miniPlayBtn_->setName("smallPlay");
    miniPlayBtn_->addTarget(self, &JHPlayerToolView::playBtnClicked, ui::ControlEvent::TouchUpInside);
    playTimeLabel_ = barTimeLabel("playTime");
    totalTimeLabel_ = barTimeLabel("totalTime");
    progressView_ = ui::Slider::create();
    progressView_->setName("progress");
    progressView_->setMinimumTrackTintColor(ui::Color::whiteColor());
    progressView_->setMaximumTrackTintColor(ui::Color::grayColor());
    progressView_->setThumbImage(ui::Image::imageNamed("jhvideoplayer_progress_indicate"), ui::ControlState::Normal);
    // A drag is reported in three phases: begin on touch down, change while it moves, end on
    // release.
    progressView_->addTarget(self, &JHPlayerToolView::beginPlayProgressChanging, ui::ControlEvent::TouchDown);
    progressView_->addTarget(self, &JHPlayerToolView::playProgressChanged,
                             ui::ControlEvent::ValueChanged | ui::ControlEvent::TouchDragInside);
    // Release outside the slider and cancellation count as an end too. Without them such a drag
    // would never be closed, and the hidden timer stopped at its start would not be set again.
    progressView_->addTarget(self, &JHPlayerToolView::endPlayProgressChanging,
                             ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside |
                                 ui::ControlEvent::TouchCancel);
    zoomBtn_ = ui::Button::create();
    zoomBtn_->setName("zoom");
    zoomBtn_->setHidden(true);
    zoomBtn_->addTarget(self, &JHPlayerToolView::zoomBtnClicked, ui::ControlEvent::TouchUpInside);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             miniPlayBtn_, playTimeLabel_, progressView_, totalTimeLabel_, zoomBtn_}) {
        bottomToolBar_->addSubview(view);
    }
    addSubview(bottomToolBar_);

    // Added after the tap mask, whose area it overlaps; underneath it, the button would lose its
    // touches to the mask.
    maxPlayBtn_ = ui::Button::create(ui::Rect(0, 0, 60, 60));
    maxPlayBtn_->setName("largePlay");
    maxPlayBtn_->setImage(ui::Image::imageNamed("jhvideoplayer_play_max"), ui::ControlState::Normal);
    maxPlayBtn_->setHidden(true);
    maxPlayBtn_->addTarget(self, &JHPlayerToolView::playBtnClicked, ui::ControlEvent::TouchUpInside);
    addSubview(maxPlayBtn_);

    // The starting state is a disabled play button and a disabled slider, until the owner enables
    // them. These calls come last because they use the views made above.
    showPlayBtnEnable(false);
    showZoomOutBtn();
    setProgressViewEnable(false);
}

void JHPlayerToolView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Size size = bounds().size;
    topToolBar_->setFrame(ui::Rect(0, 0, size.width, kTopBarHeight));
    // Keeps 44 points free on each side, so a 320-wide view leaves 232 for the title; the clamp
    // stops a very narrow view from giving a negative width.
    titleLabel_->setFrame(ui::Rect(44, 20, std::max(0.0, size.width - 88), 44));
    const double barTop = std::max(0.0, size.height - kBottomBarHeight);
    bottomToolBar_->setFrame(ui::Rect(0, barTop, size.width, kBottomBarHeight));
    // Fills what the two bars leave, and shrinks to no height when the view is too low to leave
    // anything.
    tapMaskView_->setFrame(ui::Rect(0, kTopBarHeight, size.width, std::max(0.0, barTop - kTopBarHeight)));
    const double middle = kBottomBarHeight / 2;
    miniPlayBtn_->setFrame(ui::Rect(kGap, middle - kButtonSide / 2, kButtonSide, kButtonSide));
    const double timeTop = middle - kTimeLabelHeight / 2;
    // At least 46 wide, wider when a time with hours needs it, both the
    // same so the slider between them keeps its length as the time runs.
    const double timeWidth = std::max({kTimeLabelWidth, std::ceil(ui::TextMetrics::sizeWithFont(
                                                             playTimeLabel_->text(), playTimeLabel_->font()).width),
                                       std::ceil(ui::TextMetrics::sizeWithFont(totalTimeLabel_->text(),
                                                                               totalTimeLabel_->font()).width)});
    // The bar is filled from both ends and the slider gets the rest. At 320 wide with 46-wide
    // times, the played time spans 36 to 82, the zoom button starts at 290 and the total time at
    // 238, so the slider runs from 88 for 144 points.
    playTimeLabel_->setFrame(ui::Rect(kGap + kButtonSide + kGap, timeTop, timeWidth, kTimeLabelHeight));
    // The zoom button's place is kept even while it is hidden, so showing it later does not shift
    // the total time or the slider.
    const double zoomLeft = size.width - kGap - kButtonSide;
    zoomBtn_->setFrame(ui::Rect(zoomLeft, middle - kButtonSide / 2, kButtonSide, kButtonSide));
    const double totalLeft = zoomLeft - kGap - timeWidth;
    totalTimeLabel_->setFrame(ui::Rect(totalLeft, timeTop, timeWidth, kTimeLabelHeight));
    const double sliderLeft = playTimeLabel_->frame().maxX() + kGap;
    progressView_->setFrame(ui::Rect(sliderLeft, middle - 15, std::max(0.0, totalLeft - kGap - sliderLeft), 30));
    // Only the centre is set; the 60 by 60 size from didCreate stays.
    maxPlayBtn_->setCenter(ui::Point(size.width / 2, size.height / 2));
}

void JHPlayerToolView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    auto parent = superview();
    // This also runs on removal, when there is no parent to fill.
    if (!parent) return;
    setFrame(ui::Rect(ui::Point(), parent->bounds().size));
    // The frame set above matches the parent once; the mask makes the view follow later size
    // changes, such as a rotation.
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
}

void JHPlayerToolView::removeHiddenTimer() {
    // May be called with no timer set. The timer is invalidated before the pointer is dropped, and
    // the cleared pointer makes a second call do nothing.
    if (!hiddenTimer_) return;
    hiddenTimer_->invalidate();
    hiddenTimer_.reset();
}

// Both states of the small button go through here, so the name kept in smallImage_ matches the
// picture on show.
void JHPlayerToolView::showSmallButton(const std::string& image, bool enabled) {
    smallImage_ = image;
    miniPlayBtn_->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    miniPlayBtn_->setEnabled(enabled);
}

void JHPlayerToolView::showPlayBtnEnable(bool enabled) { showSmallButton(kPlayMiniImage, enabled); }

// Only the picture differs from the play state: the tap still arrives at playBtnClicked, and the
// delegate has to decide whether it means play or pause.
void JHPlayerToolView::showPauseBtnEnable(bool enabled) { showSmallButton(kPauseMiniImage, enabled); }

// Changes the picture only; whether the button is hidden is a separate matter.
void JHPlayerToolView::showZoomInBtn() {
    zoomBtn_->setImage(ui::Image::imageNamed("jhvideoplayer_zoomin"), ui::ControlState::Normal);
}

void JHPlayerToolView::showZoomOutBtn() {
    zoomBtn_->setImage(ui::Image::imageNamed("jhvideoplayer_zoomout"), ui::ControlState::Normal);
}

void JHPlayerToolView::setProgressViewEnable(bool enabled) { progressView_->setEnabled(enabled); }

// Updates the number and its label but leaves the slider's position alone.
void JHPlayerToolView::setCurrentTime(std::int64_t seconds) {
    currentTime_ = seconds;
    playTimeLabel_->setText(timeformatFromSeconds(seconds));
    // The label widths are measured from their texts, so going from "59:59" to "01:00:00" needs a
    // new layout to make room.
    setNeedsLayout();
}

void JHPlayerToolView::setTotalTime(std::int64_t seconds) {
    totalTime_ = seconds;
    totalTimeLabel_->setText(timeformatFromSeconds(seconds));
    // A longer total widens both time labels, since they share one width, and so shortens the
    // slider.
    setNeedsLayout();
}

std::string JHPlayerToolView::title() const { return titleLabel_->text(); }

void JHPlayerToolView::setTitle(const std::string& title) { titleLabel_->setText(title); }

// Goes back to an enabled play button at time 0; the total time and the title are kept.
void JHPlayerToolView::reset() {
    showPlayBtnEnable(true);
    setCurrentTime(0);
}

// Serves both the small and the large play button; the sender tells the delegate which one was
// tapped. With no delegate the tap has no effect.
void JHPlayerToolView::playBtnClicked(ui::Button& sender) {
    if (auto delegate = delegate_.lock()) delegate->playBtnClicked(sender);
}

void JHPlayerToolView::zoomBtnClicked(ui::Button& sender) {
    if (auto delegate = delegate_.lock()) delegate->zoomBtnClicked(sender);
}

void JHPlayerToolView::beginPlayProgressChanging(ui::Slider& sender) {
    // Stopped before the delegate hears of the drag, so the timer cannot fire while the finger is
    // on the slider.
    removeHiddenTimer();
    if (auto delegate = delegate_.lock()) delegate->beginPlayProgressChanging(static_cast<float>(sender.value()));
}

// Runs many times in one drag, so whatever the delegate does here should be cheap; the final value
// comes with endPlayProgressChanging.
void JHPlayerToolView::playProgressChanged(ui::Slider& sender) {
    if (auto delegate = delegate_.lock()) delegate->playProgressChanged(static_cast<float>(sender.value()));
}

void JHPlayerToolView::endPlayProgressChanging(ui::Slider& sender) {
    // The counterpart of the removal in beginPlayProgressChanging; the timer is set again even
    // when there is no delegate.
    setHiddenTimer();
    if (auto delegate = delegate_.lock()) delegate->endPlayProgressChanging(static_cast<float>(sender.value()));
}
