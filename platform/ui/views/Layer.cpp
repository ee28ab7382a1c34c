/*
 * Keeps a tree of layers with their geometry, look and running animations, and paints it. Property
 * setters go through assignDisplayed(), so equal values cost no new frame, and geometry setters
 * also tell the owning view. An animation is logged, listed and given a timer in addAnimation(),
 * and leaves through stopAnimation(), whether it ran out or was removed. Painting walks views and
 * layers together, unless a tree renderer is installed, which then takes over completely. Parents
 * own their sublayers, while links upwards are weak.
 */
#include "platform/ui/views/Layer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/views/View.h"

namespace ui {

LayerAnimation LayerAnimation::basic(std::string keyPath) {
    LayerAnimation a;
    a.kind = Kind::Basic;
    a.keyPath = std::move(keyPath);
    return a;
}

LayerAnimation LayerAnimation::transition(std::string type, std::string subtype, double duration) {
    LayerAnimation a;
    a.kind = Kind::Transition;
    a.type = std::move(type);
    a.subtype = std::move(subtype);
    a.duration = duration;
    return a;
}

double LayerAnimation::activeDuration() const {
    double d = duration > 0 ? duration : 0.25;
    double repeats = repeatCount > 0 ? repeatCount : 1;
    if (std::isinf(repeats)) {
        return repeats;
    }
    return d * repeats * (autoreverses ? 2 : 1);
}

// An added animation and the timer that ends it.
struct Layer::Running {
    LayerAnimation animation;
    std::shared_ptr<rt::Timer> timer;
    // Set once the animation has ended. An entry kept after completion stays in the list with this
    // set.
    bool stopped = false;
};

Layer::Layer() = default;

Layer::~Layer() {
    // Timers are cancelled without calling onStop.
    for (auto& [key, running] : animations_) {
        if (running->timer) {
            running->timer->invalidate();
        }
    }
}

std::shared_ptr<Layer> Layer::create() { return std::shared_ptr<Layer>(new Layer()); }

Rect Layer::frame() const {
    // Places the bounds around the anchor point, so a transform turns or scales about it. With
    // size 100 x 40, anchor (0.5, 0.5) and position (200, 100), the local origin is (-50, -20) and
    // the frame starts at (150, 80). The origin of the bounds plays no part.
    Rect local(-anchor_.x * bounds_.size.width, -anchor_.y * bounds_.size.height, bounds_.size.width,
               bounds_.size.height);
    Rect placed = transform_.isIdentity() ? local : transform_.affine().apply(local);
    return placed.offsetBy(position_.x, position_.y);
}

void Layer::setFrame(const Rect& frame) {
    // Taken before any change, since the view is handed the old bounds to compare with.
    Rect old = bounds_;
    Rect f = frame.standardized();
    if (transform_.isIdentity()) {
        assignDisplayed(bounds_.size, f.size);
    }
    // With a transform the size stays; only the position follows the frame.
    assignDisplayed(position_, Point(f.origin.x + anchor_.x * f.size.width, f.origin.y + anchor_.y * f.size.height));
    if (view_) view_->layerGeometryChanged(old);
}

void Layer::setBounds(const Rect& bounds) {
    Rect old = bounds_;
    assignDisplayed(bounds_, bounds);
    if (view_) view_->layerGeometryChanged(old);
}

void Layer::setPosition(Point p) {
    Rect old = bounds_;
    assignDisplayed(position_, p);
    if (view_) view_->layerGeometryChanged(old);
}

// The position stays, so a new anchor moves the frame.
void Layer::setAnchorPoint(Point p) { assignDisplayed(anchor_, p); }

void Layer::setTransform(const Transform3D& t) { assignDisplayed(transform_, t); }

// Clamped before the comparison, so setting 1.5 on an opaque layer changes nothing.
void Layer::setOpacity(double o) { assignDisplayed(opacity_, std::clamp(o, 0.0, 1.0)); }
void Layer::setHidden(bool h) { assignDisplayed(hidden_, h); }
void Layer::setBackgroundColor(std::optional<Color> c) { assignDisplayed(backgroundColor_, std::move(c)); }

void Layer::addSublayer(std::shared_ptr<Layer> layer) { insertSublayer(std::move(layer), sublayers_.size()); }

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    if (!layer || layer.get() == this) {
        return;
    }
    // Leaving the old parent comes first, so a layer is never in two lists. If it already sits
    // here the list gets shorter, which is why the index is limited afterwards: moving A in [A, B,
    // C] to index 3 clamps to 2 and gives [B, C, A].
    layer->removeFromSuperlayer();
    index = std::min(index, sublayers_.size());
    layer->superlayer_ = weak_from_this();
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    noteDisplayChange();
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    if (!parent) {
        return;
    }
    // The parent may hold the last reference; this one keeps the layer alive through the erase and
    // the lines after it. It also means the layer must be owned by a shared pointer.
    auto self = shared_from_this();
    auto& siblings = parent->sublayers_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    superlayer_.reset();
    noteDisplayChange();
}

