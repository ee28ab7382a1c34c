/*
 * Covers a view with a centred panel of indicator and labels, and manages how it appears, fades
 * and leaves the tree. Content setters store their value and ask for layout, where the panel is
 * sized around whatever the mode and texts call for. show() and hide() share showing_, the
 * delayed-hide timer and hideGeneration_, a counter that lets a newer request outdate a fade
 * already under way. Both the animated and the immediate hide end in finishHiding(). Joining a
 * superview also starts listening for orientation changes, which turn or resize the HUD.
 */
#include "platform/sdk/hud/ProgressHUD.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace sdk {

namespace {

// The widest a label may grow before it wraps, within the HUD's bounds.
double maxLabelWidth(const ui::Rect& bounds) { return std::max(0.0, bounds.size.width - 4 * ProgressHUD::kMargin); }

// The rotation in radians that sets the HUD upright for the orientation. Portrait and values
// outside the switch give 0.
double orientationAngle(ui::InterfaceOrientation o) {
    switch (o) {
        case ui::InterfaceOrientation::LandscapeLeft: return -M_PI / 2;
        case ui::InterfaceOrientation::LandscapeRight: return M_PI / 2;
        case ui::InterfaceOrientation::PortraitUpsideDown: return M_PI;
        case ui::InterfaceOrientation::Portrait: break;
    }
    return 0;
}

const char* modeName(ProgressHUDMode mode) {
    switch (mode) {
        case ProgressHUDMode::Indeterminate: return "indeterminate";
        case ProgressHUDMode::Determinate: return "determinate";
        case ProgressHUDMode::CustomView: return "customView";
        case ProgressHUDMode::Text: return "text";
    }
    // Reached only by a value that is none of the enumerators, for instance a cast 2, since the
    // numbering jumps from 1 to 4.
    return "indeterminate";
}

std::shared_ptr<ui::Label> makeLabel(double fontSize, const char* name) {
    auto label = ui::Label::create();
    label->setName(name);
    label->setFont(ui::Font::boldSystemFontOfSize(fontSize));
    label->setTextColor(ui::Color::whiteColor());
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    // Zero means no limit on lines, so a long text wraps to the height that layoutSubviews()
    // measures for it.
    label->setNumberOfLines(0);
    label->setOpaque(false);
    return label;
}

}  // namespace

std::shared_ptr<ProgressHUD> ProgressHUD::create(const ui::Rect& frame) { return adopt(new ProgressHUD(frame)); }

std::shared_ptr<ProgressHUD> ProgressHUD::initWithView(const std::shared_ptr<ui::View>& view) {
    return create(view ? view->bounds() : ui::Rect());
}

std::shared_ptr<ProgressHUD> ProgressHUD::initWithWindow(const std::shared_ptr<ui::Window>& window) {
    auto hud = initWithView(window);
    // The HUD has no superview yet, so this only sets the rotation. The bounds are fitted to the
    // window once it is added and didMoveToSuperview() runs.
    hud->applyOrientationTransform();
    return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<ui::View>& view, ui::Animated animated) {
    auto hud = initWithView(view);
    hud->setRemoveFromSuperViewOnHide(true);
    if (view) view->addSubview(hud);
    // Shown after it is added, so that show() finds a superview in which to bring it to the front.
    // With a null view the HUD is still returned, but it is in no tree.
    hud->show(animated);
    return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    const auto& subviews = view->subviews();
    // Later subviews lie above earlier ones, so the search runs backwards to meet the top-most HUD
    // first.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(*it)) return hud;
    }
    return nullptr;
}

