/*
 * Shows a content screen in a framed panel with an arrow beside an anchor, and takes it away
 * again. presentPopoverFromRect() gets the frame and arrow from place(), nests the content in a
 * PopoverView inside a window-wide overlay, and enters the controller in a weak "visible" slot.
 * Dismissal empties that slot and removes the overlay at once or after a fade. During the fade
 * dismissing_ is set, so the controller already counts as not visible while its layer is still in
 * the window, and it may be presented again.
 */
#include "platform/sdk/popover/Popover.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Value.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/Path.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace sdk {

namespace {

// Weak, so being visible does not keep a controller alive; once its owners let go, the slot yields
// null.
std::weak_ptr<PopoverController>& visiblePopoverSlot() {
    static std::weak_ptr<PopoverController> slot;
    return slot;
}

ui::Color frameColor(PopoverTint tint) {
    switch (tint) {
        case PopoverTint::LightGray: return ui::Color::rgb255(176, 176, 176);
        case PopoverTint::Green: return ui::Color::rgb255(46, 139, 87);
        case PopoverTint::Red: return ui::Color::rgb255(178, 34, 34);
        // Black leaves the switch for the return below, which also serves a value outside the
        // enum.
        case PopoverTint::Black: break;
    }
    return ui::Color::rgb255(40, 40, 40);
}

// The title reads white on the dark frames and black on the light grey one.
ui::Color popoverTitleColor(PopoverTint tint) {
    return tint == PopoverTint::LightGray ? ui::Color::blackColor() : ui::Color::whiteColor();
}

// Expects a single direction; a combined mask would fall to "up".
const char* popoverArrowName(unsigned direction) {
    switch (direction) {
        case kPopoverArrowDown: return "down";
        case kPopoverArrowLeft: return "left";
        case kPopoverArrowRight: return "right";
        default: return "up";
    }
}

// The clear layer over the window: a touch that ends on it (outside the
// panel) closes the popover.
class PopoverOverlayView : public ui::View {
public:
    static std::shared_ptr<PopoverOverlayView> create(const ui::Rect& frame) {
        return adopt(new PopoverOverlayView(frame));
    }
    std::string className() const override { return "PopoverOverlayView"; }
    void setOnTapOutside(std::function<void()> handler) { onTapOutside_ = std::move(handler); }
    void touchesEnded(const ui::TouchSet&, const ui::Event*) override;

private:
    explicit PopoverOverlayView(const ui::Rect& frame) : ui::View(frame) {}
    std::function<void()> onTapOutside_;
};

void PopoverOverlayView::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    // Keep the handler alive while it runs: it may take this view out.
    auto handler = onTapOutside_;
    if (handler) handler();
}

void recordPopover(const char* name, base::Dictionary details) {
    StandInLog::shared().record(PopoverController::kFacility, name, base::Value(std::move(details)));
}

}  // namespace

// --- PopoverView -------------------------------------------------------------

std::shared_ptr<PopoverView> PopoverView::create(PopoverTint tint) { return adopt(new PopoverView(tint)); }

// The subviews are made here without frames or text, which presentPopoverFromRect() supplies
// later. The holder clips, so oversized content cannot paint over the frame around it.
void PopoverView::didCreate() {
    setBackgroundColor(ui::Color::clearColor());
    titleLabel_ = ui::Label::create();
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(15));
    titleLabel_->setTextColor(popoverTitleColor(tint_));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(titleLabel_);
    contentHolder_ = ui::View::create();
    contentHolder_->setBackgroundColor(ui::Color::whiteColor());
    contentHolder_->setClipsToBounds(true);
    addSubview(contentHolder_);
}

// The offset runs along the arrow's edge: an x for up and down, a y for left and right, measured
// in this view. drawRect() reads both values, hence the redraw.
void PopoverView::setArrow(unsigned direction, double offset) {
    arrowDirection_ = direction;
    arrowOffset_ = offset;
    setNeedsDisplay();
}

// The view's bounds include a strip for the arrow on the side it points to; the panel is what
// remains. If the arrow height were 10, a 200x110 view pointing up would have a 200x100 panel
// starting at y 10.
ui::Rect PopoverView::panelRect() const {
    ui::Rect panel = bounds();
    panel.origin = {0, 0};
    switch (arrowDirection_) {
        case kPopoverArrowUp:
            panel.origin.y += kArrowHeight;
            panel.size.height -= kArrowHeight;
            break;
        case kPopoverArrowDown: panel.size.height -= kArrowHeight; break;
        case kPopoverArrowLeft:
            panel.origin.x += kArrowHeight;
            panel.size.width -= kArrowHeight;
            break;
        default: panel.size.width -= kArrowHeight; break;
    }
    return panel;
}

