/*
 * Builds the fixed subviews of a timeline row once, leaving the band's colour, the picture and the
 * title to be filled in through the accessors whenever the cell is used for a row.
 */
#include "app/news/detail/favourites/CollectCellNews.h"

#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<CollectCellNews> CollectCellNews::initWithStyle(ui::TableViewCellStyle style,
                                                                std::string reuseIdentifier) {
    auto cell = adopt(new CollectCellNews(style, std::move(reuseIdentifier)));
    cell->build();
    return cell;
}

CollectCellNews::CollectCellNews(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void CollectCellNews::build() {
    // The line spans the full row height, so the lines of neighbouring rows join into one.
    lineImage_ = ui::View::create(ui::Rect(30, 0, 2, kHeight));
    lineImage_->setName("line_image");
    lineImage_->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
    contentView()->addSubview(lineImage_);

    // Added before the thumbnail and the title so that it lies behind them; it reaches from 70 to
    // 320.
    cellBackground_ = ui::View::create(ui::Rect(70, 0, 250, kHeight));
    cellBackground_->setName("cell_bg");
    contentView()->addSubview(cellBackground_);

    thumbnail_ = ui::ImageView::create(ui::Rect(80, 10, 60, 50));
    thumbnail_->setName("imageView_suolu");
    contentView()->addSubview(thumbnail_);

    titleLabel_ = ui::Label::create(ui::Rect(150, 10, 150, 50));
    titleLabel_->setName("title_label");
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setTextColor(ui::Color::grayColor());
    titleLabel_->setFont(ui::Font::systemFontOfSize(13));
    // Zero means no line limit, so a long title wraps within the label's 50 points.
    titleLabel_->setNumberOfLines(0);
    contentView()->addSubview(titleLabel_);
}
