/*
 * Builds a table row with a caption label and a value label side by side. Both static makers go
 * through the constructor, which only stores the height; the frame and the labels are set up in
 * didCreate, so both labels are null until it has run. The label texts stay at the placeholder
 * until the user of the row sets them.
 */
#include "app/utilities/QVWeatherTableViewCell.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/text/Font.h"

namespace {

std::shared_ptr<ui::Label> weatherRowLabel(const ui::Rect& frame, const std::string& name) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::grey255(51));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(QVWeatherTableViewCell::kPlaceholder);
    return label;
}

}  // namespace

std::shared_ptr<QVWeatherTableViewCell> QVWeatherTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                              const std::string& reuseIdentifier) {
    return adopt(new QVWeatherTableViewCell(style, reuseIdentifier, kDefaultHeight));
}

std::shared_ptr<QVWeatherTableViewCell> QVWeatherTableViewCell::create(double height) {
    auto cell = initWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier);
    ui::Rect frame = cell->frame();
    frame.size.height = height;
    // Only the frame changes here: height_ keeps the default 44, and the labels have already been
    // placed from the top.
    cell->setFrame(frame);
    return cell;
}

QVWeatherTableViewCell::QVWeatherTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                               double height)
    : ui::TableViewCell(style, reuseIdentifier), height_(height) {}

void QVWeatherTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    const double contentLeft = kCaptionLeft + kCaptionWidth;
    setFrame(ui::Rect(0, 0, width, height_));
    titleLabel_ = weatherRowLabel(ui::Rect(kCaptionLeft, kLabelTop, kCaptionWidth, kLabelHeight), "titleLabel");
    // The value label takes what the caption and the right margin leave: on a screen 320 wide, 320
    // - 20 - 95 = 205.
    contentLabel_ = weatherRowLabel(ui::Rect(contentLeft, kLabelTop, width - kRightMargin - contentLeft, kLabelHeight),
                                    "contentLabel");
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(contentLabel_);
}
