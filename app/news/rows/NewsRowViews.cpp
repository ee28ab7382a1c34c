/*
 * Fills and places the parts of the news list rows for news items, adverts, subjects and channels.
 * A factory builds each view, and the didCreate() overrides then give it what stays the same for
 * its life, such as the placeholder picture. Later, image() reads the picture from the record the
 * row holds, and layoutSubviews() places the parts around it. Both may run with no record set, so
 * each record is checked before it is read. The big rows take their layout from layoutAsPicture()
 * and supply only a picture and a placeholder here.
 */
#include "app/news/rows/NewsRowViews.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/news/Advertising.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "platform/base/Text.h"

// ---- SingleRowHeightNewsView ----

std::shared_ptr<SingleRowHeightNewsView> SingleRowHeightNewsView::initWithFrame(const ui::Rect& frame) {
    return adopt(new SingleRowHeightNewsView(frame));
}

void SingleRowHeightNewsView::didCreate() {
    NewsPreview::didCreate();
    setDefaultImg(ui::Image::imageNamed(kPlaceholder));
}

// Null both when the row has no item and when the item has no picture; layoutSubviews() treats the
// two alike and gives the text the picture's room.
std::shared_ptr<ImageShow> SingleRowHeightNewsView::image() const { return news() ? news()->image_Image : nullptr; }

// Length is counted in UTF-16 units, not bytes, so Chinese text is not cut early. A text of 28
// units comes back whole; one of 29 becomes its first 28 and the dots, 31 in all.
std::string SingleRowHeightNewsView::shownDigest(const std::optional<std::string>& content) {
    const std::string text = content.value_or("");
    if (base::text::utf16Length(text) <= kDigestLength) return text;
    return base::text::substringToIndex(text, kDigestLength) + "...";
}

void SingleRowHeightNewsView::layoutSubviews() {
    NewsPreview::layoutSubviews();
    const ui::Rect area = bounds();
    const double width = area.size.width;
    const double height = area.size.height;

    // The read mark as the database holds it, asked at every layout, so an
    // item read from any screen turns grey when its row is laid out again.
    titleLbl()->setTextColor(news() && news()->isRead() ? ui::Color::grayColor() : ui::Color::blackColor());
    // Hidden first at each layout, so a mark shown for an earlier item does not stay; only an item
    // with both a picture and a video brings it back.
    videoImageView()->setHidden(true);

    double textLeft = 6;
    double textWidth = width - 20;
    // The picture spans 8 to 88 and the text starts 8 points after it. With bounds starting at 0
    // and a width of 320, the text is 222 wide beside a picture and 300 wide without one.
    if (image()) {
        imgView()->setFrame(ui::Rect(8, (height - 64) / 2, 80, 64));
        textLeft = 96;
        textWidth = width - (area.origin.x + 88) + 10 - 20;
        if (news() && !news()->videoIphoneURL.value_or("").empty()) {
            videoImageView()->setHidden(false);
            videoImageView()->setCenter(imgView()->center());
        }
    }

    const std::string digest = shownDigest(news() ? news()->content : std::nullopt);
    textLbl()->setText(digest);

    const double titleHeight = sizeWithlable(*titleLbl(), textWidth).height;
    titleLbl()->setFrame(ui::Rect(textLeft, 6, textWidth, titleHeight));

    // The digest takes the whole lines between the title and 6 points above
    // the row's bottom; the time sits at the row's foot.
    const double digestTop = titleHeight + 4 + 6;
    const double digestLine = singleLineHeightWithlable(*textLbl(), textWidth);
    // The cast drops a part line, so no line is shown cut through. With a height of 80, a title of
    // 20 and lines of 15, the digest starts at 30 and has 44 points, which gives 2 lines. The test
    // on digestLine avoids a division by zero.
    const int digestLines = digestLine > 0 ? static_cast<int>((height - 6 - digestTop) / digestLine) : 0;
    const ui::Size digestSize = string(digest, textLbl()->font(), textWidth, digestLines, textLbl()->lineBreakMode());
    textLbl()->setFrame(ui::Rect(textLeft, digestTop, digestSize.width, digestSize.height));

    bottomBtn()->setFrame(area);

    timeLab()->setTextAlignment(ui::TextAlignment::Right);
    // Placed from the screen's width, not the row's: the right edge is 10 points inside the
    // screen. The frame starts 12 points above the row's bottom and ends 2 above it.
    timeLab()->setFrame(ui::Rect(kit::screenWidth() - 10 - 150, height - 22 + 10, 150, 10));
}

