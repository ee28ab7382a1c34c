#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class Label;
class ViewController;
}  // namespace ui

namespace sdk {

class PopoverController;

// The frame colour of a popover.
enum class PopoverTint { Black = 0, LightGray = 1, Green = 2, Red = 3 };

// Where the arrow may point, as a mask (the popover sits on the other side
// of its anchor): up puts the popover below the anchor, down above it, left
// to its right and right to its left.
enum PopoverArrowDirection : unsigned {
    kPopoverArrowUp = 1,
    kPopoverArrowDown = 2,
    kPopoverArrowLeft = 4,
    kPopoverArrowRight = 8,
    kPopoverArrowAny = 15,
};

class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;
    // A new popover is being presented while `visible` still shows; the
    // delegate of the new one decides what becomes of the old one (without
    // a delegate it is dismissed at once, so two never show).
    virtual void presentedNewPopoverController(PopoverController& newPopover, PopoverController& visible) {}
    // A tap outside the panel closed the popover (a dismiss in code does not
    // report it).
    virtual void popoverControllerDidDismissPopover(PopoverController& popover) {}
};

// The drawn panel: a rounded frame in the tint colour with the arrow
// towards the anchor, the content controller's title on top when it has
// one, and the content's view inside.
class PopoverView : public ui::View {
public:
    static constexpr double kArrowHeight = 14;
    static constexpr double kArrowBase = 24;
    static constexpr double kBorder = 6;
    static constexpr double kCornerRadius = 8;
    static constexpr double kTitleHeight = 30;

    static std::shared_ptr<PopoverView> create(PopoverTint tint);
    std::string className() const override { return "PopoverView"; }

    PopoverTint tint() const { return tint_; }
    // The direction shown (one bit of PopoverArrowDirection) and the arrow's
    // tip along the edge it sits on, in the view's coordinates.
    unsigned arrowDirection() const { return arrowDirection_; }
    double arrowOffset() const { return arrowOffset_; }
    void setArrow(unsigned direction, double offset);
    // The panel without the arrow, in the view's coordinates.
    ui::Rect panelRect() const;

    const std::shared_ptr<ui::View>& contentHolder() const { return contentHolder_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    std::string describeContent() const override;

protected:
    explicit PopoverView(PopoverTint tint) : ui::View({}), tint_(tint) {}
    void didCreate() override;

private:
    PopoverTint tint_;
    unsigned arrowDirection_ = kPopoverArrowUp;
    double arrowOffset_ = 0;
    std::shared_ptr<ui::View> contentHolder_;
    std::shared_ptr<ui::Label> titleLabel_;
};

// A popover over a content controller, shown in the window of the view it
// is presented from: a clear layer over the whole window that closes the
// popover when tapped outside the panel, and the panel beside the anchor.
// The content's view takes the content size (200 × 288 unless changed).
// Dismissing fades the popover out over kFadeDuration (animated) and takes
// it out of the window.
//
// Every present and dismiss is written to the stand-in log (facility
// "popover"). Main thread only. The delegate is held weakly.
class PopoverController : public std::enable_shared_from_this<PopoverController> {
public:
    static constexpr double kFadeDuration = 0.2;
    // The gap kept between the panel and the window's edges.
    static constexpr double kScreenMargin = 4;
    static constexpr const char* kFacility = "popover";

    // initWithViewController:delegate:
    static std::shared_ptr<PopoverController> create(std::shared_ptr<ui::ViewController> content,
                                                     std::weak_ptr<PopoverControllerDelegate> delegate = {});
    ~PopoverController();

    const std::shared_ptr<ui::ViewController>& contentController() const { return content_; }
    std::shared_ptr<PopoverControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PopoverControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    PopoverTint tint() const { return tint_; }
    void setTint(PopoverTint tint) { tint_ = tint; }
    unsigned arrowDirection() const { return arrowDirection_; }
    void setArrowDirection(unsigned mask) { arrowDirection_ = mask; }
    ui::Size contentSize() const { return contentSize_; }
    void setContentSize(ui::Size size) { contentSize_ = size; }

    // presentPopoverFromView: — anchored at the view's frame. Nothing happens
    // when the view is in no window.
    void presentPopoverFromView(const std::shared_ptr<ui::View>& view);
    // presentPopoverFromPoint:/Rect: — a rectangle in `view`'s coordinates.
    void presentPopoverFromRect(const ui::Rect& rect, const std::shared_ptr<ui::View>& view);
    void dismissPopoverAnimated(ui::Animated animated);

    bool isVisible() const;
    // The panel while shown (or fading out), else null.
    std::shared_ptr<PopoverView> popoverView() const;
    // The popover showing now, process-wide, if any.
    static std::shared_ptr<PopoverController> visiblePopover();

    // Where a panel for `content` goes in `bounds` next to `anchor`, and
    // the direction its arrow shows (the first of up, down, left, right in
    // the mask whose side has room; the roomiest side of the mask when none
    // has).
    struct Placement {
        ui::Rect frame;
        unsigned direction = kPopoverArrowUp;
        double arrowOffset = 0;
    };
    static Placement place(ui::Size panelSize, const ui::Rect& anchor, const ui::Rect& bounds, unsigned mask);
    // The panel's size for a content size, with or without a title.
    static ui::Size panelSize(ui::Size contentSize, bool titled);

private:
    PopoverController(std::shared_ptr<ui::ViewController> content, std::weak_ptr<PopoverControllerDelegate> delegate)
        : content_(std::move(content)), delegate_(std::move(delegate)) {}
    void tappedOutside();
    void removeOverlay();

    std::shared_ptr<ui::ViewController> content_;
    std::weak_ptr<PopoverControllerDelegate> delegate_;
    PopoverTint tint_ = PopoverTint::Black;
    unsigned arrowDirection_ = kPopoverArrowAny;
    ui::Size contentSize_{200, 288};
    std::shared_ptr<ui::View> overlay_;
    std::shared_ptr<PopoverView> popoverView_;
    bool dismissing_ = false;
};

}  // namespace sdk
