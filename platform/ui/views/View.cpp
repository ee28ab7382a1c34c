/*
 * Keeps a tree of views in which a parent holds its children by shared pointers and each child
 * points back weakly, while geometry and look live in the view's layer. Moving a view to another
 * parent runs the "will" callbacks on the old tree, relinks, then runs the "did" callbacks on the
 * new one. A layout request sets a flag and posts one pass to the main loop, which walks down from
 * the windows. Hit testing and coordinate conversion climb or descend the same links, using each
 * layer's bounds, anchor point, transform and position.
 */
#include "platform/ui/views/View.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/runloop/RunLoop.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/Window.h"

namespace ui {

namespace {

bool& layoutPassPosted() {
    static bool posted = false;
    return posted;
}

// One layout pass per loop turn, whatever number of views asked for it.
void scheduleLayoutPass() {
    // A pass already waiting in the loop will see the flag this caller has just set, so a second
    // post would add nothing.
    if (layoutPassPosted()) {
        return;
    }
    layoutPassPosted() = true;
    rt::RunLoop::main().post([] {
        // Cleared before the pass runs, so that a view asking for layout during the pass gets a
        // new one on a later turn. Cleared afterwards, such a request would find the flag set and
        // post nothing.
        layoutPassPosted() = false;
        View::layoutAllWindows();
    });
}

View::ControllerWindowHook& controllerWindowHook() {
    static View::ControllerWindowHook hook = nullptr;
    return hook;
}

// A view leaving its window takes first responder with it, as on the
// platform: a field no longer on screen must not keep the keyboard up.
void resignFirstResponderWithin(View& leaving) {
    // A first responder that is not a View makes the cast give null and is left alone. The test
    // below also matches when the leaving view itself is first responder.
    auto current = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
    if (current && current->isDescendantOfView(&leaving)) current->forceResignFirstResponder();
}

}  // namespace

void View::setControllerWindowHook(ControllerWindowHook hook) { controllerWindowHook() = hook; }

Rect contentModeRect(ContentMode mode, Size content, const Rect& bounds) {
    switch (mode) {
        case ContentMode::ScaleToFill:
        // Redraw places content as ScaleToFill does, so both stretch it over the bounds.
        case ContentMode::Redraw: return gravityRect(ContentsGravity::Resize, content, bounds);
        case ContentMode::ScaleAspectFit: return gravityRect(ContentsGravity::ResizeAspect, content, bounds);
        case ContentMode::ScaleAspectFill: return gravityRect(ContentsGravity::ResizeAspectFill, content, bounds);
        case ContentMode::Center: return gravityRect(ContentsGravity::Center, content, bounds);
        case ContentMode::Top: return gravityRect(ContentsGravity::Top, content, bounds);
        case ContentMode::Bottom: return gravityRect(ContentsGravity::Bottom, content, bounds);
        case ContentMode::Left: return gravityRect(ContentsGravity::Left, content, bounds);
        case ContentMode::Right: return gravityRect(ContentsGravity::Right, content, bounds);
        case ContentMode::TopLeft: return gravityRect(ContentsGravity::TopLeft, content, bounds);
        case ContentMode::TopRight: return gravityRect(ContentsGravity::TopRight, content, bounds);
        case ContentMode::BottomLeft: return gravityRect(ContentsGravity::BottomLeft, content, bounds);
        case ContentMode::BottomRight: return gravityRect(ContentsGravity::BottomRight, content, bounds);
    }
    // Reached only by a value outside the enumerators, which then fills the bounds.
    return bounds;
}

View::View(const Rect& frame) : layer_(Layer::create()) {
    // No shared pointer owns the view during construction, so nothing reached from here may call
    // sharedFromThis().
    layer_->view_ = this;
    layer_->setFrame(frame);
}

View::~View() {
    // The layer is shared and may outlive its view, so the raw back pointer has to be cleared
    // here.
    layer_->view_ = nullptr;
    for (auto& child : subviews_) {
        child->superview_.reset();
    }
}

std::shared_ptr<View> View::create(const Rect& frame) { return adopt(new View(frame)); }

std::string View::className() const { return base::Object::className(); }

// --- hierarchy -------------------------------------------------------------

Window* View::rootWindow() const {
    // Climbs to the topmost ancestor and tests only that one; a tree whose root is not a Window
    // gives nullptr, meaning the view is in no window.
    const View* v = this;
    while (auto parent = v->superview_.lock()) {
        v = parent.get();
    }
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

std::shared_ptr<Window> View::window() const {
    Window* w = rootWindow();
    return w ? w->sharedFromThis<Window>() : nullptr;
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow, bool after) {
    // This also covers nullptr to nullptr: building a tree outside any window sends no window
    // callbacks.
    if (oldWindow == newWindow) {
        return;
    }
    if (after) {
        didMoveToWindow();
    } else {
        willMoveToWindow(newWindow);
    }
    // The controller hears after its view and before the subviews, in both phases. The hook is
    // skipped when none is installed or the controller is already gone.
    if (controllerWindowHook() && !controller_.expired()) {
        controllerWindowHook()(*this, newWindow, after);
    }
    // The callbacks may add or remove subviews, so the walk uses a copy, which also keeps each
    // child alive until its turn.
    auto children = subviews_;
    for (auto& child : children) {
        child->notifyWindowChange(oldWindow, newWindow, after);
    }
}

void View::detachFromSuperview(bool notify) {
    auto parent = superview_.lock();
    if (!parent) {
        return;
    }
    // The parent's list may hold the last other reference, so this one keeps the view alive
    // through the erase and the callbacks after it.
    auto self = sharedFromThis<View>();
    // Read while the view is still linked; after superview_ is reset the climb would stop at this
    // view and the old window would be lost.
    Window* oldWindow = rootWindow();
    if (notify && oldWindow) resignFirstResponderWithin(*this);
    // Without notify the view is unlinked silently: no callbacks run and first responder stays
    // where it is.
    if (notify) {
        parent->willRemoveSubview(*this);
        willMoveToSuperview(nullptr);
        notifyWindowChange(oldWindow, nullptr, false);
    }
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    superview_.reset();
    noteDisplayChange();
    if (notify) {
        notifyWindowChange(oldWindow, nullptr, true);
        didMoveToSuperview();
    }
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    // A null view or the view itself is ignored, since a view cannot be its own subview.
    if (!view || view.get() == this) {
        return;
    }
    auto keep = view;  // may be held only by its old superview
    Window* oldWindow = view->rootWindow();
    Window* newWindow = rootWindow();
    // Inserting under the present parent is only a reorder: the move callbacks are skipped and
    // first responder is kept.
    bool sameParent = view->superview_.lock().get() == this;
    // A move between two parents in the same window keeps first responder too; only leaving the
    // old window gives it up.
    if (!sameParent && oldWindow && oldWindow != newWindow) resignFirstResponderWithin(*view);
    if (!sameParent) {
        view->willMoveToSuperview(this);
        view->notifyWindowChange(oldWindow, newWindow, false);
    }
    if (auto old = view->superview_.lock()) {
        if (!sameParent) {
            old->willRemoveSubview(*view);
        }
        auto& siblings = old->subviews_;
        auto it = std::find(siblings.begin(), siblings.end(), view);
        if (it != siblings.end()) {
            std::size_t at = static_cast<std::size_t>(it - siblings.begin());
            siblings.erase(it);
            // Erasing an earlier sibling shifts the target down by one. In [A, B, C], moving A to
            // index 2 leaves [B, C] and index 1, which gives [B, A, C], with A still just before
            // C.
            if (sameParent && at < index) {
                --index;
            }
        }
    }
    // Clamped after the callbacks and the erase, because both can change the length of the list.
    // The huge index from addSubview() becomes the end here.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = sharedFromThis<View>();
    noteDisplayChange();
    if (!sameParent) {
        view->notifyWindowChange(oldWindow, newWindow, true);
        view->didMoveToSuperview();
        didAddSubview(*view);
    }
    // Requested after a plain reorder as well, not only for a new parent.
    view->setNeedsLayout();
}

// The end of the list is taken once willMoveToSuperview has run, so a view
// that adds siblings there (a dimming layer under an alert) still lands on
// top of them.
void View::addSubview(const std::shared_ptr<View>& view) {
    insertSubview(view, std::numeric_limits<std::size_t>::max());
}

void View::insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index) { insertSubview(view, index); }

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // A sibling that is not found puts the view on top of all the others. The index is taken
    // before the view leaves its old place, and insertSubview() corrects it: for [V, S, T], V
    // above S asks for 2, becomes 1 and gives [S, V, T].
    insertSubview(view, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // A sibling that is not found puts the view at the back, index 0.
    insertSubview(view, it == subviews_.end() ? 0 : static_cast<std::size_t>(it - subviews_.begin()));
}

void View::exchangeSubviewAtIndex(std::size_t a, std::size_t b) {
    // An index out of range leaves the order untouched.
    if (a < subviews_.size() && b < subviews_.size()) {
        std::swap(subviews_[a], subviews_[b]);
        noteDisplayChange();
    }
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it != subviews_.end()) {
        // Later entries are drawn and hit in front, so the view moves to the end while the others
        // keep their order: A in [A, B, C] gives [B, C, A].
        std::rotate(it, it + 1, subviews_.end());
        noteDisplayChange();
    }
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it != subviews_.end()) {
        // The mirror case: C in [A, B, C] gives [C, A, B].
        std::rotate(subviews_.begin(), it, it + 1);
        noteDisplayChange();
    }
}