// ---- BigNewsView ----

std::shared_ptr<BigNewsView> BigNewsView::initWithFrame(const ui::Rect& frame) { return adopt(new BigNewsView(frame)); }

void BigNewsView::didCreate() {
    NewsPreview::didCreate();
    setDefaultImg(ui::Image::imageNamed(kPlaceholder));
}

// Reads bigImage_Image, where the single-height row reads image_Image of the same kind of record.
std::shared_ptr<ImageShow> BigNewsView::image() const { return news() ? news()->bigImage_Image : nullptr; }

// ---- AdView, BigAdView ----

std::shared_ptr<AdView> AdView::initWithFrame(const ui::Rect& frame) { return adopt(new AdView(frame)); }

void AdView::didCreate() {
    NewsPreview::didCreate();
    setDefaultImg(ui::Image::imageNamed(kPlaceholder));
}

// BigAdView inherits this, along with the placeholder and the layout, so a change here reaches
// both advert rows.
std::shared_ptr<ImageShow> AdView::image() const { return ad() ? ad()->image : nullptr; }

std::shared_ptr<BigAdView> BigAdView::initWithFrame(const ui::Rect& frame) { return adopt(new BigAdView(frame)); }

// ---- SubjectView ----

std::shared_ptr<SubjectView> SubjectView::initWithFrame(const ui::Rect& frame) { return adopt(new SubjectView(frame)); }

// The inset line has to be made here, because layoutSubviews() uses it without a null check.
void SubjectView::didCreate() {
    NewsPreview::didCreate();
    setDefaultImg(ui::Image::imageNamed(kPlaceholder));
    titleLbl()->setFont(ui::Font::systemFontOfSize(15));
    insetLine_ = ui::ImageView::create();
    insetLine_->setName("insetLine");
    insetLine_->setImage(ui::Image::imageNamed(kSectionLineImage));
    addSubview(insetLine_);
}

std::shared_ptr<ImageShow> SubjectView::image() const { return subject() ? subject()->image_Image : nullptr; }

// Sizes are fixed for a row 70 points high: the picture fills that height and the line lies on its
// last point. On a 320-point screen the title beside a picture is 200 wide and ends 10 points from
// the right edge.
void SubjectView::layoutSubviews() {
    NewsPreview::layoutSubviews();
    const double screenWidth = kit::screenWidth();
    if (image()) {
        imgView()->setFrame(ui::Rect(0, 0, 100, 70));
        titleLbl()->setFrame(ui::Rect(110, 10, screenWidth - 110 - 10, 50));
    } else {
        titleLbl()->setFrame(ui::Rect(10, 10, 320, 50));
    }
    bottomBtn()->setFrame(bounds());
    insetLine_->setFrame(ui::Rect(10, 69, screenWidth - 20, 1));
}

// ---- BigSubjectView ----

std::shared_ptr<BigSubjectView> BigSubjectView::initWithFrame(const ui::Rect& frame) {
    return adopt(new BigSubjectView(frame));
}

void BigSubjectView::didCreate() {
    NewsPreview::didCreate();
    // This placeholder's name comes from the base class; the other rows here that set one declare
    // their own kPlaceholder.
    setDefaultImg(ui::Image::imageNamed(kTwoRowPlaceholder));
}

std::shared_ptr<ImageShow> BigSubjectView::image() const { return subject() ? subject()->bigImage_Image : nullptr; }

// ---- MoreChannelView ----

std::shared_ptr<MoreChannelView> MoreChannelView::initWithFrame(const ui::Rect& frame) {
    return adopt(new MoreChannelView(frame));
}

void MoreChannelView::layoutSubviews() {
    NewsPreview::layoutSubviews();
    titleLbl()->setFrame(ui::Rect(12, 0, 320, 39));
    bottomBtn()->setFrame(bounds());
}
