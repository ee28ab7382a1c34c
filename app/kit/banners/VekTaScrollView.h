#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"

class VekTaScrollView;

// Where the pages come from. A source that answers nothing gives one
// section of one page, and a page it gives no view for stays empty.
class VekTaScrollViewDataSource {
public:
    virtual ~VekTaScrollViewDataSource() = default;
    virtual std::optional<long> numberOfSectionsInVekTaScrollView(VekTaScrollView& view) { return std::nullopt; }
    virtual std::optional<long> vekScrollViewNumberOfPagesInSection(VekTaScrollView& view, long section) {
        return std::nullopt;
    }
    // Normally a view from dequeueRecycledPage() filled anew, or a new one.
    virtual std::shared_ptr<ui::View> vekScrollViewViewForPageAtIndexPath(VekTaScrollView& view,
                                                                          const ui::IndexPath& indexPath) {
        return nullptr;
    }
};

class VekTaScrollViewDelegate {
public:
    virtual ~VekTaScrollViewDelegate() = default;
    virtual void vekScrollViewPageChanged(VekTaScrollView& view, const ui::IndexPath& indexPath) {}
    // The visible area reaches past the content's right edge.
    virtual void vekScrollViewOutOfRange(VekTaScrollView& view) {}
};

// A paging scroll view for long runs of full-size pages, horizontal
// (direction 0) or vertical (1); other directions only render. Pages come
// from the data source by index path (sections of pages), only the pages on
// screen exist, and pages that leave the screen wait in a recycled set for
// dequeueRecycledPage(). The padding widens the view by that much on both
// sides along the paging direction, so pages keep the original size and
// stand 2 × padding apart. A width change keeps the current page on screen.
//
// A page view's tag is its page index (its position in the index path list).
class VekTaScrollView : public ui::ScrollView, public ui::ScrollViewDelegate, public ui::NibAwakable {
public:
    // initWithFrame: the frame is kept as the original one, then the inner
    // settings; awakeFromNib does the same for a view from an interface file.
    static std::shared_ptr<VekTaScrollView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<VekTaScrollView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "VekTaScrollView"; }

    std::shared_ptr<VekTaScrollViewDataSource> vekDataSource() const { return dataSource_.lock(); }
    // Stores the source and, when there is one, reloads.
    void setVekDataSource(std::weak_ptr<VekTaScrollViewDataSource> source);
    std::shared_ptr<VekTaScrollViewDelegate> vekDelegate() const { return vekDelegate_.lock(); }
    void setVekDelegate(std::weak_ptr<VekTaScrollViewDelegate> d) { vekDelegate_ = std::move(d); }

    // Rebuilds the page list, takes the pages shown so far off the screen and
    // shows the current page again.
    void reloadData();
    // Any one recycled page (taken out of the recycled set), or none.
    std::shared_ptr<ui::View> dequeueRecycledPage();

    void scrollToIndexPath(const ui::IndexPath& indexPath, ui::Animated animated);
    void scrollToNextPage(ui::Animated animated);
    void scrollToPreviousPage(ui::Animated animated);

    // The page view of the index path, visible or recycled, or none.
    std::shared_ptr<ui::View> pageForIndexPath(const ui::IndexPath& indexPath) const;
    // None when the current page is not below the page count.
    std::optional<ui::IndexPath> currentIndexPath() const;
    std::optional<ui::IndexPath> lastIndexPath() const;
    std::shared_ptr<ui::View> currentPage() const;
    std::shared_ptr<ui::View> firstPage() const;
    std::shared_ptr<ui::View> lastPage() const;
    // The getters above under their method names.
    std::optional<ui::IndexPath> getCurrentIndexPath() const { return currentIndexPath(); }
    std::optional<ui::IndexPath> getLastIndexPath() const { return lastIndexPath(); }
    std::shared_ptr<ui::View> getCurrentPage() const { return currentPage(); }
    std::shared_ptr<ui::View> getFirstPage() const { return firstPage(); }
    std::shared_ptr<ui::View> getLastPage() const { return lastPage(); }
    std::uint64_t currentPageIndex() const { return currentPage_; }
    // The properties' setters only keep the value given: the getters above
    // always work the answer out from the pages.
    void setCurrentIndexPath(std::optional<ui::IndexPath> indexPath) { storedCurrentIndexPath_ = std::move(indexPath); }
    void setLastIndexPath(std::optional<ui::IndexPath> indexPath) { storedLastIndexPath_ = std::move(indexPath); }
    void setCurrentPage(std::shared_ptr<ui::View> page) { storedCurrentPage_ = std::move(page); }
    void setFirstPage(std::shared_ptr<ui::View> page) { storedFirstPage_ = std::move(page); }
    void setLastPage(std::shared_ptr<ui::View> page) { storedLastPage_ = std::move(page); }

    double oldWidth() const { return oldWidth_; }
    double pagePadding() const { return pagePadding_; }
    void setPagePadding(double padding);
    std::int32_t direction() const { return direction_; }
    void setDirection(std::int32_t direction);
    ui::Rect frameForPageAtIndex(std::size_t index) const;

    std::size_t pagesCount() const { return indexPaths_.size(); }
    long sectionCount() const { return sectionCount_; }
    const std::vector<ui::IndexPath>& indexPaths() const { return indexPaths_; }
    bool isDisplayingPageForIndex(std::size_t index) const;
    const std::vector<std::shared_ptr<ui::View>>& visiblePages() const { return visiblePages_; }
    const std::vector<std::shared_ptr<ui::View>>& recycledPages() const { return recycledPages_; }
    const ui::Rect& originalFrame() const { return originalFrame_; }

    void awakeFromNib() override;
    void layoutSubviews() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    static constexpr std::int32_t kHorizontal = 0;
    static constexpr std::int32_t kVertical = 1;

protected:
    explicit VekTaScrollView(const ui::Rect& frame) : ui::ScrollView(frame), originalFrame_(frame) {}
    void didCreate() override;

private:
    bool pagesAlongAxis() const { return direction_ == kHorizontal || direction_ == kVertical; }
    void applyInnerSettings();
    void setIndexPaths();
    void renderPages();
    void pageIndexChanged();
    void adjustFrame(const ui::Rect& frame);
    void reframeVisiblePages();
    void applyContentSize();
    ui::Point pageOrigin(std::uint64_t index) const;
    void scrollToPosition(std::size_t position, ui::Animated animated);

    std::weak_ptr<VekTaScrollViewDataSource> dataSource_;
    std::weak_ptr<VekTaScrollViewDelegate> vekDelegate_;
    std::vector<std::shared_ptr<ui::View>> recycledPages_;
    std::vector<std::shared_ptr<ui::View>> visiblePages_;
    std::vector<ui::IndexPath> indexPaths_;
    std::uint64_t currentPage_ = 0;
    long sectionCount_ = 0;
    double oldWidth_ = 0;
    double pagePadding_ = 0;
    ui::Rect originalFrame_;
    std::int32_t direction_ = kHorizontal;
    std::optional<ui::IndexPath> storedCurrentIndexPath_;
    std::optional<ui::IndexPath> storedLastIndexPath_;
    std::shared_ptr<ui::View> storedCurrentPage_;
    std::shared_ptr<ui::View> storedFirstPage_;
    std::shared_ptr<ui::View> storedLastPage_;
};
