/*
 * Draws one link of a vertical chain of stops. didCreate builds the views once from the Layout
 * handed to the constructor, with both bars hidden; whoever fills the row then shows the bars it
 * needs. The draw calls can only show a bar, so prepareForReuse has to hide both, or a recycled
 * row would keep those of its former place.
 */
#include "app/transit/bus/QVStopChainCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

const ui::Color kDotGreen = ui::Color::rgb255(101, 205, 48);
const ui::Color kBarGreen = ui::Color::rgb255(166, 247, 120);

}  // namespace

QVStopChainCell::QVStopChainCell(const char* reuseIdentifier, Layout layout)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), layout_(std::move(layout)) {}

std::shared_ptr<ui::View> QVStopChainCell::makeBar(const char* name, double top) const {
    const double dotCentre = layout_.dotX + kDotSize / 2;
    // With dotX 10 the dot's centre is 22 and the bar covers 21 to 24.
    auto bar = ui::View::create(ui::Rect(dotCentre - 1, top, kBarWidth, kBarHeight));
    bar->setName(name);
    bar->setBackgroundColor(kBarGreen);
    bar->setHidden(true);
    return bar;
}

void QVStopChainCell::didCreate() {
    ui::TableViewCell::didCreate();
    // The parts fill the row from top to bottom: upper bar 0 to 18, dot 18 to 42, lower bar 42 to
    // 60. Bars of neighbouring rows therefore meet at the row edge; change these sizes together.
    const ui::Rect dotFrame(layout_.dotX, kDotTop, kDotSize, kDotSize);

    // The bars lie under the dot, so the dot's round edge stays clean.
    upBar_ = makeBar("upLine", 0);
    downBar_ = makeBar("downLine", kLowerBarTop);
    contentView()->addSubview(upBar_);
    contentView()->addSubview(downBar_);

    dot_ = ui::ImageView::create(dotFrame);
    dot_->setName("dot");
    dot_->setBackgroundColor(kDotGreen);
    dot_->layer().setCornerRadius(kDotSize / 2);
    contentView()->addSubview(dot_);

    // Shares the dot's frame and is added after it, so the number sits centred on top.
    dataL_ = ui::Label::create(dotFrame);
    dataL_->setName("dataL");
    dataL_->setTextColor(ui::Color::whiteColor());
    dataL_->setFont(ui::Font::systemFontOfSize(18));
    dataL_->setTextAlignment(ui::TextAlignment::Center);
    dataL_->setText(layout_.initialNumber);
    contentView()->addSubview(dataL_);

    // Top 21 and height 18 put the middle at 30, level with the dot's centre.
    nameLabel_ = ui::Label::create(
        ui::Rect(dotFrame.maxX() + layout_.nameGap, 21, layout_.nameWidth, 18));
    nameLabel_->setName("stationL");
    nameLabel_->setTextColor(ui::Color::grey255(51));
    nameLabel_->setFont(ui::Font::systemFontOfSize(layout_.nameFontSize));
    nameLabel_->setText(layout_.initialName);
    contentView()->addSubview(nameLabel_);

    auto line = ui::View::create(ui::Rect(0, kRowHeight - 0.5, kit::screenWidth(), 0.5));
    line->setName("rowLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    contentView()->addSubview(line);
}

void QVStopChainCell::drawCellUpLine() { upBar_->setHidden(false); }

void QVStopChainCell::drawCellDownLine() { downBar_->setHidden(false); }

bool QVStopChainCell::hasUpLine() const { return !upBar_->isHidden(); }

bool QVStopChainCell::hasDownLine() const { return !downBar_->isHidden(); }

// Number and name are not reset here and keep their old text until set again.
void QVStopChainCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    upBar_->setHidden(true);
    downBar_->setHidden(true);
}
