#pragma once

#include <any>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/canvas/Path.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/DisplayChanges.h"

namespace ui {

class Canvas;
class View;
class Layer;

// A layer animation as screens build them (CABasicAnimation,
// CATransition, CAKeyframeAnimation): recorded with its parameters and
// completed on the virtual clock; the values themselves are not
// interpolated (the model value is what the caller set).
struct LayerAnimation {
    enum class Kind { Basic, Keyframe, Transition, Group };
    Kind kind = Kind::Basic;
    std::string keyPath;        // "position.y", "transform.rotation.z", "opacity" …
    std::string type;           // transitions: "fade", "push", "moveIn", "reveal", "cube", "oglFlip", "rippleEffect" …
    std::string subtype;        // "fromTop", "fromBottom", "fromLeft", "fromRight"
    double duration = 0.25;     // 0 means the default 0.25 s
    double beginTimeOffset = 0; // seconds after it is added
    bool autoreverses = false;
    double repeatCount = 0;     // HUGE_VALF / infinity: never ends
    std::any fromValue, toValue, byValue;
    std::vector<std::any> values;  // keyframes
    std::string timingFunction;    // "linear", "easeIn", "easeOut", "easeInEaseOut", "default"
    bool removedOnCompletion = true;
    std::function<void()> onStart;
    std::function<void(bool finished)> onStop;  // animationDidStop:finished:

    static LayerAnimation basic(std::string keyPath);
    static LayerAnimation transition(std::string type, std::string subtype = {}, double duration = 0.25);
    // The total time before it stops: duration × repeats × (2 when it
    // autoreverses); infinity for endless repeats.
    double activeDuration() const;
};

inline constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

// Names of the platform's transition types and subtypes.
namespace transition {
inline constexpr const char* kFade = "fade";
inline constexpr const char* kPush = "push";
inline constexpr const char* kMoveIn = "moveIn";
inline constexpr const char* kReveal = "reveal";
inline constexpr const char* kFromTop = "fromTop";
inline constexpr const char* kFromBottom = "fromBottom";
inline constexpr const char* kFromLeft = "fromLeft";
inline constexpr const char* kFromRight = "fromRight";
}  // namespace transition

enum class ContentsGravity { Resize, ResizeAspect, ResizeAspectFill, Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

// The drawable state behind every view, and free-standing layers (CALayer):
// geometry (position, bounds, anchor point, transform) and look (colour,
// corner radius, border, contents, shadow, mask). A view's layer holds the
// view's geometry; its sublayers are only the layers added to it directly
// (the subviews stay in the view tree).
class Layer : public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> create();
    virtual ~Layer();

    // --- geometry -------------------------------------------------------
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point position() const { return position_; }
    void setPosition(Point p);
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(Point p);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) { assignDisplayed(zPosition_, z); }
    const Transform3D& transform() const { return transform_; }
    void setTransform(const Transform3D& t);
    AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const AffineTransform& t) { setTransform(Transform3D::fromAffine(t)); }

    // --- look -----------------------------------------------------------
    double opacity() const { return opacity_; }
    void setOpacity(double o);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m) { assignDisplayed(masksToBounds_, m); }
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> c);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { assignDisplayed(cornerRadius_, r); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { assignDisplayed(borderWidth_, w); }
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& c) { assignDisplayed(borderColor_, c); }
    const ImagePtr& contents() const { return contents_; }
    void setContents(ImagePtr image) { assignDisplayed(contents_, std::move(image)); }
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity g) { assignDisplayed(contentsGravity_, g); }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double s) { assignDisplayed(contentsScale_, s); }
    const Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& c) { assignDisplayed(shadowColor_, c); }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { assignDisplayed(shadowOffset_, s); }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o) { assignDisplayed(shadowOpacity_, o); }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) { assignDisplayed(shadowRadius_, r); }
    const std::optional<Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<Path> p) { assignDisplayed(shadowPath_, std::move(p)); }
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask) { assignDisplayed(mask_, std::move(mask)); }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool r) { shouldRasterize_ = r; }

    // --- tree -----------------------------------------------------------
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void removeFromSuperlayer();
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }

    // --- animations -----------------------------------------------------
    // Adds (replacing one under the same key, which stops unfinished). The
    // animation starts on the next turn of the main loop and stops after its
    // active duration on the virtual clock; it is also recorded in the
    // animation log. An empty key is allowed and never replaces.
    void addAnimation(LayerAnimation animation, const std::string& key);
    const LayerAnimation* animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    // Stops them all now (finished = false).
    void removeAllAnimations();

    // --- drawing ----------------------------------------------------------
    void setNeedsDisplay() {
        needsDisplay_ = true;
        noteDisplayChange();
    }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // Draws the layer's own content (shape layers: their path).
    virtual void drawInContext(Canvas& canvas) const;
    // renderInContext: — the whole tree of the layer (its view's subviews
    // included) through the installed tree renderer.
    void renderInContext(Canvas& canvas) const;
    using TreeRenderer = std::function<void(const Layer& layer, Canvas& canvas)>;
    // The renderer layer (platform/render) installs the full one; the
    // default paints backgrounds, contents, drawRect() overrides and
    // subviews, enough for snapshots of simple views.
    static void setTreeRenderer(TreeRenderer renderer);

    // The view this layer belongs to, if any.
    View* view() const { return view_; }

    // Free-form values (setValue:forKey: on layers).
    void setValue(const std::string& key, std::any value) { values_[key] = std::move(value); }
    const std::any* value(const std::string& key) const;

