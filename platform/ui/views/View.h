#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/animation/AnimationTypes.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Responder.h"

namespace ui {

class Canvas;
class Window;
class GestureRecognizer;

enum class AutoresizingMask : std::uint32_t {
    None = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};
constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
    return static_cast<AutoresizingMask>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool has(AutoresizingMask set, AutoresizingMask flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// Where content of `size` goes in `bounds` under a content mode.
Rect contentModeRect(ContentMode mode, Size content, const Rect& bounds);

enum class Visibility { Visible, Hidden };

// A rectangle of the screen and the root of every visible thing (UIView).
//
// Ownership: a view owns its subviews (shared_ptr); its superview and window
// are weak. Views are made through create() (or a subclass's factory) and
// live in std::shared_ptr; subclasses build their subviews in didCreate(),
// which the factory calls once the view is owned.
//
// Geometry lives in the view's layer: frame = bounds placed around `center`
// through `transform`. A change of bounds (size or origin) marks the view for
// layout; a change of size resizes the subviews by their autoresizing masks
// at once (when autoresizesSubviews). Layout passes run layoutSubviews() top
// down, at the end of the main loop's turn for views in a window, or at once
// through layoutIfNeeded().
class View : public Responder {
public:
    static std::shared_ptr<View> create(const Rect& frame = {});
    ~View() override;

    std::string className() const override;

    // --- hierarchy ------------------------------------------------------
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The window at the root of the view's tree, if any.
    std::shared_ptr<Window> window() const;
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void exchangeSubviewAtIndex(std::size_t a, std::size_t b);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void removeFromSuperview();
    bool isDescendantOfView(const View* view) const;
    // Depth-first from this view (itself first), as the platform searches.
    std::shared_ptr<View> viewWithTag(long tag);

    // Hooks around moves, as the platform calls them.
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View& subview) {}
    virtual void willRemoveSubview(View& subview) {}

    // --- geometry -------------------------------------------------------
    Rect frame() const { return layer_->frame(); }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return layer_->bounds(); }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return layer_->position(); }
    virtual void setCenter(Point center);
    AffineTransform transform() const { return layer_->affineTransform(); }
    virtual void setTransform(const AffineTransform& t);

    // --- look -----------------------------------------------------------
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden);
    const std::optional<Color>& backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(std::optional<Color> color);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool c) { layer_->setMasksToBounds(c); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m);
    bool clearsContextBeforeDrawing() const { return clearsContext_; }
    void setClearsContextBeforeDrawing(bool c) { clearsContext_ = c; }
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }
    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> c) {
        tintColor_ = std::move(c);
        setNeedsDisplay();
    }
    Layer& layer() const { return *layer_; }
    const std::shared_ptr<Layer>& layerPtr() const { return layer_; }

    // --- interaction ----------------------------------------------------
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }
    bool isMultipleTouchEnabled() const { return multipleTouch_; }
    void setMultipleTouchEnabled(bool e) { multipleTouch_ = e; }
    // hitTest:withEvent: — the deepest visible, interactive descendant that
    // contains the point (in this view's bounds coordinates), front-most
    // first; nullptr when the point is outside or the view takes no touches
    // (hidden, interaction off, alpha < 0.01, or a disabled control).
    virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;
    // Whether this view itself may take touches (the hit test's filter).
    virtual bool acceptsTouches() const;

    // --- gestures -------------------------------------------------------
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Whether a recogniser attached to this view or an ancestor may begin on
    // a touch in this view (controls refuse an ancestor's single tap).
    virtual bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const { return true; }

    // --- layout ---------------------------------------------------------
    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask m) { autoresizingMask_ = m; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool a) { autoresizesSubviews_ = a; }
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view (when marked) and then its subviews, top down.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // Runs the layout pass of every window now (the end-of-turn pass).
    static void layoutAllWindows();

    // --- drawing --------------------------------------------------------
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& rect);
    bool needsDisplay() const { return layer_->needsDisplay(); }
    // Custom drawing (drawRect:): the renderer calls it with the canvas
    // translated to the view's bounds and pushed as the current context.
    virtual void drawRect(Canvas& canvas, const Rect& rect) {}
    // Whether drawRect() is overridden (the renderer skips views that draw
    // nothing of their own).
    virtual bool drawsContent() const { return false; }

    // --- coordinates ----------------------------------------------------
    // `view` nullptr means the window's coordinates (screen coordinates for
    // a full-screen window).
    Point convertPointToView(Point p, const View* view) const;
    Point convertPointFromView(Point p, const View* view) const;
    Rect convertRectToView(const Rect& r, const View* view) const;
    Rect convertRectFromView(const Rect& r, const View* view) const;
    // This view's bounds point in root (window) coordinates and back.
    Point convertToRoot(Point p) const;
    Point convertFromRoot(Point p) const;

    // --- identity for tests and values callers attach -----------------
    // A name to find the view by in tests (accessibility-like label).
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string l) { accessibilityLabel_ = std::move(l); }
    // Per-view values (associated objects, keyed by name).
    void setAttachedValue(const std::string& key, std::any value);
    const std::any* attachedValue(const std::string& key) const;
    template <class T>
    const T* attached(const std::string& key) const {
        const std::any* v = attachedValue(key);
        return v ? std::any_cast<T>(v) : nullptr;
    }
    void removeAttachedValue(const std::string& key) { attached_.erase(key); }

    // One line for tree dumps: "Label name=title frame={{0, 20}, {320, 44}} text=…".
    virtual std::string describe() const;
    // Properties particular to the class, for describe().
    virtual std::string describeContent() const { return {}; }

    // --- responder ------------------------------------------------------
    Responder* nextResponder() const override;
    // The controller whose root view this is (the controller layer sets
    // it); it comes between the view and its superview in the chain.
    void setViewController(std::weak_ptr<Responder> controller) { controller_ = std::move(controller); }
    std::shared_ptr<Responder> viewController() const { return controller_.lock(); }
    // Set once by the controller layer: called for a view that has a
    // controller when the view is about to move (after == false) and has
    // moved (after == true) into or out of a window, before its subviews
    // hear of it. The controller layer turns it into appearance callbacks.
    using ControllerWindowHook = void (*)(View& view, Window* newWindow, bool after);
    static void setControllerWindowHook(ControllerWindowHook hook);

    // --- animations -----------------------------------------------------
    // Animations that changed this view and have not completed.
    int animationsInFlight() const { return animationsInFlight_; }
    void animationStarted() { ++animationsInFlight_; }
    void animationEnded() {
        if (animationsInFlight_ > 0) --animationsInFlight_;
    }

    // View animations (UIView's class methods). End values apply at once;
    // the completion runs after delay + duration on the virtual clock.
    static constexpr double kDefaultAnimationDuration = 0.2;
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    static void animateWithDuration(double duration, Animations animations, Completion completion = {});
    static void animateWithDuration(double duration, double delay, AnimationOptions options, Animations animations,
                                    Completion completion = {});
    // transitionWithView:duration:options:animations:completion: — the
    // transition (options' transition bits) is recorded for the view.
    static void transitionWithView(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                                   Animations animations, Completion completion = {});
    // transitionFromView:toView:… — `to` takes `from`'s place in its
    // superview (or, with kShowHideTransitionViews, `from` is hidden and
    // `to` shown).
    static void transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                                   AnimationOptions options, Completion completion = {});
    // beginAnimations:context: … commitAnimations. Blocks nest; each commit
    // schedules its own completion. The did-stop callback runs only while
    // the animation delegate is alive (as the platform's selector on an
    // unretained delegate).
    static void beginAnimations(std::string name, std::any context = {});
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationRepeatCount(double count);
    static void setAnimationRepeatAutoreverses(bool autoreverses);
    static void setAnimationBeginsFromCurrentState(bool fromCurrent);
    static void setAnimationTransition(AnimationTransition transition, const std::shared_ptr<View>& view, bool cache);
    static void setAnimationDelegate(std::weak_ptr<void> delegate);
    using DidStop = std::function<void(const std::string& animationID, bool finished, const std::any& context)>;
    static void setAnimationWillStartCallback(std::function<void(const std::string&, const std::any&)> callback);
    static void setAnimationDidStopCallback(DidStop callback);
    static void commitAnimations();
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void performWithoutAnimation(const Animations& changes);

protected:
    explicit View(const Rect& frame);
    // Called once by the factory after the view is owned; subclasses that
    // build subviews override it (and call the base first).
    virtual void didCreate() {}

    template <class T>
    static std::shared_ptr<T> adopt(T* raw) {
        std::shared_ptr<T> view(raw);
        static_cast<View*>(view.get())->didCreate();
        return view;
    }

private:
    friend class Layer;
    void layerGeometryChanged(const Rect& oldBounds);
    void resizeSubviews(Size oldSize);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void detachFromSuperview(bool notify);
    void notifyWindowChange(Window* oldWindow, Window* newWindow, bool after);
    Window* rootWindow() const;

    std::shared_ptr<Layer> layer_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<Responder> controller_;
    std::optional<Color> tintColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    AutoresizingMask autoresizingMask_ = AutoresizingMask::None;
    long tag_ = 0;
    bool opaque_ = true;
    bool clearsContext_ = true;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouch_ = false;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = false;
    int animationsInFlight_ = 0;
    std::string name_;
    std::string accessibilityLabel_;
    std::map<std::string, std::any> attached_;
};

}  // namespace ui
