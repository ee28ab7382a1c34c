/*
 * Turns an attributed string and its media records into a scrollable column. The string and the
 * media have to be set before buildFrame, which measures the text, lays it out at its real height,
 * fills a new column view with media positions and then has it create the picture views.
 */
#include "app/news/screens/parsed_detail/QVNewsDetailView.h"

#include <cmath>

#include "app/news/models/QVModuleMedia.h"
#include "app/news/screens/parsed_detail/QVNewsDetailColumnView.h"

std::shared_ptr<QVNewsDetailView> QVNewsDetailView::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVNewsDetailView(frame));
}

void QVNewsDetailView::didCreate() {
    ui::ScrollView::didCreate();
    setBackgroundColor(ui::Color::whiteColor());
    // buildFrame reads this width back as the width of the final layout and replaces only the
    // height.
    setContentSize(ui::Size(frame().size.width, kMeasureHeight));
    setShowsVerticalScrollIndicator(true);
}

// Every subview goes, the previous column with it (the scroll indicators
// are drawn by the scroll view itself, not subviews).
void QVNewsDetailView::removeFrame() {
    const auto previous = subviews();
    for (const auto& subview : previous) subview->removeFromSuperview();
    columnView_.reset();
}

double QVNewsDetailView::getCTFrameHeight(const ui::TextFrame& frame) {
    if (frame.lines().empty()) return kMeasureHeight + kBottomMargin;
    const ui::TextFrameLine& last = frame.lines().back();
    // Line origins count up from the bottom of the measuring rectangle, so 10000 minus the last
    // baseline is the depth of the text. A baseline at 8500.6 with a descent of 4.3 gives 10020 -
    // 8500 + 4 = 1524.
    return kMeasureHeight + kBottomMargin - std::trunc(last.origin.y) + std::trunc(last.descent);
}

void QVNewsDetailView::buildFrame() {
    removeFrame();
    const ui::Framesetter framesetter(attrString_);
    const ui::TextFrame measured = framesetter.createFrame(ui::Rect(0, 0, kMeasureWidth, kMeasureHeight));
    const double height = getCTFrameHeight(measured);
    setContentSize(ui::Size(contentSize().width, height));

    const double width = contentSize().width;
    // The text is laid out again because origins depend on the rectangle's height; those from the
    // measuring pass would not fit the shorter column.
    auto frame = std::make_shared<ui::TextFrame>(framesetter.createFrame(ui::Rect(0, 0, width, height)));
    columnView_ = QVNewsDetailColumnView::initWithFrame(ui::Rect(0, 0, width, height));
    columnView_->setName("detailColumn");
    columnView_->setBackgroundColor(ui::Color::whiteColor());
    columnView_->setCtFrame(frame);
    addSubview(columnView_);
    // Entries go in first, since attachMediaViews builds its views from them. The column is new on
    // each build, so entries from an earlier one cannot linger.
    attachImagesWithFrame(*frame, *columnView_);
    columnView_->attachMediaViews();
}

// Each media record's placeholder character is looked up line by line; the
// rectangle spans the run's ascent and descent around the line's baseline.
void QVNewsDetailView::attachImagesWithFrame(const ui::TextFrame& frame, QVNewsDetailColumnView& column) const {
    for (const auto& media : medias_) {
        if (media->location < 0) continue;
        const auto location = static_cast<std::size_t>(media->location);
        for (const ui::TextFrameLine& line : frame.lines()) {
            const ui::TextRun* found = nullptr;
            // A run covers its start but not its end: location 40 with length 1 matches index 40
            // only.
            for (const ui::TextRun& run : line.runs) {
                if (run.location <= location && location < run.location + run.length) found = &run;
            }
            if (!found) continue;
            const double x = line.offsetForStringIndex(found->location) + line.origin.x;
            // The element order must match the column's kEntry constants, with the play URL last
            // because only videos have it.
            QVNewsDetailColumnView::MediaEntry entry{
                media->imgurl,
                ui::toString(ui::Rect(x, line.origin.y - found->descent, found->width, found->ascent + found->descent)),
                media->className()};
            if (auto* video = dynamic_cast<const QVModuleNewsVideo*>(media.get())) entry.push_back(video->playurl_ios);
            column.addMedia(std::move(entry));
            // One entry per record is enough. A record whose character is found in no line adds
            // none, so the column's indices need not equal those of medias_ here.
            break;
        }
    }
}
