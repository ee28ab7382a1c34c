/*
 * Declares a table header view that plays the machine's PullRefreshHeader role itself. That base
 * is private, so owners work through the three glimRefreshScrollView calls, while machine_ reaches
 * the overrides through the reference it was given. Owners create the header, set a delegate, and
 * forward scrolling, the end of a drag and the end of a load. The two sides share state_: the
 * machine reads it through pullStateNumber() and setState() writes it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/lists/GlimRefreshTableDelegate.h"
#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/kit/lists/PullRefreshMachine.h"
#include "app/kit/lists/RefreshSupport.h"
#include "platform/ui/views/View.h"

// A pull-down header of the footer's lineage: a release 65 points above
// the content asks the delegate to refresh (position 0) and holds a top
// inset of up to 60 open; the loading picture turns by a 0.1 s timer and
// the loading text shows in red.
class QVGlimRefreshTableHeaderView : public ui::View, private refresh_support::PullRefreshHeader {
public:
    // initWithFrame:arrowImageName:textColor: — the picture name is not used.
    static std::shared_ptr<QVGlimRefreshTableHeaderView> initWithFrame(const ui::Rect& frame,
                                                                       const std::string& arrowImageName,
                                                                       const ui::Color& textColor);
    // initWithFrame: — red text.
    static std::shared_ptr<QVGlimRefreshTableHeaderView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<QVGlimRefreshTableHeaderView> create(const ui::Rect& frame,
                                                                const std::string& arrowImageName,
                                                                const ui::Color& textColor) {
        return initWithFrame(frame, arrowImageName, textColor);
    }
    static std::shared_ptr<QVGlimRefreshTableHeaderView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    ~QVGlimRefreshTableHeaderView() override;
    std::string className() const override { return "QVGlimRefreshTableHeaderView"; }

    // Null once the delegate is gone: the header holds it weakly, so someone else must keep it
    // alive.
    std::shared_ptr<GlimRefreshTableDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GlimRefreshTableDelegate> delegate) { delegate_ = std::move(delegate); }

    std::int32_t state() const { return state_; }
    // Shows the state as well as storing it, so it needs the labels and layers that didCreate
    // builds.
    void setState(std::int32_t state);
    void refreshLastUpdatedDate();
    void runs();

    void glimRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void glimRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void glimRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Layer>& arrowImage() const { return arrowImage_; }
    // Three view slots the header keeps but never fills.
    const std::shared_ptr<ui::View>& activityView() const { return activityView_; }
    const std::shared_ptr<ui::View>& puppleView() const { return puppleView_; }
    const std::shared_ptr<ui::View>& colaImgV() const { return colaImgV_; }
    const std::shared_ptr<ui::Layer>& view() const { return view_; }
    // Total degrees turned so far, not reduced to the range 0 to 360.
    std::int32_t angle() const { return angle_; }
    bool isSpinning() const { return spinner_.isRunning(); }

    // A release at 65 settles to the held 60, so the list moves back 5 points while loading.
    static constexpr double kTriggerDistance = 65;
    static constexpr double kHeldTopInset = 60;
    static constexpr double kReleaseDuration = 0.2;
    static constexpr double kFinishDuration = 0.3;
    static constexpr double kTickInterval = 0.1;
    // 50 degrees every 0.1 s makes 500 degrees a second.
    static constexpr std::int32_t kTickDegrees = 50;

protected:
    QVGlimRefreshTableHeaderView(const ui::Rect& frame, ui::Color textColor);
    void didCreate() override;

private:
    bool delegateIsLoading();
    std::int32_t pullStateNumber() const override { return state_; }
    void showPullStateNumber(std::int32_t number) override { setState(number); }
    // Asks only whether the delegate still exists; a release without one starts no load.
    bool pullDelegateAlive() const override { return !delegate_.expired(); }
    bool pullDelegateIsLoading() override { return delegateIsLoading(); }
    void pullDelegateTriggerRefresh() override;

    std::weak_ptr<GlimRefreshTableDelegate> delegate_;
    // 0 until didCreate enters the normal state.
    std::int32_t state_ = 0;
    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Layer> arrowImage_;
    std::shared_ptr<ui::View> activityView_;
    std::shared_ptr<ui::View> puppleView_;
    std::shared_ptr<ui::View> colaImgV_;
    // The loading picture, a layer despite its name; setState() shows it for loading and hides it
    // for pulling and normal.
    std::shared_ptr<ui::Layer> view_;
    std::int32_t angle_ = 0;
    refresh_support::SpinnerTimer spinner_;
    ui::Color textColor_;
    // Keeps a reference to this header, so the header must stay at one address; the factories hand
    // out shared pointers rather than copies.
    refresh_support::PullRefreshMachine machine_;
};