void PopoverView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    const ui::Rect panel = panelRect();
    // Set once for both fills, so panel and arrow look like one shape.
    canvas.setFillColor(frameColor(tint_));
    ui::Path::withRoundedRect(panel, kCornerRadius).addTo(canvas);
    canvas.fillPath();

    // The arrow: a triangle from the panel's edge to the tip.
    const double half = kArrowBase / 2;
    // The middle corner is the tip on the view's outer edge, the others the base on the panel's
    // edge. An offset of 60 with a base of 20 puts them at 50, 60 and 70 along that edge.
    std::array<ui::Point, 3> corners;
    switch (arrowDirection_) {
        case kPopoverArrowUp:
            corners = {{{arrowOffset_ - half, panel.minY()}, {arrowOffset_, 0}, {arrowOffset_ + half, panel.minY()}}};
            break;
        case kPopoverArrowDown:
            corners = {{{arrowOffset_ - half, panel.maxY()},
                        {arrowOffset_, bounds().size.height},
                        {arrowOffset_ + half, panel.maxY()}}};
            break;
        case kPopoverArrowLeft:
            corners = {{{panel.minX(), arrowOffset_ - half}, {0, arrowOffset_}, {panel.minX(), arrowOffset_ + half}}};
            break;
        default:
            corners = {{{panel.maxX(), arrowOffset_ - half},
                        {bounds().size.width, arrowOffset_},
                        {panel.maxX(), arrowOffset_ + half}}};
            break;
    }
    // Starts a new path, so the second fill covers the triangle alone.
    canvas.beginPath();
    canvas.moveToPoint(corners[0].x, corners[0].y);
    canvas.addLineToPoint(corners[1].x, corners[1].y);
    canvas.addLineToPoint(corners[2].x, corners[2].y);
    canvas.closePath();
    canvas.fillPath();
}

std::string PopoverView::describeContent() const {
    return std::string("arrow=") + popoverArrowName(arrowDirection_) + " tint=" + std::to_string(static_cast<int>(tint_));
}

// --- PopoverController ---------------------------------------------------------

std::shared_ptr<PopoverController> PopoverController::create(std::shared_ptr<ui::ViewController> content,
                                                             std::weak_ptr<PopoverControllerDelegate> delegate) {
    return std::shared_ptr<PopoverController>(new PopoverController(std::move(content), std::move(delegate)));
}

PopoverController::~PopoverController() {
    // The window holds the overlay as a subview too, so releasing overlay_ alone would leave the
    // layer in place after the controller has gone.
    if (overlay_) overlay_->removeFromSuperview();
}

// Must agree with the layout in presentPopoverFromRect(), which puts the content one border plus
// the title height below the panel's top. With a border of 5 and a title of 30, 200x100 content
// needs 210x140.
ui::Size PopoverController::panelSize(ui::Size contentSize, bool titled) {
    return {contentSize.width + 2 * PopoverView::kBorder,
            contentSize.height + 2 * PopoverView::kBorder + (titled ? PopoverView::kTitleHeight : 0)};
}

