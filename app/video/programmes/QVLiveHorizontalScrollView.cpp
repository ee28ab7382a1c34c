/*
 * Shows one channel's programmes as a strip of pages inside a table row, with page views kept only
 * around the current page. The row builds a new strip for each set of programmes, and the strip
 * picks its opening page by time of day. Opening and the end of a swipe both set the current
 * index, and a change of that index lays the pages out. Pages that are no longer near it go to a
 * reuse list and are refilled for the programmes that come near. Each page derives its flag and
 * play icon from its programme's start and end against the clock.
 */
#include "app/video/programmes/QVLiveHorizontalScrollView.h"

#include <algorithm>
#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The row's strip frame and the strip's content height both use this value, which leaves a strip
// in a row nothing to scroll vertically.
constexpr double kStripHeight = 70;

std::shared_ptr<ui::Label> pageLabel(const ui::Rect& frame, double size, const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    return label;
}

// The pattern has to stay the same as the one pageForTime parses with, since this text is handed
// to it when no time is given.
std::string nowAsTimeOfDay() { return fnd::DateFormatter("HH:mm:ss").stringFromDate(rt::now()); }

}  // namespace

// ---- a page ----

std::shared_ptr<QVZBLiveHorizontalItem> QVZBLiveHorizontalItem::initWithFrame(const ui::Rect& frame) {
    auto item = adopt(new QVZBLiveHorizontalItem(frame));
    item->setTag(kPageTag);
    return item;
}

void QVZBLiveHorizontalItem::didCreate() {
    QVLiveHorizontalItem::didCreate();
    const double width = bounds().size.width;
    const ui::Color grey = ui::Color::rgb255(128, 128, 128);
    lineImgView_ = ui::ImageView::create(ui::Rect(0, bounds().size.height - 1, width, 1));
    lineImgView_->setImage(ui::Image::imageNamed("titlebar_line"));
    addSubview(lineImgView_);
    imgView_ = ui::ImageView::create(ui::Rect(0, 0, 140, 70));
    imgView_->setImage(ui::Image::imageNamed("defaultList.png"));
    addSubview(imgView_);
    // The half-transparent band covers the lowest 16 points of the 70-high picture (54 to 70). It
    // is added after the picture because later subviews are drawn over earlier ones.
    channelNameLabel_ = pageLabel(ui::Rect(0, 54, 140, 16), 12, ui::Color::whiteColor());
    channelNameLabel_->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    channelNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(channelNameLabel_);
    titleLabel_ = pageLabel(ui::Rect(152, 6, width - 152, 16), 14, ui::Color::blackColor());
    addSubview(titleLabel_);
    timeLabel_ = pageLabel(ui::Rect(152, 28, 110, 14), 12, grey);
    addSubview(timeLabel_);
    dateLabel_ = pageLabel(ui::Rect(152, 48, 110, 14), 12, grey);
    addSubview(dateLabel_);
    flagImgView_ = ui::ImageView::create(ui::Rect(275, 0, 45, 30));
    addSubview(flagImgView_);
    playImgView_ = ui::ImageView::create(ui::Rect(width - 40, 28, 28, 28));
    playImgView_->setImage(ui::Image::imageNamed("icon_broadcast"));
    addSubview(playImgView_);
}

void QVZBLiveHorizontalItem::setIndex(long index) {
    index_ = index;
    ui::Rect frame = this->frame();
    // At a width of 320, index 2 lands at x = 640. The page needs its final width beforehand,
    // because the position is worked out only here.
    frame.origin.x = double(index) * frame.size.width;
    setFrame(frame);
}

std::int64_t QVZBLiveHorizontalItem::statusAt(const QVLiveModelProgram& program, base::Date now) {
    // A missing start rules out upcoming and a missing end rules out past, so a programme with
    // neither counts as on air. Both ends are inclusive: for 10:00 to 11:00, exactly 11:00 is
    // still on air.
    const auto start = program.fullStartDate();
    if (start && now < *start) return kUpcoming;
    const auto end = program.fullEndDate();
    if (end && *end < now) return kPast;
    return kOnAir;
}

// Sets every text, empty where the programme has no value, so that a recycled page keeps nothing
// of its former programme. The status is worked out once from the clock at this moment and does
// not follow the time by itself.
void QVZBLiveHorizontalItem::resetProgram(const QVLiveModelProgram& program) {
    program_ = program;
    sdk::setImageWithURL(imgView_, program.imgSrc.value_or(""), ui::Image::imageNamed("defaultList.png"));
    channelNameLabel_->setText(program.channelName.value_or(""));
    titleLabel_->setText(program.title.value_or(""));
    timeLabel_->setText(program.timeRange(" - "));
    dateLabel_->setText(program.shownStartDate().value_or(""));
    setStatus(statusAt(program, rt::now()));
}

