#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class ActivityIndicatorView;
class ScrollView;
}  // namespace ui

namespace sdk {

class ElasticRefreshView;

class ElasticRefreshViewDelegate {
public:
    virtual ~ElasticRefreshViewDelegate() = default;
    // The user pulled far enough: load afresh, then call endRefresh().
    virtual void elasticRefreshStartRefresh(ElasticRefreshView& view) {}
};

// The elastic pull-down header: a drop that stretches as the list is pulled
// down past its top, and snaps into a spinner once the pull reaches
// kTriggerDistance (the delegate hears start-refresh at that moment). The
// header is added to the scroll view (a table) and fed the scroll view's
// did-scroll and end-dragging by the scroll view's delegate; it keeps no
// hold on the scroll view (it is its superview).
//
//   idle ──pull──▶ pulling ──pull ≥ trigger──▶ refreshing ──endRefresh()──▶ idle
//
// - With vanishesWhenPulledBack, a drop that is pulled back before it snaps
//   vanishes for the rest of that pull (it cannot trigger until the list is
//   back at its top).
// - While refreshing, the end of the drag keeps the header open: the scroll
//   view's top inset grows by kHeight; endRefresh() animates it back to
//   upInset over kAnimationDuration on the main clock.
// Its look (body colour, outline colour and width) is drawn by drawRect.
class ElasticRefreshView : public ui::View {
public:
    enum class State { Idle, Pulling, Refreshing };

    static constexpr double kHeight = 32;
    static constexpr double kTriggerDistance = 75;
    static constexpr double kAnimationDuration = 0.2;
    static constexpr double kDropRadius = 12;

    static std::shared_ptr<ElasticRefreshView> create();
    std::string className() const override { return "ElasticRefreshView"; }

    std::shared_ptr<ElasticRefreshViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ElasticRefreshViewDelegate> d) { delegate_ = std::move(d); }

    bool vanishesWhenPulledBack() const { return vanishes_; }
    void setVanishesWhenPulledBack(bool v) { vanishes_ = v; }
    const ui::Color& bodyColor() const { return bodyColor_; }
    void setBodyColor(const ui::Color& c);
    const ui::Color& outlineColor() const { return outlineColor_; }
    void setOutlineColor(const ui::Color& c);
    double outlineWidth() const { return outlineWidth_; }
    void setOutlineWidth(double w);
    // The scroll view's own top inset (the header opens below it).
    double upInset() const { return upInset_; }
    void setUpInset(double inset);

    // Forwarded by the scroll view's delegate.
    void scrollViewDidScroll();
    void scrollViewDidEndDragging();
    // The load has finished: close the header.
    void endRefresh();

    State state() const { return state_; }
    bool isLoading() const { return state_ == State::Refreshing; }
    // How far the drop is stretched now (0 when idle or vanished).
    double stretch() const { return stretch_; }
    bool hasVanished() const { return vanished_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

    void didMoveToSuperview() override;
    void layoutSubviews() override;
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    std::string describeContent() const override;

protected:
    ElasticRefreshView();
    void didCreate() override;

private:
    std::shared_ptr<ui::ScrollView> scrollView() const;
    void placeInScrollView(double pull);
    void startRefresh();

    std::weak_ptr<ElasticRefreshViewDelegate> delegate_;
    bool vanishes_ = false;
    ui::Color bodyColor_ = ui::Color::grayColor();
    ui::Color outlineColor_ = ui::Color::whiteColor();
    double outlineWidth_ = 1;
    double upInset_ = 0;
    State state_ = State::Idle;
    double stretch_ = 0;
    double lastPull_ = 0;
    bool vanished_ = false;
    bool insetApplied_ = false;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

}  // namespace sdk
