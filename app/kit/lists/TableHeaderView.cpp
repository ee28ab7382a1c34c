/*
 * Both factories allocate a view with the given frame and hand it to adopt().
 */
#include "app/kit/lists/TableHeaderView.h"

std::shared_ptr<TableHeaderView> TableHeaderView::create(const ui::Rect& frame) {
    return adopt(new TableHeaderView(frame));
}

std::shared_ptr<TableFoodView> TableFoodView::create(const ui::Rect& frame) { return adopt(new TableFoodView(frame)); }