void QVZBLiveHorizontalItem::setStatus(std::int64_t status) {
    status_ = status;
    const bool upcoming = status == kUpcoming;
    // Visibility is set for every status, not just for upcoming, because a recycled page may have
    // been hidden by its former programme.
    flagImgView_->setHidden(upcoming);
    playImgView_->setHidden(upcoming);
    if (!upcoming) {
        flagImgView_->setImage(ui::Image::imageNamed(status == kOnAir ? "programLive.png" : "programReview.png"));
    }
}

// ---- the strip ----

std::shared_ptr<QVLiveHorizontalScrollView> QVLiveHorizontalScrollView::initWithFrame(
    const ui::Rect& frame, Programs programArray, std::optional<std::string> currentTime) {
    auto strip = adopt(new QVLiveHorizontalScrollView(frame, std::move(programArray)));
    const double width = frame.size.width;
    // The count comes from the strip's own array because the parameter has already been moved
    // from. Five programmes at a width of 320 give 1600 of content.
    strip->setContentSize(ui::Size(width * double(strip->programArray_.size()), kStripHeight));
    strip->setPagingEnabled(true);
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    // The strip is its own delegate, which is how it learns that a swipe has come to rest. The
    // pointer is weak so that the strip does not own itself, and it can only be made once the
    // shared owner exists.
    strip->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(strip));
    strip->setCurrentProgramWithTime(currentTime ? currentTime : std::optional<std::string>(nowAsTimeOfDay()));
    return strip;
}

long QVLiveHorizontalScrollView::pageForTime(const Programs& programs, const std::string& time) {
    const fnd::DateFormatter timeOfDay("HH:mm:ss");
    const auto at = timeOfDay.dateFromString(time);
    // A time that does not parse opens the first page, the same result as when no programme
    // matches.
    if (!at) return 0;
    for (std::size_t page = 0; page < programs.size(); ++page) {
        const auto start = timeOfDay.dateFromString(programs[page].startTime.value_or(""));
        const auto end = timeOfDay.dateFromString(programs[page].endTime.value_or(""));
        // Where two programmes meet, the earlier page wins: at 10:00:00, with 09:00:00 to 10:00:00
        // followed by 10:00:00 to 11:00:00, the result is page 0. A programme whose start or end
        // does not parse is passed over.
        if (start && end && !(*at < *start) && !(*end < *at)) return long(page);
    }
    return 0;
}

void QVLiveHorizontalScrollView::setCurrentProgramWithTime(const std::optional<std::string>& time) {
    const long page = pageForTime(programArray_, time.value_or(nowAsTimeOfDay()));
    // A page index is never -1, so setCurrentIndex sees a change and lays the pages out. Without
    // this, a new strip opening on page 0 would return early, as its index already starts at 0,
    // and stay blank.
    currentIndex_ = -1;
    setCurrentIndex(page);
    setContentOffset(ui::Point(double(page) * bounds().size.width, 0));
}

// Does not scroll; the caller looks after the offset. The index must be a valid position in a
// non-empty programme list, because layoutPages uses it directly to look up the programme.
void QVLiveHorizontalScrollView::setCurrentIndex(long index) {
    if (index == currentIndex_) return;
    currentIndex_ = index;
    observeValueForKeyPath("currentIndex");
}

void QVLiveHorizontalScrollView::observeValueForKeyPath(std::string_view keyPath) {
    if (keyPath == "currentIndex") layoutPages();
}

void QVLiveHorizontalScrollView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    // The test is made afresh for each event, so a touch that began with the superview can
    // continue in the strip once dragging starts. The four touch methods share this test and
    // should change together.
    if (auto parent = superview(); parent && !isDragging()) {
        parent->touchesBegan(touches, event);
        return;
    }
    ui::ScrollView::touchesBegan(touches, event);
}

void QVLiveHorizontalScrollView::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    if (auto parent = superview(); parent && !isDragging()) {
        parent->touchesMoved(touches, event);
        return;
    }
    ui::ScrollView::touchesMoved(touches, event);
}

void QVLiveHorizontalScrollView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (auto parent = superview(); parent && !isDragging()) {
        parent->touchesEnded(touches, event);
        return;
    }
    ui::ScrollView::touchesEnded(touches, event);
}

