#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"

namespace rt {
class Timer;
}
namespace ui {
class PageControl;
}

// The machine behind both advert banners: a horizontally paging scroll view
// three pages wide that always rests on its middle page. A move to the left
// or right page steps the advert index, refills the three slots around the
// new index and jumps back to the middle without animation, so the ring of
// adverts never ends in either direction.
//
// Automatic moves come from a repeating default-mode timer on the main loop
// (so none fires while a finger drags the banner); each slides to the right
// page and settles 0.4 s later. A swipe by the user settles at the end of
// its deceleration and postpones the next automatic move by a full
// interval. Timers hold the banner weakly: a banner that has gone simply
// stops moving.
//
// The page control's lit dot is always the advert index (modulo the count),
// so the dot and the centre advert cannot drift apart.
class AdvertLoopBanner : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    ~AdvertLoopBanner() override;

    // The advert list as given (a copy). A value that is not a list, or an
    // empty list, is kept but fills nothing.
    const base::Value& imageNameArray() const { return imageNameArray_; }
    void setImageNameArray(base::Value list);
    std::size_t advertCount() const;

    std::int32_t runTime() const { return runTime_; }
    // Only stores the interval (a swipe's postponement uses it); the timer
    // running keeps its own until setRunTimeScroller.
    void setRunTime(std::int32_t seconds) { runTime_ = seconds; }
    // Stores the interval and restarts the automatic moves: none for a zero
    // or negative interval, or when the banner does not rotate its list.
    void setRunTimeScroller(std::int32_t seconds);
    // Stops the automatic moves.
    void closeRunTime();
    // The repeating timer of the automatic moves, or none.
    const std::shared_ptr<rt::Timer>& moveTime() const { return moveTime_; }
    bool isTimeUp() const { return isTimeUp_; }

    // Makes the page control (style 0: none) and adds it to the banner's
    // superview 0.1 s later. The frame is in the banner's coordinates, so the
    // banner is expected at the origin of its superview.
    void setPageControlShowStyle(std::uint32_t style);
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }

    // The first picture address of the advert at `index`; empty when the
    // index is out of range or the advert has no picture.
    std::string getImageUrl_Currentpage(std::int32_t index) const;

    // The timer's step: slide to the right page, settle 0.4 s later.
    void animalMoveImage();
    // The settle step: the end of a swipe, and the end of an automatic move.
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    static constexpr double kSettleDelay = 0.4;
    static constexpr double kPageControlDelay = 0.1;

protected:
    explicit AdvertLoopBanner(const ui::Rect& frame) : ui::ScrollView(frame) {}
    void didCreate() override;

    // The advert at `index`, or null when out of range.
    const base::Value& advertAt(std::size_t index) const;
    std::uint64_t index() const { return index_; }
    void setIndex(std::uint64_t index) { index_ = index; }
    // Lights the dot of the advert index.
    void syncPageControl();
    // Puts the page control into the banner's superview 0.1 s from now.
    void schedulePageControlPlacement();

    // What each banner does its own way.
    virtual bool rotatesWithCount(std::size_t count) const = 0;
    virtual void fillFirst() = 0;
    virtual void refill() = 0;
    virtual void stepBack();
    virtual void stepForward();

private:
    void settle();
    void addPageControl();

    base::Value imageNameArray_;
    std::uint64_t index_ = 0;
    std::int32_t runTime_ = 0;
    std::shared_ptr<rt::Timer> moveTime_;
    bool isTimeUp_ = false;
    std::shared_ptr<ui::PageControl> pageControl_;
};
