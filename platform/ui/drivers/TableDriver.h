#pragma once

#include <memory>
#include <vector>

#include "platform/ui/table/TableView.h"

namespace ui {

// Drives table views: rows on screen, taps, swipe-to-delete. Pull-to-
// refresh goes through ScrollDriver::pull.
class TableDriver {
public:
    static std::vector<IndexPath> visibleRows(const TableView& table);
    // Scrolls the row on screen when needed, then taps the middle of its
    // cell through the touch driver. False when the row does not exist or
    // nothing took the tap.
    static bool tapRow(const std::shared_ptr<TableView>& table, const IndexPath& ip);
    // A swipe across the row: shows the delete confirmation (see
    // TableView::showDeleteConfirmation).
    static bool swipeToDelete(const std::shared_ptr<TableView>& table, const IndexPath& ip);
    // Taps the confirmation button shown; false when none is.
    static bool confirmDelete(const std::shared_ptr<TableView>& table);
    // The title of the confirmation button shown (empty when none).
    static std::string deleteConfirmationTitle(const TableView& table);
};

}  // namespace ui