void Layer::addAnimation(LayerAnimation animation, const std::string& key) {
    if (!key.empty()) {
        // A new animation replaces the one with the same key, whose onStop gets false. Animations
        // with an empty key do not replace each other.
        stopAnimation(key, false);
    }
    auto running = std::make_shared<Running>();
    running->animation = std::move(animation);
    // Refers into the shared Running object, so it stays valid when the list grows.
    const LayerAnimation& a = running->animation;

    AnimationRecord record;
    record.source = AnimationRecord::Source::LayerAnimation;
    record.name = key;
    // Logged as given: a duration of 0 stays 0 here, though the timer below runs for 0.25 seconds.
    record.duration = a.duration;
    record.delay = a.beginTimeOffset;
    record.transition = a.type;
    record.subtype = a.subtype;
    record.keyPath = a.keyPath;
    record.layer = weak_from_this();
    if (view_) record.view = view_->sharedFromThis<View>();
    record.started = rt::now();
    AnimationLog::shared().add(std::move(record));

    if (view_) view_->animationStarted();
    animations_.emplace_back(key, running);
    noteDisplayChange();
    if (a.onStart) {
        std::weak_ptr<Running> weak = running;
        // Posted rather than called, so onStart runs after addAnimation() has returned, and not at
        // all if the animation was stopped in between.
        rt::RunLoop::main().post(base::guard(weak, [](Running& r) {
            if (!r.stopped && r.animation.onStart) r.animation.onStart();
        }));
    }
    double active = a.activeDuration();
    // An endless animation gets no timer and ends only when it is removed or replaced.
    if (!std::isinf(active)) {
        std::weak_ptr<Layer> self = weak_from_this();
        // The Running object owns the timer, so a strong pointer in the timer's callback would
        // make a cycle.
        std::weak_ptr<Running> weakRunning = running;
        // An offset of 0.5 and an active time of 0.25 seconds fire the timer after 0.75 seconds.
        running->timer = rt::Timer::scheduledTimer(a.beginTimeOffset + active, rt::Repeats::No, [self, weakRunning](rt::Timer&) {
            auto layer = self.lock();
            auto r = weakRunning.lock();
            if (!layer || !r || r->stopped) return;
            for (auto& [k, candidate] : layer->animations_) {
                if (candidate == r) {
                    layer->stopAnimation(k, true);
                    return;
                }
            }
        });
    }
}

void Layer::stopAnimation(const std::string& key, bool finished) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](auto& entry) { return entry.first == key; });
    if (it == animations_.end()) {
        return;
    }
    // These two references keep the animation alive past the erase, and the layer alive if a
    // callback drops its last owner.
    auto running = it->second;
    auto keep = shared_from_this();
    running->stopped = true;
    if (running->timer) running->timer->invalidate();
    // A finished animation may stay listed, so animationForKey() still finds it; one that is cut
    // short is always erased.
    if (!finished || running->animation.removedOnCompletion) {
        animations_.erase(it);
    }
    if (view_) view_->animationEnded();
    noteDisplayChange();
    // Called last, when the list and the view are up to date, so the callback can add a new
    // animation under the same key.
    if (running->animation.onStop) running->animation.onStop(finished);
}

