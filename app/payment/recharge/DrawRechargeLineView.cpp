/*
 * Strokes a fixed zigzag and animates a white stroke along it. A draw starts drawRectNext(), which
 * books the following segment on one timer and hands the current one to the two-point drawLines().
 * That splits the segment and lets a second, repeating timer paint it piece by piece through
 * handleMaxShowTimer1(). numPoint_ carries the progress between segments, while moveArray_ and
 * currentTimes_ carry it within one.
 */
#include "app/payment/recharge/DrawRechargeLineView.h"

#include <cmath>

#include "platform/base/Guard.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

namespace {

// The points that split a segment: the start, eight between, the end.
constexpr int kMoveSteps = 10;
// The points stop at 8/10 and the end follows directly, so a segment has ten points and nine
// sub-strokes, the last covering two tenths of the way.
constexpr int kBetweenPoints = 8;

ui::Color lineBlue() { return ui::Color::rgb255(17, 99, 141); }

}  // namespace

std::shared_ptr<DrawRechargeLineView> DrawRechargeLineView::initWithFrame(const ui::Rect& frame) {
    return adopt(new DrawRechargeLineView(frame));
}

std::shared_ptr<DrawRechargeLineView> DrawRechargeLineView::create(const ui::Rect& frame) { return initWithFrame(frame); }

// Stops both timers so that neither goes on ticking for a view that no longer exists.
DrawRechargeLineView::~DrawRechargeLineView() { stopTimers(); }

const std::vector<ui::Point>& DrawRechargeLineView::lineArray() {
    static const std::vector<ui::Point> line = {{50, 80},  {80, 20},  {100, 30}, {130, 40}, {170, 25},
                                                {200, 40}, {220, 50}, {250, 60}, {270, 45}, {290, 25}};
    return line;
}

// From (50, 80) to (80, 20) the length is about 67.1, which takes about 0.84 seconds.
double DrawRechargeLineView::getIntervalTime(ui::Point start, ui::Point end) {
    return std::hypot(end.x - start.x, end.y - start.y) / kPointsPerSecond;
}

// From (50, 80) to (80, 20) the steps are 3 and -6: the points run (53, 74), (56, 68) and on to
// (74, 32), then (80, 20). The x step has no sign, so a segment must run left to right, as those
// of lineArray() do.
std::vector<ui::Point> DrawRechargeLineView::getMoveAerray(ui::Point start, ui::Point end) {
    std::vector<ui::Point> points{start};
    const double stepX = std::fabs(end.x - start.x) / kMoveSteps;
    const double stepY = (end.y - start.y) / kMoveSteps;
    for (int i = 1; i <= kBetweenPoints; ++i) points.push_back({start.x + stepX * i, start.y + stepY * i});
    points.push_back(end);
    return points;
}

void DrawRechargeLineView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::grayColor());
    // The retracing's picture takes the view's frame as it was made with.
    imageView_ = ui::ImageView::create(frame());
    imageView_->setName("retrace");
    // Added before the dots, so the white retrace runs beneath them.
    addSubview(imageView_);
    // The white dots are made once; drawing only strokes the line.
    for (const ui::Point& point : lineArray()) {
        auto dot = ui::ImageView::create(
            ui::Rect(point.x - kDotSize / 2, point.y - kDotSize / 2, kDotSize, kDotSize));
        dot->setName("dot");
        dot->setImage(ui::Image::imageNamed("User_RechangeDot_WriteImage.png"));
        addSubview(dot);
    }
}

void DrawRechargeLineView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    canvas.setStrokeColor(lineBlue());
    drawLines(canvas, lineArray());
}

void DrawRechargeLineView::drawLines(ui::Canvas& canvas, const std::vector<ui::Point>& points) {
    if (points.empty()) return;
    canvas.setLineWidth(kLineWidth);
    canvas.beginPath();
    canvas.moveToPoint(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) canvas.addLineToPoint(points[i].x, points[i].y);
    canvas.strokePath();
    // Every draw goes on from the segment reached: the first runs the
    // whole line, a later one retraces the last segment once more.
    drawRectNext(points);
}