protected:
    Layer();

private:
    friend class View;
    struct Running;
    void stopAnimation(const std::string& key, bool finished);

    View* view_ = nullptr;  // cleared when the view goes
    Rect bounds_;
    Point position_;
    Point anchor_{0.5, 0.5};
    double zPosition_ = 0;
    Transform3D transform_;
    double opacity_ = 1;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    std::optional<Color> backgroundColor_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::blackColor();
    ImagePtr contents_;
    ContentsGravity contentsGravity_ = ContentsGravity::Resize;
    double contentsScale_ = 1;
    Color shadowColor_ = Color::blackColor();
    Size shadowOffset_{0, -3};
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    std::optional<Path> shadowPath_;
    std::shared_ptr<Layer> mask_;
    std::string name_;
    bool shouldRasterize_ = false;
    bool needsDisplay_ = false;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
    std::vector<std::pair<std::string, std::shared_ptr<Running>>> animations_;
    std::map<std::string, std::any> values_;
};

// A layer that draws a path (CAShapeLayer).
class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> create();

    const std::optional<Path>& path() const { return path_; }
    void setPath(std::optional<Path> p) { assignDisplayed(path_, std::move(p)); }
    const std::optional<Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> c) { assignDisplayed(fillColor_, std::move(c)); }
    const std::optional<Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> c) { assignDisplayed(strokeColor_, std::move(c)); }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) { assignDisplayed(lineWidth_, w); }
    const std::string& lineJoin() const { return lineJoin_; }
    void setLineJoin(std::string j) { assignDisplayed(lineJoin_, std::move(j)); }  // "miter", "round", "bevel"
    const std::string& lineCap() const { return lineCap_; }
    void setLineCap(std::string c) { assignDisplayed(lineCap_, std::move(c)); }  // "butt", "round", "square"
    const std::vector<double>& lineDashPattern() const { return dash_; }
    void setLineDashPattern(std::vector<double> d) { assignDisplayed(dash_, std::move(d)); }
    double lineDashPhase() const { return dashPhase_; }
    void setLineDashPhase(double p) { assignDisplayed(dashPhase_, p); }
    bool evenOddFill() const { return evenOdd_; }
    void setEvenOddFill(bool e) { assignDisplayed(evenOdd_, e); }

    void drawInContext(Canvas& canvas) const override;

protected:
    ShapeLayer() = default;

private:
    std::optional<Path> path_;
    std::optional<Color> fillColor_ = Color::blackColor();
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1;
    std::string lineJoin_ = "miter";
    std::string lineCap_ = "butt";
    std::vector<double> dash_;
    double dashPhase_ = 0;
    bool evenOdd_ = false;
};

// Where the platform puts content of `content` size in `bounds` for a
// gravity (also used for view content modes).
Rect gravityRect(ContentsGravity gravity, Size content, const Rect& bounds);

}  // namespace ui
