/*
 * Builds the row that closes a paged list and decides from the scroll offset whether the list is
 * pulled past its end.
 */
#include "app/disclose/screens/DiscloseLoadMoreRow.h"

#include <algorithm>

#include "platform/ui/views/Label.h"

namespace disclose_list {

ui::TableViewCellPtr loadMoreCell(ui::TableView& table, const char* identifier, const std::string& text) {
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    cell->setName("loadMoreCell");
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->textLabel()->setBackgroundColor(ui::Color::clearColor());
    cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
    cell->textLabel()->setText(text);
    return cell;
}

bool isPulledPastEnd(const ui::ScrollView& scrollView) {
    // Without the floor of 0, a 300-point list in a 460-point table would end at -160 and count as
    // pulled while at rest.
    const double end = std::max(0.0, scrollView.contentSize().height - scrollView.bounds().size.height);
    return scrollView.contentOffset().y >= end + kLoadMoreDistance;
}

}  // namespace disclose_list
