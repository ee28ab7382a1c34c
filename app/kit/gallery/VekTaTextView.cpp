/*
 * Shows text in a label inside a scroll view and fits the view's own height to it. Both setText
 * forms end in applyText, which measures the text and then resizes the label, the scroll view and
 * the view itself. The inner views must exist before any text, font or colour call, because those
 * go straight to the label.
 */
#include "app/kit/gallery/VekTaTextView.h"

#include "platform/base/Guard.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<VekTaTextView> VekTaTextView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaTextView(frame));
}

std::shared_ptr<VekTaTextView> VekTaTextView::create(const ui::Rect& frame) { return initWithFrame(frame); }

void VekTaTextView::didCreate() {
    ui::View::didCreate();
    setupInternal();
}

void VekTaTextView::awakeFromNib() {
    // The scroll view marks that setup has run; a second run would add another pair of inner views
    // on top of the first.
    if (!scrollView_) setupInternal();
}

void VekTaTextView::setupInternal() {
    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setName("textScroll");
    scrollView_->setBackgroundColor(ui::Color::clearColor());
    label_ = ui::Label::create(bounds());
    label_->setName("textLabel");
    label_->setBackgroundColor(ui::Color::clearColor());
    scrollView_->addSubview(label_);
    addSubview(scrollView_);
    setClipsToBounds(true);
    maxHeight_ = 0;
    // Must come after the label is created, because the setter writes the line limit to it.
    setNeedAutoSizeToFit(true);
}

void VekTaTextView::setNeedAutoSizeToFit(bool need) {
    needAutoSizeToFit_ = need;
    label_->setNumberOfLines(need ? 0 : 1);
}

const std::string& VekTaTextView::text() const { return label_->text(); }
const ui::Font& VekTaTextView::font() const { return label_->font(); }
// Does not measure again: a new font changes the view's height only at the next setText.
void VekTaTextView::setFont(const ui::Font& font) { label_->setFont(font); }
const ui::Color& VekTaTextView::textColor() const { return label_->textColor(); }
void VekTaTextView::setTextColor(const ui::Color& color) { label_->setTextColor(color); }

void VekTaTextView::setText(std::string text) { applyText(std::move(text)); }

void VekTaTextView::setText(std::string text, ui::Animated animated) {
    if (animated == ui::Animated::No) {
        applyText(std::move(text));
        return;
    }
    std::weak_ptr<VekTaTextView> weak = sharedFromThis<VekTaTextView>();
    // The block holds the view weakly, so a pending animation does not keep it alive.
    ui::View::animateWithDuration(
        ui::View::kDefaultAnimationDuration,
        base::guard(weak, [text = std::move(text)](VekTaTextView& view) { view.applyText(text); }));
}

double VekTaTextView::heightForText(const std::string& text, double width) const {
    return ui::TextMetrics::sizeWithFont(text, label_->font(), {width, kMeasureHeightLimit},
                                         ui::LineBreakMode::WordWrap)
        .height;
}

void VekTaTextView::applyText(std::string text) {
    label_->setText(std::move(text));
    // Done even without auto-sizing, so new text starts at its top and not where the old one was
    // scrolled to.
    scrollView_->setContentOffset({0, 0});
    if (!needAutoSizeToFit_) return;
    const ui::Rect b = bounds();
    // Reads the text back from the label because the parameter has been moved from.
    const double needed = heightForText(label_->text(), b.size.width);
    scrollView_->setContentSize({b.size.width, needed});
    label_->setFrame({b.origin.x, b.origin.y, b.size.width, needed});
    // With maxHeight 200 and text needing 500, the label and content are 500 high while the scroll
    // view and this view are 200, so 300 points scroll. Text needing 120 gives 120 throughout. A
    // zero or negative maxHeight sets no limit.
    const double shown = (maxHeight_ > 0 && maxHeight_ < needed) ? maxHeight_ : needed;
    scrollView_->setFrame({b.origin.x, b.origin.y, b.size.width, shown});
    const ui::Rect f = frame();
    setFrame({f.origin.x, f.origin.y, f.size.width, shown});
}
