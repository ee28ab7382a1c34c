/*
 * Lays out one article row in fixed frames when the cell is created, then refills the same views
 * for each article shown. Sizes come from the screen width and the row height constant, so
 * setCellContent changes content and never moves a view.
 */
#include "app/shell/food/QVPZCateCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/News.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kPictureWidth = 106.67;
constexpr double kSideMargin = 15;
constexpr double kTitleHeight = 40;

}  // namespace

std::shared_ptr<QVPZCateCell> QVPZCateCell::create() { return adopt(new QVPZCateCell()); }

// The identifier must be the one QVPZCateV dequeues with, or its cells would not be found for
// reuse.
QVPZCateCell::QVPZCateCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVPZCateCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    const double width = kit::screenWidth();
    const auto& content = contentView();

    imageV_ = ui::ImageView::create(ui::Rect(kSideMargin, 5, kPictureWidth, 70));
    imageV_->setName("imageV");
    imageV_->setContentMode(ui::ContentMode::ScaleToFill);
    content->addSubview(imageV_);

    // The title takes what the picture leaves: it starts at 15 + 106.67 + 5 = 126.67, so a
    // 320-point screen gives it 178.33 points.
    const double titleLeft = imageV_->frame().maxX() + 5;
    // Tall enough for the two lines it may wrap to, above the date.
    titleL_ = ui::Label::create(ui::Rect(titleLeft, 5, width - kSideMargin - titleLeft, kTitleHeight));
    titleL_->setName("titleL");
    titleL_->setFont(ui::Font::systemFontOfSize(15));
    titleL_->setTextColor(ui::Color::colorWithWhite(0.2, 1));
    titleL_->setTextAlignment(ui::TextAlignment::Left);
    titleL_->setNumberOfLines(2);
    titleL_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    content->addSubview(titleL_);

    dateL_ = ui::Label::create(ui::Rect(width - kSideMargin - 200, 60, 200, 15));
    dateL_->setName("dateL");
    dateL_->setFont(ui::Font::systemFontOfSize(15));
    dateL_->setTextColor(ui::Color::colorWithWhite(0.4, 1));
    dateL_->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(dateL_);

    auto line = ui::View::create(ui::Rect(0, kHeight - 0.5, width, 0.5));
    line->setName("line");
    line->setBackgroundColor(ui::Color::colorWithWhite(0.8, 1));
    content->addSubview(line);
}

// Missing fields are set as empty text, so a reused row doesn't keep the previous article's title
// or date.
void QVPZCateCell::setCellContent(const News& article) {
    sdk::setImageWithURL(imageV_, article.photo.value_or(""));
    titleL_->setText(article.title.value_or(""));
    dateL_->setText(article.date.value_or(""));
}