void View::removeFromSuperview() {
    if (superview_.expired()) {
        return;
    }
    auto keep = sharedFromThis<View>();  // the superview may hold the last reference
    detachFromSuperview(true);
}

bool View::isDescendantOfView(const View* view) const {
    // Starts at this view, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v == view) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<View> View::viewWithTag(long tag) {
    // The search is depth first and starts with this view, so a parent wins over a child with the
    // same tag, and an earlier sibling's whole subtree comes before a later sibling.
    if (tag_ == tag) {
        return sharedFromThis<View>();
    }
    for (auto& child : subviews_) {
        if (auto found = child->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// --- geometry ----------------------------------------------------------------

void View::setFrame(const Rect& frame) {
    // Noted before the layer is written, while it still holds the old value. The other setters
    // that note a change keep the same order.
    animation::noteChange(*this);
    layer_->setFrame(frame);
}

void View::setBounds(const Rect& bounds) {
    animation::noteChange(*this);
    layer_->setBounds(bounds);
}

void View::setCenter(Point center) {
    animation::noteChange(*this);
    layer_->setPosition(center);
}

void View::setTransform(const AffineTransform& t) {
    animation::noteChange(*this);
    layer_->setAffineTransform(t);
}

void View::setAlpha(double alpha) {
    animation::noteChange(*this);
    layer_->setOpacity(alpha);
}

void View::setHidden(bool hidden) { layer_->setHidden(hidden); }

void View::setBackgroundColor(std::optional<Color> color) {
    animation::noteChange(*this);
    // An equal colour skips the redraw, though the change has already been noted for animation.
    if (color == backgroundColor()) return;
    layer_->setBackgroundColor(std::move(color));
    setNeedsDisplay();
}

void View::setContentMode(ContentMode m) {
    contentMode_ = m;
    setNeedsDisplay();
}

void View::layerGeometryChanged(const Rect& oldBounds) {
    const Rect& now = layer_->bounds();
    // A change of origin alone, as in scrolling, asks for layout but neither redraws nor resizes
    // the subviews. Equal bounds do nothing.
    if (now == oldBounds) {
        return;
    }
    setNeedsLayout();
    if (now.size != oldBounds.size) {
        setNeedsDisplay();
        if (autoresizesSubviews_) {
            resizeSubviews(oldBounds.size);
        }
    }
}

void View::resizeSubviews(Size oldSize) {
    Size newSize = layer_->bounds().size;
    // setFrame() on a child can lead to code that changes subviews_, so the loop runs over a copy.
    auto children = subviews_;
    for (auto& child : children) {
        child->autoresize(oldSize, newSize);
    }
}

namespace {

// Shares `delta` among the flexible parts of one axis in proportion to
// their current sizes (equally when they are all zero).
void distribute(double delta, bool flexLead, bool flexSize, bool flexTrail, double lead, double size, double trail,
                double& newLead, double& newSize) {
    newLead = lead;
    newSize = size;
    // With lead 20, size 60, trail 20, a delta of 100 and a flexible size and trail, the total is
    // 80: size gains 100 * 60 / 80 = 75 and becomes 135. The remaining 25 falls to the trailing
    // margin, which is not returned because it follows from the other two.
    double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    int count = (flexLead ? 1 : 0) + (flexSize ? 1 : 0) + (flexTrail ? 1 : 0);
    if (count == 0) {
        return;
    }
    // A total of zero or less cannot serve as a divisor, so the delta is then split evenly; count
    // is at least 1 here.
    auto share = [&](double part) { return total > 0 ? delta * part / total : delta / count; };
    if (flexLead) newLead += share(lead);
    if (flexSize) newSize += share(size);
}

}  // namespace

void View::autoresize(Size oldSuper, Size newSuper) {
    if (autoresizingMask_ == AutoresizingMask::None) {
        return;
    }
    Rect f = frame();
    double x, w, y, h;
    // The trailing margin is not stored but derived from the old parent size: in a parent 320
    // wide, a child at x 20 with width 280 has 20 left on the right.
    distribute(newSuper.width - oldSuper.width, has(autoresizingMask_, AutoresizingMask::FlexibleLeftMargin),
               has(autoresizingMask_, AutoresizingMask::FlexibleWidth),
               has(autoresizingMask_, AutoresizingMask::FlexibleRightMargin), f.origin.x, f.size.width,
               oldSuper.width - f.origin.x - f.size.width, x, w);
    distribute(newSuper.height - oldSuper.height, has(autoresizingMask_, AutoresizingMask::FlexibleTopMargin),
               has(autoresizingMask_, AutoresizingMask::FlexibleHeight),
               has(autoresizingMask_, AutoresizingMask::FlexibleBottomMargin), f.origin.y, f.size.height,
               oldSuper.height - f.origin.y - f.size.height, y, h);
    Rect r(x, y, w, h);
    // An unchanged frame is not set again, which spares a noted change and a write to the layer.
    if (r != f) {
        setFrame(r);
    }
}

// --- hit testing --------------------------------------------------------------

bool View::acceptsTouches() const { return !isHidden() && userInteractionEnabled_ && alpha() >= 0.01; }

bool View::pointInside(Point point, const Event*) const { return bounds().contains(point); }

std::shared_ptr<View> View::hitTest(Point point, const Event* event) {
    // A point outside this view ends the search for its whole subtree, so a subview reaching
    // beyond its parent's bounds gets no touch there. The same holds below a view that is hidden,
    // disabled or nearly transparent.
    if (!acceptsTouches() || !pointInside(point, event)) {
        return nullptr;
    }
    // The last subview is in front, so the walk goes backwards and the first hit wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto child = *it;
        Point local = child->convertPointFromView(point, this);
        if (auto hit = child->hitTest(local, event)) {
            return hit;
        }
    }
    // No subview took the point, so it belongs to this view.
    return sharedFromThis<View>();
}

// --- gestures -----------------------------------------------------------------

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer || std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) {
        return;
    }
    // A recogniser serves one view at a time, so it leaves its former view before joining this
    // one.
    if (auto old = recognizer->view()) {
        old->removeGestureRecognizer(recognizer);
    }
    recognizers_.push_back(recognizer);
    recognizer->attachToView(sharedFromThis<View>());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (it != recognizers_.end()) {
        // The list may hold the last reference, and the parameter may itself refer to the erased
        // element, so the detach call goes through this copy.
        auto keep = *it;
        recognizers_.erase(it);
        keep->attachToView(nullptr);
    }
}

