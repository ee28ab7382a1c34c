#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/Label.h"

namespace rt {
class Timer;
}

namespace sdk {

// The ready-made scrolling label: one line of text that, when wider than
// the label, moves left at `rate` points a second and comes round again
// after a gap, with its ends faded over `fadeLength` points. Text that fits
// stands still and draws as a plain label does.
//
// The scroll steps on the main run loop's clock (a repeating timer while the
// label is in a window), so a test moves it by advancing the virtual clock.
// The position is the time since the last restart times the rate, so a late
// step never slows the text. restartLabel() brings the text back to its
// start (a screen calls it when it reappears).
class MarqueeLabel : public ui::Label {
public:
    static constexpr double kDefaultRate = 30;
    // The empty run between the end of the text and its next start.
    static constexpr double kLoopGap = 40;
    // Thirty steps a second.
    static constexpr double kStepInterval = 1.0 / 30;

    static std::shared_ptr<MarqueeLabel> create(const ui::Rect& frame = {}, double rate = kDefaultRate,
                                                double fadeLength = 0);
    std::string className() const override { return "MarqueeLabel"; }
    ~MarqueeLabel() override;

    // Points a second; 0 or less holds the text at its start.
    double rate() const { return rate_; }
    void setRate(double rate);
    double fadeLength() const { return fadeLength_; }
    void setFadeLength(double length);

    // Whether the text is wider than the label, so that it scrolls.
    bool scrolls() const;
    // How far the text has moved left of its start, in [0, text width + gap).
    double scrollOffset() const { return offset_; }
    // Back to the start, counting from now.
    void restartLabel();
    // Whether the stepping timer runs (only while in a window).
    bool isStepping() const;

    void drawTextInRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    void didMoveToWindow() override;
    std::string describeContent() const override;

protected:
    explicit MarqueeLabel(const ui::Rect& frame, double rate, double fadeLength);

private:
    double textWidth() const;
    void step();
    void startStepping();
    void stopStepping();
    void drawCopies(ui::Canvas& canvas) const;

    double rate_;
    double fadeLength_;
    double offset_ = 0;
    double startedAt_ = 0;
    std::shared_ptr<rt::Timer> stepper_;
};

}  // namespace sdk