// The direction names where the arrow points, so "up" puts the popover below the anchor. Example:
// bounds 320x480 from the origin, anchor from y 100 to 140, margin 10, panel 200x150, arrow 10.
// The room below is 480 - 140 - 10 - 160 = 170, so "up" is chosen and the frame starts at y 140
// with height 160.
PopoverController::Placement PopoverController::place(ui::Size panel, const ui::Rect& anchor,
                                                      const ui::Rect& bounds, unsigned mask) {
    const double arrow = PopoverView::kArrowHeight;
    const double margin = kScreenMargin;
    // Room on each side of the anchor, in the order tried.
    const std::array<std::pair<unsigned, double>, 4> room = {{
        {kPopoverArrowUp, bounds.maxY() - anchor.maxY() - margin - (panel.height + arrow)},
        {kPopoverArrowDown, anchor.minY() - bounds.minY() - margin - (panel.height + arrow)},
        {kPopoverArrowLeft, bounds.maxX() - anchor.maxX() - margin - (panel.width + arrow)},
        {kPopoverArrowRight, anchor.minX() - bounds.minX() - margin - (panel.width + arrow)},
    }};
    // A mask with no known direction is treated as allowing all four.
    if ((mask & kPopoverArrowAny) == 0) mask = kPopoverArrowAny;
    unsigned chosen = 0;
    double best = 0;
    for (const auto& [direction, spare] : room) {
        if ((mask & direction) == 0) continue;
        // The first allowed side that fits wins, even if a later one has more room. If none fits,
        // the smallest shortfall wins: spares of -30, -10, -50 and -60 choose the second, "down".
        if (spare >= 0) {
            chosen = direction;
            break;
        }
        if (chosen == 0 || spare > best) {
            chosen = direction;
            best = spare;
        }
    }

    // The lower bound is applied last and so wins when the range is inverted. A 400 wide panel in
    // 320 with margin 10 has low 10 and high -90, and lands at 10. std::clamp would be undefined
    // there.
    auto clamp = [](double value, double low, double high) { return std::max(low, std::min(value, high)); };
    // Keeps the whole base of the arrow on the straight part of the edge, clear of the rounded
    // corners.
    const double cornerRoom = PopoverView::kCornerRadius + PopoverView::kArrowBase / 2;
    Placement placement;
    placement.direction = chosen;
    if (chosen == kPopoverArrowUp || chosen == kPopoverArrowDown) {
        const double width = panel.width;
        const double height = panel.height + arrow;
        const double x = clamp(anchor.midX() - width / 2, bounds.minX() + margin, bounds.maxX() - margin - width);
        // Not clamped on this axis: the popover touches the anchor and may run past the bounds
        // when no side had room.
        const double y = chosen == kPopoverArrowUp ? anchor.maxY() : anchor.minY() - height;
        placement.frame = {{x, y}, {width, height}};
        // Measured from the clamped x, so the arrow still aims at the anchor when the panel was
        // pushed sideways. With bounds 320 wide, margin 10, width 200 and anchor middle 300, x is
        // 110 and the offset 190; a corner room of 15 then limits it to 185.
        placement.arrowOffset = clamp(anchor.midX() - x, cornerRoom, width - cornerRoom);
    } else {
        const double width = panel.width + arrow;
        const double height = panel.height;
        const double y = clamp(anchor.midY() - height / 2, bounds.minY() + margin, bounds.maxY() - margin - height);
        const double x = chosen == kPopoverArrowLeft ? anchor.maxX() : anchor.minX() - width;
        placement.frame = {{x, y}, {width, height}};
        placement.arrowOffset = clamp(anchor.midY() - y, cornerRoom, height - cornerRoom);
    }
    return placement;
}

void PopoverController::presentPopoverFromView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    auto parent = view->superview();
    if (!parent) return;
    // A view's frame is in its superview's coordinates, so the superview goes along as the
    // reference.
    presentPopoverFromRect(view->frame(), parent);
}

