/*
 * Swaps two stacked views by squashing one flat and opening the other in its place. An animated
 * flip() starts a repeating timer, step() turns elapsed clock time into progress_ and
 * showProgress() draws it; finishFlip() then stops the timer and exchangeFaces() settles the
 * result. A non-null stepper_ is what marks a flip as running, and layout relies on it to leave
 * the folding faces alone. An unanimated flip goes straight to the exchange.
 */
#include "platform/sdk/flip/FlipTickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

double flipSecondsNow() { return rt::now().timeIntervalSince1970(); }

const char* directionName(FlipDirection direction) { return direction == FlipDirection::Down ? "down" : "up"; }

// A face folded to `openness` (1 flat, 0 edge on) about its horizontal centre line.
ui::AffineTransform folded(double openness) { return ui::AffineTransform::makeScale(1, std::max(openness, 0.0)); }

}  // namespace

std::shared_ptr<FlipTickerView> FlipTickerView::create(const ui::Rect& frame) {
    return adopt(new FlipTickerView(frame));
}

FlipTickerView::FlipTickerView(const ui::Rect& frame) : ui::View(frame) { setClipsToBounds(true); }

FlipTickerView::~FlipTickerView() {
    if (stepper_) stepper_->invalidate();
}

void FlipTickerView::placeFace(const std::shared_ptr<ui::View>& face, bool shown) {
    if (!face) return;
    // The fold comes off first, so that the frame is set on an unscaled face.
    face->setTransform(ui::AffineTransform::identity());
    face->setFrame(bounds());
    face->setHidden(!shown);
}

void FlipTickerView::setFrontView(std::shared_ptr<ui::View> face) {
    // Giving the same face again leaves it in the tree; only a different one is taken out.
    if (front_ && front_ != face) front_->removeFromSuperview();
    front_ = std::move(face);
    if (!front_) return;
    addSubview(front_);
    placeFace(front_, true);
}

void FlipTickerView::setBackView(std::shared_ptr<ui::View> face) {
    if (back_ && back_ != face) back_->removeFromSuperview();
    back_ = std::move(face);
    if (!back_) return;
    insertSubviewAtIndex(back_, 0);
    placeFace(back_, false);
}

void FlipTickerView::flip(FlipDirection direction, ui::Animated animated) {
    // Has to come before the new timer is stored: otherwise the old flip would never exchange its
    // faces and stepper_ would lose the timer it must stop.
    finishFlip();
    flips_.push_back({direction, animated});
    StandInLog::shared().record(kFacility, base::format("flip %@", directionName(direction)),
                                base::Dictionary{{"animated", animated == ui::Animated::Yes}});
    running_ = direction;
    if (animated == ui::Animated::No) {
        exchangeFaces();
        return;
    }
    progress_ = 0;
    startedAt_ = flipSecondsNow();
    // The timer holds the ticker weakly: a ticker that has gone stops it.
    stepper_ = rt::Timer::scheduledTimer(kStepInterval, rt::Repeats::Yes,
                                         base::guard(std::weak_ptr<FlipTickerView>(sharedFromThis<FlipTickerView>()),
                                                     [](FlipTickerView& self, rt::Timer&) { self.step(); }));
    showProgress();
}

void FlipTickerView::step() {
    // Progress comes from the clock and not from counted steps, so late timer calls do not stretch
    // the flip: 0.075 s of 0.3 gives 0.25.
    progress_ = std::clamp((flipSecondsNow() - startedAt_) / kFlipDuration, 0.0, 1.0);
    if (progress_ >= 1.0) {
        finishFlip();
        return;
    }
    showProgress();
}

void FlipTickerView::showProgress() {
    // First half: the front face folds away; second half: the back face
    // unfolds in its place.
    const bool firstHalf = progress_ < 0.5;
    if (front_) {
        front_->setHidden(!firstHalf);
        // At progress 0.25 the front face has 0.5 of its height; at 0.75 the back face has. The
        // hidden face's value is negative, and folded() holds it at 0.
        front_->setTransform(folded(1 - 2 * progress_));
    }
    if (back_) {
        back_->setHidden(firstHalf);
        back_->setTransform(folded(2 * progress_ - 1));
    }
}

void FlipTickerView::finishFlip() {
    if (!stepper_) return;
    stepper_->invalidate();
    stepper_.reset();
    exchangeFaces();
}

void FlipTickerView::exchangeFaces() {
    progress_ = 0;
    std::swap(front_, back_);
    placeFace(front_, true);
    placeFace(back_, false);
    if (front_) bringSubviewToFront(front_);
}

void FlipTickerView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Placing the faces now would undo the fold; exchangeFaces() sizes them to the current bounds
    // when the flip ends.
    if (isFlipping()) return;
    placeFace(front_, true);
    placeFace(back_, false);
}

std::string FlipTickerView::describeContent() const {
    return base::format("flips=%d%@", static_cast<int>(flips_.size()), isFlipping() ? " flipping" : "");
}

}  // namespace sdk