void QVLiveHorizontalScrollView::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    if (auto parent = superview(); parent && !isDragging()) {
        parent->touchesCancelled(touches, event);
        return;
    }
    ui::ScrollView::touchesCancelled(touches, event);
}

std::vector<std::shared_ptr<QVZBLiveHorizontalItem>> QVLiveHorizontalScrollView::pageViews() const {
    std::vector<std::shared_ptr<QVZBLiveHorizontalItem>> pages;
    for (const auto& subview : subviews()) {
        auto page = std::dynamic_pointer_cast<QVZBLiveHorizontalItem>(subview);
        // The type and the tag together pick out the pages from whatever else the scroll view
        // holds as subviews.
        if (page && page->tag() == QVZBLiveHorizontalItem::kPageTag) pages.push_back(page);
    }
    // Subviews come in the order they were added, not in page order: opening on page 3 adds 3,
    // then 2, then 4.
    std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a->index() < b->index(); });
    return pages;
}

void QVLiveHorizontalScrollView::layoutPages() {
    if (programArray_.empty()) return;
    const long last = long(programArray_.size()) - 1;
    std::vector<long> needed{currentIndex_};
    if (currentIndex_ > 0) needed.push_back(currentIndex_ - 1);
    if (currentIndex_ < last) needed.push_back(currentIndex_ + 1);

    // Going from page 3 to page 4 of ten, the strip holds 2, 3 and 4 and needs 3, 4 and 5. Pages 3
    // and 4 stay untouched, status included, and 2 goes to the reuse list. The loop runs over a
    // separate list, so removing subviews does not disturb it.
    for (const auto& page : pageViews()) {
        auto kept = std::find(needed.begin(), needed.end(), page->index());
        if (kept != needed.end()) {
            needed.erase(kept);
        } else {
            reuseItemViewArray_.push_back(page);
            page->removeFromSuperview();
        }
    }
    // What is left in the list has no view yet; in the example that is page 5, which takes over
    // the view of page 2. A new view is made only when the reuse list is empty.
    for (long index : needed) {
        std::shared_ptr<QVZBLiveHorizontalItem> page;
        if (!reuseItemViewArray_.empty()) {
            page = reuseItemViewArray_.back();
            reuseItemViewArray_.pop_back();
        } else {
            page = QVZBLiveHorizontalItem::initWithFrame(ui::Rect(ui::Point(0, 0), bounds().size));
        }
        page->setIndex(index);
        page->resetProgram(programArray_[std::size_t(index)]);
        addSubview(page);
    }
}

void QVLiveHorizontalScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    const double width = bounds().size.width;
    if (width <= 0 || programArray_.empty()) return;
    const long last = long(programArray_.size()) - 1;
    // At a width of 320, an offset of 650 gives page 2. The clamp keeps an offset outside the
    // content, such as -10, on an existing page.
    const long page = std::clamp(long(std::floor(contentOffset().x / width)), 0L, last);
    setCurrentIndex(page);
}

// ---- the row ----

std::shared_ptr<QVZBLiveTableViewCell> QVZBLiveTableViewCell::create() {
    return adopt(new QVZBLiveTableViewCell());
}

QVZBLiveTableViewCell::QVZBLiveTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "QVZBLiveTableViewCell") {}

void QVZBLiveTableViewCell::setProgramArray(const QVLiveHorizontalScrollView::Programs& programs,
                                            const std::optional<std::string>& currentTime) {
    programArray_ = programs;
    setSelectionStyle(ui::CellSelectionStyle::None);
    // The old strip has to leave the content view first, or a row filled a second time would hold
    // two strips on top of each other.
    if (scrollView_) scrollView_->removeFromSuperview();
    scrollView_ = QVLiveHorizontalScrollView::initWithFrame(ui::Rect(0, 0, kit::screenWidth(), kStripHeight), programs,
                                                            currentTime);
    contentView()->addSubview(scrollView_);
}

void QVZBLiveTableViewCell::setCurrentProgramWithTime(const std::string& time) {
    // Before the first setProgramArray there is no strip, and the call does nothing.
    if (scrollView_) scrollView_->setCurrentProgramWithTime(time);
}

// Reads the live offset rather than the strip's current index, so the result can change during a
// swipe: 500 at a width of 320 gives 1. Without a strip or a width it is 0.
long QVZBLiveTableViewCell::getCurrentProgramIndex() const {
    if (!scrollView_) return 0;
    const double width = scrollView_->bounds().size.width;
    return width > 0 ? long(std::floor(scrollView_->contentOffset().x / width)) : 0;
}
