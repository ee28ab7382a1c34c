#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/scroll/ScrollView.h"

namespace rt {
class Timer;
}

class CustomPageControl;
class PagesView;

// What a PagesView asks of its owner. The defaults stand for "does not
// answer": no pages, no page view, nothing told, the standard height of the
// page control.
class PagesViewDelegate {
public:
    virtual ~PagesViewDelegate() = default;
    // Asked by every reload and every automatic turn.
    virtual std::int64_t viewCount() { return 0; }
    // The view of a page, made once; `frame` is the PagesView's bounds.
    virtual std::shared_ptr<ui::View> detailViewAtIndex(std::int64_t index, const ui::Rect& frame) { return nullptr; }
    virtual void didShowPageView(PagesView& pagesView, std::int64_t index) {}
    virtual std::optional<double> pageControlHeight() { return std::nullopt; }
};

// A paged container: a horizontally paging scroll view over a
// CustomPageControl. Page views are asked for lazily, the page shown and its
// two neighbours at a time, and kept until the next reload. The pages can
// turn by themselves every autoScrollInterval seconds (10 by default) on a
// default-mode timer that holds the view weakly.
class PagesView : public ui::View, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<PagesView> create(const ui::Rect& frame,
                                             std::weak_ptr<PagesViewDelegate> delegate = {});
    // initWithFrame:andDelegate:, and initWithFrame: with no delegate.
    static std::shared_ptr<PagesView> initWithFrame(const ui::Rect& frame,
                                                    std::weak_ptr<PagesViewDelegate> delegate = {});
    ~PagesView() override;
    std::string className() const override { return "PagesView"; }

    std::shared_ptr<PagesViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PagesViewDelegate> d) { delegate_ = std::move(d); }

    // Rebuilds the pages and the page control from the delegate, keeping the
    // page shown when it still exists (else the last one).
    void reloadPages();
    // The page control's page (also stored as the current page).
    std::int64_t currentPage();
    void setCurrentPage(std::int64_t page, ui::Animated animated = ui::Animated::No);
    // Makes sure the page's view exists and sits in the scroll view.
    void loadScrollViewWithPage(std::int64_t page);

    bool hidePageControl() const { return hidePageControl_; }
    void setHidePageControl(bool hide);

    bool autoSroollEnabled() const { return autoSroollEnabled_; }
    void setAutoSroollEnabled(bool enabled);
    double autoScrollInterval() const { return autoScrollInterval_; }
    void setAutoScrollInterval(double seconds);
    void startTimer();
    void cancelTimer();
    void doAutoScroll();
    const std::shared_ptr<rt::Timer>& scrollTimer() const { return scrollTimer_; }

    // The page control's value-changed action.
    void changePage();
    bool pageControlUsed() const { return pageControlUsed_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<CustomPageControl>& pageControl() const { return pageControl_; }
    // One slot per page: its view once made, else null.
    const std::vector<std::shared_ptr<ui::View>>& viewArray() const { return viewArray_; }
    std::int64_t detailViewCount() const { return detailViewCount_; }

    static constexpr double kDefaultPageControlHeight = 20;
    static constexpr double kDefaultAutoScrollInterval = 10;

protected:
    PagesView(const ui::Rect& frame, std::weak_ptr<PagesViewDelegate> delegate)
        : ui::View(frame), delegate_(std::move(delegate)) {}
    void didCreate() override;

private:
    void loadAround(std::int64_t page);
    void tellShown(std::int64_t page);

    std::weak_ptr<PagesViewDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<CustomPageControl> pageControl_;
    std::vector<std::shared_ptr<ui::View>> viewArray_;
    std::int64_t detailViewCount_ = 0;
    double autoScrollInterval_ = 0;
    bool autoSroollEnabled_ = false;
    std::shared_ptr<rt::Timer> scrollTimer_;
    bool pageControlUsed_ = false;
    std::int64_t currentPage_ = 0;
    bool hidePageControl_ = false;
};
