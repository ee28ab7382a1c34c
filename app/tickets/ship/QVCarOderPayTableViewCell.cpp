/*
 * Builds a two-label row in code: create() goes through initWithStyle, and didCreate lays the
 * title and the content side by side from the screen's width. The labels are handed out as const
 * pointers, so a caller can set their texts but can't swap the views.
 */
#include "app/tickets/ship/QVCarOderPayTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/text/Font.h"

std::shared_ptr<QVCarOderPayTableViewCell> QVCarOderPayTableViewCell::initWithStyle(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    return adopt(new QVCarOderPayTableViewCell(style, reuseIdentifier));
}

std::shared_ptr<QVCarOderPayTableViewCell> QVCarOderPayTableViewCell::create() {
    return initWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier);
}

QVCarOderPayTableViewCell::QVCarOderPayTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {}

void QVCarOderPayTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    titleLabel_ = ship::ticketLabel("titleLabel", ui::Rect(15, 10, 80, 20), ui::Font::kDefaultLabelSize, 0,
                                    ship::kNoteGrey);
    // The content starts at 95, where the title's 15 + 80 ends, and leaves 15 points free at the
    // right: on a 375-point screen it is 265 wide and ends at 360.
    contentLabel_ =
        ship::ticketLabel("contentLabel", ui::Rect(95, 10, width - 110, 20), ui::Font::kDefaultLabelSize, 0,
                          ship::kDarkGrey, kPlaceholder);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(contentLabel_);
}
