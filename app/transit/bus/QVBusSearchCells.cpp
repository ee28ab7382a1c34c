/*
 * Builds the rows of the bus search tables in code. Each cell type creates its labels in
 * didCreate, at fixed positions derived from the screen width, and the text is written later
 * through a setter or a label accessor. The labels are null until didCreate has run, so no text
 * may be set before it. Three of the four types share the label style and two the hairline from
 * the helpers at the top.
 */
#include "app/transit/bus/QVBusSearchCells.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/transit/bus/TransitDetailLayout.h"
#include "platform/base/Format.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTipFontSize = 14;
constexpr double kTipShortRow = 30;
constexpr double kTipTallRow = 50;

// Leaves 10 points free on both sides of a label placed at x 10: a 320-point screen gives 300.
double searchRowWidth() { return kit::screenWidth() - 20; }

// Sets only the common look; callers change colour or alignment afterwards, so their settings win.
std::shared_ptr<ui::Label> searchRowLabel(const char* name, const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::grey255(51));
    return label;
}

// A 0.5-point grey hairline across the row at `y`.
void addHairline(ui::View& content, double y) {
    auto line = ui::View::create(ui::Rect(0, y, kit::screenWidth(), 0.5));
    line->setName("rowLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    content.addSubview(line);
}

}  // namespace

// ---- tip ----

QVBusLineTipTableViewCell::QVBusLineTipTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<QVBusLineTipTableViewCell> QVBusLineTipTableViewCell::create() {
    return adopt(new QVBusLineTipTableViewCell());
}

void QVBusLineTipTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    // The height of 30 is provisional: setCellContent replaces it with the measured one.
    tipContentLabel_ = ui::Label::create(ui::Rect(10, 5, searchRowWidth(), 30));
    tipContentLabel_->setName("tipContentLabel");
    tipContentLabel_->setFont(ui::Font::systemFontOfSize(kTipFontSize));
    tipContentLabel_->setTextColor(ui::Color::grey255(153));
    // Caps the tip at two lines, in step with the two row heights heightForTip can return.
    tipContentLabel_->setNumberOfLines(2);
    tipContentLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    contentView()->addSubview(tipContentLabel_);
}

// Only the height changes, so the width measured against stays the one from didCreate. Measuring
// again for each tip matters because a recycled cell still has the previous tip's height.
void QVBusLineTipTableViewCell::setCellContent(const std::string& tip) {
    auto frame = tipContentLabel_->frame();
    frame.size.height =
        KTGeneralControl::returnLabelFactualSize(kTipFontSize, tip, static_cast<int>(frame.size.width)).height;
    tipContentLabel_->setFrame(frame);
    tipContentLabel_->setText(tip);
}

// Measures with the same font size and width as setCellContent, so row and label are sized from
// the same figure; change them together. A text height of 17 gives a row of 30, one of 34 gives
// 50, and exactly 30 already counts as tall.
double QVBusLineTipTableViewCell::heightForTip(const std::string& tip) {
    const double height =
        KTGeneralControl::returnLabelFactualSize(kTipFontSize, tip, static_cast<int>(searchRowWidth())).height;
    return height < kTipShortRow ? kTipShortRow : kTipTallRow;
}

// ---- line result ----

QVBusLineTableViewCell::QVBusLineTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<QVBusLineTableViewCell> QVBusLineTableViewCell::create() {
    return adopt(new QVBusLineTableViewCell());
}

void QVBusLineTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    const double width = kit::screenWidth();
    busNoLabel_ = searchRowLabel("busNoLabel", ui::Rect(10, 5, 100, 20));
    busNoLabel_->setTextColor(transit::kModuleBlue);
    contentView()->addSubview(busNoLabel_);
    // On a 320-point screen this spans x 210 to 310; right alignment then ends the fare 10 points
    // from the edge, whatever its length.
    ticketPriceLabel_ = searchRowLabel("ticketPriceLabel", ui::Rect(width - 110, 5, 100, 20));
    ticketPriceLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(ticketPriceLabel_);
    routeLabel_ = searchRowLabel("routeLabel", ui::Rect(10, 35, width - 20, 20));
    contentView()->addSubview(routeLabel_);
    // Placed at 59.5 with a thickness of 0.5, the line ends exactly at the row's lower edge of 60.
    addHairline(*contentView(), kRowHeight - 0.5);
}

// Writes all three labels each time, so a recycled cell keeps nothing of its previous line. An
// empty price still shows "票价:元".
void QVBusLineTableViewCell::setCellContent(const QVBusLineModel& line) {
    busNoLabel_->setText(line.linenumber);
    ticketPriceLabel_->setText(base::format("票价:%@元", line.price));
    routeLabel_->setText(line.direction);
}

// ---- station result ----

QVBusStationTableViewCell::QVBusStationTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<QVBusStationTableViewCell> QVBusStationTableViewCell::create() {
    return adopt(new QVBusStationTableViewCell());
}

// This cell has no setter: the station pane writes the line number straight into contentLabel.
void QVBusStationTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    contentLabel_ = searchRowLabel("contentLabel", ui::Rect(10, 10, searchRowWidth(), 20));
    contentView()->addSubview(contentLabel_);
    addHairline(*contentView(), kRowHeight - 0.5);
}

// ---- transfer stop ----

QVStopTableViewCell::QVStopTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<QVStopTableViewCell> QVStopTableViewCell::create() { return adopt(new QVStopTableViewCell()); }

void QVStopTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    // The two labels cover 10 to 25 and 35 to 50 of the 60-point row.
    titleLabel_ = searchRowLabel("titleLabel", ui::Rect(10, 10, searchRowWidth(), 15));
    contentView()->addSubview(titleLabel_);
    contentLabel_ = searchRowLabel("contentLabel", ui::Rect(10, 35, searchRowWidth(), 15));
    contentView()->addSubview(contentLabel_);
}
