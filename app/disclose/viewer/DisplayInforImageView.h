#pragma once

// The photo viewer's horizontal pager: one page (DisplayContextView) per
// photo, all built at once from what the delegate gives. Every turn to
// another page is reported to the delegate with its position (from 1), and
// a page left at full size returns to fitting the page. A delegate may ask
// for one last page of its own (no page view is made for it).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/disclose/viewer/DisplayContextView.h"
#include "platform/ui/scroll/ScrollView.h"

class DisplayInforImageView;

class DisplayImageViewDelegate {
public:
    virtual ~DisplayImageViewDelegate() = default;
    virtual std::uint64_t numberOfImageView(DisplayInforImageView& pager) = 0;
    virtual ui::ImagePtr displayImageWithIndex(std::uint64_t index) = 0;
    virtual std::optional<std::string> displayImageUrlWithIndex(std::uint64_t index) = 0;
    virtual bool displayCommentView(DisplayInforImageView& pager) = 0;
    // A page was reached: its position, from 1.
    virtual void displayImageWithCurrentPage(std::uint64_t position) = 0;
};

class DisplayInforImageView : public ui::View, public ui::ScrollViewDelegate, public DisplayContextViewDelegate {
public:
    // initWithFrame:andDelegate:.
    static std::shared_ptr<DisplayInforImageView> initWithFrame(const ui::Rect& frame,
                                                                std::weak_ptr<DisplayImageViewDelegate> delegate);
    std::string className() const override { return "DisplayInforImageView"; }

    std::shared_ptr<DisplayImageViewDelegate> delegate() const { return delegate_.lock(); }

    // Shows the page at `position` (from 1) without animation.
    void setCurrentDisplayPage(std::uint64_t position);
    // The page at `index` (from 0) was reached.
    void loadScrollViewWithPage(int index);
    // The page view at `index`; nothing outside the pages.
    std::shared_ptr<DisplayContextView> page(std::uint64_t index) const;

    void changeCommentView(DisplayContextView& page, bool changeBool) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    const std::shared_ptr<ui::ScrollView>& displayScrollView() const { return displayScrollView_; }
    std::uint64_t objectNumber() const { return objectNumber_; }
    int currentPage() const { return currentPage_; }
    // The pager's frame, kept from creation.
    const ui::Rect& currentRect() const { return currentRect_; }
    // The page last switched to full size or back, and whether it is at full size.
    std::shared_ptr<DisplayContextView> currentContentV() const { return currentContentV_.lock(); }
    bool currentOperation() const { return currentOperation_; }

protected:
    DisplayInforImageView(const ui::Rect& frame, std::weak_ptr<DisplayImageViewDelegate> delegate)
        : ui::View(frame), currentRect_(frame), delegate_(std::move(delegate)) {}
    void didCreate() override;

private:
    void loadingObjectToScrollView();

    std::shared_ptr<ui::ScrollView> displayScrollView_;
    std::uint64_t objectNumber_ = 0;
    ui::Rect currentRect_;
    std::weak_ptr<DisplayContextView> currentContentV_;
    bool currentOperation_ = false;
    int currentPage_ = 0;
    std::weak_ptr<DisplayImageViewDelegate> delegate_;
};
