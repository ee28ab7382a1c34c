/*
 * Builds the two card-style list rows of the transfer pane and fills them from plan dictionaries.
 * Each cell creates its subviews once in didCreate with placeholder frames; bulidContentModel then
 * measures the texts and sets frames, line counts and texts again. Because table rows are reused,
 * a fill has to set everything that depends on the plan, or a short plan would keep the layout of
 * the longer one before it. The helpers at the top are shared so that both rows measure and read
 * plan texts alike.
 */
#include "app/transit/transfer/TransferCells.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Format.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Equals the width of the found plan's contentLable_, so the measured wrapping matches what that
// label shows; change the two together. The saved row uses the same measure for its wider label in
// smaller type, so it turns to two lines somewhat early.
constexpr double kDetailMeasureWidth = 220;
// Also places the arrow and the second name before the first fill, so didCreate and
// bulidContentModel start from the same layout.
constexpr double kNameMinimumWidth = 50;

// The card picture behind the row and, selected, its pressed twin.
void setCardBackground(ui::TableViewCell& cell, double rowHeight) {
    const ui::Rect card(0, 0, kit::screenWidth() - 30, rowHeight);
    // The normal and the selected state each need their own container and picture, as a view can
    // sit under only one parent.
    auto normal = ui::View::create(card);
    auto picture = ui::ImageView::create(card);
    picture->setImage(ui::Image::imageNamed("Bus_CellBackG.png"));
    normal->addSubview(picture);
    cell.setBackgroundView(normal);
    auto selected = ui::View::create(card);
    auto pressed = ui::ImageView::create(card);
    pressed->setImage(ui::Image::imageNamed("Bus_CellBackGOn.png"));
    selected->addSubview(pressed);
    cell.setSelectedBackgroundView(selected);
    cell.setBackgroundColor(ui::Color::clearColor());
}

std::shared_ptr<ui::Label> rowLabel(const std::string& name, const ui::Rect& frame, const ui::Font& font,
                                    const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setTextColor(color);
    label->setFont(font);
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

// The plan's line names as measured for the rows: system font 16 in the
// row's 220 points.
double detailHeight(const std::string& detail) {
    // The 20000 limit is far above any real text, so the returned height grows with the wrapped
    // lines instead of being cut off.
    return ui::TextMetrics::sizeWithFont(detail, ui::Font::systemFontOfSize(16), ui::Size(kDetailMeasureWidth, 20000),
                                         ui::LineBreakMode::WordWrap)
        .height;
}

// A stored name or plan name is shown as it is, so only a text counts; a value of another kind shows nothing.
std::string entryText(const base::Dictionary& dictionary, const char* key) {
    const std::string* text = dictionary.get(key).asString();
    return text ? *text : std::string();
}

}  // namespace

// ---- a found plan ----

BusTransferCell::BusTransferCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<BusTransferCell> BusTransferCell::initWithStyle(ui::TableViewCellStyle style,
                                                                std::string reuseIdentifier) {
    return adopt(new BusTransferCell(style, std::move(reuseIdentifier)));
}

