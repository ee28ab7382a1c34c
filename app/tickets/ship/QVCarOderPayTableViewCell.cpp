#include "app/tickets/ship/QVCarOderPayTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/text/Font.h"

#include <utility>

std::shared_ptr<QVCarOderPayTableViewCell> QVCarOderPayTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                                    std::string reuseIdentifier) {
    return adopt(new QVCarOderPayTableViewCell(style, std::move(reuseIdentifier)));
}

QVCarOderPayTableViewCell::QVCarOderPayTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void QVCarOderPayTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    titleLabel_ = ship::ticketLabel("titleLabel", ui::Rect(15, 10, 80, 20), ui::Font::kDefaultLabelSize, 0,
                                    ship::kNoteGrey);
    contentLabel_ =
        ship::ticketLabel("contentLabel", ui::Rect(95, 10, width - 110, 20), ui::Font::kDefaultLabelSize, 0,
                          ship::kDarkGrey, kPlaceholder);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(contentLabel_);
}
