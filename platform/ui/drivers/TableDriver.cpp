/*
 * Turns row-level actions on a table view into touches sent through TouchDriver. A swipe is the
 * exception: the table is asked directly to show its confirmation. That state stays in the table,
 * where confirmDelete and deleteConfirmationTitle look it up.
 */
#include "platform/ui/drivers/TableDriver.h"

#include "platform/ui/drivers/TouchDriver.h"

namespace ui {

std::vector<IndexPath> TableDriver::visibleRows(const TableView& table) { return table.indexPathsForVisibleRows(); }

bool TableDriver::tapRow(const std::shared_ptr<TableView>& table, const IndexPath& ip) {
    if (!table->hasLoadedData()) table->reloadData();
    // The section is checked first, so the row count is asked only for a section below the count.
    // With 3 rows, row 3 gives false.
    if (ip.section >= table->numberOfSections() || ip.row >= table->numberOfRowsInSection(ip.section)) return false;
    // Unanimated, because the cell is looked up again on the very next line.
    if (!table->cellForRowAtIndexPath(ip)) table->scrollToRowAtIndexPath(ip, TableScrollPosition::None, Animated::No);
    auto cell = table->cellForRowAtIndexPath(ip);
    if (!cell) return false;
    return TouchDriver::tap(TouchDriver::centerOf(*cell));
}

bool TableDriver::swipeToDelete(const std::shared_ptr<TableView>& table, const IndexPath& ip) {
    return table->showDeleteConfirmation(ip);
}

bool TableDriver::confirmDelete(const std::shared_ptr<TableView>& table) {
    auto ip = table->indexPathShowingDeleteConfirmation();
    if (!ip) return false;
    auto cell = table->cellForRowAtIndexPath(*ip);
    if (!cell || !cell->deleteConfirmationButton()) return false;
    // This overload hit-tests first, so a covered button gives false.
    return TouchDriver::tap(*cell->deleteConfirmationButton());
}

std::string TableDriver::deleteConfirmationTitle(const TableView& table) {
    auto ip = table.indexPathShowingDeleteConfirmation();
    auto cell = ip ? table.cellForRowAtIndexPath(*ip) : nullptr;
    if (!cell || !cell->deleteConfirmationButton()) return {};
    return cell->deleteConfirmationButton()->currentTitle().value_or("");
}

}  // namespace ui
