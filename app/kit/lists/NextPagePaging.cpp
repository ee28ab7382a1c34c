/*
 * Decides from a table's scroll offset when the next page is due, and moves the page number as
 * requests start and fail.
 */
#include "app/kit/lists/NextPagePaging.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/scroll/ScrollView.h"

namespace kit {

bool NextPagePaging::takeScroll(const ui::ScrollView& table, bool morePages) {
    if (!morePages || loading_) return false;
    if (pointsPastEnd(table) < distance_) return false;
    if (!firstPageAgain_) ++page_;
    firstPageAgain_ = false;
    loading_ = true;
    return true;
}

void NextPagePaging::failed() {
    loading_ = false;
    if (page_ > 1) {
        --page_;
    } else {
        firstPageAgain_ = true;
    }
}

double NextPagePaging::pointsPastEnd(const ui::ScrollView& table) {
    const double offset = std::trunc(table.contentOffset().y);
    // Floored at 0 for a short list. With content 500.6 and bounds 400 the end is 100, so offset
    // 130.9 gives 30.
    const double end = std::max(0.0, std::trunc(table.contentSize().height - table.bounds().size.height));
    return offset - end;
}

}  // namespace kit
