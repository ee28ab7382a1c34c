#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}
namespace ui {
class ImageView;
}

// The decorative line behind the balance on the recharge screen: a fixed
// zigzag of ten points with a white dot at each, stroked in dark blue, that
// a white stroke retraces segment by segment at 80 points a second the
// first time the view is drawn. Each segment is painted as nine short
// sub-strokes into the picture of an image view over the line; the next
// segment starts when the previous one's time has passed. Timers hold the
// view weakly and stop when it goes.
class DrawRechargeLineView : public ui::View {
public:
    static constexpr double kPointsPerSecond = 80;
    static constexpr double kDotSize = 16;
    static constexpr double kLineWidth = 1;
    static constexpr double kRetraceWidth = 2;

    // initWithFrame:
    static std::shared_ptr<DrawRechargeLineView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<DrawRechargeLineView> create(const ui::Rect& frame);
    ~DrawRechargeLineView() override;
    std::string className() const override { return "DrawRechargeLineView"; }

    // The fixed line, in view coordinates.
    static const std::vector<ui::Point>& lineArray();
    // A segment's time in seconds: its straight length at 80 points a second.
    static double getIntervalTime(ui::Point start, ui::Point end);
    // The start, the eight points at 1/10 … 8/10 of the way and the end.
    static std::vector<ui::Point> getMoveAerray(ui::Point start, ui::Point end);

    bool drawsContent() const override { return true; }
    // Strokes the line and retraces on from the segment reached (the first
    // call runs the whole line; a later one repeats the last segment).
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;

    // The index of the segment retraced next (it stops at the last one).
    int numPoint() const { return numPoint_; }
    // How many segments have started retracing so far.
    int segmentsRetraced() const { return segmentsRetraced_; }
    // The index in the current segment's points of the next sub-stroke; 0
    // when no segment is being painted.
    int currentTimes() const { return currentTimes_; }
    // The start, the eight intermediate points and the end of the segment
    // being painted; empty between segments.
    const std::vector<ui::Point>& moveArray() const { return moveArray_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    // The sub-stroke timer of the segment being painted.
    const std::shared_ptr<rt::Timer>& timer() const { return timer_; }

protected:
    explicit DrawRechargeLineView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::weak_ptr<DrawRechargeLineView> weakSelf() { return sharedFromThis<DrawRechargeLineView>(); }
    // Retraces the segment of `points` from point numPoint_ and schedules
    // the next one unless it is the last.
    void drawRectNext(const std::vector<ui::Point>& points);
    // drawLines: the whole line stroked, then the retracing started.
    void drawLines(ui::Canvas& canvas, const std::vector<ui::Point>& points);
    // drawLines:andEndValue: one segment retraced from `start` to `end`.
    void drawLines(ui::Point start, ui::Point end);
    void handleMaxShowTimer1();
    // Paints one white sub-stroke into the image view's picture.
    void paintSubStroke(ui::Point from, ui::Point to);
    void stopTimers();

    int numPoint_ = 0;
    int segmentsRetraced_ = 0;
    int currentTimes_ = 0;
    std::vector<ui::Point> moveArray_;
    std::shared_ptr<rt::Timer> timer_;
    std::shared_ptr<rt::Timer> nextSegmentTimer_;
    std::shared_ptr<ui::ImageView> imageView_;
};
