/*
 * Builds the two row layouts of the ticket table from shared helpers, which make the labels and
 * the closing line. Labels are created once in didCreate with fixed frames, and the table's owner
 * fills in their texts afterwards. Widths come from the main screen, not from the cell, so the
 * layout does not depend on the size the cell has when it is created.
 */
#include "app/tickets/flight/QVPlaneNumberTableViewCells.h"

#include "app/tickets/flight/TicketLook.h"
#include "platform/ui/app/Screen.h"

namespace {

constexpr double kTicketRowHeight = 35;
constexpr double kTicketTextSize = 13;

double ticketRowWidth() { return ui::Screen::mainScreen().bounds().size.width; }

// The content view keeps the label through its subview list, while the caller stores the returned
// pointer to set the text later.
std::shared_ptr<ui::Label> ticketText(ui::TableViewCell& cell, const std::string& name, double left, double width) {
    auto label = tickets::ticketLabel(name, ui::Rect(left, 0, width, kTicketRowHeight), kTicketTextSize, 0,
                                      ui::Color::grey255(51));
    cell.contentView()->addSubview(label);
    return label;
}

void setUpTicketRow(ui::TableViewCell& cell) {
    cell.setSelectionStyle(ui::CellSelectionStyle::None);
    cell.contentView()->addSubview(tickets::rowLine(0, kTicketRowHeight - 0.5, ticketRowWidth()));
}

// The change is relative to the current frame, so repeated calls add up.
void moveBy(ui::View& view, double dx, double widen) {
    ui::Rect frame = view.frame();
    frame.origin.x += dx;
    frame.size.width += widen;
    view.setFrame(frame);
}

}  // namespace

std::shared_ptr<QVPlaneNumberStyleOneTableViewCell> QVPlaneNumberStyleOneTableViewCell::create() {
    return adopt(new QVPlaneNumberStyleOneTableViewCell());
}

QVPlaneNumberStyleOneTableViewCell::QVPlaneNumberStyleOneTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

// The label getters return null until this has run. On a screen 320 wide the four labels span 15
// to 75, 75 to 155, 160 to 240 and 240 to 320.
void QVPlaneNumberStyleOneTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setUpTicketRow(*this);
    const double middle = ticketRowWidth() / 2;
    leftLabel_ = ticketText(*this, "leftLabel", 15, 60);
    leftContentLabel_ = ticketText(*this, "leftContentLabel", 15 + 60, 80);
    rightLabel_ = ticketText(*this, "rightLabel", middle, 80);
    rightContentLabel_ = ticketText(*this, "rightContentLabel", middle + 80, 80);
}

// To be called once per cell after didCreate, as the shifts are relative. The left value goes from
// 75–155 to 45–145, reaching into the caption's frame, which the short "票号:" leaves mostly free.
void QVPlaneNumberStyleOneTableViewCell::widenForTicketNumber() {
    moveBy(*leftContentLabel_, -30, 20);
    moveBy(*rightLabel_, 0, 10);
    moveBy(*rightContentLabel_, 10, 0);
}

std::shared_ptr<QVPlaneNumberStyleTwoTableViewCell> QVPlaneNumberStyleTwoTableViewCell::create() {
    return adopt(new QVPlaneNumberStyleTwoTableViewCell());
}

QVPlaneNumberStyleTwoTableViewCell::QVPlaneNumberStyleTwoTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVPlaneNumberStyleTwoTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setUpTicketRow(*this);
    const double contentLeft = 15 + 80;
    titleLabel_ = ticketText(*this, "titleLabel", 15, 80);
    // The value takes what is left up to a 20-point right margin: on a screen 320 wide it starts
    // at 95 and is 205 wide, ending at 300.
    contentLabel_ = ticketText(*this, "contentLabel", contentLeft, ticketRowWidth() - 20 - contentLeft);
}
