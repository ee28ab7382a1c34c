/*
 * A slider control drawn from a track, a clipped filled track and a thumb. xForValue and valueForX
 * convert between value and position, and placeThumbAt moves the thumb and the filled part
 * together. A drag passes through beginTracking, continueTracking and endTracking, with thumbOn_
 * marking that it started on the thumb; value_ follows during the drag or is set at its end,
 * depending on continuous_ and stepped_.
 */
#include "app/video/players/ProgramSlider.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/base/Format.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/ImageView.h"

namespace {

constexpr double kThumbSize = 40;
constexpr double kTrackInset = 15;

}  // namespace

std::shared_ptr<ProgramSlider> ProgramSlider::initWithFrame(const ui::Rect& frame) {
    return adopt(new ProgramSlider(frame));
}

std::shared_ptr<ProgramSlider> ProgramSlider::initWithCoder(const ui::Rect& frame) { return initWithFrame(frame); }

void ProgramSlider::didCreate() {
    ui::Control::didCreate();
    commonInit();
}

void ProgramSlider::commonInit() {
    track_ = ui::ImageView::create();
    track_->setImage(ui::Image::imageNamed("Video_slide_Image.png"));
    // The filled track is as long as the track; a clipping view shows it
    // only up to the thumb.
    fillMask_ = ui::View::create();
    fillMask_->setClipsToBounds(true);
    filledTrack_ = ui::ImageView::create();
    filledTrack_->setImage(ui::Image::imageNamed("Video_slideON_Image.png"));
    fillMask_->addSubview(filledTrack_);
    thumb_ = ui::ImageView::create(ui::Rect(0, 0, kThumbSize, kThumbSize));
    thumb_->setImage(ui::Image::imageNamed("Video_sldeMoving_Image.png"));
    thumb_->setName("slider.thumb");
    // The parts ignore touches so that the control itself tracks them. The thumb is added last and
    // so lies on top.
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{track_, fillMask_, thumb_}) {
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
    // The track has no frame until this runs, and placing the thumb needs one.
    layoutSubviews();
}

float ProgramSlider::xForValue(float value) const {
    // An empty range would otherwise divide by zero. With a range of 0 to 200 and a width of 300,
    // the value 50 lands at 75.
    if (maximumValue_ == minimumValue_) return 0;
    return float(bounds().size.width) * (value - minimumValue_) / (maximumValue_ - minimumValue_);
}

float ProgramSlider::valueForX(float x) const {
    // The reverse of xForValue: 75 of 300 in a range of 0 to 200 gives 50. The width must not be
    // zero.
    return minimumValue_ + x / float(bounds().size.width) * (maximumValue_ - minimumValue_);
}

float ProgramSlider::stepMarkerXCloseToX(float x) const {
    const float width = float(bounds().size.width);
    const float fraction = std::clamp(x / width, 0.0f, 1.0f);
    // Rounds to the nearest of six markers, a fifth of the width apart: x 100 of 300 gives
    // floor(1.67 + 0.5) = 2, so the marker is at 120.
    return std::floor(fraction * 5 + 0.5f) / 5 * width;
}

std::string ProgramSlider::valueStringFormat() const {
    // The doubled percent sign survives formatting, so 2 decimal places give "%.2f".
    return base::format("%%.%df", decimalPlaces_);
}

void ProgramSlider::setValue(float value) {
    // A value outside the range is dropped, not clamped, and the slider stays as it was.
    if (value < minimumValue_ || value > maximumValue_) return;
    value_ = value;
    placeThumbAt(xForValue(value_));
}

void ProgramSlider::placeThumbAt(float x) {
    const ui::Rect track = track_->frame();
    thumb_->setCenter(ui::Point(x, track.midY()));
    updateTrackHighlight();
}

void ProgramSlider::layoutSubviews() {
    const ui::Rect b = bounds();
    const ui::Rect track(0, kTrackInset, b.size.width, std::max(0.0, b.size.height - 2 * kTrackInset));
    // The track's frame comes first because placeThumbAt reads its middle and its height.
    track_->setFrame(track);
    filledTrack_->setFrame(ui::Rect(0, 0, track.size.width, track.size.height));
    placeThumbAt(xForValue(value_));
}

void ProgramSlider::updateTrackHighlight() {
    // The filled track shows from its start to the thumb's centre.
    const ui::Rect track = track_->frame();
    fillMask_->setFrame(ui::Rect(track.origin.x, track.origin.y, std::max(0.0, thumb_->center().x), track.size.height));
}

bool ProgramSlider::beginTracking(const ui::Touch& touch, const ui::Event*) {
    // A touch that starts off the thumb is refused, so tapping the track does not make the thumb
    // jump.
    thumbOn_ = thumb_->frame().contains(touch.locationInView(this));
    return thumbOn_;
}

bool ProgramSlider::continueTracking(const ui::Touch& touch, const ui::Event*) {
    if (!thumbOn_) return false;
    // Holds the thumb's centre between the two ends of the range when the finger goes past them.
    const float x = std::clamp(float(touch.locationInView(this).x), xForValue(minimumValue_), xForValue(maximumValue_));
    placeThumbAt(x);
    // With steps, or when not continuous, the thumb moves but value_ waits for endTracking.
    if (continuous_ && !stepped_) {
        value_ = valueForX(x);
        sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    }
    return true;
}

void ProgramSlider::endTracking(const ui::Touch*, const ui::Event*) {
    if (!thumbOn_) return;
    thumbOn_ = false;
    // The position comes from the thumb, already clamped, so the touch argument is not needed.
    float x = float(thumb_->center().x);
    if (stepped_) {
        x = stepMarkerXCloseToX(x);
        placeThumbAt(x);
    }
    value_ = valueForX(x);
    // Sent at the end of a continuous drag too, after the changes already reported on the way.
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

std::string ProgramSlider::describeContent() const {
    std::string out = base::format("value=%.2f max=%.2f", value_, maximumValue_);
    if (const std::string state = ui::Control::describeContent(); !state.empty()) out += " " + state;
    return out;
}
