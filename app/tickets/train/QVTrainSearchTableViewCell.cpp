/*
 * Lays out one train row in code and fills it from a train record. The labels and the bottom line
 * are built once in didCreate with fixed frames; setCellContent then changes texts only, so a
 * reused cell needs no new layout. It must run after didCreate, which makes the labels.
 */
#include "app/tickets/train/QVTrainSearchTableViewCell.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/flight/TicketLook.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/text/Font.h"

namespace {

// Has to equal the number of labels in setCellContent's ranks array, since the loop there indexes
// the array up to this count.
constexpr std::size_t kShownSeatClasses = 3;

}  // namespace

std::shared_ptr<QVTrainSearchTableViewCell> QVTrainSearchTableViewCell::create() {
    return adopt(new QVTrainSearchTableViewCell());
}

QVTrainSearchTableViewCell::QVTrainSearchTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

// Frames are worked out from the main screen's width, not the cell's own, and are not recomputed
// here if that width changes later.
void QVTrainSearchTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundColor(ui::Color::whiteColor());
    const double width = ui::Screen::mainScreen().bounds().size.width;
    const ui::Color grey = ui::Color::grey255(51);
    using tickets::ticketLabel;
    const double middle = 110;
    // The number stands at the row's mid-height.
    trainNumberL_ = ticketLabel("trainNumberL", ui::Rect(15, (kHeight - 20) / 2, 90, 20), 15, 0, grey);
    // The travel time and the stations keep the platform's label font and
    // colour; the times, the number and the seat classes are set apart.
    const double plainSize = ui::Font::kDefaultLabelSize;
    const ui::Color plainInk = ui::Color::blackColor();
    timeL_ = ticketLabel("timeL", ui::Rect(middle + 20, 8, 100, 18), plainSize, 0, plainInk);
    startTimeL_ = ticketLabel("startTimeL", ui::Rect(middle, 30, 90, 22), 18, 0, tickets::kThemeBlue);
    endTimeL_ = ticketLabel("endTimeL", ui::Rect(middle, 56, 90, 18), 15, 0, grey);
    // The station column ends 15 short of the right edge: at a width of 320 it runs from 195 to
    // 305.
    startStationL_ = ticketLabel("startStationL", ui::Rect(width - 125, 30, 110, 22), plainSize, 2, plainInk);
    endStationL_ = ticketLabel("endStationL", ui::Rect(width - 125, 56, 110, 18), plainSize, 2, plainInk);
    // Splits the width between two margins of 15 into equal columns. At 320 each is about 96.7
    // wide, starting at 15, 111.7 and 208.3, and the last ends at 305.
    const double third = (width - 30) / 3;
    ticketRankL_ = ticketLabel("ticketRankL", ui::Rect(15, 84, third, 18), 15, 0, plainInk);
    ticketRankOneL_ = ticketLabel("ticketRankOneL", ui::Rect(15 + third, 84, third, 18), 15, 1, plainInk);
    ticketRankTwoL_ = ticketLabel("ticketRankTwoL", ui::Rect(15 + 2 * third, 84, third, 18), 15, 2, plainInk);
    for (const auto& label : {trainNumberL_, timeL_, startTimeL_, endTimeL_, startStationL_, endStationL_, ticketRankL_,
                              ticketRankOneL_, ticketRankTwoL_}) {
        contentView()->addSubview(label);
    }
    contentView()->addSubview(KTGeneralControl::createImageView(ui::Rect(middle, 9, 16, 16), "trainTime"));
    // Half a point high and placed at 109.5, so it ends exactly at the row's bottom.
    auto line = ui::View::create(ui::Rect(0, kHeight - 0.5, width, 0.5));
    line->setName("bottomLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    contentView()->addSubview(line);
}

void QVTrainSearchTableViewCell::setCellContent(const QVSearchTrainModel& train) {
    trainNumberL_->setText(train.train_no);
    timeL_->setText(train.lishi);
    startTimeL_->setText(train.start_time);
    startStationL_->setText(train.from_station_name);
    endTimeL_->setText(train.arrive_time);
    endStationL_->setText(train.to_station_name);
    const auto listed = train.listedSeatClasses(kShownSeatClasses);
    const std::shared_ptr<ui::Label>* ranks[] = {&ticketRankL_, &ticketRankOneL_, &ticketRankTwoL_};
    // Slots past the end of the list get "". With two classes listed, the third label is cleared
    // instead of keeping the text of the train shown before.
    for (std::size_t i = 0; i < kShownSeatClasses; ++i) (*ranks[i])->setText(i < listed.size() ? listed[i] : "");
}