// --- layout -------------------------------------------------------------------

void View::setNeedsLayout() {
    needsLayout_ = true;
    scheduleLayoutPass();
}

void View::layoutIfNeeded() {
    auto keep = sharedFromThis<View>();
    if (needsLayout_) {
        // Cleared before layoutSubviews(), so that a request made during the layout stays set for
        // a later pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // The walk goes on even when this view needed no layout, because a flag is set only on the
    // view that asked and not on its ancestors. The copy is taken after layoutSubviews(), so
    // subviews added there are laid out too.
    auto children = subviews_;
    for (auto& child : children) {
        child->layoutIfNeeded();
    }
}

void View::layoutAllWindows() {
    for (auto& window : Window::allWindows()) {
        window->layoutIfNeeded();
    }
}

Size View::sizeThatFits(Size) const { return bounds().size; }

void View::sizeToFit() {
    // The base sizeThatFits() answers with the current bounds size, so the fitting depends on an
    // override. The frame's origin stays in place.
    Size s = sizeThatFits(bounds().size);
    Rect f = frame();
    setFrame(Rect(f.origin, s));
}

// --- drawing ------------------------------------------------------------------

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }
// The rectangle is ignored and the whole layer is marked.
void View::setNeedsDisplayInRect(const Rect&) { layer_->setNeedsDisplay(); }

