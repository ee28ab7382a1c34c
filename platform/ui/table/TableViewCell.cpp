/*
 * Builds a table row's cell from a content view holding an image and labels, and keeps its layout
 * and selection look in step with its state. didCreate makes the subviews, which the other methods
 * use without null checks, so it has to run first. Layout settles what takes the right edge, gives
 * the content view the remaining width, then places the image and labels inside it. Selection and
 * highlight changes meet in setSelected, and both they and layout end in updateBackgrounds, which
 * orders the views behind the content.
 */
#include "platform/ui/table/TableViewCell.h"

#include <algorithm>

namespace ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<TableViewCell> TableViewCell::create(TableViewCellStyle style, std::string reuseIdentifier) {
    return adopt(new TableViewCell(style, std::move(reuseIdentifier)));
}

void TableViewCell::didCreate() {
    View::didCreate();
    setBackgroundColor(Color::whiteColor());
    contentView_ = View::create(bounds());
    contentView_->setName("cell.content");
    addSubview(contentView_);
    imageView_ = ImageView::create();
    contentView_->addSubview(imageView_);
    textLabel_ = Label::create();
    textLabel_->setName("cell.text");
    textLabel_->setFont(Font::systemFontOfSize(18));
    contentView_->addSubview(textLabel_);
    // The detail label exists only for non-Default styles. setSelected tests for it, while
    // layoutSubviews relies on this same split and uses it unchecked in the other styles.
    if (style_ != TableViewCellStyle::Default) {
        detailTextLabel_ = Label::create();
        detailTextLabel_->setName("cell.detail");
        detailTextLabel_->setFont(Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 12 : 16));
        contentView_->addSubview(detailTextLabel_);
    }
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
    // The old view is detached before the pointer is replaced, because updateBackgrounds only
    // knows the current one. Passing null just removes the background.
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    updateBackgrounds();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(v);
    updateBackgrounds();
}

// The background at the back, the selected background over it while
// selected or highlighted.
void TableViewCell::updateBackgrounds() {
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubviewAtIndex(backgroundView_, 0);
    }
    if (selectedBackgroundView_) {
        if (selected_ || highlighted_) {
            selectedBackgroundView_->setFrame(bounds());
            // Index 1 keeps this above the plain background at 0; without one it goes to the very
            // back.
            insertSubviewAtIndex(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        } else {
            selectedBackgroundView_->removeFromSuperview();
        }
    }
}

void TableViewCell::setSelected(bool selected, Animated) {
    selected_ = selected;
    const bool lit = (selected_ || highlighted_) && selectionStyle_ != CellSelectionStyle::None;
    textLabel_->setHighlighted(lit);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(lit);
    updateBackgrounds();
}

void TableViewCell::setHighlighted(bool highlighted, Animated animated) {
    highlighted_ = highlighted;
    // Passes selected_ back unchanged, so only the label highlight and backgrounds are worked out
    // again.
    setSelected(selected_, animated);
}

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm) {
    // Drops an earlier button first, so a repeated call replaces it instead of stacking a second
    // one.
    hideDeleteConfirmation();
    deleteButton_ = Button::create();
    deleteButton_->setName("deleteConfirmation");
    deleteButton_->setTitle(title, ControlState::Normal);
    deleteButton_->setBackgroundColor(Color::redColor());
    deleteButton_->addAction(
        "confirm", [onConfirm = std::move(onConfirm)](Control&, const Event*) { onConfirm(); },
        ControlEvent::TouchUpInside);
    addSubview(deleteButton_);
    layoutSubviews();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    // Must be cleared before the layout below, which reserves the button's width while the pointer
    // is set.
    deleteButton_.reset();
    layoutSubviews();
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    // Right edge left for the content. The delete button takes precedence over an accessory view,
    // and that over an accessory type, which only reserves width here.
    double right = b.size.width;
    if (deleteButton_) {
        deleteButton_->setFrame({b.size.width - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.size.height});
        right -= kDeleteButtonWidth;
    } else if (accessoryView_) {
        Size s = accessoryView_->frame().size;
        // In a 320 by 44 cell, a 30 by 20 accessory lands at x 280, y 12, and the content ends at
        // 270.
        accessoryView_->setFrame({right - 10 - s.width, (b.size.height - s.height) / 2, s.width, s.height});
        right -= 20 + s.width;
    } else if (accessoryType_ != CellAccessoryType::None) {
        right -= kAccessoryWidth + 13;
    }
    contentView_->setFrame({0, 0, std::max(0.0, right), b.size.height});
    const Rect c = contentView_->bounds();
    double x = 15;
    if (imageView_->image()) {
        Size s = imageView_->image()->size();
        imageView_->setFrame({x, (c.size.height - s.height) / 2, s.width, s.height});
        x += s.width + 15;
    } else {
        imageView_->setFrame({});
    }
    // With content 320 wide and a 30-wide image, x is 60 and w is 245; the clamp stops narrow
    // cells getting a negative width.
    const double w = std::max(0.0, c.size.width - x - 15);
    switch (style_) {
        case TableViewCellStyle::Default: textLabel_->setFrame({x, 0, w, c.size.height}); break;
        case TableViewCellStyle::Subtitle:
            // At height 44 the title spans 2 to 26.4 and the detail 26.4 to 42.
            textLabel_->setFrame({x, 2, w, c.size.height * 0.6 - 2});
            detailTextLabel_->setFrame({x, c.size.height * 0.6, w, c.size.height * 0.4 - 2});
            break;
        case TableViewCellStyle::Value1:
        case TableViewCellStyle::Value2:
            textLabel_->setFrame({x, 0, w / 2, c.size.height});
            detailTextLabel_->setFrame({x + w / 2, 0, w / 2, c.size.height});
            break;
    }
    updateBackgrounds();
}

std::string TableViewCell::describeContent() const {
    std::string out = "text=" + textLabel_->text();
    if (!reuseIdentifier_.empty()) out += " reuse=" + reuseIdentifier_;
    if (selected_) out += " selected";
    return out;
}

}  // namespace ui
