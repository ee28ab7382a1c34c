#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/text/Font.h"
#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}

// A ring that fills clockwise from a start angle to this ring's share of a
// total, animated by a fast timer, with a number in its centre. The order
// summary sets one ring per order kind, each starting where the previous
// kind's share ended, so that together they make one pie.
//
// Animation: showCricle_progress() starts a repeating 0.001 s timer; each
// step adds 0.2 to `count` (percent of the whole) until it reaches
// num × 100 / allNum, then the timer stops by itself. The centre counts up
// to `num`: it shows "99+" above 99, else the count ("%.0f" of
// progress_label × 100). A total of 0 shows an empty ring with 0 and stops
// the timer. The timer holds the ring weakly; a ring that goes away
// stops it. The house look is restored at the start of every draw.
// Main thread.
class RoCircularProgressView : public ui::View {
public:
    static constexpr double kStepInterval = 0.001;
    static constexpr double kStepPercent = 0.2;
    // The ring's thickness in single precision, as the house look sets it.
    static constexpr double kHouseThicknessRatio = static_cast<double>(0.3f);
    static constexpr double kMinimumFontSize = 5;

    // init: a 44 x 44 ring at the origin.
    static std::shared_ptr<RoCircularProgressView> init() { return initWithFrame({0, 0, 44, 44}); }
    // initWithFrame: the ring in `frame`, the house look in place.
    static std::shared_ptr<RoCircularProgressView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<RoCircularProgressView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    static std::shared_ptr<RoCircularProgressView> create() { return init(); }
    ~RoCircularProgressView() override;
    std::string className() const override { return "RoCircularProgressView"; }
    // Class set-up on first use: the view needs none.
    static void initialize() {}

    void showCricle_progress();
    // One animation step.
    void timerShow();
    // Applies the stored progress (and redraws).
    void changeParogress() { setProgress(progress_); }

    std::int32_t num() const { return num_; }
    void setNum(std::int32_t n) { num_ = n; }
    std::int32_t allNum() const { return allNum_; }
    void setAllNum(std::int32_t n) { allNum_ = n; }
    double count() const { return count_; }
    void setCount(double c) { count_ = c; }
    double progress_label() const { return progressLabel_; }
    void setProgress_label(double value);
    double progress() const { return progress_; }
    void setProgress(double value);
    double start_pro() const { return startPro_; }
    void setStart_pro(double degrees) { startPro_ = degrees; }
    const std::shared_ptr<rt::Timer>& timer() const { return timer_; }
    void setTimer(std::shared_ptr<rt::Timer> timer) { timer_ = std::move(timer); }

    std::int64_t showText() const { return showText_; }
    void setShowText(std::int64_t on);
    std::int64_t roundedHead() const { return roundedHead_; }
    void setRoundedHead(std::int64_t on);
    std::int64_t showShadow() const { return showShadow_; }
    void setShowShadow(std::int64_t on);
    double thicknessRatio() const { return thicknessRatio_; }
    void setThicknessRatio(double ratio);
    const std::optional<ui::Color>& innerBackgroundColor() const { return innerBackgroundColor_; }
    void setInnerBackgroundColor(std::optional<ui::Color> c);
    const std::optional<ui::Color>& outerBackgroundColor() const { return outerBackgroundColor_; }
    void setOuterBackgroundColor(std::optional<ui::Color> c);
    const std::optional<ui::Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<ui::Color> c);
    const ui::Font& font() const { return font_; }
    void setFont(const ui::Font& font) { font_ = font; }
    const std::optional<ui::Color>& progressFillColor() const { return progressFillColor_; }
    void setProgressFillColor(std::optional<ui::Color> c);
    const std::optional<ui::Color>& progressTopGradientColor() const { return progressTopGradientColor_; }
    void setProgressTopGradientColor(std::optional<ui::Color> c);
    const std::optional<ui::Color>& progressBottomGradientColor() const { return progressBottomGradientColor_; }
    void setProgressBottomGradientColor(std::optional<ui::Color> c);

    // The centre text for the current value: "99+" above 0.99, else
    // progress_label × 100 as "%.0f".
    std::string centreText() const;
    // Where the filled sector starts and ends, in degrees (0 is 3 o'clock,
    // growing clockwise).
    double sectorStartDegrees() const { return startPro_; }
    double sectorEndDegrees() const { return startPro_ + progress_ * 360.0; }

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

protected:
    using ui::View::View;
    void didCreate() override;

private:
    void restoreHouseLook();
    void stopTimer();
    void showEmpty();

    std::int32_t num_ = 0;
    std::int32_t allNum_ = 0;
    double count_ = 0;
    double progressLabel_ = 0;
    double progress_ = 0;
    double startPro_ = 0;
    std::shared_ptr<rt::Timer> timer_;
    std::int64_t showText_ = 1;
    std::int64_t roundedHead_ = 0;
    std::int64_t showShadow_ = 0;
    double thicknessRatio_ = kHouseThicknessRatio;
    std::optional<ui::Color> innerBackgroundColor_, outerBackgroundColor_, textColor_;
    ui::Font font_ = ui::Font::systemFontOfSize(14);
    std::optional<ui::Color> progressFillColor_, progressTopGradientColor_, progressBottomGradientColor_;
};
