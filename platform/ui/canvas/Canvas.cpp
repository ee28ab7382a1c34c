/*
 * Implements a Core Graphics style drawing surface on a cairo image surface, with Pango for text.
 * Cairo holds the transform, clip, path and line settings, while colours, alpha, shadow and image
 * filter sit in a parallel stack of DrawState; saveGState and restoreGState move both together.
 * Path calls build up cairo's current path, and the fill, stroke and clip calls use it up. Images
 * go through drawSlice, or through a cache of resampled pictures when they land on whole pixels.
 */
#include "platform/ui/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/ui/canvas/Path.h"
#include "platform/ui/internal/ImageCodec.h"
#include "platform/ui/internal/ScaledPictures.h"

namespace ui {

namespace {

// The part of the graphics state that cairo cannot keep for us: it has a single source rather than
// separate fill and stroke colours, and no global alpha or shadow. Line width, caps, dash and the
// like are set on the cairo context directly.
struct DrawState {
    Color fill = Color::blackColor();
    Color stroke = Color::blackColor();
    double alpha = 1;
    // Empty means that no shadow is painted, whatever the offset.
    std::optional<Color> shadowColor;
    Size shadowOffset;
    double shadowBlur = 0;
    cairo_filter_t filter = CAIRO_FILTER_GOOD;
};

// The state's alpha multiplies the colour's own, so a colour at 0.5 drawn with alpha 0.5 is
// painted at 0.25. Cairo takes the components unpremultiplied.
void setSource(cairo_t* cr, const Color& c, double alpha) {
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha() * alpha);
}

// A cairo surface over an image's pixels; cairo only reads it.
cairo_surface_t* surfaceFor(const Image& image) {
    // The surface borrows the pixels and does not copy them, so it must be destroyed while they
    // are still alive. Rows are packed at four bytes a pixel, which is why the stride is width ×
    // 4.
    const PixelBuffer& p = image.pixels();
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(p.pixels.data())), CAIRO_FORMAT_ARGB32, p.width,
        p.height, p.width * 4);
}

}  // namespace

struct Canvas::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // Holds at least one entry at all times, since state() reads the back without a check;
    // restoreGState keeps the bottom one.
    std::vector<DrawState> states{DrawState{}};
    // Null until keepScaledPictures is called, and then drawing looks in it first.
    std::unique_ptr<detail::ScaledPictures> pictures;

    ~Impl() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
    DrawState& state() { return states.back(); }
    const DrawState& state() const { return states.back(); }
};

Canvas::Canvas(std::unique_ptr<Impl> impl, Size size, double scale)
    : impl_(std::move(impl)), size_(size), scale_(scale) {}

Canvas::~Canvas() = default;

// The bitmap is the size in points times the scale, rounded up: 100.5 points at scale 3 make 302
// pixels. The context is scaled once here, so drawing calls work in points. Cairo hands out a
// transparent surface, and an opaque canvas is painted black on top of that.
std::unique_ptr<Canvas> Canvas::create(Size size, double scale, Opacity opacity) {
    // ctm() divides by the stored scale, so zero must not get through.
    if (scale <= 0) {
        scale = 1;
    }
    // The small subtraction keeps rounding noise from adding a pixel: 640.0000000001 stays 640
    // instead of becoming 641. Negative sizes end up as 0.
    int w = std::max(0, static_cast<int>(std::ceil(size.width * scale - 1e-9)));
    int h = std::max(0, static_cast<int>(std::ceil(size.height * scale - 1e-9)));
    auto impl = std::make_unique<Impl>();
    impl->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    impl->cr = cairo_create(impl->surface);
    cairo_scale(impl->cr, scale, scale);
    if (opacity == Opacity::Opaque) {
        cairo_set_source_rgba(impl->cr, 0, 0, 0, 1);
        cairo_paint(impl->cr);
    }
    return std::unique_ptr<Canvas>(new Canvas(std::move(impl), size, scale));
}

