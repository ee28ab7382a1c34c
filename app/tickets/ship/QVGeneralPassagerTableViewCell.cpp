/*
 * Shows one person, either a passenger or a ticket collector, and lets the user turn that person's
 * mark over. The two content setters store the shared record and fill the same three labels;
 * selectBtn later changes the flag in that record and reports it through returnFlag_. At most one
 * of the two record pointers is set at a time.
 */
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"

#include "app/tickets/ship/ShipLook.h"
#include "platform/base/Guard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"

std::shared_ptr<QVGeneralPassagerTableViewCell> QVGeneralPassagerTableViewCell::create() {
    return adopt(new QVGeneralPassagerTableViewCell());
}

QVGeneralPassagerTableViewCell::QVGeneralPassagerTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

// The views are built here and not in the constructor, because sharedFromThis works only once a
// shared_ptr owns the cell.
void QVGeneralPassagerTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    using ship::ticketLabel;
    const char* captions[] = {"姓       名:", "身份证号:", "手       机:"};
    std::shared_ptr<ui::Label>* values[] = {&nameL_, &IDL_, &phoneL_};
    const char* names[] = {"nameL", "IDL", "phoneL"};
    for (std::size_t line = 0; line < 3; ++line) {
        // The lines start at 15, 47 and 79. Each value runs from 90 to width - 70, which leaves 10
        // points before the touch area at width - 60.
        const double top = 15 + 32 * static_cast<double>(line);
        contentView()->addSubview(ticketLabel(std::string(names[line]) + "Caption", ui::Rect(15, top, 75, 26),
                                              ui::Font::kDefaultLabelSize, 0, ship::kNoteGrey, captions[line]));
        *values[line] = ticketLabel(names[line], ui::Rect(90, top, width - 160, 26), 15, 0, ship::kDarkGrey);
        contentView()->addSubview(*values[line]);
    }
    circleImageV_ = ui::ImageView::createWithImage(ui::Image::imageNamed(kUnmarkedImage));
    circleImageV_->setName("circleImageV");
    circleImageV_->setFrame(ui::Rect(width - 40, 32, 20, 20));
    contentView()->addSubview(circleImageV_);
    const std::weak_ptr<QVGeneralPassagerTableViewCell> weak = sharedFromThis<QVGeneralPassagerTableViewCell>();
    // Added after the circle and covering it, so a touch on the picture lands on the button.
    selectButton_ = ship::actionButton("selectBtn", ui::Rect(width - 60, 0, 60, 85),
                                       base::guard(weak, [](QVGeneralPassagerTableViewCell& self) { self.selectBtn(); }));
    contentView()->addSubview(selectButton_);
    addSubview(ship::hairline("bottomLine", ui::Rect(0, kHeight - 0.5, width, 0.5)));
}

void QVGeneralPassagerTableViewCell::setCellContent(const std::shared_ptr<QVPassagerInfoModel>& passenger) {
    peopleTicketModel_ = passenger;
    // Clearing the other record matters on reuse: selectBtn looks at the passenger first and would
    // otherwise change a record the row no longer shows.
    getTicketModel_ = nullptr;
    if (!passenger) return;
    nameL_->setText(passenger->PASSENGER_NAME);
    IDL_->setText(passenger->PERSON_CARD_ID);
    phoneL_->setText(passenger->PASSENGER_MOBILE);
    showMark(passenger->flag);
}

void QVGeneralPassagerTableViewCell::setCellTicketContent(const std::shared_ptr<QVGetTicketPeopleModel>& collector) {
    getTicketModel_ = collector;
    peopleTicketModel_ = nullptr;
    // With no collector the labels and the circle keep what they showed, but both records are now
    // empty, so selectBtn does nothing.
    if (!collector) return;
    nameL_->setText(collector->BOOKING_NAME);
    IDL_->setText(collector->BOOKING_ID);
    phoneL_->setText(collector->BOOKING_PHONE);
    showMark(collector->flag);
}

void QVGeneralPassagerTableViewCell::showMark(const std::string& flag) {
    // Only "0" gives the unmarked picture; every other value, an empty one included, gives the
    // marked one.
    circleImageV_->setImage(ui::Image::imageNamed(flag == "0" ? kUnmarkedImage : kMarkedImage));
}

void QVGeneralPassagerTableViewCell::selectBtn() {
    std::string* flag = peopleTicketModel_ ? &peopleTicketModel_->flag : getTicketModel_ ? &getTicketModel_->flag : nullptr;
    if (!flag) return;
    *flag = *flag == "0" ? "1" : "0";
    // A copy, so the callback's argument stays valid even if the callback gives this cell another
    // record.
    const std::string newFlag = *flag;
    if (returnFlag_) returnFlag_(newFlag);
}