const LayerAnimation* Layer::animationForKey(const std::string& key) const {
    for (auto& [k, running] : animations_) {
        if (k == key) return &running->animation;
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (auto& [k, running] : animations_) {
        if (!k.empty()) keys.push_back(k);
    }
    return keys;
}

void Layer::removeAnimationForKey(const std::string& key) { stopAnimation(key, false); }

void Layer::removeAllAnimations() {
    auto keep = shared_from_this();
    // The front is read afresh each time round, because an onStop callback may change the list.
    while (!animations_.empty()) {
        auto running = animations_.front().second;
        // An entry that had finished but stayed listed is simply dropped; its onStop has already
        // run.
        if (running->stopped) {
            animations_.erase(animations_.begin());
            continue;
        }
        stopAnimation(animations_.front().first, false);
    }
}

const std::any* Layer::value(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void Layer::drawInContext(Canvas&) const {}

namespace {

// One renderer shared by all layers, built on first use.
Layer::TreeRenderer& treeRenderer() {
    static Layer::TreeRenderer renderer;
    return renderer;
}

void paintLayer(const Layer& layer, Canvas& canvas);

// Paints a view and its subviews in its own bounds coordinates.
void paintView(const View& view, Canvas& canvas) {
    // Paint order, from back to front: the layer with its sublayers, the view's own drawing, then
    // the subviews in list order.
    paintLayer(view.layer(), canvas);
    if (view.drawsContent()) {
        ScopedContext scope(canvas);
        // The cast is needed because drawRect() is not const while the tree is walked as const.
        const_cast<View&>(view).drawRect(canvas, view.bounds());
    }
    for (const auto& child : view.subviews()) {
        // Only children are tested, so the view that painting starts from is drawn even when
        // hidden or fully transparent.
        if (child->isHidden() || child->alpha() <= 0) continue;
        canvas.saveGState();
        Rect b = child->bounds();
        Point a = child->layer().anchorPoint();
        // Points pass through these steps in reverse: the anchor moves to the origin, the
        // transform applies there, then the result moves to the centre. With bounds (0, 0, 100,
        // 40), a middle anchor, no transform and centre (200, 100), the corner (0, 0) goes to
        // (-50, -20) and then to (150, 80).
        canvas.translateCTM(child->center().x, child->center().y);
        canvas.concatCTM(child->transform());
        canvas.translateCTM(-(b.origin.x + a.x * b.size.width), -(b.origin.y + a.y * b.size.height));
        canvas.setAlpha(child->alpha());
        if (child->clipsToBounds()) canvas.clipToRect(b);
        paintView(*child, canvas);
        canvas.restoreGState();
    }
}

void paintLayer(const Layer& layer, Canvas& canvas) {
    const Rect& b = layer.bounds();
    if (layer.backgroundColor()) {
        canvas.setFillColor(*layer.backgroundColor());
        canvas.fillRect(b);
    }
    if (layer.contents()) {
        canvas.drawImage(*layer.contents(), gravityRect(layer.contentsGravity(), layer.contents()->size(), b));
    }
    layer.drawInContext(canvas);
    for (const auto& sub : layer.sublayers()) {
        if (sub->isHidden()) continue;
        canvas.saveGState();
        Rect f = sub->frame();
        // Subtracting the bounds origin allows for scrolled content: without a transform, a frame
        // at y 10 with bounds starting at y 30 shifts by -20, so content at y 30 lands at 10.
        canvas.translateCTM(f.origin.x - sub->bounds().origin.x, f.origin.y - sub->bounds().origin.y);
        paintLayer(*sub, canvas);
        canvas.restoreGState();
    }
}

}  // namespace

void Layer::setTreeRenderer(TreeRenderer renderer) { treeRenderer() = std::move(renderer); }

void Layer::renderInContext(Canvas& canvas) const {
    // An installed renderer gets the canvas as it came, without the shift below; setting an empty
    // one brings the built-in painting back.
    if (treeRenderer()) {
        treeRenderer()(*this, canvas);
        return;
    }
    canvas.saveGState();
    // Puts the corner of the bounds at the canvas origin. The layer's own position and transform
    // are not applied.
    canvas.translateCTM(-bounds_.origin.x, -bounds_.origin.y);
    // A layer that backs a view paints the whole view, so that drawRect() and the subviews are
    // included.
    if (view_) {
        paintView(*view_, canvas);
    } else {
        paintLayer(*this, canvas);
    }
    canvas.restoreGState();
}

std::shared_ptr<ShapeLayer> ShapeLayer::create() { return std::shared_ptr<ShapeLayer>(new ShapeLayer()); }

void ShapeLayer::drawInContext(Canvas& canvas) const {
    if (!path_) {
        return;
    }
    canvas.saveGState();
    canvas.setLineWidth(lineWidth_);
    // Any other string falls back to a miter join, and below to a butt cap.
    canvas.setLineJoin(lineJoin_ == "round" ? LineJoin::Round : lineJoin_ == "bevel" ? LineJoin::Bevel : LineJoin::Miter);
    canvas.setLineCap(lineCap_ == "round" ? LineCap::Round : lineCap_ == "square" ? LineCap::Square : LineCap::Butt);
    canvas.setLineDash(dashPhase_, dash_);
    // Filled before stroking, so the inner half of the line stays visible over the fill.
    if (fillColor_) {
        canvas.beginPath();
        path_->addTo(canvas);
        canvas.setFillColor(*fillColor_);
        canvas.fillPath(evenOdd_ ? FillRule::EvenOdd : FillRule::Winding);
    }
    if (strokeColor_) {
        // The path is built again, so the stroke does not depend on what filling left behind.
        canvas.beginPath();
        path_->addTo(canvas);
        canvas.setStrokeColor(*strokeColor_);
        canvas.strokePath();
    }
    canvas.restoreGState();
}

Rect gravityRect(ContentsGravity gravity, Size content, const Rect& b) {
    double w = content.width, h = content.height;
    switch (gravity) {
        case ContentsGravity::Resize: return b;
        case ContentsGravity::ResizeAspect:
        case ContentsGravity::ResizeAspectFill: {
            // Empty content would divide by zero, so it takes the whole bounds.
            if (w <= 0 || h <= 0) return b;
            double sx = b.size.width / w, sy = b.size.height / h;
            // For 100 x 50 content in 200 x 200 bounds the scales are 2 and 4. Fitting takes 2 and
            // gives 200 x 100, starting 50 down; filling takes 4 and gives 400 x 200, starting 100
            // left of the bounds.
            double s = gravity == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
            return Rect(b.midX() - w * s / 2, b.midY() - h * s / 2, w * s, h * s);
        }
        // From here on the content keeps its size and is only placed, so larger content reaches
        // beyond the bounds.
        case ContentsGravity::Center: return Rect(b.midX() - w / 2, b.midY() - h / 2, w, h);
        case ContentsGravity::Top: return Rect(b.midX() - w / 2, b.minY(), w, h);
        case ContentsGravity::Bottom: return Rect(b.midX() - w / 2, b.maxY() - h, w, h);
        case ContentsGravity::Left: return Rect(b.minX(), b.midY() - h / 2, w, h);
        case ContentsGravity::Right: return Rect(b.maxX() - w, b.midY() - h / 2, w, h);
        case ContentsGravity::TopLeft: return Rect(b.minX(), b.minY(), w, h);
        case ContentsGravity::TopRight: return Rect(b.maxX() - w, b.minY(), w, h);
        case ContentsGravity::BottomLeft: return Rect(b.minX(), b.maxY() - h, w, h);
        case ContentsGravity::BottomRight: return Rect(b.maxX() - w, b.maxY() - h, w, h);
    }
    return b;
}

}  // namespace ui
