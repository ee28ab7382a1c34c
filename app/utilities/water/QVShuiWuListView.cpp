/*
 * Makes the water news list and passes a move to the inherited start-up only when there is a
 * superview.
 */
#include "app/utilities/water/QVShuiWuListView.h"

std::shared_ptr<QVShuiWuListView> QVShuiWuListView::create() { return adopt(new QVShuiWuListView()); }

void QVShuiWuListView::willMoveToSuperview(ui::View* newSuperview) {
    if (!newSuperview) return;
    QVDianLiListView::willMoveToSuperview(newSuperview);
}
