#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace rt {
class Timer;
}

namespace ui {
class ActivityIndicatorView;
class Label;
class Window;
}  // namespace ui

namespace sdk {

class ProgressHUD;

// What the HUD shows above its label.
enum class ProgressHUDMode {
    Indeterminate = 0,  // a spinner
    Determinate = 1,    // a progress value (shown as a spinner; progress() is kept)
    CustomView = 4,     // the caller's customView
    Text = 5,           // only the labels
};

// hudWasHidden: — told once the HUD has finished hiding.
class ProgressHUDDelegate {
public:
    virtual ~ProgressHUDDelegate() = default;
    virtual void hudWasHidden(ProgressHUD& hud) {}
};

// The progress HUD: a rounded dark panel with a spinner (or a custom view)
// and a label, centred over the view it covers. It is a real view in the
// tree, so dumps and snapshots show it, and it takes touches while shown
// (the screen below waits). Built hidden; show() makes it visible, hide()
// fades it out and, with removeFromSuperViewOnHide, takes it out of the tree.
//
// Timing runs on the main clock: the fade is kAnimationDuration, and
// hide(animated, delay) waits `delay` seconds first (in the default mode,
// like a delayed perform). A show() cancels a delayed hide that is still
// waiting, so a HUD that is shown again is not hidden by an earlier request.
// A delayed hide aimed at a HUD that has gone is dropped.
//
// Placed on a window, the HUD turns with the interface orientation (the
// status bar's) at once, and again whenever
// kDeviceOrientationDidChangeNotification is posted.
//
// Every show and hide is written to the stand-in log (facility "hud").
class ProgressHUD : public ui::View {
public:
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kMargin = 20;
    static constexpr double kPadding = 4;
    static constexpr double kLabelFontSize = 16;
    static constexpr double kDetailsLabelFontSize = 12;
    static constexpr const char* kFacility = "hud";
    static constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

    // initWithFrame:
    static std::shared_ptr<ProgressHUD> create(const ui::Rect& frame = {});
    // initWithView: — the view's bounds; the caller adds the HUD to a view.
    static std::shared_ptr<ProgressHUD> initWithView(const std::shared_ptr<ui::View>& view);
    // initWithWindow: — the window's bounds, turned to the interface orientation.
    static std::shared_ptr<ProgressHUD> initWithWindow(const std::shared_ptr<ui::Window>& window);
    // showHUDAddedTo:animated: — a new HUD over the view, added and shown;
    // it removes itself when hidden.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<ui::View>& view, ui::Animated animated);
    // hideHUDForView:animated: — hides (and removes) the top-most HUD of the
    // view; false when the view has none.
    static bool hideHUDForView(const std::shared_ptr<ui::View>& view, ui::Animated animated);
    // HUDForView: — the top-most HUD among the view's direct subviews.
    static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<ui::View>& view);

    ~ProgressHUD() override;
    std::string className() const override { return "ProgressHUD"; }

    // --- content ----------------------------------------------------------
    const std::string& labelText() const { return labelText_; }
    void setLabelText(std::string text);
    const std::string& detailsLabelText() const { return detailsLabelText_; }
    void setDetailsLabelText(std::string text);
    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode mode);
    const std::shared_ptr<ui::View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<ui::View> view);
    double progress() const { return progress_; }
    void setProgress(double progress);

    // --- look ---------------------------------------------------------------
    // The panel's colour (black at 0.8 by default).
    const ui::Color& color() const { return color_; }
    void setColor(const ui::Color& color);
    // Moves the panel from the centre.
    double xOffset() const { return xOffset_; }
    void setXOffset(double x);
    double yOffset() const { return yOffset_; }
    void setYOffset(double y);
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);

    // --- showing ------------------------------------------------------------
    void show(ui::Animated animated);
    void hide(ui::Animated animated);
    void hide(ui::Animated animated, double afterDelay);
    // Whether the HUD is shown (from show() until a hide starts).
    bool isShowing() const { return showing_; }
    // Whether a delayed hide is waiting.
    bool hasPendingHide() const;
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }

    std::shared_ptr<ProgressHUDDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ProgressHUDDelegate> delegate) { delegate_ = std::move(delegate); }
    // Runs after hudWasHidden.
    void setCompletionBlock(std::function<void()> block) { completion_ = std::move(block); }

    // The panel's frame in the HUD (for tests and the renderer).
    const std::shared_ptr<ui::View>& bezelView() const { return bezel_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::Label>& detailsLabel() const { return detailsLabel_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }

    // Turns the HUD to the status bar's orientation when it lies on a
    // window (the notification handler).
    void deviceOrientationDidChange();

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    std::string describeContent() const override;

protected:
    explicit ProgressHUD(const ui::Rect& frame);
    void didCreate() override;

private:
    void updateIndicator();
    void applyOrientationTransform();
    void cancelPendingHide();
    void finishHiding();
    void record(const char* event) const;

    std::string labelText_;
    std::string detailsLabelText_;
    ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
    std::shared_ptr<ui::View> customView_;
    double progress_ = 0;
    ui::Color color_ = ui::Color::colorWithWhite(0, 0.8);
    double xOffset_ = 0;
    double yOffset_ = 0;
    bool dimBackground_ = false;
    bool showing_ = false;
    bool removeOnHide_ = false;
    bool observingOrientation_ = false;
    std::uint64_t hideGeneration_ = 0;
    std::weak_ptr<ProgressHUDDelegate> delegate_;
    std::function<void()> completion_;
    std::shared_ptr<ui::View> bezel_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Label> detailsLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<rt::Timer> hideTimer_;
};

}  // namespace sdk