// --- coordinates ----------------------------------------------------------------

Point View::convertToRoot(Point p) const {
    const View* v = this;
    while (true) {
        const Layer& l = *v->layer_;
        Rect b = l.bounds();
        Point a = l.anchorPoint();
        // Positions and transforms work around the anchor point, so the point is first made
        // relative to it. With bounds 100 by 50 at the origin, anchor (0.5, 0.5) and position (60,
        // 45), the point (10, 10) becomes (-40, -15) and, without a transform, lands at (20, 30)
        // in the parent.
        Point rel(p.x - (b.origin.x + a.x * b.size.width), p.y - (b.origin.y + a.y * b.size.height));
        auto parent = v->superview_.lock();
        if (!parent) {
            // The root's own frame places it on the screen (windows); its
            // bounds are the root coordinates.
            return p;
        }
        Point moved = l.affineTransform().apply(rel);
        p = Point(l.position().x + moved.x, l.position().y + moved.y);
        v = parent.get();
    }
}

Point View::convertFromRoot(Point p) const {
    std::vector<const View*> chain;
    // The root is left out of the chain, matching convertToRoot(), which does not apply the root's
    // own geometry either.
    for (const View* v = this; v->superview_.lock(); v = v->superview_.lock().get()) {
        chain.push_back(v);
    }
    // Collected upwards but applied from the root's child down to this view, undoing the steps of
    // convertToRoot() in reverse: position, transform, then anchor point and bounds origin.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Layer& l = *(*it)->layer_;
        Rect b = l.bounds();
        Point a = l.anchorPoint();
        Point rel = l.affineTransform().inverted().apply(Point(p.x - l.position().x, p.y - l.position().y));
        p = Point(rel.x + b.origin.x + a.x * b.size.width, rel.y + b.origin.y + a.y * b.size.height);
    }
    return p;
}