// Readies the same bitmap for another frame without allocating a new one. Kept scaled pictures
// survive, as the cache is not touched. With any value but Pixels::Clear the old pixels stay and
// only the drawing state is renewed.
void Canvas::reset(Opacity opacity, Pixels pixels) {
    cairo_t* cr = impl_->cr;
    // Unbalanced saves of the last frame would otherwise pile up.
    while (impl_->states.size() > 1) restoreGState();
    // The bottom entry is not popped by the loop above, so whatever was set on it outside a save
    // has to be overwritten.
    impl_->states.front() = DrawState{};
    // The clip must go before the paint below, or pixels outside the last frame's clip would keep
    // their old contents.
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    // What a drawing may have changed outside a saved state, back to cairo's
    // defaults.
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_source_rgba(cr, 0, 0, 0, opacity == Opacity::Opaque ? 1 : 0);
    if (pixels == Pixels::Clear) {
        // SOURCE replaces the pixels. With OVER, painting a transparent colour would leave the old
        // frame in place.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Puts back the points-to-pixels scale from create(), which the identity matrix removed.
    cairo_scale(cr, scale_, scale_);
}

// At scale 1 a point is a pixel, so the given size is the bitmap's size.
std::unique_ptr<Canvas> Canvas::createBitmap(int widthPx, int heightPx) {
    return create(Size(widthPx, heightPx), 1.0);
}

int Canvas::pixelWidth() const { return cairo_image_surface_get_width(impl_->surface); }
int Canvas::pixelHeight() const { return cairo_image_surface_get_height(impl_->surface); }

// Pushes a copy of the current state alongside cairo's own save. The two stacks must stay the same
// depth, so code that calls cairo_save directly has to pair it with cairo_restore within the same
// method.
void Canvas::saveGState() {
    cairo_save(impl_->cr);
    impl_->states.push_back(impl_->state());
}

void Canvas::restoreGState() {
    // A restore without a matching save is ignored; cairo would otherwise put the context into an
    // error state, after which it draws nothing more.
    if (impl_->states.size() > 1) {
        cairo_restore(impl_->cr);
        impl_->states.pop_back();
    }
}

void Canvas::translateCTM(double tx, double ty) { cairo_translate(impl_->cr, tx, ty); }
void Canvas::scaleCTM(double sx, double sy) { cairo_scale(impl_->cr, sx, sy); }
void Canvas::rotateCTM(double radians) { cairo_rotate(impl_->cr, radians); }
void Canvas::concatCTM(const AffineTransform& t) {
    cairo_matrix_t m;
    // The new transform applies to coordinates first and the existing one after it, as with the
    // translate, scale and rotate calls.
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(impl_->cr, &m);
}

AffineTransform Canvas::ctm() const {
    cairo_matrix_t m;
    cairo_get_matrix(impl_->cr, &m);
    // Takes the base scale from create() out again, so callers see only their own transforms. At
    // scale 2, after a translation by (10, 0), cairo holds xx = 2 and x0 = 20, and this returns a
    // = 1 and tx = 10.
    return {m.xx / scale_, m.yx / scale_, m.xy / scale_, m.yy / scale_, m.x0 / scale_, m.y0 / scale_};
}

void Canvas::setFillColor(const Color& c) { impl_->state().fill = c; }
void Canvas::setStrokeColor(const Color& c) { impl_->state().stroke = c; }
Color Canvas::fillColor() const { return impl_->state().fill; }
Color Canvas::strokeColor() const { return impl_->state().stroke; }
void Canvas::setLineWidth(double w) { cairo_set_line_width(impl_->cr, w); }

void Canvas::setLineCap(LineCap cap) {
    cairo_set_line_cap(impl_->cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                  : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
}

void Canvas::setLineJoin(LineJoin join) {
    cairo_set_line_join(impl_->cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                   : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_MITER);
}

void Canvas::setMiterLimit(double limit) { cairo_set_miter_limit(impl_->cr, limit); }

void Canvas::setLineDash(double phase, const std::vector<double>& lengths) {
    // An empty list passes a count of 0, which turns dashing off and gives solid lines.
    cairo_set_dash(impl_->cr, lengths.data(), static_cast<int>(lengths.size()), phase);
}

// Kept in DrawState and multiplied in at paint time, so it applies to fills, strokes, shadows,
// gradients, images and text alike.
void Canvas::setAlpha(double alpha) { impl_->state().alpha = std::clamp(alpha, 0.0, 1.0); }

void Canvas::setShouldAntialias(Antialias a) {
    cairo_set_antialias(impl_->cr, a == Antialias::On ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Canvas::setInterpolationQuality(InterpolationQuality q) {
    impl_->state().filter = q == InterpolationQuality::None  ? CAIRO_FILTER_NEAREST
                            : q == InterpolationQuality::Low ? CAIRO_FILTER_FAST
                            : q == InterpolationQuality::High ? CAIRO_FILTER_BEST
                                                              : CAIRO_FILTER_GOOD;
}

void Canvas::setShadow(Size offset, double blur, std::optional<Color> color) {
    impl_->state().shadowOffset = offset;
    impl_->state().shadowBlur = blur;
    impl_->state().shadowColor = color;
}

void Canvas::beginPath() { cairo_new_path(impl_->cr); }
void Canvas::moveToPoint(double x, double y) { cairo_move_to(impl_->cr, x, y); }
void Canvas::addLineToPoint(double x, double y) { cairo_line_to(impl_->cr, x, y); }
void Canvas::addCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    cairo_curve_to(impl_->cr, c1x, c1y, c2x, c2y, x, y);
}

// Cairo has only cubic curves, so the quadratic is raised to an equal cubic whose control points
// lie two thirds of the way from each end to the single control point. From (0, 0) by way of (30,
// 0) to (30, 30), they become (20, 0) and (30, 10).
void Canvas::addQuadCurveToPoint(double cpx, double cpy, double x, double y) {
    double x0 = x, y0 = y;
    if (cairo_has_current_point(impl_->cr)) {
        cairo_get_current_point(impl_->cr, &x0, &y0);
    }
    cairo_curve_to(impl_->cr, x0 + 2.0 / 3 * (cpx - x0), y0 + 2.0 / 3 * (cpy - y0), x + 2.0 / 3 * (cpx - x),
                   y + 2.0 / 3 * (cpy - y), x, y);
}

// Angles are in radians. When the path already has a current point, cairo joins it to the start of
// the arc with a straight line.
void Canvas::addArc(double x, double y, double radius, double startAngle, double endAngle, int clockwise) {
    // In the flipped (y down) space, "clockwise" of the core drawing API runs
    // with decreasing angle, which is cairo's negative arc.
    if (clockwise) {
        cairo_arc_negative(impl_->cr, x, y, radius, startAngle, endAngle);
    } else {
        cairo_arc(impl_->cr, x, y, radius, startAngle, endAngle);
    }
}

void Canvas::addRect(const Rect& r) { cairo_rectangle(impl_->cr, r.origin.x, r.origin.y, r.size.width, r.size.height); }

// Adds a unit circle under a transform that stretches it to the rectangle. The path is not part of
// cairo's saved state, so it survives the restore, while the scaling goes away before a later
// stroke could have its line width distorted by it.
void Canvas::addEllipseInRect(const Rect& r) {
    // A zero width or height would make the scale below singular and put the context into an error
    // state.
    if (r.isEmpty()) {
        return;
    }
    cairo_save(impl_->cr);
    cairo_translate(impl_->cr, r.midX(), r.midY());
    cairo_scale(impl_->cr, r.width() / 2, r.height() / 2);
    // Starts a separate figure, so that no line runs from the previous current point to the
    // ellipse.
    cairo_new_sub_path(impl_->cr);
    cairo_arc(impl_->cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(impl_->cr);
    cairo_restore(impl_->cr);
}

void Canvas::addPath(const Path& path) { path.addTo(*this); }
void Canvas::closePath() { cairo_close_path(impl_->cr); }

bool Canvas::isPathEmpty() const {
    double x0, y0, x1, y1;
    cairo_path_extents(impl_->cr, &x0, &y0, &x1, &y1);
    // Extents alone are not enough, as a lone moveToPoint also has zero extents. It does set a
    // current point, so such a path counts as not empty.
    return !cairo_has_current_point(impl_->cr) && x0 == x1 && y0 == y1;
}

namespace {
// Paints the current path once in the shadow colour, moved by the shadow
// offset, and leaves the path as it was for the real paint.
void paintShadow(cairo_t* cr, const DrawState& s, void (*paint)(cairo_t*)) {
    if (!s.shadowColor || s.shadowColor->alpha() <= 0) return;
    // The paint function consumes the path, and cairo_restore does not bring a path back, so a
    // copy is needed for both the shadow and the real paint.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, s.shadowOffset.width, s.shadowOffset.height);
    // Appended after the translation, so the copied user-space coordinates land shifted by the
    // offset. Moving the transform under an existing path would not move that path.
    cairo_append_path(cr, path);
    setSource(cr, *s.shadowColor, s.alpha);
    paint(cr);
    cairo_restore(cr);
    // The original transform is back, so the same coordinates now give the path its old place.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}
}  // namespace

// Paints the shadow first, so the fill lies over it. The fill rule is set before both, which lets
// the shadow take the same shape as the fill. With preserve the path remains for a following
// stroke; otherwise it is used up.
void Canvas::fillWithShadow(FillRule rule, bool preserve) {
    cairo_t* cr = impl_->cr;
    const DrawState& s = impl_->state();
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    paintShadow(cr, s, cairo_fill);
    setSource(cr, s.fill, s.alpha);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
}

void Canvas::strokeWithShadow(bool preserve) {
    cairo_t* cr = impl_->cr;
    const DrawState& s = impl_->state();
    paintShadow(cr, s, cairo_stroke);
    setSource(cr, s.stroke, s.alpha);
    preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
}

void Canvas::fillPath(FillRule rule) { fillWithShadow(rule, false); }
void Canvas::strokePath() { strokeWithShadow(false); }

void Canvas::drawPath(PathDrawingMode mode) {
    switch (mode) {
        case PathDrawingMode::Fill: fillWithShadow(FillRule::Winding, false); break;
        case PathDrawingMode::EOFill: fillWithShadow(FillRule::EvenOdd, false); break;
        case PathDrawingMode::Stroke: strokeWithShadow(false); break;
        case PathDrawingMode::FillStroke:
            // The fill has to preserve the path for the stroke after it. The stroke comes second
            // so that the inner half of the line is not covered by the fill.
            fillWithShadow(FillRule::Winding, true);
            strokeWithShadow(false);
            break;
        case PathDrawingMode::EOFillStroke:
            fillWithShadow(FillRule::EvenOdd, true);
            strokeWithShadow(false);
            break;
    }
}

// Intersects the path with the present clip and uses the path up. A clip can only get smaller this
// way; it widens again through restoreGState or reset.
void Canvas::clip(FillRule rule) {
    cairo_set_fill_rule(impl_->cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(impl_->cr);
}

void Canvas::clipToRect(const Rect& r) {
    // Drops any path being built, so that only this rectangle counts. The other rectangle and
    // ellipse shortcuts do the same, and so must not be called in the middle of building a path.
    cairo_new_path(impl_->cr);
    addRect(r);
    cairo_clip(impl_->cr);
}

void Canvas::fillRect(const Rect& r) {
    cairo_new_path(impl_->cr);
    addRect(r);
    fillPath();
}

void Canvas::strokeRect(const Rect& r) {
    cairo_new_path(impl_->cr);
    addRect(r);
    strokePath();
}

void Canvas::strokeRectWithWidth(const Rect& r, double width) {
    // The line width lives in cairo, so cairo's own save is enough here and DrawState needs no
    // push.
    cairo_save(impl_->cr);
    setLineWidth(width);
    strokeRect(r);
    cairo_restore(impl_->cr);
}

void Canvas::clearRect(const Rect& r) {
    cairo_save(impl_->cr);
    // CLEAR makes the pixels fully transparent, even on a canvas created opaque, and still keeps
    // to the clip. The surrounding save and restore bring the normal operator back.
    cairo_set_operator(impl_->cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(impl_->cr);
    addRect(r);
    cairo_fill(impl_->cr);
    cairo_restore(impl_->cr);
}

void Canvas::fillEllipseInRect(const Rect& r) {
    cairo_new_path(impl_->cr);
    addEllipseInRect(r);
    fillPath();
}

void Canvas::strokeEllipseInRect(const Rect& r) {
    cairo_new_path(impl_->cr);
    addEllipseInRect(r);
    strokePath();
}

// Takes the points in pairs, each pair a line of its own; an odd last point is ignored. The
// segments are stroked as one path, so a translucent colour does not darken where they cross.
void Canvas::strokeLineSegments(const std::vector<Point>& points) {
    cairo_new_path(impl_->cr);
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        cairo_move_to(impl_->cr, points[i].x, points[i].y);
        cairo_line_to(impl_->cr, points[i + 1].x, points[i + 1].y);
    }
    strokePath();
}

namespace {
void addStops(cairo_pattern_t* pattern, const Gradient& g, double alpha) {
    for (std::size_t i = 0; i < g.colors.size(); ++i) {
        // A colour without a location is spread evenly by its index: three colours and no
        // locations give 0, 0.5 and 1. A single colour sits at 0, which avoids dividing by zero.
        double at = i < g.locations.size()       ? g.locations[i]
                    : g.colors.size() > 1 ? static_cast<double>(i) / (g.colors.size() - 1)
                                          : 0;
        const Color& c = g.colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, at, c.red(), c.green(), c.blue(), c.alpha() * alpha);
    }
}
}  // namespace

// Paints the whole clip area and not just the span from start to end, so callers clip to the shape
// first. Both continues the end colours beyond the two points; any other value leaves the area
// beyond them untouched.
void Canvas::drawLinearGradient(const Gradient& g, Point start, Point end, GradientExtend extend) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(pattern, g, impl_->state().alpha);
    cairo_pattern_set_extend(pattern, extend == GradientExtend::Both ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(impl_->cr, pattern);
    cairo_paint(impl_->cr);
    // Only our reference is dropped, as the context holds its own for as long as the pattern is
    // its source.
    cairo_pattern_destroy(pattern);
}

void Canvas::drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1, GradientExtend extend) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(c0.x, c0.y, r0, c1.x, c1.y, r1);
    addStops(pattern, g, impl_->state().alpha);
    cairo_pattern_set_extend(pattern, extend == GradientExtend::Both ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(impl_->cr, pattern);
    cairo_paint(impl_->cr);
    cairo_pattern_destroy(pattern);
}

namespace {

// Draws the source rectangle `src` (pixels) of `surface` into `dst` (points).
void drawSlice(cairo_t* cr, cairo_surface_t* surface, Rect src, Rect dst, double alpha, cairo_filter_t filter) {
    // Nothing to draw, and the division by the source size below would be undefined for zero.
    // Nine-part drawing relies on this to skip absent caps and middles squeezed to a negative
    // size.
    if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) {
        return;
    }
    // A sub-surface keeps filtering inside the slice: the neighbouring
    // slice's pixels must not bleed into a stretched middle.
    cairo_surface_t* slice =
        cairo_surface_create_for_rectangle(surface, src.origin.x, src.origin.y, src.size.width, src.size.height);
    cairo_save(cr);
    cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
    cairo_clip(cr);
    cairo_translate(cr, dst.origin.x, dst.origin.y);
    cairo_scale(cr, dst.size.width / src.size.width, dst.size.height / src.size.height);
    cairo_set_source_surface(cr, slice, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    // Beyond its edge the slice repeats its border pixels, so filtering does not blend the rim
    // with transparency. The clip above keeps that padding out of the surroundings.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(slice);
}

// Where a rectangle of user space lands in device pixels, when the transform
// keeps it upright and every edge falls on a whole pixel.
std::optional<cairo_rectangle_int_t> wholePixelPlace(cairo_t* cr, const Rect& rect) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Rotated, skewed, mirrored or collapsed drawing is left to the ordinary path.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return std::nullopt;
    // At scale 2 a rectangle at (10.5, 20) sized 50×30 has its edges at 21, 121, 40 and 100,
    // giving the place (21, 40, 100, 60). At x = 10.25 the left edge is 20.5 and there is no
    // place.
    const double x0 = rect.minX() * m.xx + m.x0, x1 = rect.maxX() * m.xx + m.x0;
    const double y0 = rect.minY() * m.yy + m.y0, y1 = rect.maxY() * m.yy + m.y0;
    for (double edge : {x0, x1, y0, y1}) {
        // The upper limit keeps the conversions to int in range and turns infinities away; a NaN
        // already fails the comparison with its rounded value.
        if (edge != std::round(edge) || std::fabs(edge) > 1 << 20) return std::nullopt;
    }
    const int x = static_cast<int>(x0), y = static_cast<int>(y0);
    return cairo_rectangle_int_t{x, y, static_cast<int>(x1) - x, static_cast<int>(y1) - y};
}

// Whether pixman holds the step from one drawn pixel to the next in the
// picture (source ÷ drawn pixels) exactly, in its 16.16 fixed point. Then
// where a picture drawn at a whole-pixel place samples its pixels does not
// depend on the place, and the kept resampling is the one cairo would make
// there; other steps (1.2, one third) round differently at each place.
bool stepIsExactInPixman(int sourcePixels, int drawnPixels) {
    // 300 pixels drawn on 200 step by 1.5, which is exact, while 120 on 100 step by 1.2 and leave
    // a remainder. The 64-bit shift prevents overflow, and drawnPixels must not be zero.
    return (static_cast<std::int64_t>(sourcePixels) << 16) % drawnPixels == 0;
}

// An image surface holding a copy of the pixels.
cairo_surface_t* surfaceCopyOf(const PixelBuffer& pixels) {
    // A real copy, so that the surface can outlive the buffer it was made from. It is filled row
    // by row because cairo's stride may be wider than the picture, and marked dirty because the
    // writes bypass cairo.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
    cairo_surface_flush(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pixels.height && rows; ++y) {
        std::memcpy(rows + static_cast<std::size_t>(y) * stride, &pixels.pixels[static_cast<std::size_t>(y) * pixels.width],
                    static_cast<std::size_t>(pixels.width) * 4);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

namespace detail {

// Decides whether a resampled copy is worth keeping and would match a direct drawing. Resizable
// images are out because their slices scale separately, and a picture at its own pixel size needs
// no resampling. The positive size test must precede the step tests, which divide by width and
// height.
bool keepsResampled(const Image& image, int width, int height) {
    if (image.isResizable() || width <= 0 || height <= 0) return false;
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return false;
    if (width == image.pixelWidth() && height == image.pixelHeight()) return false;
    return stepIsExactInPixman(image.pixelWidth(), width) && stepIsExactInPixman(image.pixelHeight(), height);
}

// Resamples through the same drawSlice as a direct drawing, at full alpha, so the result can be
// reused at different opacities. It uses a context of its own and leaves any canvas state alone.
PixelBuffer resampledForDrawing(const Image& image, int width, int height, cairo_filter_t filter) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    cairo_surface_t* source = surfaceFor(image);
    drawSlice(cr, source, Rect(0, 0, image.pixelWidth(), image.pixelHeight()), Rect(0, 0, width, height), 1.0,
              filter);
    cairo_surface_destroy(source);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    PixelBuffer out(width, height);
    const unsigned char* rows = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < height && rows; ++y) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * width], rows + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_destroy(target);
    return out;
}

}  // namespace detail

void Canvas::keepScaledPictures(std::size_t byteLimit) {
    // Calling this again starts an empty cache with the new limit and drops the pictures kept so
    // far.
    impl_->pictures = std::make_unique<detail::ScaledPictures>(byteLimit);
}

std::size_t Canvas::keptScaledPictureBytes() const { return impl_->pictures ? impl_->pictures->bytes() : 0; }

// The image drawn from its kept resampled pixels (made now when missing):
// false when it is not a picture to keep, and nothing was drawn.
bool Canvas::drawKeptScaledPicture(const Image& image, const Rect& rect, double alpha) {
    detail::ScaledPictures* pictures = impl_->pictures.get();
    if (!pictures) return false;
    const std::optional<cairo_rectangle_int_t> place = wholePixelPlace(impl_->cr, rect);
    // These tests come before any drawing, so a false return leaves the canvas untouched and
    // drawImage can go on in the ordinary way.
    if (!place || !pictures->fits(place->width, place->height)) return false;
    if (!detail::keepsResampled(image, place->width, place->height)) return false;
    const cairo_filter_t filter = impl_->state().filter;
    // The filter is part of the key, since the same picture at the same size has different pixels
    // under another filter.
    cairo_surface_t* scaled = pictures->find(image, place->width, place->height, filter);
    if (!scaled) {
        // Made ahead by the picture's decoding job, or resampled now.
        const PixelBuffer* prepared =
            filter == CAIRO_FILTER_GOOD ? image.preparedDrawing(place->width, place->height) : nullptr;
        scaled = surfaceCopyOf(prepared ? *prepared
                                        : detail::resampledForDrawing(image, place->width, place->height, filter));
        // The surface is handed over to the cache and not destroyed here. It is still drawn from
        // below, so it must stay alive after this call.
        pictures->keep(image, place->width, place->height, filter, scaled);
    }
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    // The place is already in device pixels, so the transform is switched off and the copy is
    // painted one to one. Drawing it through the scaled transform would resample it a second time.
    // The caller's clip still applies.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, place->x, place->y, place->width, place->height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, scaled, place->x, place->y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    return true;
}

void Canvas::drawImage(const Image& image, const Rect& rect, double alpha) {
    double a = alpha * impl_->state().alpha;
    if (drawKeptScaledPicture(image, rect, a)) return;
    cairo_surface_t* surface = surfaceFor(image);
    double s = image.scale();
    cairo_filter_t filter = impl_->state().filter;
    if (!image.isResizable()) {
        drawSlice(impl_->cr, surface, Rect(0, 0, image.pixelWidth(), image.pixelHeight()), rect, a, filter);
    } else {
        // Nine slices: caps keep their size, the middle stretches.
        const EdgeInsets& e = image.capInsets();
        double pw = image.pixelWidth(), ph = image.pixelHeight();
        // With a 60-pixel image at scale 2 and 10-point caps, xs is {0, 20, 40, 60}. Drawn 100
        // points wide from 0, dx is {0, 10, 90, 100}, so the 20-pixel middle stretches over 80
        // points.
        double xs[4] = {0, e.left * s, pw - e.right * s, pw};
        double ys[4] = {0, e.top * s, ph - e.bottom * s, ph};
        double dx[4] = {rect.minX(), rect.minX() + e.left, rect.maxX() - e.right, rect.maxX()};
        double dy[4] = {rect.minY(), rect.minY() + e.top, rect.maxY() - e.bottom, rect.maxY()};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                drawSlice(impl_->cr, surface, Rect(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]),
                          Rect(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]), a, filter);
            }
        }
    }
    cairo_surface_destroy(surface);
}

