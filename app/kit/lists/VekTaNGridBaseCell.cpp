/*
 * Passes touches on a cell to the grid's delegate: the beginning as "will select", the end as "did
 * select".
 */
#include "app/kit/lists/VekTaNGridBaseCell.h"

#include "app/kit/lists/VekTaNGridView.h"

std::shared_ptr<VekTaNGridBaseCell> VekTaNGridBaseCell::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaNGridBaseCell(frame));
}

std::shared_ptr<VekTaNGridBaseCell> VekTaNGridBaseCell::create(const ui::Rect& frame) { return initWithFrame(frame); }

void VekTaNGridBaseCell::touchesBegan(const ui::TouchSet&, const ui::Event*) {
    auto grid = std::dynamic_pointer_cast<VekTaNGridView>(superview());
    // The grid must be the direct superview. A cell nested deeper, or one without an index path,
    // ignores the touch; a missing delegate does the same.
    if (!grid || !indexPath_) return;
    if (auto delegate = grid->gridViewDelegate()) delegate->gridViewWillSelectCellAtIndexPath(*grid, *indexPath_);
}

void VekTaNGridBaseCell::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    auto grid = std::dynamic_pointer_cast<VekTaNGridView>(superview());
    if (!grid || !indexPath_) return;
    if (auto delegate = grid->gridViewDelegate()) delegate->gridViewDidSelectCellAtIndexPath(*grid, *indexPath_);
}
