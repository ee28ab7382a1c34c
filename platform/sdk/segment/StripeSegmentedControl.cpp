/*
 * Draws a row of equal segments and turns the end of a touch into a selection. The touch's x picks
 * an index, userSelectSegment() stores it and then tells the block and the control's targets,
 * while setSelectedSegmentIndex() only stores and redraws. The selection is either a valid index
 * or kNoSegment, and drawing relies on that.
 */
#include "platform/sdk/segment/StripeSegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Event.h"

namespace sdk {

StripeSegmentedControl::StripeSegmentedControl(std::vector<std::string> titles, const ui::Rect& frame)
    : ui::Control(frame),
      titles_(std::move(titles)),
      stripeColor_(ui::Color::rgb255(52, 181, 229)),
      font_(ui::Font::systemFontOfSize(16)),
      textColor_(ui::Color::blackColor()),
      selectedTextColor_(ui::Color::blackColor()) {
    // The default selection is segment 0, which does not exist in an empty row.
    if (titles_.empty()) selected_ = kNoSegment;
}

std::shared_ptr<StripeSegmentedControl> StripeSegmentedControl::create(std::vector<std::string> sectionTitles,
                                                                      const ui::Rect& frame) {
    return adopt(new StripeSegmentedControl(std::move(sectionTitles), frame));
}

void StripeSegmentedControl::setSectionTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    // A selection past the new end falls back to the first segment: index 3 with two new titles
    // becomes 0. kNoSegment is below any count, so a row without a selection stays that way when
    // titles arrive.
    if (selected_ >= numberOfSegments()) selected_ = titles_.empty() ? kNoSegment : 0;
    setNeedsDisplay();
}

void StripeSegmentedControl::setSelectedSegmentIndex(long index) {
    // An index out of range clears the selection instead of being clamped.
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    setNeedsDisplay();
}

ui::Rect StripeSegmentedControl::rectForSegment(long index) const {
    const ui::Rect b = bounds();
    // The check avoids dividing by zero when there are no titles.
    const double w = numberOfSegments() ? b.size.width / static_cast<double>(numberOfSegments()) : 0;
    return {w * static_cast<double>(index), 0, w, b.size.height};
}

ui::Rect StripeSegmentedControl::selectionIndicatorRect() const {
    if (selected_ == kNoSegment) return {};
    const ui::Rect segment = rectForSegment(selected_);
    return {segment.minX(), segment.size.height - stripeHeight_, segment.size.width, stripeHeight_};
}

void StripeSegmentedControl::userSelectSegment(long index) {
    if (index < 0 || index >= numberOfSegments() || index == selected_) return;
    // Keeps the control alive to the end of the method, as the block may release the last other
    // reference to it and the event is still to be sent.
    auto keep = sharedFromThis<StripeSegmentedControl>();
    // Stored before anyone is told, so the block and the event handlers read the new index.
    setSelectedSegmentIndex(index);
    if (indexChange_) {
        // A copy: the block may replace itself while it runs.
        IndexChangeBlock block = indexChange_;
        block(index);
    }
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void StripeSegmentedControl::endTracking(const ui::Touch* touch, const ui::Event*) {
    if (!touch || !isTouchInside() || numberOfSegments() == 0) return;
    const double x = touch->locationInView(this).x;
    const double w = bounds().size.width / static_cast<double>(numberOfSegments());
    // In a row 300 wide with three segments, x = 250 gives 2; x = 300 would give 3 and is clamped
    // to 2.
    userSelectSegment(std::clamp(static_cast<long>(std::floor(x / w)), 0L, numberOfSegments() - 1));
}

void StripeSegmentedControl::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    for (long i = 0; i < numberOfSegments(); ++i) {
        const ui::Rect r = rectForSegment(i);
        const std::string& title = titles_[static_cast<std::size_t>(i)];
        const double textHeight = ui::TextMetrics::sizeWithFont(title, font_).height;
        canvas.drawText(title, {r.minX(), r.midY() - textHeight / 2, r.size.width, textHeight}, font_,
                        i == selected_ ? selectedTextColor_ : textColor_, ui::LineBreakMode::TruncateTail,
                        ui::TextAlignment::Center);
    }
    // The stripe is painted after the titles, so it lies on top where a tall stripe meets the
    // text.
    if (selected_ == kNoSegment) return;
    canvas.setFillColor(stripeColor_);
    canvas.fillRect(selectionIndicatorRect());
}

std::string StripeSegmentedControl::describeContent() const {
    return "segments=" + std::to_string(titles_.size()) + " selected=" + std::to_string(selected_);
}

}  // namespace sdk
