/*
 * Draws a pie chart and its legend from values set by the owner. The slice texts are running end
 * angles in degrees, so a slice begins where the one before it ended. drawRect() paints the arrow
 * and the legend, then fills one wedge per slice in the colour that sliceColour() picks. A count
 * of 1 gives a legend with one kind, other counts one with both.
 */
#include "app/tickets/bills/DrawView.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"

namespace {

// Text that does not begin with a number gives 0.
double degreesOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

ui::Color legendTextColour() { return ui::Color::grey255(62); }

// A legend label 25 high at (x, 220), its line centred as a label's is.
void drawLegendText(ui::Canvas& canvas, std::string_view text, double x, double width) {
    const ui::Font font = ui::Font::systemFontOfSize(15);
    const double lineHeight = font.lineHeight();
    canvas.drawText(text, ui::Rect(x, 220 + (25 - lineHeight) / 2, width, lineHeight), font, legendTextColour());
}

}  // namespace

std::shared_ptr<DrawView> DrawView::initWithFrame(const ui::Rect& frame) { return adopt(new DrawView(frame)); }

void DrawView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::whiteColor());
}

double DrawView::sliceStartDegrees(std::size_t k) const {
    // With the texts "90" and "360", slice 0 runs from 0 to 90 and slice 1 from 90 to 360.
    return k == 0 || k > percentages_.size() ? 0 : degreesOf(percentages_[k - 1]);
}

double DrawView::sliceEndDegrees(std::size_t k) const {
    return k < percentages_.size() ? degreesOf(percentages_[k]) : 0;
}

ui::Color DrawView::sliceColour(std::size_t k) const {
    // A witchColor_ of 1 overrides the entries, but a slice without an entry still gets the film
    // colour.
    const bool coach = k < colours_.size() && (colours_[k] == "1" || witchColor_ == 1);
    return coach ? coachColour() : filmColour();
}

void DrawView::drawRect(ui::Canvas& canvas, const ui::Rect& rect) {
    ui::View::drawRect(canvas, rect);
    if (auto arrow = ui::Image::imageNamed("User_myOrder_arrow_blue.png")) {
        canvas.drawImage(*arrow, ui::Rect(146, 246, 28, 14));
    }
    drawLegend(canvas);
    // The count is set apart from the texts, so it is limited at both ends: a negative one draws
    // no slice, and one too large stops at the last text.
    const std::size_t slices = std::min<std::size_t>(static_cast<std::size_t>(std::max(num_, 0)), percentages_.size());
    for (std::size_t k = 0; k < slices; ++k) {
        canvas.setFillColor(sliceColour(k));
        canvas.beginPath();
        // Starting from the centre makes the closed path a wedge; the arc alone would close along
        // its chord.
        canvas.moveToPoint(kCentreX, kCentreY);
        canvas.addArc(kCentreX, kCentreY, kRadius, sliceStartDegrees(k) * std::numbers::pi / 180,
                      sliceEndDegrees(k) * std::numbers::pi / 180, 0);
        canvas.closePath();
        canvas.fillPath();
    }
}

void DrawView::drawLegend(ui::Canvas& canvas) const {
    auto dot = [&canvas](double x, const ui::Color& colour) {
        canvas.setFillColor(colour);
        canvas.fillRect(ui::Rect(x, 230, 8, 8));
    };
    if (num_ == 1) {
        const bool coach = witchColor_ == 1;
        dot(132, coach ? coachColour() : filmColour());
        drawLegendText(canvas, coach ? "汽车票" : "电影", 142, coach ? 70 : 40);
        return;
    }
    dot(90, filmColour());
    drawLegendText(canvas, "电影", 100, 40);
    dot(190, coachColour());
    drawLegendText(canvas, "汽车票", 200, 70);
}
