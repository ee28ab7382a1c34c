/*
 * Keeps three side-by-side slots filled from the advert list, so that the centre one shows the
 * current advert and its neighbours stand ready on both sides. didCreate builds the slots once;
 * after that fillFirst and refill only hand them new records, the first from the start of the
 * list, the second around index(). A tap travels from a slot to clickImageOpration and on to
 * delegateOne, if that object still exists.
 */
#include "app/kit/banners/QV_LoopScrollerView.h"

#include "app/network/NullSafe.h"
#include "platform/ui/controls/SmallControls.h"

std::shared_ptr<QV_LoopScrollerView> QV_LoopScrollerView::initWithFrame(const ui::Rect& frame) {
    return adopt(new QV_LoopScrollerView(frame));
}

void QV_LoopScrollerView::didCreate() {
    AdvertLoopBanner::didCreate();
    const double w = bounds().size.width;
    left_ = makeItem(0, 0);
    center_ = makeItem(w, 1);
    right_ = makeItem(2 * w, 0);
    left_->setName("leftDisplayView");
    center_->setName("centerDisplayView");
    right_->setName("rightDisplayView");
}

std::shared_ptr<QV_LoopView> QV_LoopScrollerView::makeItem(double x, std::uint32_t clickType) {
    const ui::Size size = bounds().size;
    auto item = QV_LoopView::initWithFrame({x, 0, size.width, size.height});
    // The slot gets only a weak pointer back: this view owns its slots, and a strong one would
    // keep both alive for good.
    item->setLoopDelegate(std::weak_ptr<QV_LoopViewDelegate>(sharedFromThis<QV_LoopScrollerView>()));
    item->setConfigurationWSDisplayTitle(0, clickType);
    addSubview(item);
    return item;
}

void QV_LoopScrollerView::fillFirst() {
    const std::size_t count = advertCount();
    if (count == 1) {
        left_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(0)));
        center_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(0)));
        right_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(0)));
        setScrollEnabled(false);
        return;
    }
    // The last advert stands left of the first, which closes the ring: 4 adverts give 3, 0, 1, and
    // 2 adverts give 1, 0, 1.
    left_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(count - 1)));
    center_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(0)));
    right_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(1)));
    setScrollEnabled(true);
}

void QV_LoopScrollerView::refill() {
    const std::size_t count = advertCount();
    if (count < 2) {
        left_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(0)));
        center_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(0)));
        right_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(0)));
        return;
    }
    const std::size_t current = index() % count;
    // Adding count before taking 1 away keeps the unsigned sum from wrapping: with 5 adverts and
    // current 0, left is (0 + 5 - 1) % 5 = 4 and right is 1.
    left_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt((current + count - 1) % count)));
    center_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt(current)));
    right_->setLoopViewWithDictionary(dictionaryOrEmpty(advertAt((current + 1) % count)));
}

void QV_LoopScrollerView::setScrollConfiguration() {
    setIndex(0);
    if (auto control = pageControl()) {
        control->setNumberOfPages(static_cast<long>(advertCount()));
        control->setCurrentPage(0);
        control->setUserInteractionEnabled(false);
    }
}

void QV_LoopScrollerView::hiddenLoopScroller(bool hidden) {
    setHidden(hidden);
    if (auto control = pageControl()) control->setHidden(hidden);
    if (hidden) closeRunTime();
}

void QV_LoopScrollerView::clickImageOpration(const base::Dictionary& advert) {
    if (auto d = delegateOne()) d->toPushNextPage_one(advert);
}
