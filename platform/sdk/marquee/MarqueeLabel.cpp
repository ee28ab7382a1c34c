/*
 * Scrolls a line of text by redrawing it at an offset worked out from the clock. Entering a window
 * starts a repeating timer and leaving it stops the timer; each tick recomputes the offset and
 * asks for a redraw when it changed. Drawing paints two copies one cycle apart, a cycle being the
 * text width plus the gap, so the wrap back to the start shows no jump.
 */
#include "platform/sdk/marquee/MarqueeLabel.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/TextMetrics.h"

namespace sdk {

namespace {

double secondsNow() { return rt::now().timeIntervalSince1970(); }

}  // namespace

std::shared_ptr<MarqueeLabel> MarqueeLabel::create(const ui::Rect& frame, double rate, double fadeLength) {
    return adopt(new MarqueeLabel(frame, rate, fadeLength));
}

MarqueeLabel::MarqueeLabel(const ui::Rect& frame, double rate, double fadeLength)
    : ui::Label(frame), rate_(rate), fadeLength_(std::max(0.0, fadeLength)), startedAt_(secondsNow()) {
    setClipsToBounds(true);
}

MarqueeLabel::~MarqueeLabel() { stopStepping(); }

void MarqueeLabel::setRate(double rate) {
    // The offset is elapsed time times rate, so a new rate applied to the old start time would
    // make the text jump; restarting avoids that.
    rate_ = rate;
    restartLabel();
}

void MarqueeLabel::setFadeLength(double length) {
    fadeLength_ = std::max(0.0, length);
    setNeedsDisplay();
}

double MarqueeLabel::textWidth() const { return ui::TextMetrics::lineWidth(text(), effectiveFont()); }

bool MarqueeLabel::scrolls() const { return textWidth() > bounds().size.width; }

void MarqueeLabel::restartLabel() {
    startedAt_ = secondsNow();
    offset_ = 0;
    setNeedsDisplay();
    if (window()) startStepping();
}

bool MarqueeLabel::isStepping() const { return stepper_ != nullptr; }

void MarqueeLabel::step() {
    const double previous = offset_;
    if (rate_ <= 0 || !scrolls()) {
        offset_ = 0;
    } else {
        const double cycle = textWidth() + kLoopGap;
        // With text 160 wide the cycle is 200: after 10 seconds at 30 points a second, 300 wraps
        // to 100. The lower bound keeps the offset from going negative if the clock is set back.
        offset_ = std::fmod(std::max(0.0, secondsNow() - startedAt_) * rate_, cycle);
    }
    if (offset_ != previous) setNeedsDisplay();
}

void MarqueeLabel::startStepping() {
    if (stepper_) return;
    // The timer holds the label weakly: a label that has gone stops it.
    stepper_ = rt::Timer::scheduledTimer(kStepInterval, rt::Repeats::Yes,
                                         base::guard(std::weak_ptr<MarqueeLabel>(sharedFromThis<MarqueeLabel>()),
                                                     [](MarqueeLabel& self, rt::Timer&) { self.step(); }));
}

void MarqueeLabel::stopStepping() {
    if (stepper_) stepper_->invalidate();
    stepper_.reset();
}

// The start time is left alone here, so a label put back in a window resumes where the clock says,
// not where it stopped.
void MarqueeLabel::didMoveToWindow() {
    ui::Label::didMoveToWindow();
    if (window()) {
        startStepping();
    } else {
        stopStepping();
    }
}

void MarqueeLabel::drawCopies(ui::Canvas& canvas) const {
    const ui::Font font = effectiveFont();
    const double lineHeight = std::ceil(1.2 * font.pointSize());
    const double top = (bounds().size.height - lineHeight) / 2;
    const double cycle = textWidth() + kLoopGap;
    canvas.drawTextLine(text(), ui::Point(-offset_, top), font, effectiveTextColor());
    canvas.drawTextLine(text(), ui::Point(cycle - offset_, top), font, effectiveTextColor());
}

void MarqueeLabel::drawTextInRect(ui::Canvas& canvas, const ui::Rect& rect) {
    if (!scrolls()) {
        ui::Label::drawTextInRect(canvas, rect);
        return;
    }
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    // Capped at half the width so the two faded edges don't cross.
    const double fade = std::min(fadeLength_, width / 2);
    canvas.saveGState();
    canvas.clipToRect(ui::Rect(fade, 0, width - 2 * fade, height));
    drawCopies(canvas);
    canvas.restoreGState();
    // Each edge fades in one-point strips, clear at the very edge.
    const int strips = static_cast<int>(std::ceil(fade));
    for (int i = 0; i < strips; ++i) {
        // Alpha is taken at the middle of each strip: a fade of 4 gives 0.125, 0.375, 0.625 and
        // 0.875. A zero fade makes no strips, so nothing divides by it.
        const double alpha = (i + 0.5) / fade;
        for (const double x : {static_cast<double>(i), width - i - 1}) {
            canvas.saveGState();
            canvas.clipToRect(ui::Rect(x, 0, 1, height));
            canvas.setAlpha(std::min(1.0, alpha));
            drawCopies(canvas);
            canvas.restoreGState();
        }
    }
}

std::string MarqueeLabel::describeContent() const {
    std::ostringstream out;
    out << ui::Label::describeContent() << " rate=" << rate_ << " fade=" << fadeLength_;
    if (scrolls()) out << " offset=" << offset_;
    return out.str();
}

}  // namespace sdk
