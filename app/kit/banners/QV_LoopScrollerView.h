#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/banners/AdvertLoopBanner.h"
#include "app/kit/banners/QV_LoopView.h"

// Where the home banner hands a tapped advert: the feature dispatcher.
class QV_LoopScrollerDelegate {
public:
    virtual ~QV_LoopScrollerDelegate() = default;
    virtual void toPushNextPage_one(const base::Dictionary& advert) = 0;
};

// The big advert banner at the top of the home page: an endless ring of
// adverts in three QV_LoopView slots. Only the centre slot takes taps, and
// a tap reports the advert that slot shows. A list of one advert does not
// scroll or rotate.
//
// Callers: initWithFrame; setImageNameArray; setRunTimeScroller; set the page
// control style; set the delegate; add to the superview at its origin. For a
// new list: setImageNameArray, setRunTimeScroller, setScrollConfiguration,
// hiddenLoopScroller(false); with no adverts, hiddenLoopScroller(true).
class QV_LoopScrollerView : public AdvertLoopBanner, public QV_LoopViewDelegate {
public:
    // initWithFrame: the three slots, the centre one tappable, on the
    // middle of a content three frames wide.
    static std::shared_ptr<QV_LoopScrollerView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<QV_LoopScrollerView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "QV_LoopScrollerView"; }

    // Back to the first advert and the first dot.
    void setScrollConfiguration();
    // Hides or shows the banner and its dots; hiding also stops the
    // automatic moves (showing does not restart them).
    void hiddenLoopScroller(bool hidden);

    std::uint64_t currentImage() const { return index(); }

    std::shared_ptr<QV_LoopScrollerDelegate> delegateOne() const { return delegateOne_.lock(); }
    void setDelegateOne(std::weak_ptr<QV_LoopScrollerDelegate> d) { delegateOne_ = std::move(d); }

    void clickImageOpration(const base::Dictionary& advert) override;

    const std::shared_ptr<QV_LoopView>& leftDisplayView() const { return left_; }
    const std::shared_ptr<QV_LoopView>& centerDisplayView() const { return center_; }
    const std::shared_ptr<QV_LoopView>& rightDisplayView() const { return right_; }

protected:
    explicit QV_LoopScrollerView(const ui::Rect& frame) : AdvertLoopBanner(frame) {}
    void didCreate() override;

    bool rotatesWithCount(std::size_t count) const override { return count >= 2; }
    void fillFirst() override;
    void refill() override;

private:
    std::shared_ptr<QV_LoopView> makeItem(double x, std::uint32_t clickType);

    std::shared_ptr<QV_LoopView> left_, center_, right_;
    std::weak_ptr<QV_LoopScrollerDelegate> delegateOne_;
};
