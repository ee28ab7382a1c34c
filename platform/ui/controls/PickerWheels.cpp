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
    const double grey = std::min(110.0 + 35.0 * static_cast<double>(std::labs(offset) - 1), 200.0);
    return Color::grey255(grey);
}

void drawWheel(Canvas& canvas, const PickerWheel& wheel, double x, double midY, double height) {
    if (wheel.rowHeight <= 0 || !wheel.titleAtOffset) return;
    const Font font = Font::systemFontOfSize(20);
    const double lineHeight = font.lineHeight();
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

}  // namespace

void drawPickerWheels(Canvas& canvas, const Rect& bounds, const std::vector<PickerWheel>& wheels) {
    if (wheels.empty()) return;
    double total = kPickerWheelGap * static_cast<double>(wheels.size() - 1);
    double rowHeight = 0;
    for (const PickerWheel& wheel : wheels) {
        total += wheel.width;
        rowHeight = std::max(rowHeight, wheel.rowHeight);
    }
    canvas.saveGState();
    canvas.clipToRect(bounds);
    double x = bounds.midX() - total / 2;
    for (const PickerWheel& wheel : wheels) {
        drawWheel(canvas, wheel, x, bounds.midY(), bounds.height());
        x += wheel.width + kPickerWheelGap;
    }
    canvas.setFillColor(kPickerHairline);
    drawHairline(canvas, bounds, bounds.midY() - rowHeight / 2);
    drawHairline(canvas, bounds, bounds.midY() + rowHeight / 2);
    canvas.restoreGState();
}

}  // namespace ui
