/*
 * Draws the placeholder from one cached flag. Typing, setText and setPlaceholder lead to
 * updateShouldDrawPlaceholder, which works the flag out and asks for a redraw when it flips.
 * drawRect only reads the flag.
 */
#include "app/kit/widgets/RaskTextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/canvas/Canvas.h"

std::shared_ptr<RaskTextView> RaskTextView::initWithFrame(const ui::Rect& frame) {
    return adopt(new RaskTextView(frame));
}

void RaskTextView::didCreate() {
    ui::TextView::didCreate();
    auto self = sharedFromThis<RaskTextView>();
    // Passing the view as the sender too keeps other text views' changes out. sharedFromThis needs
    // an owning shared pointer, so this waits for didCreate.
    fnd::NotificationCenter::defaultCenter().addObserver(self, &RaskTextView::textChanged,
                                                         ui::kTextViewTextDidChangeNotification, self);
    placeholderColor_ = defaultPlaceholderColor();
    shouldDrawPlaceholder_ = false;
}

void RaskTextView::textChanged(const fnd::Notification&) { updateShouldDrawPlaceholder(); }

void RaskTextView::setText(std::string text) {
    ui::TextView::setText(std::move(text));
    // Comes after the base class has stored the text, because the flag is worked out from text().
    updateShouldDrawPlaceholder();
}

void RaskTextView::setPlaceholder(std::string placeholder) {
    if (placeholder == placeholder_) return;
    placeholder_ = std::move(placeholder);
    updateShouldDrawPlaceholder();
}

// Only stored: the text and the placeholder are what re-evaluate the flag.
void RaskTextView::setPlaceholderColor(std::optional<ui::Color> color) { placeholderColor_ = std::move(color); }

void RaskTextView::updateShouldDrawPlaceholder() {
    const bool should = !placeholder_.empty() && placeholderColor_.has_value() && text().empty();
    if (should == shouldDrawPlaceholder_) return;
    shouldDrawPlaceholder_ = should;
    setNeedsDisplay();
}

ui::Rect RaskTextView::placeholderRect() const {
    const ui::Rect b = bounds();
    // Bounds of 100 x 40 give 84 x 24 at (8, 8).
    return {8, 8, b.size.width - 16, b.size.height - 16};
}

void RaskTextView::drawRect(ui::Canvas& canvas, const ui::Rect& rect) {
    ui::TextView::drawRect(canvas, rect);
    // The colour is tested again because setPlaceholderColor may have cleared it since the flag
    // was set, and it is dereferenced below.
    if (!shouldDrawPlaceholder_ || !placeholderColor_) return;
    canvas.drawText(placeholder_, placeholderRect(), font(), *placeholderColor_);
}
