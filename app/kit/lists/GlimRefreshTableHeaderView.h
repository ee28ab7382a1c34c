#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/lists/PullRefreshMachine.h"
#include "platform/base/Date.h"
#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
class Layer;
class ScrollView;
}  // namespace ui

class GlimRefreshTableHeaderView;

// States of the Glim lineage of refresh views (headers and footers).
namespace glim_state {
inline constexpr std::int32_t kPulling = 0;
inline constexpr std::int32_t kNormal = 1;
inline constexpr std::int32_t kLoading = 2;
}  // namespace glim_state

// The Glim states as the refresh state machine knows them.
inline constexpr refresh_support::PullStateNumbers kGlimStateNumbers{glim_state::kNormal, glim_state::kPulling,
                                                                     glim_state::kLoading};

// Position styles of GlimRefreshTableHeaderView.
namespace glim_position {
inline constexpr std::int32_t kHeader = 0;  // above the content, pull down to load
inline constexpr std::int32_t kFooter = 1;  // below the content, pull up to load
}  // namespace glim_position

// What the header asks of its owner. A delegate that keeps the default
// is-loading answer counts as not loading; the last-updated question is
// asked through respondsToLastUpdated(), not by calling it.
class GlimRefreshTableHeaderDelegate {
public:
    virtual ~GlimRefreshTableHeaderDelegate() = default;
    // The user let go beyond the trigger distance: start loading.
    virtual void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView& view) {}
    virtual bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView& view) { return false; }
    virtual base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView& view) {
        return base::Date();
    }
    // Whether glimRefreshTableHeaderDataSourceLastUpdated is answered.
    virtual bool respondsToLastUpdated() const { return false; }
};

// The main pull-to-refresh view of the list screens. Style 0 sits above a
// list (frame (0, -h, w, h)) and loads on a pull down past 65 points,
// holding a top inset of up to 60 open while loading; style 1 sits below
// the content over a background picture and loads on a pull up past 95
// points, holding a bottom inset of 95. The owner forwards its scroll
// view's did-scroll and did-end-dragging and reports the end of the load.
//
// While loading, the loading picture turns by a chain of 0.01 s animations
// of 10 degrees each, ended by leaving the loading state.
class GlimRefreshTableHeaderView : public ui::View, private refresh_support::PullRefreshHeader {
public:
    static std::shared_ptr<GlimRefreshTableHeaderView> create(const ui::Rect& frame,
                                                              std::int32_t positionStyle = glim_position::kHeader);
    // initWithFrame:PostionStyle: the view laid out for the position style.
    static std::shared_ptr<GlimRefreshTableHeaderView> initWithFrame(const ui::Rect& frame, std::int32_t positionStyle);
    std::string className() const override { return "GlimRefreshTableHeaderView"; }

    std::shared_ptr<GlimRefreshTableHeaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GlimRefreshTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }

    std::int32_t state() const { return state_; }
    // Shows the state; a value outside 0…2 is only stored.
    void setState(std::int32_t state);
    void refreshLastUpdatedDate();
    std::string dateString() const;
    // One step of the loading-picture turn.
    void startAnimation();

    void glimRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void glimRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void glimRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    std::int32_t positionStyle() const { return positionStyle_; }
    bool loadingBool() const { return loadingBool_; }
    double angle() const { return angle_; }
    const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Layer>& arrowImage() const { return arrowImage_; }
    const std::shared_ptr<ui::ImageView>& activityView() const { return activityView_; }

    static constexpr double kTriggerDistance = 65;
    static constexpr double kHeldTopInset = 60;
    static constexpr double kFooterDistance = 95;
    static constexpr double kReleaseDuration = 0.2;
    static constexpr double kFinishDuration = 0.5;
    static constexpr double kSpinStepDuration = 0.01;
    static constexpr double kSpinStepDegrees = 10;

protected:
    GlimRefreshTableHeaderView(const ui::Rect& frame, std::int32_t positionStyle);
    void didCreate() override;

    // The delegate calls, overridden by the twin class with its own protocol.
    virtual bool delegateAlive() const { return !delegate_.expired(); }
    virtual void delegateDidTriggerRefresh();
    virtual bool delegateIsLoading();
    virtual bool delegateAnswersLastUpdated() const;

private:
    bool isFooter() const { return positionStyle_ == glim_position::kFooter; }
    std::int32_t pullStateNumber() const override { return state_; }
    void showPullStateNumber(std::int32_t number) override { setState(number); }
    bool pullDelegateAlive() const override { return delegateAlive(); }
    bool pullDelegateIsLoading() override { return delegateIsLoading(); }
    void pullDelegateTriggerRefresh() override { delegateDidTriggerRefresh(); }
    void showPulling();
    void showNormal();
    void showLoading();

    std::weak_ptr<GlimRefreshTableHeaderDelegate> delegate_;
    std::int32_t state_ = 0;
    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Layer> arrowImage_;
    std::shared_ptr<ui::ImageView> activityView_;
    bool loadingBool_ = false;
    double angle_ = 0;
    std::int32_t positionStyle_;
    refresh_support::PullRefreshMachine machine_;
};
