/*
 * Draws a two-thumb slider and turns drags into a pair of whole values. A touch marks which thumb
 * it holds, each move shifts that thumb within limits set by the other one and rounds its position
 * to a value, and lifting the finger snaps both thumbs to their values through a layout pass. The
 * selected values are the lasting state; thumb positions are derived from them, except during a
 * drag, when the position leads and the value follows.
 */
#include "app/utilities/electricity/picker/RangeSlider.h"

#include <algorithm>
#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Format.h"
#include "platform/ui/views/Event.h"

namespace {

constexpr double kTrackHeight = 4;

std::shared_ptr<ui::ImageView> sliderPart(const ui::Rect& frame, const ui::Color& colour, double radius) {
    auto part = ui::ImageView::create(frame);
    part->setBackgroundColor(colour);
    part->layer().setCornerRadius(radius);
    return part;
}

}  // namespace

std::shared_ptr<RangeSlider> RangeSlider::initWithFrame(const ui::Rect& frame) {
    return adopt(new RangeSlider(frame));
}

RangeSlider::RangeSlider(const ui::Rect& frame) : ui::Control(frame) {}

void RangeSlider::didCreate() {
    ui::Control::didCreate();
    // Sets the default padding before anything is laid out, since the scale between values and
    // positions depends on it.
    initInternal();
    const double width = bounds().size.width;
    trackBackground_ = sliderPart({0, kTrackCentreY - kTrackHeight / 2, width, kTrackHeight},
                                  ui::Color::rgb255(210, 210, 210), kTrackHeight / 2);
    trackBackground_->setName("trackBackground");
    track_ = sliderPart({0, kTrackCentreY - kTrackHeight / 2, width, kTrackHeight}, kit::skyBlue(), kTrackHeight / 2);
    track_->setName("track");
    minThumb_ = sliderPart({0, kTrackCentreY - kThumbSize / 2, kThumbSize, kThumbSize}, ui::Color::whiteColor(),
                           kThumbSize / 2);
    minThumb_->setName("minThumb");
    maxThumb_ = sliderPart({0, kTrackCentreY - kThumbSize / 2, kThumbSize, kThumbSize}, ui::Color::whiteColor(),
                           kThumbSize / 2);
    maxThumb_->setName("maxThumb");
    for (const auto& thumb : {minThumb_, maxThumb_}) {
        thumb->layer().setBorderWidth(1);
        thumb->layer().setBorderColor(ui::Color::rgb255(170, 170, 170));
    }
    // Order of adding is order of stacking: the highlight covers the grey track, and the thumbs
    // lie above both.
    for (const auto& part : {trackBackground_, track_, minThumb_, maxThumb_}) addSubview(part);
}

void RangeSlider::initInternal() {
    minThumbOn_ = false;
    maxThumbOn_ = false;
    padding_ = kDefaultPadding;
}

double RangeSlider::xForValue(double value) const {
    const double span = maximumValue_ - minimumValue_;
    // An empty range would divide by zero, so all values sit at the left padding.
    if (span == 0) return padding_;
    // With width 320, padding 23 and the range 1 to 13, value 4 lies at 23 + 274 * 3 / 12 = 91.5.
    return padding_ + (bounds().size.width - 2 * padding_) * (value - minimumValue_) / span;
}

double RangeSlider::valueForX(double x) const {
    const double width = bounds().size.width - 2 * padding_;
    if (width == 0) return minimumValue_;
    // The inverse of xForValue, left unrounded: on the same scale x = 100 gives 1 + 77 * 12 / 274,
    // about 4.37.
    return minimumValue_ + (x - padding_) * (maximumValue_ - minimumValue_) / width;
}

bool RangeSlider::touchHolds(const ui::ImageView& thumb, ui::Point point) const {
    // Negative insets enlarge the frame. A thumb centred at x = 160 covers 149 to 171 and answers
    // from 134 to 186, so neighbouring thumbs can both claim one touch.
    return thumb.frame().insetBy(-kHitSlopX, -kHitSlopY).contains(point);
}

