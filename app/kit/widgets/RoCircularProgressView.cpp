/*
 * Animates and paints one segment of a ring. showCricle_progress starts a timer whose ticks run
 * timerShow; a tick moves count_ on and derives from it progress_, the filled share of the full
 * circle, and progressLabel_, the value behind the centre number. drawRect paints from these
 * fields. Set num and allNum before starting: a zero allNum ends the run at once, and both are
 * read afresh on each tick.
 */
#include "app/kit/widgets/RoCircularProgressView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/Format.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/TextMetrics.h"

namespace {

const ui::Color kInnerBlue = ui::Color::rgb255(87, 189, 235);
const ui::Color kOuterBlue = ui::Color::rgb255(75, 160, 201);
const ui::Color kFillBlue = ui::Color::rgb255(17, 99, 141);
const ui::Color kGradientGrey = ui::Color::grey255(203);

// Repeated additions of 0.2 drift below the exact sums (125 × 0.2 gives
// 24.99999999999996); a step counts as reaching the target within this.
constexpr double kReachTolerance = 1e-9;

double clampUnit(double value) { return std::clamp(value, 0.0, 1.0); }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

std::shared_ptr<RoCircularProgressView> RoCircularProgressView::initWithFrame(const ui::Rect& frame) {
    return adopt(new RoCircularProgressView(frame));
}

void RoCircularProgressView::didCreate() {
    ui::View::didCreate();
    // The renderer paints the background before drawRect runs, so the look
    // (its background with it) is in place before the first picture too.
    restoreHouseLook();
}

RoCircularProgressView::~RoCircularProgressView() {
    // The timer's callback holds the view only weakly, so the view can go away in mid-run; this
    // ends the timer without waiting for its next tick.
    if (timer_) timer_->invalidate();
}

void RoCircularProgressView::restoreHouseLook() {
    showText_ = 1;
    roundedHead_ = 0;
    showShadow_ = 0;
    thicknessRatio_ = kHouseThicknessRatio;
    innerBackgroundColor_ = kInnerBlue;
    outerBackgroundColor_ = kOuterBlue;
    textColor_ = ui::Color::whiteColor();
    font_ = ui::Font::systemFontOfSize(14);
    progressFillColor_ = kFillBlue;
    progressTopGradientColor_ = kGradientGrey;
    progressBottomGradientColor_ = kGradientGrey;
    // Set only when it differs, since this method also runs inside every drawRect.
    if (backgroundColor() != kInnerBlue) setBackgroundColor(kInnerBlue);
}

void RoCircularProgressView::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void RoCircularProgressView::showEmpty() {
    count_ = 0;
    // At 0 drawRect leaves out the filled sector, and the label value of 0 makes centreText give
    // "0".
    progress_ = 0;
    setProgress_label(0);
    changeParogress();
}

void RoCircularProgressView::showCricle_progress() {
    // A call in mid-run replaces the old timer, so two never step the same count. count_ keeps its
    // value, and the new run goes on from there unless setCount(0) comes first.
    stopTimer();
    // A zero total gives no share to animate to (the target would be
    // endless and the timer never stop).
    if (allNum_ == 0) {
        showEmpty();
        return;
    }
    // The view owns the timer and the timer owns this callback, so a strong capture would keep the
    // view alive in a cycle.
    std::weak_ptr<RoCircularProgressView> weak = sharedFromThis<RoCircularProgressView>();
    timer_ = rt::Timer::scheduledTimer(kStepInterval, rt::Repeats::Yes, [weak](rt::Timer& timer) {
        if (auto self = weak.lock()) {
            self->timerShow();
        } else {
            timer.invalidate();
        }
    });
}

void RoCircularProgressView::timerShow() {
    // Checked again here because setAllNum may set the total to zero while the timer runs, and the
    // division below needs a non-zero total.
    if (allNum_ == 0) {
        stopTimer();
        showEmpty();
        return;
    }
    // Widened to double before the arithmetic, so the product can't overflow 32 bits and the
    // fraction survives: 1 of 3 gives 33.33, not 33.
    const double target = static_cast<double>(num_) * 100.0 / static_cast<double>(allNum_);
    // For 1 of 4 the target is 25 and 125 steps get there; without the tolerance a 126th would go
    // on to 25.2. For 1 of 3, step 166 stands at 33.2 and step 167 ends at 33.4, just past 33.33.
    if (count_ < target - kReachTolerance) {
        count_ += kStepPercent;
        progress_ = count_ * 0.01;
        // The centre counts up to this ring's own count, num (the last step
        // may pass the target by less than one step).
        const double share = target > 0 ? std::min(count_ / target, 1.0) : 0;
        // Stored as hundredths because centreText multiplies by 100: a num of 30 at half way gives
        // 0.15 and shows "15".
        setProgress_label(share * static_cast<double>(num_) / 100.0);
        // Sends progress_, written directly above, through the clamp, so a num larger than allNum
        // fills one full turn at most.
        changeParogress();
        return;
    }
    // The step that reached the target has already updated the ring, so this later tick only ends
    // the run.
    stopTimer();
}

void RoCircularProgressView::setProgress(double value) {
    progress_ = clampUnit(value);
    setNeedsDisplay();
}

void RoCircularProgressView::setProgress_label(double value) {
    progressLabel_ = clampUnit(value);
    setNeedsDisplay();
}

void RoCircularProgressView::setThicknessRatio(double ratio) {
    thicknessRatio_ = clampUnit(ratio);
    setNeedsDisplay();
}

void RoCircularProgressView::setShowText(std::int64_t on) { showText_ = on; setNeedsDisplay(); }
void RoCircularProgressView::setRoundedHead(std::int64_t on) { roundedHead_ = on; setNeedsDisplay(); }
void RoCircularProgressView::setShowShadow(std::int64_t on) { showShadow_ = on; setNeedsDisplay(); }
void RoCircularProgressView::setInnerBackgroundColor(std::optional<ui::Color> c) {
    innerBackgroundColor_ = std::move(c);
    setNeedsDisplay();
}
void RoCircularProgressView::setOuterBackgroundColor(std::optional<ui::Color> c) {
    outerBackgroundColor_ = std::move(c);
    setNeedsDisplay();
}
void RoCircularProgressView::setTextColor(std::optional<ui::Color> c) {
    textColor_ = std::move(c);
    setNeedsDisplay();
}
void RoCircularProgressView::setProgressFillColor(std::optional<ui::Color> c) {
    progressFillColor_ = std::move(c);
    setNeedsDisplay();
}
void RoCircularProgressView::setProgressTopGradientColor(std::optional<ui::Color> c) {
    progressTopGradientColor_ = std::move(c);
    setNeedsDisplay();
}
void RoCircularProgressView::setProgressBottomGradientColor(std::optional<ui::Color> c) {
    progressBottomGradientColor_ = std::move(c);
    setNeedsDisplay();
}

std::string RoCircularProgressView::centreText() const {
    // The limit itself is not above: a num of 99 ends at 0.99 and shows "99", while 100 ends at 1
    // and shows "99+".
    if (progressLabel_ > 0.99) return "99+";
    return base::format("%.0f", progressLabel_ * 100.0);
}

void RoCircularProgressView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    // Must come before the painting: it refills the optional colours that are dereferenced below,
    // so one cleared through a setter is not empty here.
    restoreHouseLook();
    const ui::Rect b = bounds();
    const double cx = b.size.width / 2;
    const double cy = b.size.height / 2;
    const double outer = std::min(b.size.width, b.size.height) / 2;
    // A 44 x 44 ring has an outer radius of 22 and, at a ratio of 0.3, an inner one of 15.4.
    const double inner = outer - outer * thicknessRatio_;

