/*
 * Shows a person with a delete button, where the person is either a passenger or a ticket
 * collector. Each of the two setters stores its own record and clears the other, so at most one is
 * held, and deletePeople chooses the block by which one that is. The row does not remove itself;
 * that is left to the block.
 */
#include "app/tickets/ship/QVPassengerTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"
#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"

std::shared_ptr<QVPassengerTableViewCell> QVPassengerTableViewCell::create() {
    return adopt(new QVPassengerTableViewCell());
}

QVPassengerTableViewCell::QVPassengerTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVPassengerTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The cell owns the button and the button owns its handler, so a strong pointer in the handler
    // would form a cycle and keep the cell alive.
    const std::weak_ptr<QVPassengerTableViewCell> weak = sharedFromThis<QVPassengerTableViewCell>();
    deleteButton_ = ship::actionButton("deletePeople", ui::Rect(0, 0, 42, 42),
                                       base::guard(weak, [](QVPassengerTableViewCell& self) { self.deletePeople(); }));
    deleteButton_->setImage(ui::Image::imageNamed(kDeleteImage), ui::ControlState::Normal);
    contentView()->addSubview(deleteButton_);
    IDL_ = ship::ticketLabel("IDL", ui::Rect(50, 4, width - 65, 18), 13, 0, ui::Color::blackColor());
    IDNumberL_ = ship::ticketLabel("IDNumberL", ui::Rect(50, 22, width - 65, 18), 13, 0, ui::Color::blackColor());
    contentView()->addSubview(IDL_);
    contentView()->addSubview(IDNumberL_);
}

void QVPassengerTableViewCell::setCellContent(const std::shared_ptr<QVPassagerInfoModel>& passenger) {
    passenger_ = passenger;
    collector_ = nullptr;
    // A null passenger blanks both lines and leaves the delete button with no record to hand over.
    IDL_->setText(passenger ? passenger->PASSENGER_NAME : std::string());
    IDNumberL_->setText(passenger ? passenger->PERSON_CARD_ID : std::string());
}

void QVPassengerTableViewCell::setContentCell(const std::shared_ptr<QVGetTicketPeopleModel>& collector) {
    collector_ = collector;
    // deletePeople tests passenger_ first, so one left over from an earlier use of the row would
    // be deleted in place of the collector now shown.
    passenger_ = nullptr;
    IDL_->setText(collector ? collector->BOOKING_NAME : std::string());
    IDNumberL_->setText(collector ? collector->BOOKING_ID : std::string());
}

void QVPassengerTableViewCell::deletePeople() {
    // Only the record this row shows goes.
    if (passenger_ && deletePassager_) {
        deletePassager_(passenger_);
    } else if (collector_ && deleteGetTicket_) {
        // Without a block for the record's kind a tap does nothing.
        deleteGetTicket_(collector_);
    }
}
