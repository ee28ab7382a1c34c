/*
 * Lays out, draws and hit-tests a row of picker columns, and turns pointer movement into whole
 * numbers of rows. wheelLefts gives the column positions to both drawPickerWheels and
 * pickerWheelAt, so the column touched matches the column drawn. PickerWheelTracker holds the
 * state of one touch: begin has to succeed before rowsTurned or finish can give anything but 0,
 * and the caller applies the result to its own rows.
 */
#include "platform/ui/controls/PickerWheels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace ui {
namespace {

const Color kPickerHairline = Color::rgb255(200, 199, 204);

// Black on the middle line, greyer with each row away from it.
Color titleColorAtOffset(long offset) {
    if (offset == 0) return Color::blackColor();
    // Offsets 1, 2 and 3 give 110, 145 and 180; from 4 on the cap of 200 holds.
    const double grey = std::min(110.0 + 35.0 * static_cast<double>(std::labs(offset) - 1), 200.0);
    return Color::grey255(grey);
}

void drawWheel(Canvas& canvas, const PickerWheel& wheel, double x, double midY, double height) {
    if (wheel.rowHeight <= 0 || !wheel.titleAtOffset) return;
    const Font font = Font::systemFontOfSize(20);
    const double lineHeight = font.lineHeight();
    // Rounded up so that partly visible rows count: a height of 216 with rows of 32 gives 108 / 32
    // = 3.375, so 4 rows each way. The clip set by drawPickerWheels cuts off what falls outside.
    const auto reach = static_cast<long>(std::ceil(height / 2 / wheel.rowHeight));
    for (long offset = -reach; offset <= reach; ++offset) {
        const std::optional<std::string> title = wheel.titleAtOffset(offset);
        if (!title || title->empty()) continue;
        const double rowMidY = midY + static_cast<double>(offset) * wheel.rowHeight;
        canvas.drawText(*title, Rect(x, rowMidY - lineHeight / 2, wheel.width, lineHeight), font,
                        titleColorAtOffset(offset), LineBreakMode::TruncateTail, TextAlignment::Center);
    }
}

void drawHairline(Canvas& canvas, const Rect& bounds, double y) {
    canvas.fillRect(Rect(bounds.minX(), y - 0.25, bounds.width(), 0.5));
}

// The left edge of each column, centred in the bounds as drawn.
std::vector<double> wheelLefts(const Rect& bounds, const std::vector<double>& widths) {
    // The empty case is tested because size() - 1 would wrap around for an unsigned 0. Two widths
    // of 60 in bounds from 0 to 320 total 125, so the columns start at 97.5 and 162.5.
    double total = kPickerWheelGap * static_cast<double>(widths.empty() ? 0 : widths.size() - 1);
    for (double width : widths) total += width;
    std::vector<double> lefts;
    double x = bounds.midX() - total / 2;
    for (double width : widths) {
        lefts.push_back(x);
        x += width + kPickerWheelGap;
    }
    return lefts;
}

std::vector<double> widthsOf(const std::vector<PickerWheel>& wheels) {
    std::vector<double> widths;
    for (const PickerWheel& wheel : wheels) widths.push_back(wheel.width);
    return widths;
}

}  // namespace

std::optional<std::size_t> pickerWheelAt(const Rect& bounds, const std::vector<double>& widths, double x) {
    const std::vector<double> lefts = wheelLefts(bounds, widths);
    std::optional<std::size_t> nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        // Zero inside a column, otherwise the distance to its closer edge, so an x in a gap or
        // beyond the outer columns still finds one. On a tie the strict comparison below keeps the
        // left column.
        const double distance = x < lefts[i] ? lefts[i] - x : std::max(0.0, x - (lefts[i] + widths[i]));
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

long pickerRowsForScroll(double dy, double rowHeight) {
    if (dy == 0 || rowHeight <= 0) return 0;
    // With rows of 32, a dy of 50 gives 2, and a dy of 5 is raised from 0 to 1.
    const long rows = std::max(1L, std::lround(std::fabs(dy) / rowHeight));
    return dy > 0 ? rows : -rows;
}

bool PickerWheelTracker::begin(const Rect& bounds, const std::vector<double>& widths, Point at) {
    const auto column = pickerWheelAt(bounds, widths, at.x);
    tracking_ = column.has_value();
    if (!tracking_) return false;
    bounds_ = bounds;
    start_ = at;
    column_ = *column;
    moved_ = false;
    return true;
}

long PickerWheelTracker::rowsTurned(Point at, double rowHeight) {
    if (!tracking_ || rowHeight <= 0) return 0;
    const double dy = at.y - start_.y;
    // Once set, moved_ stays set until the next begin, so a finger that returns to its start is a
    // drag of 0 rows, not a tap. Sideways movement counts too.
    if (std::fabs(dy) > kTapSlop || std::fabs(at.x - start_.x) > kTapSlop) moved_ = true;
    // Dragging 40 points up with rows of 32 gives -40 / 32 = -1.25, rounded to -1 and negated to 1
    // later row.
    return moved_ ? -std::lround(dy / rowHeight) : 0;
}

long PickerWheelTracker::finish(Point at, double rowHeight) {
    // Runs first because the last point may itself pass the slop and set moved_; the tap test must
    // also come before tracking_ is cleared.
    const long rows = rowsTurned(at, rowHeight);
    const bool tapped = tracking_ && !moved_ && rowHeight > 0;
    tracking_ = false;
    // A tap is measured from the middle line, not from the touch-down point: 40 points below it
    // with rows of 32 gives 1.
    return tapped ? std::lround((at.y - bounds_.midY()) / rowHeight) : rows;
}

void drawPickerWheels(Canvas& canvas, const Rect& bounds, const std::vector<PickerWheel>& wheels) {
    if (wheels.empty()) return;
    double rowHeight = 0;
    // Columns may differ in row height; the one pair of hairlines is spaced by the tallest.
    for (const PickerWheel& wheel : wheels) rowHeight = std::max(rowHeight, wheel.rowHeight);
    canvas.saveGState();
    canvas.clipToRect(bounds);
    const std::vector<double> lefts = wheelLefts(bounds, widthsOf(wheels));
    for (std::size_t i = 0; i < wheels.size(); ++i) drawWheel(canvas, wheels[i], lefts[i], bounds.midY(), bounds.height());
    canvas.setFillColor(kPickerHairline);
    drawHairline(canvas, bounds, bounds.midY() - rowHeight / 2);
    drawHairline(canvas, bounds, bounds.midY() + rowHeight / 2);
    canvas.restoreGState();
}

}  // namespace ui
