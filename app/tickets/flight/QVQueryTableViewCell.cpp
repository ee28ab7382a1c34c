/*
 * Lays out a history row with a single label; the table's data source sets its text each time the
 * row is used, so a reused cell shows no old entry.
 */
#include "app/tickets/flight/QVQueryTableViewCell.h"

#include "app/tickets/flight/TicketLook.h"
#include "platform/ui/app/Screen.h"

std::shared_ptr<QVQueryTableViewCell> QVQueryTableViewCell::create() { return adopt(new QVQueryTableViewCell()); }

QVQueryTableViewCell::QVQueryTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVQueryTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    setBackgroundColor(ui::Color::grey255(235));
    contentView()->setBackgroundColor(ui::Color::grey255(235));
    // Measured from the screen, not the cell: at 320 points the label is 290 wide.
    const double width = ui::Screen::mainScreen().bounds().size.width;
    contentL_ = tickets::ticketLabel("contentL", ui::Rect(15, 5, width - 30, 20), 15, 1, ui::Color::grey255(102));
    contentView()->addSubview(contentL_);
}
