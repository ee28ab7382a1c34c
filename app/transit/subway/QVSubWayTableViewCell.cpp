/*
 * Lays out one line row and fills it from a model. The views are built once, in didCreate, each
 * frame starting where its left neighbour ends; setLine then only swaps the picture and the texts.
 * As the table reuses cells, setLine sets every part that differs between rows, whatever the cell
 * showed before. The row index picks the picture, and the picture decides whether the line's
 * number is written on it.
 */
#include "app/transit/subway/QVSubWayTableViewCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Centres the texts in the row: 41 + 18 / 2 = 50, half of the 100 points.
constexpr double kTextTop = 41;
constexpr double kTextHeight = 18;

std::shared_ptr<ui::Label> rowLabel(const char* name, const ui::Rect& frame, ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(ui::Color::grey255(51));
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

QVSubWayTableViewCell::QVSubWayTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<QVSubWayTableViewCell> QVSubWayTableViewCell::create() { return adopt(new QVSubWayTableViewCell()); }

std::string QVSubWayTableViewCell::iconNameForRow(std::size_t row) {
    switch (row) {
        case 0: return "地铁_03";
        case 1: return "地铁_06";
        case 2: return "地铁_08";
        default: return "地铁_10";
    }
}

std::string QVSubWayTableViewCell::badgeNumber(const std::string& linename) {
    // Counts bytes, which is enough for UTF-8: the bytes of a Chinese character lie outside '0' to
    // '9', so "10号线" stops at 2 and gives "10".
    std::size_t digits = 0;
    while (digits < linename.size() && linename[digits] >= '0' && linename[digits] <= '9') ++digits;
    return linename.substr(0, digits);
}

void QVSubWayTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);

    iconImageV_ = ui::ImageView::create(ui::Rect(15, 34, 31, 31));
    iconImageV_->setName("iconImageV");
    contentView()->addSubview(iconImageV_);
    // The number takes the picture's frame and is added after it, so it is drawn on top.
    numberL_ = ui::Label::create(iconImageV_->frame());
    numberL_->setName("lineNumber");
    numberL_->setFont(ui::Font::boldSystemFontOfSize(18));
    numberL_->setTextColor(ui::Color::whiteColor());
    numberL_->setTextAlignment(ui::TextAlignment::Center);
    numberL_->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(numberL_);

    // The chain runs from here: the picture ends at 15 + 31 = 46, this word spans 48 to 88, the
    // start 88 to 168, the arrow 168 to 195 and the end 195 to 305. A new width shifts whatever
    // follows it.
    auto lineWord = rowLabel("lineWord", ui::Rect(iconImageV_->frame().maxX() + 2, kTextTop, 40, kTextHeight),
                             ui::TextAlignment::Left);
    lineWord->setText("号线");
    contentView()->addSubview(lineWord);

    startSubL_ = rowLabel("startSubL", ui::Rect(lineWord->frame().maxX(), kTextTop, 80, kTextHeight),
                          ui::TextAlignment::Right);
    contentView()->addSubview(startSubL_);

    auto arrow = ui::ImageView::create(ui::Rect(startSubL_->frame().maxX(), kTextTop, 27, kTextHeight));
    arrow->setName("twoDirect");
    arrow->setBackgroundColor(ui::Color::clearColor());
    arrow->setImage(ui::Image::imageNamed("twoDirect"));
    contentView()->addSubview(arrow);

    endSubL_ = rowLabel("endSubL", ui::Rect(arrow->frame().maxX(), kTextTop, 110, kTextHeight),
                        ui::TextAlignment::Left);
    contentView()->addSubview(endSubL_);

    auto line = ui::View::create(ui::Rect(0, kRowHeight - 0.5, kit::screenWidth(), 0.5));
    line->setName("rowLine");
    line->setBackgroundColor(ui::Color::grey255(214));
    contentView()->addSubview(line);
}

void QVSubWayTableViewCell::setLine(const QVSubWayModel& line, std::size_t row) {
    iconName_ = iconNameForRow(row);
    iconImageV_->setImage(ui::Image::imageNamed(iconName_));
    // Row 3 is the first to get the plain badge, so its name stands for the default case of
    // iconNameForRow. A new numbered picture for row 3 would need this index moved too.
    const bool plainBadge = iconName_ == iconNameForRow(3);
    numberL_->setText(plainBadge ? badgeNumber(line.linename) : std::string());
    // Set both ways, since a cell that showed row 4 can come back for row 0.
    numberL_->setHidden(!plainBadge);
    startSubL_->setText(line.startsite);
    endSubL_->setText(line.endsite);
}
