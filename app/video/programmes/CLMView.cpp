/*
 * Draws a tilted pie from a list of values. drawRect squeezes the canvas vertically, takes the
 * start and end of each wedge from wedgeAngles, then fills its top and the visible part of its
 * side. Both the angles and the half-turn tests in drawSideBand use the class's own kPi, so they
 * agree at the centre line.
 */
#include "app/video/programmes/CLMView.h"

#include <numeric>

#include "platform/ui/canvas/Canvas.h"

namespace {

// Fixed rather than taken from the frame. With scaleY_ at 0.4 the centre lands at (160, 56) in the
// view, and the radius of 70 becomes 28 vertically.
constexpr double kCentreX = 160;
constexpr double kCentreY = 140;

}  // namespace

std::shared_ptr<CLMView> CLMView::create(const ui::Rect& frame) {
    auto view = adopt(new CLMView(frame));
    view->setBackgroundColor(ui::Color::clearColor());
    return view;
}

std::vector<std::pair<double, double>> CLMView::wedgeAngles() const {
    std::vector<std::pair<double, double>> angles;
    // The counts are added up as floats.
    const float sum = std::accumulate(valueArr_.begin(), valueArr_.end(), 0.0f,
                                      [](float total, double value) { return total + static_cast<float>(value); });
    // No votes yet: no wedges rather than fractions of zero.
    if (sum <= 0) return angles;
    double before = 0;
    // Values 1 and 3 give 0 to 1.57075 and 1.57075 to 6.283. A zero value still gets a pair, of no
    // width, which keeps the pairs in step with the colours.
    for (double value : valueArr_) {
        const double after = before + value / sum;
        angles.emplace_back(before * 2 * kPi, after * 2 * kPi);
        before = after;
    }
    return angles;
}

void CLMView::drawWedge(ui::Canvas& canvas, double start, double end, const ui::Color& colour) const {
    const double r = static_cast<double>(radius_);
    canvas.setFillColor(colour);
    canvas.beginPath();
    canvas.moveToPoint(kCentreX, kCentreY);
    canvas.addArc(kCentreX, kCentreY, r, start, end, 0);
    canvas.closePath();
    canvas.fillPath();
}

// The part of the wedge below the centre line, seen from the side.
void CLMView::drawSideBand(ui::Canvas& canvas, double start, double end, const ui::Color& colour) const {
    double bandEnd = 0;
    // Angles below kPi lie in the lower half. A wedge from 1.57 to 6.283 has its band cut at kPi;
    // one starting at kPi or later has none.
    if (end < kPi) {
        bandEnd = end;
    } else if (start < kPi) {
        bandEnd = kPi;
    } else {
        return;
    }
    const double r = static_cast<double>(radius_);
    auto outline = [&] {
        canvas.beginPath();
        canvas.addArc(kCentreX, kCentreY, r, start, bandEnd, 0);
        // Runs back along the same arc, spaceHeight_ lower and in the opposite direction, so the
        // outline closes into a strip.
        canvas.addArc(kCentreX, kCentreY + spaceHeight_, r, bandEnd, start, 1);
        canvas.closePath();
    };
    canvas.setFillColor(colour);
    outline();
    canvas.fillPath();
    // A translucent dark fill over the same strip makes the side darker than the top.
    canvas.setFillColor(ui::Color(0.1, 0.1, 0.1, 0.4));
    outline();
    canvas.fillPath();
}

void CLMView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    canvas.setShouldAntialias(ui::Antialias::On);
    canvas.saveGState();
    canvas.scaleCTM(1, scaleY_);
    const auto angles = wedgeAngles();
    if (angles.empty()) {
        // Nothing counted: an empty grey disc with its side.
        const ui::Color grey(0.8, 0.8, 0.8, 1);
        drawSideBand(canvas, 0, kPi, grey);
        drawWedge(canvas, 0, 2 * kPi, grey);
    }
    for (std::size_t i = 0; i < angles.size(); ++i) {
        // Colours repeat when there are fewer than values: with three, the fourth wedge takes the
        // first.
        const ui::Color colour = colorArr_.empty() ? ui::Color::grey255(128) : colorArr_[i % colorArr_.size()];
        drawWedge(canvas, angles[i].first, angles[i].second, colour);
        drawSideBand(canvas, angles[i].first, angles[i].second, colour);
    }
    ui::Gradient shade{{ui::Color(0, 0, 0, 0.5), ui::Color(0, 0, 0, 0.1)}, {0, 1}};
    canvas.drawRadialGradient(shade, ui::Point(kCentreX, kCentreY), 0, ui::Point(kCentreX, kCentreY),
                              static_cast<double>(radius_));
    canvas.restoreGState();
}
