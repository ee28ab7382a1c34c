/*
 * Builds a table row with a title, three equal pictures and a bottom hairline, then fills it from
 * a news item. All frames are worked out once in didCreate() from the screen's width, and
 * setCellContent() changes only the text and pictures. It can therefore be called again for each
 * item a reused cell shows, but not before didCreate() has made the parts.
 */
#include "app/news/rows/QVMorePicTableViewCell.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/news/News.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr long kAlignLeft = 0;
// With the title from 10 to 25 and a gap of 10, the pictures run from 35 to 95, which leaves room
// for the hairline in a row of kHeight. A taller picture needs a larger kHeight.
constexpr double kPictureHeight = 60;
// Between two pictures; the outer margins are half of it.
constexpr double kPictureGap = 30;
constexpr double kMargin = 15;

}  // namespace

std::shared_ptr<QVMorePicTableViewCell> QVMorePicTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                              std::string reuseIdentifier) {
    return adopt(new QVMorePicTableViewCell(style, std::move(reuseIdentifier)));
}

std::shared_ptr<QVMorePicTableViewCell> QVMorePicTableViewCell::create(ui::TableViewCellStyle style,
                                                                       std::string reuseIdentifier) {
    return initWithStyle(style, std::move(reuseIdentifier));
}

void QVMorePicTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = kit::screenWidth();
    titleL_ = KTGeneralControl::createLabel(ui::Rect(kMargin, 10, width - 2 * kMargin, 15), 16, kAlignLeft,
                                            ui::Color::colorWithWhite(0.2, 1));
    titleL_->setName("titleL");
    titleL_->setText("");
    contentView()->addSubview(titleL_);

    // Two margins and two gaps come off the width and the rest is shared by three. A 320-point
    // screen gives 230 / 3, about 76.7 each, and the third picture ends at 305, the right margin.
    const double pictureWidth = (width - 2 * kMargin - 2 * kPictureGap) / 3;
    const double top = titleL_->frame().maxY() + 10;
    pic1_ = makePicture("pic1", kMargin, top, pictureWidth);
    pic2_ = makePicture("pic2", pic1_->frame().maxX() + kPictureGap, top, pictureWidth);
    pic3_ = makePicture("pic3", pic2_->frame().maxX() + kPictureGap, top, pictureWidth);

    // Its place depends on kHeight, so a table that gives the row another height will not have the
    // line at the bottom edge.
    auto hairline = KTGeneralControl::createView(ui::Rect(0, kHeight - 0.5, width, 0.5));
    hairline->setName("hairline");
    hairline->setBackgroundColor(ui::Color::colorWithWhite(0.8, 1));
    contentView()->addSubview(hairline);
}

std::shared_ptr<ui::ImageView> QVMorePicTableViewCell::makePicture(const std::string& name, double x, double y,
                                                                   double width) {
    auto picture = KTGeneralControl::createImageView(ui::Rect(x, y, width, kPictureHeight), kPlaceholder);
    picture->setName(name);
    contentView()->addSubview(picture);
    return picture;
}

// Missing values are passed on as empty text instead of being skipped, so the title of the item
// shown before cannot remain in a reused cell, and all three pictures get a new request.
void QVMorePicTableViewCell::setCellContent(const News& news) {
    titleL_->setText(news.title.value_or(""));
    const auto placeholder = ui::Image::imageNamed(kPlaceholder);
    sdk::setImageWithURL(pic1_, news.photo.value_or(""), placeholder);
    sdk::setImageWithURL(pic2_, news.photo1.value_or(""), placeholder);
    sdk::setImageWithURL(pic3_, news.photo2.value_or(""), placeholder);
}
