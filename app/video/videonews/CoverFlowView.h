#pragma once

// A paging carousel of pictures with titles (`CoverFlowView`), fed by a data
// source and reporting taps and page changes to a delegate, and its page
// (`ImageFrameView`): a picture with a translucent title bar and an
// optional play badge.
//
// Only a small window of page views lives at any time: 3 in style 1, 5 in
// styles 2 and 3 (which also inset the scroll view), none in any other
// style. Item i lives in slot i modulo the window size; a move by one page
// re-fills the one slot that leaves the window on the other side, a jump
// refills the whole window around the new page. The data source and the
// delegate are held weakly. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/video/videonews/FlowCover.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/View.h"

class CoverFlowView;
namespace ui {
class ActivityIndicatorView;
class GestureRecognizer;
class Label;
class PageControl;
}  // namespace ui

class CoverFlowViewDataSource {
public:
    virtual ~CoverFlowViewDataSource() = default;
    virtual std::size_t numberOfCoversInCoverFlowView(CoverFlowView& view) = 0;
    // The item at the index.
    virtual std::shared_ptr<const FlowCover> coverFlowViewCoverAtIndex(CoverFlowView& view, std::size_t index) = 0;
};

class CoverFlowViewDelegate {
public:
    virtual ~CoverFlowViewDelegate() = default;
    virtual void coverFlowViewCoverClickedAtIndex(CoverFlowView&, std::size_t) {}
    virtual void coverFlowViewWillScrollToCoverAtIndex(CoverFlowView&, std::size_t) {}
    virtual void coverFlowViewDidScrollToCoverAtIndex(CoverFlowView&, std::size_t) {}
};

class ImageFrameView : public ui::ImageView {
public:
    static constexpr const char* kPlaceholder = "default_640_328.png";
    static constexpr const char* kPlayBadge = "btn-play_small.png";
    static constexpr double kTitleBarHeight = 28;
    static constexpr double kCentredTitleBarHeight = 46;

    // The page with its half-black title bar along the bottom; it stretches
    // with its superview.
    static std::shared_ptr<ImageFrameView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ImageFrameView"; }

    // Shows the item; no item answers nothing (an empty title, no badge).
    void setContentWithObject(const std::shared_ptr<const FlowCover>& cover);
    // YES when the carousel's page dots sit over the picture: the title is
    // centred in a taller bar.
    void setShowPageControl(bool show);
    bool showPageControl() const { return showPageControl_; }
    double paging() const { return paging_; }
    // Insets the view by half the inset on each side (in place of the one
    // it had, so the inset applies once) and places the title bar again.
    void setPaging(double paging);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::View>& titleBar() const { return titleBar_; }
    const std::shared_ptr<ui::ImageView>& playImage() const { return playImage_; }

protected:
    using ui::ImageView::ImageView;
    void didCreate() override;

private:
    void placeTitleBar();

    std::shared_ptr<ui::View> titleBar_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> playImage_;
    double paging_ = 0;
    bool showPageControl_ = false;
};

class CoverFlowView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kPageControlHeight = 18;

    // initWithStyle:frame: the page dots (mode 1), the scroll view and the
    // spinner, turning until a data source is set.
    static std::shared_ptr<CoverFlowView> initWithStyle(int style, const ui::Rect& frame);
    std::string className() const override { return "CoverFlowView"; }

    int coverFlowViewStyle() const { return style_; }
    int coverFlowViewPageControl() const { return pageControlMode_; }
    // 0 hidden; 1 over the pictures; 2 below them; others shown, the scroll
    // view's height unchanged.
    void setCoverFlowViewPageControl(int mode);
    void setOriginOfScrollView(ui::Point origin);
    ui::Point originOfScrollView() const { return origin_; }
    double paging() const { return paging_; }
    void setPaging(double paging);

    std::shared_ptr<CoverFlowViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CoverFlowViewDataSource> dataSource);
    std::shared_ptr<CoverFlowViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CoverFlowViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Re-reads the count, refills the window around the first item and
    // returns to the first page.
    void reloadData();
    void scrollToRowAtIndex(std::size_t index, ui::Animated animated);
    // Hands out no page view: the carousel keeps its window to itself.
    std::shared_ptr<ImageFrameView> cellForRowAtIndex(std::size_t index) const;

    std::size_t numOfRows() const { return numOfRows_; }
    std::size_t maxNumOfView() const { return maxNumOfView_; }
    std::size_t currIndex() const { return currIndex_; }
    // The window: maxNumOfView slots, each a page view or empty.
    const std::vector<std::shared_ptr<ImageFrameView>>& visibleImageViews() const { return visibleImageViews_; }
    // The page views of the window (empty slots left out).
    std::vector<std::shared_ptr<ImageFrameView>> pageViews() const;
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }

    void imageTaped(ui::GestureRecognizer& recognizer);
    std::shared_ptr<ui::View> hitTest(ui::Point point, const ui::Event* event) override;
    void layoutSubviews() override;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    explicit CoverFlowView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    // The last step of making the view, once its page-control mode and
    // style are set: the tap on a picture and the grey background.
    void doInitialize();
    void setCoverFlowViewStyle(int style);
    void setupCoverFlowList();
    std::size_t pageIndex() const;
    void updatePageContent(std::size_t index);
    void setImageContent(std::size_t index);
    void placeItem(std::size_t item);
    void removeAllImageFrameView();
    double scrollViewHeightFor(int mode) const;

    int style_ = 0;
    int pageControlMode_ = 1;
    double paging_ = 0;
    ui::Point origin_;
    std::size_t numOfRows_ = 0;
    std::size_t maxNumOfView_ = 0;
    std::size_t currIndex_ = 0;
    std::vector<std::shared_ptr<ImageFrameView>> visibleImageViews_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
    std::weak_ptr<CoverFlowViewDataSource> dataSource_;
    std::weak_ptr<CoverFlowViewDelegate> delegate_;
};