namespace {
// Root coordinates → screen: a window root is placed by its frame.
Point rootToScreen(const View& root, Point p) {
    // A window with its frame at (0, 20) and bounds at (0, 0) puts the root point (5, 5) at (5,
    // 25) on the screen. The coordinates of any other root are taken as screen coordinates
    // unchanged.
    if (dynamic_cast<const Window*>(&root)) {
        Rect f = root.frame();
        Rect b = root.bounds();
        return Point(p.x - b.origin.x + f.origin.x, p.y - b.origin.y + f.origin.y);
    }
    return p;
}
Point screenToRoot(const View& root, Point p) {
    if (dynamic_cast<const Window*>(&root)) {
        Rect f = root.frame();
        Rect b = root.bounds();
        return Point(p.x - f.origin.x + b.origin.x, p.y - f.origin.y + b.origin.y);
    }
    return p;
}
const View& rootOf(const View& v) {
    const View* r = &v;
    while (auto parent = r->superview()) {
        r = parent.get();
    }
    return *r;
}
}  // namespace

Point View::convertPointToView(Point p, const View* view) const {
    Point root = convertToRoot(p);
    // Null stands for the root's coordinates, not the screen's, so the window's own frame is not
    // added.
    if (!view) {
        return root;
    }
    const View& myRoot = rootOf(*this);
    const View& theirRoot = rootOf(*view);
    // Two trees share no root coordinates, so the point crosses over by way of the screen.
    if (&myRoot != &theirRoot) {
        root = screenToRoot(theirRoot, rootToScreen(myRoot, root));
    }
    return view->convertFromRoot(root);
}