    canvas.saveGState();
    canvas.setFillColor(*innerBackgroundColor_);
    canvas.fillEllipseInRect({cx - inner, cy - inner, inner * 2, inner * 2});

    // The ring: the outer circle one way, the inner the other, one path.
    canvas.beginPath();
    canvas.addArc(cx, cy, outer, 0, 2 * std::numbers::pi, 0);
    canvas.closePath();
    canvas.moveToPoint(cx + inner, cy);
    // Running against the outer arc cancels the winding inside the inner circle, so the fill
    // leaves the disc painted above uncovered.
    canvas.addArc(cx, cy, inner, 2 * std::numbers::pi, 0, 1);
    canvas.closePath();
    canvas.setFillColor(*outerBackgroundColor_);
    canvas.fillPath();

    if (showText_ && textColor_) {
        const std::string text = centreText();
        ui::Font font = font_.fontWithSize(outer);
        // The factor is the square root of two, which makes the width limit the side of the
        // largest square inside the inner circle: about 21.8 points for an inner radius of 15.4.
        const double fitted =
            ui::TextMetrics::fittingFontSize(text, font, inner * 1.4142135, kMinimumFontSize);
        if (fitted < outer) font = font.fontWithSize(fitted);
        const ui::Size size = ui::TextMetrics::sizeWithFont(text, font);
        canvas.drawTextAtPoint(text, {cx - size.width / 2, cy - size.height / 2}, font, *textColor_);
    }

    if (progress_ > 0) {
        const double start = radians(sectorStartDegrees());
        const double end = radians(sectorEndDegrees());
        canvas.beginPath();
        // Goes out along the outer arc and back along the inner one, which closes into a band. A
        // start of 90 and a progress of 0.25 fill 90 to 180 degrees, from 6 o'clock to 9 o'clock.
        canvas.addArc(cx, cy, outer, start, end, 0);
        canvas.addArc(cx, cy, inner, end, start, 1);
        canvas.closePath();
        canvas.setFillColor(*progressFillColor_);
        canvas.fillPath();
    }
    canvas.restoreGState();
}
