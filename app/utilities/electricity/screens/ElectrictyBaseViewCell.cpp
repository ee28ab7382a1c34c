/*
 * Builds the two row layouts of the electricity tables in code. The base cell creates both labels
 * and a thin line at its bottom, 44 points high; the way-of-paying cell runs that same setup, then
 * restyles and moves the finished pieces for its 75-point row, so the base part has to run first.
 */
#include "app/utilities/electricity/screens/ElectrictyBaseViewCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/text/Font.h"

namespace {

constexpr double kCellWidth = 320;

std::shared_ptr<ui::View> bottomLine(double y) {
    // Starting half a point above y keeps the line inside the row: for 44 it covers 43.5 to 44.
    auto line = ui::View::create({0, y - 0.5, kCellWidth, 0.5});
    line->setBackgroundColor(ui::Color::rgb255(214, 214, 214));
    return line;
}

}  // namespace

std::shared_ptr<ElectrictyBaseViewCell> ElectrictyBaseViewCell::create() {
    return adopt(new ElectrictyBaseViewCell());
}

void ElectrictyBaseViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    // className is virtual, so a QianfeiTableViewCell gets its own identifier here.
    setReuseIdentifier(className());
    setFrame({0, 0, kCellWidth, kRowHeight});
    timeLabel_ = ui::Label::create({15, 0, 150, kRowHeight});
    timeLabel_->setName("timeLabel");
    timeLabel_->setFont(ui::Font::systemFontOfSize(15));
    timeLabel_->setTextColor(ui::Color::rgb255(51, 51, 51));
    valueLabel_ = ui::Label::create({165, 0, 140, kRowHeight});
    valueLabel_->setName("valueLabel");
    valueLabel_->setFont(ui::Font::systemFontOfSize(15));
    valueLabel_->setTextColor(ui::Color::rgb255(230, 90, 40));
    valueLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(timeLabel_);
    contentView()->addSubview(valueLabel_);
    contentView()->addSubview(bottomLine(kRowHeight));
}

std::shared_ptr<QianfeiTableViewCell> QianfeiTableViewCell::create() { return adopt(new QianfeiTableViewCell()); }

void QianfeiTableViewCell::didCreate() {
    ElectrictyBaseViewCell::didCreate();
    // kRowHeight is this class's 75 here, which hides the base's 44.
    setFrame({0, 0, kCellWidth, kRowHeight});
    // Long names take a second line.
    timeLabel()->setFrame({10, 8, 100, 36});
    timeLabel()->setNumberOfLines(2);
    timeLabel()->setFont(ui::Font::boldSystemFontOfSize(12));
    timeLabel()->setTextAlignment(ui::TextAlignment::Center);
    timeLabel()->setTextColor(ui::Color::whiteColor());
    timeLabel()->setBackgroundColor(kit::skyBlue());
    timeLabel()->layer().setCornerRadius(kBadgeRadius);
    timeLabel()->setClipsToBounds(true);
    valueLabel()->setFrame({118, 6, 192, 63});
    valueLabel()->setFont(ui::Font::systemFontOfSize(12));
    valueLabel()->setTextColor(ui::Color::rgb255(102, 102, 102));
    valueLabel()->setTextAlignment(ui::TextAlignment::Left);
    valueLabel()->setNumberOfLines(0);
    // The bottom line has no member of its own, so it is found as the subview that is neither
    // label and moved from 43.5 to 74.5. A further subview added by the base would be moved too.
    for (const auto& sub : contentView()->subviews()) {
        if (sub != timeLabel() && sub != valueLabel()) sub->setFrame({0, kRowHeight - 0.5, kCellWidth, 0.5});
    }
}
