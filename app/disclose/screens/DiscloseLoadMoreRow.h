#pragma once

// What the paged tip-off lists share about their end: the load-more row
// (a plain centred text on a clear ground, 44 points high) and the test of
// a list pulled far enough past its end to load the next page.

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

}  // namespace disclose_list
