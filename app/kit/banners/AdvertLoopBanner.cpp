/*
 * Keeps an endless ring of adverts moving on a three-page scroll view. A timer move or a user's
 * swipe ends in settle, which steps the index, updates the dot, has the subclass refill the slots
 * and returns to the middle page. isTimeUp_ tells the two kinds of move apart, so that only a
 * swipe delays the timer. The list should be set before the timer and the page control, since both
 * read its count when they are set up.
 */
#include "app/kit/banners/AdvertLoopBanner.h"

#include "app/kit/banners/BannerSupport.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/controls/SmallControls.h"

AdvertLoopBanner::~AdvertLoopBanner() {
    if (moveTime_) moveTime_->invalidate();
}

void AdvertLoopBanner::didCreate() {
    ui::ScrollView::didCreate();
    const ui::Rect b = bounds();
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setPagingEnabled(true);
    setContentSize({b.size.width * 3, b.size.height});
    // With a width of 320 the content is 960 wide and the banner rests at 320, leaving one page to
    // reach on either side.
    setContentOffset({b.size.width, 0});
    setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<AdvertLoopBanner>()));
}

std::size_t AdvertLoopBanner::advertCount() const {
    const base::Array* list = imageNameArray_.asArray();
    return list ? list->size() : 0;
}

const base::Value& AdvertLoopBanner::advertAt(std::size_t index) const {
    const base::Value* advert = imageNameArray_.at(index);
    return advert ? *advert : base::Value::null();
}

void AdvertLoopBanner::setImageNameArray(base::Value list) {
    imageNameArray_ = std::move(list);
    // An empty list leaves the slots, the index and a running timer as they were.
    if (advertCount() == 0) return;
    fillFirst();
}

void AdvertLoopBanner::setRunTimeScroller(std::int32_t seconds) {
    runTime_ = seconds;
    // The old timer goes first, even when no new one follows, so two never drive the banner at
    // once.
    closeRunTime();
    // A negative interval would make the platform timer fire continuously.
    if (seconds > 0 && rotatesWithCount(advertCount())) {
        std::weak_ptr<AdvertLoopBanner> weak = sharedFromThis<AdvertLoopBanner>();
        moveTime_ = rt::Timer::scheduledTimer(
            seconds, rt::Repeats::Yes,
            base::guard(weak, [](AdvertLoopBanner& self, rt::Timer&) { self.animalMoveImage(); }));
    }
    isTimeUp_ = false;
}

void AdvertLoopBanner::closeRunTime() {
    if (moveTime_) moveTime_->invalidate();
    moveTime_.reset();
}

void AdvertLoopBanner::animalMoveImage() {
    setContentOffset({bounds().size.width * 2, 0}, ui::Animated::Yes);
    isTimeUp_ = true;
    std::weak_ptr<AdvertLoopBanner> weak = sharedFromThis<AdvertLoopBanner>();
    // An animated offset change does not end in a deceleration callback, so this one-shot timer
    // supplies the settle step. It has to outlast the slide: settle does nothing unless the offset
    // is exactly on an outer page.
    rt::Timer::scheduledTimer(kSettleDelay, rt::Repeats::No,
                              base::guard(weak, [](AdvertLoopBanner& self, rt::Timer&) {
                                  self.scrollViewDidEndDecelerating(self);
                              }));
}

void AdvertLoopBanner::scrollViewDidEndDecelerating(ui::ScrollView&) { settle(); }

void AdvertLoopBanner::settle() {
    const double w = bounds().size.width;
    const double x = contentOffset().x;
    // At zero width both edge tests below would hold at offset 0.
    if (w <= 0) return;
    const bool back = x == 0;
    const bool forward = x == 2 * w;
    // A swipe that came back to the middle, or a move still on its way.
    if (!back && !forward) return;
    if (advertCount() > 0) {
        // The index must move first, since the dot and the refill follow it. The refill comes
        // before the jump to the middle, so the centre slot is ready when it comes into view.
        if (back) stepBack();
        else stepForward();
        syncPageControl();
        refill();
    }
    setContentOffset({w, 0});
    // After the user's own swipe the next automatic move waits a full interval.
    if (!isTimeUp_ && moveTime_ && moveTime_->isValid()) moveTime_->setFireDate(rt::now() + runTime_);
    isTimeUp_ = false;
}

void AdvertLoopBanner::stepBack() {
    const std::uint64_t count = advertCount();
    // Adding the count before subtracting keeps the unsigned value from wrapping: index 0 of 4
    // gives (0 + 4 - 1) % 4 = 3. The inner modulo brings in an index left from a longer list: 6
    // becomes 2, then 1.
    index_ = (index_ % count + count - 1) % count;
}

// Needs a non-empty list, which settle checks before calling.
void AdvertLoopBanner::stepForward() { index_ = (index_ + 1) % advertCount(); }

void AdvertLoopBanner::syncPageControl() {
    const std::size_t count = advertCount();
    if (pageControl_ && count > 0) pageControl_->setCurrentPage(static_cast<long>(index_ % count));
}

void AdvertLoopBanner::setPageControlShowStyle(std::uint32_t style) {
    // The number of dots is fixed here from the current list; style 0 returns nothing and leaves
    // an existing control in place.
    auto control = banner_support::makePageControl(style, static_cast<long>(advertCount()), bounds());
    if (!control) return;
    // Each call makes a new control; one made before stays where it was put.
    pageControl_ = std::move(control);
    syncPageControl();
    schedulePageControlPlacement();
}

void AdvertLoopBanner::schedulePageControlPlacement() {
    std::weak_ptr<AdvertLoopBanner> weak = sharedFromThis<AdvertLoopBanner>();
    rt::Timer::scheduledTimer(kPageControlDelay, rt::Repeats::No,
                              base::guard(weak, [](AdvertLoopBanner& self, rt::Timer&) { self.addPageControl(); }));
}

void AdvertLoopBanner::addPageControl() {
    // The superview is looked up when the delay ends, so the banner may be added to its parent
    // just after the style is set. With no parent by then, the control is not shown.
    auto parent = superview();
    if (parent && pageControl_) parent->addSubview(pageControl_);
}

std::string AdvertLoopBanner::getImageUrl_Currentpage(std::int32_t index) const {
    if (index < 0) return {};
    return banner_support::firstImageAddress(advertAt(static_cast<std::size_t>(index)));
}
