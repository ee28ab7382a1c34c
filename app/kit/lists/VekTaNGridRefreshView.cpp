/*
 * Shows a grid's pull-down header and leaves the pull decisions to machine_. The owner forwards
 * scroll events, which go straight to the machine; it reaches back through the PullRefreshHeader
 * overrides, where showPullStateNumber() ends in setState(). setState() is the one place that
 * turns a state into text, arrow and spinner. While loading, startAnimation() keeps the picture
 * turning by starting the next step from the end of the last.
 */
#include "app/kit/lists/VekTaNGridRefreshView.h"

#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/kit/lists/RefreshSupport.h"
#include "platform/base/Guard.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace refresh_support;

namespace {
constexpr const char* kGridPullingText = "释放立即刷新";
constexpr const char* kGridNormalText = "下拉刷新";
constexpr const char* kGridLoadingText = "正在刷新";
constexpr const char* kGridLastUpdatedPrefix = "上次更新时间: ";
}  // namespace

std::shared_ptr<VekTaNGridRefreshView> VekTaNGridRefreshView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaNGridRefreshView(frame));
}

std::shared_ptr<VekTaNGridRefreshView> VekTaNGridRefreshView::create(const ui::Rect& frame) {
    return initWithFrame(frame);
}

// The machine receives *this before didCreate() has made the labels and layers, so no state may be
// shown until then.
VekTaNGridRefreshView::VekTaNGridRefreshView(const ui::Rect& frame)
    : ui::View(frame),
      machine_(*this, {kGridRefreshStateNumbers, PullEdge::Top, kTriggerDistance, kHeldTopInset, kReleaseDuration, kFinishDuration}) {}

void VekTaNGridRefreshView::didCreate() {
    ui::View::didCreate();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    setBackgroundColor(ui::Color::rgb255(248, 248, 248, 248.0 / 255.0));
    lastUpdatedLabel_ = makeLabel({0, h - 30, w, 20}, ui::Font::systemFontOfSize(12), ui::Color::grayColor(),
                                  Shadow::Yes, FlexibleWidth::No);
    addSubview(lastUpdatedLabel_);
    statusLabel_ = makeLabel({0, h - 48, w, 20}, ui::Font::systemFontOfSize(13), ui::Color::blackColor(), Shadow::Yes,
                             FlexibleWidth::No);
    addSubview(statusLabel_);
    arrowImage_ = makePictureLayer({25, h - 65, 30, 55}, "blueArrow.png");
    // The arrow is a bare layer, not a view, so it joins the layer tree rather than the subviews.
    layer().addSublayer(arrowImage_);
    activityView_ = ui::ImageView::create({25, h - 39, 21, 21});
    activityView_->setImage(ui::Image::imageNamed("Refresh_loading_Image.png"));
    activityView_->setHidden(true);
    addSubview(activityView_);
    // Must precede setState(), which uses up the flag and so leaves the time label empty at first.
    // setState() in turn needs the label, arrow and picture made above.
    bFirstTimeInit_ = true;
    setState(grid_refresh_state::kNormal);
}

bool VekTaNGridRefreshView::delegateIsLoading() {
    auto d = delegate();
    // A delegate that is gone counts as not loading.
    return d && d->VekTaNGridRefreshDataSourceIsLoading(*this);
}

std::string VekTaNGridRefreshView::dateString() const { return currentDateString(); }

void VekTaNGridRefreshView::refreshLastUpdatedDate() { lastUpdatedLabel_->setText(kGridLastUpdatedPrefix + dateString()); }

void VekTaNGridRefreshView::setState(std::int32_t state) {
    switch (state) {
        case grid_refresh_state::kPulling:
            statusLabel_->setText(kGridPullingText);
            flipArrow(*arrowImage_, kPi);
            break;
        case grid_refresh_state::kNormal:
            // state_ still holds the previous state here, since it is assigned after the switch.
            if (state_ == grid_refresh_state::kPulling) flipArrow(*arrowImage_, 0);
            statusLabel_->setText(kGridNormalText);
            activityView_->setHidden(true);
            // This ends the spin: the step under way finishes, then startAnimation() sees false
            // and returns.
            loadingBool_ = false;
            // Loading hid the arrow, so it is brought back upright, whichever state came before.
            placeArrow(*arrowImage_, false, 0);
            // The header shows no time until a load has completed.
            if (bFirstTimeInit_) {
                bFirstTimeInit_ = false;
            } else {
                // Writes the current time, not a stored one.
                refreshLastUpdatedDate();
            }
            break;
        case grid_refresh_state::kLoading: {
            statusLabel_->setText(kGridLoadingText);
            activityView_->setHidden(false);
            // Repeating kLoading while the picture turns must not start a second chain of steps,
            // which would advance the angle twice as fast.
            const bool wasTurning = loadingBool_;
            loadingBool_ = true;
            if (!wasTurning) startAnimation();
            setLayerHidden(*arrowImage_, true);
            break;
        }
        default:
            break;
    }
    // An unknown number changes nothing on screen but is still stored.
    state_ = state;
}

void VekTaNGridRefreshView::startAnimation() {
    if (!loadingBool_) return;
    // The callback holds the view weakly, so a pending step does not keep a removed header alive;
    // once the view is gone the chain ends.
    auto weakSelf = std::weak_ptr<VekTaNGridRefreshView>(sharedFromThis<VekTaNGridRefreshView>());
    spinStep(activityView_, angle_, GlimRefreshTableHeaderView::kSpinStepDuration,
             base::guard(weakSelf, [](VekTaNGridRefreshView& self, bool) {
                 // The angle grows after a step, not before, and is not reset between loads: the
                 // next load carries on from where the picture stopped.
                 self.angle_ += GlimRefreshTableHeaderView::kSpinStepDegrees;
                 self.startAnimation();
             }));
}

void VekTaNGridRefreshView::pullDelegateTriggerRefresh() {
    // The locked pointer keeps the delegate alive until its call returns.
    if (auto d = delegate()) d->VekTaNGridRefreshDidTriggerRefresh(*this);
}

void VekTaNGridRefreshView::vekTaRefreshScrollViewDidScroll(ui::ScrollView& scrollView) { machine_.didScroll(scrollView); }

void VekTaNGridRefreshView::vekTaRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    machine_.didEndDragging(scrollView);
}

void VekTaNGridRefreshView::vekTaRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    machine_.didFinishLoading(scrollView);
}