void Canvas::drawCGImage(const Rect& rect, const Image& image) {
    cairo_save(impl_->cr);
    // Together with the flip below this maps y to minY + maxY − y, so the rectangle falls on
    // itself with its contents upside down: for y from 10 to 30, 10 becomes 30 and 30 becomes 10.
    // Cap insets and kept pictures play no part here.
    cairo_translate(impl_->cr, 0, rect.minY() + rect.maxY());
    cairo_scale(impl_->cr, 1, -1);
    cairo_surface_t* surface = surfaceFor(image);
    drawSlice(impl_->cr, surface, Rect(0, 0, image.pixelWidth(), image.pixelHeight()), rect, impl_->state().alpha,
              impl_->state().filter);
    cairo_surface_destroy(surface);
    cairo_restore(impl_->cr);
}

// Draws one line whose origin is the top left of the line, not the baseline. Pango shapes the
// text, but the vertical place follows the font's own ascender, so that it agrees with the
// measured layout whichever family Pango picks.
void Canvas::drawTextLine(std::string_view text, Point origin, const Font& font, const Color& color) {
    if (text.empty()) {
        return;
    }
    cairo_t* cr = impl_->cr;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, "Helvetica Neue,Helvetica,Arial,Noto Sans CJK SC,WenQuanYi Zen Hei,sans");
    pango_font_description_set_weight(desc, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, font.style() == FontStyle::Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in user-space units, so Pango does not apply its font resolution to it.
    pango_font_description_set_absolute_size(desc, font.pointSize() * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    // Keeps line breaks inside the text from starting a new line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    // Baseline where the metric model puts it: ascender below the line top.
    int baseline = pango_layout_get_baseline(layout);
    setSource(cr, color, impl_->state().alpha);
    // Pango draws from the layout's top, so its baseline, converted from Pango units, is
    // subtracted. With an ascender of 12 and a Pango baseline of 14, the layout starts 2 points
    // above the origin and the glyphs stand at origin.y + 12.
    cairo_move_to(cr, origin.x, origin.y + font.ascender() - static_cast<double>(baseline) / PANGO_SCALE);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(desc);
    g_object_unref(layout);
    // Removes the current point left by cairo_move_to, so a following path does not start from the
    // text.
    cairo_new_path(cr);
}

// TextMetrics breaks the text into lines, and each one is then shifted for the alignment: a
// 60-point line centred in 100 points moves right by 20. The returned size is that of the layout,
// and no clip to the rectangle is set here.
Size Canvas::drawText(std::string_view text, const Rect& rect, const Font& font, const Color& color,
                      LineBreakMode mode, TextAlignment alignment) {
    TextLayout layout = TextMetrics::layout(text, font, rect.size, mode, 0);
    for (const TextLine& line : layout.lines) {
        double x = rect.origin.x + line.origin.x;
        if (alignment == TextAlignment::Center) {
            x += (rect.size.width - line.width) / 2;
        } else if (alignment == TextAlignment::Right) {
            x += rect.size.width - line.width;
        }
        drawTextLine(line.text, Point(x, rect.origin.y + line.origin.y), font, color);
    }
    return layout.size;
}

Size Canvas::drawTextAtPoint(std::string_view text, Point p, const Font& font, const Color& color) {
    Size s = TextMetrics::sizeWithFont(text, font);
    drawTextLine(text, p, font, color);
    return s;
}

PixelBuffer Canvas::pixels() const {
    // Cairo may hold back drawing, so it must be flushed before the memory is read directly.
    cairo_surface_flush(impl_->surface);
    int w = pixelWidth(), h = pixelHeight();
    PixelBuffer out(w, h);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    int stride = cairo_image_surface_get_stride(impl_->surface);
    // Copied by rows, because the stride may exceed width × 4 while the result is packed. Pixels
    // stay premultiplied.
    for (int y = 0; y < h && data; ++y) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * w], data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(w) * 4);
    }
    return out;
}

ImagePtr Canvas::makeImage() const { return Image::imageWithPixels(pixels(), scale_); }

Rgba Canvas::pixelAt(int x, int y) const {
    // Points outside the bitmap give a default Rgba instead of reading beyond the memory.
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        return {};
    }
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    int stride = cairo_image_surface_get_stride(impl_->surface);
    std::uint32_t p;
    std::memcpy(&p, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
    // ARGB32 stores colours already multiplied by alpha, so they are converted back for the
    // caller.
    return codec::unpremultiply(p);
}

// The pointer leads straight into the canvas's premultiplied ARGB32 memory and is valid only as
// long as the canvas. Rows are bytesPerRow() apart, which may be more than the pixel width × 4.
std::uint8_t* Canvas::data() {
    cairo_surface_flush(impl_->surface);
    cairo_surface_mark_dirty(impl_->surface);
    return cairo_image_surface_get_data(impl_->surface);
}

int Canvas::bytesPerRow() const { return cairo_image_surface_get_stride(impl_->surface); }
// The cairo context remains owned by the canvas, so callers must not destroy it. State changed
// through it directly bypasses the DrawState stack.
void* Canvas::nativeHandle() const { return impl_->cr; }

}  // namespace ui