Point View::convertPointFromView(Point p, const View* view) const {
    if (!view) {
        return convertFromRoot(p);
    }
    return view->convertPointToView(p, this);
}

Rect View::convertRectToView(const Rect& r, const View* view) const {
    // A rotation can turn the rectangle, so all four corners are converted and the result is the
    // upright box around them. A rectangle of 10 by 20 under a quarter turn comes out as 20 by 10.
    Point corners[4] = {convertPointToView(Point(r.minX(), r.minY()), view),
                        convertPointToView(Point(r.maxX(), r.minY()), view),
                        convertPointToView(Point(r.minX(), r.maxY()), view),
                        convertPointToView(Point(r.maxX(), r.maxY()), view)};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect View::convertRectFromView(const Rect& r, const View* view) const {
    if (!view) {
        // Here the rectangle is in root coordinates and there is no view to call
        // convertRectToView() on, so the corner box is worked out directly.
        Point corners[4] = {convertFromRoot(Point(r.minX(), r.minY())), convertFromRoot(Point(r.maxX(), r.minY())),
                            convertFromRoot(Point(r.minX(), r.maxY())), convertFromRoot(Point(r.maxX(), r.maxY()))};
        double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Point& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return view->convertRectToView(r, this);
}

// --- identity -----------------------------------------------------------------

void View::setAttachedValue(const std::string& key, std::any value) { attached_[key] = std::move(value); }

const std::any* View::attachedValue(const std::string& key) const {
    auto it = attached_.find(key);
    // The pointer leads to the stored value itself, so it is not a copy, and a missing key gives
    // nullptr.
    return it == attached_.end() ? nullptr : &it->second;
}

std::string View::describe() const {
    std::ostringstream out;
    out << className();
    if (!name_.empty()) out << " name=" << name_;
    out << " frame=" << toString(frame());
    // Only departures from the usual state are printed, to keep the line short; the bounds appear
    // only when their origin is not zero, since the frame is already there.
    if (bounds().origin != Point()) out << " bounds=" << toString(bounds());
    if (tag_ != 0) out << " tag=" << tag_;
    if (isHidden()) out << " hidden";
    if (alpha() != 1) out << " alpha=" << alpha();
    if (!transform().isIdentity()) out << " transformed";
    if (backgroundColor() && backgroundColor()->alpha() > 0) out << " bg=" << backgroundColor()->hex();
    std::string content = describeContent();
    if (!content.empty()) out << " " << content;
    return out.str();
}

Responder* View::nextResponder() const {
    // A live controller comes before the superview and receives the event in its place; how the
    // event goes on is then the controller's own nextResponder(). The raw pointer returned owns
    // nothing.
    if (auto controller = controller_.lock()) {
        return controller.get();
    }
    return superview_.lock().get();
}

}  // namespace ui
