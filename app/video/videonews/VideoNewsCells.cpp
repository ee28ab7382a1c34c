/*
 * Builds and fills two kinds of table row for video items, both in code. A builder registered
 * under the interface file's name returns one new row, didCreate lays out its subviews, and
 * setUpCellWithVideoNews writes one item into them. Filling needs the labels and picture view that
 * didCreate makes. Since a row may be reused, filling overwrites what the previous item left, with
 * an empty text where the new item has no value.
 */
#include "app/video/videonews/VideoNewsCells.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/video/VideoNews.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The label comes back without a superview, so the caller must add it. The name matches the member
// that holds it.
std::shared_ptr<ui::Label> cellLabel(const char* name, const ui::Rect& frame, double size, const ui::Color& color,
                                     bool bold = false) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}

// The line is placed by its lower edge: for y = 100 it covers 99.5 to 100, the last half point
// inside the row. Its width is the screen's at the moment the row is built.
std::shared_ptr<ui::View> bottomLine(double y) {
    auto line = ui::View::create(ui::Rect(0, y - 0.5, kit::screenWidth(), 0.5));
    line->setBackgroundColor(ui::Color::rgb255(220, 220, 220));
    return line;
}

}  // namespace

// ---- QVVideoNewsListCell ----

QVVideoNewsListCell::QVVideoNewsListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<QVVideoNewsListCell> QVVideoNewsListCell::create() { return adopt(new QVVideoNewsListCell()); }

void QVVideoNewsListCell::registerInterfaceFileIfNeeded() {
    // A builder already held under this name stays in place, so repeated calls add nothing.
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
}

void QVVideoNewsListCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double w = kit::screenWidth();
    setBackgroundColor(ui::Color::grey255(248));
    contentView()->setBackgroundColor(ui::Color::grey255(248));
    // The picture covers x 10 to 111 and y 12 to 88. The duration label (61 + 50 = 111, 70 + 18 =
    // 88) ends at the same corner and is added later, so it lies over the picture.
    imgView_ = ui::ImageView::create(ui::Rect(10, 12, 101, 76));
    imgView_->setName("imgView");
    imgView_->setClipsToBounds(true);
    contentView()->addSubview(imgView_);
    darutionLabel_ = cellLabel("darutionLabel", ui::Rect(61, 70, 50, 18), 11, ui::Color::whiteColor());
    darutionLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(darutionLabel_);
    // The text column starts 10 points right of the picture and ends 10 points before the screen's
    // edge: 121 + (w - 131) = w - 10.
    titleLabel_ = cellLabel("titleLabel", ui::Rect(121, 10, w - 131, 22), 16, ui::Color::rgb255(51, 51, 51));
    contentView()->addSubview(titleLabel_);
    contentLabel_ = cellLabel("contentLabel", ui::Rect(121, 34, w - 131, 36), 13, ui::Color::rgb255(128, 128, 128));
    contentLabel_->setNumberOfLines(2);
    contentView()->addSubview(contentLabel_);
    dateLabel_ = cellLabel("dateLabel", ui::Rect(121, 72, w - 131, 16), 11, ui::Color::rgb255(160, 160, 160));
    contentView()->addSubview(dateLabel_);
    contentView()->addSubview(bottomLine(kRowHeight));
}

void QVVideoNewsListCell::setUpCellWithVideoNews(const VideoNews& news) {
    titleLabel_->setText(news.title.value_or(""));
    contentLabel_->setText(news.content.value_or(""));
    dateLabel_->setText(news.date.value_or(""));
    const std::string duration = news.vedioTimeSP.value_or("");
    darutionLabel_->setText(duration);
    darutionLabel_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    // Without a duration the label is hidden, as its half-black background would otherwise show as
    // an empty box on the picture. Setting the flag both ways brings the badge back on a reused
    // row.
    darutionLabel_->setHidden(duration.empty());
    sdk::setImageWithURL(imgView_, news.imageIphoneVertical.value_or(""), ui::Image::imageNamed(kPlaceholder));
    setNeedsLayout();
    setNeedsDisplay();
}

// ---- VideoNewsSearchViewCell ----

VideoNewsSearchViewCell::VideoNewsSearchViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<VideoNewsSearchViewCell> VideoNewsSearchViewCell::create() {
    return adopt(new VideoNewsSearchViewCell());
}

void VideoNewsSearchViewCell::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
}

void VideoNewsSearchViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double w = kit::screenWidth();
    // The picture ends at x 90 and the texts start at 100, running to w - 10. It spans y 10 to 70,
    // which leaves 10 points above and below in the 80-point row.
    newsImageView_ = ui::ImageView::create(ui::Rect(10, 10, 80, 60));
    newsImageView_->setName("newsImageView");
    newsImageView_->setClipsToBounds(true);
    contentView()->addSubview(newsImageView_);
    titleLabel_ = cellLabel("titleLabel", ui::Rect(100, 8, w - 110, 20), 15, ui::Color::rgb255(51, 51, 51));
    contentView()->addSubview(titleLabel_);
    summeryLabel_ = cellLabel("summeryLabel", ui::Rect(100, 30, w - 110, 20), 13, ui::Color::rgb255(128, 128, 128));
    contentView()->addSubview(summeryLabel_);
    timeLabel_ = cellLabel("timeLabel", ui::Rect(100, 54, w - 110, 16), 11, ui::Color::rgb255(160, 160, 160));
    contentView()->addSubview(timeLabel_);
    contentView()->addSubview(bottomLine(kRowHeight));
}

void VideoNewsSearchViewCell::setUpCellWithVideoNews(const VideoNews& news) {
    // The placeholder goes along with the request, and an item without an address passes an empty
    // one instead of skipping the call, so the picture view is addressed for each item.
    sdk::setImageWithURL(newsImageView_, news.src.value_or(""), ui::Image::imageNamed(kPlaceholder));
    titleLabel_->setText(news.title.value_or(""));
    summeryLabel_->setText(news.summary.value_or(""));
    timeLabel_->setText(news.modifiedDate.value_or(""));
}
