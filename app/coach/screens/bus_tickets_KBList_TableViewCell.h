#pragma once

// A row of the coach knowledge lists: an icon at the left and the note's
// title, loaded from its interface file "bus_tickets_KBList_TableViewCell",
// which a list registers with its table for the row identifier the first
// time the table has no row to reuse. rowForKnowledgeList gives the row of both lists: row 0 is
// "购票须知" (the purchase notes); the lists show one row, though the
// builder also knows row 1, "购票流程" (the procedure). Main thread.

#include <memory>
#include <string>

#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class bus_tickets_KBList_TableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "bus_tickets_KBList_TableViewCell";
    static constexpr const char* kInterfaceFileName = "bus_tickets_KBList_TableViewCell";
    // The rows the lists show.
    static constexpr long kShownRows = 1;

    static std::shared_ptr<bus_tickets_KBList_TableViewCell> create();
    // The interface file's builder: one row with its outlets.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "bus_tickets_KBList_TableViewCell"; }

    // The row of a knowledge list, reused from the table when it can be.
    // When the table has none, the interface file is registered for the
    // identifier and the row it makes gets a white background.
    static ui::TableViewCellPtr rowForKnowledgeList(ui::TableView& table, const ui::IndexPath& indexPath);

    const std::shared_ptr<ui::ImageView>& imgViewLeft() const { return imgViewLeft_; }
    const std::shared_ptr<ui::Label>& lblContent() const { return lblContent_; }

protected:
    bus_tickets_KBList_TableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> imgViewLeft_;
    std::shared_ptr<ui::Label> lblContent_;
};