bool ProgressHUD::hideHUDForView(const std::shared_ptr<ui::View>& view, ui::Animated animated) {
    auto hud = HUDForView(view);
    if (!hud) return false;
    // finishHiding() reads this flag at the end, so even a HUD that is already fading out is
    // removed. The result true means a HUD was found, not that this call started the hide.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

ProgressHUD::ProgressHUD(const ui::Rect& frame) : ui::View(frame) {}

ProgressHUD::~ProgressHUD() {
    if (hideTimer_) hideTimer_->invalidate();
}

// Builds the parts that the setters, layout and finishHiding() use without a null check, so it has
// to run before any of them.
void ProgressHUD::didCreate() {
    View::didCreate();
    setName("hud");
    setOpaque(false);
    setBackgroundColor(ui::Color::clearColor());
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    // Built hidden: nothing shows and nothing is blocked until show().
    setAlpha(0);
    setHidden(true);

    bezel_ = ui::View::create();
    bezel_->setName("hud.bezel");
    bezel_->setBackgroundColor(color_);
    bezel_->layer().setCornerRadius(10);
    addSubview(bezel_);

    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    indicator_->setName("hud.indicator");
    bezel_->addSubview(indicator_);

    label_ = makeLabel(kLabelFontSize, "hud.label");
    bezel_->addSubview(label_);
    detailsLabel_ = makeLabel(kDetailsLabelFontSize, "hud.details");
    bezel_->addSubview(detailsLabel_);

    updateIndicator();
    setNeedsLayout();
}

void ProgressHUD::setLabelText(std::string text) {
    labelText_ = std::move(text);
    label_->setText(labelText_);
    setNeedsLayout();
}

void ProgressHUD::setDetailsLabelText(std::string text) {
    detailsLabelText_ = std::move(text);
    detailsLabel_->setText(detailsLabelText_);
    setNeedsLayout();
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
    mode_ = mode;
    updateIndicator();
}

void ProgressHUD::setCustomView(std::shared_ptr<ui::View> view) {
    // The old view leaves the panel first; updateIndicator() then adds the new one if the mode is
    // CustomView. Null simply clears it.
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    updateIndicator();
}

// Values outside the range are held at its ends, so 1.4 is kept as 1. No layout is asked for,
// because the panel does not draw the value.
void ProgressHUD::setProgress(double progress) { progress_ = std::clamp(progress, 0.0, 1.0); }

void ProgressHUD::setColor(const ui::Color& color) {
    color_ = color;
    bezel_->setBackgroundColor(color_);
}

void ProgressHUD::setXOffset(double x) {
    xOffset_ = x;
    setNeedsLayout();
}

void ProgressHUD::setYOffset(double y) {
    yOffset_ = y;
    setNeedsLayout();
}

void ProgressHUD::setDimBackground(bool dim) {
    dimBackground_ = dim;
    setBackgroundColor(dim ? ui::Color::colorWithWhite(0, 0.5) : ui::Color::clearColor());
}

// Shows the spinner or the custom view that the mode asks for.
void ProgressHUD::updateIndicator() {
    const bool spinner = mode_ == ProgressHUDMode::Indeterminate || mode_ == ProgressHUDMode::Determinate;
    if (spinner) {
        indicator_->startAnimating();
    } else {
        indicator_->stopAnimating();
    }
    if (customView_) {
        if (mode_ == ProgressHUDMode::CustomView) {
            // Added only when it is not in the panel already, as this runs on every show(). In
            // other modes the view leaves the panel but customView_ keeps it, so switching back
            // restores it.
            if (customView_->superview().get() != bezel_.get()) bezel_->addSubview(customView_);
        } else {
            customView_->removeFromSuperview();
        }
    }
    setNeedsLayout();
}

// The panel: what it shows stacked top to bottom (indicator, label,
// details), each centred, with kMargin around and kPadding between.
void ProgressHUD::layoutSubviews() {
    const ui::Rect area = bounds();
    // In an area 320 wide a label may take 320 - 80 = 240. With its margins the panel is then 280
    // wide, which leaves 20 free on each side.
    const double maxWidth = maxLabelWidth(area);

    // Each visible part with its size, in top to bottom order. The first pass adds up the panel's
    // size and the second places the parts, so both work from the same measurements.
    std::vector<std::pair<std::shared_ptr<ui::View>, ui::Size>> parts;
    if (mode_ == ProgressHUDMode::Indeterminate || mode_ == ProgressHUDMode::Determinate) {
        parts.emplace_back(indicator_, indicator_->bounds().size);
    } else if (mode_ == ProgressHUDMode::CustomView && customView_) {
        parts.emplace_back(customView_, customView_->bounds().size);
    }
    label_->setHidden(labelText_.empty());
    detailsLabel_->setHidden(detailsLabelText_.empty());
    if (!labelText_.empty()) {
        parts.emplace_back(label_, ui::TextMetrics::sizeWithFont(labelText_, label_->font(), maxWidth,
                                                                 ui::LineBreakMode::WordWrap));
    }
    if (!detailsLabelText_.empty()) {
        parts.emplace_back(detailsLabel_, ui::TextMetrics::sizeWithFont(detailsLabelText_, detailsLabel_->font(),
                                                                        maxWidth, ui::LineBreakMode::WordWrap));
    }

    double contentWidth = 0;
    double contentHeight = 0;
    for (const auto& [view, size] : parts) {
        contentWidth = std::max(contentWidth, size.width);
        contentHeight += size.height;
    }
    // Padding goes only between parts. The test also keeps the unsigned size() - 1 from wrapping
    // round when there are none; the panel is then just its margins, 40 by 40.
    if (parts.size() > 1) contentHeight += kPadding * static_cast<double>(parts.size() - 1);

    // With a 40 by 40 indicator and a 60 by 20 label the content is 60 by 64 and the panel 100 by
    // 104. In a 320 by 480 area without offsets it lands at (110, 188), the indicator inside it at
    // (30, 20) and the label at (20, 64).
    const ui::Size bezelSize{std::ceil(contentWidth + 2 * kMargin), std::ceil(contentHeight + 2 * kMargin)};
    bezel_->setFrame(ui::Rect(std::round((area.size.width - bezelSize.width) / 2 + xOffset_),
                              std::round((area.size.height - bezelSize.height) / 2 + yOffset_), bezelSize.width,
                              bezelSize.height));

    double y = kMargin;
    for (const auto& [view, size] : parts) {
        view->setFrame(ui::Rect(std::round((bezelSize.width - size.width) / 2), y, size.width, size.height));
        y += size.height + kPadding;
    }
}

void ProgressHUD::show(ui::Animated animated) {
    cancelPendingHide();
    ++hideGeneration_;  // an animated hide still fading must not finish now
    showing_ = true;
    setHidden(false);
    // Starts the spinner again, which finishHiding() stopped at the end of the last hide.
    updateIndicator();
    if (auto parent = superview()) parent->bringSubviewToFront(sharedFromThis<ProgressHUD>());
    if (animated == ui::Animated::Yes) {
        std::weak_ptr<ProgressHUD> weak = sharedFromThis<ProgressHUD>();
        ui::View::animateWithDuration(kAnimationDuration,
                                      base::guard(weak, [](ProgressHUD& hud) { hud.setAlpha(1); }));
    } else {
        setAlpha(1);
    }
    record("show");
}

void ProgressHUD::hide(ui::Animated animated) {
    // Comes before the showing_ test, so a waiting delayed hide is dropped even when the HUD is
    // not shown.
    cancelPendingHide();
    // A second hide during the fade ends here: it is not logged, does not shorten the fade, and
    // the delegate hears only once.
    if (!showing_) return;
    showing_ = false;
    record("hide");
    // The fade remembers its own number. If this hide takes 2 and a show() raises the counter to 3
    // before the fade ends, the completion finds 3 and leaves the HUD visible.
    const std::uint64_t generation = ++hideGeneration_;
    std::weak_ptr<ProgressHUD> weak = sharedFromThis<ProgressHUD>();
    if (animated == ui::Animated::Yes) {
        ui::View::animateWithDuration(
            kAnimationDuration,
            base::guard(weak, [](ProgressHUD& hud) { hud.setAlpha(0); }),
            base::guard(weak, [generation](ProgressHUD& hud, bool) {
                if (hud.hideGeneration_ == generation) hud.finishHiding();
            }));
    } else {
        setAlpha(0);
        finishHiding();
    }
}

void ProgressHUD::hide(ui::Animated animated, double afterDelay) {
    // A new delay replaces the one still waiting. isShowing() stays true until the timer fires and
    // the actual hide starts.
    cancelPendingHide();
    hideTimer_ = rt::Timer::scheduledTimer(
        afterDelay, rt::Repeats::No,
        base::guard(std::weak_ptr<ProgressHUD>(sharedFromThis<ProgressHUD>()),
                    [animated](ProgressHUD& self, rt::Timer&) {
                        // Let go before hiding, so hasPendingHide() is already false when the
                        // delegate or the completion block runs.
                        self.hideTimer_.reset();
                        self.hide(animated);
                    }));
}

bool ProgressHUD::hasPendingHide() const { return hideTimer_ && hideTimer_->isValid(); }

// Stops only a hide that is still waiting for its delay. A fade that has begun is outdated through
// hideGeneration_ instead.
void ProgressHUD::cancelPendingHide() {
    if (hideTimer_) {
        hideTimer_->invalidate();
        hideTimer_.reset();
    }
}

// The end of a hide: out of sight, out of the tree when asked, then the
// delegate and the completion hear of it.
void ProgressHUD::finishHiding() {
    // Removal from the superview may drop the last other reference, and the delegate and
    // completion are still needed after it.
    auto keepAlive = sharedFromThis<ProgressHUD>();
    setHidden(true);
    indicator_->stopAnimating();
    if (removeOnHide_) removeFromSuperview();
    if (auto d = delegate()) d->hudWasHidden(*this);
    if (completion_) {
        // Runs a copy, so the block may set a new completion while it runs. completion_ is not
        // cleared, so it runs again after each later hide.
        auto block = completion_;
        block();
    }
}

void ProgressHUD::didMoveToSuperview() {
    View::didMoveToSuperview();
    auto parent = superview();
    // Also called on removal, when there is nothing to fit.
    if (!parent) return;
    if (std::dynamic_pointer_cast<ui::Window>(parent)) {
        applyOrientationTransform();
    }
    // Registers once for the HUD's lifetime, however often it is moved. The registration holds it
    // weakly, and a notification that comes while it has no superview is ignored.
    if (!observingOrientation_) {
        observingOrientation_ = true;
        fnd::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<void>(sharedFromThis<ProgressHUD>()),
            base::guard(std::weak_ptr<ProgressHUD>(sharedFromThis<ProgressHUD>()),
                        [](ProgressHUD& self, const fnd::Notification&) { self.deviceOrientationDidChange(); }),
            kDeviceOrientationDidChangeNotification);
    }
}

