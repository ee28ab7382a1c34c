/*
 * Lays out one list row and two thread entries on top of the views that NewsPreview provides. The
 * row measures its title afresh on each layout. The entries work in two steps: getSize measures
 * the heading and text and stores their heights, and layoutSubviews places the labels from the
 * stored heights. So a caller fills an entry, calls getSize and then sets the frame; before
 * getSize both heights are 0.
 */
#include "app/settings/notices/PrivateViews.h"

#include "app/news/rows/PrivateRecords.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <tuple>
#include <utility>

namespace {

constexpr double kDotSize = 11;
constexpr double kTitleTop = 18;
constexpr double kEntryWidth = 320;
constexpr double kMyEntryWidth = 300;

ui::Color headingColour() { return ui::Color::rgb255(189, 20, 171); }
ui::Color entryTextColour() { return ui::Color::rgb255(77, 78, 79); }

// The entries' fonts and colours, and text that wraps. The base's separator
// at y 69 would stick out of entries shorter than that, so it is hidden.
void styleEntry(NewsPreview& entry) {
    entry.sectionLine()->setHidden(true);
    entry.titleLbl()->setTextColor(headingColour());
    // Zero lines means no limit, so a long heading wraps instead of being cut.
    entry.titleLbl()->setNumberOfLines(0);
    entry.textLbl()->setFont(ui::Font::systemFontOfSize(13));
    entry.textLbl()->setTextColor(entryTextColour());
    entry.textLbl()->setHidden(false);
}

// The heading's height (all its lines) and the text's, at `width`; the
// text's line count follows from it.
std::pair<double, double> measureEntry(NewsPreview& entry, double width) {
    const double title = NewsPreview::sizeWithlable(*entry.titleLbl(), width).height;
    const double text = NewsPreview::sizeByLable(*entry.textLbl(), width).height;
    // The label has to allow as many lines as the text fills at this width, or the text would be
    // cut short of the measured height.
    entry.textLbl()->setNumberOfLines(static_cast<int>(NewsPreview::maxLine(*entry.textLbl(), width)));
    return {title, text};
}

}  // namespace

// ---- PrivateView ----

std::shared_ptr<PrivateView> PrivateView::create(const ui::Rect& frame) { return adopt(new PrivateView(frame)); }

void PrivateView::didCreate() {
    // The base comes first, as the lines below change views that it provides.
    NewsPreview::didCreate();
    // The base's separator at y 69 would lie below this 55-point row.
    sectionLine()->setHidden(true);
    // The row's own two title lines, a long title cut at the tail.
    titleLbl()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    imgView()->setImage(ui::Image::imageNamed(kDotImage));
    imgView()->setContentMode(ui::ContentMode::ScaleToFill);
}

void PrivateView::layoutSubviews() {
    NewsPreview::layoutSubviews();
    const double width = bounds().size.width;
    // A row without a record counts as read and shows no dot.
    const bool unread = privateInfo() && privateInfo()->status == "0";
    imgView()->setHidden(!unread);
    // Centred vertically: in a row 55 high the 11-point dot starts at y 22.
    imgView()->setFrame(ui::Rect(10, (bounds().size.height - kDotSize) / 2, kDotSize, kDotSize));
    const double left = unread ? 31 : 10;
    // At width 320 an unread title runs from 31 to 276, a read one from 10 to 305. The dot ends at
    // 21, which leaves 10 points before the title.
    const double titleWidth = width - (unread ? 75 : 25);
    const double height = NewsPreview::sizeWithlable(*titleLbl(), titleWidth).height;
    titleLbl()->setFrame(ui::Rect(left, kTitleTop, titleWidth, height));
}

// ---- PrivateNewCommentView ----

std::shared_ptr<PrivateNewCommentView> PrivateNewCommentView::create(const ui::Rect& frame) {
    return adopt(new PrivateNewCommentView(frame));
}

void PrivateNewCommentView::didCreate() {
    NewsPreview::didCreate();
    styleEntry(*this);
}

ui::Size PrivateNewCommentView::getSize() {
    // Needs the view's final width and its texts already set. A heading of 16 and a text of 32
    // give 16 + 5 + 32 + 10 = 63.
    std::tie(titleHeight_, textHeight_) = measureEntry(*this, bounds().size.width - 10);
    return ui::Size(kEntryWidth, titleHeight_ + 5 + textHeight_ + 10);
}

void PrivateNewCommentView::layoutSubviews() {
    NewsPreview::layoutSubviews();
    const double width = bounds().size.width - 20;
    titleLbl()->setFrame(ui::Rect(10, 5, width, titleHeight_));
    textLbl()->setFrame(ui::Rect(10, 5 + titleHeight_ + 4, width, textHeight_));
    // Repeats the size from getSize and puts the entry at its parent's origin, so this type suits
    // only the top place of a thread.
    setFrame(ui::Rect(0, 0, kEntryWidth, titleHeight_ + 5 + textHeight_ + 10));
}

// ---- PrivateMyCommentView ----

std::shared_ptr<PrivateMyCommentView> PrivateMyCommentView::create(const ui::Rect& frame) {
    return adopt(new PrivateMyCommentView(frame));
}

void PrivateMyCommentView::didCreate() {
    NewsPreview::didCreate();
    styleEntry(*this);
}

ui::Size PrivateMyCommentView::getSize() {
    // At width 300 both labels are measured at 285, the width layoutSubviews gives them. A heading
    // of 16 and a text of 32 give a height of 78.
    std::tie(titleHeight_, textHeight_) = measureEntry(*this, bounds().size.width - 15);
    return ui::Size(kMyEntryWidth, titleHeight_ + 15 + textHeight_ + 15);
}

void PrivateMyCommentView::layoutSubviews() {
    NewsPreview::layoutSubviews();
    const double width = bounds().size.width - 15;
    titleLbl()->setFrame(ui::Rect(10, 15, width, titleHeight_));
    // The text follows the heading without a gap: with those numbers the heading takes 15 to 31
    // and the text 31 to 63, leaving 15 below.
    textLbl()->setFrame(ui::Rect(10, titleHeight_ + 15, width, textHeight_));
    const ui::Rect current = bounds();
    // Sets the bounds and not the frame, because these entries lie at different heights in the
    // thread and a fixed origin would pile them up.
    setBounds(ui::Rect(current.origin.x, current.origin.y, kMyEntryWidth, titleHeight_ + 15 + textHeight_ + 15));
}