void PopoverController::presentPopoverFromRect(const ui::Rect& rect, const std::shared_ptr<ui::View>& view) {
    auto window = view ? view->window() : nullptr;
    // A controller that is still fading out passes this check and can be presented again.
    if (!window || !content_ || isVisible()) return;

    // With a live delegate the other popover is left to it and may stay up; without one it is
    // closed at once, unanimated.
    if (auto visible = visiblePopover(); visible && visible.get() != this) {
        if (auto delegate = delegate_.lock()) {
            delegate->presentedNewPopoverController(*this, *visible);
        } else {
            visible->dismissPopoverAnimated(ui::Animated::No);
        }
    }

    const bool titled = !content_->title().empty();
    // The overlay covers the window, so placement works in window coordinates.
    const ui::Rect anchor = view->convertRectToView(rect, window.get());
    const Placement placement = place(panelSize(contentSize_, titled), anchor, window->bounds(), arrowDirection_);

    auto overlay = PopoverOverlayView::create(window->bounds());
    overlay->setBackgroundColor(ui::Color::clearColor());
    // The controller owns the overlay and the overlay owns this handler, so a strong reference
    // here would form a cycle.
    overlay->setOnTapOutside( base::guard(weak_from_this(), [](PopoverController& self) { self.tappedOutside(); }));
    // May replace a layer of this controller that is still fading; the completion in
    // dismissPopoverAnimated() removes that older one.
    overlay_ = overlay;

    popoverView_ = PopoverView::create(tint_);
    // Frame and arrow have to be set before panelRect(), which computes from both.
    popoverView_->setFrame(placement.frame);
    popoverView_->setArrow(placement.direction, placement.arrowOffset);
    const ui::Rect panel = popoverView_->panelRect();
    const double titleHeight = titled ? PopoverView::kTitleHeight : 0;
    popoverView_->titleLabel()->setFrame({{panel.minX() + PopoverView::kBorder, panel.minY()},
                                          {contentSize_.width, titleHeight > 0 ? titleHeight : 0}});
    popoverView_->titleLabel()->setText(content_->title());
    popoverView_->titleLabel()->setHidden(!titled);
    popoverView_->contentHolder()->setFrame(
        {{panel.minX() + PopoverView::kBorder, panel.minY() + PopoverView::kBorder + titleHeight}, contentSize_});
    auto contentView = content_->view();
    contentView->setFrame({{0, 0}, contentSize_});
    popoverView_->contentHolder()->addSubview(contentView);
    overlay_->addSubview(popoverView_);
    window->addSubview(overlay_);
    // Still true if an earlier fade is running; left so, the new popover would count as not
    // visible.
    dismissing_ = false;
    visiblePopoverSlot() = weak_from_this();

    base::Dictionary details;
    details.set("from", base::Value(base::format("%@,%@,%@,%@", anchor.minX(), anchor.minY(), anchor.size.width,
                                                 anchor.size.height)));
    details.set("arrow", base::Value(popoverArrowName(placement.direction)));
    details.set("tint", base::Value(static_cast<std::int64_t>(tint_)));
    details.set("contentSize", base::Value(base::format("%@x%@", contentSize_.width, contentSize_.height)));
    details.set("title", base::Value(content_->title()));
    recordPopover("present", std::move(details));
}

void PopoverController::dismissPopoverAnimated(ui::Animated animated) {
    if (!isVisible()) return;
    // Makes a second call stop at the check above, so one presentation logs one dismissal.
    dismissing_ = true;
    // Another popover may have taken the slot since, and its entry must stay.
    if (visiblePopover().get() == this) visiblePopoverSlot().reset();
    base::Dictionary details;
    details.set("animated", base::Value(animated == ui::Animated::Yes));
    recordPopover("dismiss", std::move(details));
    if (animated == ui::Animated::No) {
        removeOverlay();
        return;
    }
    // Taps during the fade reach nothing below.
    std::weak_ptr<ui::View> fading = overlay_;
    // The blocks hold the layer and the controller weakly, so a fade prolongs the life of neither.
    ui::View::animateWithDuration(
        kFadeDuration, [fading] {
            if (auto overlay = fading.lock()) overlay->setAlpha(0);
        },
        [weak = weak_from_this(), fading](bool) {
            // If the faded layer is still the current one, the controller's state is cleared with
            // it. If the controller was presented again or has gone, the old layer alone is taken
            // out, provided it still exists.
            auto self = weak.lock();
            // A popover presented again meanwhile keeps its new layer.
            if (self && self->overlay_ == fading.lock()) {
                self->removeOverlay();
            } else if (auto overlay = fading.lock()) {
                overlay->removeFromSuperview();
            }
        });
}

void PopoverController::removeOverlay() {
    // The state is cleared before the view leaves the window, so code run by the removal already
    // finds the popover closed.
    auto overlay = std::move(overlay_);
    popoverView_.reset();
    dismissing_ = false;
    if (overlay) overlay->removeFromSuperview();
}

void PopoverController::tappedOutside() {
    if (!isVisible()) return;
    // The delegate may drop the last reference to this controller during the call below, which
    // still uses it.
    auto keep = shared_from_this();
    dismissPopoverAnimated(ui::Animated::Yes);
    // Sent for outside taps but not for a direct dismissPopoverAnimated(). It comes as the fade
    // starts, with isVisible() already false.
    if (auto delegate = delegate_.lock()) delegate->popoverControllerDidDismissPopover(*this);
}

bool PopoverController::isVisible() const { return overlay_ != nullptr && !dismissing_; }

// Null before presentation and after removal, but still set during a fade.
std::shared_ptr<PopoverView> PopoverController::popoverView() const { return popoverView_; }

std::shared_ptr<PopoverController> PopoverController::visiblePopover() { return visiblePopoverSlot().lock(); }

}  // namespace sdk
