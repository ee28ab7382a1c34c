/*
 * Declares a grid's pull-down header, its state numbers and its delegate. The view privately
 * implements PullRefreshHeader and owns a PullRefreshMachine, so scroll events go from the owner
 * to the machine and state changes come back as plain numbers. Those numbers must agree with
 * kGridRefreshStateNumbers, which tells the machine how this header counts its states.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/lists/PullRefreshMachine.h"
#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
class Layer;
class ScrollView;
}  // namespace ui

// Declared early because the delegate's methods take the view by reference, before the class is
// defined.
class VekTaNGridRefreshView;

// The grid header's states (numbered unlike the Glim lineage's).
namespace grid_refresh_state {
// Equals the initial value of state_, so the first setState(kNormal) sees no earlier pull and
// flips no arrow.
inline constexpr std::int32_t kNormal = 0;
inline constexpr std::int32_t kPulling = 1;
inline constexpr std::int32_t kLoading = 2;
}  // namespace grid_refresh_state

// Filled by position: normal, pulling, loading. Keep this order if the numbers above change.
inline constexpr refresh_support::PullStateNumbers kGridRefreshStateNumbers{
    grid_refresh_state::kNormal, grid_refresh_state::kPulling, grid_refresh_state::kLoading};

class VekTaNGridRefreshDelegate {
public:
    virtual ~VekTaNGridRefreshDelegate() = default;
    virtual void VekTaNGridRefreshDidTriggerRefresh(VekTaNGridRefreshView& view) {}
    // The default answer counts as not loading.
    virtual bool VekTaNGridRefreshDataSourceIsLoading(VekTaNGridRefreshView& view) { return false; }
};

// The grid's pull-down header: a release 55 points above the content asks
// the delegate to refresh and holds a top inset of up to 60 open. Its
// last-update text appears only after the first completed load and is not
// kept in the settings.
class VekTaNGridRefreshView : public ui::View, private refresh_support::PullRefreshHeader {
public:
    static std::shared_ptr<VekTaNGridRefreshView> create(const ui::Rect& frame);
    // initWithFrame: first-time state, then the normal state.
    static std::shared_ptr<VekTaNGridRefreshView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "VekTaNGridRefreshView"; }

    std::shared_ptr<VekTaNGridRefreshDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VekTaNGridRefreshDelegate> delegate) { delegate_ = std::move(delegate); }

    std::int32_t state() const { return state_; }
    // Changes the display at once and calls no delegate, so setting kLoading by hand requests no
    // data.
    void setState(std::int32_t state);
    void refreshLastUpdatedDate();
    std::string dateString() const;
    // Does nothing unless loadingBool() is true; setState(kLoading) sets the flag and makes the
    // first call.
    void startAnimation();

    // The scroll view comes in with each call; the view itself stores none.
    void vekTaRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void vekTaRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void vekTaRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    bool loadingBool() const { return loadingBool_; }
    double angle() const { return angle_; }
    bool bFirstTimeInit() const { return bFirstTimeInit_; }
    const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Layer>& arrowImage() const { return arrowImage_; }
    const std::shared_ptr<ui::ImageView>& activityView() const { return activityView_; }

    static constexpr double kTriggerDistance = 55;
    static constexpr double kHeldTopInset = 60;
    static constexpr double kReleaseDuration = 0.2;
    static constexpr double kFinishDuration = 0.3;

protected:
    explicit VekTaNGridRefreshView(const ui::Rect& frame);
    void didCreate() override;

private:
    bool delegateIsLoading();
    // Private because the base is private: outside code cannot use the view as a
    // PullRefreshHeader, while the constructor can still pass *this to the machine.
    std::int32_t pullStateNumber() const override { return state_; }
    void showPullStateNumber(std::int32_t number) override { setState(number); }
    // Separates "no delegate" from "not loading", which pullDelegateIsLoading() both answers with
    // false.
    bool pullDelegateAlive() const override { return !delegate_.expired(); }
    bool pullDelegateIsLoading() override { return delegateIsLoading(); }
    void pullDelegateTriggerRefresh() override;

    // Weak, so the header does not keep its delegate alive; it may expire between two calls.
    std::weak_ptr<VekTaNGridRefreshDelegate> delegate_;
    std::int32_t state_ = 0;
    // True from kLoading until kNormal; the spin goes on while it holds.
    bool loadingBool_ = false;
    // In degrees, the target of the next spin step.
    double angle_ = 0;
    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Layer> arrowImage_;
    std::shared_ptr<ui::ImageView> activityView_;
    // Raised in didCreate() and lowered by the first kNormal; it marks the one pass that writes no
    // time.
    bool bFirstTimeInit_ = false;
    // Declared last, so it is built after the fields it can reach through the header interface and
    // destroyed before them.
    refresh_support::PullRefreshMachine machine_;
};
