/*
 * Shows a cell's selection by fading between a plain and a selected background view. Both
 * background setters finish through setSelected(), so a swapped view takes on the present state
 * without a fade. The plain view stays lowest and the selected one directly above it.
 */
#include "app/kit/lists/VekTaNGridViewCell.h"

#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<VekTaNGridViewCell> VekTaNGridViewCell::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaNGridViewCell(frame));
}

std::shared_ptr<VekTaNGridViewCell> VekTaNGridViewCell::initWithCoder(const ui::Rect& frame) {
    return initWithFrame(frame);
}

std::shared_ptr<VekTaNGridViewCell> VekTaNGridViewCell::create(const ui::Rect& frame) { return initWithFrame(frame); }

void VekTaNGridViewCell::setSelected(bool selected) { setSelected(selected, true); }

// Stores the state first, then sets both alphas in one transition; without animation the duration
// is 0.
void VekTaNGridViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    const double duration = animated ? kSelectionFadeDuration : 0;
    ui::View::beginAnimations("selected");
    ui::View::setAnimationDuration(duration);
    // The block holds its own references, so it works on these two views even if a setter replaces
    // them before it runs.
    auto background = backgroundView_;
    auto selectedBackground = selectedBackgroundView_;
    ui::View::transitionWithView(
        sharedFromThis<ui::View>(), duration, ui::animation_option::kShowHideTransitionViews,
        [selected, background, selectedBackground] {
            // Without a selected background the plain one stays visible.
            const bool showSelected = selected && selectedBackground;
            if (background) background->setAlpha(showSelected ? 0 : 1);
            if (selectedBackground) selectedBackground->setAlpha(showSelected ? 1 : 0);
        });
    ui::View::commitAnimations();
}

void VekTaNGridViewCell::setBackgroundView(std::shared_ptr<ui::View> view) {
    if (view == backgroundView_) return;
    // The parent is checked so that a view since moved to another parent is not pulled out of it.
    if (backgroundView_ && backgroundView_->superview().get() == this) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Touches pass the background by and reach the cell.
        backgroundView_->setUserInteractionEnabled(false);
    }
    // Also when the background goes: the selected one left behind shows or
    // hides by the present state.
    setSelected(selected_, false);
    // Inserted after setSelected(), so the view enters with its alpha already right. Index 0
    // pushes an existing selected background up to 1.
    if (backgroundView_) insertSubviewAtIndex(backgroundView_, 0);
}

void VekTaNGridViewCell::setSelectedBackgroundView(std::shared_ptr<ui::View> view) {
    if (view == selectedBackgroundView_) return;
    if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(bounds());
        selectedBackgroundView_->setUserInteractionEnabled(false);
    }
    // Also when the selected background goes: a selected cell then shows
    // its plain background again.
    setSelected(selected_, false);
    // Without a plain background, index 0 is the lowest place, still under the cell's other
    // content.
    if (selectedBackgroundView_) insertSubviewAtIndex(selectedBackgroundView_, backgroundView_ ? 1 : 0);
}
