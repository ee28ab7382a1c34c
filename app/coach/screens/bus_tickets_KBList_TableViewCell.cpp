/*
 * Builds the row that the knowledge lists share and fills it by its index. A row comes from the
 * table's reuse queue if there is one; otherwise the builder is registered under the interface
 * file's name and the queue is asked again. If that gives no row of this class either, one is
 * created directly. Whatever its source, the row then goes through the same filling step.
 */
#include "app/coach/screens/bus_tickets_KBList_TableViewCell.h"

#include <vector>

#include "app/coach/screens/CoachOrderLook.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<bus_tickets_KBList_TableViewCell> bus_tickets_KBList_TableViewCell::create() {
    return adopt(new bus_tickets_KBList_TableViewCell());
}

// The registry goes by name, so the check keeps a second call from adding the builder again. The
// builder ignores its owner argument.
void bus_tickets_KBList_TableViewCell::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
}

// The row carries the identifier that the lists ask for, so a row made by create() can be reused
// too.
bus_tickets_KBList_TableViewCell::bus_tickets_KBList_TableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {}

// Upright positions are centred for a row 44 points high: the icon takes 9 + 26 + 9 and the arrow
// 14 + 16 + 14.
void bus_tickets_KBList_TableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    imgViewLeft_ = ui::ImageView::create(ui::Rect(15, 9, 26, 26));
    imgViewLeft_->setName("imgViewLeft");
    lblContent_ = coach::orderLabel("lblContent", ui::Rect(52, 0, 220, 44), 16);
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("bus_tickets_kb_cell_rightarrow.png"));
    arrow->setFrame(ui::Rect(292, 14, 10, 16));
    contentView()->addSubview(imgViewLeft_);
    contentView()->addSubview(lblContent_);
    contentView()->addSubview(arrow);
}

ui::TableViewCellPtr bus_tickets_KBList_TableViewCell::rowForKnowledgeList(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<bus_tickets_KBList_TableViewCell>(
        table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) {
        registerInterfaceFileIfNeeded();
        table.registerNib(kInterfaceFileName, kIdentifier);
        cell = std::dynamic_pointer_cast<bus_tickets_KBList_TableViewCell>(
            table.dequeueReusableCellWithIdentifier(kIdentifier));
        if (!cell) cell = create();
        cell->setBackgroundColor(ui::Color::whiteColor());
    }
    // A reused row still holds its old content, so icon and text are set on each call. An index
    // above 1 changes neither.
    if (indexPath.row == 0) {
        cell->imgViewLeft_->setImage(ui::Image::imageNamed("bus_tickets_kb_cell_prompticon.png"));
        cell->lblContent_->setText("购票须知");
    } else if (indexPath.row == 1) {
        cell->imgViewLeft_->setImage(ui::Image::imageNamed("bus_tickets_kb_cell_guideicon.png"));
        cell->lblContent_->setText("购票流程");
    }
    return cell;
}
