#pragma once

// What the paged tip-off lists share about their end: the load-more row
// (a plain centred text on a clear ground, 44 points high) and when the
// next page is asked for.

#include <string>

#include "platform/ui/table/TableView.h"

namespace disclose_list {

inline constexpr double kLoadMoreRowHeight = 44;
// How far past the end of the list a pull starts loading more.
inline constexpr double kLoadMoreDistance = 5;

// The load-more row with `text`, reused by `identifier`.
ui::TableViewCellPtr loadMoreCell(ui::TableView& table, const char* identifier, const std::string& text);
// Whether the list is pulled kLoadMoreDistance or more past its end (the end
// of a list shorter than the table is its top).
bool isPulledPastEnd(const ui::ScrollView& scrollView);

// When a list asks for its next page: pulled far enough past its end, with
// the load-more row shown and no page on its way. A failed page waits for
// the next drag: the list still moving past its end after the failure (a
// bounce the reply overtook) asks nothing more.
class NextPageGate {
public:
    bool opens(const ui::ScrollView& scrollView, bool showsLoadMoreRow, bool pageOnItsWay) const {
        return showsLoadMoreRow && !pageOnItsWay && !waitsForDrag_ && isPulledPastEnd(scrollView);
    }
    void pageFailed() { waitsForDrag_ = true; }
    void dragBegan() { waitsForDrag_ = false; }

private:
    bool waitsForDrag_ = false;
};

}  // namespace disclose_list