bool RangeSlider::beginTracking(const ui::Touch& touch, const ui::Event*) {
    beginPoint_ = touch.locationInView(this);
    firstMove_ = true;
    // The minimum thumb is tested first, so when both are held the distance
    // kept is the maximum thumb's.
    if (touchHolds(*minThumb_, beginPoint_)) {
        minThumbOn_ = true;
        // Keeping the grab offset stops the thumb from jumping under the finger: gripped 10 points
        // right of its centre, it stays 10 points left of the finger during the drag.
        distanceFromCenter_ = static_cast<float>(beginPoint_.x - minThumb_->center().x);
    }
    if (touchHolds(*maxThumb_, beginPoint_)) {
        maxThumbOn_ = true;
        distanceFromCenter_ = static_cast<float>(beginPoint_.x - maxThumb_->center().x);
    }
    // Tracking goes on even when no thumb was hit; continueTracking then ignores the moves.
    return true;
}

bool RangeSlider::continueTracking(const ui::Touch& touch, const ui::Event*) {
    if (!minThumbOn_ && !maxThumbOn_) return true;
    const ui::Point point = touch.locationInView(this);
    if (minThumbOn_ && maxThumbOn_ && firstMove_) {
        // Thumbs on top of each other: the first move's way decides.
        if (point.x > beginPoint_.x) {
            minThumbOn_ = false;
        } else {
            maxThumbOn_ = false;
        }
    }
    // Cleared after the first handled move, so the choice between two held thumbs is made once per
    // drag.
    firstMove_ = false;
    moveHeldThumb(point.x - distanceFromCenter_);
    updateTrackHighlight();
    if (!needUnitCheck_) sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    return true;
}

void RangeSlider::moveHeldThumb(double x) {
    if (minThumbOn_) {
        // The upper limit keeps the two values one apart: with the maximum at 8, the minimum thumb
        // stops at 7. std::clamp needs its low bound not above its high one, so the selected
        // maximum must be at least one above the range's minimum.
        const double limited = std::clamp(x, xForValue(minimumValue_), xForValue(selectedMaximumValue_ - 1));
        placeThumb(*minThumb_, limited);
        // Only the value is rounded; the thumb stays at the finger's position until endTracking.
        const float value = static_cast<float>(std::round(valueForX(limited)));
        if (value != selectedMinimumValue_) selectedMinimumValue_ = value;
    } else if (maxThumbOn_) {
        const double limited = std::clamp(x, xForValue(selectedMinimumValue_ + 1), xForValue(maximumValue_));
        placeThumb(*maxThumb_, limited);
        const float value = static_cast<float>(std::round(valueForX(limited)));
        if (value != selectedMaximumValue_) selectedMaximumValue_ = value;
    }
}

void RangeSlider::placeThumb(ui::ImageView& thumb, double x) {
    // The thumb glides after the finger (the default animation length)
    // rather than jumping with every move.
    ui::View::beginAnimations("");
    thumb.setCenter({x, thumb.center().y});
    ui::View::commitAnimations();
}

void RangeSlider::endTracking(const ui::Touch*, const ui::Event*) {
    minThumbOn_ = false;
    maxThumbOn_ = false;
    // Layout puts each thumb exactly on its whole value: on the scale 1 to 13 over 320 points, a
    // thumb dropped at x = 100 has value 4 and moves to 91.5. This comes before the event, so the
    // target sees the settled slider.
    setNeedsLayout();
    layoutIfNeeded();
    // Sent after each touch, even one that changed nothing; the target has to compare values
    // itself.
    if (needUnitCheck_) sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void RangeSlider::layoutSubviews() {
    ui::Control::layoutSubviews();
    // The value setters only store numbers, so this pass is what brings the thumbs to newly set
    // values.
    minThumb_->setCenter({xForValue(selectedMinimumValue_), kTrackCentreY});
    maxThumb_->setCenter({xForValue(selectedMaximumValue_), kTrackCentreY});
    updateTrackHighlight();
}

void RangeSlider::updateTrackHighlight() {
    ui::Rect frame = track_->frame();
    // Reads the thumbs' centres, so it must run after they have been placed.
    const double left = minThumb_->center().x;
    frame.origin.x = left;
    frame.size.width = std::max(0.0, maxThumb_->center().x - left);
    track_->setFrame(frame);
}

std::string RangeSlider::describeContent() const {
    return base::format("range=%g..%g selected=%g..%g", minimumValue_, maximumValue_, selectedMinimumValue_,
                        selectedMaximumValue_);
}
