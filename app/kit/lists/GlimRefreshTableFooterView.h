#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/lists/GlimRefreshTableDelegate.h"
#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/kit/lists/RefreshSupport.h"
#include "platform/ui/views/View.h"

namespace ui {
class ActivityIndicatorView;
}

// The pull-up footer below a list's content: a release more than 65 points
// past the end of a list at least as tall as its frame asks the delegate
// for more (position 1) and holds a bottom inset of 65 open while it loads.
//
// The full form shows texts, an arrow and a loading picture turned by a
// 0.1 s timer (50 degrees a tick); the plain form shows only a grey
// activity indicator, which runs while loading.
class GlimRefreshTableFooterView : public ui::View {
public:
    // initWithFrame:arrowImageName:textColor:
    static std::shared_ptr<GlimRefreshTableFooterView> initWithFrame(const ui::Rect& frame,
                                                                     const std::string& arrowImageName,
                                                                     const ui::Color& textColor);
    // initWithFrame: — the plain footer.
    static std::shared_ptr<GlimRefreshTableFooterView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<GlimRefreshTableFooterView> create(const ui::Rect& frame, const std::string& arrowImageName,
                                                              const ui::Color& textColor) {
        return initWithFrame(frame, arrowImageName, textColor);
    }
    static std::shared_ptr<GlimRefreshTableFooterView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    ~GlimRefreshTableFooterView() override;
    std::string className() const override { return "GlimRefreshTableFooterView"; }

    std::shared_ptr<GlimRefreshTableDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GlimRefreshTableDelegate> delegate) { delegate_ = std::move(delegate); }

    std::int32_t state() const { return state_; }
    void setState(std::int32_t state);
    void refreshLastUpdatedDate();
    // One tick of the loading-picture turn.
    void runs();

    void glimRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void glimRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void glimRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    void setActivityIndicator(std::shared_ptr<ui::ActivityIndicatorView> indicator) {
        activityIndicator_ = std::move(indicator);
    }
    const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Layer>& arrowImage() const { return arrowImage_; }
    // An activity-indicator slot the footer keeps but never fills (the
    // plain form's indicator is `activityIndicator`).
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }
    const std::shared_ptr<ui::Layer>& view() const { return view_; }
    std::int32_t angle() const { return angle_; }
    bool isSpinning() const { return spinner_.isRunning(); }

    static constexpr double kTriggerDistance = 65;
    static constexpr double kHeldBottomInset = 65;
    static constexpr double kReleaseDuration = 0.2;
    static constexpr double kFinishDuration = 0.3;
    static constexpr double kTickInterval = 0.1;
    static constexpr std::int32_t kTickDegrees = 50;

protected:
    GlimRefreshTableFooterView(const ui::Rect& frame, std::string arrowImageName, ui::Color textColor, bool full);
    void didCreate() override;

private:
    void buildFull();
    void buildPlain();
    bool delegateIsLoading();

    std::weak_ptr<GlimRefreshTableDelegate> delegate_;
    std::int32_t state_ = 0;
    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Layer> arrowImage_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    std::shared_ptr<ui::Layer> view_;
    std::int32_t angle_ = 0;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
    refresh_support::SpinnerTimer spinner_;
    std::string arrowImageName_;
    ui::Color textColor_;
    bool full_;
};