std::shared_ptr<BusTransferCell> BusTransferCell::create(std::string reuseIdentifier) {
    return initWithStyle(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
}

// The labels must exist before bulidContentModel runs, since it uses them without a null check.
// The content label starts one line high and gets its real height there.
void BusTransferCell::didCreate() {
    ui::TableViewCell::didCreate();
    setCardBackground(*this, kRowHeight);
    schemeLable_ = rowLabel("schemeLable", ui::Rect(8, 10, 59, 20), ui::Font::boldSystemFontOfSize(16),
                            ui::Color::blackColor());
    contentLable_ = rowLabel("contentLable", ui::Rect(65, 10, 220, 20), ui::Font::systemFontOfSize(16),
                             ui::Color::blackColor());
    contentView()->addSubview(schemeLable_);
    contentView()->addSubview(contentLable_);
}

void BusTransferCell::bulidContentModel(const base::Dictionary& plan, unsigned long number) {
    // The %lu matches the unsigned long parameter; plan 1 reads "方案1:".
    schemeLable_->setText(base::format("方案%lu:", number));
    const std::string detail = entryText(plan, "detail");
    const double height = detailHeight(detail);
    // Turns the measured height into 20-point lines: 19 gives one line, 38 gives two and a frame
    // 40 high, 57 gives three and 60 high. Three is the cap because the label starts at 10, and 10
    // + 60 just reaches the row height of 70.
    const int lines = height > 40 ? 3 : height > 20 ? 2 : 1;
    contentLable_->setFrame(ui::Rect(65, 10, 220, 20.0 * lines));
    contentLable_->setNumberOfLines(lines);
    contentLable_->setText(detail);
}

// ---- a saved plan ----

BusTransferColectCell::BusTransferColectCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<BusTransferColectCell> BusTransferColectCell::initWithStyle(ui::TableViewCellStyle style,
                                                                            std::string reuseIdentifier) {
    return adopt(new BusTransferColectCell(style, std::move(reuseIdentifier)));
}

std::shared_ptr<BusTransferColectCell> BusTransferColectCell::create(std::string reuseIdentifier) {
    return initWithStyle(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
}

// The frames here are placeholders for names of the minimum width: the start name spans 10 to 60,
// the arrow 60 to 68, and the end name begins at 73. Only the lower label's x, y and width stay
// fixed in later fills.
void BusTransferColectCell::didCreate() {
    ui::TableViewCell::didCreate();
    setCardBackground(*this, kRowHeight);
    const ui::Font font = ui::Font::systemFontOfSize(16);
    fromLable_ = rowLabel("fromLable", ui::Rect(10, 10, kNameMinimumWidth, 20), font, ui::Color::blackColor());
    fromLable_->setNumberOfLines(0);
    toLable_ = rowLabel("toLable", ui::Rect(kNameMinimumWidth + 23, 10, kNameMinimumWidth, 20), font,
                        ui::Color::blackColor());
    toLable_->setNumberOfLines(0);
    logIm_ = ui::ImageView::create(ui::Rect(kNameMinimumWidth + 10, 15, 8, 6));
    logIm_->setName("logIm");
    logIm_->setImage(ui::Image::imageNamed("Bus_FromToLog.png"));
    contentLable_ = rowLabel("contentLable", ui::Rect(10, 35, 280, 20), ui::Font::systemFontOfSize(14),
                             ui::Color::rgb255(85, 85, 85));
    contentView()->addSubview(fromLable_);
    contentView()->addSubview(logIm_);
    contentView()->addSubview(toLable_);
    contentView()->addSubview(contentLable_);
}

// Measures both names first, because the arrow and the end name are placed from the start name's
// width.
void BusTransferColectCell::bulidContentModel(const base::Dictionary& entry) {
    const ui::Font font = ui::Font::systemFontOfSize(16);
    // A name's width on one line, at least 50 points.
    auto nameWidth = [&font](const std::string& name) {
        // A width limit of 20000 keeps the name from wrapping, so the result is its full one-line
        // width.
        const double measured =
            ui::TextMetrics::sizeWithFont(name, font, ui::Size(20000, 120), ui::LineBreakMode::WordWrap).width;
        return std::max(measured, kNameMinimumWidth);
    };
    const std::string from = entryText(entry, "startAddress");
    const std::string to = entryText(entry, "endAddress");
    const double w1 = nameWidth(from);
    const double w2 = nameWidth(to);
    // With a start name 64 wide, the name spans 10 to 74, the arrow 74 to 82, and the end name
    // begins at 87, which leaves 5 points after the arrow.
    fromLable_->setFrame(ui::Rect(10, 10, w1, 20));
    fromLable_->setText(from);
    logIm_->setFrame(ui::Rect(w1 + 10, 15, 8, 6));
    toLable_->setFrame(ui::Rect(w1 + 23, 10, w2, 20));
    toLable_->setText(to);

    // The plan is nested inside the saved entry. If it is not a dictionary the lower line stays
    // empty, while the two names are still shown.
    const base::Value& plan = entry.get("transferDic");
    const std::string detail = plan.isDictionary() ? entryText(*plan.asDictionary(), "detail") : std::string();
    // Two lines is the most this row shows: a height of 38 and one of 57 both give a frame 40
    // high.
    const bool twoLines = detailHeight(detail) > 20;
    contentLable_->setFrame(ui::Rect(10, 35, 280, twoLines ? 40 : 20));
    contentLable_->setNumberOfLines(twoLines ? 2 : 1);
    contentLable_->setText(detail);
}