void DrawRechargeLineView::drawRectNext(const std::vector<ui::Point>& points) {
    const std::size_t index = static_cast<std::size_t>(numPoint_);
    // Fewer than two points leave no segment to retrace.
    if (index + 1 >= points.size()) return;
    const ui::Point start = points[index];
    const ui::Point end = points[index + 1];
    // The index moves on only while another segment follows. With ten points it stops at 8, the
    // segment from the ninth point to the tenth.
    if (index + 2 < points.size()) {
        ++numPoint_;
        // The callback keeps its own copy of the points, because the reference passed in may be
        // gone when the timer fires.
        nextSegmentTimer_ = rt::Timer::scheduledTimer(
            getIntervalTime(start, end), rt::Repeats::No,
            base::guard(weakSelf(), [points](DrawRechargeLineView& self, rt::Timer&) { self.drawRectNext(points); }));
    }
    drawLines(start, end);
}

void DrawRechargeLineView::drawLines(ui::Point start, ui::Point end) {
    ++segmentsRetraced_;
    moveArray_ = getMoveAerray(start, end);
    currentTimes_ = 1;
    // A segment still being painted is cut off here: its points have just been replaced, and two
    // timers would both advance currentTimes_.
    if (timer_) timer_->invalidate();
    paintSubStroke(moveArray_[0], moveArray_[1]);
    // A tenth of the segment's time less a second is below the timer's
    // shortest interval for every segment of this line, so the timer ticks
    // at that shortest interval and the segment appears at once.
    const double interval = getIntervalTime(start, end) / kMoveSteps - 1;
    timer_ = rt::Timer::scheduledTimer(
        interval, rt::Repeats::Yes,
        base::guard(weakSelf(), [](DrawRechargeLineView& self, rt::Timer&) { self.handleMaxShowTimer1(); }));
    // Paints the second sub-stroke at once instead of waiting for the first interval; the first
    // was painted directly above.
    timer_->fire();
}

// Each tick paints from point currentTimes_ to the one after it. Starting at 1, eight ticks cover
// points 1 to 9. On the last, `next` is 9 and equals the final index, so the timer is stopped
// before the points are cleared; another tick would make at() throw on the empty list.
void DrawRechargeLineView::handleMaxShowTimer1() {
    const std::size_t next = static_cast<std::size_t>(currentTimes_) + 1;
    paintSubStroke(moveArray_.at(static_cast<std::size_t>(currentTimes_)), moveArray_.at(next));
    ++currentTimes_;
    if (next + 1 == moveArray_.size()) {
        if (timer_) timer_->invalidate();
        moveArray_.clear();
        currentTimes_ = 0;
    }
}

void DrawRechargeLineView::paintSubStroke(ui::Point from, ui::Point to) {
    const ui::Size size = imageView_->bounds().size;
    ui::beginImageContextWithOptions(size, ui::Opacity::Transparent, 0);
    ui::Canvas* canvas = ui::currentContext();
    // The picture so far is drawn into the new context first; without this each sub-stroke would
    // replace the earlier ones. Before the first sub-stroke there is no picture to copy.
    if (const auto& picture = imageView_->image()) canvas->drawImage(*picture, ui::Rect(0, 0, size.width, size.height));
    canvas->setStrokeColor(ui::Color::whiteColor());
    canvas->setLineWidth(kRetraceWidth);
    canvas->setLineCap(ui::LineCap::Round);
    canvas->setShouldAntialias(ui::Antialias::On);
    canvas->beginPath();
    canvas->moveToPoint(from.x, from.y);
    canvas->addLineToPoint(to.x, to.y);
    canvas->strokePath();
    // The image has to be taken while the context is still open, since ending it discards the
    // drawing.
    auto painted = ui::imageFromCurrentImageContext();
    ui::endImageContext();
    imageView_->setImage(std::move(painted));
}

// Either timer may still be null, as none is made before the first draw.
void DrawRechargeLineView::stopTimers() {
    if (timer_) timer_->invalidate();
    if (nextSegmentTimer_) nextSegmentTimer_->invalidate();
}
