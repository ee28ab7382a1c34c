#pragma once

// The vote screen's pager: the cards side by side in a paging scroll view
// with a dot page control. With four or more cards only a window of three
// is placed and shown (the current card and its neighbours) in a content
// area three pages wide; `zeroPage` is the card in the first slot. Every
// stop of scrolling reports the current page, also when it did not change.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/View.h"

class VoteidPageControl;
class VoteidPageScrollView;

class PageScrollViewDelegate {
public:
    virtual ~PageScrollViewDelegate() = default;
    virtual void pageScrollViewDidChangeCurrentPage(VoteidPageScrollView& pager, std::int32_t currentPage) = 0;
};

class VoteidPageScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<VoteidPageScrollView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "VoteidPageScrollView"; }

    void setPages(std::vector<std::shared_ptr<ui::View>> pages);
    const std::vector<std::shared_ptr<ui::View>>& getPages() const { return pages_; }
    const std::vector<std::shared_ptr<ui::View>>& pages() const { return pages_; }
    void setShowsPageControl(bool shows);
    bool getShowsPageControl() const { return showsPageControl_; }
    bool showsPageControl() const { return showsPageControl_; }
    // The page area: the pager's frame once the page control setting is made.
    const ui::Rect& pageRegion() const { return pageRegion_; }
    void setDelegate(std::weak_ptr<PageScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::weak_ptr<PageScrollViewDelegate> getDelegate() const { return delegate_; }
    std::shared_ptr<PageScrollViewDelegate> delegate() const { return delegate_.lock(); }

    // The whole pages of the scroll offset plus the page in the first slot.
    std::int32_t getCurrentPage() const;
    void setCurrentPage(std::int32_t page);
    std::int32_t zeroPage() const { return zeroPage_; }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<VoteidPageControl>& pageControl() const { return pageControl_; }

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

protected:
    using ui::View::View;
    void didCreate() override;

private:
    // Centred horizontally, its centre above the bottom (pageControlLift).
    void centrePageControl();
    void layoutViews();
    void layoutScroller();
    void placeInSlot(std::size_t page, int slot);
    void notifyPageChange();
    double pageWidth() const { return pageRegion_.size.width; }

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<VoteidPageControl> pageControl_;
    ui::Rect pageRegion_;
    std::vector<std::shared_ptr<ui::View>> pages_;
    std::weak_ptr<PageScrollViewDelegate> delegate_;
    bool showsPageControl_ = false;
    std::int32_t zeroPage_ = 0;
};
