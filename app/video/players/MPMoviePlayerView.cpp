/*
 * Sorts one touch into a tap, a brightness slide or a seek slide and reports it to a weakly held
 * delegate. touchesBegan resets the step count and the start points, touchesMoved sets moveBool_
 * once the touch passes the threshold and picks the kind of slide, and touchesEnded reads those
 * flags to send the tap or the seek.
 */
#include "app/video/players/MPMoviePlayerView.h"

#include <cmath>

#include "platform/ui/views/Event.h"

namespace {

// A move counts as a slide only this far from where the touch went down.
constexpr double kSlideThreshold = 5;
// Slides closer than this to vertical change the brightness.
constexpr double kBrightnessAngle = M_PI / 3;

}  // namespace

std::shared_ptr<MPMoviePlayerView> MPMoviePlayerView::create(const ui::Rect& frame) {
    return adopt(new MPMoviePlayerView(frame));
}

void MPMoviePlayerView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    if (touches.empty()) return;
    moveBool_ = false;
    currentInt_ = 1;
    firstPoint_ = secondPoint_ = touches.front()->locationInView(this);
}

void MPMoviePlayerView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (touches.empty() || touches.front()->tapCount() > 2) return;
    const ui::Point location = touches.front()->locationInView(this);
    const double dx = std::fabs(location.x - firstPoint_.x);
    const double dy = std::fabs(location.y - firstPoint_.y);
    if (dx <= kSlideThreshold && dy <= kSlideThreshold) return;
    moveBool_ = true;
    currentPoint_ = location;
    auto delegate = delegate_.lock();
    // The angle from vertical.
    if (std::atan2(dx, dy) < kBrightnessAngle) {
        // A slide of 10 across and 10 down lies at 45 degrees and changes brightness; 20 across
        // and 10 down lies at about 63 and goes on to seeking. The flag then blocks seek steps
        // until the touch ends.
        alphaBool_ = true;
        // y grows downward, so moving from 200 to 150 sends +0.5. Moving secondPoint_ along keeps
        // each change relative to the step before.
        if (delegate) delegate->settingScreenBrightness(float((secondPoint_.y - location.y) / 100));
        secondPoint_ = location;
        return;
    }
    if (livBool_ || alphaBool_) return;
    if (lastPoint_.x < location.x) {
        ++currentInt_;
    } else if (lastPoint_.x > location.x) {
        --currentInt_;
    }
    lastPoint_ = location;
    if (delegate) delegate->ShowScheduleLabel(currentInt_);
}

void MPMoviePlayerView::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    if (touches.empty()) return;
    auto delegate = delegate_.lock();
    if (!moveBool_) {
        if (!delegate) return;
        if (touches.front()->tapCount() == 2) {
            delegate->settingBigOrSmall();
        } else {
            delegate->MPMoviePlayerWithShowOrHidden();
        }
        return;
    }
    if (alphaBool_) {
        alphaBool_ = false;
    } else if (!livBool_ && delegate) {
        delegate->loadingMPMoviePlayer(currentInt_);
    }
}
