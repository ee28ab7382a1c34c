/*
 * Lays out two lines of caption and value once, in didCreate. Only the value labels are kept as
 * members, since the screens write to them later while the captions stay fixed.
 */
#include "app/tickets/ship/QVPassagerInfoTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/text/Font.h"

std::shared_ptr<QVPassagerInfoTableViewCell> QVPassagerInfoTableViewCell::create() {
    return adopt(new QVPassagerInfoTableViewCell());
}

QVPassagerInfoTableViewCell::QVPassagerInfoTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVPassagerInfoTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    using ship::ticketLabel;
    contentView()->addSubview(ticketLabel("nameCaption", ui::Rect(15, 8, 70, 22), 15, 0, ship::kNoteGrey, "姓  名:"));
    contentView()->addSubview(ticketLabel("IDCaption", ui::Rect(15, 32, 70, 22), 15, 0, ship::kNoteGrey, "身份证号:"));
    // The values start at 85, where the captions (15 + 70) end, and stop 15 points short of the
    // right edge: 220 wide on a 320-point screen.
    nameL_ = ticketLabel("nameL", ui::Rect(85, 8, width - 100, 22), ui::Font::kDefaultLabelSize, 0,
                         ship::kDarkGrey);
    IDL_ = ticketLabel("IDL", ui::Rect(85, 32, width - 100, 22), ui::Font::kDefaultLabelSize, 0,
                       ship::kDarkGrey);
    contentView()->addSubview(nameL_);
    contentView()->addSubview(IDL_);
}
