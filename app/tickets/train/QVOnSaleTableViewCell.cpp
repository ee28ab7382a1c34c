/*
 * Lays out an outlet row from a caption, a value and a closing line, sized by the main screen's
 * width; didCreate puts the value right after the caption, and startContentAt can move it later.
 */
#include "app/tickets/train/QVOnSaleTableViewCell.h"

#include "app/tickets/flight/TicketLook.h"
#include "platform/ui/app/Screen.h"

namespace {

double outletRowWidth() { return ui::Screen::mainScreen().bounds().size.width; }

}  // namespace

std::shared_ptr<QVOnSaleTableViewCell> QVOnSaleTableViewCell::create() { return adopt(new QVOnSaleTableViewCell()); }

void QVOnSaleTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    titleLabel_ = tickets::ticketLabel("titleLabel", ui::Rect(kCaptionLeft, 0, kCaptionWidth, kRowHeight), 15, 0,
                                       ui::Color::grey255(102));
    // The zero width is a placeholder; startContentAt sets the real frame next.
    contentLabel_ = tickets::ticketLabel("contentLabel", ui::Rect(0, 0, 0, kRowHeight), 15, 0, ui::Color::grey255(51));
    startContentAt(kCaptionLeft + kCaptionWidth);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(contentLabel_);
    contentView()->addSubview(tickets::rowLine(0, kRowHeight - 0.5, outletRowWidth()));
}

// The right edge stays put and the width gives way: on a 320-point screen, left 95 gives 205
// points and left 50 gives 250.
void QVOnSaleTableViewCell::startContentAt(double left) {
    contentLabel_->setFrame(ui::Rect(left, 0, outletRowWidth() - 20 - left, kRowHeight));
}
