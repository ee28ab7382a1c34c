/*
 * Draws a centred row of dots, one per page, and turns a touch on the left or right half into a
 * step back or forward. dots() computes the squares and their fill from the current state, and
 * drawRect only paints them, so a setter just stores its value and asks for a redraw. The size
 * follows from the page count, diameter and space: setFrame and setBounds take only the origin
 * from the caller, and changes to those values go through refitSize.
 */
#include "app/kit/banners/VoteidPageControl.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/views/Event.h"

namespace {

// Which of the two dots of a style are filled.
struct DotStyle {
    bool currentFilled;
    bool othersFilled;
};

DotStyle dotStyle(std::int32_t type) {
    switch (type) {
    case 0: return {true, false};
    case 1: return {true, true};
    case 3: return {false, true};
    // Type 2 and unknown types outline both kinds of dot.
    default: return {false, false};
    }
}

ui::Rect grown(const ui::Rect& r, double by) {
    return {r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

}  // namespace

std::shared_ptr<VoteidPageControl> VoteidPageControl::initWithType(std::int32_t type) {
    auto control = adopt(new VoteidPageControl());
    control->setType(type);
    return control;
}

void VoteidPageControl::didCreate() {
    ui::Control::didCreate();
    setBackgroundColor(ui::Color::clearColor());
}

void VoteidPageControl::setNumberOfPages(std::int64_t count) {
    numberOfPages_ = std::max<std::int64_t>(count, 0);
    // Keeps the page inside the new count: page 4 of 5 becomes 2 when 3 pages remain. With no
    // pages it becomes -1, and the inner max lifts it back to 0 at the next count above zero.
    currentPage_ = std::min(std::max<std::int64_t>(currentPage_, 0), numberOfPages_ - 1);
    refitSize();
    setNeedsDisplay();
    // Sets visibility both ways: a control hidden by its owner shows again here unless the
    // single-page rule applies.
    setHidden(count <= 1 && hidesForSinglePage_);
}

void VoteidPageControl::setCurrentPage(std::int64_t page) {
    // The test uses the page as given, before clamping: 9 of 5 pages passes it and is stored as 4.
    if (page == currentPage_) return;
    currentPage_ = std::min(std::max<std::int64_t>(page, 0), numberOfPages_ - 1);
    // With deferral on, the new page is stored but no redraw is requested until
    // updateCurrentPageDisplay is called.
    if (!defersCurrentPageDisplay_) setNeedsDisplay();
}

void VoteidPageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    // Only hides. Turning the option off does not show the control again; the next
    // setNumberOfPages does.
    if (hides && numberOfPages_ <= 1) setHidden(true);
}

void VoteidPageControl::updateCurrentPageDisplay() {
    if (defersCurrentPageDisplay_) setNeedsDisplay();
}

void VoteidPageControl::setType(std::int32_t type) {
    type_ = type;
    setNeedsDisplay();
}

void VoteidPageControl::setOnColor(std::optional<ui::Color> color) {
    onColor_ = std::move(color);
    setNeedsDisplay();
}

void VoteidPageControl::setOffColor(std::optional<ui::Color> color) {
    offColor_ = std::move(color);
    setNeedsDisplay();
}

void VoteidPageControl::setIndicatorDiameter(double diameter) {
    indicatorDiameter_ = diameter;
    refitSize();
    setNeedsDisplay();
}

void VoteidPageControl::setIndicatorSpace(double space) {
    indicatorSpace_ = space;
    refitSize();
    setNeedsDisplay();
}

// With 5 pages, diameter 4 and space 12, the width is 20 + 48 + 44 = 112, and the height is max(8,
// 44) = 44.
ui::Size VoteidPageControl::sizeForNumberOfPages(std::int64_t count) const {
    const double n = static_cast<double>(count);
    return {n * diameter() + (n - 1) * space() + 44, std::max(diameter() + 4, 44.0)};
}

// The size passed along does not matter, because setBounds replaces it with the computed one; only
// the origin is kept.
void VoteidPageControl::refitSize() { setBounds(bounds()); }

void VoteidPageControl::setFrame(const ui::Rect& frame) {
    ui::Control::setFrame({frame.origin, sizeForNumberOfPages(numberOfPages_)});
}

void VoteidPageControl::setBounds(const ui::Rect& bounds) {
    ui::Control::setBounds({bounds.origin, sizeForNumberOfPages(numberOfPages_)});
}

std::vector<VoteidPageControl::Dot> VoteidPageControl::dots() const {
    std::vector<Dot> out;
    const std::int64_t n = numberOfPages_;
    if (n < 1) return out;
    const double d = diameter();
    const double g = space();
    const ui::Rect b = bounds();
    const double rowWidth = static_cast<double>(n) * d + g * static_cast<double>(std::max<std::int64_t>(n - 1, 0));
    // Centres the row: 5 dots of 4 with gaps of 12 take 68, so in a width of 112 the first starts
    // at 56 - 34 = 22 and the others follow every 16.
    double x = b.midX() - rowWidth / 2;
    const double y = b.midY() - d / 2;
    const DotStyle style = dotStyle(type_);
    for (std::int64_t i = 0; i < n; ++i, x += d + g) {
        const bool current = i == currentPage_;
        out.push_back({{x, y, d, d}, current, current ? style.currentFilled : style.othersFilled});
    }
    return out;
}

void VoteidPageControl::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    canvas.setShouldAntialias(ui::Antialias::On);
    // Missing colours are filled in at drawing time, so handing a setter an empty value brings the
    // default back.
    const ui::Color on = onColor_.value_or(ui::Color::colorWithWhite(1.0, 1.0));
    const ui::Color off = offColor_.value_or(ui::Color::colorWithWhite(0.7, 0.5));
    for (const Dot& dot : dots()) {
        const ui::Color& color = dot.current ? on : off;
        // The current dot grows half a point when filled, the others when
        // outlined, so both kinds look the same size next to each other.
        if (dot.filled) {
            canvas.setFillColor(color);
            canvas.fillEllipseInRect(dot.current ? grown(dot.square, 0.5) : dot.square);
        } else {
            canvas.setStrokeColor(color);
            canvas.strokeEllipseInRect(dot.current ? dot.square : grown(dot.square, 0.5));
        }
    }
}

void VoteidPageControl::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (!touches.empty()) {
        // A listener may release the last outside owner during the event; this reference keeps the
        // control alive until the block ends.
        auto keep = sharedFromThis<VoteidPageControl>();
        const double x = touches.front()->locationInView(this).x;
        // Only the half touched counts, not the dot under the finger. At either end the page stays
        // put: the left half on page 0 gives 0 again.
        const std::int64_t page = x < bounds().size.width / 2 ? std::max<std::int64_t>(currentPage_ - 1, 0)
                                                              : std::min(currentPage_ + 1, numberOfPages_ - 1);
        setCurrentPage(page);
        // Sent after the page is stored, so listeners read the new one, and also when the touch
        // changed nothing.
        sendActionsForControlEvents(ui::ControlEvent::ValueChanged, event);
    }
    // The control's own end of tracking (highlight, touch-up events).
    ui::Control::touchesEnded(touches, event);
}

std::string VoteidPageControl::describeContent() const {
    // The page is zero-based and the count is not: the last of 5 pages reads page=4/5.
    return "page=" + std::to_string(currentPage_) + "/" + std::to_string(numberOfPages_) +
           " type=" + std::to_string(type_);
}