void ProgressHUD::deviceOrientationDidChange() {
    auto parent = superview();
    if (!parent) return;
    if (std::dynamic_pointer_cast<ui::Window>(parent)) {
        applyOrientationTransform();
    } else {
        // Inside an ordinary view the HUD is not rotated; it only fills the parent's new bounds.
        setFrame(parent->bounds());
    }
}

// On a window the HUD is turned like the status bar; its bounds swap width
// and height in landscape so that the panel stays centred upright.
void ProgressHUD::applyOrientationTransform() {
    const auto orientation = ui::Application::shared().statusBarOrientation();
    const double angle = orientationAngle(orientation);
    auto window = std::dynamic_pointer_cast<ui::Window>(superview());
    if (window) {
        ui::Size size = window->bounds().size;
        const bool landscape = orientation == ui::InterfaceOrientation::LandscapeLeft ||
                               orientation == ui::InterfaceOrientation::LandscapeRight;
        if (landscape) std::swap(size.width, size.height);
        // The rotation is taken off while bounds and centre are set, then put back below. For a
        // 320 by 480 window in landscape the bounds become 480 by 320 about the centre (160, 240),
        // and a quarter turn makes them cover the window exactly.
        setTransform(ui::AffineTransform::identity());
        setBounds(ui::Rect(0, 0, size.width, size.height));
        setCenter(ui::Point(window->bounds().size.width / 2, window->bounds().size.height / 2));
    }
    setTransform(ui::AffineTransform::makeRotation(angle));
}

// Logs the label, mode and tag as they are at the moment of the call. For a hide that is when it
// starts, not when the fade is over.
void ProgressHUD::record(const char* event) const {
    base::Dictionary details;
    details.set("label", base::Value(labelText_));
    details.set("mode", base::Value(modeName(mode_)));
    details.set("tag", base::Value(static_cast<std::int64_t>(tag())));
    StandInLog::shared().record(kFacility, event, base::Value(std::move(details)));
}

std::string ProgressHUD::describeContent() const {
    // Follows showing_, so a HUD that is still fading out already reads as hidden. A text-only HUD
    // on screen might give: shown mode=text label="Loading".
    std::string text = showing_ ? "shown" : "hidden";
    text += " mode=";
    text += modeName(mode_);
    if (!labelText_.empty()) text += " label=\"" + labelText_ + "\"";
    if (!detailsLabelText_.empty()) text += " details=\"" + detailsLabelText_ + "\"";
    return text;
}

}  // namespace sdk
