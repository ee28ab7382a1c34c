/*
 * Builds one violation's detail row in code and fits it to the length of the violation's content.
 * didCreate makes the seven title and value labels once at their one-line places; setCellContent
 * then fills the values and has placeLines set the frames again for this record. heightForRecord
 * and setCellContent both rely on contentExtra, so the height the table reserves and the places of
 * the labels agree as long as both get the same record on the same screen width.
 */
#include "app/traffic/violation/QVIIIegalTableViewCell.h"

#include <algorithm>

#include "app/traffic/violation/ViolationLabel.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kLineTitles[QVIIIegalTableViewCell::kLines] = {
    "车牌号码:", "违法时间:", "违法地点:", "违法内容:", "违法记分:", "罚款金额:", "是否处理:"};
constexpr const char* kValueNames[QVIIIegalTableViewCell::kLines] = {
    "carNumberL", "IIIegalTimeL", "IIIegalAddressL", "IIIegalContentL", "IIIegalScoreL", "IIIegalMoneyL", "isSolved"};
// Index of the content line in both arrays above and in the label arrays; reordering the lines
// means changing this too.
constexpr int kContentLine = 3;
constexpr double kFirstLineTop = 15;
constexpr double kLineStep = 25;
constexpr double kLineHeight = 15;
constexpr double kTitleWidth = 80;
constexpr double kValueLeft = 90;
constexpr double kValueWidth = 210;
// The content's lines wrap inside the screen's width less this margin.
constexpr double kContentRightMargin = 10;

// On a screen 320 points wide this is 320 - 90 - 10 = 220.
double contentWidth() { return ui::Screen::mainScreen().bounds().size.width - kValueLeft - kContentRightMargin; }

}  // namespace

std::shared_ptr<QVIIIegalTableViewCell> QVIIIegalTableViewCell::create() { return adopt(new QVIIIegalTableViewCell()); }

QVIIIegalTableViewCell::QVIIIegalTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVIIIegalTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    for (int line = 0; line < kLines; ++line) {
        const double top = kFirstLineTop + line * kLineStep;
        titles_[line] = violationLabel("title" + std::to_string(line), ui::Rect(10, top, kTitleWidth, kLineHeight),
                                       violationGrey(102), ui::TextAlignment::Center, kLineTitles[line]);
        contentView()->addSubview(titles_[line]);
        const double valueWidth = line == kContentLine ? width - kValueLeft : kValueWidth;
        values_[line] = violationLabel(kValueNames[line], ui::Rect(kValueLeft, top, valueWidth, kLineHeight),
                                       violationGrey(51), ui::TextAlignment::Left);
        contentView()->addSubview(values_[line]);
    }
    // Zero lines means no limit; a fixed count would cut off a long content.
    IIIegalContentL()->setNumberOfLines(0);
    IIIegalContentL()->setLineBreakMode(ui::LineBreakMode::WordWrap);
}

double QVIIIegalTableViewCell::contentExtra(const std::string& content) {
    const ui::Font font = ui::Font::systemFontOfSize(16);
    const double oneLine = ui::TextMetrics::sizeWithFont("违", font).height;
    // The height of 1e6 is in effect unlimited, so only the width forces line breaks.
    const double wrapped =
        ui::TextMetrics::sizeWithFont(content, font, ui::Size(contentWidth(), 1e6), ui::LineBreakMode::WordWrap).height;
    // Never negative, so an empty content does not shrink the row. If one line measures 19 and the
    // wrapped text 57, the extra is 38 and the row becomes 238 high.
    return std::max(0.0, wrapped - oneLine);
}

double QVIIIegalTableViewCell::heightForRecord(const QVIIIegalModel& record) {
    return kHeight + contentExtra(record.act);
}

void QVIIIegalTableViewCell::placeLines(double extra) {
    for (int line = 0; line < kLines; ++line) {
        const double top = kFirstLineTop + line * kLineStep + (line > kContentLine ? extra : 0);
        ui::Rect title = titles_[line]->frame(), value = values_[line]->frame();
        title.origin.y = value.origin.y = top;
        // A wrapped content's box holds all its lines (a label draws only
        // the lines its box holds), its first line where a one-line box
        // centres its text.
        if (line == kContentLine) {
            const double oneLine = ui::TextMetrics::sizeWithFont("违", values_[line]->font()).height;
            value.size = extra > 0 ? ui::Size(contentWidth(), oneLine + extra)
                                   : ui::Size(ui::Screen::mainScreen().bounds().size.width - kValueLeft, kLineHeight);
            // With a text line of 19 in a 15 point line the box starts (19 - 15) / 2 = 2 points
            // higher, at 88 instead of 90, which keeps the first line level with its title.
            if (extra > 0) value.origin.y = top - (oneLine - kLineHeight) / 2;
        }
        titles_[line]->setFrame(title);
        values_[line]->setFrame(value);
    }
}

void QVIIIegalTableViewCell::setCellContent(const QVIIIegalModel& record, const std::string& carNumberStr) {
    carNumberL()->setText(carNumberStr);
    IIIegalTimeL()->setText(record.date);
    IIIegalAddressL()->setText(record.area);
    IIIegalContentL()->setText(record.act);
    placeLines(contentExtra(record.act));
    IIIegalScoreL()->setText(record.pointsText());
    IIIegalMoneyL()->setText(record.fineText());
    isSolved()->setText(record.handlingText());
}
